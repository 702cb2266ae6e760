// The scan of polytomous pattern files: ranges, the combination warning, the
// items that need recoding, and records that cannot be read.
#include "files/pattern_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files_test_support.h"
#include "platform/memory_file_system.h"

namespace quor {
namespace {

using namespace testing_files;

struct Scanned {
    // The scan runs during construction, on a file that is already open. logkind comes before
    // groups here, but POLYSCAN takes them the other way round.
    Scanned(const std::string& contents, int nitems, int form = 4, int logkind = 1, bool groups = false)
        : file(fs), maxj(10, 77) {
        fs.put("p.dat", contents);
        EXPECT_TRUE(file.open("p.dat"));
        POLYSCAN(s.io, file, maxj, nitems, ierr, npat, ncells, form, groups, logkind);
    }
    // Reads on from where the scan left the file, which shows whether it was rewound. Each call
    // uses up a line.
    std::string next_line() {
        std::string line;
        return file.next(line) == TextFileReader::Line::ok ? line : "<none>";
    }
    MemoryFileSystem fs;
    Session s;
    // Has to stay below fs, because members are set up in the order of declaration and this one is
    // built from fs.
    TextFileReader file;
    Vec<std::int32_t> maxj;
    bool ierr = true;
    // Neither count can be -5 after a scan that sets it, so a remaining -5 means it was not
    // written.
    int npat = -5, ncells = -5;
};

// Three categories by two, each combination once. Frequencies of 0 are present as records, which
// is what makes the table complete.
const std::string kSix = "1 1 4\n1 2 0\n2 1 3\n2 2 1\n3 1 0\n3 2 2\n";

TEST(PolyScan, RangesOfACompleteTable) {
    Scanned t(kSix, 2, 4, 2);
    EXPECT_FALSE(t.ierr);
    EXPECT_EQ(t.npat, 6);
    // 3 * 2 combinations, equal to the records read, so no warning appears.
    EXPECT_EQ(t.ncells, 6);
    EXPECT_EQ(t.maxj(1), 3);
    EXPECT_EQ(t.maxj(2), 2);
    EXPECT_EQ(t.maxj(3), 77);  // only the items are written
    const std::vector<std::string> ranges{" Variable  1 read as going from   1 to   3.",
                                          " Variable  2 read as going from   1 to   2."};
    std::vector<std::string> window{" Scanning data....."};
    window.insert(window.end(), ranges.begin(), ranges.end());
    EXPECT_EQ(t.s.window_lines(), window);
    EXPECT_EQ(t.s.log_lines(), ranges);
    EXPECT_EQ(t.next_line(), "1 1 4");  // back at the first record
}

TEST(PolyScan, FewerRecordsThanCombinationsWarnsByLogKind) {
    // The record 3 2 is absent, but both items still show their full ranges, so 6 combinations
    // face 5 lines.
    const std::string five = "1 1 4\n1 2 0\n2 1 3\n2 2 1\n3 1 0\n";
    const std::string line = "          6 possible combinations; only          5 lines read.";
    struct Case {
        // Kind 1 logs the warning without the ranges, kind 2 logs both, and kind 3 logs the ranges
        // alone but adds two more lines to the window.
        int logkind;
        std::vector<std::string> window_after, log;
    } cases[] = {
        {1, {}, {" Zero cells not included, or need for recode..", " Look out for problems!!!"}},
        {2,
         {},
         {" Variable  1 read as going from   1 to   3.", " Variable  2 read as going from   1 to   2.",
          " Zero cells not included, or need for recode..", " Look out for problems!!!"}},
        {3,
         {" VELMIK assumes that ommitted cells are zero freq.", " Convert to square table will fail."},
         {" Variable  1 read as going from   1 to   3.", " Variable  2 read as going from   1 to   2."}},
    };
    for (const Case& c : cases) {
        Scanned t(five, 2, 4, c.logkind);
        // Missing combinations bring a warning; they do not make the scan fail.
        EXPECT_FALSE(t.ierr) << c.logkind;
        EXPECT_EQ(t.npat, 5);
        std::vector<std::string> window{" Scanning data.....", " Variable  1 read as going from   1 to   3.",
                                        " Variable  2 read as going from   1 to   2.", line,
                                        " Zero cells not included, or need for recode..", " Check results carefully"};
        window.insert(window.end(), c.window_after.begin(), c.window_after.end());
        EXPECT_EQ(t.s.window_lines(), window) << c.logkind;
        EXPECT_EQ(t.s.log_lines(), c.log) << c.logkind;
    }
}

TEST(PolyScan, ItemsThatNeedRecoding) {
    struct Case {
        const char* name;
        std::string file;
        // The items to be named, in order. An item passes when its categories start at 1, have no
        // gap and stay below 4; a full run from 1 to 4 is still refused.
        std::vector<int> recoded;
        // The largest category is stored even for a refused item: 3 despite the gap at 2, and 1
        // beside a category of -2.
        int maxj1;
    } cases[] = {
        {"a gap", "1 1 4\n3 2 1\n1 2 5\n3 1 2\n", {1}, 3},
        {"a 0 of a 0/1 file", "0 1 4\n1 0 1\n0 0 5\n1 1 2\n", {1, 2}, 1},
        {"a category 4", "1 1 4\n2 2 1\n3 1 5\n4 2 2\n", {1}, 4},
        {"a negative category", "1 1 4\n-2 2 1\n", {1}, 1},
    };
    for (const Case& c : cases) {
        Scanned t(c.file, 2);
        EXPECT_TRUE(t.ierr) << c.name;
        EXPECT_EQ(t.maxj(1), c.maxj1) << c.name;
        std::vector<std::string> need;
        for (int i : c.recoded) need.push_back(" Need to recode variable   " + std::to_string(i) + "--this routine not made");
        std::vector<std::string> window = t.s.window_lines();
        ASSERT_GE(window.size(), need.size());
        // The messages come last in the window and in item order, so a further one for item 2
        // would show up here as a wrong last line.
        EXPECT_EQ(std::vector<std::string>(window.end() - static_cast<long>(need.size()), window.end()), need)
            << c.name;
        EXPECT_EQ(t.next_line(), c.file.substr(0, c.file.find('\n'))) << c.name;  // rewound, still open
    }
}

TEST(PolyScan, AnEmptyFileNeedsRecodingEverywhere) {
    Scanned t("", 2);
    EXPECT_TRUE(t.ierr);
    EXPECT_EQ(t.npat, 0);
    EXPECT_EQ(t.ncells, 0);
    // Without records no category narrows the starting range. Its lower end is too wide for the
    // three places and prints as asterisks, and 998001 is 999 * 999, one factor for each item,
    // while ncells is reported as 0.
    EXPECT_EQ(t.s.window_lines(), (std::vector<std::string>{
                                      " Scanning data.....",
                                      " Variable  1 read as going from *** to   0.",
                                      " Variable  2 read as going from *** to   0.",
                                      "     998001 possible combinations; only          0 lines read.",
                                      " Zero cells not included, or need for recode..",
                                      " Check results carefully",
                                      " Need to recode variable   1--this routine not made",
                                      " Need to recode variable   2--this routine not made",
                                  }));
}

TEST(PolyScan, ARecordThatCannotBeReadClosesTheFile) {
    Scanned t("1 1 4\n2 x 1\n3 1 5\n", 2);
    EXPECT_TRUE(t.ierr);
    // The good first record was counted, and its category 1 is what maxj(1) holds below. The third
    // record would have raised that to 3, so the scan stopped at the second.
    EXPECT_EQ(t.npat, 1);
    // Still the starting value: the scan gave up before it worked out the combinations.
    EXPECT_EQ(t.ncells, -5);
    EXPECT_EQ(t.maxj(1), 1);
    EXPECT_EQ(t.s.window_lines(), (std::vector<std::string>{" Scanning data.....", " ERROR reading data!!!"}));
    // Unlike a file that needs recoding, which is rewound and stays open, this one cannot be read
    // further by the caller.
    EXPECT_FALSE(t.file.is_open());
}

TEST(PolyScan, RecordLayoutsOfTheForms) {
    // The leading 7s would make an item range end at 7 if they were taken for items, so a wrong
    // layout fails here. In form 6, 1.9 counts as 1 and 2.7 as 2; rounding would give a largest
    // category of 3.
    struct Case {
        int form;
        bool groups;
        std::string file;
    } cases[] = {
        {4, true, "1 1 1 4\n2 2 1 1\n"},            // items, group, frequency
        {5, false, "7 7 4 1 1\n7 7 1 2 2\n"},       // two integers, frequency, items
        {6, false, "7 7 4 1.9 1.0\n7 7 1 2.7 2\n"},  // items read as numbers and cut
    };
    for (const Case& c : cases) {
        Scanned t(c.file, 2, c.form, 1, c.groups);
        EXPECT_FALSE(t.ierr) << c.form;
        EXPECT_EQ(t.npat, 2) << c.form;
        EXPECT_EQ(t.maxj(1), 2) << c.form;
        EXPECT_EQ(t.maxj(2), 2) << c.form;
    }
}

}  // namespace
}  // namespace quor
