// One run of QUOR: start-up, the data-file dialogue, the command loop with its
// keyword pass and steps, and the ends of the run.
//
// A Session owns the run state (Run) and the remembered state of the other
// subsystems; everything it takes from the machine comes through the Platform,
// so a whole session can run inside a test.
#pragma once

#include <functional>

#include "console/choosers.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "session/run.h"

namespace quor {

// What the command loop does after a handler or a step.
enum class Flow {
    next,      // go on with the next handler or step
    abandon,   // drop the rest of the line and prompt again
    exit_run,  // the EXIT end of the run
    new_file,  // back to the data-file question
    end_now,   // the program thread ends at once, without end lines
};

// The outcome of one step after the keyword pass.
enum class StepResult {
    ok,       // the step succeeded
    failed,   // the step failed; the rest of the line still runs
    abandon,  // the step failed; the rest of the line is dropped
    end_now,  // the program thread ends at once
};

class Session;

// The steps after the keyword pass, in their order. A step that is not
// present is not run: its request stays standing and nothing is written.
struct Steps {
    std::function<StepResult(Session&)> distance;
    std::function<StepResult(Session&)> correlation;
    std::function<StepResult(Session&)> weighting;
    std::function<StepResult(Session&)> model;
    std::function<StepResult(Session&)> field_effect;
};

class Session {
public:
    // The graphics state of the window serves the graphs and the start-up
    // query of the window size.
    Session(Platform& platform, Graphics& graphics);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The whole program thread: start-up, dialogue, command loop, an end.
    // Returns the program's exit code.
    int run_program();

    // Parts of the run, public for the tests of single stages.
    void startup();
    bool open_run_log();
    void banner();
    // The data-file dialogue; false when the user ended the run with "$NONE".
    bool data_file_dialogue();
    // The load after the reader: groups numbered, group-level data of nested
    // cases, unit counts and pair matrices. False when the file is refused.
    bool finish_load();
    // One command line: read, match, keyword pass, steps.
    Flow command_line();
    // The keyword pass over the keywords marked in COMPICK.
    Flow keyword_pass();
    // The steps after the pass.
    Flow run_steps();
    // The EXIT end.
    void exit_end();

    Platform& platform;
    Graphics& graphics;
    Io& io;
    Run run;
    Steps steps;
    // The last answers of the variable dialogues, offered again.
    ChooserMemory choosers;
    // Releases one structure and returns its status; tests can make it fail.
    std::function<int(Mat<double>&)> release_storage;
};

}  // namespace quor
