// SPDX-License-Identifier: MIT
#pragma once

// What the fuzz targets share: turning the fuzzer's bytes into UTF-16 text, failing a property
// loudly (libFuzzer then keeps the input as a crash artifact), running the code under test in a
// locale whose decimal point is a comma, and the C-locale reference conversions of the C
// library that the properties compare against. The references are glibc's printf and strtod,
// a different implementation from the <charconv> functions the conversions are built on.

#include <bit>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <locale.h>
#include <stdlib.h>

namespace zirazez::fuzz {

// The input bytes as UTF-16 code units, two bytes each, low byte first; an odd last byte is
// left out.
inline std::u16string codeUnits(const std::uint8_t* data, std::size_t size)
{
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    return text;
}

inline std::u16string widened(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

inline std::uint64_t bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

// Prints the text with every code unit outside printable ASCII escaped, at most 300 of them.
inline void printText(const char* label, std::u16string_view text)
{
    std::fprintf(stderr, "  %s (%zu code units): \"", label, text.size());
    const std::size_t shown = text.size() < 300 ? text.size() : 300;
    for (std::size_t i = 0; i < shown; ++i) {
        const char16_t c = text[i];
        if (c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\')
            std::fputc(static_cast<char>(c), stderr);
        else
            std::fprintf(stderr, "\\u%04X", static_cast<unsigned>(c));
    }
    std::fprintf(stderr, shown < text.size() ? "\"...\n" : "\"\n");
}

// Reports a broken property and aborts, which libFuzzer treats as a crash of this input.
[[noreturn]] inline void fail(const char* property, std::u16string_view text)
{
    std::fprintf(stderr, "\nPROPERTY FAILED: %s\n", property);
    printText("text", text);
    std::fflush(stderr);
    std::abort();
}

inline void require(bool holds, const char* property, std::u16string_view text)
{
    if (!holds)
        fail(property, text);
}

// The C locale as an object, for the reference conversions: they must not follow the
// process's locale, which UseCommaLocale changes.
inline locale_t cLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// printf with one double in the C locale.
inline std::string formatInC(const char* format, double value)
{
    const locale_t previous = uselocale(cLocale());
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, format, value);
    uselocale(previous);
    return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

// strtod in the C locale: the value, and through `used` how many characters it read (0 when
// the text does not begin with a number it accepts). Overflow gives an infinity.
inline double readInC(const std::string& text, std::size_t* used = nullptr)
{
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, cLocale());
    if (used != nullptr)
        *used = static_cast<std::size_t>(end - text.c_str());
    return value;
}

// Runs the process in the C library locale named by ZIRAZEZ_FUZZ_LOCALE (scripts/fuzz.sh
// builds one whose decimal point is a comma), so that a conversion that followed the user's
// locale, as printf and strtod do, would break a property. Without the variable the target
// runs in the C locale and says so.
inline void useCommaLocale()
{
    const char* name = std::getenv("ZIRAZEZ_FUZZ_LOCALE");
    if (name == nullptr || *name == '\0') {
        std::fprintf(stderr, "note: ZIRAZEZ_FUZZ_LOCALE is not set; running in the C locale\n");
        return;
    }
    if (std::setlocale(LC_ALL, name) == nullptr) {
        std::fprintf(stderr, "error: the locale \"%s\" is not available\n", name);
        std::exit(2);
    }
    if (std::localeconv()->decimal_point[0] != ',') {
        std::fprintf(stderr, "error: the decimal point of the locale \"%s\" is not a comma\n",
                     name);
        std::exit(2);
    }
}

} // namespace zirazez::fuzz
