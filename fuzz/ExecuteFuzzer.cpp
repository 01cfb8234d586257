// SPDX-License-Identifier: MIT
//
// Morvane::Execute on arbitrary UTF-16 text: the input bytes, two per code unit, low byte
// first. Beyond not crashing, every outcome must satisfy:
//  - after false, Answer is -1; after true, Answer is finite; before Execute it is 0;
//  - the same text on another fresh object gives the same flag and the same answer, bit for
//    bit, whatever the object's memory held before it was built: the tables are never
//    cleared, so an outcome that depended on a stale entry would show up here;
//  - spaces change nothing. The scan skips a space wherever it stands: it neither ends a
//    pending number ('1 2' is the one number 12) nor stands in for any other character, and
//    an invalid character rejects the text wherever it is. So removing every space, adding a
//    space between every two characters that are not both number characters (between
//    tokens), and adding one between every two characters (inside number tokens too) all
//    leave the tokens as they were, and with them the outcome.

#include "FuzzSupport.h"
#include "engine/Morvane.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

using zirazez::Morvane;
using zirazez::fuzz::bits;
using zirazez::fuzz::require;

struct Outcome
{
    bool accepted;
    std::uint64_t answerBits;

    bool operator==(const Outcome&) const = default;
};

// Evaluates the text on a fresh object built in memory that was filled with `fill`.
Outcome evaluate(std::u16string_view text, unsigned char fill)
{
    alignas(Morvane) unsigned char storage[sizeof(Morvane)];
    std::memset(storage, fill, sizeof storage);
    // Keeps the compiler from dropping the fill as a store to memory about to be reused.
    asm volatile("" : : "r"(storage) : "memory");
    Morvane* engine = new (storage) Morvane;
    require(bits(engine->Answer()) == bits(0.0), "a fresh object answers 0", text);
    const bool accepted = engine->Execute(text);
    const double answer = engine->Answer();
    engine->~Morvane();
    if (accepted)
        require(std::isfinite(answer), "after true the answer is finite", text);
    else
        require(bits(answer) == bits(-1.0), "after false the answer is -1", text);
    return {accepted, bits(answer)};
}

constexpr bool isNumberCharacter(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'.';
}

std::u16string withoutSpaces(std::u16string_view text)
{
    std::u16string result;
    for (const char16_t c : text) {
        if (c != u' ')
            result.push_back(c);
    }
    return result;
}

// A space in front, one at the end, and one between every two neighbours that are not both
// number characters.
std::u16string spacedBetweenTokens(std::u16string_view text)
{
    std::u16string result(1, u' ');
    for (std::size_t i = 0; i < text.size(); ++i) {
        result.push_back(text[i]);
        if (i + 1 < text.size() && !(isNumberCharacter(text[i]) && isNumberCharacter(text[i + 1])))
            result.push_back(u' ');
    }
    result.push_back(u' ');
    return result;
}

// A space between every two neighbours.
std::u16string spacedEverywhere(std::u16string_view text)
{
    std::u16string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0)
            result.push_back(u' ');
        result.push_back(text[i]);
    }
    return result;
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
    const Outcome outcome = evaluate(text, 0x00);
    require(evaluate(text, 0xFF) == outcome, "a fresh object gives the same outcome", text);
    require(evaluate(withoutSpaces(text), 0x00) == outcome, "removing the spaces changes nothing",
            text);
    require(evaluate(spacedBetweenTokens(text), 0x00) == outcome,
            "spaces between tokens change nothing", text);
    require(evaluate(spacedEverywhere(text), 0x00) == outcome,
            "spaces between all characters change nothing", text);
    return 0;
}
