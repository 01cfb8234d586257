// SPDX-License-Identifier: MIT
// How the one-shot cost of an evaluation grows: with the number of tokens, and with the length
// of the text. Two series, each run on the engine, the shunting-yard floor and the general
// expression parser:
//
//  - Tokens/SUBJECT/N: N tokens of one shape, 4-digit numbers joined by + - * / in turn
//    ("1234+1234-1234*1234/1234+..."), for every odd N from 1 to 99 (a formula of numbers and
//    operators ends with a number, and the engine reads at most 100 tokens).
//  - Length/SUBJECT/N: a text of N code units, mostly spaces: two 4-digit numbers and a "+",
//    with the rest spaces, spread between the digits of the two numbers ("1 2 3 4+5 6 7 8"
//    and so on). The general parser takes no space inside a number, so it is given the same
//    number of spaces around the "+" instead ("1234    +    5678"), up to its own limit of
//    20,000 code units; the floor skips spaces wherever they stand.
//
// Each row has counters for its tokens and code units, so that the JSON output
// (--benchmark_out=FILE --benchmark_out_format=json) carries everything the plot needs:
// bench/engine/plot_growth.py draws it.

#include "Formulas.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace zirazez::bench;

bool Agree(double value, double expected)
{
    return std::abs(value - expected) <= 1e-12 * std::abs(expected);
}

// `tokens` tokens (odd): 4-digit numbers joined by + - * / in turn.
std::u16string OfTokens(int tokens)
{
    static constexpr char16_t operators[] = {u'+', u'-', u'*', u'/'};
    std::u16string text = u"1234";
    for (int i = 1; i < tokens; i += 2) {
        text += operators[(i / 2) % 4];
        text += u"1234";
    }
    return text;
}

// The 8 digits of "1234+5678" with `spaces` spaces spread evenly between them: the spaces go
// into the 6 gaps inside the two numbers.
std::u16string SpacedInsideNumbers(int length)
{
    const std::u16string digits = u"12345678";
    const int spaces = length - 9;
    std::u16string text;
    text.reserve(static_cast<std::size_t>(length));
    for (int d = 0; d < 8; ++d) {
        text += digits[static_cast<std::size_t>(d)];
        if (d == 3) {
            text += u'+';
        } else if (d != 7) {
            const int gap = d < 3 ? d : d - 1; // 0 to 5
            const int share = spaces / 6 + (gap < spaces % 6 ? 1 : 0);
            text.append(static_cast<std::size_t>(share), u' ');
        }
    }
    return text;
}

// The same length for the general parser: the spaces around the "+".
std::string SpacedAroundOperator(int length)
{
    const int spaces = length - 9;
    return "1234" + std::string(static_cast<std::size_t>(spaces / 2), ' ') + "+" +
           std::string(static_cast<std::size_t>(spaces - spaces / 2), ' ') + "5678";
}

void Count(benchmark::State& state, std::int64_t tokens, std::size_t codeUnits)
{
    state.counters["tokens"] = static_cast<double>(tokens);
    state.counters["code_units"] = static_cast<double>(codeUnits);
    state.SetItemsProcessed(state.iterations() * tokens);
}

void EngineOn(benchmark::State& state, const std::u16string& text, double expected,
              std::int64_t tokens)
{
    if (!Agree(OneShotMorvane(text), expected)) {
        state.SkipWithError("the engine disagrees with the parser");
        return;
    }
    for (auto _ : state) {
        double answer = OneShotMorvane(text);
        benchmark::DoNotOptimize(answer);
    }
    Count(state, tokens, text.size());
}

template <Spaces spaces>
void FloorOn(benchmark::State& state, const std::u16string& text, double expected,
             std::int64_t tokens)
{
    if (!Agree(ShuntingYard<spaces>(text), expected)) {
        state.SkipWithError("the shunting-yard floor disagrees with the parser");
        return;
    }
    for (auto _ : state) {
        double answer = ShuntingYard<spaces>(text);
        benchmark::DoNotOptimize(answer);
    }
    Count(state, tokens, text.size());
}

void ParserOn(benchmark::State& state, const std::string& text, std::int64_t tokens)
{
    for (auto _ : state) {
        double answer = OneShotParser(text);
        benchmark::DoNotOptimize(answer);
    }
    Count(state, tokens, text.size());
}

// The general parser rejects a longer expression ("Expression too long").
constexpr int MaxParserLength = 20000;

// Lengths from 9 code units (no space at all) to a million, about five to a decade.
std::vector<int> Lengths()
{
    std::vector<int> lengths{9};
    for (int decade = 10; decade <= 100000; decade *= 10) {
        for (const int step : {1, 2, 3, 5, 7})
            lengths.push_back(step * decade);
    }
    lengths.push_back(1000000);
    return lengths;
}

} // namespace

int main(int argc, char** argv)
{
    for (int tokens = 1; tokens <= 99; tokens += 2) {
        const std::u16string text = OfTokens(tokens);
        const std::string narrow = Narrowed(text);
        const double expected = OneShotParser(narrow);
        const std::string n = "/" + std::to_string(tokens);
        benchmark::RegisterBenchmark(("Tokens/Morvane" + n).c_str(), EngineOn, text, expected,
                                     tokens);
        benchmark::RegisterBenchmark(("Tokens/ShuntingYard" + n).c_str(), FloorOn<Spaces::None>,
                                     text, expected, tokens);
        benchmark::RegisterBenchmark(("Tokens/muparser" + n).c_str(), ParserOn, narrow, tokens);
    }
    const double sum = OneShotParser("1234+5678");
    for (const int length : Lengths()) {
        const std::u16string text = SpacedInsideNumbers(length);
        const std::string narrow = SpacedAroundOperator(length);
        const std::string n = "/" + std::to_string(length);
        benchmark::RegisterBenchmark(("Length/Morvane" + n).c_str(), EngineOn, text, sum, 3);
        benchmark::RegisterBenchmark(("Length/ShuntingYard" + n).c_str(), FloorOn<Spaces::Skipped>,
                                     text, sum, 3);
        if (length < MaxParserLength)
            benchmark::RegisterBenchmark(("Length/muparser" + n).c_str(), ParserOn, narrow, 3);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
