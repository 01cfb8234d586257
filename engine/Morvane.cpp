// SPDX-License-Identifier: MIT
#include "engine/Morvane.h"

#include "conversions/Conversions.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string>

namespace zirazez {

namespace {

// Priorities of the conversion: an incoming token pops every waiting entry whose priority is
// at least its own, so a higher number binds tighter and equal priorities group from the left.
constexpr std::int8_t BottomPriority = 0; // the marker "BTM" at OpStack(1): never popped
constexpr std::int8_t OpenPriority = 1;   // "(": below everything, only its ")" removes it
constexpr std::int8_t AddPriority = 2;    // "+" and "-"
constexpr std::int8_t MulPriority = 3;    // "*" and "/"
constexpr std::int8_t PowPriority = 4;    // "^", grouping from the left like the others
constexpr std::int8_t NumberPriority = 5; // numbers; ")" too, never compared: it has its own rule

// The priority of an operator or parenthesis; 0 for any code unit that is not one.
constexpr std::int8_t SymbolPriority(char16_t c)
{
    switch (c) {
    case u'(':
        return OpenPriority;
    case u')':
        return NumberPriority;
    case u'+':
    case u'-':
        return AddPriority;
    case u'*':
    case u'/':
        return MulPriority;
    case u'^':
        return PowPriority;
    default:
        return 0;
    }
}

constexpr bool IsDigit(char16_t c)
{
    return static_cast<unsigned>(c - u'0') < 10;
}

// A number token is made of the ASCII digits and the point; nothing else, no exponent.
constexpr bool IsNumberCharacter(char16_t c)
{
    return IsDigit(c) || c == u'.';
}

// A number token read without its spaces ('1 2' is 12), by the shared number reader. The
// characters are gathered in a buffer on the stack; only a token longer than any real number
// gets them on the heap, as the reader itself does for such a token. Throws std::bad_alloc.
std::optional<double> ReadNumberToken(const char16_t* begin, const char16_t* end)
{
    std::array<char16_t, 32> buffer;
    std::size_t length = 0;
    for (const char16_t* p = begin; p != end; ++p) {
        if (*p == u' ')
            continue;
        if (length == buffer.size()) {
            std::u16string characters(buffer.data(), length);
            for (; p != end; ++p) {
                if (*p != u' ')
                    characters.push_back(*p);
            }
            return NumberFromText(characters);
        }
        buffer[length++] = *p;
    }
    return NumberFromText(std::u16string_view(buffer.data(), length));
}

// A number token as the scan passes it: digits and points in any mix, with spaces between them
// dropped. Its value is the decimal number up to a second point: '1.2.3' is 1.2, '1..2' is 1,
// '.' is 0. With at most 15 digits read, the value is the integer of those digits divided by
// a power of ten, both exact, so the one division gives the double nearest to the decimal
// number: the very value the shared number reader gives. A longer number is not exact here
// and goes to that reader.
struct ScannedNumber
{
    const char16_t* End; // one past the token and the spaces that follow it
    double Value;        // the value, when Exact
    bool Exact;
};

ScannedNumber ScanNumber(const char16_t* p, const char16_t* const end)
{
    std::uint64_t digits = 0;   // the digits read, as one integer
    std::size_t digitCount = 0; // how many digits were read
    std::size_t fractionDigits = 0;
    for (; p != end; ++p) {
        if (IsDigit(*p)) {
            digits = digits * 10 + static_cast<unsigned>(*p - u'0');
            ++digitCount;
        } else if (*p != u' ') {
            break;
        }
    }
    if (p != end && *p == u'.') {
        for (++p; p != end; ++p) {
            if (IsDigit(*p)) {
                digits = digits * 10 + static_cast<unsigned>(*p - u'0');
                ++digitCount;
                ++fractionDigits;
            } else if (*p != u' ') {
                break;
            }
        }
        if (p != end && *p == u'.') {
            // A second point: the rest of the token does not count.
            for (++p; p != end && (IsNumberCharacter(*p) || *p == u' '); ++p) {
            }
        }
    }
    if (digitCount > 15)
        return ScannedNumber{p, 0, false};
    return ScannedNumber{p, ExactDecimal(digits, fractionDigits), true};
}

} // namespace

bool Morvane::Execute(std::u16string_view formula) noexcept
{
    // The counters start afresh; the tables are not cleared (nothing is read from them that
    // this call did not write).
    TokenCount = 0;
    OpTop = 1;
    ValueNext = 1;
    try {
        if (Evaluate(formula))
            return true;
    } catch (const std::bad_alloc&) {
        // Only a giant number token needs the heap; running out is one more failure.
    }
    // The one failure exit.
    AnswerValue = -1;
    return false;
}

// The three stages run interleaved in one pass over the formula: each token goes into the
// conversion as soon as the scan has it, and each entry that the conversion writes to the
// postfix form is evaluated at once. The postfix form, the order of evaluation, every limit
// and every failure are those of the stages run one after the other; only the work of
// storing and reading the tokens and the postfix form is saved.
//
// The scan:
//   number      = digits and points in any mix, spaces between them dropped: '1 2' is 12
//   operator    = "+" | "-" | "*" | "/" | "^"      (no sign: "-" always subtracts)
//   parenthesis = "(" | ")"
//   " "         = skipped; any other code unit (tab, CR, LF, letter, comma, a full-width
//                 digit) rejects the formula.
// At most 100 tokens: a 101st rejects the formula.
//
// The conversion: numbers travel through the operator stack like operators of priority 5, so
// the next token (unless it is "(") pops them; a "(" pushed right after a number leaves that
// number waiting below it. OpStack(1) holds "BTM", so at most 99 entries wait at once: a push
// onto position 101 rejects the formula.
//
// The evaluation: a number is pushed on the value stack; an operator takes the value pushed
// earlier as its left operand and the top value as its right one and leaves its result in the
// left operand's place. The whole postfix form must leave one value, the answer (none for an
// empty form, whose answer is 0).
bool Morvane::Evaluate(std::u16string_view formula)
{
    // The value stack. Its two top values stay in registers (`top` and `below`), and Values
    // holds the ones under them, each two positions above its own: Values(k + 2) holds the
    // k-th value. Values(1) and Values(2) take the zeros that fill `below` while fewer than
    // two values lie.
    int values = 0;
    double top = 0;
    double below = 0;

    // The operator stack, with the priority of its top entry kept at hand.
    int opTop = 1;
    OpStack[0] = Token{0, 0}; // "BTM"
    OpPriority[0] = BottomPriority;
    std::int8_t topPriority = BottomPriority;

    int tokens = 0;
    const char16_t* p = formula.data();
    const char16_t* const end = p + formula.size();
    for (;;) {
        while (p != end && *p == u' ')
            ++p;

        if (p != end && IsNumberCharacter(*p)) {
            if (tokens == Capacity)
                return false;
            ++tokens;
            const ScannedNumber number = ScanNumber(p, end);
            double value = number.Value;
            if (!number.Exact) [[unlikely]] {
                // The shared reader is a call, free to overwrite every floating-point
                // register: the two top values wait in Values meanwhile, which lets them live
                // in registers everywhere else.
                Values[values] = below;
                Values[values + 1] = top;
                const std::optional<double> read = ReadNumberToken(p, number.End);
                if (!read)
                    return false; // too large for a double
                value = *read;
                below = Values[values];
                top = Values[values + 1];
            }
            p = number.End; // past the spaces after the number too
            // A number pops what waits on top with its own priority: only a number, exposed
            // by a ")" as in '2(3)4'. Then it is pushed, and the next token pops it at once
            // unless that is "(": only then does it wait on OpStack.
            while (topPriority == NumberPriority) {
                --opTop;
                Values[values] = below;
                below = top;
                top = OpStack[opTop].Value;
                ++values;
                topPriority = OpPriority[opTop - 1];
            }
            if (opTop == Capacity)
                return false;
            if (p != end && *p == u'(') {
                OpStack[opTop].Value = value;
                OpStack[opTop].Symbol = 0;
                OpPriority[opTop] = NumberPriority;
                ++opTop;
                topPriority = NumberPriority;
            } else {
                Values[values] = below;
                below = top;
                top = value;
                ++values;
            }
        }

        // An operator, a parenthesis, or the end of the formula (symbol 0). What each pops:
        // an operator every waiting entry of its own priority or higher ("BTM" has the lowest
        // of all), which makes all five operators, "^" included, group from the left: '2^3^2'
        // is (2^3)^2. A ")" pops everything above its "(", and so does the end of the formula.
        // A "(" pops nothing.
        char16_t symbol = 0;
        std::int8_t priority = 0;
        std::int8_t popsFrom = AddPriority;
        if (p != end) {
            symbol = *p++;
            priority = SymbolPriority(symbol);
            if (priority == 0)
                return false;
            if (tokens == Capacity)
                return false;
            ++tokens;
            if (symbol == u'(') {
                if (opTop == Capacity)
                    return false;
                OpStack[opTop].Symbol = symbol;
                OpPriority[opTop] = OpenPriority;
                ++opTop;
                topPriority = OpenPriority;
                continue;
            }
            if (symbol != u')')
                popsFrom = priority;
        }

        // Pop to the postfix form: each popped entry is evaluated at once.
        while (topPriority >= popsFrom) {
            --opTop;
            const Token& entry = OpStack[opTop];
            topPriority = OpPriority[opTop - 1];
            if (entry.Symbol == 0) {
                Values[values] = below;
                below = top;
                top = entry.Value;
                ++values;
                continue;
            }
            if (values < 2)
                return false; // an operator with fewer than two values: '-5', '1+', '2*-3'
            switch (entry.Symbol) {
            case u'+':
                top = below + top;
                break;
            case u'-':
                top = below - top;
                break;
            case u'*':
                top = below * top;
                break;
            case u'/':
                top = below / top;
                break;
            default: // u'^'
                [[unlikely]] top = std::pow(below, top);
                break;
            }
            // Division by zero (0/0 too), overflow and a power with no finite real result all
            // leave an infinity or a NaN; an underflow to a subnormal or 0 is no fault.
            if (!std::isfinite(top))
                return false;
            --values;
            below = Values[values];
        }

        if (symbol == 0 || symbol == u')') {
            // Only a "(" or "BTM" is left on top. A ")" drops its "(" and goes nowhere itself;
            // one with no "(" rejects the formula. At the end of the formula a "(" that no ")"
            // closed is dropped, and the emptying goes on below it.
            if (topPriority == BottomPriority) {
                if (symbol == 0)
                    break;
                return false; // no "(" for this ")"
            }
            --opTop;
            topPriority = OpPriority[opTop - 1];
            continue;
        }
        if (opTop == Capacity)
            return false;
        OpStack[opTop].Symbol = symbol;
        OpPriority[opTop] = priority;
        ++opTop;
        topPriority = priority;
    }
    TokenCount = static_cast<std::int16_t>(tokens);
    OpTop = static_cast<std::int16_t>(opTop);
    ValueNext = static_cast<std::int16_t>(values + 1);
    if (values > 1)
        return false; // more than one value left: '2(3)', '1(2'
    AnswerValue = values == 1 ? top : 0;
    return true;
}

} // namespace zirazez
