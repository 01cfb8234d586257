// SPDX-License-Identifier: MIT
#pragma once

// The console that the program's own output (its help, its version, a refused argument) goes
// to. A program of the window system's kind may have none: on Windows a program built as a
// window program gets no console, and where a console started it, its output would otherwise be
// lost. Where the system gives every program its standard streams (Linux), nothing is done.

namespace zirazez::desktop {

// Connects standard output and standard error to the console of the process that started the
// program, where they lead nowhere and there is one. Streams that already lead somewhere (a
// file, a pipe) are kept. Call it before writing the first line.
void reachConsole();

} // namespace zirazez::desktop
