// The board kept when the program quits, to be reopened later: the cells
// shown, the rule with its neighbourhood, the board's size and edges, and the
// start pattern of the run when the run has one. The file is RLE, so any
// program that reads RLE opens the board: the board's pattern, then, after
// its '!', the start pattern's, named "start pattern".
//
// The last KeptBoards boards are kept in one folder, the newest as
// "last-board.rle", the earlier ones as "earlier-board-1.rle" (the one
// before it) to "earlier-board-4.rle"; each file's time of modification
// is the time it was kept.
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

constexpr int KeptBoards = 5;
// The file name of the kept board of `age`: 0 the newest, up to
// KeptBoards - 1.
std::string KeptBoardName(int age);

// Keeps `text` (EncodeLastBoard's) in `folder` as the newest board, unless
// the newest kept holds the same bytes: the kept boards become one older,
// the oldest dropped, and `text` is written as WriteFileText writes. A
// newest that is no regular file (a folder in its place) stays where it is.
// True when `text` was kept. Throws FileError when it cannot be written:
// the boards kept before are kept still, the newest then also as the
// earlier one.
bool KeepBoard(const std::string &folder, std::string_view text);
