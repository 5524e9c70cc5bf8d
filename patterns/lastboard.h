// The board kept when the program quits, to be reopened later: the cells
// shown, the rule with its neighbourhood, the board's size and edges, and the
// start pattern of the run when the run has one. The file is RLE, so any
// program that reads RLE opens the board: the board's pattern, then, after
// its '!', the start pattern's, named "start pattern".
#pragma once

#include "engine/boardstate.h"
#include "patterns/formats.h"

#include <optional>
#include <string>
#include <string_view>

struct LastBoard {
    Pattern board; // always with its rule and topology
    std::optional<Grid> start;
};

std::string EncodeLastBoard(const BoardState &state);

// Throws FileError for bytes that are not such a file: the RLE reader's
// messages, or "The start pattern does not fit the board." when the second
// pattern's board differs from the first's.
LastBoard DecodeLastBoard(std::string_view bytes);
