// SPDX-License-Identifier: MIT
//
// NumberFromText on arbitrary UTF-16 text: the input bytes, two per code unit, low byte first.
// It must never crash, never give an infinity or a NaN, and give nothing only for an overflow.
//
// Its value is compared with strtod in the C locale applied to the same text, where every code
// unit beyond ASCII is replaced by "#" (so a reader that looked only at the low byte of a code
// unit, or took a full-width digit for a digit, would disagree). Both read the longest leading
// decimal number, "-" digits "." digits, then "e" or "E", a sign and digits, so the values agree
// bit for bit (the sign of a zero included) wherever the two grammars are the same: left out
// are texts that strtod reads and NumberFromText does not, those that begin with a blank or
// "+", or (after an optional "-") with "inf", "nan" or the hexadecimal "0x". Where strtod
// overflows to an infinity, NumberFromText must give nothing.

#include "FuzzSupport.h"
#include "conversions/Conversions.h"

#include <cmath>
#include <optional>

namespace {

using zirazez::fuzz::bits;
using zirazez::fuzz::require;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whether strtod reads the text by the same grammar as NumberFromText.
bool sameGrammar(const std::string& ascii)
{
    if (ascii.empty())
        return true;
    if (isBlank(ascii[0]) || ascii[0] == '+')
        return false;
    const std::size_t k = ascii[0] == '-' ? 1 : 0;
    if (k >= ascii.size())
        return true;
    const char c = ascii[k];
    if (c == 'i' || c == 'I' || c == 'n' || c == 'N')
        return false;
    return !(c == '0' && k + 1 < ascii.size() && (ascii[k + 1] == 'x' || ascii[k + 1] == 'X'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zirazez::fuzz::useCommaLocale();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string text = zirazez::fuzz::codeUnits(data, size);
    const std::optional<double> value = zirazez::NumberFromText(text);
    if (value.has_value())
        require(std::isfinite(*value), "a value read is finite", text);

    std::string ascii(text.size(), '#');
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] < 0x80)
            ascii[i] = static_cast<char>(text[i]);
    }
    if (!sameGrammar(ascii))
        return 0;
    const double expected = zirazez::fuzz::readInC(ascii);
    if (std::isinf(expected)) {
        require(!value.has_value(), "a number beyond the range of a double gives nothing", text);
    } else {
        require(value.has_value(), "only a number beyond the range of a double gives nothing",
                text);
        require(bits(*value) == bits(expected), "the value is the one strtod reads", text);
    }
    return 0;
}
