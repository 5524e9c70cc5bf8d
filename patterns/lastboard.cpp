#include "patterns/lastboard.h"

#include "patterns/rule.h"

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
