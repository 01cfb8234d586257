// SPDX-License-Identifier: MIT
#pragma once

// The formulas F1 to F5 that every engine benchmark runs, and the subjects it runs them on: the
// engine as the calculator window uses it, a general expression parser, and two floors.

#include "engine/Morvane.h"

#include <muParser.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace zirazez::bench {

struct Formula
{
    const char* Name;
    std::u16string Text;
};

inline std::u16string OnesJoinedByPlus(int count)
{
    std::u16string text = u"1";
    for (int i = 1; i < count; ++i)
        text += u"+1";
    return text;
}

inline const std::vector<Formula>& Formulas()
{
    static const std::vector<Formula> formulas{
        {"F1", u"12.5*(3+4)^2"},
        {"F2", OnesJoinedByPlus(50)},
        {"F3", u"((((1+2)*3-4)/5+6)*7-8)/9+((10-11)*12+13)/14"},
        {"F4", u"3.14159*2.71828/1.41421+1.73205*2.23606-0.57721/1.61803"},
        // Fifty 4-digit numbers joined by + - * / in turn (99 tokens); every divisor is at
        // least 1000 and every product of two numbers is divided at once, so nothing
        // overflows.
        {"F5", u"6305+3471-7468*1791/2186+9779-2542*6991/1950+9313-4517*1614/2408+8104-7851*"
               u"2144/4943+2486-7955*1968/3028+4657-2013*7499/1812+4622-1763*3181/5744+7867-"
               u"3363*9858/2929+6054-3961*2688/4078+7101-2596*9974/2028+1976-4374*9133/9711+"
               u"8005-6146*8628/8424+6924"},
    };
    return formulas;
}

// Tokens as the engine forms them: each operator or parenthesis, and each run of digits and
// points (the formulas here hold no spaces).
inline std::int64_t TokensOf(std::u16string_view text)
{
    std::int64_t tokens = 0;
    bool inNumber = false;
    for (const char16_t c : text) {
        const bool numberCharacter = (c >= u'0' && c <= u'9') || c == u'.';
        if (!numberCharacter || !inNumber)
            ++tokens;
        inNumber = numberCharacter;
    }
    return tokens;
}

inline std::string Narrowed(std::u16string_view text)
{
    return std::string(text.begin(), text.end()); // the formulas are ASCII
}

// One evaluation as the calculator window makes it: a fresh engine, Execute, Answer. NaN for a
// rejected formula.
inline double OneShotMorvane(std::u16string_view text)
{
    Morvane engine;
    if (!engine.Execute(text))
        return std::numeric_limits<double>::quiet_NaN();
    return engine.Answer();
}

// The same one-shot job for the general parser: construct, set the expression, evaluate.
inline double OneShotParser(const std::string& text)
{
    mu::Parser parser;
    parser.SetExpr(text);
    return parser.Eval();
}

// Loads the code unit into a register and keeps the load. (Given a copy of a string element,
// GCC lets benchmark::DoNotOptimize refer to the element in memory and keeps only the pointer
// walk; the cost is the same either way, one loop step per code unit.)
inline void Load(char16_t c)
{
    asm volatile("" : : "r"(c));
}

// The reading floor, the least any evaluation must do: look at every code unit once.
inline void ReadEveryCodeUnit(std::u16string_view text)
{
    for (const char16_t c : text)
        Load(c);
}

// Whether the shunting-yard floor is given spaces to skip.
enum class Spaces { None, Skipped };

// The shunting-yard floor: the textbook evaluator with nothing but the work itself, for
// well-formed formulas without spaces. Numbers go to the value stack as they are read (their
// digits as one integer divided by a power of ten, the way the engine reads a short number);
// an operator first applies every waiting operator of its own priority or higher, so all
// group from the left; ")" applies everything back to its "("; the end applies the rest. Fixed
// arrays on the stack, no heap, and no check of any kind: no capacity, no missing operand, no
// finiteness, no invalid character.
// With Spaces::Skipped it also skips spaces between tokens and inside numbers ('1 2' is 12),
// the least an evaluation of a text with spaces must add; the formulas F1 to F5 have none and
// run without.
template <Spaces spaces = Spaces::None>
double ShuntingYard(std::u16string_view text)
{
    // Static, so that no call copies the table to its stack.
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // Priorities by code unit: the bottom (0) and "(" lowest, then + -, * /, ^.
    static constexpr auto priority = [] {
        std::array<std::int8_t, 128> table{};
        table['('] = 1;
        table['+'] = table['-'] = 2;
        table['*'] = table['/'] = 3;
        table['^'] = 4;
        return table;
    }();

    char16_t operators[100];
    double values[100];
    int operatorTop = 0;
    operators[0] = 0;
    int valueCount = 0;
    const auto apply = [&](char16_t op) {
        const double b = values[--valueCount];
        double& a = values[valueCount - 1];
        switch (op) {
        case u'+':
            a += b;
            break;
        case u'-':
            a -= b;
            break;
        case u'*':
            a *= b;
            break;
        case u'/':
            a /= b;
            break;
        default:
            a = std::pow(a, b);
            break;
        }
    };

    const char16_t* p = text.data();
    const char16_t* const end = p + text.size();
    while (p != end) {
        const char16_t c = *p;
        if (spaces == Spaces::Skipped && c == u' ') {
            ++p;
            continue;
        }
        if ((c >= u'0' && c <= u'9') || c == u'.') {
            std::uint64_t digits = 0;
            int fractionDigits = 0;
            for (; p != end; ++p) {
                if (*p >= u'0' && *p <= u'9')
                    digits = digits * 10 + static_cast<unsigned>(*p - u'0');
                else if (spaces == Spaces::None || *p != u' ')
                    break;
            }
            if (p != end && *p == u'.') {
                for (++p; p != end; ++p) {
                    if (*p >= u'0' && *p <= u'9') {
                        digits = digits * 10 + static_cast<unsigned>(*p - u'0');
                        ++fractionDigits;
                    } else if (spaces == Spaces::None || *p != u' ') {
                        break;
                    }
                }
            }
            values[valueCount++] = static_cast<double>(static_cast<std::int64_t>(digits)) /
                                   powersOfTen[fractionDigits];
            continue;
        }
        ++p;
        if (c == u'(') {
            operators[++operatorTop] = c;
        } else if (c == u')') {
            while (operators[operatorTop] != u'(')
                apply(operators[operatorTop--]);
            --operatorTop;
        } else {
            const std::int8_t incoming = priority[c];
            while (priority[operators[operatorTop]] >= incoming)
                apply(operators[operatorTop--]);
            operators[++operatorTop] = c;
        }
    }
    while (operatorTop > 0)
        apply(operators[operatorTop--]);
    return values[0];
}

} // namespace zirazez::bench
