// QUOR in a terminal: the real console, clock, generators and window state,
// wired to one run.
#include <iostream>

#include "pipeline/steps.h"
#include "platform/clock.h"
#include "platform/console_window.h"
#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/io.h"
#include "platform/platform.h"
#include "platform/posix_file_system.h"
#include "platform/random.h"
#include "platform/tone.h"
#include "platform/window_config.h"
#include "session/session.h"

int main() {
    quor::StreamConsole console(std::cin, std::cout);
    quor::TerminalBell bell;
    quor::Io io(console, bell);
    quor::SystemClock clock;
    quor::PermutationGenerator permutation_rng(quor::clock_seed());
    quor::StartValueGenerator start_rng;
    quor::WindowConfigStore window;
    quor::PosixFileSystem files;
    quor::Platform platform{io, clock, permutation_rng, start_rng, window, files};
    // Without a desktop the graphs are kept in memory; the waits for Enter
    // read typed lines as usual.
    quor::Fonts fonts;
    quor::MemoryDisplay display(1);
    quor::Graphics graphics(window, fonts, display);
    quor::Session session(platform, graphics);
    quor::install_analysis_steps(session.steps);
    return session.run_program();
}
