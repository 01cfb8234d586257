// SPDX-License-Identifier: MIT
#include "conversions/Conversions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <system_error>

namespace zirazez {

namespace {

constexpr bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Position of the first significant digit relative to the decimal point (0 for the units
// digit, -1 for tenths), before the exponent is applied. Only called for a number that has
// a digit other than zero.
long long leadingMagnitude(std::u16string_view digits, std::size_t integerDigits)
{
    std::size_t first = 0;
    while (digits[first] == u'0' || digits[first] == u'.')
        ++first;
    if (first < integerDigits)
        return static_cast<long long>(integerDigits - first) - 1;
    // In the fraction: `first` counts the point too.
    return -static_cast<long long>(first - integerDigits);
}

std::u16string widened(const char* begin, const char* end)
{
    return std::u16string(begin, end);
}

} // namespace

std::optional<double> NumberFromText(std::u16string_view text)
{
    // Find the extent of the leading number: [-] digits [. digits] [E [sign] digits].
    const std::size_t n = text.size();
    std::size_t i = 0;
    const bool negative = i < n && text[i] == u'-';
    if (negative)
        ++i;
    const std::size_t digitsBegin = i;
    std::uint64_t mantissa = 0;
    while (i < n && isDigit(text[i])) {
        mantissa = mantissa * 10 + static_cast<unsigned>(text[i] - u'0');
        ++i;
    }
    const std::size_t integerDigits = i - digitsBegin;
    std::size_t fractionDigits = 0;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i])) {
            mantissa = mantissa * 10 + static_cast<unsigned>(text[i] - u'0');
            ++i;
            ++fractionDigits;
        }
    }
    if (integerDigits + fractionDigits == 0)
        return 0.0;
    const std::size_t digitsEnd = i;
    bool hasExponent = false;
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        const std::size_t exponentDigits = j;
        while (j < n && isDigit(text[j]))
            ++j;
        if (j > exponentDigits) {
            hasExponent = true;
            i = j;
        }
    }

    if (!hasExponent && integerDigits + fractionDigits <= 15) {
        const double value = ExactDecimal(mantissa, fractionDigits);
        return negative ? -value : value;
    }

    // General case: the standard library's correctly rounded reader, on an ASCII copy.
    std::string ascii(i, '\0');
    for (std::size_t k = 0; k < i; ++k)
        ascii[k] = static_cast<char>(text[k]);
    double value = 0;
    const std::errc error = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value,
                                            std::chars_format::general)
                                .ec;
    if (error == std::errc::result_out_of_range) {
        // Either too large or too small for a double: tell them apart by the decimal
        // magnitude of the first significant digit. A huge exponent is clamped; it only
        // has to keep its sign.
        long long exponent = 0;
        if (hasExponent) {
            std::size_t k = digitsEnd + 1;
            const bool negativeExponent = text[k] == u'-';
            if (text[k] == u'+' || text[k] == u'-')
                ++k;
            for (; k < i; ++k)
                exponent = std::min(exponent * 10 + (text[k] - u'0'), 1'000'000'000'000LL);
            if (negativeExponent)
                exponent = -exponent;
        }
        const auto digits = text.substr(digitsBegin, digitsEnd - digitsBegin);
        if (leadingMagnitude(digits, integerDigits) + exponent >= 0)
            return std::nullopt;
        return negative ? -0.0 : 0.0;
    }
    return value;
}

std::u16string TextFromNumber(double value)
{
    if (value == 0)
        return u"0"; // also for a negative zero
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 15);
    for (char* p = buffer.data(); p != result.ptr; ++p) {
        if (*p == 'e')
            *p = 'E';
    }
    return widened(buffer.data(), result.ptr);
}

std::u16string SignedTextFromNumber(double value)
{
    std::u16string text = TextFromNumber(value);
    if (!(value < 0))
        text.insert(text.begin(), u' ');
    return text;
}

std::u16string PaddedDigits(std::uint16_t number, int count)
{
    std::array<char, 8> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    std::u16string digits = widened(buffer.data(), result.ptr);
    if (static_cast<int>(digits.size()) < count)
        digits.insert(0, static_cast<std::size_t>(count) - digits.size(), u'0');
    return digits;
}

} // namespace zirazez
