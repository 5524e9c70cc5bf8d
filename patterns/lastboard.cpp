#include "patterns/lastboard.h"

#include "patterns/patternfile.h"
#include "patterns/rule.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Begins the start pattern's part; the board's own "#N" line cannot hold a
// line break, so nothing before it can look like this.
constexpr std::string_view StartMark = "\n#N start pattern\n";

Pattern DecodePart(std::string_view bytes)
{
    Pattern pattern = DecodePatternAs(bytes, PatternFormat::Rle);
    // The start-up board's RLE names no board: it is the default one.
    if (!pattern.topology)
        pattern.topology = Topology{pattern.grid.Width(), pattern.grid.Height(), false};
    return pattern;
}

} // namespace

std::string EncodeLastBoard(const BoardState &state)
{
    const Rule rule = RuleOf(state);
    std::string text = EncodeRle(state.current, rule, "last board", state.wrap);
    if (state.started) {
        text += StartMark.substr(1);
        text += EncodeRle(state.saved, rule, "", state.wrap);
    }
    return text;
}

LastBoard DecodeLastBoard(std::string_view bytes)
{
    const std::size_t mark = bytes.find(StartMark);
    LastBoard last;
    last.board = DecodePart(bytes.substr(0, mark));
    if (!last.board.rule)
        throw FileError("The last board names no rule.");
    if (mark != std::string_view::npos) {
        Pattern start = DecodePart(bytes.substr(mark + 1));
        if (start.topology != last.board.topology)
            throw FileError("The start pattern does not fit the board.");
        last.start = std::move(start.grid);
    }
    return last;
}

std::string KeptBoardName(int age)
{
    return age == 0 ? "last-board.rle" : "earlier-board-" + std::to_string(age) + ".rle";
}

bool KeepBoard(const std::string &folder, std::string_view text)
{
    const auto path = [&](int age) { return folder + "/" + KeptBoardName(age); };
    struct stat newest {};
    if (::stat(path(0).c_str(), &newest) == 0 && S_ISREG(newest.st_mode)) {
        std::ifstream file(path(0), std::ios::binary);
        const std::string kept{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        if (!file.bad() && kept == text)
            return false;
        for (int age = KeptBoards - 1; age > 1; --age)
            std::rename(path(age - 1).c_str(), path(age).c_str());
        // A second name for the newest, which the write below replaces by
        // a new file: the earlier board keeps its bytes and its time.
        ::unlink(path(1).c_str());
        if (::link(path(0).c_str(), path(1).c_str()) != 0)
            WriteFileText(path(1), kept);
    }
    WriteFileText(path(0), text);
    return true;
}
