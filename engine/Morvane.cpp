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

namespace engine {

// The kind of a token, and the entries of the operator stack: the first seven, in the order of
// the priority table.
enum class Kind : std::uint8_t {
    Bottom, // "BTM", the marker at OpStack[0]
    Open,   // "("
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
    Close,  // ")"
    Number, // digits and points
    End,    // the end of the formula
    Invalid,
};

} // namespace engine

namespace {

using engine::Kind;

struct Token
{
    Kind Type;
    double Value; // the value of a number token
};

} // namespace

// The three stages run interleaved, in one pass over the text: each token goes into the
// conversion as soon as the scan has it, and each entry that the conversion puts out is
// evaluated at once, so neither the tokens nor the postfix form are ever stored whole. The
// postfix form, the order of evaluation, every limit and every failure are those of the stages
// run one after the other. The two stacks are the engine's tables; the positions and counters
// are the pass's own, a local of Execute, which Run and the steps are inlined into.
class Morvane::Pass
{
public:
    Pass(Morvane& engine, std::u16string_view formula)
        : Position(formula.data()), End(formula.data() + formula.size()), OpStack(engine.OpStack),
          Values(engine.Values)
    {
        OpStack[0] = Kind::Bottom;
    }

    // The answer, or nothing for a fault. Throws std::bad_alloc, and only for a number token
    // too long for the buffer on the stack.
    [[gnu::always_inline]] inline std::optional<double> Run(); // into Execute, always

private:
    inline Token ReadToken();
    inline Token ReadNumber();
    inline bool PassNumber(double value);
    inline bool Push(Kind entry);
    inline bool PopWhileAtLeast(std::int8_t priority);
    inline bool Close();
    inline std::optional<double> Finish();
    inline bool Apply(Kind op);

    // The scan: where it stands, how many tokens it has read, and whether the last of them
    // ended an operand.
    const char16_t* Position;
    const char16_t* const End;
    int TokenCount = 0;
    bool OperandEnded = false;
    // The conversion: OpStack[0] is "BTM", OpStack[OpTop] the top entry.
    std::array<Kind, Capacity>& OpStack;
    int OpTop = 0;
    // The evaluation: Values[0] is the bottom, Values[ValueCount - 1] the top.
    std::array<double, Capacity>& Values;
    int ValueCount = 0;
};

// The scan
// --------
//   formula  = { " " } { token { " " } }
//   token    = number | operator | "(" | ")"
//   number   = ( digit | "." ) { digit | "." | " " }      spaces inside are dropped: '1 2' is 12
//   operator = "+" | "-" | "*" | "/" | "^"                 no sign: "-" always subtracts
// Any other code unit (a tab, CR or LF, a letter, a comma, a full-width digit) rejects the
// formula, and so does a 101st token.
// An operand ends with a number or ")". A number or "(" directly after one, spaces between
// them or not, would put two operands side by side ('2(3)', '(1)(2)', '()5'), and rejects the
// formula: without an operator between them, an operator inside the parentheses would take
// its left operand from outside them.

namespace {

// The kind of the token that a code unit below 128 begins.
constexpr auto KindOfCodeUnit = [] {
    std::array<Kind, 128> table{};
    table.fill(Kind::Invalid);
    for (char16_t c = u'0'; c <= u'9'; ++c)
        table[c] = Kind::Number;
    table[u'.'] = Kind::Number;
    table[u'('] = Kind::Open;
    table[u')'] = Kind::Close;
    table[u'+'] = Kind::Add;
    table[u'-'] = Kind::Subtract;
    table[u'*'] = Kind::Multiply;
    table[u'/'] = Kind::Divide;
    table[u'^'] = Kind::Power;
    return table;
}();

constexpr Kind KindOf(char16_t c)
{
    return c < KindOfCodeUnit.size() ? KindOfCodeUnit[c] : Kind::Invalid;
}

constexpr bool IsDigit(char16_t c)
{
    return static_cast<unsigned>(c - u'0') < 10;
}

// Adds the digits from `p` on to `digits`, skipping spaces, up to the first other code unit;
// gives how many digits it read.
std::size_t ReadDigits(const char16_t*& p, const char16_t* end, std::uint64_t& digits)
{
    std::size_t count = 0;
    for (; p != end; ++p) {
        if (IsDigit(*p)) {
            digits = digits * 10 + static_cast<unsigned>(*p - u'0');
            ++count;
        } else if (*p != u' ') {
            break;
        }
    }
    return count;
}

// A number token of more than 15 digits, read without its spaces by the shared number reader.
// The characters are gathered in a buffer on the stack; only a token longer than any real
// number takes them to the heap, as the reader itself does for such a token. Nothing for a
// number too large for a double. Throws std::bad_alloc. Kept out of line, so that the rare
// case costs the common one nothing.
[[gnu::noinline]] std::optional<double> ReadLongNumber(const char16_t* begin, const char16_t* end)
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

} // namespace

// The next token, past the spaces before it. A 101st token is Invalid, and so is a number or
// "(" directly after a number or ")".
Token Morvane::Pass::ReadToken()
{
    for (;; ++Position) {
        if (Position == End)
            return Token{Kind::End, 0};
        if (*Position != u' ')
            break;
    }
    if (TokenCount == Capacity)
        return Token{Kind::Invalid, 0};
    ++TokenCount;
    const Kind kind = KindOf(*Position);
    if (kind == Kind::Number || kind == Kind::Open) {
        if (OperandEnded)
            return Token{Kind::Invalid, 0}; // two operands side by side
        if (kind == Kind::Number) {
            OperandEnded = true;
            return ReadNumber();
        }
    }
    OperandEnded = kind == Kind::Close;
    ++Position;
    return Token{kind, 0};
}

// A number's value is the decimal number up to its second point: '1.2.3' is 1.2, '1..2' is 1,
// '.' is 0. Of at most 15 digits, the digits form an integer that a double holds exactly and
// ExactDecimal divides it once by an exact power of ten, which gives the double nearest to the
// decimal number; a longer number goes to the shared reader. Either way the value is the one
// NumberFromText gives. A number too large for a double is Invalid: it rejects the formula.
Token Morvane::Pass::ReadNumber()
{
    const char16_t* const begin = Position;
    std::uint64_t digits = 0;
    std::size_t digitCount = ReadDigits(Position, End, digits);
    std::size_t fractionDigits = 0;
    if (Position != End && *Position == u'.') {
        fractionDigits = ReadDigits(++Position, End, digits);
        digitCount += fractionDigits;
        if (Position != End && *Position == u'.') {
            // A second point: the rest of the token does not count.
            while (Position != End && (KindOf(*Position) == Kind::Number || *Position == u' '))
                ++Position;
        }
    }
    if (digitCount <= 15) [[likely]]
        return Token{Kind::Number, ExactDecimal(digits, fractionDigits)};
    const std::optional<double> value = ReadLongNumber(begin, Position);
    return value ? Token{Kind::Number, *value} : Token{Kind::Invalid, 0};
}

// The conversion
// --------------
// Priorities:  "BTM" 0  <  "(" 1  <  "+" "-" 2  <  "*" "/" 3  <  "^" 4  <  a number 5
// A token pops to the postfix form every waiting entry whose priority is at least its own, then
// is pushed itself; so a higher priority binds tighter, and an equal one groups from the left,
// "^" included: '2^3^2' is (2^3)^2. "(" pops nothing and is popped by nothing but its ")",
// which pops everything above it and then drops it; a ")" that finds "BTM" first has no "(".
// The end of the formula pops everything, and drops every "(" still open, as if it were closed
// there: '(1+2' is 3, '2*(3' is 6.
//
// A number has the highest priority, so the token after it pops it at once, "(" being the one
// token that would not; and "(" never follows a number. So every number goes straight to the
// postfix form, in text order, and the stack holds only "BTM", "(" and operators. A number
// still passes through the stack, and like every push needs a free entry: "BTM" and 99 waiting
// entries fill the 100, so 99 "(" and a number fail, and so do 100 "(".

namespace {

// The priorities of the operator stack's entries; a number, never on the stack, would be 5.
constexpr std::array<std::int8_t, 7> PriorityOf{
    0, // "BTM"
    1, // "("
    2, // "+"
    2, // "-"
    3, // "*"
    3, // "/"
    4, // "^"
};

constexpr std::int8_t Priority(Kind entry)
{
    return PriorityOf[static_cast<std::size_t>(entry)];
}

// Popping while the top entry's priority is at least this pops every operator down to the
// nearest "(" or "BTM".
constexpr std::int8_t OperatorPriority = Priority(Kind::Add);

} // namespace

bool Morvane::Pass::PassNumber(double value)
{
    if (OpTop == Capacity - 1)
        return false;
    Values[ValueCount++] = value;
    return true;
}

bool Morvane::Pass::Push(Kind entry)
{
    if (OpTop == Capacity - 1)
        return false;
    OpStack[++OpTop] = entry;
    return true;
}

// Pops to the postfix form, where each operator is applied at once.
bool Morvane::Pass::PopWhileAtLeast(std::int8_t priority)
{
    while (Priority(OpStack[OpTop]) >= priority) {
        if (!Apply(OpStack[OpTop--]))
            return false;
    }
    return true;
}

bool Morvane::Pass::Close()
{
    if (!PopWhileAtLeast(OperatorPriority))
        return false;
    if (OpStack[OpTop] == Kind::Bottom)
        return false; // no "(" for this ")"
    --OpTop;          // drop the "("; the ")" itself goes nowhere
    return true;
}

// The end of the formula: pops every operator and drops every "(" still open.
std::optional<double> Morvane::Pass::Finish()
{
    for (;;) {
        if (!PopWhileAtLeast(OperatorPriority))
            return std::nullopt;
        if (OpStack[OpTop] == Kind::Bottom)
            break;
        --OpTop;
    }
    // Between any two numbers of the formula stands an operator (two operands never stand
    // side by side), and each applied operator makes two values one; so, every operator
    // applied, at most one value is left. None is left for a formula of parentheses alone, or
    // an empty one: the answer is 0.
    return ValueCount == 0 ? 0 : Values[0];
}

// The evaluation
// --------------
// An operator takes the value pushed earlier as its left operand and the top value as its right
// one, and leaves its result in the left operand's place: '7-2' is 5, '2^3' is 8.

bool Morvane::Pass::Apply(Kind op)
{
    if (ValueCount < 2)
        return false; // no sign, so '-5', '1+', '1++2' and '2*-3' lack an operand
    const double b = Values[--ValueCount];
    const double a = Values[ValueCount - 1];
    double result;
    switch (op) {
    case Kind::Add:
        result = a + b;
        break;
    case Kind::Subtract:
        result = a - b;
        break;
    case Kind::Multiply:
        result = a * b;
        break;
    case Kind::Divide:
        result = a / b;
        break;
    default: // Kind::Power
        result = std::pow(a, b);
        break;
    }
    // Division by zero (0/0 too), overflow and a power with no finite real result all leave an
    // infinity or a NaN; an underflow to a subnormal or 0 is no fault.
    if (!std::isfinite(result))
        return false;
    Values[ValueCount - 1] = result;
    return true;
}

std::optional<double> Morvane::Pass::Run()
{
    for (;;) {
        const Token token = ReadToken();
        switch (token.Type) {
        case Kind::Number:
            if (!PassNumber(token.Value))
                return std::nullopt;
            break;
        case Kind::Open:
            if (!Push(Kind::Open))
                return std::nullopt;
            break;
        case Kind::Close:
            if (!Close())
                return std::nullopt;
            break;
        case Kind::End:
            return Finish();
        case Kind::Invalid:
            return std::nullopt;
        default: // an operator
            if (!PopWhileAtLeast(Priority(token.Type)) || !Push(token.Type))
                return std::nullopt;
            break;
        }
    }
}

bool Morvane::Execute(std::u16string_view formula) noexcept
{
    try {
        if (const std::optional<double> answer = Pass(*this, formula).Run()) {
            AnswerValue = *answer;
            return true;
        }
    } catch (const std::bad_alloc&) {
        // Only a giant number token needs the heap; running out is one more failure.
    }
    // The one failure exit.
    AnswerValue = -1;
    return false;
}

} // namespace zirazez
