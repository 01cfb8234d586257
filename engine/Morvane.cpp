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

// The kind of a token, and the entries of the operator stack: the first seven, numbered so that
// half an entry's number, rounded down, is its priority (see the conversion below).
enum class Kind : std::uint8_t {
    Bottom = 0, // "BTM", the marker at OpStack[0]
    Open = 2,   // "("
    Add = 4,
    Subtract = 5,
    Multiply = 6,
    Divide = 7,
    Power = 8,
    Close = 9,   // ")"
    Number = 10, // digits and points
    End = 11,    // the end of the formula
    Invalid = 12,
};

} // namespace engine

namespace {

using engine::Kind;

struct Token
{
    Kind Type;
    double Value; // the value of a number token
};

// Where the scan stands: where an operand may begin, or right after one.
enum class Place : bool { BeforeOperand, AfterOperand };

// The kind of the token that each code unit below 128 begins, at one place of the scan.
using KindTable = std::array<Kind, 128>;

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
    inline Pass(Morvane& engine, std::u16string_view formula);

    // The answer, or nothing for a fault. Throws std::bad_alloc, and only for a number token
    // too long for the buffer on the stack. Run and every step are inlined into Execute, so
    // that the pass's positions and counters live in registers.
    [[gnu::always_inline]] inline std::optional<double> Run();

private:
    [[gnu::always_inline]] inline Token ReadToken(const KindTable& kinds);
    [[gnu::always_inline]] inline Token ReadNumber();
    [[gnu::always_inline]] inline void PassNumber(double value);
    [[gnu::always_inline]] inline void Push(Kind entry);
    [[gnu::always_inline]] inline bool PopWhileAtLeast(int priority);
    [[gnu::always_inline]] inline bool Close();
    [[gnu::always_inline]] inline std::optional<double> Finish(Place end);
    [[gnu::always_inline]] inline bool Apply(Kind op);

    // The scan: where it stands, and how many more tokens it may read.
    const char16_t* Position;
    const char16_t* const End;
    unsigned TokensLeft = Capacity;
    // The conversion: OpStack[0] is "BTM", OpStack[OpTop] the top entry.
    std::array<Kind, Capacity + 1>& OpStack;
    std::size_t OpTop = 0;
    // The evaluation: Values[0] is the bottom, Values[ValueCount - 1] the top.
    std::array<double, Capacity>& Values;
    std::size_t ValueCount = 0;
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
//
// So the code units that may begin a token depend on the token before it, and the scan reads
// each token's kind from one of two tables: where an operand may begin (at the start, after
// "(" and after an operator), and right after an operand, where a number or "(" is Invalid.
// Run knows which of the two places it stands at.

namespace {

constexpr KindTable KindsOfCodeUnits(Place place)
{
    const bool afterOperand = place == Place::AfterOperand;
    KindTable table{};
    table.fill(Kind::Invalid);
    const Kind operand = afterOperand ? Kind::Invalid : Kind::Number;
    for (char16_t c = u'0'; c <= u'9'; ++c)
        table[c] = operand;
    table[u'.'] = operand;
    table[u'('] = afterOperand ? Kind::Invalid : Kind::Open;
    table[u')'] = Kind::Close;
    table[u'+'] = Kind::Add;
    table[u'-'] = Kind::Subtract;
    table[u'*'] = Kind::Multiply;
    table[u'/'] = Kind::Divide;
    table[u'^'] = Kind::Power;
    return table;
}

constexpr KindTable KindsBeforeOperand = KindsOfCodeUnits(Place::BeforeOperand);
constexpr KindTable KindsAfterOperand = KindsOfCodeUnits(Place::AfterOperand);

constexpr bool IsDigit(char16_t c)
{
    return static_cast<std::uint32_t>(c) - u'0' < 10;
}

constexpr bool IsNumberCharacter(char16_t c)
{
    return c < KindsBeforeOperand.size() && KindsBeforeOperand[c] == Kind::Number;
}

// Adds the digits from `p`, which is not at `end`, on to `digits`, skipping spaces and
// counting them in `spaces`, up to the first other code unit; gives that code unit, or 0 at
// the end of the text. Each code unit is looked at as its distance above "0", which wraps
// around below it.
char16_t ReadDigits(const char16_t*& p, const char16_t* end, std::uint64_t& digits,
                    std::size_t& spaces)
{
    constexpr std::uint32_t space = static_cast<std::uint32_t>(u' ') - u'0';
    do {
        const std::uint32_t offset = static_cast<std::uint32_t>(*p) - u'0';
        if (offset < 10)
            digits = digits * 10 + offset;
        else if (offset == space)
            ++spaces;
        else
            return *p;
    } while (++p != end);
    return 0;
}

// The digits from `begin` to `end`. Kept out of line, as the rare case it is.
[[gnu::noinline]] std::size_t DigitCount(const char16_t* begin, const char16_t* end)
{
    std::size_t count = 0;
    for (const char16_t* p = begin; p != end; ++p)
        count += IsDigit(*p) ? 1 : 0;
    return count;
}

// A number token of more than 15 digits, read without its spaces by the shared number reader
// (which stops at a second point).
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

Morvane::Pass::Pass(Morvane& engine, std::u16string_view formula)
    : Position(formula.data()), End(formula.data() + formula.size()), OpStack(engine.OpStack),
      Values(engine.Values)
{
    OpStack[0] = Kind::Bottom;
}

// The next token, past the spaces before it, of the kind that `kinds` gives its first code
// unit. A 101st token is Invalid, and so is a number or "(" directly after a number or ")".
Token Morvane::Pass::ReadToken(const KindTable& kinds)
{
    for (;; ++Position) {
        if (Position == End)
            return Token{Kind::End, 0};
        if (*Position != u' ')
            break;
    }
    if (TokensLeft-- == 0)
        return Token{Kind::Invalid, 0};
    const char16_t c = *Position;
    const Kind kind = c < kinds.size() ? kinds[c] : Kind::Invalid;
    if (kind == Kind::Number)
        return ReadNumber();
    ++Position;
    return Token{kind, 0};
}

// A number's value is the decimal number up to its second point: '1.2.3' is 1.2, '1..2' is 1,
// '.' is 0. Of at most 15 digits, the digits form an integer that a double holds exactly and
// ExactDecimal divides it once by an exact power of ten, which gives the double nearest to the
// decimal number; a longer number goes to the shared reader. Either way the value is the one
// NumberFromText gives. A number too large for a double is Invalid: it rejects the formula.
// Up to its second point, a token of at most 15 code units has at most 15 digits; only for a
// longer one (more digits, or spaces inside) are its digits counted.
Token Morvane::Pass::ReadNumber()
{
    const char16_t* const begin = Position;
    const char16_t* p = begin;
    std::uint64_t digits = 0;
    std::size_t spaces = 0;
    std::size_t fractionDigits = 0;
    char16_t stop = ReadDigits(p, End, digits, spaces); // at the token's first code unit
    const char16_t* counted = p;
    if (stop == u'.') {
        const char16_t* const fraction = ++p;
        spaces = 0;
        stop = p == End ? 0 : ReadDigits(p, End, digits, spaces);
        fractionDigits = static_cast<std::size_t>(p - fraction) - spaces;
        counted = p;
        if (stop == u'.') {
            // A second point: the rest of the token does not count.
            while (p != End && (IsNumberCharacter(*p) || *p == u' '))
                ++p;
        }
    }
    Position = p;
    if (counted - begin <= 15 || DigitCount(begin, counted) <= 15) [[likely]]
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
//
// Each token pushes at most one entry, and no more than 100 tokens are read; so the stack can
// be full only for the 100th token, the last of its formula, and the check is made once, at
// the end: a pushed entry beyond the 100 (OpStack has room for it), or a number that passed
// while "BTM" and 99 waiting entries filled the stack.

namespace {

// The priority of an entry of the operator stack, doubled: its number with the lowest bit
// cleared. (A number, never on the stack, would be 10.)
constexpr int Priority(Kind entry)
{
    return static_cast<int>(entry) & ~1;
}

static_assert(Priority(Kind::Bottom) == 2 * 0 && Priority(Kind::Open) == 2 * 1 &&
              Priority(Kind::Add) == 2 * 2 && Priority(Kind::Subtract) == 2 * 2 &&
              Priority(Kind::Multiply) == 2 * 3 && Priority(Kind::Divide) == 2 * 3 &&
              Priority(Kind::Power) == 2 * 4);

// Popping while the top entry's priority is at least this pops every operator down to the
// nearest "(" or "BTM".
constexpr int OperatorPriority = Priority(Kind::Add);

// x - x is 0 for a finite x and NaN for an infinity or a NaN. (The same as std::isfinite, in
// instructions that need no constant.)
constexpr bool IsFinite(double x)
{
    const double difference = x - x;
    return difference == difference;
}

constexpr bool IsOperator(Kind kind)
{
    return kind >= Kind::Add && kind <= Kind::Power;
}

// a^b as the C library's pow gives it. glibc's is within an ulp and nearly always the double
// nearest; mingw-w64's is off by several ulps for a quarter of the pairs (10^308 comes out as
// 1.0000000000000006e308), so there the power is taken in the x87's long double, whose 11 more
// bits of mantissa leave the rounding to double nearly always right (all but 3 powers of ten up
// to 10^308). An overflow of double still rounds to an infinity.
double Power(double a, double b)
{
#if defined(__MINGW32__)
    return static_cast<double>(std::pow(static_cast<long double>(a), static_cast<long double>(b)));
#else
    return std::pow(a, b);
#endif
}

} // namespace

// A number passes through the stack, where the next token pops it at once to the postfix
// form, which puts it on the value stack. Its need for a free entry is checked by Finish.
void Morvane::Pass::PassNumber(double value)
{
    Values[ValueCount++] = value;
}

// Its need for a free entry is checked by Finish.
void Morvane::Pass::Push(Kind entry)
{
    OpStack[++OpTop] = entry;
}

// Pops to the postfix form, where each operator is applied at once. Priorities being even, an
// entry's priority is at least `priority` exactly when its number is.
bool Morvane::Pass::PopWhileAtLeast(int priority)
{
    while (static_cast<int>(OpStack[OpTop]) >= priority) {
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

// The end of the formula: checks that every push had its free entry, then pops every operator
// and drops every "(" still open.
std::optional<double> Morvane::Pass::Finish(Place end)
{
    // If the last token ended an operand with 99 entries waiting, it was a number: a ")" would
    // have dropped its "(" and left at most 98.
    if (OpTop == Capacity || (OpTop == Capacity - 1 && end == Place::AfterOperand))
        return std::nullopt;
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
        result = Power(a, b);
        break;
    }
    // Division by zero (0/0 too), overflow and a power with no finite real result all leave an
    // infinity or a NaN; an underflow to a subnormal or 0 is no fault.
    if (!IsFinite(result))
        return false;
    Values[ValueCount - 1] = result;
    return true;
}

// Reads token after token, and sends each through its steps. It stands either where an operand
// may begin or right after one, and reads the next token's kind from that place's table.
std::optional<double> Morvane::Pass::Run()
{
    for (;;) {
        // Where an operand may begin.
        Token token = ReadToken(KindsBeforeOperand);
        if (token.Type == Kind::Number) {
            PassNumber(token.Value);
        } else if (token.Type == Kind::Open) {
            Push(Kind::Open);
            continue;
        } else if (IsOperator(token.Type)) {
            if (!PopWhileAtLeast(Priority(token.Type)))
                return std::nullopt;
            Push(token.Type);
            continue;
        } else if (token.Type == Kind::Close) {
            if (!Close())
                return std::nullopt;
        } else if (token.Type == Kind::End) {
            return Finish(Place::BeforeOperand);
        } else {
            return std::nullopt;
        }
        // Right after an operand: an operator, ")" or the end.
        for (;;) {
            token = ReadToken(KindsAfterOperand);
            if (IsOperator(token.Type)) {
                if (!PopWhileAtLeast(Priority(token.Type)))
                    return std::nullopt;
                Push(token.Type);
                break;
            }
            if (token.Type == Kind::Close) {
                if (!Close())
                    return std::nullopt;
                continue;
            }
            if (token.Type == Kind::End)
                return Finish(Place::AfterOperand);
            return std::nullopt;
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
