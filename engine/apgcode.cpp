#include "engine/apgcode.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>

std::string SpeedText(int dx, int dy, int period)
{
    int a = std::max(std::abs(dx), std::abs(dy));
    int b = std::min(std::abs(dx), std::abs(dy));
    const int divisor = std::gcd(std::gcd(a, b), period);
    a /= divisor;
    b /= divisor;
    period /= divisor;
    const std::string over = period == 1 ? std::string("c") : "c/" + std::to_string(period);
    if (b == 0)
        return (a == 1 ? over : std::to_string(a) + over) + " orthogonal";
    if (a == b)
        return (a == 1 ? over : std::to_string(a) + over) + " diagonal";
    std::string text = "(";
    text += std::to_string(a);
    text += ',';
    text += std::to_string(b);
    text += ')';
    return text + over + " oblique";
}

std::string ClassText(const Identity &identity)
{
    switch (identity.kind) {
    case PatternClass::StillLife:
        return "still life";
    case PatternClass::Oscillator:
        return "oscillator, period " + std::to_string(identity.period);
    case PatternClass::Spaceship:
        return "spaceship, period " + std::to_string(identity.period) + ", "
            + SpeedText(identity.dx, identity.dy, identity.period);
    case PatternClass::Unknown:
        break;
    }
    return "-";
}

namespace {

constexpr char Digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

void AppendBlanks(std::string &code, int run)
{
    for (; run >= 40; run -= 39)
        code += "yz";
    if (run == 1)
        code += '0';
    else if (run == 2)
        code += 'w';
    else if (run == 3)
        code += 'x';
    else if (run >= 4) {
        code += 'y';
        code += Digits[run - 4];
    }
}

} // namespace

std::string WechslerCode(const CellList &cells)
{
    if (cells.empty())
        return {};
    int left = cells[0].first, top = cells[0].second, right = left, bottom = top;
    for (const auto &[x, y] : cells) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    const int width = right - left + 1;
    const int strips = (bottom - top) / 5 + 1;
    std::vector<std::uint8_t> columns(std::size_t(width) * std::size_t(strips), 0);
    for (const auto &[x, y] : cells)
        columns[std::size_t((y - top) / 5) * std::size_t(width) + std::size_t(x - left)] |=
            std::uint8_t(1u << ((y - top) % 5));

    std::string code;
    for (int strip = 0; strip < strips; ++strip) {
        if (strip > 0)
            code += 'z';
        int blanks = 0;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t column = columns[std::size_t(strip) * std::size_t(width) + std::size_t(x)];
            if (column == 0) {
                ++blanks;
                continue;
            }
            AppendBlanks(code, blanks);
            blanks = 0;
            code += Digits[column];
        }
    }
    return code;
}

std::string ApgCode(const Identity &identity, const std::vector<CellList> &phases)
{
    std::string best;
    std::size_t population = 0;
    for (const CellList &phase : phases) {
        if (phase.empty())
            continue;
        population = phase.size();
        // The eight orientations: x and y each kept or mirrored, and
        // swapped or not.
        for (int orientation = 0; orientation < 8; ++orientation) {
            CellList turned;
            turned.reserve(phase.size());
            for (auto [x, y] : phase) {
                if (orientation & 1)
                    x = -x;
                if (orientation & 2)
                    y = -y;
                turned.emplace_back(orientation & 4 ? std::pair{y, x} : std::pair{x, y});
            }
            std::string code = WechslerCode(turned);
            if (best.empty() || code.size() < best.size() || (code.size() == best.size() && code < best))
                best = std::move(code);
        }
    }
    if (best.empty())
        return {};
    switch (identity.kind) {
    case PatternClass::StillLife:
        return "xs" + std::to_string(population) + "_" + best;
    case PatternClass::Oscillator:
        return "xp" + std::to_string(identity.period) + "_" + best;
    case PatternClass::Spaceship:
        return "xq" + std::to_string(identity.period) + "_" + best;
    case PatternClass::Unknown:
        break;
    }
    return {};
}
