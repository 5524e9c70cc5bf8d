// RLE: optional '#' lines, the header "x = W, y = H" with an optional
// ", rule = R", then runs: an optional count and 'b' or '.' (dead), 'o' or
// 'A' (alive), '$' (end of row); '!' ends the pattern, and what follows is
// not read. Blanks and line breaks may stand anywhere in the runs, even
// inside a count ("1\n2o" is 12 live cells); '#' lines between runs are
// skipped too. A file that ends before '!' is read to its end. A live cell
// outside the header's box is a fault.
#include "patterns/textreader.h"

#include "patterns/messagetext.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace formatreaders {

namespace {

// Longest header line kept: far more than any real header needs.
constexpr std::size_t MaxHeaderLength = 4096;
// Positions saturate here; any value this large lies off the board.
constexpr std::int64_t FarAway = std::int64_t(4) << 60;

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool SameLetters(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lower[i])
            return false;
    }
    return true;
}

class RleReader final : public TextReader {
public:
    explicit RleReader(const Placement &placement) : TextReader("RLE", placement) {}

private:
    enum class State {
        BeforeHeader, // at the start of a line before the header
        Comment,      // in a '#' line
        Header,
        Runs,
    };

    void Character(unsigned char byte) override
    {
        switch (state_) {
        case State::BeforeHeader:
            if (byte == '#') {
                state_ = State::Comment;
            } else if (byte == 'x' || byte == 'X') {
                header_ = static_cast<char>(byte);
                state_ = State::Header;
            } else if (!IsBlank(byte)) { // blank lines and blanks before the header are skipped
                FailHeader();
            }
            return;
        case State::Comment:
            return;
        case State::Header:
            if (header_.size() == MaxHeaderLength)
                Fail("the header line is too long.");
            header_ += static_cast<char>(byte);
            return;
        case State::Runs:
            Run(byte);
            return;
        }
    }

    void LineEnd() override
    {
        if (state_ == State::Header) {
            ReadHeader(header_);
            state_ = State::Runs;
            lineHasRuns_ = false;
            return;
        }
        if (state_ == State::Comment)
            state_ = inRuns_ ? State::Runs : State::BeforeHeader;
        lineHasRuns_ = false;
    }

    Pattern End() override
    {
        if (!inRuns_)
            FailHeader();
        if (count_)
            FailDanglingCount();
        return Pattern{std::move(grid_), rule_, ReportedTopology()};
    }

    [[noreturn]] void FailHeader() const
    {
        Fail("expected a header line like \"x = 3, y = 3, rule = B3/S23\".");
    }

    [[noreturn]] void FailDanglingCount() const
    {
        FailAt(countLine_, "the count " + count_->Text() + " is not followed by b, o or $.");
    }

    // "x = W, y = H[, rule = R]", blanks optional, keys in either case.
    void ReadHeader(std::string_view line)
    {
        std::size_t at = 0;
        auto skipBlanks = [&] {
            while (at < line.size() && IsBlank(static_cast<unsigned char>(line[at])))
                ++at;
        };
        auto expect = [&](std::string_view word) {
            skipBlanks();
            if (!SameLetters(line.substr(at, word.size()), word))
                FailHeader();
            at += word.size();
        };
        auto number = [&] {
            skipBlanks();
            Number value;
            if (at >= line.size() || !IsDigit(static_cast<unsigned char>(line[at])))
                FailHeader();
            while (at < line.size() && IsDigit(static_cast<unsigned char>(line[at]))) {
                if (!value.AddDigit(line[at]))
                    Fail("the number " + value.Text() + " is too large.");
                ++at;
            }
            return value.Value();
        };

        expect("x");
        expect("=");
        width_ = number();
        expect(",");
        expect("y");
        expect("=");
        height_ = number();
        skipBlanks();
        if (at < line.size()) {
            expect(",");
            expect("rule");
            expect("=");
            const BoardRule rule = ParseBoardRule(Trimmed(line.substr(at)));
            rule_ = rule.rule;
            SetSuffix(rule.topology);
        }
        // The one board this reading allocates, once the size is known to fit.
        const Topology board = BoardFor(Placed(), Suffix(), width_, height_);
        grid_ = Grid(board.width, board.height);
        left_ = (board.width - width_) / 2;
        top_ = (board.height - height_) / 2;
        inRuns_ = true;
    }

    // The pending count, or 1 without one.
    std::int64_t TakeCount()
    {
        if (!count_)
            return 1;
        const std::int64_t count = count_->Value();
        if (count == 0)
            Fail("a count must be at least 1.");
        count_.reset();
        return count;
    }

    void Run(unsigned char byte)
    {
        if (IsDigit(byte)) {
            if (!count_) {
                count_.emplace();
                countLine_ = Line();
            }
            if (!count_->AddDigit(static_cast<char>(byte)))
                Fail("the count " + count_->Text() + " is too large.");
            lineHasRuns_ = true;
            return;
        }
        if (IsBlank(byte))
            return;
        if (byte == '#' && !lineHasRuns_) {
            state_ = State::Comment;
            return;
        }
        lineHasRuns_ = true;
        switch (byte) {
        case 'b':
        case '.':
            x_ = std::min(x_ + TakeCount(), FarAway);
            return;
        case 'o':
        case 'A': {
            const std::int64_t count = TakeCount();
            if (y_ >= height_ || x_ + count > width_) {
                Fail("a live cell lies outside the " + std::to_string(width_) + " \xC3\x97 "
                     + std::to_string(height_) + " box of the header.");
            }
            for (std::int64_t i = 0; i < count; ++i)
                grid_[grid_.Index(static_cast<int>(left_ + x_ + i), static_cast<int>(top_ + y_))] = 1;
            x_ += count;
            return;
        }
        case '$':
            y_ = std::min(y_ + TakeCount(), FarAway);
            x_ = 0;
            return;
        case '!':
            if (count_)
                FailDanglingCount();
            Stop();
            return;
        default:
            FailUnexpected(byte);
        }
    }

    State state_ = State::BeforeHeader;
    bool inRuns_ = false;      // the header has been read
    bool lineHasRuns_ = false; // this line has more than blanks
    std::string header_;
    std::int64_t width_ = 0;
    std::int64_t height_ = 0;
    std::int64_t left_ = 0; // where the header's box lands on the board
    std::int64_t top_ = 0;
    std::int64_t x_ = 0; // the next cell within the box
    std::int64_t y_ = 0;
    std::optional<Number> count_;
    std::int64_t countLine_ = 0; // where the pending count began
    std::optional<Rule> rule_;
    Grid grid_{0, 0}; // the board, made once the header was read
};

} // namespace

std::unique_ptr<FormatReader> MakeRleReader(const Placement &placement)
{
    return std::make_unique<RleReader>(placement);
}

} // namespace formatreaders
