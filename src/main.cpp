// QUOR in a terminal: the real console, clock and generators, wired to a run.
#include <iostream>

#include "platform/clock.h"
#include "platform/console_window.h"
#include "platform/io.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/tone.h"
#include "platform/window_config.h"

int main() {
    quor::StreamConsole console(std::cin, std::cout);
    quor::TerminalBell bell;
    quor::Io io(console, bell);
    quor::SystemClock clock;
    quor::PermutationGenerator permutation_rng(quor::clock_seed());
    quor::StartValueGenerator start_rng;
    quor::WindowConfigStore window;
    quor::Platform platform{io, clock, permutation_rng, start_rng, window};
    (void)platform;
    return 0;
}
