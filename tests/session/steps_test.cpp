// The steps after the keyword pass and the EXIT end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session_fixture.h"

namespace quor {
namespace {

using testing::StringSession;

// A step that succeeds is recorded as done although an earlier handler of the
// line left the error flag set.
TEST(Steps, EachStepRecordsItsOwnSuccess) {
    StringSession t;
    std::vector<std::string> ran;
    t.session.steps.distance = [&](StepContext&) { ran.push_back("distance"); return StepResult::ok; };
    t.session.steps.correlation = [&](StepContext&) { ran.push_back("correlation"); return StepResult::ok; };
    quor::Run& r = t.run();
    r.requests.DISTREQ = r.requests.CORRREQ = true;
    r.IERR = true;  // as an AGGREGATE or a failing late handler leaves it
    EXPECT_EQ(t.session.run_steps(), Flow::next);
    EXPECT_EQ(ran, (std::vector<std::string>{"distance", "correlation"}));
    EXPECT_TRUE(r.file.HAVEDIST);
    EXPECT_TRUE(r.file.HAVECORR);
    EXPECT_FALSE(r.requests.DISTREQ || r.requests.CORRREQ);
}

TEST(Steps, FailedStepsAreNotRecordedAndMayAbandonTheLine) {
    StringSession t;
    std::vector<std::string> ran;
    t.session.steps.distance = [&](StepContext& s) {
        ran.push_back("distance");
        s.run.IERR = true;  // a routine of the step failed; the line goes on
        return StepResult::failed;
    };
    t.session.steps.correlation = [&](StepContext&) { ran.push_back("correlation"); return StepResult::abandon; };
    t.session.steps.weighting = [&](StepContext&) { ran.push_back("weighting"); return StepResult::ok; };
    quor::Run& r = t.run();
    r.file.HAVECORR = true;
    r.requests.DISTREQ = r.requests.CORRREQ = r.file.WEIGHT = true;
    EXPECT_EQ(t.session.run_steps(), Flow::abandon);
    EXPECT_EQ(ran, (std::vector<std::string>{"distance", "correlation"}));
    EXPECT_FALSE(r.file.HAVEDIST);
    EXPECT_FALSE(r.file.HAVECORR);  // cleared at the start of the correlation step
    EXPECT_FALSE(r.requests.DISTREQ || r.requests.CORRREQ);
}

TEST(Steps, ModelStepTakesPrecedenceOverTheFieldEffect) {
    StringSession t;
    std::vector<std::string> ran;
    t.session.steps.model = [&](StepContext&) { ran.push_back("model"); return StepResult::ok; };
    t.session.steps.field_effect = [&](StepContext&) { ran.push_back("field"); return StepResult::ok; };
    quor::Run& r = t.run();
    r.line.DOREQ = true;
    t.session.run_steps();
    r.line.NOWREQ = true;
    t.session.run_steps();
    EXPECT_EQ(ran, (std::vector<std::string>{"field", "model"}));
    t.session.steps.weighting = [&](StepContext&) { return StepResult::end_now; };
    r.file.WEIGHT = true;
    EXPECT_EQ(t.session.run_steps(), Flow::end_now);
}

// A step that is not there yet runs nothing, writes nothing, and its request stays.
TEST(Steps, MissingStepsLeaveTheirRequestsStanding) {
    StringSession t;
    quor::Run& r = t.run();
    r.requests.DISTREQ = r.requests.CORRREQ = r.line.DOREQ = r.file.WEIGHT = r.file.HAVECORR = true;
    EXPECT_EQ(t.session.run_steps(), Flow::next);
    EXPECT_TRUE(r.requests.DISTREQ && r.requests.CORRREQ && r.file.HAVECORR);
    EXPECT_FALSE(r.file.HAVEDIST);
    EXPECT_EQ(t.console.text(), "");
    EXPECT_EQ(t.log, "");
}

// At EXIT the structures are released while the log is open, so that a
// failed release reaches the log.
TEST(ExitEnd, ReleaseFailuresReachTheLog) {
    StringSession t;
    quor::Run& r = t.run();
    ASSERT_EQ(r.on_demand.VRNC_PERM.allocate(3, 10), ALLOC_OK);
    ASSERT_EQ(r.on_demand.WGHT.allocate(4, 4), ALLOC_OK);
    r.record.STEPNAME = "Weighting";
    int releases = 0;
    t.session.release_storage = [&](Mat<double>& m) {
        ++releases;
        if (&m == &t.run().on_demand.VRNC_PERM) return ALLOC_OTHER;
        return m.release();
    };
    t.session.exit_end();
    EXPECT_EQ(releases, 2);
    EXPECT_FALSE(r.on_demand.WGHT.allocated());
    EXPECT_FALSE(t.io.log_open());
    EXPECT_EQ(t.log,
              " Program ended relatively normally.\n"
              " Routine Weighting may be skipped or impaired.\n");
    EXPECT_EQ(t.console.text(),
              " Bye!\n"
              " ERROR #325: " + std::string("Miscellaneous memory management error.").append(42, ' ') + "\n"
              " Routine Weighting may be skipped or impaired.\n");
}

TEST(ExitEnd, NothingAllocatedNothingReported) {
    StringSession t;
    t.session.exit_end();
    EXPECT_EQ(t.log, " Program ended relatively normally.\n");
    EXPECT_EQ(t.console.text(), " Bye!\n");
    EXPECT_TRUE(t.tone.calls.empty());
}

}  // namespace
}  // namespace quor
