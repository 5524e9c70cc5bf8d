// Life 1.06: after the "#Life 1.06" line, one live cell a line as two whole
// numbers "x y"; other '#' lines and blank lines are skipped.
//
// Life 1.05: after the "#Life 1.05" line, "#D" description lines, "#N" (the
// usual rule, B3/S23) or "#R" rule lines, and blocks: a line "#P x y" (no
// numbers: 0 0) followed by rows of '.' (dead) and '*' (alive) whose first
// cell is at x, y. Rows before any "#P" begin at 0 0; other '#' lines are
// skipped; a blank line is an empty row.
#include "patterns/textreader.h"

#include <optional>
#include <string>

namespace formatreaders {

namespace {

class Life106Reader final : public TextReader {
public:
    explicit Life106Reader(const Placement &placement) : TextReader("Life 1.06", placement) {}

private:
    enum class State { LineStart, Comment, X, BetweenNumbers, Y, AfterNumbers };

    void Character(unsigned char byte) override
    {
        const char c = static_cast<char>(byte);
        switch (state_) {
        case State::LineStart:
            if (byte == '#')
                state_ = State::Comment;
            else if (!IsBlank(byte))
                StartNumber(x_, State::X, c);
            return;
        case State::Comment:
        case State::AfterNumbers:
            if (state_ == State::AfterNumbers && !IsBlank(byte))
                FailUnexpected(byte);
            return;
        case State::X:
        case State::Y: {
            Number &number = state_ == State::X ? x_ : y_;
            if (IsBlank(byte))
                state_ = state_ == State::X ? State::BetweenNumbers : State::AfterNumbers;
            else if (!IsDigit(byte))
                FailUnexpected(byte);
            else if (!number.AddDigit(c))
                Fail("the number " + number.Text() + " is too large.");
            return;
        }
        case State::BetweenNumbers:
            if (!IsBlank(byte))
                StartNumber(y_, State::Y, c);
            return;
        }
    }

    void StartNumber(Number &number, State next, char c)
    {
        number = Number();
        if (!number.Start(c, true))
            FailUnexpected(static_cast<unsigned char>(c));
        state_ = next;
    }

    void LineEnd() override
    {
        if (state_ == State::Y || state_ == State::AfterNumbers) {
            if (!x_.HasDigits() || !y_.HasDigits())
                Fail("expected two whole numbers \"x y\".");
            AddCell(x_.Value(), y_.Value());
        } else if (state_ == State::X || state_ == State::BetweenNumbers) {
            Fail("expected two whole numbers \"x y\".");
        }
        state_ = State::LineStart;
    }

    Pattern End() override { return Pattern{PlaceCells(), std::nullopt, std::nullopt}; }

    State state_ = State::LineStart;
    Number x_;
    Number y_;
};

class Life105Reader final : public TextReader {
public:
    explicit Life105Reader(const Placement &placement) : TextReader("Life 1.05", placement) {}

private:
    // Longest '#' line kept; only "#P" and "#R" lines are read.
    static constexpr std::size_t MaxDirectiveLength = 256;

    enum class State { LineStart, Directive, Row };

    void Character(unsigned char byte) override
    {
        switch (state_) {
        case State::LineStart:
            if (byte == '#') {
                state_ = State::Directive;
                directive_.clear();
                return;
            }
            state_ = State::Row;
            [[fallthrough]];
        case State::Row:
            switch (ReadRowCharacter(byte, byte == '*', blank_)) {
            case RowCharacter::Blank:
                return;
            case RowCharacter::Live:
                AddCell(blockX_ + column_, blockY_ + row_);
                break;
            case RowCharacter::Dead:
                break;
            }
            ++column_;
            return;
        case State::Directive:
            if (directive_.size() <= MaxDirectiveLength)
                directive_ += static_cast<char>(byte);
            return;
        }
    }

    void LineEnd() override
    {
        if (state_ == State::Directive)
            Directive();
        else
            ++row_; // a row, or a blank line: an empty row
        state_ = State::LineStart;
        blank_ = 0;
        column_ = 0;
    }

    void Directive()
    {
        if (directive_.empty())
            return;
        const char kind = directive_.front();
        if (kind != 'P' && kind != 'p' && kind != 'R' && kind != 'r' && kind != 'N' && kind != 'n')
            return; // "#Life 1.05", "#D" and anything else
        if (directive_.size() > MaxDirectiveLength)
            Fail("the line is too long.");
        const std::string_view rest = std::string_view(directive_).substr(1);
        if (kind == 'N' || kind == 'n' || kind == 'R' || kind == 'r') {
            // The last rule line names the rule and the board, if any.
            const BoardRule rule = ParseBoardRule(kind == 'N' || kind == 'n' ? "B3/S23" : rest);
            rule_ = rule.rule;
            SetSuffix(rule.topology);
        } else {
            Block(rest);
        }
    }

    // " x y", or nothing for 0 0.
    void Block(std::string_view rest)
    {
        Number numbers[2];
        int count = 0;
        std::size_t at = 0;
        while (true) {
            while (at < rest.size() && IsBlank(static_cast<unsigned char>(rest[at])))
                ++at;
            if (at == rest.size())
                break;
            if (count == 2 || !numbers[count].Start(rest[at], true))
                Fail("expected \"#P x y\" with two whole numbers.");
            for (++at; at < rest.size() && !IsBlank(static_cast<unsigned char>(rest[at])); ++at) {
                if (!IsDigit(static_cast<unsigned char>(rest[at])))
                    Fail("expected \"#P x y\" with two whole numbers.");
                if (!numbers[count].AddDigit(rest[at]))
                    Fail("the number " + numbers[count].Text() + " is too large.");
            }
            if (!numbers[count].HasDigits())
                Fail("expected \"#P x y\" with two whole numbers.");
            ++count;
        }
        if (count == 1)
            Fail("expected \"#P x y\" with two whole numbers.");
        blockX_ = count ? numbers[0].Value() : 0;
        blockY_ = count ? numbers[1].Value() : 0;
        row_ = 0;
    }

    Pattern End() override { return Pattern{PlaceCells(), rule_, ReportedTopology()}; }

    State state_ = State::LineStart;
    std::string directive_; // the '#' line after the '#'
    unsigned char blank_ = 0;
    std::int64_t blockX_ = 0;
    std::int64_t blockY_ = 0;
    std::int64_t row_ = 0;    // within the block
    std::int64_t column_ = 0;
    std::optional<Rule> rule_;
};

} // namespace

std::unique_ptr<FormatReader> MakeLife105Reader(const Placement &placement)
{
    return std::make_unique<Life105Reader>(placement);
}

std::unique_ptr<FormatReader> MakeLife106Reader(const Placement &placement)
{
    return std::make_unique<Life106Reader>(placement);
}

} // namespace formatreaders
