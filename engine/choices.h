// A boolean function of nine inputs turned into a short program of choices
// between two values, each `input ? high : low`, the form the bit-parallel
// step of isotropic rules evaluates for 64 cells a word.
//
// The program is the function's reduced ordered binary decision diagram:
// the inputs are decided one after another in a fixed order, every node
// deciding one input between two nodes further down, nodes that stand for
// the same function kept once, and no node whose two ways lead to the same
// place. The order is the one that gives the fewest nodes, found by
// adding the inputs one at a time from the top over every set of inputs
// placed so far (Friedman and Supowit): the nodes that decide input x
// under the set A of inputs above it are the different functions the
// table gives once the inputs of A are fixed that still depend on x, so
// the cost of a set does not depend on its order. Nodes are then numbered
// from the bottom, so that each comes after the two it chooses between. A
// node read by one other node alone is made with it, in the same loop, so
// that its value is never stored and read back; each other node is given
// one of a few buffers, reused once every node that reads it has been
// computed.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

class ChoiceProgram {
public:
    // The values a choice reads and writes: all zeros, all ones, input i
    // (0..8), or buffer s.
    static constexpr std::uint16_t Zeros = 0;
    static constexpr std::uint16_t Ones = 1;
    static constexpr std::uint16_t FirstInput = 2;
    static constexpr int Inputs = 9;
    static constexpr std::uint16_t FirstBuffer = FirstInput + Inputs;
    // A side of a choice that is a choice of its own, made on the way.
    static constexpr std::uint16_t Inner = 0xFFFF;
    // The most buffers a program writes: a diagram of nine inputs has at
    // most 141 nodes, the i-th input from the top deciding at most 2^i of
    // them and, as the functions of the inputs below it that depend on it,
    // at most 12 for the next to last and 2 for the last.
    static constexpr int MaxBuffers = 1 + 2 + 4 + 8 + 16 + 32 + 64 + 12 + 2;

    // input ? high : low.
    struct Mux {
        std::uint16_t input; // a value FirstInput + i
        std::uint16_t high;  // the value where the input is 1
        std::uint16_t low;   // where it is 0
    };

    // One node written to a buffer, and where a node below it is read by
    // it alone, that node too, its value never stored: `node.high` (or
    // `node.low`) is Inner, and `high` (or `low`) is the inner node.
    struct Choice {
        Mux node;
        Mux high;
        Mux low;
        std::uint16_t result; // a buffer
    };

    // Entry i of `table` is the function's value where bit k of i is input k.
    explicit ChoiceProgram(const std::bitset<512> &table);

    // In order: each reads only inputs, constants and buffers written before.
    const std::vector<Choice> &Choices() const { return choices_; }
    // The value that holds the function once every choice is made.
    std::uint16_t Result() const { return result_; }
    // The buffers the choices write.
    int Buffers() const { return buffers_; }
    // The nodes of the diagram that are choices (not a constant, not an
    // input itself).
    int Nodes() const { return nodes_; }

private:
    std::vector<Choice> choices_;
    std::uint16_t result_ = Zeros;
    int buffers_ = 0;
    int nodes_ = 0;
};
