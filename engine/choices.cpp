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

// The inputs a function depends on, as bits: those where some entry and
// the entry with that input flipped differ.
unsigned DependsOn(const Values &values)
{
    // The entries of a word where input x < 6 is 0.
    static constexpr std::uint64_t Clear[6] = {0x5555555555555555, 0x3333333333333333, 0x0F0F0F0F0F0F0F0F,
                                               0x00FF00FF00FF00FF, 0x0000FFFF0000FFFF, 0x00000000FFFFFFFF};
    unsigned inputs = 0;
    for (int x = 0; x < 6; ++x)
        for (std::uint64_t word : values)
            if (((word >> (1 << x)) ^ word) & Clear[x])
                inputs |= 1u << x;
    for (int x = 6; x < Inputs; ++x) {
        const std::size_t apart = std::size_t(1) << (x - 6);
        for (std::size_t w = 0; w < values.size(); ++w)
            if (!(w & apart) && values[w] != values[w + apart])
                inputs |= 1u << x;
    }
    return inputs;
}

// A hash of a function: the order only counts the different functions,
// so two that share one cost at most a node more in the order chosen,
// never a wrong diagram.
std::uint64_t HashOf(const Values &values)
{
    std::uint64_t hash = 0;
    for (std::uint64_t word : values) {
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ULL;
        hash ^= hash >> 29;
    }
    return hash;
}

// The order of the inputs from the top that gives the fewest nodes.
std::array<int, Inputs> BestOrder(const std::bitset<512> &table)
{
    // nodes[above][x]: the nodes deciding input x below the inputs `above`.
    std::vector<std::array<int, Inputs>> nodes(AllInputs + 1);
    // The functions left under `above`, each as its hash and its inputs.
    std::vector<std::pair<std::uint64_t, unsigned>> functions;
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
            functions.emplace_back(HashOf(values), DependsOn(values));
            if (fixed == 0)
                break;
        }
        std::sort(functions.begin(), functions.end());
        functions.erase(std::unique(functions.begin(), functions.end(),
                                    [](const auto &a, const auto &b) { return a.first == b.first; }),
                        functions.end());
        for (int x = 0; x < Inputs; ++x) {
            int depending = 0;
            for (const auto &function : functions)
                depending += function.second >> x & 1;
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
    const std::size_t count = nodes.size();
    // Nodes that choose between a 1 and a 0 are their input itself; the
    // others are computed.
    const auto computed = [&](int n) {
        return n >= 2 && !(nodes[std::size_t(n)].high == 1 && nodes[std::size_t(n)].low == 0);
    };
    std::vector<int> readers(count, 0), parent(count, -1);
    for (std::size_t n = 2; n < count; ++n)
        if (computed(int(n)))
            for (int side : {nodes[n].high, nodes[n].low}) {
                ++readers[std::size_t(side)];
                parent[std::size_t(side)] = int(n);
            }
    // A computed node read by one node alone, other than the result, is
    // made inside it, unless nodes are made inside it already: each loop
    // makes a node and at most the two below it.
    std::vector<bool> inner(count, false), holds(count, false);
    for (std::size_t n = 2; n < count; ++n)
        if (computed(int(n)) && int(n) != root && readers[n] == 1 && !holds[n]) {
            inner[n] = true;
            holds[std::size_t(parent[n])] = true;
        }
    // The choice each computed node is made in, and the last choice that
    // reads it.
    std::vector<int> madeIn(count, -1), lastRead(count, -1);
    int made = 0;
    for (std::size_t n = 2; n < count; ++n)
        if (computed(int(n)) && !inner[n]) {
            madeIn[n] = made++;
            ++nodes_;
        }
    for (std::size_t n = 2; n < count; ++n)
        if (inner[n]) {
            madeIn[n] = madeIn[std::size_t(parent[n])];
            ++nodes_;
        }
    for (std::size_t n = 2; n < count; ++n)
        if (computed(int(n)))
            for (int side : {nodes[n].high, nodes[n].low})
                lastRead[std::size_t(side)] = std::max(lastRead[std::size_t(side)], madeIn[n]);
    lastRead[std::size_t(root)] = made;

    // The value each node has once made.
    std::vector<std::uint16_t> value(count);
    value[0] = Zeros;
    value[1] = Ones;
    const auto mux = [&](int n) {
        const Node &node = nodes[std::size_t(n)];
        const auto side = [&](int m) { return inner[std::size_t(m)] ? Inner : value[std::size_t(m)]; };
        return Mux{std::uint16_t(FirstInput + node.input), side(node.high), side(node.low)};
    };
    std::vector<std::uint16_t> free;
    for (std::size_t n = 2; n < count; ++n) {
        const Node &node = nodes[n];
        if (!computed(int(n))) {
            value[n] = std::uint16_t(FirstInput + node.input);
            continue;
        }
        if (inner[n])
            continue;
        Choice choice{mux(int(n)), {}, {}, 0};
        if (inner[std::size_t(node.high)])
            choice.high = mux(node.high);
        if (inner[std::size_t(node.low)])
            choice.low = mux(node.low);
        if (free.empty()) {
            choice.result = std::uint16_t(FirstBuffer + buffers_++);
        } else {
            choice.result = free.back();
            free.pop_back();
        }
        value[n] = choice.result;
        choices_.push_back(choice);
        // Buffers read for the last time are free for the next choices.
        for (std::size_t m = 2; m < n; ++m)
            if (computed(int(m)) && !inner[m] && lastRead[m] == madeIn[n] && value[m] >= FirstBuffer)
                free.push_back(value[m]);
    }
    result_ = value[std::size_t(root)];
}
