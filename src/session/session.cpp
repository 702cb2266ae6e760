#include "session/session.h"

#include "graphics/graph_frame.h"
#include "matrix/allerr.h"
#include "platform/number_text.h"
#include "pipeline/smoothing.h"
#include "session/keyword_table.h"

namespace quor {

namespace {

// A seed for the permutation generator from the date and the time of day.
std::uint64_t seed_from(const ClockReading& t) {
    std::uint64_t s = static_cast<std::uint64_t>(t.year);
    s = s * 13 + static_cast<std::uint64_t>(t.month);
    s = s * 32 + static_cast<std::uint64_t>(t.day);
    s = s * 24 + static_cast<std::uint64_t>(t.hour);
    s = s * 60 + static_cast<std::uint64_t>(t.minute);
    s = s * 60 + static_cast<std::uint64_t>(t.second);
    s = s * 1000 + static_cast<std::uint64_t>(t.millisecond);
    return s;
}

}  // namespace

Session::Session(Platform& p, Graphics& g) : StepContext(p, g) {}

void Session::startup() {
    run.record.STEPNAME = "Main";
    run.startup();
    run.KEYTABLE = make_keytable(MAXKEYS);
    platform.permutation_rng.seed(seed_from(platform.clock.now()));
    // The window's size; a failed query leaves the four values 0, unreported.
    int rows = 0, cols = 0, maxx = 0, maxy = 0, status = 0;
    SCREENINFO(graphics, rows, cols, maxx, maxy, status);
    if (status == 0) {
        run.window.TEXTROWS = static_cast<std::int16_t>(rows);
        run.window.TEXTCOLS = static_cast<std::int16_t>(cols);
        run.window.MAXX = static_cast<std::int16_t>(maxx);
        run.window.MAXY = static_cast<std::int16_t>(maxy);
    }
    // The distance bins of the smoothed curve, fixed for the run.
    run.fixed.NPTS = bins_for_window(run.window.MAXX);
    // The window configuration, kept for restoring the text window after a graph.
    run.window.WINCONFIGOK = platform.window.GETWINDOWCONFIG(run.window.WINCONFIG);
    // The fitters' start values: the millisecond part of the time, modulo 999.
    platform.start_rng.seed(static_cast<std::uint64_t>(platform.clock.now().millisecond % 999));
}

void Session::banner() {
    static constexpr const char* lines[] = {
        "^^^^^^^^^^^^^^^^^^^^^^", "^^                  ^^", "^^       QUOR       ^^",
        "^^                  ^^", "^^^^^^^^^^^^^^^^^^^^^^",
    };
    for (const char* line : lines) io.window(ff(line));
    for (const char* line : lines) io.log(ff(line));
    const std::string blank = ff(" ");
    const std::string version = " Version " + fmt_fixed(run.fixed.VERSION, 5, 2);
    io.window(blank);
    io.log(blank);
    io.window(version);
    io.log(version);
    io.window(blank);
    io.log(blank);
}

Flow Session::run_steps() {
    switch (quor::run_steps(steps, *this)) {
        case StepResult::abandon: return Flow::abandon;
        case StepResult::end_now: return Flow::end_now;
        case StepResult::ok:
        case StepResult::failed: break;
    }
    return Flow::next;
}

void Session::exit_end() {
    io.log(ff("Program ended relatively normally."));
    io.window(ff("Bye!"));
    // The structures are released while the log is still open, so that a
    // failed release is reported there too.
    for (Mat<double>* m : {&run.on_demand.VRNC_PERM, &run.on_demand.WGHT}) {
        if (!m->allocated()) continue;
        int status = release_storage(*m);
        bool ignored = false;
        if (status != ALLOC_OK) ALLERR(io, status, ignored, run.record.STEPNAME);
    }
    io.close_log();
}

}  // namespace quor
