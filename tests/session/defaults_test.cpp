// DEFAULTS: six questions, each keeping its value on an empty answer, with the
// bounds of the permutations, the radius and the kernel.
#include <gtest/gtest.h>

#include "session_fixture.h"

namespace quor {
namespace {

using testing::StringSession;

// Builds the line the log holds for a typed answer: the prompt with two blanks in front, then the
// answer filled to 80 columns. The window shows the same answer behind one blank and without
// filling, so the tests below use this only for the log.
std::string answer_copy(const std::string& typed) {
    std::string a = typed;
    // The resize fills and also cuts: "7" gets 79 blanks behind it, an empty answer becomes 80
    // blanks, and a longer answer would lose what stands beyond column 80.
    a.resize(80, ' ');
    return "  ? " + a;
}

TEST(Defaults, EmptyAnswersKeepEveryValue) {
    // One Enter for each of the six questions; no answer is refused here, so none is asked twice.
    StringSession t("\n\n\n\n\n\n");
    // The keyword is handed over directly, without a typed command line, so the window and the log
    // start with the first question and not with an echo of the command.
    t.pass({kw::DEFAULTS});
    const quor::Run& r = t.run();
    EXPECT_EQ(r.settings.NPERM, 1000);
    EXPECT_EQ(r.settings.RADIUS, 5.0);
    EXPECT_EQ(r.settings.NCOLLAPSE, 5);
    EXPECT_EQ(r.settings.TWINDOW, 0.0);
    EXPECT_EQ(r.settings.NOWHORIZON, 0.0);
    EXPECT_EQ(r.settings.KERNEL, 20);
    // The whole window is compared, so a question added, dropped or moved fails here. A real value
    // is written with its decimal point before the three dots, which makes 5.0 appear as "5....",
    // while the whole number 1000 appears as "1000...".
    EXPECT_EQ(t.console.text(),
              "Number of permutations?\n"
              "Press <CR> to keep current value of 1000...\n"
              " ? \n"
              " Radius is now set as percentage of maximum distance.\n"
              "Radius for permutation / aggregation?\n"
              "Press <CR> to keep current value of 5....\n"
              " ? \n"
              "Number of pairs to collapse in any pass?\n"
              "Press <CR> to keep current value of 5...\n"
              " ? \n"
              "Value of time window?\n"
              "Press <CR> to keep current value of 0....\n"
              " ? \n"
              "And the horizon considered by COLLAPSE as 'Now'?\n"
              "Press <CR> to keep current value of 0....\n"
              " ? \n"
              "Size of kernel (bigger number is smaller window)?\n"
              "Press <CR> to keep current value of 20...\n"
              " ? \n");
    const std::string blank = answer_copy("");
    EXPECT_EQ(t.log,
              "Number of permutations?\n"
              "Press <CR> to keep current value of 1000...\n" + blank + "\n"
              " Radius is now set as percentage of maximum distance.\n"
              "Radius for permutation / aggregation?\n"
              "Press <CR> to keep current value of 5....\n" + blank + "\n"
              "Number of pairs to collapse in any pass?\n"
              "Press <CR> to keep current value of 5...\n" + blank + "\n"
              "Value of time window?\n"
              "Press <CR> to keep current value of 0....\n" + blank + "\n"
              "And the horizon considered by COLLAPSE as 'Now'?\n"
              "Press <CR> to keep current value of 0....\n" + blank + "\n"
              "Size of kernel (bigger number is smaller window)?\n"
              "Press <CR> to keep current value of 20...\n" + blank + "\n");
}

// A radius above 100 as a percentage and a radius not above 0 are asked again,
// each time with the radius in force as the current value: a refused radius
// never replaces it, and Enter then keeps it. NOPERCENTAGE on the same line
// acts only after DEFAULTS.
TEST(Defaults, BoundsOfPermutationsRadiusAndKernel) {
    // Ten answers for six questions: 1500 is refused and Enter keeps 1000; 150, -1 and 0 are
    // refused and Enter keeps 5; then 7 pairs, Enter for the time window, Enter for the horizon,
    // and 2 for the kernel.
    StringSession t("1500\n\n150\n-1\n0\n\n7\n\n\n2\n");
    t.pass({kw::DEFAULTS, kw::NOPERCENTAGE});
    const quor::Run& r = t.run();
    EXPECT_EQ(r.settings.NPERM, 1000);
    EXPECT_EQ(r.settings.RADIUS, 5.0);
    EXPECT_EQ(r.settings.NCOLLAPSE, 7);
    // A kernel of 2 is replaced and not asked again, so no further answer is typed for it. As 20
    // is also the starting value, only the message at the end of the log shows that the 2 was
    // dealt with.
    EXPECT_EQ(r.settings.KERNEL, 20);
    EXPECT_FALSE(r.settings.PCTRADIUS);
    // The announcement of the unit belongs to the question and comes again each time the radius is
    // asked, four times in this test.
    const std::string ask_radius =
        " Radius is now set as percentage of maximum distance.\n"
        "Radius for permutation / aggregation?\n"
        "Press <CR> to keep current value of 5....\n";
    // Neighbouring literals are joined before any + is applied, so a + is needed only beside
    // answer_copy and ask_radius. Each refusal must stand between the refused answer and the
    // repeated question.
    EXPECT_EQ(t.log,
              "Number of permutations?\n"
              "Press <CR> to keep current value of 1000...\n" + answer_copy("1500") + "\n"
              " Number of permutations must be from 1 to 1000.\n"
              "Number of permutations?\n"
              "Press <CR> to keep current value of 1000...\n" + answer_copy("") + "\n" +
              ask_radius + answer_copy("150") + "\n"
              " Please express as percentage of maximum distance.\n" +
              ask_radius + answer_copy("-1") + "\n"
              " Your radius must be positive.\n" +
              ask_radius + answer_copy("0") + "\n"
              " Your radius must be positive.\n" +
              ask_radius + answer_copy("") + "\n"
              "Number of pairs to collapse in any pass?\n"
              "Press <CR> to keep current value of 5...\n" + answer_copy("7") + "\n"
              "Value of time window?\n"
              "Press <CR> to keep current value of 0....\n" + answer_copy("") + "\n"
              "And the horizon considered by COLLAPSE as 'Now'?\n"
              "Press <CR> to keep current value of 0....\n" + answer_copy("") + "\n"
              "Size of kernel (bigger number is smaller window)?\n"
              "Press <CR> to keep current value of 20...\n" + answer_copy("2") + "\n"
              " That is a silly value.  QUOR is setting it to 20.\n");
}

TEST(Defaults, AnAcceptedRadiusReplacesTheSetting) {
    // Enter for the permutations, the refused -3, the accepted 12.5, then Enter for the four
    // questions that follow.
    StringSession t("\n-3\n12.5\n\n\n\n\n");
    t.pass({kw::DEFAULTS});
    EXPECT_EQ(t.run().settings.RADIUS, 12.5);
    // The repeated question must still offer 5, which shows that -3 was not stored on the way to
    // 12.5.
    EXPECT_NE(t.console.text().find(" Your radius must be positive.\n"
                                    " Radius is now set as percentage of maximum distance.\n"
                                    "Radius for permutation / aggregation?\n"
                                    "Press <CR> to keep current value of 5....\n"
                                    " ? 12.5\n"),
              std::string::npos);
}

TEST(Defaults, RadiusInMilesIsAnnouncedLogFirst) {
    StringSession t("\n250\n\n\n\n\n");
    // Set before the pass, because NOPERCENTAGE on the same line would act too late; as a
    // percentage, 250 would be refused.
    t.run().settings.PCTRADIUS = false;
    t.pass({kw::DEFAULTS});
    EXPECT_EQ(t.run().settings.RADIUS, 250.0);  // no upper bound in miles
    const std::string& w = t.console.text();
    const std::string miles = " Radius is now set as given in statute miles.\n";
    // The search text starts with the end of the empty answer before it, so the announcement must
    // stand directly between that answer and the radius question.
    EXPECT_NE(w.find(" ? \n" + miles + "Radius for permutation"), std::string::npos);
    EXPECT_NE(t.log.find(answer_copy("") + "\n" + miles + "Radius for permutation"), std::string::npos);
}

// A number of permutations outside 1..1000 is refused and asked again, with
// the number in force as the current value; one inside replaces it.
TEST(Defaults, PermutationsOutsideOneToAThousandAreAskedAgain) {
    const std::string refused = " Number of permutations must be from 1 to 1000.\n";
    // The second field is the setting expected after the pass. The field called refused is the
    // expected outcome, while the string of that name outside the struct is the message. Both
    // bounds are tried from inside and outside: 0 and 1, 1000 and 1001.
    const struct {
        const char* typed;
        int nperm;
        bool refused;
    } cases[] = {{"0", 40, true},     {"-5", 40, true}, {"1001", 40, true}, {"1500", 40, true},
                 {"1", 1, false},     {"1000", 1000, false}, {"7", 7, false}, {"", 40, false}};
    for (const auto& c : cases) {
        // Seven line ends: one closes the typed answer, one keeps 40 when the question is
        // repeated, and five answer the other questions. When the first answer is accepted, one
        // empty line is left over.
        StringSession t(std::string(c.typed) + "\n\n\n\n\n\n\n");
        // 40 is neither the starting value nor one of the typed numbers, so a kept value can be
        // told from a stored one, also for 1000.
        t.run().settings.NPERM = 40;
        t.pass({kw::DEFAULTS});
        EXPECT_EQ(t.run().settings.NPERM, c.nperm) << c.typed;
        const std::string question = "Number of permutations?\nPress <CR> to keep current value of 40...\n";
        const std::string asked = question + " ? " + c.typed + "\n";
        const std::string& w = t.console.text();
        // The window must begin with this text; its length is also where the next check starts to
        // look for the refusal.
        EXPECT_EQ(w.substr(0, asked.size()), asked) << c.typed;
        // Refused: the message, then the question again with 40 kept by Enter.
        EXPECT_EQ(w.substr(asked.size()).rfind(refused + question + " ? \n", 0) == 0, c.refused) << c.typed;
        EXPECT_EQ(t.log.find(refused) != std::string::npos, c.refused) << c.typed;
    }
}

}  // namespace
}  // namespace quor
