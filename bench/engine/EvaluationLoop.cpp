// SPDX-License-Identifier: MIT
// Runs one subject on one formula a given number of times, for instruction counting under
// callgrind (bench/engine/callgrind.sh): the difference between two runs with different counts
// is the cost of that many evaluations, free of the program's start and end.
//
//   engine_loop SUBJECT FORMULA ITERATIONS
//
// SUBJECT: Morvane, muparser, ShuntingYard or Reading; FORMULA: F1 to F5.

#include "Formulas.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace zirazez::bench;

// Keeps the result, so that no evaluation can be left out.
inline void Keep(double value)
{
    asm volatile("" : : "x"(value));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SUBJECT FORMULA ITERATIONS\n", argv[0]);
        return 2;
    }
    const std::string subject = argv[1];
    const Formula* formula = nullptr;
    for (const Formula& f : Formulas()) {
        if (std::strcmp(f.Name, argv[2]) == 0)
            formula = &f;
    }
    const long iterations = std::strtol(argv[3], nullptr, 10);
    if (formula == nullptr || iterations < 0) {
        std::fprintf(stderr, "%s: no formula \"%s\" or a bad count\n", argv[0], argv[2]);
        return 2;
    }

    const std::u16string& text = formula->Text;
    const std::string narrow = Narrowed(text);
    if (subject == "Morvane") {
        for (long i = 0; i < iterations; ++i)
            Keep(OneShotMorvane(text));
    } else if (subject == "muparser") {
        for (long i = 0; i < iterations; ++i)
            Keep(OneShotParser(narrow));
    } else if (subject == "ShuntingYard") {
        for (long i = 0; i < iterations; ++i)
            Keep(ShuntingYard(text));
    } else if (subject == "Reading") {
        for (long i = 0; i < iterations; ++i)
            ReadEveryCodeUnit(text);
    } else {
        std::fprintf(stderr, "%s: no subject \"%s\"\n", argv[0], argv[1]);
        return 2;
    }
    return 0;
}
