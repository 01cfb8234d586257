// SPDX-License-Identifier: MIT
// Execute and the heap: an ordinary formula (number tokens of at most 15 characters) costs no
// allocation at all, and an allocation that fails inside Execute is one more rejection, never
// an exception. Every allocation of this program goes through the counting operator new below.

#include "engine/Morvane.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

long allocations = 0;
bool failAllocations = false;

} // namespace

namespace {

void* Allocate(std::size_t size)
{
    ++allocations;
    if (failAllocations)
        throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

// Every form that allocates with malloc and frees with free is replaced together: a form left
// to the library (or to AddressSanitizer, which brings its own) would pair its allocation with
// our free(). GoogleTest allocates through the nothrow forms.
void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Out of line, so that the compiler does not pair a visible free() with operator new.
[[gnu::noinline]] void operator delete(void* memory) noexcept
{
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

[[gnu::noinline]] void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

[[gnu::noinline]] void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

[[gnu::noinline]] void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

namespace zirazez {
namespace {

// The allocations that one Execute of the formula makes, on a fresh object.
long AllocationsOfExecute(std::u16string_view formula)
{
    Morvane engine;
    const long before = allocations;
    engine.Execute(formula);
    return allocations - before;
}

std::u16string Repeated(std::u16string_view text, int count)
{
    std::u16string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

struct Formula
{
    const char* Name;
    std::u16string Text;
};

void PrintTo(const Formula& f, std::ostream* out)
{
    *out << f.Name;
}

class Allocation : public testing::TestWithParam<Formula>
{};

TEST_P(Allocation, NoneInsideExecute)
{
    EXPECT_EQ(AllocationsOfExecute(GetParam().Text), 0);
}

INSTANTIATE_TEST_SUITE_P(OrdinaryFormula, Allocation,
                         testing::ValuesIn(std::vector<Formula>{
                             {"Powers", u"12.5*(3+4)^2"},
                             {"HundredTokens", u"(" + Repeated(u"1+", 49) + u"1"},
                             {"FourDigitNumbers", u"6305+3471-7468*1791/2186+9779-2542*6991/1950"},
                             {"FifteenDigits", u"123456789012345*0.12345678901234"},
                             {"FifteenCharactersSpaced", u"1 2 3 4 5 6 7 . 8 9 0 1 2 3 4+1"},
                             {"FifteenCharactersWithPoints", u"1.2.3.4.5.6.7.8/2"},
                             {"ManyWaitingEntries", Repeated(u"(", 98) + u"1"},
                             {"Rejected", u"1+2)"},
                             {"TooManyTokens", Repeated(u"1+", 60)},
                         }),
                         [](const testing::TestParamInfo<Formula>& info) {
                             return std::string(info.param.Name);
                         });

// The counter sees what Execute allocates: a number token too long for the stack buffer takes
// its characters to the heap.
TEST(Allocation, CountedForAGiantNumberToken)
{
    EXPECT_GT(AllocationsOfExecute(Repeated(u"1 ", 40)), 0);
}

TEST(Allocation, ThatFailsRejectsTheFormula)
{
    const std::u16string formula = Repeated(u"1 ", 40) + u"+1";
    Morvane engine;
    failAllocations = true;
    const bool evaluated = engine.Execute(formula);
    failAllocations = false;
    EXPECT_FALSE(evaluated);
    EXPECT_EQ(engine.Answer(), -1);
}

} // namespace
} // namespace zirazez
