// SPDX-License-Identifier: MIT
#pragma once

// The formula engine: one object turns one formula text into one double, or rejects it. Plain
// C++; the calculator window creates one per evaluation.
//
// Text → tokens → postfix → value: the scan reads the text into at most 100 tokens (numbers,
// the five operators, parentheses); the conversion reorders them into postfix form, with an
// operator stack whose bottom entry is the marker "BTM" and a fixed priority table; and the
// evaluation computes every entry of the postfix form on a stack of doubles the moment the
// conversion puts it out, so the value left at the end is the answer. Any fault on the way
// ends in one failure exit: Execute returns false and Answer gives -1.

#include <array>
#include <cstdint>
#include <string_view>

namespace zirazez {

namespace engine {
// The kinds of token, the entries of the operator stack among them; defined in Morvane.cpp.
enum class Kind : std::uint8_t;
} // namespace engine

class Morvane
{
public:
    // User-provided on purpose: value-initialisation (Morvane{}, std::make_unique<Morvane>())
    // then leaves the tables alone instead of zeroing them; Execute reads no entry it has not
    // written itself.
    Morvane() noexcept {}

    // Evaluates the formula, UTF-16 code units exactly as typed. True when it was evaluated,
    // false when it was rejected. Never throws, and allocates nothing on the heap unless a
    // number token has more than 15 characters.
    bool Execute(std::u16string_view formula) noexcept;

    // The result after a successful Execute, -1 after a failed one, 0 before any.
    double Answer() const noexcept { return AnswerValue; }

private:
    // Every table has this many entries (the operator stack one more, see below).
    static constexpr int Capacity = 100;

    // One Execute, from the text to the answer; in Morvane.cpp.
    class Pass;

    // "BTM", then the "(" and operators waiting; one entry more than the limit allows, for the
    // check made at the end of the formula.
    std::array<engine::Kind, Capacity + 1> OpStack;
    std::array<double, Capacity> Values; // the value stack of the evaluation
    double AnswerValue = 0;
};

} // namespace zirazez
