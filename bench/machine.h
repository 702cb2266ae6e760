// The machine of the in-process benchmarks that drive a session directly: a
// string console, a silent tone, a fixed clock, seeded generators, no fonts,
// graphs kept in memory, and the file system FILES.
#pragma once

#include <string>
#include <vector>

#include "platform/console_window.h"
#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/tone.h"
#include "session/session.h"

namespace quor_bench {

template <class Files>
struct Machine {
    quor::StringConsole console;
    quor::SilentTone tone;
    quor::Io io{console, tone};
    quor::FixedClock clock{quor::ClockReading{20, 12, 2011, 14, 5, 0, 0}};
    quor::PermutationGenerator permutation_rng{1};
    quor::StartValueGenerator start_rng{1};
    quor::WindowConfigStore window;
    Files files;
    quor::Platform platform{io, clock, permutation_rng, start_rng, window, files};
    quor::Fonts fonts{std::vector<std::string>{}};
    quor::MemoryDisplay display;
    quor::Graphics graphics{window, fonts, display};
    quor::Session session{platform, graphics};
};

}  // namespace quor_bench
