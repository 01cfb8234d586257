// SPDX-License-Identifier: MIT
// Times a paste of a hostile text into the calculator window and "＝" on it, each with its
// display: the window's command and then the events that lay out and paint what it changed.
// Every run starts from a fresh window with an empty formula; the medians are set beside the
// targets, a paste within 1 s and an evaluation with its display within 100 ms.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/default/bench/hostile/hostile_bench [RUNS]

#include "runtime/Forms.h"
#include "runtime/Services.h"
#include "windows/FormMain.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using zirazez::FormMain;

namespace {

// The beep of a rejected formula would only disturb the timing.
class QuietServices : public zirazez::runtime::Services
{
public:
    void beep(QWidget&) override {}
};

struct Case
{
    const char* name;
    QString text;
};

std::vector<Case> cases()
{
    const QString line = QStringLiteral("12.5*(3+4)^2-7/8+1234567890\n");
    return {
        {"10 MiB of lines", line.repeated(10 * 1024 * 1024 / line.size() + 1)},
        {"100,000 chars 1+1+...", QStringLiteral("1+").repeated(49'999) + QStringLiteral("11")},
        {"100,000 digits", QStringLiteral("9").repeated(100'000)},
        {"1+2 in 100,000 spaces", QStringLiteral(" ").repeated(49'998) + QStringLiteral("1+2") +
                                      QStringLiteral(" ").repeated(49'999)},
    };
}

// Runs the posted events, layout and painting included, until none is left.
void display()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

double milliseconds(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

struct Figures
{
    double median;
    double lowest;
    double highest;
};

Figures figures(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back()};
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    QuietServices services;
    bool met = true;
    std::printf("%-24s %10s %10s %10s   %10s %10s %10s\n", "case (runs)", "paste ms", "lowest",
                "highest", "＝ ms", "lowest", "highest");
    for (const Case& c : cases()) {
        std::vector<double> pastes;
        std::vector<double> evaluations;
        for (int run = 0; run < runs; ++run) {
            zirazez::runtime::Forms forms(services);
            FormMain& main = forms.show<FormMain>();
            display();
            // The menu item and the button a user would choose, found by their names.
            auto* paste = main.findChild<QAction*>(QStringLiteral("MnuPaste"));
            auto* exec = main.findChild<QPushButton*>(QStringLiteral("CmdExec"));
            if (paste == nullptr || exec == nullptr) {
                std::fprintf(stderr, "hostile_bench: the window has no MnuPaste or CmdExec\n");
                return EXIT_FAILURE;
            }
            services.setClipboardText(c.text);

            QElapsedTimer timer;
            timer.start();
            paste->trigger();
            display();
            pastes.push_back(milliseconds(timer));

            timer.restart();
            exec->click();
            display();
            evaluations.push_back(milliseconds(timer));

            if (main.formula() != c.text) {
                std::fprintf(stderr, "hostile_bench: %s: the formula box lost text\n", c.name);
                return EXIT_FAILURE;
            }
            forms.unload(main);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        const Figures paste = figures(pastes);
        const Figures evaluation = figures(evaluations);
        met = met && paste.median < 1000 && evaluation.median < 100;
        std::printf("%-24s %10.1f %10.1f %10.1f   %10.1f %10.1f %10.1f\n", c.name, paste.median,
                    paste.lowest, paste.highest, evaluation.median, evaluation.lowest,
                    evaluation.highest);
    }
    std::printf("targets (paste < 1000 ms, ＝ < 100 ms, medians): %s\n", met ? "met" : "missed");
    return EXIT_SUCCESS;
}
