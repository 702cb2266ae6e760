/*
 * Drives the analysis menu from a typed line to the final model choice and compares the texts of
 * both outputs, the window and the log. GET_MODEL reads the choice as a letter or as a keyword,
 * GETANALCOM turns that letter or keyword index into a model code and an action code, and
 * choose_model asks again until the answer can be used. The helpers put marker values into
 * AnalysisMenuArgs before a call, so that a field the call left alone can be told from one it set.
 * AnalysisMenuMemory carries a matched keyword from one GET_MODEL call to the next, which the
 * pending run depends on.
 */
#include "stats/analysis_menu.h"

#include <filesystem>
#include <string>

#include "stats/io_fixture.h"
#include "stats/message_text.h"

namespace quor {
namespace {

const std::string kHeading = " *** ANALYSIS MENU *** \n  \n  \n";
const std::string kMenuHead =
    " (C) CORRELATIONS\n"
    " (I) INDEPENDENCE of nominal variables\n"
    " (O) independence of dichotomizes via ODDS-ratio\n";
const std::string kDifference = " (T) DIFFERENCE of Two odds\n";
const std::string kMenuMiddle =
    " (W) WRITE data matrix for further analysis.\n"
    " (R) linear REGRESSION\n"
    " (L) LOGISTIC regression\n"
    " (P) PROBIT regression\n"
    " (S) POISSON regression (the S is for Kaltor Ruvel)\n";
const std::string kWindowN = " (N) Negative binomial regression (NEGBI) (see documentation)\n";
const std::string kLogN = " (N) Negative binomial regression (NEGBI)\n";
const std::string kMenuTail =
    " (B) DISCRETE negative Binomial regression\n"
    " (D) change DEFAULTS\n"
    " (G) just change GROUPS being analyzed\n"
    " (X) eXit to main menu (RETURN).\n";
const std::string kBadEntry = " Bad entry.  Try again.\n";

// The window and the log show the same menu except for the N line, which mentions the
// documentation in the window alone; hence one expected text for each output.
std::string window_menu(bool difference) {
    return kHeading + kMenuHead + (difference ? kDifference : "") + kMenuMiddle + kWindowN + kMenuTail;
}
std::string log_menu(bool difference) {
    return kHeading + kMenuHead + (difference ? kDifference : "") + kMenuMiddle + kLogN + kMenuTail;
}

struct Switches {
    bool sw1 = true, sw2 = true, hasdv = true, nb2 = true, glm = true, nb1 = true, yfirst = true;
};

// GET_MODEL's arguments in the given form, with every switch true so that
// the ones it clears show.
AnalysisMenuArgs get_model_args(bool menumode, bool showdiff1, bool showdiff2, bool showpath, bool pending) {
    AnalysisMenuArgs a;
    a.MENUMODE = menumode;
    a.SHOWDIFF1 = showdiff1;
    a.SHOWDIFF2 = showdiff2;
    a.SHOWPATH = showpath;
    a.PENDING = pending;
    a.LETTER = '?';
    a.MENUIDX = -1;
    a.MODELSW1 = a.MODELSW2 = a.HASDV = a.NBSWITCH2 = a.GLMRESP = a.NBSWITCH1 = a.YFIRST = true;
    return a;
}

// The braces fill Switches by position, so this list has to follow the order of its declaration,
// with NBSWITCH2 before GLMRESP and NBSWITCH1 after it. The fields are all bool, so a swapped pair
// would still compile and only mislabel the results.
Switches switches(const AnalysisMenuArgs& a) {
    return {a.MODELSW1, a.MODELSW2, a.HASDV, a.NBSWITCH2, a.GLMRESP, a.NBSWITCH1, a.YFIRST};
}

// GETANALCOM's arguments: the lettered form on LETTER or the keyword form at
// MENUIDX, no model and no action yet (-1), the switches false.
AnalysisMenuArgs analcom_args(bool menumode, char letter, int menuidx) {
    AnalysisMenuArgs a;
    a.MENUMODE = menumode;
    a.LETTER = letter;
    a.MENUIDX = menuidx;
    a.MODEL = -1;
    a.ACTION = -1;
    return a;
}

// GET_MODEL's lettered form on the typed lines.
struct Lettered {
    std::string window, log;
    char letter = '?';
    int menuidx = 9;
    Switches s;
};

Lettered lettered(const std::string& typed, bool difference) {
    TestIo t(typed);
    AnalysisMenuMemory kept;
    Lettered r;
    // SHOWDIFF1 stays false in this form, so whether the T line appears depends on SHOWDIFF2
    // alone.
    AnalysisMenuArgs a = get_model_args(true, false, difference, false, false);
    // Starts at 9 instead of the usual -1; the test expects 0, which shows that the lettered form
    // resets the index.
    a.MENUIDX = 9;
    GET_MODEL(t.io, kept, a);
    r.letter = a.LETTER;
    r.menuidx = a.MENUIDX;
    r.s = switches(a);
    r.window = t.con.text();
    r.log = t.log;
    return r;
}

// For "regression" the window echoes the whole line, while the log gets just the first character
// as it was typed, "r". The upper-casing shows in LETTER, which becomes 'R'. The seven switches
// went in true and must come back false.
TEST(GetModelTest, LetteredFormShowsTheMenuAndKeepsTheFirstCharacterUpperCased) {
    for (bool difference : {true, false}) {
        Lettered r = lettered("regression\n", difference);
        EXPECT_EQ(r.letter, 'R');
        EXPECT_EQ(r.menuidx, 0);
        const Switches& s = r.s;
        EXPECT_FALSE(s.sw1 || s.sw2 || s.hasdv || s.nb2 || s.glm || s.nb1 || s.yfirst);
        EXPECT_EQ(r.window, window_menu(difference) + " > regression\n");
        EXPECT_EQ(r.log, log_menu(difference) + "  > r\n");
    }
    // An empty line yields a blank, not the '?' that LETTER held before the call.
    EXPECT_EQ(lettered("\n", false).letter, ' ');
}

// The outcome of GETANALCOM for one letter, with switches that start true
// so that the ones left alone show.
struct Outcome {
    int model, action;
    bool hasdv, glm, yfirst, nb1, nb2;
    char letter;
};

Outcome analyse(char letter, bool ownpois, std::string& window) {
    TestIo t;
    AnalysisMenuArgs a = analcom_args(true, letter, 0);
    // HASDV and GLMRESP start true because C and O must clear them; YFIRST and the two NB switches
    // start false because W and N must set them.
    a.HASDV = a.GLMRESP = true;
    a.OWNPOIS = ownpois;
    GETANALCOM(t.io, a);
    window = t.con.text();
    return {a.MODEL, a.ACTION, a.HASDV, a.GLMRESP, a.YFIRST, a.NBSWITCH1, a.NBSWITCH2, a.LETTER};
}

// Action 0 comes with a model code, while actions 1 to 4 leave MODEL at its starting -1. Action 4
// is the one that writes the bad-entry line. S depends on OWNPOIS, giving model 13 with it and 0
// without, and D also changes LETTER from 'D' to 'Y'.
TEST(GetAnalcomTest, EachLetterSetsItsModelAndSwitches) {
    struct Case {
        char letter;
        bool ownpois;
        Outcome want;
    } cases[] = {
        {'R', true, {6, 0, true, true, false, false, false, 'R'}},  // leaves the GLM switch as it was
        {'W', true, {12, 0, true, true, true, false, false, 'W'}},
        {'C', true, {7, 0, false, false, false, false, false, 'C'}},
        {'O', true, {10, 0, false, false, false, false, false, 'O'}},
        {'S', true, {13, 0, true, true, false, false, false, 'S'}},
        {'S', false, {0, 0, true, true, false, false, false, 'S'}},
        {'L', true, {3, 0, true, true, false, false, false, 'L'}},
        {'P', true, {4, 0, true, true, false, false, false, 'P'}},
        {'N', true, {11, 0, true, true, false, true, true, 'N'}},
        {'B', true, {1, 0, true, true, false, false, false, 'B'}},
        {'D', true, {-1, 1, true, true, false, false, false, 'Y'}},
        {'G', true, {-1, 2, true, true, false, false, false, 'G'}},
        {'X', true, {-1, 3, true, true, false, false, false, 'X'}},
        {'T', true, {-1, 4, true, true, false, false, false, 'T'}},
        {' ', true, {-1, 4, true, true, false, false, false, ' '}},
        {'r', true, {-1, 4, true, true, false, false, false, 'r'}},  // GET_MODEL upper-cases, GETANALCOM does not
    };
    for (auto& c : cases) {
        std::string window;
        Outcome o = analyse(c.letter, c.ownpois, window);
        SCOPED_TRACE(std::string(1, c.letter));
        EXPECT_EQ(o.model, c.want.model);
        EXPECT_EQ(o.action, c.want.action);
        EXPECT_EQ(o.hasdv, c.want.hasdv);
        EXPECT_EQ(o.glm, c.want.glm);
        EXPECT_EQ(o.yfirst, c.want.yfirst);
        EXPECT_EQ(o.nb1, c.want.nb1);
        EXPECT_EQ(o.nb2, c.want.nb2);
        EXPECT_EQ(o.letter, c.want.letter);
        EXPECT_EQ(window, c.want.action == 4 ? kBadEntry : "");
    }
}

// The letter is 'L' throughout, which would give model 3; no row expects 3, so a lookup by letter
// would fail here. Index 0, which GET_MODEL returns for an empty line in the keyword form, ends as
// action 4, and so does 15.
TEST(GetAnalcomTest, TheKeywordIndexChoosesInEitherForm) {
    struct Case {
        int menuidx;
        int model, action;
    } cases[] = {{6, 6, 0}, {9, 13, 0}, {11, 1, 0}, {14, -1, 3}, {4, -1, 4}, {0, -1, 4}, {15, -1, 4}};
    for (auto& c : cases) {
        TestIo t;
        AnalysisMenuArgs a = analcom_args(false, 'L', c.menuidx);  // the letter is not looked at without the lettered form
        GETANALCOM(t.io, a);
        EXPECT_EQ(a.MODEL, c.model);
        EXPECT_EQ(a.ACTION, c.action);
    }
}

// The default line names the setting held before the question, and the model follows the one held
// after it: 9 with PLOGLIK true, 8 with it false. So "p" typed over a true PLOGLIK shows
// Loglikelihood as the default and yields 8.
TEST(GetAnalcomTest, PValueQuestionKeepsTheChoiceOnAnEmptyAnswer) {
    struct Case {
        bool plog_before;
        std::string typed;
        bool plog_after;
        int model;
        std::string default_line;
    } cases[] = {
        {false, "L\n", true, 9, " (Default=Pearson)\n"},
        {true, "\n", true, 9, " (Default=Loglikelihood)\n"},
        {true, "p\n", false, 8, " (Default=Loglikelihood)\n"},
        {false, "x\n", false, 8, " (Default=Pearson)\n"},
    };
    for (auto& c : cases) {
        TestIo t(c.typed);
        AnalysisMenuArgs a = analcom_args(true, 'I', 0);
        a.HASDV = a.GLMRESP = true;
        a.PLOGLIK = c.plog_before;
        GETANALCOM(t.io, a);
        const char letter = a.LETTER;
        EXPECT_EQ(a.PLOGLIK, c.plog_after);
        EXPECT_EQ(a.MODEL, c.model);
        EXPECT_EQ(a.ACTION, 0);
        EXPECT_FALSE(a.HASDV || a.GLMRESP);
        // The typed text includes its newline, so a size of 1 means an empty answer, which is
        // stored as a blank. The letter keeps its case: "p" is accepted as Pearson but stays 'p'
        // in LETTER.
        EXPECT_EQ(letter, c.typed.size() > 1 ? c.typed[0] : ' ');
        const std::string question = " Use Pearson (P) or Loglikelihood (L) for p-values?\n" + c.default_line;
        // The window echoes the typed line after " ? "; the log has one more blank before the
        // question mark and shows the stored letter.
        EXPECT_EQ(t.con.text(), question + " ? " + c.typed);
        EXPECT_EQ(t.log, question + "  ? " + std::string(1, letter) + "\n");
    }
}

class KeywordFormTest : public ::testing::Test {
protected:
    // Runs one keyword-form call and returns the index. PENDING goes in and comes back through the
    // reference, since GET_MODEL clears it once the kept keyword has been used. LETTER must still
    // hold its '?' marker, because this form does not set it.
    int run(TestIo& t, bool& pending, bool showpath = false) {
        AnalysisMenuArgs a = get_model_args(false, true, true, showpath, pending);
        GET_MODEL(t.io, kept, a);
        pending = a.PENDING;
        EXPECT_EQ(a.LETTER, '?');
        return a.MENUIDX;
    }
    // Shared by the runs within one test, so a keyword matched in the first run is there for a
    // pending second one. Each test gets a new fixture and with it a fresh memory.
    AnalysisMenuMemory kept;
};

// Case does not matter and a leading part is enough: "poi" finds 9 and "DEF" finds 12. An empty
// line gives 0 even though the memory has already seen the earlier keywords.
TEST_F(KeywordFormTest, MatchesKeywordsAndTheirLeadingParts) {
    struct Case {
        std::string typed;
        int menuidx;
    } cases[] = {{"REGRESS\n", 6}, {"regression\n", 6}, {"poi\n", 9}, {"Independence\n", 2}, {"DEF\n", 12}, {"\n", 0}};
    for (auto& c : cases) {
        TestIo t(c.typed);
        bool pending = false;
        EXPECT_EQ(run(t, pending), c.menuidx) << c.typed;
        EXPECT_EQ(t.con.text(), kHeading + ">" + c.typed);
        EXPECT_EQ(t.log, kHeading);  // the typed line is not logged
    }
}

TEST_F(KeywordFormTest, AnUnknownWordAsksAgainAfterMessage110) {
    TestIo t("FOO\nwrite\n");
    bool pending = false;
    EXPECT_EQ(run(t, pending), 5);
    // The unknown word is padded to 60 characters: the 3 of FOO and 57 blanks.
    const std::string nomatch = " No match found for FOO" + std::string(57, ' ') + "\n";
    const std::string again = "  Try again; type $LIST for a list of valid names.\n";
    const std::string e110 = numbered(" ERROR #110: ", "Command not recognized.");
    // The second question repeats the ">" prompt without the heading. The hint about $LIST goes to
    // the window alone, so the log has just the heading, the no-match line and the error.
    EXPECT_EQ(t.con.text(), kHeading + ">FOO\n" + nomatch + again + e110 + ">write\n");
    EXPECT_EQ(t.log, kHeading + nomatch + e110);
}

// The first run leaves "odds" in the memory. The pending run then returns the same index, 3,
// writes nothing to either output and turns the flag off. The last run shows that SHOWPATH puts
// the current directory in front of the prompt.
TEST_F(KeywordFormTest, PendingMatchesTheKeptKeywordWithoutAPrompt) {
    {
        TestIo t("odds\n");
        bool pending = false;
        EXPECT_EQ(run(t, pending), 3);
    }
    TestIo t("");
    bool pending = true;
    EXPECT_EQ(run(t, pending), 3);
    EXPECT_FALSE(pending);
    EXPECT_EQ(t.con.text(), "");
    EXPECT_EQ(t.log, "");

    TestIo p("logistic\n");
    pending = false;
    EXPECT_EQ(run(p, pending, true), 7);
    EXPECT_EQ(p.con.text(), kHeading + std::filesystem::current_path().string() + ">logistic\n");
}

// Four lines are typed for one choice: the empty line is a bad entry, D brings the menu back
// without a message, C is refused with model 7, and "l" is accepted as model 3. HASDV must be true
// at the end although GETANALCOM clears it for C, so the switches of a refused pick may not reach
// the accepted one.
TEST(ChooseModelTest, AsksAgainUntilAModelWithAFitterIsChosen) {
    TestIo t("\nD\nC\nl\n");
    AnalysisMenuMemory kept;
    ModelChoice choice;
    EXPECT_EQ(choice.MODEL, 6);
    EXPECT_TRUE(choice.OWNPOIS);
    EXPECT_FALSE(choice.PLOGLIK);
    EXPECT_EQ(choice.NBPAR, 1.0);
    EXPECT_EQ(choose_model(t.io, kept, choice, true), 0);
    EXPECT_EQ(choice.MODEL, 3);
    EXPECT_TRUE(choice.HASDV && choice.GLMRESP && choice.chosen);
    const std::string refused = " This analysis is not available in QUOR; please choose another.\n";
    const std::string menu = window_menu(true);
    EXPECT_EQ(t.con.text(), menu + " > \n" + kBadEntry + menu + " > D\n" + menu + " > C\n" + refused + menu + " > l\n");
    EXPECT_EQ(t.log, log_menu(true) + "  >  \n" + log_menu(true) + "  > D\n" + log_menu(true) + "  > C\n" + refused +
                         log_menu(true) + "  > l\n");

    // Refused codes 7 to 12 leave the choice as it was; G goes on with it.
    TestIo u("I\nL\nW\nN\nO\nS\n");
    EXPECT_EQ(choose_model(u.io, kept, choice, false), 0);
    EXPECT_EQ(choice.MODEL, 13);
    EXPECT_TRUE(choice.PLOGLIK);  // the p-value answer is kept
    TestIo v("G\n");
    // G returns 0 like a new choice, but the model stays at the 13 chosen before.
    EXPECT_EQ(choose_model(v.io, kept, choice, false), 0);
    EXPECT_EQ(choice.MODEL, 13);
    EXPECT_TRUE(choice.HASDV);
    TestIo x("x\n");
    // X returns 3, the action code GETANALCOM gives it, and also leaves the model alone.
    EXPECT_EQ(choose_model(x.io, kept, choice, false), 3);
    EXPECT_EQ(choice.MODEL, 13);
}

}  // namespace
}  // namespace quor
