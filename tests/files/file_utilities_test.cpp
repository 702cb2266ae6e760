// Units, OPENFILE, COPYFILE2 and INSERTFILE, on a file system in memory; a
// copy that fails at any operation leaves its target as it was.
#include "files/file_utilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/messages.h"
#include "files_test_support.h"
#include "platform/memory_file_system.h"

namespace quor {
namespace {

using namespace testing_files;
using Op = MemoryFileSystem::Op;

// These texts are built by errmess_line, so the tests check which message is written and how
// often, not its wording. 177 answers a name that is not found, 179 one that exists but cannot be
// opened, and 181 a copy or insert that failed.
const std::string kMessage177 = errmess_line(177);
const std::string kMessage179 = errmess_line(179);
const std::string kMessage181 = errmess_line(181);

std::string first_line(TextUnit& unit) {
    std::string line;
    return unit.read_line(line) == TextFileReader::Line::ok ? line : "<none>";
}

// The name is cut to its first N characters before it is looked up, and the same cut name is then
// opened. With "long.dat" and N = 4 the lookup is for "long", which is missing, so the existing
// "long.dat" must not be opened in its place.
TEST(OpenFile, TestsAndOpensTheSameName) {
    struct Case {
        std::string name;
        int n;
        std::string opened;   // the file whose first line the unit reads; "" when none
        std::string message;  // the one line written
    } cases[] = {
        {"a.dat", 5, "a.dat", ""},
        {"a.dat   ", 99, "a.dat", ""},         // trailing blanks do not count; N beyond the text is the whole
        {"a.datXYZ", 5, "a.dat", ""},          // the first N characters name the file
        {"long.dat", 4, "", kMessage177},      // "long" is missing although "long.dat" exists
        {"missing.dat", 11, "", kMessage177},
        {"a.dat", 0, "", kMessage177},
        {"adir", 4, "", kMessage179},          // exists, but cannot be opened
    };
    for (const Case& c : cases) {
        MemoryFileSystem fs;
        fs.put("a.dat", "in a\n");
        fs.put("long.dat", "in long\n");
        fs.add_directory("adir");
        Session s;
        TextUnit unit(fs);
        // Starts as true so that the good cases prove OPENFILE clears the flag and does not just
        // leave it alone.
        bool ierr = true;
        OPENFILE(s.io, unit, c.name, c.n, ierr);
        const std::string what = "'" + c.name + "' " + std::to_string(c.n);
        // An empty message marks a case that must open, so this one field decides the expected
        // flag, the open state and the silence of the console.
        EXPECT_EQ(ierr, !c.message.empty()) << what;
        EXPECT_EQ(unit.is_open(), c.message.empty()) << what;
        if (c.message.empty()) {
            EXPECT_EQ(unit.name(), c.opened) << what;
            EXPECT_EQ(first_line(unit), "in a") << what;
            EXPECT_EQ(s.con.text(), "") << what;
        } else {
            // Comparing with a list of one line also proves that the message is written once, to
            // the window and to the log alike.
            EXPECT_EQ(s.window_lines(), std::vector<std::string>{c.message}) << what;
            EXPECT_EQ(s.log_lines(), std::vector<std::string>{c.message}) << what;
        }
    }
}

// Members are built in the order they are declared and destroyed in reverse, so fs must stay ahead
// of the units that are constructed with it.
struct Units {
    Units() : u1(fs), u2(fs), u3(fs) {
        // The source has trailing blanks, an empty line, a line of blanks only and a tab before
        // blanks, which shows what a copy trims. The target already has CR LF ends and three
        // lines, so a partly replaced target would be noticed.
        fs.put("one.txt", "first   \n\n   \nlast \t  \n");
        fs.put("two.txt", "older 1\r\nolder 2\r\nolder 3\r\n");
        fs.put("three.txt", "third\n");
        fs.put("empty.txt", "");
    }
    void open(TextUnit& unit, const std::string& name) {
        // ASSERT_FALSE returns from this helper only; after a failed open the calling test still
        // runs on with a closed unit.
        bool ierr = false;
        OPENFILE(s.io, unit, name, static_cast<int>(name.size()), ierr);
        ASSERT_FALSE(ierr) << name;
    }
    MemoryFileSystem fs;
    Session s;
    TextUnit u1, u2, u3;
};

TEST(CopyFile2, TheTargetHoldsTheSourceTextAndBothAreRewound) {
    Units t;
    // The line has 9252 + 3 + 2 = 9257 characters. The cut at 9255 drops "yz", the three blanks
    // then stand at the end and are trimmed, and 9252 remain. Trimming before cutting would keep
    // the blanks.
    const std::string long_line = std::string(9252, 'x') + "   yz";  // cut at 9255, then its blanks go
    t.fs.put("one.txt", "first   \n\n   \n" + long_line + "\nlast \t  \n");
    t.open(t.u1, "one.txt");
    t.open(t.u2, "two.txt");
    std::string line;
    // Moves both units off their start, so the copy has to go back to the first source line by
    // itself and the zero positions checked below mean something.
    t.u1.read_line(line);
    t.u2.read_line(line);
    EXPECT_TRUE(COPYFILE2(t.s.io, t.u1, t.u2));
    EXPECT_EQ(t.fs.contents("two.txt"), "first\r\n\r\n\r\n" + std::string(9252, 'x') + "\r\nlast \t\r\n");
    EXPECT_EQ(t.u1.position(), 0);
    EXPECT_EQ(t.u2.position(), 0);
    // Reading does not trim: the source still shows its blanks, while the target lost them when it
    // was written.
    EXPECT_EQ(first_line(t.u1), "first   ");
    EXPECT_EQ(first_line(t.u2), "first");
    EXPECT_EQ(t.s.con.text(), "");
    // The list holds just the four files of the set-up, so no temporary file has stayed behind.
    EXPECT_EQ(t.fs.names(), (std::vector<std::string>{"empty.txt", "one.txt", "three.txt", "two.txt"}));
}

TEST(CopyFile2, AnEmptySourceLeavesTheTargetRewoundForTheNextWrite) {
    Units t;
    t.open(t.u1, "empty.txt");
    t.open(t.u2, "two.txt");
    std::string line;
    t.u2.read_line(line);
    EXPECT_TRUE(COPYFILE2(t.s.io, t.u1, t.u2));
    // An empty source counts as success but replaces nothing; the old lines go only with the next
    // write.
    EXPECT_EQ(t.fs.contents("two.txt"), "older 1\r\nolder 2\r\nolder 3\r\n");
    EXPECT_EQ(t.u2.position(), 0);
    // A write at position 0 drops everything after it, so the three old lines become the single
    // line "new".
    EXPECT_TRUE(t.u2.write_line("new"));
    EXPECT_EQ(t.fs.contents("two.txt"), "new\r\n");
}

TEST(InsertFile, TwoFilesOneAfterTheOtherWhereTheTargetStands) {
    Units t;
    // The second line loses "abc" and the blanks before it, so the cut for an insert falls no
    // later than character 1056, far shorter than the one of COPYFILE2.
    t.fs.put("one.txt", "first   \n" + std::string(1053, 'y') + "   abc\n");
    t.open(t.u2, "two.txt");
    std::string line;
    t.u2.read_line(line);  // the target stands after its first line
    t.open(t.u1, "one.txt");
    t.u1.read_line(line);  // the source is read from its start whatever its position
    EXPECT_TRUE(INSERTFILE(t.s.io, t.u1, t.u2));
    EXPECT_FALSE(t.u1.is_open());
    t.open(t.u3, "three.txt");
    EXPECT_TRUE(INSERTFILE(t.s.io, t.u3, t.u2));
    EXPECT_FALSE(t.u3.is_open());
    EXPECT_EQ(t.fs.contents("two.txt"), "older 1\r\nfirst\r\n" + std::string(1053, 'y') + "\r\nthird\r\n");
    EXPECT_EQ(t.u2.position(), 4);
    EXPECT_EQ(t.u2.read_line(line), TextFileReader::Line::end);
    EXPECT_TRUE(t.u2.write_line("after"));
    EXPECT_EQ(t.fs.contents("two.txt"), "older 1\r\nfirst\r\n" + std::string(1053, 'y') + "\r\nthird\r\nafter\r\n");
    EXPECT_EQ(t.s.con.text(), "");
}

TEST(CopyFailures, EveryFailureLeavesTheTargetAsItWas) {
    // Counts the calls of a copy that goes well, then fails each of them in turn.
    for (bool insert : {false, true}) {
        auto set_up = [](Units& t) {
            t.open(t.u1, "one.txt");
            t.open(t.u2, "two.txt");
            std::string line;
            // Leaves the target after "older 1", the line an insert must keep and a copy must
            // replace.
            t.u2.read_line(line);
        };
        auto copy = [&](Units& t) { return insert ? INSERTFILE(t.s.io, t.u1, t.u2) : COPYFILE2(t.s.io, t.u1, t.u2); };
        const std::string copied = insert ? "older 1\r\nfirst\r\n\r\n\r\nlast \t\r\n" : "first\r\n\r\n\r\nlast \t\r\n";
        for (Op op : {Op::open_read, Op::read, Op::create, Op::write, Op::sync, Op::close, Op::rename}) {
            Units clean;
            set_up(clean);
            // Opening the units makes calls too; they are subtracted so that n covers as many
            // calls as the copy itself makes. An operation the copy does not use gives 0 and skips
            // the inner loop.
            const int before = clean.fs.calls(op);
            ASSERT_TRUE(copy(clean));
            ASSERT_EQ(clean.fs.contents("two.txt"), copied);
            for (int n = 1; n <= clean.fs.calls(op) - before; ++n) {
                Units t;
                set_up(t);
                t.fs.fail(op, n);
                const bool good = copy(t);
                const std::string what = std::string(insert ? "insert" : "copy") + ", op " +
                                         std::to_string(static_cast<int>(op)) + " call " + std::to_string(n);
                if (good) {  // a failure the copy did not need to notice
                    EXPECT_EQ(t.fs.contents("two.txt"), copied) << what;
                    continue;
                }
                EXPECT_EQ(t.fs.contents("two.txt"), "older 1\r\nolder 2\r\nolder 3\r\n") << what;
                EXPECT_EQ(t.s.window_lines().back(), kMessage181) << what;
                EXPECT_EQ(t.fs.names(), (std::vector<std::string>{"empty.txt", "one.txt", "three.txt", "two.txt"}))
                    << what;
                // A failed insert must also leave the unit after its first line, so that the
                // caller can go on from there. For a copy the position after a failure is not
                // checked.
                if (insert) {
                    EXPECT_EQ(t.u2.position(), 1) << what;
                }
            }
        }
    }
    // A unit that is not open.
    Units t;
    // u1 stays closed. Each call must refuse it with its own message 181, hence two equal lines,
    // and must not touch the open target.
    t.open(t.u2, "two.txt");
    EXPECT_FALSE(COPYFILE2(t.s.io, t.u1, t.u2));
    EXPECT_FALSE(INSERTFILE(t.s.io, t.u1, t.u2));
    EXPECT_EQ(t.s.window_lines(), (std::vector<std::string>{kMessage181, kMessage181}));
    EXPECT_EQ(t.fs.contents("two.txt"), "older 1\r\nolder 2\r\nolder 3\r\n");
}

}  // namespace
}  // namespace quor
