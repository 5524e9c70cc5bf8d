// What the rule reader must hold to on any text whatever; checked by
// fuzz_rule.cpp on generated input and by tst_fuzz_regression on the saved
// inputs.
#pragma once

#include "format_check.h"
#include "patterns/rule.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rulecheck {

// Reads `data` as a rule with its board; returns nullptr when the reader
// behaved, else a short description of what went wrong.
inline const char *CheckRule(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    BoardRule read;
    try {
        read = ParseBoardRule(text);
    } catch (const FileError &error) {
        const std::string message = error.what();
        if (message.empty())
            return "a refusal without a message";
        if (!formatcheck::IsShowable(message))
            return "a message with bytes a dialog cannot show";
        try {
            ParseRule(text);
        } catch (const FileError &) {
            return nullptr;
        }
        return "the rule alone is read where the rule with its board is refused";
    } catch (...) {
        return "the reader threw something other than a FileError";
    }
    for (int n = 0; n < 9; ++n) {
        const std::size_t i = std::size_t(n);
        if (read.rule.birth[i] > 1 || read.rule.survive[i] > 1)
            return "a count's entry other than 0 or 1";
        for (const auto &[entry, shapes] : {std::pair{read.rule.birth[i], read.rule.birthShapes[i]},
                                            std::pair{read.rule.survive[i], read.rule.surviveShapes[i]}}) {
            if (shapes & ~AllShapes(n))
                return "an arrangement its count does not have";
            if (shapes && (entry || shapes == AllShapes(n) || ShapeLetters[n].empty()))
                return "arrangements kept for a count that has all of them";
        }
    }

    if (read.topology) {
        const Topology &board = *read.topology;
        if (board.width < MinBoardSide || board.height < MinBoardSide || board.width > MaxBoardSide
            || board.height > MaxBoardSide)
            return "a board outside 10 to 4096 cells a side";
    }
    // Written back, the rule and its board read the same.
    const std::string written = read.topology ? RuleText(read.rule, *read.topology) : RuleText(read.rule);
    try {
        const BoardRule again = ParseBoardRule(written);
        if (!(again.topology == read.topology))
            return "the rule written reads back with another board";
        // Counts above 4 mean nothing with four neighbours and are not written.
        if (RuleText(again.rule) != RuleText(read.rule) || again.rule.neighbourhood != read.rule.neighbourhood)
            return "the rule written reads back as another rule";
    } catch (...) {
        return "the rule written is refused";
    }
    try {
        if (!(ParseRule(text) == read.rule))
            return "the rule alone differs from the rule with its board";
    } catch (...) {
        return "the rule alone is refused where the rule with its board is read";
    }
    return nullptr;
}

} // namespace rulecheck
