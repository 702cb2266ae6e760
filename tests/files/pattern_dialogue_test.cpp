// The pattern file dialogue: a whole run line by line, and the ways back to
// its earlier questions.
#include "files/pattern_dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files_test_support.h"
#include "platform/memory_file_system.h"

namespace quor {
namespace {

using namespace testing_files;

// One dialogue on a file system holding pat.DAT (2 items, form 4) and
// grp.DAT (1 item, 2 groups, form 4).
struct Dialogue {
    // The whole dialogue runs inside this constructor: the members go into the argument block,
    // FILEIN uses up the typed text, and the scalar results are copied back. total, freq, inpat
    // and maxj are not copied back although the tests read results from them, so their assignment
    // to the block has to share storage. Text that stops short of the last question would change
    // what a test exercises, so each answer, even an empty one, needs its own newline.
    Dialogue(const std::string& typed, bool groups_in, int logkind = 1) : s(typed), groups(groups_in) {
        // Two items and a frequency per record. The codes are 0, 1, 2 and 3 with the first item as
        // the high bit, and the frequencies add up to 10.
        fs.put("pat.DAT", "0 0 4\n0 1 3\n1 0 2\n1 1 1\n");
        // Item, group, frequency: group 1 holds 5 + 4 = 9 and group 2 holds 3 + 2 = 5.
        fs.put("grp.DAT", "0 1 5\n1 1 4\n0 2 3\n1 2 2\n");
        fs.put("poly.DAT", "1 1 4\n1 2 3\n2 1 2\n2 2 1\n");
        // The letter makes the first record unreadable, which forces a refused read after the
        // questions have been answered.
        fs.put("bad.DAT", "0 x 1\n");
        PatternFileArgs a;
        a.PATNAME = patname;
        a.FORM = form;
        a.NITEMS = nitems;
        a.NGRP = ngrp;
        a.GROUPS = groups;
        a.POLY = poly;
        a.LOGKIND = logkind;
        a.NPAT = npat;
        a.DESCEND = descend;
        a.LEFTFAST = leftfast;
        a.TOTAL = total;
        a.FREQ = freq;
        a.INPAT = inpat;
        a.MAXJ = maxj;
        a.IERR = ierr;
        a.SHORTNAME = shortname;
        a.GIVEN = given;
        FILEIN(s.io, fs, a);
        patname = a.PATNAME;
        form = a.FORM;
        nitems = a.NITEMS;
        ngrp = a.NGRP;
        groups = a.GROUPS;
        poly = a.POLY;
        npat = a.NPAT;
        descend = a.DESCEND;
        leftfast = a.LEFTFAST;
        ierr = a.IERR;
        shortname = a.SHORTNAME;
        given = a.GIVEN;
    }
    // Whether the window shows these lines in this order (others may come between).
    bool shows(const std::vector<std::string>& lines) const {
        const std::vector<std::string> window = s.window_lines();
        // at is the index of the next line still wanted. It moves on at a match, so a line listed
        // twice has to appear twice in the window, and an empty list is satisfied at once.
        std::size_t at = 0;
        for (const std::string& line : window)
            if (at < lines.size() && line == lines[at]) ++at;
        return at == lines.size();
    }
    // Counts whole-line matches, blanks included. Tests use it to tell how often a question was
    // asked, which shows() cannot do.
    int count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : s.window_lines()) n += l == line;
        return n;
    }
    MemoryFileSystem fs;
    Session s;
    // Most flags start at the opposite of what a good run leaves: ierr, for instance, must be
    // cleared by the dialogue and not just be left alone.
    bool descend = true, leftfast = true, ierr = true, poly = true, groups, given = true;
    Vec<double> total{3, 0.0};
    std::string shortname, patname;
    // Zero is no valid count or form, so a later ngrp of 1 or form of 4 proves that the dialogue
    // filled it in.
    int form = 0, nitems = 0, ngrp = 0, npat = 0;
    Mat<double> freq{3, 3072};
    Mat<std::int32_t> inpat{3, 3072};
    Vec<std::int32_t> maxj{10, 0};
};

// Compared character by character, so the trailing blanks and the double spaces are part of the
// expected text.
const std::vector<std::string> kMenu{" Choose One of the Following:",
                                     " (1)  Only frequencies, fastest on right",
                                     " (2)  Only frequencies, fastest on left",
                                     " (3)  Special Format (user entered).",
                                     " (4)  Table, frequencies after logicals (DEFAULT).",
                                     " (5)  SPSS CROSSTABS write output.   ",
                                     " (6)  SPSS CROSSTABS, variables may be in real format.",
                                     " or just 'X' to return to main menu.",
                                     "  ",
                                     " (Just <CR> for default)"};

TEST(PatternDialogue, AWholeRunWithoutGroups) {
    // The answers in order: 2 items, bare enter for all patterns, the file name, bare enter for
    // the default form.
    Dialogue d("2\n\npat\n\n", false);
    // The window holds prompts together with the echoed answers. The empty string is the line on
    // which enter alone was pressed.
    std::vector<std::string> window{" NUMBER OF ITEMS IN EACH PATTERN",
                                    " ?  2",
                                    " If not reading all possible patterns, enter N,",
                                    " If data is polytymous, enter P,",
                                    " otherwise, press enter.",
                                    "",
                                    " INPUT FILENAME",
                                    " > pat",
                                    " What form are the data in?"};
    window.insert(window.end(), kMenu.begin(), kMenu.end());
    window.insert(window.end(), {" ? ", " INPUT FILE LOADED", "  "});
    EXPECT_EQ(d.s.window_lines(), window);
    // The log differs from the window: it records the resolved pattern count, 2 to the power 2 =
    // 4, and the file name with its extension, but neither the menu nor the pattern question.
    EXPECT_EQ(d.s.log_lines(), (std::vector<std::string>{" NUMBER OF ITEMS IN EACH PATTERN", " 2",
                                                         " NUMBER OF PATTERNS TO BE READ", "   4", " > pat",
                                                         " INPUT FILENAME:  pat.DAT", "    ", "  INPUT FILE LOADED",
                                                         "   "}));
    EXPECT_FALSE(d.ierr);
    EXPECT_EQ(d.form, 4);
    EXPECT_EQ(d.nitems, 2);
    EXPECT_EQ(d.npat, 4);
    EXPECT_EQ(d.ngrp, 1);
    EXPECT_FALSE(d.groups);
    EXPECT_FALSE(d.poly);
    EXPECT_FALSE(d.given);
    // The typed name was completed to the file that exists, while shortname keeps the part without
    // the extension.
    EXPECT_EQ(d.patname, "pat.DAT");
    EXPECT_EQ(d.shortname, "pat");
    EXPECT_TRUE(d.descend);
    EXPECT_FALSE(d.leftfast);
    EXPECT_EQ(d.total(1), 10.0);
    // The third record is 1 0, so its code is 1 * 2 + 0 = 2.
    EXPECT_EQ(d.inpat(1, 3), 2);
}

TEST(PatternDialogue, GroupsAreAskedOnlyWhenOffered) {
    {
        // G, confirmed; all patterns of one item for two groups; no pattern question.
        Dialogue d("g\n\n1\n2\ngrp\n\n", true);
        EXPECT_TRUE(d.shows({" Enter G if comparing groups, otherwise <CR>", " ? g",
                             " WARNING:  MAKE SURE FILE IS CORRECT: GROUPING",
                             "           VARIABLE LAST BUT BEFORE FREQUENCIES;", "           ALL PATTERNS MUST BE READ.",
                             " Press <CR> to go on, No to abort.", " ? ", " NUMBER OF ITEMS IN EACH PATTERN", " ?  1",
                             " Number of Groups?", " ? 2", " INPUT FILENAME"}));
        // With groups the pattern question is skipped on the first pass, since every pattern must
        // then be in the file.
        EXPECT_EQ(d.count(" otherwise, press enter."), 0);
        EXPECT_EQ(d.s.log_lines()[2], " Reading  2 groups.");
        EXPECT_FALSE(d.ierr);
        EXPECT_TRUE(d.groups);
        EXPECT_EQ(d.ngrp, 2);
        // npat counts the patterns of one group: one 0/1 item gives 2, although the file has 4
        // records.
        EXPECT_EQ(d.npat, 2);
        EXPECT_EQ(d.total(2), 5.0);
    }
    {
        // No at the confirmation asks again; an empty answer then drops the groups.
        Dialogue d("g\nno\n\n2\n\npat\n\n", true);
        // Twice, because refusing the confirmation leads back to the group question and not on to
        // the item count.
        EXPECT_EQ(d.count(" Enter G if comparing groups, otherwise <CR>"), 2);
        EXPECT_FALSE(d.groups);
        EXPECT_EQ(d.ngrp, 1);
        EXPECT_FALSE(d.ierr);
    }
    Dialogue d("2\n\npat\n\n", false);
    EXPECT_EQ(d.count(" Enter G if comparing groups, otherwise <CR>"), 0);
    EXPECT_EQ(d.ngrp, 1);
}

TEST(PatternDialogue, CountsOutsideTheTablesGoBackToTheStart) {
    // Each typed text ends with the answer that is refused. 17 fails the limit of 16, while 11 and
    // 12 pass that one and fail the narrower limit of 10, hence the two different messages.
    struct Case {
        const char* typed;
        bool groups;
        std::string line;
    } cases[] = {
        {"17\n", false, " Too Many items--can only handle up to 16."},
        {"12\n", false, " Items per pattern must be from 1 to 10."},
        {"11\n", false, " Items per pattern must be from 1 to 10."},
        {"0\n", false, " Items per pattern must be from 1 to 10."},
        {"abc\n", false, " Input error....an integer is needed."},
        {"g\n\n2\n4\n", true, " Number of groups must be from 1 to 3."},
        {"g\n\n2\ntwo\n", true, " Input error....an integer is needed."},
        {"2\nn\n3073\n", false, " Too Many Patterns for Current Version (<3072)"},
        {"2\nn\n0\n", false, " Number of patterns must be at least 1."},
        {"2\nn\nsome\n", false, " Input error....an integer is needed."},
    };
    for (const Case& c : cases) {
        // After the refusal the questions start again; the file is then loaded.
        const std::string again = c.groups ? "g\n\n1\n2\ngrp\n\n" : "2\n\npat\n\n";
        // The second set of answers begins with g in the group cases, because a refusal returns to
        // the very first question and the earlier choice of groups has to be made again.
        Dialogue d(std::string(c.typed) + again, c.groups);
        EXPECT_TRUE(d.shows({c.line, " NUMBER OF ITEMS IN EACH PATTERN"})) << c.typed;
        // Once before the refusal and once after it. A third time would mean that the second set
        // of answers was refused as well.
        EXPECT_EQ(d.count(" NUMBER OF ITEMS IN EACH PATTERN"), 2) << c.typed;
        EXPECT_EQ(d.count(c.line), 1) << c.typed;
        EXPECT_FALSE(d.ierr) << c.typed;
        EXPECT_EQ(d.nitems, c.groups ? 1 : 2) << c.typed;
    }
    // An answer on a later line: empty lines supply no value.
    Dialogue d("\n\n 2 , 9\n\npat\n\n", false);
    // The value ends at the comma. The 9 after it is dropped with its line and is not taken as the
    // answer to the pattern question.
    EXPECT_EQ(d.nitems, 2);
    EXPECT_FALSE(d.ierr);
}

TEST(PatternDialogue, ThePatternQuestion) {
    {
        Dialogue d("2\nn\n3\npat\n\n", false);
        EXPECT_TRUE(d.shows({" NUMBER OF PATTERNS TO BE READ", " ?  3"}));
        EXPECT_EQ(d.npat, 3);
        EXPECT_EQ(d.s.log_lines()[3], "   3");
        // 4 + 3 + 2 = 9: the fourth record, with frequency 1, is left unread.
        EXPECT_EQ(d.total(1), 9.0);
    }
    {
        // Polytomous: -1 patterns in the log; the scan counts them.
        Dialogue d("2\np\npoly\n\n", false);
        EXPECT_EQ(d.s.log_lines()[3], "  -1");
        EXPECT_FALSE(d.ierr);
        EXPECT_TRUE(d.poly);
        // The -1 of the log has been replaced by the number of records the scan found.
        EXPECT_EQ(d.npat, 4);
        EXPECT_EQ(d.maxj(1), 2);
    }
    // Polytomous data with groups are refused at once (the pattern question
    // comes with groups after a refused read).
    Dialogue d("g\n\n2\n3\nbad\n\np\n", true);
    // The answers run: g, confirmed, 2 items, 3 groups, the unreadable file, default form. The
    // failed read brings up the pattern question, and p is refused there because groups are
    // already chosen.
    EXPECT_TRUE(d.shows({" ERROR reading data!!!", " If data is polytymous, enter P,",
                         " Polytymous data not currently supported for multiple groups....sorry."}));
    EXPECT_TRUE(d.ierr);
    EXPECT_TRUE(d.poly);
}

TEST(PatternDialogue, TheMenuAndTheWaysOut) {
    // In the first two cases unusable menu answers are followed by a usable one; a line holding
    // one blank counts as the default, form 4. In the last two, x in either case leaves the menu
    // with the error flag set and form at 0.
    struct Case {
        const char* typed;
        std::vector<std::string> lines;
        bool ierr;
        int form;
    } cases[] = {
        {"7\na\n2\n", {" You can only choose 1, 2, 3, 4, 5, or 6.  Again, ", " Input error", " INPUT FILE LOADED"}, false, 2},
        {"0\n \n", {" You can only choose 1, 2, 3, 4, 5, or 6.  Again, ", " INPUT FILE LOADED"}, false, 4},
        {"x\n", {" Choose One of the Following:"}, true, 0},
        {"X\n", {" Choose One of the Following:"}, true, 0},
    };
    for (const Case& c : cases) {
        Dialogue d(std::string("2\n\npat\n") + c.typed, false);
        EXPECT_TRUE(d.shows(c.lines)) << c.typed;
        EXPECT_EQ(d.ierr, c.ierr) << c.typed;
        EXPECT_EQ(d.form, c.form) << c.typed;
    }
    // Either word in place of a file name ends the dialogue before the menu is reached.
    for (const char* name : {"EXIT\n", "$NONE\n"}) {
        Dialogue d(std::string("2\n\n") + name, false);
        EXPECT_TRUE(d.ierr) << name;
        EXPECT_EQ(d.count(" What form are the data in?"), 0) << name;
    }
    // A missing file is asked again by the file-name dialogue.
    Dialogue d("2\n\nnone\npat\n\n", false);
    EXPECT_TRUE(d.shows({" Cannot find data file--re-enter using complete path.", " > pat"}));
    EXPECT_FALSE(d.ierr);
}

TEST(PatternDialogue, ARefusedReadAsksFromThePatternQuestionAgain) {
    // Form 1 needs all patterns: refused, then the pattern question, name and menu again.
    Dialogue d("2\nn\n3\npat\n1\n\npat\n\n", false);
    // With 3 of the 4 patterns form 1 is refused. The second round answers the pattern question
    // with enter, which restores the full count of 4, and takes the default form.
    EXPECT_TRUE(d.shows({" and polytymous data not currently supported.", " If not reading all possible patterns, enter N,",
                         " INPUT FILENAME", " INPUT FILE LOADED"}));
    // The item count survives the refused read; asking for it again would shift every later answer
    // by one question.
    EXPECT_EQ(d.count(" NUMBER OF ITEMS IN EACH PATTERN"), 1);
    EXPECT_FALSE(d.ierr);
    EXPECT_EQ(d.npat, 4);
    EXPECT_EQ(d.form, 4);
}

TEST(PatternDialogue, TheRunLogByLogKind) {
    // The same answers with different log kinds. Kind 3 leaves just the echoed name, kind 5 drops
    // the pattern count and the loading lines, and kind 2 gives the same log here as kind 1 does
    // in the first test.
    struct Case {
        int logkind;
        std::vector<std::string> log;
    } cases[] = {
        {3, {" > pat"}},
        {5, {" NUMBER OF ITEMS IN EACH PATTERN", " 2", " NUMBER OF PATTERNS TO BE READ", " > pat"}},
        {2,
         {" NUMBER OF ITEMS IN EACH PATTERN", " 2", " NUMBER OF PATTERNS TO BE READ", "   4", " > pat",
          " INPUT FILENAME:  pat.DAT", "    ", "  INPUT FILE LOADED", "   "}},
    };
    for (const Case& c : cases) {
        Dialogue d("2\n\npat\n\n", false, c.logkind);
        EXPECT_EQ(d.s.log_lines(), c.log) << c.logkind;
    }
}

}  // namespace
}  // namespace quor
