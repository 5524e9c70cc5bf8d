// Macrocell (golly's .mc, two states): the first line starts with "[M2]";
// then '#' lines, of which "#R rule" names the rule and the others
// ("#C", "#N", "#G" ...) are comments; then the quadtree, one node a line,
// numbered from 1 in the order they come:
// - a leaf of 8 x 8 cells as rows of '.' (dead) and '*' (alive), each ended
//   by '$', the dead cells at the end of a row and the empty rows at the
//   end left out ("$$..*$...*$.***$");
// - "k nw ne sw se": a square of 2^k cells a side (k from 4 to 63) made of
//   four of 2^(k-1), each the number of an earlier node of level k - 1, or
//   0 for one without live cells.
// The last node, of the highest level, is the pattern. Blank lines are
// skipped, and blanks may end a line. Multi-state files, whose leaves are
// nodes of level 1 ("1 0 2 1 0"), are refused: their rule as any rule other
// than a two-state life-like one, or else the level they start with.
//
// A few lines can describe a square of 2^63 cells a side, so the pattern's
// box comes from the tree alone, each node's box worked out from its
// children's as it is read, and only a pattern whose box fits on the board
// is drawn, walking the nodes that hold live cells.
#include "patterns/textreader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>

namespace formatreaders {

namespace {

// Longest '#' line kept; only "#R" lines are read.
constexpr std::size_t MaxDirectiveLength = 4096;
// A square of 2^63 cells a side is the largest whose cells 64-bit numbers
// can name.
constexpr int MaxLevel = 63;
constexpr int LeafLevel = 3;
constexpr int LeafSide = 8;
// Nodes kept at most: a pattern of 4096 x 4096 cells takes about 350,000
// (at most 513 x 513 leaves and a quarter as many nodes each level up), so
// a file of more describes nothing the largest board holds. Each node takes
// 52 bytes: 27 MiB at most.
constexpr std::size_t MaxNodes = std::size_t(1) << 19;

// The live cells' box in a node, from its north-west corner; empty when
// left > right.
struct Box {
    std::uint64_t left = 1;
    std::uint64_t top = 1;
    std::uint64_t right = 0;
    std::uint64_t bottom = 0;

    bool Empty() const { return left > right; }
    void Add(const Box &box, std::uint64_t x, std::uint64_t y)
    {
        if (box.Empty())
            return;
        if (Empty()) {
            *this = Box{box.left + x, box.top + y, box.right + x, box.bottom + y};
            return;
        }
        left = std::min(left, box.left + x);
        top = std::min(top, box.top + y);
        right = std::max(right, box.right + x);
        bottom = std::max(bottom, box.bottom + y);
    }
};

class MacrocellReader final : public TextReader {
public:
    explicit MacrocellReader(const Placement &placement) : TextReader("Macrocell", placement) {}

private:
    enum class State { FirstLine, LineStart, Directive, Leaf, Node, Blank };

    // A node: the four children's numbers, or for a leaf its cells, bit
    // row * 8 + column, in the first two.
    struct Node {
        std::array<std::uint32_t, 4> children;
        std::uint8_t level;
    };

    void Character(unsigned char byte) override
    {
        switch (state_) {
        case State::FirstLine:
            if (Line() == 1 && firstLine_.size() < 4) {
                firstLine_ += static_cast<char>(byte);
                if (std::string_view("[M2]").substr(0, firstLine_.size()) != firstLine_)
                    FailHeader();
            }
            return;
        case State::LineStart:
            if (byte == '#') {
                state_ = State::Directive;
                directive_.clear();
            } else if (byte == '.' || byte == '*' || byte == '$') {
                state_ = State::Leaf;
                StartLeaf();
                LeafCharacter(byte);
            } else if (IsDigit(byte)) {
                state_ = State::Node;
                StartNode(byte);
            } else if (IsBlank(byte)) {
                state_ = State::Blank;
            } else {
                FailUnexpected(byte);
            }
            return;
        case State::Directive:
            if (directive_.size() <= MaxDirectiveLength)
                directive_ += static_cast<char>(byte);
            return;
        case State::Leaf:
            LeafCharacter(byte);
            return;
        case State::Node:
            NodeCharacter(byte);
            return;
        case State::Blank:
            if (!IsBlank(byte))
                FailUnexpected(byte);
            return;
        }
    }

    void LineEnd() override
    {
        switch (state_) {
        case State::FirstLine:
            if (firstLine_.size() < 4)
                FailHeader();
            break;
        case State::Directive:
            Directive();
            break;
        case State::Leaf:
            Add(Node{{std::uint32_t(leaf_), std::uint32_t(leaf_ >> 32), 0, 0}, LeafLevel}, LeafBox());
            break;
        case State::Node:
            EndNode();
            break;
        case State::LineStart:
        case State::Blank:
            break;
        }
        state_ = State::LineStart;
    }

    Pattern End() override
    {
        if (state_ == State::FirstLine)
            FailHeader();
        if (nodes_.empty() || (nodes_.size() > 1 && nodes_.back().level <= earlierLevel_))
            Fail("the file ends before its last node, the largest one.");
        const Box &box = boxes_.back();
        if (box.Empty()) {
            const Topology board = BoardFor(Placed(), Suffix(), 0, 0);
            return Pattern{Grid(board.width, board.height), rule_, ReportedTopology()};
        }
        const Topology board = BoardFor(Placed(), Suffix(), Side(box.left, box.right), Side(box.top, box.bottom));
        Grid grid(board.width, board.height);
        const std::int64_t left = (board.width - Side(box.left, box.right)) / 2;
        const std::int64_t top = (board.height - Side(box.top, box.bottom)) / 2;
        Draw(grid, nodes_.size(), 0, 0, box, left, top);
        return Pattern{std::move(grid), rule_, ReportedTopology()};
    }

    // The cells from `first` to `last`; a box beyond 64-bit numbers counts
    // as the most they hold, far beyond any board anyway.
    static std::int64_t Side(std::uint64_t first, std::uint64_t last)
    {
        const std::uint64_t side = last - first;
        return side >= std::uint64_t(std::numeric_limits<std::int64_t>::max())
            ? std::numeric_limits<std::int64_t>::max()
            : std::int64_t(side + 1);
    }

    [[noreturn]] void FailHeader() const { Fail("expected a first line like \"[M2] (golly 2.0)\"."); }

    void Directive()
    {
        if (directive_.substr(0, 1) != "R")
            return; // a comment, "#G" and anything else
        if (directive_.size() > MaxDirectiveLength)
            Fail("the line is too long.");
        std::string_view rule = std::string_view(directive_).substr(1);
        while (!rule.empty() && IsBlank(static_cast<unsigned char>(rule.front())))
            rule.remove_prefix(1);
        while (!rule.empty() && IsBlank(static_cast<unsigned char>(rule.back())))
            rule.remove_suffix(1);
        const BoardRule read = ParseBoardRule(rule);
        rule_ = read.rule;
        SetSuffix(read.topology);
    }

    void StartLeaf()
    {
        leaf_ = 0;
        row_ = 0;
        column_ = 0;
        blank_ = 0;
    }

    void LeafCharacter(unsigned char byte)
    {
        if (IsBlank(byte)) {
            if (!blank_)
                blank_ = byte;
            return;
        }
        if (blank_)
            FailUnexpected(blank_); // blanks only at the end of the line
        if (byte == '$') {
            if (row_ == LeafSide)
                FailUnexpected(byte);
            ++row_;
            column_ = 0;
            return;
        }
        if ((byte != '.' && byte != '*') || row_ == LeafSide || column_ == LeafSide)
            FailUnexpected(byte);
        if (byte == '*')
            leaf_ |= std::uint64_t{1} << (row_ * LeafSide + column_);
        ++column_;
    }

    Box LeafBox() const
    {
        Box box;
        for (std::uint64_t bits = leaf_; bits; bits &= bits - 1) {
            const int cell = std::countr_zero(bits);
            const Box one{std::uint64_t(cell % LeafSide), std::uint64_t(cell / LeafSide),
                          std::uint64_t(cell % LeafSide), std::uint64_t(cell / LeafSide)};
            box.Add(one, 0, 0);
        }
        return box;
    }

    void StartNode(unsigned char byte)
    {
        fields_ = 0;
        inNumber_ = true;
        numbers_[0] = Number();
        levelStart_ = byte;
        numbers_[0].AddDigit(static_cast<char>(byte));
    }

    void NodeCharacter(unsigned char byte)
    {
        if (IsBlank(byte)) {
            if (inNumber_)
                ++fields_;
            inNumber_ = false;
            return;
        }
        if (!IsDigit(byte) || (!inNumber_ && fields_ == 5))
            FailUnexpected(byte);
        if (!inNumber_) {
            inNumber_ = true;
            numbers_[fields_] = Number();
        }
        if (!numbers_[fields_].AddDigit(static_cast<char>(byte)))
            Fail("the number " + numbers_[fields_].Text() + " is too large.");
    }

    void EndNode()
    {
        if (inNumber_)
            ++fields_;
        const std::int64_t level = numbers_[0].Value();
        // Levels 1 to 3 as numbers are the nodes of multi-state files.
        if (level <= LeafLevel)
            FailUnexpected(levelStart_);
        if (level > MaxLevel)
            Fail("the number " + numbers_[0].Text() + " is too large.");
        if (fields_ != 5)
            Fail("expected a node line like \"4 1 0 2 3\".");
        Node node{{}, std::uint8_t(level)};
        Box box;
        const std::uint64_t half = std::uint64_t{1} << (level - 1);
        for (int i = 0; i < 4; ++i) {
            const std::int64_t child = numbers_[i + 1].Value();
            if (child == 0) {
                node.children[std::size_t(i)] = 0;
                continue;
            }
            if (std::uint64_t(child) > nodes_.size() || nodes_[std::size_t(child - 1)].level != level - 1) {
                Fail("node " + numbers_[i + 1].Text() + " is not an earlier node of level "
                     + std::to_string(level - 1) + ".");
            }
            node.children[std::size_t(i)] = std::uint32_t(child);
            box.Add(boxes_[std::size_t(child - 1)], i % 2 ? half : 0, i / 2 ? half : 0);
        }
        Add(node, box);
    }

    void Add(const Node &node, const Box &box)
    {
        if (nodes_.size() == MaxNodes) {
            Fail("more than " + std::to_string(MaxNodes)
                 + " nodes, more than any pattern of 4096 \xC3\x97 4096 cells has.");
        }
        earlierLevel_ = std::max(earlierLevel_, nodes_.empty() ? 0 : int(nodes_.back().level));
        nodes_.push_back(node);
        boxes_.push_back(box);
    }

    // The live cells of node `number` (from 1) whose corner is at (x, y) of
    // the root, drawn with the root's box `box` at (left, top) of the grid.
    void Draw(Grid &grid, std::size_t number, std::uint64_t x, std::uint64_t y, const Box &box, std::int64_t left,
              std::int64_t top) const
    {
        if (number == 0 || boxes_[number - 1].Empty())
            return;
        const Node &node = nodes_[number - 1];
        if (node.level == LeafLevel) {
            const std::uint64_t cells = node.children[0] | std::uint64_t(node.children[1]) << 32;
            for (std::uint64_t bits = cells; bits; bits &= bits - 1) {
                const int cell = std::countr_zero(bits);
                const std::uint64_t cellX = x + std::uint64_t(cell % LeafSide) - box.left;
                const std::uint64_t cellY = y + std::uint64_t(cell / LeafSide) - box.top;
                grid[grid.Index(int(left + std::int64_t(cellX)), int(top + std::int64_t(cellY)))] = 1;
            }
            return;
        }
        const std::uint64_t half = std::uint64_t{1} << (node.level - 1);
        for (int i = 0; i < 4; ++i)
            Draw(grid, node.children[std::size_t(i)], x + (i % 2 ? half : 0), y + (i / 2 ? half : 0), box, left, top);
    }

    State state_ = State::FirstLine;
    std::string firstLine_; // its first four bytes
    std::string directive_; // the '#' line after the '#'
    std::optional<Rule> rule_;
    // The leaf being read.
    std::uint64_t leaf_ = 0;
    int row_ = 0;
    int column_ = 0;
    unsigned char blank_ = 0; // the first blank of the line, once one was seen
    // The node line being read.
    Number numbers_[5];
    int fields_ = 0;        // numbers ended
    bool inNumber_ = false; // within a number
    unsigned char levelStart_ = 0;
    // Every node read so far, and the highest level but the last node's.
    std::deque<Node> nodes_;
    std::deque<Box> boxes_;
    int earlierLevel_ = 0;
};

} // namespace

std::unique_ptr<FormatReader> MakeMacrocellReader(const Placement &placement)
{
    return std::make_unique<MacrocellReader>(placement);
}

} // namespace formatreaders
