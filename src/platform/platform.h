// Everything a run takes from the machine, in one place: the console window
// (through Io), the clock, the two random generators and the window
// configuration. main() wires the real ones; tests wire fixed and scripted ones.
#pragma once

#include "platform/clock.h"
#include "platform/io.h"
#include "platform/random.h"
#include "platform/window_config.h"

namespace quor {

struct Platform {
    Io& io;
    Clock& clock;
    PermutationGenerator& permutation_rng;
    StartValueGenerator& start_rng;
    WindowConfigStore& window;
};

}  // namespace quor
