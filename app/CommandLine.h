// SPDX-License-Identifier: MIT
#pragma once

// The program's own options, read before anything of the window system is touched: --help
// and --version print their text and end the program, an argument that neither the program
// nor Qt takes ends it with one line naming it, and everything else, Qt's own options among
// it (-platform, -style, ...), goes on to Qt's application object.

#include <optional>

namespace zirazez::app {

// The exit status when the command line ends the program before it starts; none when the
// program is to start.
std::optional<int> readCommandLine(int argc, char* argv[]);

} // namespace zirazez::app
