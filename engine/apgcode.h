// What a pattern is: still life, oscillator or spaceship, with its speed, and
// its apgcode, the name the census sites and wikis give objects
// ("xs4_33" for the block, "xp2_7" for the blinker, "xq4_153" for the
// glider).
#pragma once

#include <string>
#include <utility>
#include <vector>

enum class PatternClass { Unknown, StillLife, Oscillator, Spaceship };

struct Identity {
    PatternClass kind = PatternClass::Unknown;
    int period = 0;
    // For a spaceship, how far it moves each period, y counting downwards.
    int dx = 0;
    int dy = 0;
    friend bool operator==(const Identity &, const Identity &) = default;
};

// The speed of something that moves by (dx, dy) every `period`
// generations, as a fraction of c: "c/4 diagonal", "c/2 orthogonal",
// "2c/5 orthogonal", "(2,1)c/6 oblique"; reduced, and "c/p" for a
// numerator of 1.
std::string SpeedText(int dx, int dy, int period);

// "still life", "oscillator, period 15", "spaceship, period 4, c/4
// diagonal"; "-" when unknown.
std::string ClassText(const Identity &identity);

// A pattern's live cells as (x, y), in any place.
using CellList = std::vector<std::pair<int, int>>;

// The extended Wechsler code of `cells` as they lie: their smallest
// rectangle cut into strips of five rows, each column of a strip one
// character 0-9, a-v (the top row the lowest bit), strips separated by
// "z", a strip's last blank columns left out and runs of blank columns
// shortened ("w" two, "x" three, "y0".."yz" four to 39).
std::string WechslerCode(const CellList &cells);

// The apgcode of a pattern of class `identity`, given its phases (one for
// a still life, `identity.period` for the others): "xs" and the population,
// "xp" or "xq" and the period, "_" and the Wechsler code of the phase and
// orientation (of eight) with the shortest code, the first in ASCII order
// of equally short ones. Empty when the class is unknown or no phase has a
// live cell.
std::string ApgCode(const Identity &identity, const std::vector<CellList> &phases);
