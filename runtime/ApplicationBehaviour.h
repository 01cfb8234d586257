// SPDX-License-Identifier: MIT
#pragma once

// The application-wide behaviour the windows rely on, set once the application object stands:
// by the program's start (app/Start.h) and by the windows' tests alike.

namespace zirazez::runtime {

void setApplicationBehaviour();

} // namespace zirazez::runtime
