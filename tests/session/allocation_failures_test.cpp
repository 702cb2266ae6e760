// The large structures of a run, each failing to allocate in turn on the line
// that first needs it: the allocation message and the step's name are shown,
// the rest of the line is dropped, the session waits at the prompt, and the
// same line typed again does its work.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/allocation_faults.h"
#include "platform/console_window.h"
#include "platform/memory_file_system.h"
#include "session/session_fixture.h"
#include "whole_run.h"

namespace quor {
namespace {

// Sixty towns on a grid, `per_town` cases in each.
std::string towns(int per_town) {
    std::string s = "$NVAR:  5\nTown X Y Size Age Score\n";
    for (int g = 1; g <= 60; ++g)
        for (int c = 0; c < per_town; ++c)
            s += std::to_string(g) + " " + std::to_string(g % 8) + " " + std::to_string(g / 8) + " " +
                 std::to_string(2 + g % 3) + " " + std::to_string(c + 1) + " " +
                 std::to_string((g * 7 + c * c * 3) % 11) + "\n";
    return s;
}

const std::string kOutOfHeap =
    " ERROR #324: Out of heap space to allocate array.                                            \n";

struct Case {
    const char* structure;
    std::function<const void*(quor::Run&)> owner;
    std::vector<const char*> before;  // command lines typed first, with their answers
    const char* line;                 // the line that allocates the structure, with its answers
    int answers;                      // the lines of answers that follow it
    const char* routine;              // the step ALLERR names
    const char* works;                // what the line shows when it has done its work
    int per_town = 3;                 // cases in a town (1: the towns are the cases)
};

const char* const kDist = "FLAT DIST\n";
const char* const kCorr = "SINGLE CORR\nY\n";
const char* const kRegress = "REGRESS\nR\nScore\nAge\n";

TEST(AllocationFailures, EachLargeStructureIsReportedAndItsLineDropped) {
    const std::vector<Case> cases = {
        {"DIST", [](quor::Run& r) -> const void* { return &r.pairs.DIST; }, {}, kDist, 0, "Main", "FLAT"},
        {"SAVEDIST", [](quor::Run& r) -> const void* { return &r.pairs.SAVEDIST; }, {}, kDist, 0, "Main", "FLAT"},
        {"DIST_DONE", [](quor::Run& r) -> const void* { return &r.pairs.DIST_DONE; }, {}, kDist, 0, "Main", "FLAT"},
        {"GAM", [](quor::Run& r) -> const void* { return &r.pairs.GAM; }, {kDist}, kCorr, 1, "Main", "pairs had"},
        {"SAVEGAM", [](quor::Run& r) -> const void* { return &r.pairs.SAVEGAM; }, {kDist}, kCorr, 1, "Main",
         "pairs had"},
        {"MASK", [](quor::Run& r) -> const void* { return &r.pairs.MASK; }, {kDist, kCorr}, "DO\n\n\n", 2, "Main",
         "valid pairs for this analysis"},
        {"WGHT", [](quor::Run& r) -> const void* { return &r.on_demand.WGHT; }, {kDist}, "WEIGHT CREATE DO\n\n\n", 2,
         "Weighting", "Found size variable...", 1},
        {"VRNC_PERM", [](quor::Run& r) -> const void* { return &r.on_demand.VRNC_PERM; }, {kRegress},
         "PERMUTE\nR\nScore\nAge\n\n\n\n", 3, "Permute", "P-value for AGE"},
    };
    for (const Case& c : cases) {
        std::string typed = "towns.dat\n\n";
        for (const char* b : c.before) typed += b;
        typed += c.line;
        typed += c.line;
        typed += "\n\n\n\n";  // Enter at the waits of the graphs the line draws
        SCOPED_TRACE(c.structure);
        testing::StringSession t(typed, testing::SessionOptions{true});
        t.memory.put("towns.dat", towns(c.per_town));
        ASSERT_TRUE(t.load()) << c.structure;
        for (std::size_t k = 0; k < c.before.size(); ++k) t.line();
        fail_allocation_of(c.owner(t.run()));
        Flow flow = Flow::next;
        const std::string failed = t.line(&flow);
        stop_watching_allocations();
        EXPECT_NE(failed.find(kOutOfHeap), std::string::npos) << c.structure << "\n" << failed;
        EXPECT_NE(failed.find(std::string(" Routine ") + c.routine + " may be skipped or impaired.\n"),
                  std::string::npos)
            << c.structure << "\n" << failed;
        EXPECT_EQ(flow, Flow::abandon) << c.structure << "\n" << failed;
        // The answers of the dropped line are read as lines of their own.
        for (int k = 0; k < c.answers; ++k) t.line();
        std::string again;
        try {
            again = t.line();
        } catch (const WindowClosed&) {
            ADD_FAILURE() << "the typed lines ran out\n" << t.console.text();
        }
        EXPECT_EQ(again.find("ERROR #"), std::string::npos) << c.structure << "\n" << again;
        EXPECT_NE(again.find(c.works), std::string::npos) << c.structure << "\n" << again;
    }
}

// Every allocation of work storage (16 KB or more) along a session, failing in
// turn: the line that needed it is dropped with the allocation message, and
// the session goes on to its end, never a crash. Without the failure the
// session makes `total` such allocations; each of them is failed in turn.
TEST(AllocationFailures, EveryWorkAllocationAlongASessionFailsInTurn) {
    const std::vector<std::string> lines = {"DEFAULTS\n20\n\n\n\n\n\n", kDist, kCorr, "DO\n\n\n", kRegress,
                                            "PERMUTE\nR\nScore\nAge\n\n", "MULTIPLE CORR\nX Y\n", "DO\n\n\n"};
    auto run = [&](int fail_nth, std::string* window) {
        std::string typed = "towns.dat\n\n";
        for (const std::string& l : lines) typed += l;
        testing::StringSession t(typed, testing::SessionOptions{true});
        t.memory.put("towns.dat", towns(3));
        EXPECT_TRUE(t.load());
        watch_allocations(16 * 1024);
        if (fail_nth > 0) fail_watched_allocation(fail_nth);
        try {
            for (std::size_t k = 0; k < lines.size(); ++k) t.line();
        } catch (const WindowClosed&) {
            // The typed lines ran out: the answers of a dropped line were read
            // as lines of their own.
        }
        const int counted = watched_allocations();
        stop_watching_allocations();
        if (window) *window = t.console.text();
        return counted;
    };
    std::string clean;
    const int total = run(0, &clean);
    ASSERT_GT(total, 10);
    ASSERT_EQ(clean.find("ERROR #"), std::string::npos) << clean;
    for (int n = 1; n <= total; ++n) {
        SCOPED_TRACE(n);
        std::string window;
        run(n, &window);
        // Either the line that needed the storage is dropped and says why, or
        // the step did without it (a worker thread's copy, say) and the run
        // is exactly the one without a failure.
        const bool reported = window.find(kOutOfHeap) != std::string::npos;
        EXPECT_TRUE(reported || window == clean) << window;
    }
}

// The same for a whole run: a failure while the file is read asks for the
// file again and the run reaches its end; one at start-up, before anything
// can run, ends the run with the allocation message.
TEST(AllocationFailures, EveryWorkAllocationOfAWholeRunFailsInTurn) {
    auto run = [](int fail_nth, std::string* window) {
        MemoryFileSystem fs;
        fs.put("towns.dat", towns(3));
        StringConsole console("towns.dat\n\ntowns.dat\n\nFLAT DIST\nEXIT\n");
        Fonts fonts(std::vector<std::string>{});
        MemoryDisplay display(0);
        testing::WholeRun whole(console, display, fonts, &fs);
        watch_allocations(16 * 1024);
        if (fail_nth > 0) fail_watched_allocation(fail_nth);
        whole.run();
        const int counted = watched_allocations();
        stop_watching_allocations();
        *window = console.text();
        return counted;
    };
    std::string clean;
    const int total = run(0, &clean);
    ASSERT_GT(total, 2);
    for (int n = 1; n <= total; ++n) {
        SCOPED_TRACE(n);
        std::string window;
        run(n, &window);
        const bool ended = window.find(" Bye!") != std::string::npos;
        EXPECT_TRUE(ended || window.find(kOutOfHeap) != std::string::npos) << window;
    }
}

}  // namespace
}  // namespace quor
