// SPDX-License-Identifier: MIT
// The one-shot cost of an evaluation as the calculator window pays it: construct a Morvane,
// Execute, Answer, destroy. Beside it, in the same run, a general expression parser doing the
// same one-shot job on the same formulas, a minimal shunting-yard evaluator, and a floor that
// only reads every code unit of the formula once. A summary at the end gives the ratios of
// that one run.

#include "Formulas.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace zirazez::bench;

bool Agree(double value, double expected)
{
    return std::abs(value - expected) <= 1e-12 * std::abs(expected);
}

void Engine(benchmark::State& state, const Formula& formula)
{
    const std::u16string& text = formula.Text;
    if (!Agree(OneShotMorvane(text), OneShotParser(Narrowed(text)))) {
        state.SkipWithError("the engine disagrees with the parser");
        return;
    }
    for (auto _ : state) {
        double answer = OneShotMorvane(text);
        benchmark::DoNotOptimize(answer);
    }
    state.SetItemsProcessed(state.iterations() * TokensOf(text));
}

void Parser(benchmark::State& state, const Formula& formula)
{
    const std::string text = Narrowed(formula.Text);
    for (auto _ : state) {
        double answer = OneShotParser(text);
        benchmark::DoNotOptimize(answer);
    }
    state.SetItemsProcessed(state.iterations() * TokensOf(formula.Text));
}

void ShuntingYardFloor(benchmark::State& state, const Formula& formula)
{
    const std::u16string& text = formula.Text;
    if (!Agree(ShuntingYard(text), OneShotParser(Narrowed(text)))) {
        state.SkipWithError("the shunting-yard floor disagrees with the parser");
        return;
    }
    for (auto _ : state) {
        double answer = ShuntingYard(text);
        benchmark::DoNotOptimize(answer);
    }
    state.SetItemsProcessed(state.iterations() * TokensOf(text));
}

void ReadingFloor(benchmark::State& state, const Formula& formula)
{
    const std::u16string& text = formula.Text;
    for (auto _ : state)
        ReadEveryCodeUnit(text);
    state.SetItemsProcessed(state.iterations() * TokensOf(text));
}

// Whether a run ended without measuring: Google Benchmark 1.8 replaced the run's
// `error_occurred` flag by `skipped`, which also covers a benchmark that skipped itself. The
// template keeps the member that this version lacks out of the compiled code.
template <typename R>
bool EndedWithoutMeasuring(const R& run)
{
    if constexpr (requires { run.skipped; })
        return run.skipped != decltype(run.skipped){};
    else
        return run.error_occurred;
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
            if (EndedWithoutMeasuring(run) || run.run_type != Run::RT_Iteration)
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
        std::printf("\n%-8s %14s %12s %16s %18s %14s\n", "formula", "ns/evaluation", "ns/token",
                    "muparser/engine", "engine/shunting", "engine/reading");
        for (const Formula& formula : Formulas()) {
            auto& times = m_times[formula.Name];
            if (!times.count("Morvane") || !times.count("muparser") ||
                !times.count("ShuntingYard") || !times.count("Reading"))
                continue;
            const double engine = times["Morvane"];
            std::printf("%-8s %14.1f %12.2f %15.0fx %17.2fx %13.1fx\n", formula.Name, engine,
                        engine / static_cast<double>(TokensOf(formula.Text)),
                        times["muparser"] / engine, engine / times["ShuntingYard"],
                        engine / times["Reading"]);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    for (const Formula& formula : Formulas()) {
        const std::string suffix = std::string("/") + formula.Name;
        benchmark::RegisterBenchmark(("Morvane" + suffix).c_str(), Engine, formula);
        benchmark::RegisterBenchmark(("muparser" + suffix).c_str(), Parser, formula);
        benchmark::RegisterBenchmark(("ShuntingYard" + suffix).c_str(), ShuntingYardFloor, formula);
        benchmark::RegisterBenchmark(("Reading" + suffix).c_str(), ReadingFloor, formula);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
