// Data files a user may bring by mistake, read as the data-file dialogue reads
// them: each either loads what it holds or ends in a message that says why
// not, followed (for a read error) by the place of the error.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "console/messages.h"
#include "files/data_reader.h"
#include "files_test_support.h"

namespace quor {
namespace {

using namespace testing_files;
using Lines = std::vector<std::string>;

const std::string CASES_QUESTION = " Enter number of cases if known; if not, enter <CR>";
const std::string VARS_QUESTION = " Number of variables to read in?";
const std::string NAMES_LOST = " Variable names may be corrupted or lost.";
const std::string READING = " Reading in data...";

// A message line as shown: its text filled with blanks to 95 characters
// (warnings) or 93 (errors).
std::string shown(const std::string& line) {
    const std::size_t length = line.starts_with(" WARNING") ? 95 : 93;
    return line + std::string(length - line.size(), ' ');
}
const std::string WARNING_71 = shown(" WARNING # 71: Fewer variable names than expected.");
const std::string ERROR_179 = shown(" ERROR #179: Miscellaneous File Error.");
const std::string ERROR_183 = shown(" ERROR #183: File reading error at following location:");

// A file of one line of `size` bytes made of `unit` repeated.
std::string one_line(const std::string& unit, std::size_t size) {
    std::string s;
    s.reserve(size + unit.size());
    while (s.size() < size) s += unit;
    return s;
}

std::string thirty_names_and_two_cases() {
    std::string header = "ID", first = "1", second = "2";
    for (int k = 1; k <= 30; ++k) {
        header += " V" + std::to_string(k);
        first += " " + std::to_string(k);
        second += " " + std::to_string(100 + k);
    }
    return header + "\n" + first + "\n" + second + "\n";
}

// The bytes of a literal, NULs included.
template <std::size_t N>
std::string bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

// The start of a picture file: binary bytes, NULs and stray line ends.
const std::string PICTURE = bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x02\x80\0\0\x01\xe0\x08\x06\0\0\0\xfe\x01\xff\x7f 12 \x1b[2J");
const std::string NUL_IN_CASE = bytes("$NVAR:  2\nG X Y\n1 2 3\n1 4\0 5\n");

struct Load {
    Vec<std::int32_t> gpid{6000, -1};
    Mat<double> vars{28, 6000};
    std::vector<std::string> varname = std::vector<std::string>(28), capsname = std::vector<std::string>(28);
    int ncases = -1, nvars = 0, ngroups = 0, status = 77;
    bool ierr = false;

    // The main load and the dialogue's report of a failed one.
    void run(Session& s, const std::string& name) {
        GetDataArgs a;
        a.DATANAME = name;
        a.MAXCASES = 6000;
        a.MAXVARS = 28;
        a.MAXGROUPS = 2400;
        a.NCASES = ncases;
        a.READSTATUS = status;
        a.GPID = gpid;
        a.VARS = vars;
        a.VARNAME = vec_ref(varname);
        a.CAPSNAME = vec_ref(capsname);
        GETDATA(s.io, s.fs, a);
        ncases = a.NCASES;
        nvars = a.NVARS;
        ngroups = a.NGROUPS;
        status = a.READSTATUS;
        ierr = a.IERR;
        if (ncases == 0 || ierr) {
            const int code = status == READ_ERROR ? 183 : status == READ_NO_VARIABLE_COUNT ? 184 : 179;
            ERRMESS(s.io, code, ierr);
            if (code == 183) report_read_error_place(s.io, a.PLACE);
        }
    }
    std::string name(int k) const {
        const std::string& n = varname[static_cast<std::size_t>(k - 1)];
        return n.substr(0, n.find_last_not_of(' ') + 1);
    }
};

TEST(BadDataFiles, EachLoadsWhatItHoldsOrSaysWhyNot) {
    struct Case {
        std::string what;
        std::function<std::string(const TempDir&)> make;  // gives the name to read
        std::string typed;
        int status, ncases;
        Lines window_tail;  // the window lines after the question of cases
    } cases[] = {
        {"10 MB of letters on one line, no line end",
         [](const TempDir& d) {
             write_file(d.file("a.dat"), one_line("abcdefghij", 10'000'000));
             return d.file("a.dat");
         },
         "\n2\n", READ_END_OF_FILE, 0,
         {VARS_QUESTION, " ? 2", WARNING_71, NAMES_LOST, READING, ERROR_179}},
        // The rest of a line after its case is passed over, however long.
        {"10 MB of numbers on one line",
         [](const TempDir& d) {
             write_file(d.file("b.dat"), "$NVAR:  2\n" + one_line("1 2 3 4 ", 10'000'000));
             return d.file("b.dat");
         },
         "\n", READ_END_OF_FILE, 1, {}},
        {"lines ended by CR alone",
         [](const TempDir& d) {
             write_file(d.file("c.dat"), "$NVAR:  2\rGroup X Y\r1 2 3\r1 4 5\r2 6 7\r");
             return d.file("c.dat");
         },
         "\n", READ_END_OF_FILE, 3, {READING, "/"}},
        {"a directory",
         [](const TempDir& d) {
             std::filesystem::create_directory(d.file("dir.dat"));
             return d.file("dir.dat");
         },
         "\n", READ_ERROR, 0, {ERROR_183, " The file could not be opened."}},
        {"a link to itself",
         [](const TempDir& d) {
             std::filesystem::create_symlink(d.file("loop.dat"), d.file("loop.dat"));
             return d.file("loop.dat");
         },
         "\n", READ_ERROR, 0, {ERROR_183, " The file could not be opened."}},
        // Opens, but every read fails (as a file on a failing disk would).
        {"a file whose reading fails", [](const TempDir&) { return std::string("/proc/self/mem"); }, "\n",
         READ_ERROR, 0, {ERROR_183, " Line 1: "}},
        {"binary bytes (a picture)",
         [](const TempDir& d) {
             write_file(d.file("p.dat"), PICTURE);
             return d.file("p.dat");
         },
         "\n2\n", READ_ERROR, 0,
         {VARS_QUESTION, " ? 2", WARNING_71, NAMES_LOST, READING, ERROR_183, " Line 2: ?"}},
        {"a NUL byte inside a case",
         [](const TempDir& d) {
             write_file(d.file("n.dat"), NUL_IN_CASE);
             return d.file("n.dat");
         },
         "\n", READ_ERROR, 1, {READING, ERROR_183, " Line 4: 1 4? 5"}},
        {"a case line of 100 characters that does not read",
         [](const TempDir& d) {
             write_file(d.file("l.dat"), "$NVAR:  1\n1 2\n1 " + std::string(98, 'x') + "\n");
             return d.file("l.dat");
         },
         "\n", READ_ERROR, 1, {ERROR_183, " Line 3: 1 " + std::string(58, 'x') + "..."}},
        {"30 names, counted",
         [](const TempDir& d) {
             write_file(d.file("t.dat"), "$NVAR: 30\n" + thirty_names_and_two_cases());
             return d.file("t.dat");
         },
         "\n", READ_END_OF_FILE, 2,
         {" Request exceeds maximum possible for this version of  25 IVs",
          " The first  25 will be read in and others ignored", READING, "/"}},
        {"30 names, not counted",
         [](const TempDir& d) {
             write_file(d.file("u.dat"), thirty_names_and_two_cases());
             return d.file("u.dat");
         },
         "\n30\n", READ_END_OF_FILE, 2,
         {VARS_QUESTION, " ? 30", " Request exceeds maximum possible for this version of  25 IVs",
          " The first  25 will be read in and others ignored", READING, "/"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        Session s(c.typed);
        Load l;
        l.run(s, c.make(dir));
        EXPECT_EQ(l.status, c.status) << c.what;
        EXPECT_EQ(l.ncases, c.ncases) << c.what;
        Lines want = {CASES_QUESTION, " ? "};
        want.insert(want.end(), c.window_tail.begin(), c.window_tail.end());
        EXPECT_EQ(s.window_lines(), want) << c.what;
    }
}

TEST(BadDataFiles, WhatTheyHoldIsRead) {
    TempDir dir;
    // CR line ends: every line is a line of its own.
    write_file(dir.file("c.dat"), "$NVAR:  2\rGroup X Y\r1 2 3\r1 4 5\r2 6 7\r");
    Session c("\n");
    Load cr;
    cr.run(c, dir.file("c.dat"));
    EXPECT_EQ(cr.name(1), "X");
    EXPECT_EQ(cr.name(2), "Y");
    EXPECT_EQ(cr.ngroups, 2);
    EXPECT_EQ(cr.gpid(3), 2);
    EXPECT_EQ(cr.vars(2, 3), 7.0);
    // 30 names: the first 25 variables, their names and values.
    write_file(dir.file("t.dat"), "$NVAR: 30\n" + thirty_names_and_two_cases());
    Session t("\n");
    Load wide;
    wide.run(t, dir.file("t.dat"));
    EXPECT_EQ(wide.nvars, 25);
    EXPECT_EQ(wide.name(25), "V25");
    EXPECT_EQ(wide.vars(25, 2), 125.0);
    EXPECT_EQ(wide.vars(26, 2), 0.0);  // the 26th value is passed over
    // The cases before a line that does not read stay stored.
    write_file(dir.file("n.dat"), NUL_IN_CASE);
    Session n("\n");
    Load nul;
    nul.run(n, dir.file("n.dat"));
    EXPECT_EQ(nul.vars(2, 1), 3.0);
    EXPECT_EQ(n.log_lines().back(), " Line 4: 1 4? 5");  // the place goes to the log as well
}

TEST(BadDataFiles, AFileWithoutReadPermission) {
    if (::geteuid() == 0) GTEST_SKIP() << "run as root, which reads a file whatever its permissions";
    TempDir dir;
    write_file(dir.file("r.dat"), "$NVAR:  1\n1 2\n");
    std::filesystem::permissions(dir.file("r.dat"), std::filesystem::perms::none);
    Session s("\n");
    Load l;
    l.run(s, dir.file("r.dat"));
    EXPECT_EQ(l.status, READ_ERROR);
    EXPECT_EQ(s.window_lines(), (Lines{CASES_QUESTION, " ? ", ERROR_183, " The file could not be opened."}));
}

}  // namespace
}  // namespace quor
