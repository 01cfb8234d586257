// SPDX-License-Identifier: MIT
//
// TextFromNumber and SignedTextFromNumber on finite doubles. The doubles come from the input
// in two ways: the first 8 bytes as the bits of a double (any sign, subnormals, the largest
// values), and, from the next 10 bytes, a decimal number of up to 17 digits with an exponent,
// read by strtod (round decimals and the halfway cases of the 15-digit rounding, which raw bits
// seldom hit). Each double and its two neighbours are checked:
//  - the text is exactly what "%.15G" writes in the C locale, except that a negative zero is
//    "0": never "-0", and never a comma, though the process runs in a comma locale;
//  - NumberFromText reads the text back to the double rounded to 15 significant digits, which
//    is worked out separately through "%.14e" (one digit before the point, 14 after) and
//    strtod in the C locale; a zero of either sign reads back as +0. A value so close to the
//    largest double that its 15-digit rounding, 1.79769313486232E+308, is beyond the range of
//    a double reads back as nothing: NumberFromText reports the overflow;
//  - SignedTextFromNumber is the same text with one space in front when the value is not
//    negative, and the same text otherwise.
// The first three bytes also give PaddedDigits a number and a digit count (0 to 7); its text
// must be what "%0*u" writes.

#include "FuzzSupport.h"
#include "conversions/Conversions.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

namespace {

using zirazez::fuzz::bits;
using zirazez::fuzz::formatInC;
using zirazez::fuzz::readInC;
using zirazez::fuzz::require;
using zirazez::fuzz::widened;

void check(double value)
{
    if (!std::isfinite(value))
        return;
    const std::u16string text = zirazez::TextFromNumber(value);

    const std::string expected = value == 0 ? "0" : formatInC("%.15G", value);
    require(text == widened(expected), "the text is what \"%.15G\" writes", text);

    const double rounded = value == 0 ? 0.0 : readInC(formatInC("%.14e", value));
    const std::optional<double> back = zirazez::NumberFromText(text);
    if (std::isinf(rounded)) {
        require(!back.has_value(), "a text beyond the range of a double reads back as nothing",
                text);
    } else {
        require(back.has_value() && bits(*back) == bits(rounded),
                "the text reads back as the value rounded to 15 digits", text);
    }

    const std::u16string signedText = zirazez::SignedTextFromNumber(value);
    require(signedText == (value < 0 ? text : u" " + text),
            "the signed text has a space in front of a value that is not negative", signedText);
}

void checkWithNeighbours(double value)
{
    check(value);
    check(std::nextafter(value, -std::numeric_limits<double>::infinity()));
    check(std::nextafter(value, std::numeric_limits<double>::infinity()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zirazez::fuzz::useCommaLocale();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size >= 3) {
        const auto number = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
        const int count = data[2] % 8;
        char expected[16];
        std::snprintf(expected, sizeof expected, "%0*u", count, static_cast<unsigned>(number));
        const std::u16string text = zirazez::PaddedDigits(number, count);
        require(text == widened(expected), "the padded digits are what \"%0*u\" writes", text);
    }
    if (size >= 8) {
        double value;
        std::memcpy(&value, data, sizeof value);
        checkWithNeighbours(value);
    }
    if (size >= 18) {
        std::uint64_t digits;
        std::memcpy(&digits, data + 8, sizeof digits);
        digits %= 100'000'000'000'000'000ULL;
        const unsigned raw = data[16] | (data[17] << 8);
        const bool negative = (raw & 0x8000) != 0;
        const int exponent = static_cast<int>(raw & 0x7FFF) % 660 - 340;
        const std::string decimal =
            (negative ? "-" : "") + std::to_string(digits) + "e" + std::to_string(exponent);
        checkWithNeighbours(readInC(decimal));
    }
    return 0;
}
