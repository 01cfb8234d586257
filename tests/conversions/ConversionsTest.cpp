// SPDX-License-Identifier: MIT
#include "conversions/Conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace zirazez {
namespace {

// Copies each UTF-16 unit into one char, which keeps the text intact only while it is ASCII, as
// the texts narrowed here are expected to be. A unit above 0xFF would lose its high byte, and two
// different texts could then compare equal.
std::string narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

struct ReadCase
{
    const char* name;
    std::u16string text;
    double value;
};

// Text that starts with no number reads as 0 and still counts as a success, so a caller cannot
// tell "(" from "0" by the result. Reading stops at the first character that cannot continue the
// number: "1.2.3" gives 1.2, and "7E+" gives 7 because the exponent has no digits.
TEST(NumberFromText, ReadsTheLeadingDecimalNumber)
{
    const ReadCase cases[] = {
        {"zero", u"0", 0},
        {"error_text", u"Input Error ", 0},
        {"empty", u"", 0},
        {"second_point_ends_number", u"1.2.3", 1.2},
        {"point_alone", u".", 0},
        {"parenthesis", u"(", 0},
        {"minus_alone", u"-", 0},
        {"negative", u"-2.5", -2.5},
        {"exponent_with_sign", u"1E+20", 1e20},
        {"negative_exponent", u"1.5E-07", 1.5e-7},
        {"lowercase_exponent", u"2e3", 2000},
        {"exponent_without_digits_is_not_read", u"7E+", 7},
        {"leading_zeros", u"007", 7},
        {"fraction_only", u".5", 0.5},
        {"trailing_point", u"5.", 5},
        {"rest_ignored", u"12abc", 12},
        {"space_ends_number", u"1 2", 1},
        {"no_leading_plus", u"+3", 0},
        {"no_infinity_word", u"inf", 0},
        {"no_nan_word", u"nan", 0},
        {"fifteen_digits", u"123456789012345", 123456789012345.0},
        {"more_than_fifteen_digits", u"12345678901234567890", 12345678901234567890.0},
        {"long_fraction", u"0.1000000000000000055511151231257827", 0.1},
        {"subnormal", u"4.94065645841247E-324", 4.9406564584124654e-324},
        {"underflow_gives_zero", u"1E-400", 0},
        {"underflow_of_long_fraction", u"0.000000000000000000001E-310", 0},
        {"largest", u"1.7976931348623157E+308", 1.7976931348623157e308},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = NumberFromText(c.text);
        // The assertion guards the dereference below; it also ends the whole test, so the rows
        // after a failing one are not run.
        ASSERT_TRUE(value.has_value());
        // Compared exactly, with no tolerance, so a result one rounding step away from the
        // expected double fails.
        EXPECT_EQ(*value, c.value);
    }
}

TEST(NumberFromText, FailsOnlyOnOverflow)
{
    // 1.79769313486232E+308 is the largest double rounded up to fifteen digits, which already puts
    // it out of range. In "0.001E+312" the digits and the exponent combine to 1E+309.
    const std::u16string overflowing[] = {
        u"1E+400", u"-1E+400", u"1.79769313486232E+308", std::u16string(400, u'9'), u"0.001E+312",
    };
    for (const auto& text : overflowing) {
        SCOPED_TRACE(narrow(text));
        EXPECT_FALSE(NumberFromText(text).has_value());
    }
    // A huge exponent that is negative is an underflow, not an overflow.
    EXPECT_EQ(NumberFromText(u"5E-99999999999999999999"), 0.0);
    // The exponent alone lies below the range of a double, but the digits bring the value back to
    // 1E-323, a subnormal. Judging by the exponent only would give 0.
    EXPECT_EQ(NumberFromText(u"1000E-326"), 1e-323);
}

TEST(NumberFromText, NegativeZeroStaysNegative)
{
    const auto value = NumberFromText(u"-0");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 0.0);
    // -0.0 == 0.0 holds, so the comparison above passes for either zero and only the sign bit
    // tells them apart.
    EXPECT_TRUE(std::signbit(*value));
}

// Shared by the tests of the plain and the signed writer.
struct WriteCase
{
    const char* name;
    double value;
    std::u16string text;
};

TEST(TextFromNumber, WritesFifteenSignificantDigits)
{
    // Trailing zeros are dropped after rounding: the root of two rounds to 1.41421356237310 and
    // loses its last 0. The form is chosen from the rounded value, so 999999999999999.9 becomes
    // 1E+15 rather than sixteen plain digits. An exponent has at least two digits.
    const WriteCase cases[] = {
        {"zero", 0.0, u"0"},
        {"negative_zero", -0.0, u"0"},
        {"integer", 612.5, u"612.5"},
        {"sum_rounds_to_fifteen_digits", 0.1 + 0.2, u"0.3"},
        {"third", 1.0 / 3.0, u"0.333333333333333"},
        {"root_of_two", std::sqrt(2.0), u"1.4142135623731"},
        {"fifteen_digit_integer", 123456789012345.0, u"123456789012345"},
        {"exponent_from_fifteen", 1e15, u"1E+15"},
        {"largest_plain_small", 0.0001, u"0.0001"},
        {"exponent_below_minus_four", 1e-5, u"1E-05"},
        {"mantissa_with_exponent", 1.5e-7, u"1.5E-07"},
        {"negative", -3.0, u"-3"},
        {"negative_with_exponent", -2.5e20, u"-2.5E+20"},
        {"three_digit_exponent", 1e100, u"1E+100"},
        {"rounds_up_into_exponent", 999999999999999.9, u"1E+15"},
        {"smallest_subnormal", 4.9406564584124654e-324, u"4.94065645841247E-324"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(narrow(TextFromNumber(c.value)), narrow(c.text));
    }
}

TEST(TextFromNumber, IsReadBackToTheValueShown)
{
    // Each value's text holds at most 15 digits, so reading it back gives the value itself.
    const double values[] = {0.3,
                             612.5,
                             1e15,
                             1.5e-7,
                             -2.5e20,
                             123456789012345.0,
                             1e-300,
                             4.94065645841247e-324,
                             1.23456789012345e300};
    for (double v : values) {
        const std::u16string text = TextFromNumber(v);
        SCOPED_TRACE(narrow(text));
        // An empty result never equals a number, so a failed reading fails here without a check of
        // its own.
        EXPECT_EQ(NumberFromText(text), v);
    }
    // A value with more digits comes back rounded to the 15 that were shown.
    EXPECT_EQ(NumberFromText(TextFromNumber(1.0 / 3.0)), 0.333333333333333);
}

// The space stands where the minus would be. Negative zero takes the space too, as its text
// carries no sign.
TEST(SignedTextFromNumber, PutsASpaceBeforeAValueThatIsNotNegative)
{
    const WriteCase cases[] = {
        {"positive", 5, u" 5"},         {"negative", -5, u"-5"},      {"zero", 0, u" 0"},
        {"negative_zero", -0.0, u" 0"}, {"fraction", 12.5, u" 12.5"}, {"exponent", 1e20, u" 1E+20"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(narrow(SignedTextFromNumber(c.value)), narrow(c.text));
    }
}

TEST(PaddedDigits, PadsWithZerosUpToTheCount)
{
    // The count is a minimum width, never a limit: 26 in four places gains two zeros, while 65535,
    // the largest number the type holds, keeps its five digits. A count of 0 adds nothing.
    struct Case
    {
        std::uint16_t number;
        int count;
        const char* text;
    };
    const Case cases[] = {
        {1, 2, "01"},   {26, 4, "0026"}, {123, 2, "123"},     {0, 1, "0"},
        {0, 4, "0000"}, {1, 1, "1"},     {65535, 4, "65535"}, {7, 0, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(narrow(PaddedDigits(c.number, c.count)), c.text);
    }
}

} // namespace
} // namespace zirazez
