// SPDX-License-Identifier: MIT
#pragma once

// Conversions between doubles and texts, shared by the formula engine and the windows.
// Texts are UTF-16 code units; the decimal point is always "." and digits are never
// grouped, whatever the user's locale.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zirazez {

// Reads the longest leading decimal number of the text: an optional "-", digits with at
// most one ".", and an optional exponent ("E" or "e", an optional sign, digits); the rest
// of the text is ignored. A text that does not begin with such a number gives 0. The value
// is the double nearest to the decimal number; a number too small for a double gives 0 or a
// subnormal. Gives nothing for a number too large for a double.
std::optional<double> NumberFromText(std::u16string_view text);

// The double nearest to the decimal number `digits` / 10^`fractionDigits`, for a number of at
// most 15 digits in all: the digits form an integer below 2^53 and the power of ten is exact,
// so the one division rounds correctly. The number readers take this exact case before any
// other.
inline double ExactDecimal(std::uint64_t digits, std::size_t fractionDigits)
{
    // Static, so that no call copies the table to its stack.
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double whole = static_cast<double>(static_cast<std::int64_t>(digits));
    return fractionDigits == 0 ? whole : whole / powersOfTen[fractionDigits];
}

// The general text form of a double, as C's "%.15G" in the C locale writes it: 15
// significant digits, trailing zeros dropped, plain notation for decimal exponents from -4
// to 14 and otherwise a mantissa with an exponent ("1E+15", "1.5E-07"). A negative zero is
// written "0". NumberFromText reads every such text back, to the value rounded to 15 digits;
// for the few largest doubles that rounding lies beyond the range of a double, so their text
// reads back as too large.
std::u16string TextFromNumber(double value);

// As TextFromNumber, with one space in front of a value that is not negative.
std::u16string SignedTextFromNumber(double value);

// The number in decimal digits, with zeros in front up to at least `count` digits.
std::u16string PaddedDigits(std::uint16_t number, int count);

} // namespace zirazez
