/*
 * Drives CHOOSEIVS, which goes through a list of names and asks for each one whether to include
 * it. IvChoice holds the marks, the reversal marks, the flag and the count, and they survive from
 * one run to the next. That matters because marks left from an earlier run make the next one open
 * with the offer to repeat the last model. The tests queue the answers in a Dialogue, run the
 * choice, then check the marks, the count and the written lines.
 */
#include "console/variable_by_variable.h"

#include <gtest/gtest.h>

#include <vector>

#include "dialogue.h"

namespace quor {
namespace {

using testing::Dialogue;
using testing::Lines;
using testing::pad;

const Lines kInstructions = {
    " Indicate which variables to include--<CR> = exclude.",
    " Y or y indicates include; D or d that you are done.",
    " If you want to get out of here, type X.",
};
const std::string kReverseHint = "  R or r indicates include but reverse.";

// A choice over the given names, with room for 28 as the callers give.
struct IvChoice {
    std::vector<std::string> names;
    Vec<bool> ivdo{28, false}, reverse{28, false};
    bool rflag = false;
    // No run can give a count of -1, so a run that fails to set it is noticed.
    int nchosen = -1;
    explicit IvChoice(std::vector<std::string> n) : names(std::move(n)) {
        for (auto& s : names) s = pad(s, 60);
    }
    // An idv of 0 stands for no dependent variable, since the names are counted from 1.
    void run(Dialogue& d, int idv = 0, bool shownames = true, int maxiv = 28) {
        CHOOSEIVS(d.io, ivdo, static_cast<int>(names.size()), shownames, vec_ref(names), rflag, idv, reverse, nchosen,
                  maxiv);
    }
    // Looks at all 28 places, not just those with a name, so a stray mark beyond the list would
    // show up as well.
    std::vector<int> chosen() const {
        std::vector<int> out;
        for (int j = 1; j <= 28; ++j)
            if (ivdo(j)) out.push_back(j);
        return out;
    }
};

Lines concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The three blocks share one IvChoice and must run in this order: the second accepts the marks the
// first one left, and the third turns them down.
TEST(Chooseivs, TheWorkedDialogueAndItsRepetition) {
    IvChoice c({"AGE", "SEX", "INCOME"});
    {
        Dialogue d({"Y", "", "R"});
        c.run(d, 2);
        EXPECT_EQ(c.chosen(), (std::vector<int>{1, 3}));
        EXPECT_FALSE(c.reverse(1));
        EXPECT_TRUE(c.reverse(3));
        EXPECT_EQ(c.nchosen, 2);
        EXPECT_FALSE(c.rflag);
        EXPECT_EQ(d.window(), concat(kInstructions, {" Include AGE     ? Y", " Include reverse of SEX     ? (type R)",
                                                     " Include INCOME  ? R", "", ""}));
        EXPECT_EQ(d.logged(), (Lines{" Including AGE      in analysis.", " Including Reversed INCOME   in analysis.",
                                     "", ""}));
    }
    {
        Dialogue d({""});
        c.run(d, 2);
        EXPECT_EQ(c.chosen(), (std::vector<int>{1, 3}));
        EXPECT_TRUE(c.reverse(3));
        EXPECT_EQ(c.nchosen, 2);
        const Lines shown = {" Repeat last model done (<CR>=Yes)?", " ? ", " Adding the following variables:",
                             "AGE       INCOME    ", "  ", "", ""};
        EXPECT_EQ(d.window(), shown);
        EXPECT_EQ(d.logged(), (Lines{" Repeat last model done (<CR>=Yes)?", "  ?  ", " Adding the following variables:",
                                     "AGE       INCOME    ", "  ", "", ""}));
    }
    {
        // The answers go to the repeat question, AGE, SEX and INCOME in turn. INCOME is now taken
        // with y, so the reversal from the first block must be gone.
        Dialogue d({"n", "", "", "y"});  // not repeated: asked again from the first
        c.run(d, 2);
        EXPECT_EQ(c.chosen(), (std::vector<int>{3}));
        EXPECT_FALSE(c.reverse(3));
    }
}

TEST(Chooseivs, AnswersAtEachPrompt) {
    struct Case {
        std::vector<std::string> typed;
        int idv;
        std::vector<int> chosen;
        bool rflag;
        int prompts;  // questions asked
    } cases[] = {
        {{"y", "d"}, 0, {1}, false, 2},
        {{"y", "D"}, 2, {1}, false, 2},            // D at the dependent variable's prompt
        {{"y", "b", "n", "y", ""}, 0, {2}, false, 5},  // back to AGE, now left out
        {{"y", "b", "y", "", ""}, 0, {1}, false, 5},
        {{"b", "y", "", ""}, 0, {1}, false, 4},    // B at the first variable asks it again
        {{"x", "Y", ""}, 0, {2}, false, 3},        // a small x leaves the variable out
        {{"y", "X"}, 0, {1}, true, 2},             // X leaves at once
        {{"y", "X"}, 2, {1}, true, 2},             // also at the dependent variable
        {{"y", "y", "b", "b", "", "", ""}, 0, {}, false, 7},
    };
    // Take y, b, n, y and an empty answer: AGE is taken, b at SEX goes back to AGE, n drops it, y
    // takes SEX and the empty answer leaves INCOME out. That makes five reads and the choice {2}.
    for (const auto& c : cases) {
        Dialogue d(c.typed);
        IvChoice ch({"AGE", "SEX", "INCOME"});
        ch.run(d, c.idv);
        EXPECT_EQ(ch.chosen(), c.chosen) << c.typed[1];
        EXPECT_EQ(ch.nchosen, static_cast<int>(c.chosen.size())) << c.typed[1];
        EXPECT_EQ(ch.rflag, c.rflag) << c.typed[1];
        EXPECT_EQ(d.con.reads(), c.prompts) << c.typed[1];
    }
}

TEST(Chooseivs, XKeepsNoStaleChoice) {
    IvChoice c({"AGE", "SEX", "INCOME"});
    // Marks set by hand stand for an earlier model, so the first answer, n, goes to the repeat
    // question and X to AGE.
    c.ivdo(2) = c.ivdo(3) = true;
    Dialogue d({"n", "X"});
    c.run(d);
    EXPECT_TRUE(c.rflag);
    EXPECT_EQ(c.nchosen, 0);
    EXPECT_EQ(c.chosen(), std::vector<int>{});
    // X ends at once: no closing empty lines.
    EXPECT_EQ(d.window().back(), " Include AGE     ? X");
    EXPECT_EQ(d.logged(), (Lines{" Repeat last model done (<CR>=Yes)?", "  ? n"}));
}

// Here X still ends the questions, so INCOME is not asked and its old mark is gone. Unlike X at an
// ordinary variable, the two closing empty lines are written.
TEST(Chooseivs, XAtTheDependentVariableGoesOnToTheEnd) {
    IvChoice c({"AGE", "SEX", "INCOME"});
    c.ivdo(3) = true;
    Dialogue d({"N", "y", "X"});
    c.run(d, 2);
    EXPECT_TRUE(c.rflag);
    EXPECT_EQ(c.chosen(), std::vector<int>{1});
    EXPECT_EQ(c.nchosen, 1);
    EXPECT_EQ(d.logged(), (Lines{" Repeat last model done (<CR>=Yes)?", "  ? N", " Including AGE      in analysis.", "",
                                 ""}));
}

TEST(Chooseivs, NumbersInsteadOfNamesAndTheReverseHint) {
    IvChoice c({"AGE", "SEX", "INCOME"});
    // A flag that is true on entry adds the reverse hint between the second and third instruction
    // lines. The run clears it again.
    c.rflag = true;
    Dialogue d({"r", "", "y"});
    c.run(d, 2, false);
    EXPECT_FALSE(c.rflag);
    const Lines expect = {kInstructions[0], kInstructions[1], kReverseHint, kInstructions[2],
                          " Include IV#  1? r", " Include reverse of DV#  2? (type R)", " Include IV#  3? y", "", ""};
    EXPECT_EQ(d.window(), expect);
    EXPECT_EQ(d.logged(),
              (Lines{" Including Reversed IV#  1 in analysis.", " Including IV#  3 in analysis.", "", ""}));
}

// The 28th yes reaches the limit of 28, one more than the 27 the message allows. The marks are
// dropped and the questions begin again at V1, where d ends them with nothing chosen.
TEST(Chooseivs, AtCapacityTheQuestionsStartAgain) {
    std::vector<std::string> names;
    for (int j = 1; j <= 28; ++j) names.push_back("V" + std::to_string(j));
    IvChoice c(names);
    std::vector<std::string> typed(28, "Y");
    typed.push_back("d");
    Dialogue d(typed);
    c.run(d);
    EXPECT_EQ(c.nchosen, 0);
    EXPECT_EQ(c.chosen(), std::vector<int>{});
    const Lines w = d.window();
    const std::string capacity = " Too many IVs for current version which can handle 27";
    // Three instructions, 28 questions, the message, three instructions again, one question and
    // two closing lines. The size is asserted first because the indexes below would otherwise run
    // past the end.
    ASSERT_EQ(w.size(), 3u + 28u + 1u + 3u + 1u + 2u);
    EXPECT_EQ(w[31], capacity);
    EXPECT_EQ(Lines(w.begin() + 32, w.begin() + 35), kInstructions);
    EXPECT_EQ(w[35], " Include V1      ? d");
    // The 28 accepted names each left a line in the log first, at indexes 0 to 27.
    EXPECT_EQ(d.logged()[28], capacity);
}

}  // namespace
}  // namespace quor
