// The text pattern format: 60 lines of 60 characters, "x" for a live cell and
// a blank for a dead one, every line ended by CR LF (3720 bytes in all).
#pragma once

#include "engine/boardstate.h"
#include "patterns/fileerror.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The user's text for a failed pattern file operation on `path`, from the
// system's error number.
std::string PatternErrorText(int error, const std::string &path);

constexpr std::size_t PatternFileSize = BoardSize * (BoardSize + 2);

// The file's bytes for a 60 x 60 board. The format holds no other size: for
// one, throws FileError("Tessaly pattern files hold 60 × 60 boards; choose
// RLE to save a board of W × H.").
std::string EncodePattern(const Grid &grid);

// Lenient reader: any byte but the blank is a live cell, an LF (or CR LF)
// ends a line, a CR alone does not, byte 26 ends the input. A line shorter
// than 60 characters leaves the rest of its row dead; characters past the
// 60th and lines past the 60th are ignored; missing rows stay dead.
class PatternParser {
public:
    void Feed(const std::uint8_t *data, std::size_t size);
    // True once the input has ended: 60 rows read or byte 26 seen.
    bool Ended() const { return ended_; }
    // Ends the input; returns the board read.
    const Grid &Finish();

private:
    void Put(std::uint8_t byte);
    void EndRow();
    void SetCell(bool alive);

    Grid grid_{};
    int row_ = 0;
    int column_ = 0;
    bool skipping_ = false;   // past the 60th character, waiting for LF
    bool pendingCr_ = false;  // a CR whose meaning depends on the next byte
    bool ended_ = false;
};

// Writes `bytes` to `path` as WriteWholeFile does (patterns/safefile.h): a
// failure leaves any old file as it was. Throws FileError, worded as
// PatternErrorText words it.
void WriteFileText(const std::string &path, std::string_view bytes);

// Writes state.current to `path` as WriteFileText does; for a board of
// another size than 60 x 60 writes nothing and throws EncodePattern's
// FileError.
void WritePattern(const BoardState &state, const std::string &path);

// Reads the board stored in `path`. Throws FileError.
Grid ReadPatternFile(const std::string &path);

// Reads `path` into state.current. The board changes only when the whole
// file was read. Throws FileError.
void ReadPattern(BoardState &state, const std::string &path);

// True when `path` names a file (or a link to one); folders, devices and
// missing names are not files.
bool FileExists(const std::string &path);
