// SPDX-License-Identifier: MIT
#pragma once

// The formula engine: one object turns one formula text into one double, or rejects it.
//
// Data flow of Execute: the text is scanned into at most 100 tokens (numbers, the five
// operators, parentheses); every token gets a priority and the tokens are reordered into
// postfix form on an operator stack whose bottom entry is the marker "BTM"; the postfix form
// is evaluated on a stack of doubles, whose one remaining value is the answer. Every fault on
// the way ends in one failure exit: Execute returns false and Answer gives -1.
//
// The three stages run interleaved in a single pass: a token enters the conversion as soon as
// the scan has it, and every entry the conversion writes to the postfix form is evaluated at
// once, so neither the token list nor the postfix form is ever stored whole. Limits, order of
// evaluation and failures are exactly those of the stages run one after the other.
//
// A fresh object per evaluation is the intended use, and it is cheap: all state lives in fixed
// tables of 100 entries (positions 1 to 100) tracked by 16-bit counters, nothing is read from a
// table beyond what its counter says this Execute wrote, so the constructor clears nothing.
// Execute allocates nothing on the heap for formulas whose number tokens have at most 15
// characters.

#include <array>
#include <cstdint>
#include <string_view>

namespace zirazez {

class Morvane
{
public:
    // Sets the counters and the answer only. User-provided on purpose: value-initialisation
    // (Morvane{}, std::make_unique<Morvane>()) then leaves the tables alone instead of
    // zeroing them.
    Morvane() noexcept {}

    // Evaluates the formula, UTF-16 code units exactly as typed. True when it was evaluated,
    // false when it was rejected. Never throws.
    bool Execute(std::u16string_view formula) noexcept;

    // The result after a successful Execute, -1 after a failed one, 0 before any.
    double Answer() const noexcept { return AnswerValue; }

private:
    // Every table has this many entries.
    static constexpr std::int16_t Capacity = 100;

    // One token of the formula: an operator, a parenthesis, or a number with its value, read
    // as the scan passes the number's characters.
    struct Token
    {
        double Value;    // the value of a number token
        char16_t Symbol; // the operator or parenthesis; 0 for a number token
    };

    // The three stages; false for any fault. Throws nothing but std::bad_alloc, and that only
    // for a number token too long for a buffer on the stack.
    bool Evaluate(std::u16string_view formula);

    std::array<Token, Capacity> OpStack;          // the tokens waiting in the conversion
    std::array<std::int8_t, Capacity> OpPriority; // the priority of each OpStack entry
    std::int16_t TokenCount = 0;                  // the number of tokens scanned
    std::int16_t OpTop = 0;                       // the position of the top entry of OpStack
    std::array<double, Capacity> Values;          // the value stack of the evaluation
    std::int16_t ValueNext = 0;                   // the position at which the next value is pushed
    double AnswerValue = 0;
};

} // namespace zirazez
