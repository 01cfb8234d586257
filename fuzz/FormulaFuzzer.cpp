// SPDX-License-Identifier: MIT
//
// Morvane::Execute on formulas built from the input bytes as an expression tree, each checked
// against the tree: the engine must answer if and only if the tree was written as a well-formed
// formula of at most 100 tokens whose every value on the way is finite, and then answer the
// tree's own value, bit for bit. Random bytes seldom make a formula that gets past the scan and
// the conversion; this target reaches deep, long formulas at once.
//
// The tree is evaluated node by node with the same IEEE double operations ("^" is std::pow),
// and a number is read by strtod in the C locale, so the check is independent of the scan, the
// priority conversion and the value stack. Any result that is not finite (division by zero,
// overflow, a power with no real result) or a number too large for a double means the formula
// must be rejected.
//
// The formula is written with only the parentheses the grouping rules need: "^" binds
// tightest, then "*" and "/", then "+" and "-", and all five group from the left, so a left
// operand needs parentheses when its operator binds less tightly and a right operand also when
// it binds equally. Where the bytes ask, it also gets redundant parentheses around any part,
// spaces between tokens, and loses any number of the ")" at its very end (a "(" still open at
// the end closes there). Number literals have leading zeros, a point anywhere, a second point
// (which ends the value: '1.2.3' is 1.2), and at times some 300 digits, which overflow or
// underflow.
//
// Where the bytes ask for faults, some parts are written wrongly, and the formula is then no
// longer well-formed, whatever else it holds: two operands side by side (two parts written one
// after the other, with no operator between them: '2(3)', '(1)(2)', '(2)3'), a number with a
// sign ('-5'), or an empty pair of parentheses as an operand ('()+1'). Now and then the formula
// is made of parentheses alone instead; the engine must answer 0 for it exactly when no ")"
// lacks its "(", no ")" stands directly before a "(", at most 99 are open at once and there are
// at most 100 of them.
//
// The tree has at most 70 nodes; with the parentheses a formula can pass 100 tokens, and then
// it must be rejected. A well-formed formula of at most 100 tokens cannot fill the operator
// stack: it has at most 70 "(" (a part gets one pair at most), and every operator waiting on
// the stack has a number before it, so 99 waiting entries would take more than 100 tokens.

#include "FuzzSupport.h"
#include "engine/Morvane.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using zirazez::fuzz::bits;
using zirazez::fuzz::require;

// The input bytes, one at a time; zeros once they run out.
class ByteReader
{
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    unsigned take() { return m_position < m_size ? m_data[m_position++] : 0; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

constexpr int AtomBinding = 5; // a number or a parenthesised part: never needs parentheses

struct Expression
{
    std::vector<std::u16string> tokens;
    double value = 0;
    bool valid = true;      // every value on the way is finite and every number fits a double
    bool wellFormed = true; // written without a fault
    int binding = AtomBinding;
};

struct Operator
{
    char16_t symbol;
    int binding;
};

constexpr Operator Operators[] = {{u'+', 2}, {u'-', 2}, {u'*', 3}, {u'/', 3}, {u'^', 4}};

std::string makeLiteral(ByteReader& in)
{
    const unsigned shape = in.take();
    std::size_t length = 1 + shape % 3;
    if (shape % 8 == 5)
        length = 1 + in.take() % 20;
    else if (shape % 8 == 6)
        length = 300 + in.take() % 40;
    std::string digits;
    if (length <= 20) {
        for (std::size_t i = 0; i < length; ++i)
            digits.push_back(static_cast<char>('0' + in.take() % 10));
    } else {
        // Long numbers: one digit repeated, then a last one; '999...9' overflows, a point
        // near the front of '000...01' underflows.
        const char fill = (in.take() & 1) ? '9' : '0';
        digits.assign(length - 1, fill);
        digits.push_back(static_cast<char>('1' + in.take() % 9));
    }
    const unsigned points = in.take();
    if (points % 3 != 0)
        digits.insert(in.take() % (digits.size() + 1), 1, '.');
    if (points % 7 == 1)
        digits.insert(in.take() % (digits.size() + 1), 1, '.');
    return digits;
}

Expression makeNumber(ByteReader& in)
{
    const std::string literal = makeLiteral(in);
    Expression e;
    e.tokens.push_back(zirazez::fuzz::widened(literal));
    e.value = zirazez::fuzz::readInC(literal); // stops at a second point, as the engine does
    e.valid = std::isfinite(e.value);
    return e;
}

std::vector<std::u16string> parenthesised(std::vector<std::u16string> tokens)
{
    tokens.insert(tokens.begin(), u"(");
    tokens.push_back(u")");
    return tokens;
}

double apply(char16_t symbol, double a, double b)
{
    switch (symbol) {
    case u'+':
        return a + b;
    case u'-':
        return a - b;
    case u'*':
        return a * b;
    case u'/':
        return a / b;
    default:
        return std::pow(a, b);
    }
}

bool isNumber(const std::u16string& token)
{
    return (token[0] >= u'0' && token[0] <= u'9') || token[0] == u'.';
}

bool isParenthesis(const std::u16string& token)
{
    return token == u"(" || token == u")";
}

// One of the faults, in place of a number: a number with a sign, or empty parentheses.
Expression makeFaultyOperand(ByteReader& in)
{
    Expression e;
    if (in.take() & 1) {
        e = makeNumber(in);
        e.tokens.insert(e.tokens.begin(), (in.take() & 1) ? u"-" : u"+");
    } else {
        e.tokens = {u"(", u")"};
    }
    e.wellFormed = false;
    return e;
}

// A part of at most `nodes` tree nodes (operators and numbers); takes from `nodes` what it uses.
// With `faults`, about one part in eight is written wrongly.
Expression build(ByteReader& in, int& nodes, bool faults)
{
    const unsigned choice = in.take();
    const bool faulty = faults && in.take() % 8 == 0;
    Expression e;
    if (nodes >= 3 && choice % 4 != 0) {
        const Operator op = Operators[(choice / 4) % 5];
        nodes -= 2; // the operator, and one node kept back for the right operand
        Expression left = build(in, nodes, faults);
        nodes += 1;
        Expression right = build(in, nodes, faults);
        if (left.binding < op.binding)
            left.tokens = parenthesised(std::move(left.tokens));
        if (right.binding <= op.binding)
            right.tokens = parenthesised(std::move(right.tokens));
        if (faulty) {
            // Side by side, with no operator between them. A number right after a number
            // would only make one longer number, and a sign after the left part would be an
            // operator between them: then the right part goes in parentheses.
            const std::u16string& first = right.tokens.front();
            if ((isNumber(left.tokens.back()) && isNumber(first)) ||
                (!isNumber(first) && !isParenthesis(first)))
                right.tokens = parenthesised(std::move(right.tokens));
        }
        e.tokens = std::move(left.tokens);
        if (!faulty)
            e.tokens.push_back(std::u16string(1, op.symbol));
        e.tokens.insert(e.tokens.end(), right.tokens.begin(), right.tokens.end());
        e.value = apply(op.symbol, left.value, right.value);
        e.valid = left.valid && right.valid && std::isfinite(e.value);
        e.wellFormed = left.wellFormed && right.wellFormed && !faulty;
        e.binding = faulty ? AtomBinding : op.binding;
    } else {
        nodes -= 1;
        e = faulty ? makeFaultyOperand(in) : makeNumber(in);
    }
    if (in.take() % 8 == 1) {
        e.tokens = parenthesised(std::move(e.tokens));
        e.binding = AtomBinding;
    }
    return e;
}

// A formula of parentheses alone, mostly "(".
std::vector<std::u16string> makeParentheses(ByteReader& in)
{
    std::vector<std::u16string> tokens(in.take() % 128);
    for (std::u16string& token : tokens)
        token = in.take() % 4 == 0 ? u")" : u"(";
    return tokens;
}

// Whether the engine must answer a formula of parentheses alone (with 0): no ")" lacks its "(",
// no ")" stands directly before a "(", at most 99 are open at once, at most 100 tokens.
bool answersParentheses(const std::vector<std::u16string>& tokens)
{
    int open = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] == u")") {
            if (--open < 0)
                return false;
        } else if ((i > 0 && tokens[i - 1] == u")") || ++open > 99) {
            return false;
        }
    }
    return tokens.size() <= 100;
}

// The formula text. Drops some of the ")" at the end of `tokens` first, where the bytes say.
std::u16string written(std::vector<std::u16string>& tokens, ByteReader& in)
{
    std::size_t closing = 0;
    while (closing < tokens.size() && tokens[tokens.size() - 1 - closing] == u")")
        ++closing;
    tokens.resize(tokens.size() - in.take() % (closing + 1));

    const unsigned spacing = in.take() % 3; // none, everywhere, where the bytes say
    std::u16string text;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0 && (spacing == 1 || (spacing == 2 && (in.take() & 1))))
            text.push_back(u' ');
        text += tokens[i];
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zirazez::fuzz::useCommaLocale();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ByteReader in(data, size);
    const unsigned kind = in.take();
    int nodes = 70;
    Expression expression;
    if (kind % 16 == 15)
        expression.tokens = makeParentheses(in);
    else
        expression = build(in, nodes, kind % 4 == 1);
    const std::u16string text = written(expression.tokens, in);

    zirazez::Morvane engine;
    const bool accepted = engine.Execute(text);
    if (std::all_of(expression.tokens.begin(), expression.tokens.end(), isParenthesis)) {
        require(accepted == answersParentheses(expression.tokens),
                "parentheses alone are answered exactly when they close in order, no \")\" "
                "stands before a \"(\", and they fit",
                text);
        if (accepted)
            require(bits(engine.Answer()) == bits(0.0), "parentheses alone give 0", text);
    } else if (!expression.wellFormed) {
        require(!accepted, "a formula that is not well-formed is rejected", text);
    } else if (expression.tokens.size() > 100) {
        require(!accepted, "a formula of more than 100 tokens is rejected", text);
    } else if (!expression.valid) {
        require(!accepted, "a formula with a value that is not finite is rejected", text);
    } else {
        require(accepted, "a well-formed formula with a finite value is accepted", text);
        require(bits(engine.Answer()) == bits(expression.value),
                "the answer is the value of the expression tree", text);
    }
    return 0;
}
