// The model step on typed answers: the ways back through the dialogue, the
// refusals of regressions whose columns would not fit the unit data, and a
// COLLAPSE NOW line, which fits nothing and adds no columns.
#include "pipeline/model_step.h"

#include <gtest/gtest.h>

#include <string>

#include "session/session_fixture.h"

namespace quor {
namespace {

using testing::StringSession;

// Three units of three cases: Score = 1 + 2 Age, 5 Age - 3, 11 Age - 10;
// Twice is Age doubled, Same is 4 everywhere, Hours varies on its own.
void load(StringSession& t) {
    quor::Run& r = t.run();
    r.per_file_reset();
    testing::put_cases(r, {"Age", "Score", "Twice", "Same", "Hours"}, {1, 1, 1, 2, 2, 2, 3, 3, 3},
                       {{1, 3, 2, 4, 5}, {2, 5, 4, 4, 1}, {3, 7, 6, 4, 2}, {1, 2, 2, 4, 7}, {2, 7, 4, 4, 3},
                        {3, 12, 6, 4, 3}, {1, 1, 2, 4, 8}, {2, 12, 4, 4, 1}, {4, 34, 8, 4, 6}});
    r.data.HASNAMES = true;
    ASSERT_TRUE(t.session.finish_load());
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

const std::string kLackOfVariance = " ERROR #197: Lack of variance in dependent variable." + std::string(41, ' ');

// A response without variance goes back to the menu, with message 197 only
// while the fitters may report; a response the model cannot take asks for
// the dependent variable again.
TEST(ModelStep, ResponseWithoutVarianceGoesBackToTheMenu) {
    for (bool suppress : {true, false}) {
        StringSession t("R\nSame\nX\n");
        load(t);
        quor::Run& r = t.run();
        r.settings.SUPPRESS = suppress;
        r.line.REGRESSREQ = true;
        EXPECT_EQ(model_step(t.session), StepResult::abandon);
        EXPECT_EQ(count(t.log, "*** ANALYSIS MENU ***"), 2);
        EXPECT_EQ(count(t.log, kLackOfVariance), suppress ? 0 : 1);
        EXPECT_EQ(r.file.NREGRUNS, 1);  // counted before the questions
        EXPECT_EQ(r.file.NVAR2, 0);
    }
    StringSession t("L\nScore\nSame\n");
    load(t);
    t.run().line.REGRESSREQ = true;
    EXPECT_THROW(model_step(t.session), WindowClosed);
    // Score is not two-valued; Same is not either, and has no variance.
    EXPECT_EQ(count(t.log, "This variable has too many values for the current model."), 2);
    EXPECT_EQ(count(t.log, "Select a dependent variable to use."), 2);
    EXPECT_EQ(count(t.log, "*** ANALYSIS MENU ***"), 2);  // after Same's lack of variance
}

// Dependent columns refuse the design: the independent variables are asked
// again, and a choice that can be built is fitted.
TEST(ModelStep, DesignRefusedAsksForTheIndependentVariablesAgain) {
    StringSession t("R\nScore\nAge Twice\nAge\n");
    load(t);
    quor::Run& r = t.run();
    r.line.REGRESSREQ = true;
    EXPECT_EQ(model_step(t.session), StepResult::ok);
    EXPECT_EQ(count(t.log, "Input of Independent variables:"), 2);
    EXPECT_EQ(count(t.log, "ERROR #166"), 1);
    EXPECT_EQ(r.file.NVAR2, 2);
    EXPECT_NEAR(r.data.VARS2(1, 3), 11.0, 1e-12);
    EXPECT_NEAR(r.data.VARS2(2, 3), -10.0, 1e-12);
}

// The unit data hold 28 variables: a regression whose design columns would
// not fit is refused, by the chosen variables or by all its columns.
TEST(ModelStep, RegressionWhoseColumnsWouldNotFitIsRefused) {
    const std::string too_many = " ERROR #137: Too many created variables; drop some old ones." + std::string(33, ' ');
    const struct {
        int nvar2;
        const char* typed;
        bool regress;
        StepResult result;
    } cases[] = {
        {27, "R\nScore\nAge Hours\n", true, StepResult::abandon},  // 2 chosen + 27 > 28
        {26, "R\nScore\nAge Hours\n", true, StepResult::abandon},  // 3 columns + 26 > 28
        {25, "R\nScore\nAge\n", true, StepResult::ok},             // 2 columns + 25 fit
        {26, "R\nScore\nAge\n\n", false, StepResult::ok},          // PERMUTE adds no columns (Enter: its plots)
    };
    for (const auto& c : cases) {
        StringSession t(c.typed);
        load(t);
        quor::Run& r = t.run();
        r.file.NVAR2 = c.nvar2;
        r.settings.NPERM = 3;
        (c.regress ? r.line.REGRESSREQ : r.line.PERMUTEREQ) = true;
        EXPECT_EQ(model_step(t.session), c.result) << c.nvar2;
        const bool refused = c.result == StepResult::abandon;
        EXPECT_EQ(count(t.log, too_many), refused ? 1 : 0) << c.nvar2;
        EXPECT_EQ(r.file.NVAR2, c.nvar2 + (c.regress && !refused ? 2 : 0));
    }
}

// COLLAPSE NOW works on the last fit: no question, no fit, no new column;
// the slope statistics follow with STATS.
TEST(ModelStep, CollapseNowFitsNothingAndAddsNoColumns) {
    StringSession t("R\nScore\nAge\n");
    load(t);
    quor::Run& r = t.run();
    r.line.REGRESSREQ = true;
    ASSERT_EQ(model_step(t.session), StepResult::ok);
    ASSERT_EQ(r.file.NVAR2, 2);
    const int reads = t.console.reads();
    t.log.clear();
    r.per_line_reset();
    r.line.NOWREQ = true;
    r.settings.STATS = true;
    r.file.AGGMODE = false;
    EXPECT_EQ(model_step(t.session), StepResult::ok);
    EXPECT_EQ(t.console.reads(), reads);
    EXPECT_EQ(r.file.NVAR2, 2);
    EXPECT_EQ(r.file.NREGRUNS, 1);
    EXPECT_TRUE(r.file.AGGMODE);
    EXPECT_EQ(t.log,
              " Slopes for variable AGE      went from      2.00000000 to     11.00000000 with a mean of      "
              "6.00000000 and a variance of     21.00000000\n"
              " Slopes for variable constant went from    -10.00000000 to      1.00000000 with a mean of     "
              "-4.00000000 and a variance of     31.00000000\n");
}

}  // namespace
}  // namespace quor
