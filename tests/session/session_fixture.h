// A session on strings: a scripted console, a counting tone, a fixed clock and
// seeded generators, for tests of single stages of a run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/text.h"
#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/memory_file_system.h"
#include "platform/posix_file_system.h"
#include "platform/tone.h"
#include "session/keyword_table.h"
#include "session/session.h"

namespace quor::testing {

// Where a session's files are and whether its graphs have fonts.
struct SessionOptions {
    bool memory_files = false;   // the files are kept in memory (`memory`)
    bool machine_fonts = false;  // the graphs have the machine's fonts (otherwise none)
};

struct StringSession {
    explicit StringSession(std::string typed = "", SessionOptions options = {})
        : console(std::move(typed)),
          io(console, tone),
          clock(ClockReading{20, 12, 2011, 14, 5, 0, 0}),
          platform{io, clock, permutation_rng, start_rng, window,
                   options.memory_files ? static_cast<FileSystem&>(memory) : static_cast<FileSystem&>(files)},
          fonts(options.machine_fonts ? std::make_unique<Fonts>() : std::make_unique<Fonts>(std::vector<std::string>{})),
          graphics(window, *fonts, display),
          session(platform, graphics) {
        io.open_log(std::make_unique<StringSink>(&log));
        session.startup();
    }
    // Loads a data file through the data-file dialogue (its answers typed
    // first) with the analysis steps in place; then the window text and the
    // log start afresh. False when no file loaded.
    bool load() {
        install_analysis_steps(session.steps);
        const bool loaded = session.data_file_dialogue();
        console.clear_text();
        log.clear();
        return loaded;
    }
    // The next typed line, carried out; the window text it added.
    std::string line(Flow* flow = nullptr) {
        const std::size_t from = console.text().size();
        Flow f = session.command_line();
        if (flow) *flow = f;
        return console.text().substr(from);
    }
    // Marks the keywords of a line as the matcher would.
    void mark(std::initializer_list<int> keys) {
        session.run.per_line_reset();
        for (int k : keys) session.run.line.COMPICK(k) = true;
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
    PosixFileSystem files;
    MemoryFileSystem memory;
    Platform platform;
    std::unique_ptr<Fonts> fonts;
    MemoryDisplay display;
    Graphics graphics;
    Session session;
    std::string log;
};

// A data file of five cases in three towns, nested in groups: the load finds
// latitude, longitude and time (LAT, LON and Time at the group level).
inline const char* const kTowns =
    "$NVAR:  4\nTown Lat Lon Income Time\n"
    "1 40.0 -83.0 10 1\n1 40.0 -83.0 12 2\n2 41.5 -81.7 20 1\n2 41.5 -81.7 22 2\n3 39.1 -84.5 30 1\n";

// What the window shows at the wait of a graph kept in memory, with the
// Enter that ends it.
inline const std::string kWait = " Graph drawn, kept in memory (no display; CAPTURE saves it). Press Enter:\n";

// A name in its 60-character slot.
inline std::string name60(const char* s) { return fixed_text(s, 60); }

// Puts cases into the run as the reader would: the variable names with their
// upper-case keys, the group id of each case and its values.
inline void put_cases(Run& r, const std::vector<std::string>& names, const std::vector<int>& ids,
                      const std::vector<std::vector<double>>& values) {
    r.data.NCASES = static_cast<int>(ids.size());
    r.data.NVARS = static_cast<int>(names.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
        r.data.VARNAME[k] = fixed_text(names[k], 60);
        r.data.CAPSNAME[k] = fixed_text(names[k], 60);
        UPCASE(r.data.CAPSNAME[k], r.data.CAPSNAME[k], 8);
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        r.data.GPID(static_cast<int>(i) + 1) = ids[i];
        for (std::size_t k = 0; k < names.size(); ++k)
            r.data.VARS(static_cast<int>(k) + 1, static_cast<int>(i) + 1) = values[i][k];
    }
}

}  // namespace quor::testing
