// A whole run of QUOR in-process on a given console, display, fonts and
// (optionally) file system, with the machine stand-ins of the session tests:
// a counting tone, the clock of 20 December 2011, 14:05, and generators
// seeded with 1.
#pragma once

#include "pipeline/steps.h"
#include "platform/console_window.h"
#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/posix_file_system.h"
#include "platform/tone.h"
#include "session/session.h"

namespace quor::testing {

struct WholeRun {
    // The files are those of the current directory, or of `fs` when given.
    WholeRun(ConsoleWindow& console, Display& display, Fonts& fonts, FileSystem* fs = nullptr)
        : io(console, tone),
          platform{io, clock, permutation_rng, start_rng, window, fs ? *fs : files},
          graphics(window, fonts, display),
          session(platform, graphics) {
        install_analysis_steps(session.steps);
    }
    // The program thread from start-up to an end; its exit code.
    int run() { return session.run_program(); }

    CountingTone tone;
    Io io;
    FixedClock clock{ClockReading{20, 12, 2011, 14, 5, 0, 0}};
    PermutationGenerator permutation_rng{1};
    StartValueGenerator start_rng{1};
    WindowConfigStore window;
    PosixFileSystem files;
    Platform platform;
    Graphics graphics;
    Session session;
};

}  // namespace quor::testing
