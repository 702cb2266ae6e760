// QUOR in a terminal: the real console, clock, generators, window state and
// display, wired to one run.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <iostream>
#include <memory>

#include "pipeline/steps.h"
#include "platform/clock.h"
#include "platform/console_window.h"
#include "platform/desktop_display.h"
#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/io.h"
#include "platform/platform.h"
#include "platform/posix_file_system.h"
#include "platform/random.h"
#include "platform/terminal_console.h"
#include "platform/tone.h"
#include "platform/window_config.h"
#include "session/session.h"

namespace {

// Lines typed at a terminal are edited there; lines from a pipe or a file are
// read as they come.
std::unique_ptr<quor::ConsoleWindow> make_console() {
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
        // The terminal's own character encoding, for the keys typed at it.
        std::setlocale(LC_CTYPE, "");
        return std::make_unique<quor::TerminalConsole>(stdin, stdout);
    }
    return std::make_unique<quor::StreamConsole>(std::cin, std::cout);
}

// A desktop window when there is one; otherwise the graphs are kept in memory
// (CAPTURE saves them), which the run log says with the first graph; so it
// does with the first graph no window can show any more.
std::unique_ptr<quor::Display> make_display(const quor::WindowConfig& size, quor::ConsoleWindow& console,
                                            quor::Io& io) {
    std::string why_not;
    std::unique_ptr<quor::DesktopDisplay> desktop = quor::open_desktop_display(size.numxpixels, size.numypixels, why_not);
    if (desktop) {
        console.set_idle([d = desktop.get()] { return d->events(); });
        desktop->log_first_memory_show(io);
        return desktop;
    }
    auto memory = std::make_unique<quor::MemoryDisplay>(1);
    memory->log_first_show(io, quor::memory_graphs_note(why_not));
    return memory;
}

}  // namespace

int main() {
    std::unique_ptr<quor::ConsoleWindow> console = make_console();
    quor::TerminalBell bell;
    quor::Io io(*console, bell);
    quor::SystemClock clock;
    quor::PermutationGenerator permutation_rng(quor::clock_seed());
    quor::StartValueGenerator start_rng;
    quor::WindowConfigStore window;
    quor::PosixFileSystem files;
    quor::Platform platform{io, clock, permutation_rng, start_rng, window, files};
    quor::Fonts fonts;
    std::unique_ptr<quor::Display> display = make_display(window.current(), *console, io);
    quor::Graphics graphics(window, fonts, *display);
    quor::Session session(platform, graphics);
    quor::install_analysis_steps(session.steps);
    const int code = session.run_program();
    std::fflush(stdout);
    return code;
}
