#include "engine/choices.h"

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <tuple>

namespace {

constexpr int Inputs = ChoiceProgram::Inputs;
constexpr unsigned AllInputs = (1u << Inputs) - 1;

// A function of the inputs left once some are fixed, as the values at the
// entries whose fixed inputs are 0 (bit r at entry r).
using Values = std::array<std::uint64_t, 8>;

bool ValueAt(const Values &values, unsigned entry) { return values[entry / 64] >> (entry % 64) & 1; }

// The order of the inputs from the top that gives the fewest nodes.
std::array<int, Inputs> BestOrder(const std::bitset<512> &table)
{
    // nodes[above][x]: the nodes deciding input x below the inputs `above`.
    std::vector<std::array<int, Inputs>> nodes(AllInputs + 1);
    std::vector<Values> functions;
    for (unsigned above = 0; above <= AllInputs; ++above) {
        const unsigned below = AllInputs & ~above;
        functions.clear();
        for (unsigned fixed = above;; fixed = (fixed - 1) & above) {
            Values values{};
            for (unsigned rest = below;; rest = (rest - 1) & below) {
                if (table[fixed | rest])
                    values[rest / 64] |= std::uint64_t{1} << (rest % 64);
                if (rest == 0)
                    break;
            }
            functions.push_back(values);
            if (fixed == 0)
                break;
        }
        std::sort(functions.begin(), functions.end());
        functions.erase(std::unique(functions.begin(), functions.end()), functions.end());
        for (int x = 0; x < Inputs; ++x) {
            const unsigned bit = 1u << x;
            if (above & bit)
                continue;
            const unsigned others = below & ~bit;
            int depending = 0;
            for (const Values &values : functions)
                for (unsigned rest = others;; rest = (rest - 1) & others) {
                    if (ValueAt(values, rest) != ValueAt(values, rest | bit)) {
                        ++depending;
                        break;
                    }
                    if (rest == 0)
                        break;
                }
            nodes[above][std::size_t(x)] = depending;
        }
    }
    // The fewest nodes for each set of inputs placed at the top, and the
    // input placed last to get them.
    std::vector<int> fewest(AllInputs + 1, INT_MAX);
    std::vector<int> last(AllInputs + 1, -1);
    fewest[0] = 0;
    for (unsigned placed = 0; placed < AllInputs; ++placed)
        for (int x = 0; x < Inputs; ++x) {
            const unsigned bit = 1u << x;
            if (placed & bit)
                continue;
            const int total = fewest[placed] + nodes[placed][std::size_t(x)];
            if (total < fewest[placed | bit]) {
                fewest[placed | bit] = total;
                last[placed | bit] = x;
            }
        }
    std::array<int, Inputs> order{};
    unsigned placed = AllInputs;
    for (int level = Inputs - 1; level >= 0; --level) {
        order[std::size_t(level)] = last[placed];
        placed &= ~(1u << last[placed]);
    }
    return order;
}

struct Node {
    int input;
    int high, low; // nodes, 0 and 1 the constants
};

// The diagram of `table` in `order`, from the bottom up: nodes 0 and 1 are
// the constants, each other node comes after the two it chooses between.
std::vector<Node> Diagram(const std::bitset<512> &table, const std::array<int, Inputs> &order, int &root)
{
    std::vector<Node> nodes = {{-1, 0, 0}, {-1, 1, 1}};
    std::map<std::tuple<int, int, int>, int> unique;
    // The node of the function left once the inputs above `level` are
    // fixed as in `fixed`.
    const auto make = [&](const auto &self, int level, unsigned fixed) -> int {
        if (level == Inputs)
            return table[fixed] ? 1 : 0;
        const int input = order[std::size_t(level)];
        const int low = self(self, level + 1, fixed);
        const int high = self(self, level + 1, fixed | 1u << input);
        if (low == high)
            return low;
        const auto [at, added] = unique.try_emplace({input, high, low}, int(nodes.size()));
        if (added)
            nodes.push_back({input, high, low});
        return at->second;
    };
    root = make(make, 0, 0);
    return nodes;
}

} // namespace

ChoiceProgram::ChoiceProgram(const std::bitset<512> &table)
{
    int root = 0;
    const std::vector<Node> nodes = Diagram(table, BestOrder(table), root);
    // Each node's value: a constant, an input itself, or a buffer written
    // by a choice.
    std::vector<std::uint16_t> value(nodes.size());
    value[0] = Zeros;
    value[1] = Ones;
    // The last node that reads each node.
    std::vector<std::size_t> lastReader(nodes.size(), 0);
    for (std::size_t n = 2; n < nodes.size(); ++n) {
        lastReader[std::size_t(nodes[n].high)] = n;
        lastReader[std::size_t(nodes[n].low)] = n;
    }
    lastReader[std::size_t(root)] = nodes.size();
    std::vector<std::uint16_t> free;
    for (std::size_t n = 2; n < nodes.size(); ++n) {
        const Node &node = nodes[n];
        const std::uint16_t input = std::uint16_t(FirstInput + node.input);
        if (node.high == 1 && node.low == 0) {
            value[n] = input;
            continue;
        }
        std::uint16_t buffer;
        if (free.empty()) {
            buffer = std::uint16_t(FirstBuffer + buffers_++);
        } else {
            buffer = free.back();
            free.pop_back();
        }
        choices_.push_back({input, value[std::size_t(node.high)], value[std::size_t(node.low)], buffer});
        value[n] = buffer;
        // Buffers read for the last time are free for the next choices.
        for (int read : {node.high, node.low})
            if (lastReader[std::size_t(read)] == n && value[std::size_t(read)] >= FirstBuffer)
                free.push_back(value[std::size_t(read)]);
    }
    result_ = value[std::size_t(root)];
}
