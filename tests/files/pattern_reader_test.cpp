// The pattern file reader on small files of every form: the good ones are
// read into the tables, the bad ones refused with their line and nothing but
// the error flag changed.
#include "files/pattern_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/messages.h"
#include "files_test_support.h"
#include "platform/memory_file_system.h"

namespace quor {
namespace {

using namespace testing_files;

// These old values differ from whatever the test files can produce: codes and good frequencies are
// not negative, and a missing frequency is -99, not -1. A slot that still holds one was therefore
// not written.
constexpr double kOldFreq = -1.0;
constexpr std::int32_t kOldCode = -7;
constexpr double kOldTotal = 99.0;
constexpr std::int32_t kOldMaxj = 42;

const std::vector<std::string> kLoadedWindow{" INPUT FILE LOADED", "  "};
// The log lines after a good read with log kind 1. With log kind 3 the log stays empty.
const std::vector<std::string> kLoadedLog{"    ", "  INPUT FILE LOADED", "   "};

// What a read is told: the form, the counts, the switches and what the user types.
struct Args {
    // The order of these fields matters: the tests fill them by position, so {4, 1, 2, 2, 1,
    // false, true} means form 4, 1 item, 2 patterns, 2 groups, log kind 1, not polytomous, with
    // groups. A field put in between would shift the meaning of those lists.
    int form = 4, nitems = 2, npat = 4, ngrp = 1, logkind = 1;
    bool poly = false, groups = false;
    std::string typed{};
};

// One read of `contents` as p.dat, the caller's tables holding old values.
struct Read : Args {
    // Stores the text under a fixed name and reads it. Settings such as form and typed have to be
    // in place before this call.
    Read& run(const std::string& contents) {
        fs.put("p.dat", contents);
        return read("p.dat");
    }
    // One read of the file `name`, the counts and flags going in and out
    // through the members.
    Read& read(const std::string& name) {
        // A new session for each read starts with an empty window and log. It is made here and not
        // in the constructor because tests set typed after the object exists.
        s = std::make_unique<Session>(typed);
        PatternFileArgs a;
        a.PATNAME = name;
        a.FORM = form;
        a.NITEMS = nitems;
        a.NGRP = ngrp;
        a.GROUPS = groups;
        a.POLY = poly;
        a.LOGKIND = logkind;
        a.NPAT = npat;
        a.DESCEND = descend;
        a.LEFTFAST = leftfast;
        // The four tables are handed over here and not copied back below; the tests see the stored
        // values through the shared storage.
        a.TOTAL = total;
        a.ENDSLOT = endslot;
        a.TOPBIT = topbit;
        a.FREQ = freq;
        a.INPAT = inpat;
        a.MAXJ = maxj;
        a.IERR = ierr;
        DATAIN(s->io, fs, a);
        // These are the scalars a read may change. expect_unchanged depends on them coming back,
        // or a refused read that altered one would go unnoticed.
        npat = a.NPAT;
        descend = a.DESCEND;
        leftfast = a.LEFTFAST;
        endslot = a.ENDSLOT;
        topbit = a.TOPBIT;
        ierr = a.IERR;
        return *this;
    }
    // Group g's stored slots 1..n as (code, frequency).
    std::vector<std::pair<int, double>> slots(int g, int n) const {
        // Slots count from 1. Code and frequency are paired so that one comparison checks both the
        // order of the slots and which frequency belongs to which pattern.
        std::vector<std::pair<int, double>> out;
        for (int k = 1; k <= n; ++k) out.emplace_back(inpat(g, k), freq(g, k));
        return out;
    }
    // Nothing but the error flag changed.
    void expect_unchanged(int npat_in, const std::string& what) const {
        // The flag starts false, so a refusal must have raised it. Everything else is compared
        // with the old values, over the full tables and not just the slots the file would have
        // filled.
        EXPECT_TRUE(ierr) << what;
        for (int g = 1; g <= 3; ++g) {
            EXPECT_EQ(total(g), kOldTotal) << what;
            for (int k = 1; k <= 3072; ++k) {
                // ASSERT leaves the function at the first difference; with 3 * 3072 slots an
                // EXPECT could print thousands of failures.
                ASSERT_EQ(freq(g, k), kOldFreq) << what << " " << g << " " << k;
                ASSERT_EQ(inpat(g, k), kOldCode) << what << " " << g << " " << k;
            }
        }
        for (int i = 1; i <= 10; ++i) EXPECT_EQ(maxj(i), kOldMaxj) << what;
        // npat has no fixed old value: the caller passes in what it was before the read, -1 for a
        // polytomous case.
        EXPECT_EQ(npat, npat_in) << what;
        EXPECT_EQ(endslot, -3) << what;
        EXPECT_EQ(topbit, -3) << what;
        EXPECT_TRUE(descend) << what;
        EXPECT_TRUE(leftfast) << what;
        // A refused read must not announce success either, wherever in the window the line might
        // stand.
        const std::string window = s->con.text();
        EXPECT_EQ(window.find("INPUT FILE LOADED"), std::string::npos) << what;
    }

    MemoryFileSystem fs;
    // Null until the first read, so window and log can be looked at only after run() or read().
    std::unique_ptr<Session> s;
    Mat<double> freq{3, 3072};
    Mat<std::int32_t> inpat{3, 3072};
    Vec<double> total{3, kOldTotal};
    Vec<std::int32_t> maxj{10, kOldMaxj};
    bool descend = true, leftfast = true, ierr = false;
    int endslot = -3, topbit = -3;

    // The tables get their old values once, at construction. A second read on the same object
    // would find the results of the first, so each case makes its own object.
    explicit Read(const Args& args = {}) : Args(args) {
        freq.fill(kOldFreq);
        inpat.fill(kOldCode);
    }
};

using Slots = std::vector<std::pair<int, double>>;

// Form 4, one item, two patterns, two groups.
const Args kTwoGroups{4, 1, 2, 2, 1, false, true};

TEST(PatternReader, FrequenciesOnlyFastestOnRightOrLeft) {
    // The same four frequencies under both orders. With the right item fastest the second one
    // belongs to 0 1, code 1; with the left item fastest it belongs to 1 0, code 2.
    struct Case {
        int form;
        Slots slots;
        bool leftfast;
    } cases[] = {{1, {{0, 5}, {1, 4}, {2, 3}, {3, 2}}, false}, {2, {{0, 5}, {2, 4}, {1, 3}, {3, 2}}, true}};
    for (const Case& c : cases) {
        Read r;
        r.form = c.form;
        r.ngrp = 2;
        // Group 1 takes 5 4 3 2 from two lines and leaves 9 9 behind, so group 2 has to start on
        // the third line.
        r.run("5 4\n 3 2 9 9\n1,1,1,1\n");  // a group may run over lines; the rest of its last line is passed over
        EXPECT_FALSE(r.ierr);
        EXPECT_EQ(r.slots(1, 4), c.slots);
        EXPECT_EQ(r.total(1), 14.0);
        EXPECT_EQ(r.total(2), 4.0);
        // Only the groups that were read get a total; the third keeps its old one.
        EXPECT_EQ(r.total(3), kOldTotal);
        EXPECT_EQ(r.freq(1, 5), kOldFreq);
        EXPECT_EQ(r.leftfast, c.leftfast);
        EXPECT_TRUE(r.descend);  // forms 1 and 2 leave it alone
        // One past the last of the 4 patterns.
        EXPECT_EQ(r.endslot, 5);
        // The value of the first item's bit: 2 for two items, and 4 for the three items of the
        // next test.
        EXPECT_EQ(r.topbit, 2);
        EXPECT_EQ(r.s->window_lines(), kLoadedWindow);
        EXPECT_EQ(r.s->log_lines(), kLoadedLog);
    }
}

TEST(PatternReader, TableWithAndWithoutGroups) {
    {
        Read r;
        r.nitems = 3;
        // Two of the 8 possible patterns are enough here, since this form takes a code from the
        // items of each record and not from its position.
        r.npat = 2;
        r.logkind = 3;
        r.run("1 0 1 7\n0 1 1 9\n");
        EXPECT_FALSE(r.ierr);
        // 1 0 1 gives 4 + 1 = 5 and 0 1 1 gives 2 + 1 = 3.
        EXPECT_EQ(r.slots(1, 2), (Slots{{5, 7}, {3, 9}}));
        EXPECT_FALSE(r.descend);  // 9 follows 7
        EXPECT_FALSE(r.leftfast);
        EXPECT_EQ(r.total(1), 16.0);
        EXPECT_EQ(r.topbit, 4);
        EXPECT_EQ(r.s->log_lines(), std::vector<std::string>{});
    }
    {
        // Groups numbered from 0 are taken one higher; each group fills its slots in the order read.
        Read r(kTwoGroups);
        // The second number is the group. A 0 in the first record shifts the numbering for the
        // whole file, so records 1 and 4 go to group 1 and records 2 and 3 to group 2.
        r.run("0 0 6\n1 1 5\n0 1 4\n1 0 3\n");
        EXPECT_FALSE(r.ierr);
        EXPECT_EQ(r.slots(1, 2), (Slots{{0, 6}, {1, 3}}));
        EXPECT_EQ(r.slots(2, 2), (Slots{{1, 5}, {0, 4}}));
        EXPECT_TRUE(r.descend);
        EXPECT_EQ(r.total(2), 9.0);
        const std::vector<std::string> window{" Group numbers incremented by 1.", " INPUT FILE LOADED", "  "};
        EXPECT_EQ(r.s->window_lines(), window);
    }
    // Group numbers that do not span NGRP: warning 81, the data kept.
    Read r(kTwoGroups);
    // Both records meant for the second group say 1 as well. Group 1 then fills 4 slots although
    // npat is 2: the read goes by the 2 * 2 records, not by npat slots in each group.
    r.run("0 1 6\n1 1 5\n0 1 4\n1 1 3\n");
    EXPECT_FALSE(r.ierr);
    EXPECT_EQ(r.slots(1, 4), (Slots{{0, 6}, {1, 5}, {0, 4}, {1, 3}}));
    // The total was cleared to 0 even though no record reached this group, so it no longer holds
    // its old value.
    EXPECT_EQ(r.total(2), 0.0);
    EXPECT_EQ(r.s->window_lines(), (std::vector<std::string>{errmess_line(81), " INPUT FILE LOADED", "  "}));
}

TEST(PatternReader, TypedLayout) {
    {
        Read r;
        r.form = 3;
        r.nitems = 3;
        r.npat = 2;
        // The apostrophes keep the comma inside the answer; without them the text would be cut off
        // there.
        r.typed = "'(3I1,F4.0)'\n";
        // Three single digits, then a field of four: 011 followed by two blanks and 12 gives code
        // 3 and frequency 12.
        r.run("101   5\n011  12\n");
        EXPECT_FALSE(r.ierr);
        EXPECT_EQ(r.slots(1, 2), (Slots{{5, 5}, {3, 12}}));
        EXPECT_FALSE(r.descend);
        EXPECT_EQ(r.s->window_lines(),
                  (std::vector<std::string>{" INPUT DATA FORMAT SHOULD DESCRIBE PATTERN VECTOR",
                                            " (I FORMAT) FOLLOWED BY FREQUENCY (F FORMAT).", " INPUT FORMAT",
                                            " ?  '(3I1,F4.0)'", " INPUT FILE LOADED", "  "}));
        EXPECT_EQ(r.s->log_lines(),
                  (std::vector<std::string>{" INPUT FORMAT:   (3I1,F4.0)", "    ", "  INPUT FILE LOADED", "   "}));
    }
    Read r;
    r.form = 3;
    r.nitems = 2;
    r.npat = 1;
    r.ngrp = 2;
    r.groups = true;
    // The empty line is passed over, leading blanks do not count, double quotes serve as well as
    // apostrophes, and what follows the closing quote is ignored.
    r.typed = "\n  \"(2I1,1X,I1,F5.1)\"  ignored\n";
    r.run("11 2  35\n01 1 1.5\n");
    EXPECT_FALSE(r.ierr);
    EXPECT_EQ(r.slots(1, 1), (Slots{{1, 1.5}}));
    // The field holds 35 without a decimal point, so F5.1 puts one digit after it: 3.5. The 1.5 of
    // the other record has its own point, which takes precedence.
    EXPECT_EQ(r.slots(2, 1), (Slots{{3, 3.5}}));
    EXPECT_EQ(r.s->window_lines()[1], " (I FORMAT), THEN GROUP VARIABLE (I FORMAT), AND");
    EXPECT_EQ(r.s->window_lines()[2], " FINALLY FREQUENCY (F FORMAT).");
}

TEST(PatternReader, CrossTabulationCells) {
    // In these layouts two integers and the frequency stand before the items. Form 6 cuts real
    // items to whole numbers before lowering them: 2.5 becomes 2, then 1, so 2.0 2.5 ends as code
    // 3.
    struct Case {
        int form;
        bool groups;
        std::string file;
        Slots group1, group2;
    } cases[] = {
        // Coded 1/2 (the first record's first item is 1): taken one lower throughout.
        {5, false, "1 1 5 1 1\n1 2 6 1 2\n1 3 7 2 1\n1 4 8 2 2\n", {{0, 5}, {1, 6}, {2, 7}, {3, 8}}, {}},
        {5, false, "1 1 5 0 0\n1 2 6 0 1\n1 3 7 1 0\n1 4 8 1 1\n", {{0, 5}, {1, 6}, {2, 7}, {3, 8}}, {}},
        {6, false, "1 1 5 1.0 1.0\n1 2 6 1.0 2.0\n1 3 7 2.0 1.0\n1 4 8 2.0 2.5\n", {{0, 5}, {1, 6}, {2, 7}, {3, 8}}, {}},
        {5, true, "1 1 5 1 1 9\n1 1 6 1 2 9\n1 1 7 2 1 9\n1 1 8 2 2 9\n1 1 1 1 1 9\n1 1 2 1 2 9\n1 1 3 2 1 9\n"
                  "1 1 4 2 2 9\n",
         {{0, 5}, {1, 6}, {2, 7}, {3, 8}}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
    };
    for (const Case& c : cases) {
        Read r;
        r.form = c.form;
        r.groups = c.groups;
        r.ngrp = c.groups ? 2 : 1;
        // Set against the default so that the check below shows the flag left alone when false;
        // the test of forms 1 and 2 does the same for true.
        r.descend = false;
        r.run(c.file);
        EXPECT_FALSE(r.ierr) << c.file;
        EXPECT_EQ(r.slots(1, 4), c.group1) << c.file;
        if (c.groups) {
            // The groups follow from the order of the records: the first 4 fill group 1 and the
            // next 4 group 2. The 9 at the end of each record is not taken as a group number, as
            // it would be outside 1 to 2.
            EXPECT_EQ(r.slots(2, 4), c.group2) << c.file;
        }
        EXPECT_TRUE(r.leftfast);
        EXPECT_FALSE(r.descend);  // forms 5 and 6 leave it alone
    }
}

TEST(PatternReader, PolytomousCodesByTheLargestCategories) {
    for (int form : {4, 5}) {
        Read r;
        r.form = form;
        r.poly = true;
        // The count is not known beforehand; the scan of the file replaces -1 with the 6 records
        // found.
        r.npat = -1;
        r.logkind = 1;
        // One table in two layouts: form 4 has the items first, form 5 has two integers and the
        // frequency before them. Both must give the same slots.
        const std::string file = form == 4 ? "1 1 4\n1 2 0\n2 1 3\n2 2 1\n3 1 0\n3 2 2\n"
                                           : "0 0 4 1 1\n0 0 0 1 2\n0 0 3 2 1\n0 0 1 2 2\n0 0 0 3 1\n0 0 2 3 2\n";
        r.run(file);
        EXPECT_FALSE(r.ierr) << form;
        EXPECT_EQ(r.npat, 6);
        EXPECT_EQ(r.endslot, 0);
        EXPECT_EQ(r.maxj(1), 3);
        EXPECT_EQ(r.maxj(2), 2);
        EXPECT_EQ(r.maxj(3), kOldMaxj);
        // The code is (first - 1) * 2 + second, where 2 is the largest category of the second
        // item: 3 1 gives 2 * 2 + 1 = 5. Records with frequency 0 keep their slots.
        EXPECT_EQ(r.slots(1, 6), (Slots{{1, 4}, {2, 0}, {3, 3}, {4, 1}, {5, 0}, {6, 2}}));
        EXPECT_EQ(r.total(1), 10.0);
        EXPECT_EQ(r.s->window_lines().back(), "  ");
    }
}

// An early end is a notice and not a refusal. In form 4 the whole records before the end stay and
// the half record 0 1 is dropped; in form 1 the frequencies are stored by complete group, so 3 of
// 4 store nothing.
TEST(PatternReader, AFileCutShortKeepsWhatItHeldAndSaysSo) {
    struct Case {
        int form;
        std::string file;
        std::string line;
        int stored;
    } cases[] = {
        {4, "1 0 7\n0 1", " The file ended early: 1 of 4 records stored.", 1},
        {4, "", " The file ended early: 0 of 4 records stored.", 0},
        {1, "5 4 3", " The file ended early: 0 of 4 frequencies stored.", 0},
    };
    for (const Case& c : cases) {
        Read r;
        r.form = c.form;
        r.run(c.file);
        EXPECT_FALSE(r.ierr) << c.file;
        // Even with nothing stored the total is 0 and not its old value, because the read was
        // accepted.
        EXPECT_EQ(r.total(1), c.stored ? 7.0 : 0.0) << c.file;
        EXPECT_EQ(r.freq(1, c.stored + 1), kOldFreq) << c.file;
        std::vector<std::string> window{c.line};
        window.insert(window.end(), kLoadedWindow.begin(), kLoadedWindow.end());
        EXPECT_EQ(r.s->window_lines(), window) << c.file;
        EXPECT_EQ(r.s->log_lines().front(), c.line) << c.file;
    }
}

// A value that is no finite number or is 1e150 or more in size is read as -99:
// a frequency is stored as -99 and the read says how many there were; an item
// is refused as -99 is.
TEST(PatternReader, ValuesNoFiniteNumberOrTooLargeReadAsMissing) {
    const std::string one =
        " 1 value was not a finite number or was 1e150 or more in size, and is read as missing (-99).";
    const std::string two =
        " 2 values were not finite numbers or were 1e150 or more in size, and are read as missing (-99).";
    // A -99 that stands in the file is stored the same way but is not counted in the notice. The
    // count is therefore 2 for nan with 1e200, and 1 for -99 with 1e200, which also changes the
    // wording to the singular.
    for (const std::string bad : {"nan", "-99"}) {
        SCOPED_TRACE(bad);
        Read r;
        r.run("0 0 " + bad + "\n0 1 5\n1 0 1e200\n1 1 2\n");
        EXPECT_FALSE(r.ierr);
        EXPECT_EQ(r.slots(1, 4), (Slots{{0, -99}, {1, 5}, {2, -99}, {3, 2}}));
        // The missing values go into the total as they are: -99 + 5 - 99 + 2 = -191.
        EXPECT_EQ(r.total(1), -191.0);
        std::vector<std::string> window{bad == "nan" ? two : one};
        window.insert(window.end(), kLoadedWindow.begin(), kLoadedWindow.end());
        EXPECT_EQ(r.s->window_lines(), window);
        EXPECT_EQ(r.s->log_lines().front(), window.front());
    }
    for (const std::string bad : {"nan", "inf", "-99"}) {
        SCOPED_TRACE(bad);
        Read r;
        // The first record is good, so this also shows that a refusal at record 2 leaves nothing
        // of record 1 in the tables.
        r.run("1 0 5\n" + bad + " 1 5\n");
        r.expect_unchanged(4, bad);
        EXPECT_EQ(r.s->window_lines().back(), " Item values must be 0 or 1: record 2, item 1 reads -99.");
    }
}

TEST(PatternReader, BadFilesAreRefusedAndChangeNothing) {
    // One record more than a group has slots. Its setup asks for 2 * 3072 records, so the slot
    // limit is met before the number of records asked for.
    std::string too_many;  // 3073 records of group 1
    for (int k = 0; k < 3073; ++k) too_many += "0 1 1\n";
    struct Case {
        const char* name;
        // Several setups go with an empty file. An empty file by itself is accepted with a notice,
        // as the test of short files shows, so those refusals come from the settings alone.
        Args setup;
        std::string file;
        std::vector<std::string> lines;  // the window's last lines
    } cases[] = {
        {"too many items", {4, 11, 4}, "", {" Items per pattern must be from 1 to 10."}},
        {"no item", {4, 0, 4}, "", {" Items per pattern must be from 1 to 10."}},
        {"too many groups", {4, 2, 4, 4}, "", {" Number of groups must be from 1 to 3."}},
        {"too many patterns", {4, 2, 3073}, "", {" Too Many Patterns for Current Version (<3072)"}},
        {"no pattern", {4, 2, 0}, "", {" Number of patterns must be at least 1."}},
        {"a form of its own", {7}, "", {" Data form must be from 1 to 6."}},
        {"polytomous with groups",
         {4, 2, -1, 2, 1, true, true},
         "",
         {" Polytymous data not currently supported for multiple groups....sorry."}},
        {"polytomous typed layout", {3, 2, -1, 1, 1, true}, "", {" Polytymous data not currently supported in this format."}},
        {"not all patterns", {1, 2, 3}, "1 2 3\n",
         {" Error--must read in all patterns in this format,", " and polytymous data not currently supported."}},
        {"a group number out of range", {4, 1, 2, 2, 1, false, true}, "0 1 5\n1 1 5\n0 3 5\n1 2 5\n",
         {" Group number 3 in record 3 is outside 1 to 2."}},
        {"a group number out of range, counted from 0", {4, 1, 2, 2, 1, false, true}, "0 0 5\n1 2 5\n",
         {" Group numbers incremented by 1.", " Group number 2 in record 2 is outside 0 to 1."}},
        {"too many records for a group", {4, 1, 3072, 2, 1, false, true}, too_many,
         {" More than 3072 records for group 1."}},
        {"category 2 in a 0/1 table", {}, "1 0 5\n2 1 5\n", {" Item values must be 0 or 1: record 2, item 1 reads 2."}},
        {"inconsistent 1/2 coding", {5}, "1 1 5 1 1\n1 2 6 1 2\n1 3 7 0 1\n",
         {" Item values must be 1 or 2, as in the first record: record 3, item 1 reads 0."}},
        {"letters among the codes", {}, "1 0 5\n0 x 5\n", {" ERROR reading data!!!", " Record 2 of the file cannot be read."}},
        {"letters among the frequencies", {1}, "5 4 three 2\n",
         {" ERROR reading data!!!", " Record 1 of the file cannot be read."}},
        {"polytomous categories 0 and 4", {4, 2, -1, 1, 1, true}, "0 1 5\n1 2 5\n4 1 5\n",
         {" Need to recode variable   1--this routine not made"}},
    };
    for (const Case& c : cases) {
        Read r(c.setup);
        // Taken before the read, which writes npat back.
        const int npat_in = r.npat;
        r.run(c.file);
        r.expect_unchanged(npat_in, c.name);
        const std::vector<std::string> window = r.s->window_lines();
        // Without this stop a window with too few lines would put the start of the range below
        // before its beginning.
        ASSERT_GE(window.size(), c.lines.size()) << c.name;
        EXPECT_EQ(std::vector<std::string>(window.end() - static_cast<long>(c.lines.size()), window.end()), c.lines)
            << c.name;
    }
}

TEST(PatternReader, TypedLayoutsThatCannotBeUsed) {
    // The first layout is complete but asks for text, which is not among the items it can read.
    // The second lacks its quotes and ends at the comma, and the message explains how to type it.
    struct Case {
        const char* typed;
        std::vector<std::string> lines;
    } cases[] = {
        {"(A5)\n", {" INPUT FORMAT cannot be used: \"A5\" is not an item it can read; use Iw, Fw.d, nX, / and counts."}},
        {"(3I1,F4.0)\n",
         {" INPUT FORMAT cannot be used: it was cut off at a blank, comma or slash.",
          " A format with blanks, commas or slashes is typed between apostrophes, as '(3I1,F4.0)'."}},
    };
    for (const Case& c : cases) {
        Read r;
        r.form = 3;
        r.nitems = 3;
        r.typed = c.typed;
        r.run("101   5\n");
        r.expect_unchanged(4, c.typed);
        const std::vector<std::string> window = r.s->window_lines();
        EXPECT_EQ(std::vector<std::string>(window.end() - static_cast<long>(c.lines.size()), window.end()), c.lines);
    }
    // A file that is not there.
    Read r;
    // Calls read() directly, since run() would create the file first.
    r.read("none.dat");
    r.expect_unchanged(4, "missing file");
    // The error line stands alone: no loading line follows it.
    EXPECT_EQ(r.s->window_lines(), std::vector<std::string>{errmess_line(177)});
}

}  // namespace
}  // namespace quor
