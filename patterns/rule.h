// The rule a pattern file names: birth and survival counts and the
// neighbourhood, read from and written as rule text ("B3/S23", "23/3",
// "B3/S23V").
#pragma once

#include "engine/bitboard.h"
#include "engine/boardstate.h"
#include "engine/shapes.h"
#include "patterns/fileerror.h"

#include <bitset>
#include <optional>
#include <string>
#include <string_view>

struct Rule {
    RuleTable birth{};   // birth[n] = 1: a dead cell with n live neighbours is born
    RuleTable survive{}; // survive[n] = 1: a live cell with n live neighbours stays
    Neighbourhood neighbourhood = EightCell;
    // Where birth[n] or survive[n] is 0, the arrangements of n live
    // neighbours that are born or stay all the same (engine/shapes.h);
    // all zero for a rule of counts alone. A count with every arrangement
    // is written as its entry of 1 instead.
    ShapeSet birthShapes{};
    ShapeSet surviveShapes{};

    friend bool operator==(const Rule &, const Rule &) = default;
};

// A rule as pattern files and the command line write it: the rule, and the
// board's size and edges when a suffix names them.
struct BoardRule {
    Rule rule;
    std::optional<Topology> topology; // from ":Pw,h" (bounded) or ":Tw,h" (wrapping)

    friend bool operator==(const BoardRule &, const BoardRule &) = default;
};

// Reads a two-state life-like rule:
// - B/S notation with the parts in either order and either case: "B3/S23",
//   "b3/s23", "S23/B3", "B3_S23"; a single part leaves the other empty
//   ("B234");
// - a count of the eight-cell neighbourhood from 1 to 7 followed by
//   letters meaning only those arrangements of its neighbours ("B2in3"), or
//   by "-" and letters meaning all but those ("S2-i34q"), in any order and
//   repeated (see ShapeLetters);
// - bare digits with the survival counts first: "23/3", "/2";
// - a "V" at the end selects the four orthogonal neighbours, where counts
//   go up to 4 only; without it counts go up to 8;
// - an optional suffix names the board: ":Pw,h" a bounded board of w x h
//   cells, ":Tw,h" one whose edges wrap (a torus), each side from
//   MinBoardSide to MaxBoardSide; the letter in either case.
// Throws FileError naming the rule for anything else: more states
// ("23/3/3", "B2/S/3"), hexagonal ("H"), a letter its count does not have
// ("B1a", "B5z"), letters after 0 or 8, a "-" without letters, letters in
// the four-cell neighbourhood; and for boards Tessaly does not
// have, each with its own message: an unbounded side (":P0,0", ":T0,20"),
// a side outside 10..4096, a shift or twist (":T30+7,20", ":T30,20*"),
// a Klein bottle (":K"), a cross-surface (":C"), a sphere (":S"); any
// other suffix is not a two-state life-like rule.
BoardRule ParseBoardRule(std::string_view text);
// The rule means arrangements of some count, not all of them.
bool HasShapes(const Rule &rule);

// The rule as the next state of a cell for each of its 512 neighbourhoods
// (engine/isotropic.h), for the step of a rule of arrangements.
std::bitset<512> TableOfRule(const Rule &rule);

// The step of `rule` on a board whose edges wrap or not, on `threads`
// threads (0: one for each core): the table of neighbourhoods for a rule of
// arrangements, the counts for any other.
BitStepper StepperOf(const Rule &rule, bool wrap, int threads = 0);

// The rule gives no birth to a cell without a live neighbour, so that a
// generation's cells lie within one cell of those of the one before.
bool BornNearLive(const Rule &rule);

// ParseBoardRule's rule alone, for callers that keep the board they have.
Rule ParseRule(std::string_view text);

// The rule in force on a board, and making `rule` the one in force.
Rule RuleOf(const BoardState &state);
void ApplyRule(BoardState &state, const Rule &rule);

// "B3/S23", or "B3/S23V" for the four-cell neighbourhood, where only the
// counts 0..4 are written (no cell has more than 4 neighbours there). A
// count that means some of its arrangements has their letters in
// alphabetical order, or "-" and those it leaves out where that is shorter
// ("B2-a/S12", "B2in3/S23").
std::string RuleText(const Rule &rule);
// The same followed by the board: "B3/S23:P100,80" for a bounded board,
// "B3/S23:T100,80" for one whose edges wrap. ParseBoardRule reads it back.
std::string RuleText(const Rule &rule, const Topology &topology);
