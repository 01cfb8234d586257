// SPDX-License-Identifier: MIT
// The one-shot cost of an evaluation as the calculator window pays it: construct a Morvane,
// Execute, Answer, destroy. Beside it, in the same run, a general expression parser doing the
// same one-shot job on the same formulas, and a floor that only reads every code unit of the
// formula once. A summary at the end gives the ratios of that one run.

#include "engine/Morvane.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Formula
{
    const char* Name;
    std::u16string Text;
};

std::u16string OnesJoinedByPlus(int count)
{
    std::u16string text = u"1";
    for (int i = 1; i < count; ++i)
        text += u"+1";
    return text;
}

const std::vector<Formula> formulas{
    {"F1", u"12.5*(3+4)^2"},
    {"F2", OnesJoinedByPlus(50)},
    {"F3", u"((((1+2)*3-4)/5+6)*7-8)/9+((10-11)*12+13)/14"},
    {"F4", u"3.14159*2.71828/1.41421+1.73205*2.23606-0.57721/1.61803"},
    // Fifty 4-digit numbers joined by + - * / in turn (99 tokens); every divisor is at least
    // 1000 and every product of two numbers is divided at once, so nothing overflows.
    {"F5", u"6305+3471-7468*1791/2186+9779-2542*6991/1950+9313-4517*1614/2408+8104-7851*2144/"
           u"4943+2486-7955*1968/3028+4657-2013*7499/1812+4622-1763*3181/5744+7867-3363*9858/"
           u"2929+6054-3961*2688/4078+7101-2596*9974/2028+1976-4374*9133/9711+8005-6146*8628/"
           u"8424+6924"},
};

// Tokens as the engine forms them: each operator or parenthesis, and each run of digits and
// points (the formulas here hold no spaces).
std::int64_t TokensOf(std::u16string_view text)
{
    std::int64_t tokens = 0;
    bool inNumber = false;
    for (const char16_t c : text) {
        const bool numberCharacter = (c >= u'0' && c <= u'9') || c == u'.';
        if (!numberCharacter || !inNumber)
            ++tokens;
        inNumber = numberCharacter;
    }
    return tokens;
}

std::string Narrowed(std::u16string_view text)
{
    return std::string(text.begin(), text.end()); // the formulas are ASCII
}

double ParserValue(const std::string& text)
{
    mu::Parser parser;
    parser.SetExpr(text);
    return parser.Eval();
}

void OneShotMorvane(benchmark::State& state, const Formula& formula)
{
    const std::u16string& text = formula.Text;
    {
        zirazez::Morvane engine;
        const double expected = ParserValue(Narrowed(text));
        if (!engine.Execute(text) ||
            std::abs(engine.Answer() - expected) > 1e-12 * std::abs(expected)) {
            state.SkipWithError("the engine disagrees with the parser");
            return;
        }
    }
    for (auto _ : state) {
        zirazez::Morvane engine;
        bool succeeded = engine.Execute(text);
        double answer = engine.Answer();
        benchmark::DoNotOptimize(succeeded);
        benchmark::DoNotOptimize(answer);
    }
    state.SetItemsProcessed(state.iterations() * TokensOf(text));
}

void OneShotParser(benchmark::State& state, const Formula& formula)
{
    const std::string text = Narrowed(formula.Text);
    for (auto _ : state) {
        mu::Parser parser;
        parser.SetExpr(text);
        double answer = parser.Eval();
        benchmark::DoNotOptimize(answer);
    }
    state.SetItemsProcessed(state.iterations() * TokensOf(formula.Text));
}

// Loads the code unit into a register and keeps the load. (Given a copy of a string element,
// GCC lets benchmark::DoNotOptimize refer to the element in memory and keeps only the pointer
// walk; the cost is the same either way, one loop step per code unit.)
inline void Load(char16_t c)
{
#if defined(__GNUC__)
    asm volatile("" : : "r"(c));
#else
    benchmark::DoNotOptimize(c);
#endif
}

// The least any evaluation must do: look at every code unit once.
void Floor(benchmark::State& state, const Formula& formula)
{
    const std::u16string& text = formula.Text;
    for (auto _ : state) {
        for (const char16_t c : text)
            Load(c);
    }
    state.SetItemsProcessed(state.iterations() * TokensOf(text));
}

// The console report, followed by the ratios of this run for each formula, from CPU time
// (which another program busy on the same machine disturbs less than wall time).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            const double nanoseconds = run.GetAdjustedCPUTime() *
                                       benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                                       benchmark::GetTimeUnitMultiplier(run.time_unit);
            m_times[name.substr(slash + 1)][name.substr(0, slash)] = nanoseconds;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-8s %14s %12s %16s %14s\n", "formula", "ns/evaluation", "ns/token",
                    "muparser/engine", "engine/floor");
        for (const Formula& formula : formulas) {
            auto& times = m_times[formula.Name];
            if (!times.count("Morvane") || !times.count("muparser") || !times.count("Floor"))
                continue;
            const double engine = times["Morvane"];
            std::printf("%-8s %14.1f %12.2f %15.0fx %13.1fx\n", formula.Name, engine,
                        engine / static_cast<double>(TokensOf(formula.Text)),
                        times["muparser"] / engine, engine / times["Floor"]);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    for (const Formula& formula : formulas) {
        benchmark::RegisterBenchmark((std::string("Morvane/") + formula.Name).c_str(),
                                     OneShotMorvane, formula);
        benchmark::RegisterBenchmark((std::string("muparser/") + formula.Name).c_str(),
                                     OneShotParser, formula);
        benchmark::RegisterBenchmark((std::string("Floor/") + formula.Name).c_str(), Floor,
                                     formula);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
