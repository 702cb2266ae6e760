// Everything a run takes from the machine, in one place: the console window
// (through Io), the clock, the two random generators, the window
// configuration and the file system. main() wires the real ones; tests wire fixed and scripted ones.
#pragma once

#include "platform/clock.h"
#include "platform/file_system.h"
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
    FileSystem& files;
};

}  // namespace quor
