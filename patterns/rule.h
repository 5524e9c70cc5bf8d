// The rule a pattern file names: birth and survival counts and the
// neighbourhood, read from and written as rule text ("B3/S23", "23/3",
// "B3/S23V").
#pragma once

#include "engine/boardstate.h"
#include "patterns/fileerror.h"

#include <string>
#include <string_view>

struct Rule {
    RuleTable birth{};   // birth[n] = 1: a dead cell with n live neighbours is born
    RuleTable survive{}; // survive[n] = 1: a live cell with n live neighbours stays
    Neighbourhood neighbourhood = EightCell;

    friend bool operator==(const Rule &, const Rule &) = default;
};

// Reads a two-state life-like rule:
// - B/S notation with the parts in either order and either case: "B3/S23",
//   "b3/s23", "S23/B3"; a single part leaves the other empty ("B234");
// - bare digits with the survival counts first: "23/3", "/2";
// - a "V" at the end selects the four orthogonal neighbours, where counts
//   go up to 4 only; without it counts go up to 8;
// - a bounded-grid suffix (":P60,60") is accepted and ignored.
// Throws FileError naming the rule for anything else: more states
// ("23/3/3", "B2/S/3"), hexagonal ("H"), counts that depend on the
// neighbours' arrangement ("B2a/S12"), a torus or other topology (":T10,10").
Rule ParseRule(std::string_view text);

// The rule in force on a board, and making `rule` the one in force.
Rule RuleOf(const BoardState &state);
void ApplyRule(BoardState &state, const Rule &rule);

// "B3/S23", or "B3/S23V" for the four-cell neighbourhood, where only the
// counts 0..4 are written (no cell has more than 4 neighbours there).
std::string RuleText(const Rule &rule);
