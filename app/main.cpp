// SPDX-License-Identifier: MIT
// Starts Zirazez: reads the command line, makes the start-up steps (app/Start.h), and loads and
// shows the calculator window; the program ends when no window of it is loaded any more.

#include "app/CommandLine.h"
#include "app/Start.h"
#include "windows/FormMain.h"

#include <optional>

int main(int argc, char* argv[])
{
    if (const std::optional<int> status = zirazez::app::readCommandLine(argc, argv))
        return *status;
    zirazez::app::Start start(argc, argv);
    start.forms().show<zirazez::FormMain>();
    return start.run();
}
