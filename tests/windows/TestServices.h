// SPDX-License-Identifier: MIT
#pragma once

// Services for window tests: the real clipboard and program information, with the beep
// counted instead of sounded.

#include "runtime/Services.h"

class TestServices : public zirazez::runtime::Services
{
public:
    using Services::Services;

    void beep() override { ++beeps; }

    int beeps = 0;
};
