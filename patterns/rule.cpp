#include "patterns/rule.h"

#include "engine/isotropic.h"
#include "patterns/messagetext.h"
#include "patterns/patternfile.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

namespace {

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

[[noreturn]] void Refuse(std::string_view text)
{
    throw FileError("The rule \"" + messagetext::Shown(text) + "\" is not a two-state life-like rule.");
}

constexpr char Times[] = " \xC3\x97 "; // U+00D7 in UTF-8

[[noreturn]] void RefuseBoard(std::string_view whole, const std::string &what)
{
    throw FileError("The rule \"" + messagetext::Shown(whole) + "\" asks for " + what
                    + "; Tessaly's boards are bounded (:P) or a plain torus (:T).");
}

// A side of the board as written: digits only, at most 9 of them (more is
// far beyond any board anyway), so that the value fits an int.
struct Side {
    bool valid = false;
    long value = 0;
    std::string_view text;
};

Side ReadSide(std::string_view text)
{
    Side side;
    side.text = text;
    if (text.empty())
        return side;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return side;
    }
    side.valid = true;
    std::string_view digits = text;
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    side.value = digits.size() > 9 ? 1000000000L : std::stol(std::string(digits));
    return side;
}

// The suffix after the colon: "P30,20" or "T30,20", the letter in either case.
Topology ReadTopology(std::string_view whole, std::string_view suffix)
{
    const char kind = suffix.empty() ? 0 : static_cast<char>(suffix.front() & ~0x20);
    const std::string_view size = suffix.empty() ? suffix : suffix.substr(1);
    const bool shifted = size.find_first_of("+-*") != std::string_view::npos;
    switch (kind) {
    case 'K':
        RefuseBoard(whole, "a Klein bottle");
    case 'C':
        RefuseBoard(whole, "a cross-surface");
    case 'S':
        RefuseBoard(whole, "a sphere");
    case 'P':
    case 'T':
        break;
    default:
        Refuse(whole);
    }
    if (shifted && size.find_first_not_of("0123456789,+-*") == std::string_view::npos)
        RefuseBoard(whole, kind == 'T' ? "a shifted or twisted torus" : "a shifted or twisted plane");
    const auto comma = size.find(',');
    if (comma == std::string_view::npos)
        Refuse(whole);
    const Side width = ReadSide(size.substr(0, comma));
    const Side height = ReadSide(size.substr(comma + 1));
    if (!width.valid || !height.valid)
        Refuse(whole);
    if (width.value == 0 || height.value == 0) {
        throw FileError("The rule \"" + messagetext::Shown(whole)
                        + "\" asks for an unbounded board; a board has " + std::to_string(MinBoardSide) + " to "
                        + std::to_string(MaxBoardSide) + " cells a side.");
    }
    if (width.value < MinBoardSide || width.value > MaxBoardSide || height.value < MinBoardSide
        || height.value > MaxBoardSide) {
        throw FileError("The rule \"" + messagetext::Shown(whole) + "\" asks for a board of "
                        + messagetext::Shown(width.text, 12) + Times + messagetext::Shown(height.text, 12)
                        + " cells; a board has " + std::to_string(MinBoardSide) + " to "
                        + std::to_string(MaxBoardSide) + " cells a side.");
    }
    return Topology{int(width.value), int(height.value), kind == 'T'};
}

// One part of the rule: an optional 'B' or 'S' (either case) and counts.
struct Part {
    char letter = 0; // 'B', 'S' or 0 for bare digits
    std::string_view digits;
};

Part SplitPart(std::string_view text)
{
    Part part;
    text = Trimmed(text);
    if (!text.empty() && (text.front() == 'B' || text.front() == 'b'))
        part.letter = 'B';
    else if (!text.empty() && (text.front() == 'S' || text.front() == 's'))
        part.letter = 'S';
    if (part.letter)
        text.remove_prefix(1);
    part.digits = text;
    return part;
}

} // namespace

namespace {

// The counts of one part, with their letters, into `table` and `shapes`.
void ReadCounts(std::string_view whole, std::string_view digits, bool fourCell, RuleTable &table, ShapeSet &shapes)
{
    std::size_t i = 0;
    while (i < digits.size()) {
        const char c = digits[i++];
        if (c < '0' || c > '8')
            Refuse(whole);
        const int count = c - '0';
        const bool except = i < digits.size() && digits[i] == '-';
        if (except)
            ++i;
        std::uint16_t letters = 0;
        bool lettered = false;
        for (; i < digits.size() && digits[i] >= 'a' && digits[i] <= 'z'; ++i) {
            const char letter = digits[i];
            if (fourCell) {
                throw FileError("The rule \"" + messagetext::Shown(whole) + "\" gives the arrangement '" + letter
                                + "' to the four-cell neighbourhood, whose rules count neighbours only.");
            }
            const std::size_t at = ShapeLetters[count].find(letter);
            if (ShapeLetters[count].empty()) {
                throw FileError("The rule \"" + messagetext::Shown(whole) + "\" gives the letter '" + letter
                                + "' to " + c + " live neighbours, which have one arrangement only.");
            }
            if (at == std::string_view::npos) {
                std::string known;
                for (const char shape : ShapeLetters[count])
                    known += (known.empty() ? "" : ", ") + std::string(1, shape);
                throw FileError("The rule \"" + messagetext::Shown(whole) + "\" names the arrangement '" + letter
                                + "' of " + c + (count == 1 ? " live neighbour, which has" : " live neighbours, which have")
                                + " only " + known + ".");
            }
            letters = static_cast<std::uint16_t>(letters | (1u << at));
            lettered = true;
        }
        if (except && !lettered) {
            throw FileError("The rule \"" + messagetext::Shown(whole) + "\" has a \"-\" after " + c
                            + " with no letters after it.");
        }
        const std::size_t n = static_cast<std::size_t>(count);
        if (table[n])
            continue; // every arrangement already
        const std::uint16_t all = AllShapes(count);
        const std::uint16_t meant = !lettered ? all : except ? static_cast<std::uint16_t>(all & ~letters) : letters;
        shapes[n] = static_cast<std::uint16_t>(shapes[n] | meant);
        if (shapes[n] == all) {
            table[n] = 1;
            shapes[n] = 0;
        }
    }
}

} // namespace

bool HasShapes(const Rule &rule)
{
    return rule.birthShapes != ShapeSet{} || rule.surviveShapes != ShapeSet{};
}

BitStepper StepperOf(const Rule &rule, bool wrap, int threads)
{
    if (HasShapes(rule))
        return BitStepper(TableOfRule(rule), wrap, threads);
    return BitStepper(rule.birth, rule.survive, rule.neighbourhood, wrap, threads);
}

bool BornNearLive(const Rule &rule)
{
    return rule.birth[0] == 0 && rule.birthShapes[0] == 0;
}

std::bitset<512> TableOfRule(const Rule &rule)
{
    ShapeSet birth{};
    ShapeSet survive{};
    for (int n = 0; n <= 8; ++n) {
        const std::size_t i = static_cast<std::size_t>(n);
        birth[i] = rule.birth[i] ? AllShapes(n) : rule.birthShapes[i];
        survive[i] = rule.survive[i] ? AllShapes(n) : rule.surviveShapes[i];
    }
    return TableOf(birth, survive);
}

BoardRule ParseBoardRule(std::string_view text)
{
    const std::string_view whole = Trimmed(text);
    std::string_view counts = whole;

    BoardRule result;
    const auto colon = counts.find(':');
    if (colon != std::string_view::npos)
        counts = Trimmed(counts.substr(0, colon));

    Rule &rule = result.rule;
    if (!counts.empty() && (counts.back() == 'V' || counts.back() == 'v')) {
        rule.neighbourhood = FourCell;
        counts.remove_suffix(1);
    }
    if (counts.empty())
        Refuse(whole);

    std::optional<Part> first;
    std::optional<Part> second;
    const auto slash = counts.find_first_of("/_");
    first = SplitPart(counts.substr(0, slash));
    if (slash != std::string_view::npos) {
        const std::string_view rest = counts.substr(slash + 1);
        if (rest.find_first_of("/_") != std::string_view::npos)
            Refuse(whole); // a third part: more than two states
        second = SplitPart(rest);
    }

    const Part *birth = nullptr;
    const Part *survive = nullptr;
    if (!second) {
        // One part names its own counts; bare digits alone could be either.
        if (first->letter == 'B')
            birth = &*first;
        else if (first->letter == 'S')
            survive = &*first;
        else
            Refuse(whole);
    } else if (!first->letter && !second->letter) {
        survive = &*first; // "23/3": survival first
        birth = &*second;
    } else if (first->letter == 'B' && second->letter == 'S') {
        birth = &*first;
        survive = &*second;
    } else if (first->letter == 'S' && second->letter == 'B') {
        survive = &*first;
        birth = &*second;
    } else {
        Refuse(whole);
    }

    const bool fourCell = rule.neighbourhood == FourCell;
    if (birth)
        ReadCounts(whole, birth->digits, fourCell, rule.birth, rule.birthShapes);
    if (survive)
        ReadCounts(whole, survive->digits, fourCell, rule.survive, rule.surviveShapes);
    // Four neighbours take no letters, so the tables hold every count read.
    for (std::size_t n = 8; fourCell && n > 4; --n) {
        if (rule.birth[n] || rule.survive[n]) {
            throw FileError("The rule \"" + messagetext::Shown(whole) + "\" counts " + std::to_string(n)
                            + " live neighbours, but the four-cell neighbourhood has only 4.");
        }
    }
    // The counts first: a rule that is not life-like is refused as such,
    // whatever its suffix.
    if (colon != std::string_view::npos)
        result.topology = ReadTopology(whole, Trimmed(whole.substr(colon + 1)));
    return result;
}

Rule ParseRule(std::string_view text)
{
    return ParseBoardRule(text).rule;
}

Rule RuleOf(const BoardState &state)
{
    return {state.birth, state.survive, state.neighbourhood, state.birthShapes, state.surviveShapes};
}

void ApplyRule(BoardState &state, const Rule &rule)
{
    state.birth = rule.birth;
    state.survive = rule.survive;
    state.birthShapes = rule.birthShapes;
    state.surviveShapes = rule.surviveShapes;
    state.neighbourhood = rule.neighbourhood;
}

namespace {

// The counts of a table with their arrangements: "2-a3", "12".
std::string CountsText(const RuleTable &table, const ShapeSet &shapes, int highest)
{
    std::string text;
    for (int n = 0; n <= highest; ++n) {
        const std::size_t i = static_cast<std::size_t>(n);
        if (table[i]) {
            text += static_cast<char>('0' + n);
            continue;
        }
        if (!shapes[i])
            continue;
        std::string meant;
        std::string left;
        for (std::size_t letter = 0; letter < ShapeLetters[n].size(); ++letter)
            ((shapes[i] >> letter) & 1 ? meant : left) += ShapeLetters[n][letter];
        std::sort(meant.begin(), meant.end());
        std::sort(left.begin(), left.end());
        text += static_cast<char>('0' + n);
        if (left.size() + 1 < meant.size()) {
            text += '-';
            text += left;
        } else {
            text += meant;
        }
    }
    return text;
}

} // namespace

std::string RuleText(const Rule &rule)
{
    const int highest = rule.neighbourhood == FourCell ? 4 : 8;
    // Appended piece by piece: GCC 12 warns wrongly about a string added
    // to the end of a literal.
    std::string text = "B";
    text += CountsText(rule.birth, rule.birthShapes, highest);
    text += "/S";
    text += CountsText(rule.survive, rule.surviveShapes, highest);
    if (rule.neighbourhood == FourCell)
        text += 'V';
    return text;
}

std::string RuleText(const Rule &rule, const Topology &topology)
{
    return RuleText(rule) + (topology.wrap ? ":T" : ":P") + std::to_string(topology.width) + ','
        + std::to_string(topology.height);
}
