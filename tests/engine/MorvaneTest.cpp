// SPDX-License-Identifier: MIT
// The formula engine through its two public operations: tables of formulas with the answer
// they must give or the rejection they must meet, grouped by the behaviour they pin down.
// Expected values are worked by hand.

#include "engine/Morvane.h"

#include "conversions/Conversions.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zirazez {
namespace {

// The expected outcome of a formula that is rejected.
constexpr std::optional<double> Rejected;

struct Case
{
    const char* Name;
    std::u16string Formula;
    std::optional<double> Expected; // the answer, or Rejected
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.Name;
}

std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.Name;
}

std::u16string Repeated(std::u16string_view text, int count)
{
    std::u16string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// `count` copies of `item` with `separator` between them.
std::u16string Joined(std::u16string_view item, std::u16string_view separator, int count)
{
    std::u16string result(item);
    for (int i = 1; i < count; ++i) {
        result += separator;
        result += item;
    }
    return result;
}

class Evaluation : public testing::TestWithParam<Case>
{};

TEST_P(Evaluation, GivesItsAnswerOrIsRejected)
{
    const Case& c = GetParam();
    Morvane engine;
    const bool evaluated = engine.Execute(c.Formula);
    if (c.Expected) {
        ASSERT_TRUE(evaluated);
        EXPECT_DOUBLE_EQ(engine.Answer(), *c.Expected);
    } else {
        EXPECT_FALSE(evaluated);
        EXPECT_EQ(engine.Answer(), -1);
    }
}

// Spaces are dropped, even inside a number; every code unit other than the digits, ".", the
// five operators, the parentheses and the space rejects the formula.
INSTANTIATE_TEST_SUITE_P(Scan, Evaluation,
                         testing::ValuesIn(std::vector<Case>{
                             {"EmptyText", u"", 0},
                             {"SpacesAlone", u"   ", 0},
                             {"SpacesAroundNumber", u" 7 ", 7},
                             {"SpaceInsideNumber", u"1 2+3", 15},
                             {"SpacesAroundPoint", u"3 . 5*2", 7},
                             {"SpacesBetweenTokens", u" ( 1 + 2 ) * 3 ", 9},
                             {"Letter", u"12a", Rejected},
                             {"LetterAfterCompleteFormula", u"1+2a", Rejected},
                             {"LetterForMultiplication", u"2x3", Rejected},
                             {"ExponentLetter", u"1E5", Rejected},
                             {"Comma", u"1,5", Rejected},
                             {"Tab", u"1\t+2", Rejected},
                             {"CarriageReturnLineFeed", u"1+2\r\n", Rejected},
                             {"LineFeed", u"1\n+2", Rejected},
                             {"NoBreakSpace", u"1\u00a02", Rejected},
                             {"FullWidthDigit", u"\uff11", Rejected},
                             {"FullWidthPlus", u"1\uff0b2", Rejected},
                         }),
                         CaseName);

// At most 100 tokens, and at most 99 of them waiting on the operator stack above "BTM".
INSTANTIATE_TEST_SUITE_P(
    Capacity, Evaluation,
    testing::ValuesIn(std::vector<Case>{
        // 99 tokens.
        {"FiftyOnesAdded", Joined(u"1", u"+", 50), 50},
        // 101 tokens, the last a number pending at the end of the text.
        {"FiftyOneOnesAdded", Joined(u"1", u"+", 51), Rejected},
        // 100 tokens; the "(" is never closed.
        {"OpenThenFiftyOnesAdded", u"(" + Joined(u"1", u"+", 50), 50},
        // 99 tokens, then 101 with a ")" stored after the number at position 100.
        {"FortyNineOnesInParentheses", u"(" + Joined(u"1", u"+", 49) + u")", 49},
        {"FiftyOnesInParentheses", u"(" + Joined(u"1", u"+", 50) + u")", Rejected},
        // 99 waiting entries fit, the 100th does not; a number, on its way through the stack,
        // needs a free entry too, and so do operators.
        {"NinetyEightOpenThenOne", Repeated(u"(", 98) + u"1", 1},
        {"NinetyNineOpenThenOne", Repeated(u"(", 99) + u"1", Rejected},
        {"NinetyNineOpen", Repeated(u"(", 99), 0},
        {"HundredOpen", Repeated(u"(", 100), Rejected},
        {"SumOfNinetySevenOpenThenOne", u"1+" + Repeated(u"(", 97) + u"1", 2},
    }),
    CaseName);

// Priorities "(" < "+" "-" < "*" "/" < "^" < numbers; an equal priority groups from the left,
// "^" included.
INSTANTIATE_TEST_SUITE_P(Grouping, Evaluation,
                         testing::ValuesIn(std::vector<Case>{
                             {"ProductBeforeSum", u"1+2*3", 7},
                             {"ProductThenSum", u"2*3+4", 10},
                             {"DifferencesFromLeft", u"10-4-3", 3},
                             {"SumAndDifferenceFromLeft", u"2-3+4", 3},
                             {"QuotientsFromLeft", u"8/2/2", 2},
                             {"QuotientAndProductFromLeft", u"6/3*2", 4},
                             {"PowersFromLeft", u"2^3^2", 64},
                             {"PowerBeforeProduct", u"2*3^2", 18},
                             {"PowerThenProduct", u"2^3*2", 16},
                             {"AllPriorities", u"2+3*4^2-1", 49},
                             {"ParenthesesFirst", u"(1+2)*3", 9},
                             {"NestedParentheses", u"((((1+2)*3-4)/5+6)*7-8)/9", 41.0 / 9},
                             {"ProductWithParentheses", u"2*(3)", 6},
                         }),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(Parentheses, Evaluation,
                         testing::ValuesIn(std::vector<Case>{
                             {"CloseAlone", u")", Rejected},
                             {"CloseAfterNumber", u"1)", Rejected},
                             {"CloseTwice", u"(1))", Rejected},
                             {"CloseAfterSum", u"1+2)", Rejected},
                             {"CloseBeforeOpen", u")(", Rejected},
                             {"EmptyPairsNested", u"(())", 0},
                         }),
                         CaseName);

// There is no sign: every operator needs a value on each side.
INSTANTIATE_TEST_SUITE_P(MissingOperand, Evaluation,
                         testing::ValuesIn(std::vector<Case>{
                             {"OperatorAlone", u"+", Rejected},
                             {"NoRightOperand", u"1+", Rejected},
                             {"MinusSign", u"-5", Rejected},
                             {"PlusSign", u"+3", Rejected},
                             {"DoubledOperator", u"1++2", Rejected},
                             {"SignedFactor", u"2*-3", Rejected},
                             {"SignedExponent", u"2^-1", Rejected},
                             {"SignInsideParentheses", u"(-1)", Rejected},
                             {"EmptyParenthesesAsOperand", u"()+1", Rejected},
                         }),
                         CaseName);

// Every result must be finite; one too small for a double becomes a subnormal or 0.
INSTANTIATE_TEST_SUITE_P(Arithmetic, Evaluation,
                         testing::ValuesIn(std::vector<Case>{
                             {"DivisionByZero", u"1/0", Rejected},
                             {"ZeroByZero", u"0/0", Rejected},
                             {"DivisionByZeroDifference", u"1/(2-2)", Rejected},
                             {"RootOfNegative", u"(0-8)^(1/3)", Rejected},
                             {"ZeroToNegativePower", u"0^(0-1)", Rejected},
                             {"PowerOverflow", u"10^400", Rejected},
                             {"ProductOverflow", u"10^200*10^200", Rejected},
                             {"SumOverflow", u"10^308*1.7+10^308*1.7", Rejected},
                             {"InfinityNotCarriedOn", u"1/10^400", Rejected},
                             {"NegativeExponent", u"2^(0-1)", 0.5},
                             {"SquareRoot", u"2^0.5", 1.4142135623730951},
                             {"NegativeBaseIntegerExponent", u"(0-2)^3", -8},
                             {"ZeroToZero", u"0^0", 1},
                             {"UnderflowToZero", u"1/(10^200)/(10^200)", 0},
                             {"UnderflowToSubnormal", u"1/(10^200)/(10^110)", 1e-310},
                             {"Formula", u"12.5*(3+4)^2", 612.5},
                         }),
                         CaseName);

// Number tokens inside formulas: any number of points, and no value beyond a double.
INSTANTIATE_TEST_SUITE_P(NumberToken, Evaluation,
                         testing::ValuesIn(std::vector<Case>{
                             {"SecondPointIgnored", u"1.2.3+1", 2.2},
                             {"EveryPointInOneToken", u"1.2.3.4*2", 2.4},
                             {"LeadingPoint", u".5*2", 1},
                             {"FourHundredNines", Repeated(u"9", 400), Rejected},
                             {"FourHundredNinesSpaced", Repeated(u"9 ", 400), Rejected},
                             {"TenToThe309", u"1" + Repeated(u"0", 309) + u"-1", Rejected},
                             {"TenToThe308", u"1" + Repeated(u"0", 308) + u"/10^308", 1},
                         }),
                         CaseName);

// A "(" that no ")" closes is closed at the end of the formula: dropped, with nothing left of
// it, and the operators before it applied. The capacity edges of unclosed parentheses are in the
// Capacity table.
INSTANTIATE_TEST_SUITE_P(Unclosed, Evaluation,
                         testing::ValuesIn(std::vector<Case>{
                             {"Sum", u"(1+2", 3},
                             {"Outer", u"((1)", 1},
                             {"OpenAlone", u"(", 0},
                             {"EmptyPair", u"()", 0},
                             {"DivisionByUnclosed", u"4/(", Rejected},
                             {"ProductWithUnclosed", u"2*(3", 6},
                             {"ProductWithUnclosedSum", u"2*(3+4", 14},
                             {"DifferenceWithUnclosed", u"3-(", Rejected},
                             {"SumWithUnclosed", u"1+(", Rejected},
                             {"PowerWithUnclosed", u"2^(", Rejected},
                         }),
                         CaseName);

// Two operands side by side: a number or ")" directly followed by a number or "(", spaces
// between them or not. Without an operator between them, an operator inside the parentheses
// would take its left operand from outside them ('1*2(+4' would give 10), so every such formula
// is rejected, whatever follows.
INSTANTIATE_TEST_SUITE_P(
    SideBySide, Evaluation,
    testing::ValuesIn(std::vector<Case>{
        {"NumberThenParentheses", u"2(3)", Rejected},
        {"NumberThenParenthesesThenOperator", u"5(3)-", Rejected},
        {"NumberThenParenthesesThenProduct", u"2(3)*", Rejected},
        {"NumberThenParenthesesThenNumber", u"2(3)4--", Rejected},
        {"ParenthesesThenNumber", u"(2)3", Rejected},
        {"ParenthesesThenNumberThenOperator", u"(2)3-", Rejected},
        {"ParenthesesThenNumberThenProduct", u"(2)3*", Rejected},
        {"ParenthesesTwice", u"(1)(2)", Rejected},
        {"ParenthesesTwiceThenOperator", u"(1)(2)+", Rejected},
        {"ParenthesesThenUnclosedSum", u"(3)(+4", Rejected},
        {"ProductThenUnclosedSum", u"1*2(+4", Rejected},
        {"ProductThenUnclosedDifference", u"1*2(-4", Rejected},
        {"QuotientThenUnclosedSum", u"8/2(+4", Rejected},
        {"NumberThenOpen", u"1(", Rejected},
        {"ProductThenOpen", u"2*3(", Rejected},
        {"NumberThenUnclosed", u"1(2", Rejected},
        {"EmptyPairThenNumber", u"()5", Rejected},
        {"EmptyPairsSideBySide", u"()()", Rejected},
        {"SpaceBetweenNumberAndOpen", u"2 (3)", Rejected},
        {"SpaceBetweenCloseAndNumber", u"(2) 3", Rejected},
        {"SpaceBetweenCloseAndOpen", u"(1) (2)", Rejected},
        {"Alternating", u"1(2(3(4", Rejected},
        // 100 tokens: the capacity of the operator stack would have rejected it as well.
        {"AlternatingHundredTokens", Repeated(u"1(", 50), Rejected},
    }),
    CaseName);

// A number token alone: its value is the double nearest to its decimal number up to a second
// point, exactly as the shared number reader gives it.
struct Reading
{
    const char* Name;
    std::u16string Token;
    double Expected;
};

void PrintTo(const Reading& r, std::ostream* out)
{
    *out << r.Name;
}

std::string ReadingName(const testing::TestParamInfo<Reading>& info)
{
    return info.param.Name;
}

std::u16string WithoutSpaces(std::u16string_view text)
{
    std::u16string result;
    for (const char16_t c : text) {
        if (c != u' ')
            result += c;
    }
    return result;
}

class NumberValue : public testing::TestWithParam<Reading>
{};

TEST_P(NumberValue, IsTheNearestDoubleAsTheSharedReaderGivesIt)
{
    const Reading& r = GetParam();
    Morvane engine;
    ASSERT_TRUE(engine.Execute(r.Token));
    EXPECT_EQ(engine.Answer(), r.Expected);
    EXPECT_EQ(engine.Answer(), NumberFromText(WithoutSpaces(r.Token)));
}

INSTANTIATE_TEST_SUITE_P(
    Token, NumberValue,
    testing::ValuesIn(std::vector<Reading>{
        {"Integer", u"12", 12},
        {"LeadingZeros", u"007", 7},
        {"Fraction", u"1.5", 1.5},
        {"TrailingPoint", u"5.", 5},
        {"SecondPoint", u"1.2.3", 1.2},
        {"TwoPointsInARow", u"1..2", 1},
        {"PointAlone", u".", 0},
        {"PointsAlone", u"..5", 0},
        {"Tenth", u"0.1", 0.1},
        {"FifteenDigits", u"123456789012345", 123456789012345.0},
        {"FifteenDigitsWithPoint", u"1234567.89012345", 1234567.89012345},
        {"FifteenDigitsSpaced", u"1 2 3 4 5 . 6 7 8 9 0 1 2 3 4 5", 12345.6789012345},
        // The spaces after the point are not fraction digits.
        {"FractionSpaced", u"1 2 . 5 5", 12.55},
        {"SecondPointThenLongRest", u"2.5." + Repeated(u"9 ", 20), 2.5},
        {"SixteenDigits", u"1234567890123456", 1234567890123456.0},
        // Its 16 digits exceed a double's exact integers: one rounding of the digits and one
        // of the division would give 97998.17706322332.
        {"SixteenDigitsRoundedOnce", u"97998.17706322331", 97998.17706322331},
        {"SeventeenDigitsRounded", u"12345678901234567", 12345678901234568.0},
        {"TwentyDigitFraction", u"0.12345678901234567890", 0.12345678901234567890},
        {"LongSpacedToken", Repeated(u"1 ", 40), 1111111111111111111111111111111111111111.0},
        {"TooSmallIsZero", u"0." + Repeated(u"0", 400) + u"1", 0},
        {"LargestDouble", u"179769313486231570" + Repeated(u"0", 291), 1.7976931348623157e308},
    }),
    ReadingName);

TEST(Answer, IsZeroOnAFreshObject)
{
    const Morvane engine;
    EXPECT_EQ(engine.Answer(), 0);
}

TEST(Answer, IsMinusOneAfterARejection)
{
    Morvane engine;
    EXPECT_FALSE(engine.Execute(u"2+"));
    EXPECT_EQ(engine.Answer(), -1);
}

TEST(Answer, MinusOneAfterSuccessIsToldApartByTheFlag)
{
    Morvane engine;
    EXPECT_TRUE(engine.Execute(u"1-2"));
    EXPECT_EQ(engine.Answer(), -1);
}

// The tables are never cleared: a second formula must not see what a longer first one left.
TEST(Answer, DependsOnNothingAnEarlierFormulaLeft)
{
    Morvane engine;
    ASSERT_TRUE(engine.Execute(u"(((1+2)*(3+4)^2-5)/6+7)*8"));
    EXPECT_TRUE(engine.Execute(u"()"));
    EXPECT_EQ(engine.Answer(), 0);
    EXPECT_FALSE(engine.Execute(u"5+"));
    EXPECT_TRUE(engine.Execute(u"(1"));
    EXPECT_EQ(engine.Answer(), 1);
}

} // namespace
} // namespace zirazez
