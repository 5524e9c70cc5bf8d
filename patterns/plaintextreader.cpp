// Plaintext (.cells): lines starting with '!' are comments; every other
// line is a row of '.' (dead) and 'O' or '*' (alive), a short row dead to
// its end. Blanks may end a row.
#include "patterns/textreader.h"

namespace formatreaders {

namespace {

class PlaintextReader final : public TextReader {
public:
    explicit PlaintextReader(const Placement &placement) : TextReader("Plaintext", placement) {}

private:
    void Character(unsigned char byte) override
    {
        if (comment_)
            return;
        if (!lineStarted_ && byte == '!') {
            comment_ = true;
            return;
        }
        lineStarted_ = true;
        const RowCharacter read = ReadRowCharacter(byte, byte == 'O' || byte == '*', blank_);
        if (read == RowCharacter::Blank)
            return;
        if (read == RowCharacter::Live)
            AddCell(column_, row_);
        ++column_;
    }

    void LineEnd() override
    {
        if (!comment_)
            ++row_;
        comment_ = false;
        lineStarted_ = false;
        blank_ = 0;
        column_ = 0;
    }

    Pattern End() override { return Pattern{PlaceCells(), std::nullopt, std::nullopt}; }

    std::int64_t row_ = 0;
    std::int64_t column_ = 0;
    unsigned char blank_ = 0; // the first blank of the row, once one was seen
    bool lineStarted_ = false;
    bool comment_ = false;
};

} // namespace

std::unique_ptr<FormatReader> MakePlaintextReader(const Placement &placement)
{
    return std::make_unique<PlaintextReader>(placement);
}

} // namespace formatreaders
