// One run of QUOR: start-up, the data-file dialogue, the command loop with its
// keyword pass and steps, and the ends of the run.
//
// A Session is the context of the analysis steps (the run state, the machine
// and the remembered state of the other subsystems) together with the steps
// it runs; everything it takes from the machine comes through the Platform,
// so a whole session can run inside a test.
#pragma once

#include "pipeline/steps.h"

namespace quor {

// What the command loop does after a handler or a step.
enum class Flow {
    next,      // go on with the next handler or step
    abandon,   // drop the rest of the line and prompt again
    exit_run,  // the EXIT end of the run
    new_file,  // back to the data-file question
    end_now,   // the program thread ends at once, without end lines
};

class Session : public StepContext {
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
    // data_file_dialogue(), asked again when its work storage cannot be had.
    bool file_dialogue_reporting_memory();
    // The load after the reader: groups numbered, group-level data of nested
    // cases, unit counts and pair matrices. False when the file is refused.
    bool finish_load();
    // The parts of it that RESTORE runs too. number_groups: the groups of the
    // cases numbered (FIXIDS), EGO, the single-group and nested flags, the
    // unit ids and sizes, NGROUPS, NUNITS and NCUR; false after message 138
    // (more than 2400 groups). size_pair_matrices: the pair matrices sized for
    // the units, their done flags cleared; false after an allocation failure.
    bool number_groups();
    bool size_pair_matrices();
    // One command line: read, match, keyword pass, steps.
    Flow command_line();
    // The keyword pass over the keywords marked in COMPICK.
    Flow keyword_pass();
    // The steps after the pass.
    Flow run_steps();
    // The EXIT end.
    void exit_end();

    Steps steps;
};

// The keys of the group-level columns first..last: CAPSNAME2(k) becomes
// VAR2NAME(k) in capitals, the whole key (blanks after the name).
void set_group_keys(Run& r, int first, int last);

}  // namespace quor
