#include "patterns/rule.h"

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

bool IsBoundedGridSize(std::string_view size)
{
    // ":P60,60", ":P60+1,60-2", ":P60,60*" and the like: only the size's
    // characters may follow the "P".
    for (const char c : size) {
        if (!((c >= '0' && c <= '9') || c == ',' || c == '+' || c == '-' || c == '*'))
            return false;
    }
    return true;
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

Rule ParseRule(std::string_view text)
{
    const std::string_view whole = Trimmed(text);
    std::string_view counts = whole;

    if (const auto colon = counts.find(':'); colon != std::string_view::npos) {
        const std::string_view topology = counts.substr(colon + 1);
        if (topology.empty() || (topology.front() != 'P' && topology.front() != 'p')
            || !IsBoundedGridSize(topology.substr(1)))
            Refuse(whole);
        counts = Trimmed(counts.substr(0, colon));
    }

    Rule rule;
    if (!counts.empty() && (counts.back() == 'V' || counts.back() == 'v')) {
        rule.neighbourhood = FourCell;
        counts.remove_suffix(1);
    }
    if (counts.empty())
        Refuse(whole);

    std::optional<Part> first;
    std::optional<Part> second;
    const auto slash = counts.find('/');
    first = SplitPart(counts.substr(0, slash));
    if (slash != std::string_view::npos) {
        const std::string_view rest = counts.substr(slash + 1);
        if (rest.find('/') != std::string_view::npos)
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

    const char highest = rule.neighbourhood == FourCell ? '4' : '8';
    char largest = 0;
    for (const auto &[part, table] : {std::pair{birth, &rule.birth}, std::pair{survive, &rule.survive}}) {
        if (!part)
            continue;
        for (const char c : part->digits) {
            if (c < '0' || c > '8')
                Refuse(whole);
            (*table)[static_cast<std::size_t>(c - '0')] = 1;
            largest = std::max(largest, c);
        }
    }
    if (largest > highest) {
        throw FileError("The rule \"" + messagetext::Shown(whole) + "\" counts " + largest
                        + " live neighbours, but the four-cell neighbourhood has only 4.");
    }
    return rule;
}

Rule RuleOf(const BoardState &state)
{
    return {state.birth, state.survive, state.neighbourhood};
}

void ApplyRule(BoardState &state, const Rule &rule)
{
    state.birth = rule.birth;
    state.survive = rule.survive;
    state.neighbourhood = rule.neighbourhood;
}

std::string RuleText(const Rule &rule)
{
    const int highest = rule.neighbourhood == FourCell ? 4 : 8;
    std::string text = "B";
    for (int n = 0; n <= highest; ++n) {
        if (rule.birth[static_cast<std::size_t>(n)])
            text += static_cast<char>('0' + n);
    }
    text += "/S";
    for (int n = 0; n <= highest; ++n) {
        if (rule.survive[static_cast<std::size_t>(n)])
            text += static_cast<char>('0' + n);
    }
    if (rule.neighbourhood == FourCell)
        text += 'V';
    return text;
}
