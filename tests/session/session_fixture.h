// A session on strings: a scripted console, a counting tone, a fixed clock and
// seeded generators, for tests of single stages of a run.
#pragma once

#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/tone.h"
#include "session/keyword_table.h"
#include "session/session.h"

namespace quor::testing {

struct StringSession {
    explicit StringSession(std::string typed = "")
        : console(std::move(typed)),
          io(console, tone),
          clock(ClockReading{20, 12, 2011, 14, 5, 0, 0}),
          platform{io, clock, permutation_rng, start_rng, window},
          fonts(std::vector<std::string>{}),
          graphics(window, fonts, display),
          session(platform, graphics) {
        io.open_log(std::make_unique<StringSink>(&log));
        session.startup();
    }
    // Marks the keywords of a line as the matcher would.
    void mark(std::initializer_list<int> keys) {
        session.run.per_line_reset();
        for (int k : keys) session.run.COMPICK(k) = true;
    }
    Flow pass(std::initializer_list<int> keys) {
        mark(keys);
        return session.keyword_pass();
    }
    Run& run() { return session.run; }

    StringConsole console;
    CountingTone tone;
    Io io;
    FixedClock clock;
    PermutationGenerator permutation_rng{7};
    StartValueGenerator start_rng{7};
    WindowConfigStore window;
    Platform platform;
    Fonts fonts;
    MemoryDisplay display;
    Graphics graphics;
    Session session;
    std::string log;
};

}  // namespace quor::testing
