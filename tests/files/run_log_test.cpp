/*
 * Pins down the date-and-time names of run logs and results files, and how OPENLOG and OPENNONLOG
 * step around a name already in use. The first tests call the name builders alone; those on the
 * RunLogTest fixture run the openers in a temporary current directory with a clock fixed at one
 * minute, so that repeated opens clash. Outcomes are read from the error flag or return code, the
 * session's window and the files left in the directory.
 */
#include "files/run_log.h"

#include <gtest/gtest.h>

#include "console/messages.h"
#include "files_test_support.h"

namespace quor {
namespace {

using namespace testing_files;

// Day comes before month and months count from 1: at(20, 12, 2011, 14, 5) is 20 December 2011,
// 2:05 PM.
ClockReading at(int day, int month, int year, int hour, int minute) {
    ClockReading r;
    r.day = day;
    r.month = month;
    r.year = year;
    r.hour = hour;
    r.minute = minute;
    return r;
}

// Midnight is hour 0 and noon hour 12: 0:30 gives 0-30 AM, 12:30 gives 12-30 PM, 23:59 gives 11-59
// PM. A one-digit hour is padded with a blank, days and minutes with a zero, which keeps the
// columns fixed.
TEST(StampedNames, TwelveHourClockDateAndColumns) {
    struct Case {
        ClockReading when;
        std::string log, results, time_line;
    } cases[] = {
        {at(20, 12, 2011, 14, 5), "QUOR 20-Dec-11--- 2-05 PM.log", "QUOR-RES 20-Dec-11--- 2-05 PM.dat",
         " TIME :       2:05PM"},
        {at(1, 1, 2024, 0, 30), "QUOR 01-Jan-24--- 0-30 AM.log", "QUOR-RES 01-Jan-24--- 0-30 AM.dat",
         " TIME :       0:30AM"},
        {at(15, 6, 2009, 12, 30), "QUOR 15-Jun-09---12-30 PM.log", "QUOR-RES 15-Jun-09---12-30 PM.dat",
         " TIME :      12:30PM"},
        {at(31, 10, 2030, 23, 59), "QUOR 31-Oct-30---11-59 PM.log", "QUOR-RES 31-Oct-30---11-59 PM.dat",
         " TIME :      11:59PM"},
        {at(9, 9, 2000, 9, 5), "QUOR 09-Sep-00--- 9-05 AM.log", "QUOR-RES 09-Sep-00--- 9-05 AM.dat",
         " TIME :       9:05AM"},
        {at(2, 2, 1999, 11, 0), "QUOR 02-Feb-99---11-00 AM.log", "QUOR-RES 02-Feb-99---11-00 AM.dat",
         " TIME :      11:00AM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run_log_name("QUOR", c.when), c.log);
        // 4 for the program name, a blank, 9 for the date, 3 dashes, 5 for the time, a blank, 2
        // for AM or PM and 4 for the extension make 29; the longer QUOR-RES makes 33.
        EXPECT_EQ(run_log_name("QUOR", c.when).size(), 29u);
        EXPECT_EQ(stamped_name("QUOR-RES", "dat", c.when), c.results);
        EXPECT_EQ(stamped_name("QUOR-RES", "dat", c.when).size(), 33u);
        EXPECT_EQ(log_header_time(c.when), c.time_line);
    }
    EXPECT_EQ(stamped_name("QUOR-FIG", "bmp", at(20, 12, 2011, 14, 5)), "QUOR-FIG 20-Dec-11--- 2-05 PM.bmp");
    EXPECT_EQ(log_header_title("QUOR"), "  Logfile for QUOR program.");
    EXPECT_EQ(log_header_date(at(20, 12, 2011, 14, 5)), " DATE :  Dec 20, 2011");
    EXPECT_EQ(log_header_date(at(5, 3, 2009, 14, 5)), " DATE :  Mar 05, 2009");
}

// The second argument is the column, counted from 1, of the last character before the dot, where
// the number's last digit goes. More digits overwrite what stands to the left: 1 replaces the M,
// 10 replaces PM, 99999 replaces "05 PM". The length and the extension stay as they were.
TEST(StampedNames, ClashNumbersGrowLeftwards) {
    std::string name = "QUOR-RES 20-Dec-11--- 2-05 PM.dat";
    EXPECT_EQ(clash_name(name, 29, 1), "QUOR-RES 20-Dec-11--- 2-05 P1.dat");
    EXPECT_EQ(clash_name(name, 29, 9), "QUOR-RES 20-Dec-11--- 2-05 P9.dat");
    EXPECT_EQ(clash_name(name, 29, 10), "QUOR-RES 20-Dec-11--- 2-05 10.dat");
    EXPECT_EQ(clash_name(name, 29, 99999), "QUOR-RES 20-Dec-11--- 2-99999.dat");
    // The log's prefix is four characters shorter, so its last column is 25 instead of 29.
    EXPECT_EQ(clash_name("QUOR 20-Dec-11--- 2-05 AM.log", 25, 1), "QUOR 20-Dec-11--- 2-05 A1.log");
}

class RunLogTest : public ::testing::Test {
protected:
    TempDir dir;
    // Must stay below dir, whose path it takes: members are built in the order declared and
    // destroyed in reverse.
    InDirectory here{dir.path()};
    FixedClock clock{at(20, 12, 2011, 14, 5)};
};

TEST_F(RunLogTest, OpenLogWritesTheHeaderToANewFile) {
    Session s("", false);
    // Starts as true so that the check below proves a successful open clears it.
    bool ierr = true;
    OPENLOG(s.io, s.fs, clock, "QUOR", ierr);
    EXPECT_FALSE(ierr);
    ASSERT_TRUE(s.io.log_open());
    s.io.log(" first line");
    // The log is closed before it is read back, so the comparison sees the finished file.
    s.io.close_log();
    EXPECT_EQ(read_file("QUOR 20-Dec-11--- 2-05 PM.log"),
              "  Logfile for QUOR program.\n DATE :  Dec 20, 2011\n TIME :       2:05PM\n first line\n");
    EXPECT_EQ(s.con.text(), "");
}

TEST_F(RunLogTest, RunsStartedInTheSameMinuteKeepTheirOwnLogs) {
    for (int run = 1; run <= 3; ++run) {
        Session s("", false);
        bool ierr = false;
        OPENLOG(s.io, s.fs, clock, "QUOR", ierr);
        EXPECT_FALSE(ierr);
        s.io.log(" run " + std::to_string(run));
        s.io.close_log();
    }
    // The first run has the plain name and the next two have P1 and P2, which sort before PM.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"QUOR 20-Dec-11--- 2-05 P1.log", "QUOR 20-Dec-11--- 2-05 P2.log",
                                                     "QUOR 20-Dec-11--- 2-05 PM.log"}));
    EXPECT_NE(read_file("QUOR 20-Dec-11--- 2-05 PM.log").find(" run 1\n"), std::string::npos);
    EXPECT_NE(read_file("QUOR 20-Dec-11--- 2-05 P1.log").find(" run 2\n"), std::string::npos);
}

TEST_F(RunLogTest, ALogThatCannotBeCreatedIsReported) {
    // The current directory is removed under the test: nothing can be created.
    std::filesystem::path gone = dir.path() / "gone";
    std::filesystem::create_directory(gone);
    // The directory has to be entered while it still exists; only then is it removed.
    InDirectory inside(gone);
    std::filesystem::remove(gone);
    Session s("", false);
    bool ierr = false;
    OPENLOG(s.io, s.fs, clock, "QUOR", ierr);
    EXPECT_TRUE(ierr);
    EXPECT_FALSE(s.io.log_open());
    // A failed log open puts just this one line in the window.
    EXPECT_EQ(s.window_lines(), std::vector<std::string>{errmess_line(185)});

    std::unique_ptr<TextSink> unit;
    std::string name;
    EXPECT_EQ(OPENNONLOG(s.io, s.fs, clock, "QUOR-RES", "dat", unit, name, true, true), -1);
    EXPECT_FALSE(unit);
    // The window still holds the line from the failed OPENLOG, so only the last two lines are
    // compared. The size check must stop the test first, or the index size() - 2 could wrap
    // around.
    const std::vector<std::string> shown = s.window_lines();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], errmess_line(181));
    EXPECT_EQ(shown.back(), " The system said: No such file or directory.");
}

TEST_F(RunLogTest, ResultsFilesInTheSameMinuteNeverReplaceOneAnother) {
    Session s;
    std::vector<std::string> names;
    // Eleven opens are the fewest that reach a two-digit clash number: the first takes the plain
    // name, the next nine P1 to P9, the last 10.
    for (int k = 0; k < 11; ++k) {
        // Declared inside the loop, so each unit is gone before the next open; it is the file left
        // on disk that makes the next name clash.
        std::unique_ptr<TextSink> unit;
        std::string name;
        ASSERT_EQ(OPENNONLOG(s.io, s.fs, clock, "QUOR-RES", "dat", unit, name, true, true), 0);
        ASSERT_TRUE(unit);
        unit->write_line(" 1 1 0.5");
        names.push_back(name);
    }
    EXPECT_EQ(names[0], "QUOR-RES 20-Dec-11--- 2-05 PM.dat");
    EXPECT_EQ(names[1], "QUOR-RES 20-Dec-11--- 2-05 P1.dat");
    EXPECT_EQ(names[9], "QUOR-RES 20-Dec-11--- 2-05 P9.dat");
    EXPECT_EQ(names[10], "QUOR-RES 20-Dec-11--- 2-05 10.dat");
    EXPECT_EQ(dir.names().size(), 11u);
    EXPECT_EQ(s.con.text(), "");
}

TEST_F(RunLogTest, NameOnlyAndNotUniqueCalls) {
    Session s;
    // Takes the plain name in advance, so a unique name has to move on to P1.
    testing_files::write_file("QUOR-FIG 20-Dec-11--- 2-05 PM.bmp", "old");
    std::unique_ptr<TextSink> unit;
    std::string name;
    // A capture asks for a free name only: nothing is created.
    EXPECT_EQ(OPENNONLOG(s.io, s.fs, clock, "QUOR-FIG", "bmp", unit, name, false, true), 0);
    EXPECT_EQ(name, "QUOR-FIG 20-Dec-11--- 2-05 P1.bmp");
    EXPECT_FALSE(unit);
    EXPECT_EQ(dir.names().size(), 1u);
    // Without UNIQUE the name is used as built.
    EXPECT_EQ(OPENNONLOG(s.io, s.fs, clock, "QUOR-FIG", "bmp", unit, name, false, false), 0);
    EXPECT_EQ(name, "QUOR-FIG 20-Dec-11--- 2-05 PM.bmp");
    // The returned name is that of an existing file, and asking for it leaves the contents alone.
    EXPECT_EQ(read_file(name), "old");
}

}  // namespace
}  // namespace quor
