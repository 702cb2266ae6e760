#include "files/data_reader.h"

#include <gtest/gtest.h>

#include "console/messages.h"
#include "files/group_numbering.h"
#include "files_test_support.h"
#include "platform/number_text.h"

namespace quor {
namespace {

using namespace testing_files;
using Lines = std::vector<std::string>;

const std::string DATA = std::string(QUOR_TEST_DATA) + "/files/data/";
const std::string CASES_QUESTION = " Enter number of cases if known; if not, enter <CR>";
const std::string VARS_QUESTION = " Number of variables to read in?";
std::string answer_log(const std::string& typed) { return " ? " + pad_right(typed, 45); }
std::string name60(const std::string& s) { return pad_right(s, 60); }

// The arrays of one call, filled with marks so that untouched entries show.
struct Load {
    explicit Load(int maxcases = 6000, int maxvars = 28)
        : MAXCASES(maxcases), MAXVARS(maxvars), gpid(maxcases, -1), ego(maxcases, -1), alter(maxcases, -1),
          vars(maxvars, maxcases), diags(maxcases, 10), varname(28, "old name"), capsname(28, "OLD KEY") {
        vars.fill(-5.0);
    }
    // One read of `file` into these arrays, the counts and flags going in and
    // out through the members below.
    void run(Session& s, const std::string& file, int layout = 6, bool skipcases = false, int maxgroups = 2400) {
        GetDataArgs a = args(file, layout, maxgroups);
        a.SKIPCASES = skipcases;
        a.NCASES = ncases;
        a.NVARS = nvars;
        a.HASNAMES = hasnames;
        a.NNAMES = nnames;
        a.IERR = ierr;
        a.NGROUPS = ngroups;
        a.DIAGFLAG = diagflag;
        a.READSTATUS = status;
        a.IDPROB = idprob;
        GETDATA(s.io, s.fs, a);
        ncases = a.NCASES;
        nvars = a.NVARS;
        hasnames = a.HASNAMES;
        nnames = a.NNAMES;
        ierr = a.IERR;
        ngroups = a.NGROUPS;
        diagflag = a.DIAGFLAG;
        status = a.READSTATUS;
        idprob = a.IDPROB;
    }
    // The arguments of a read of `file` into these arrays.
    GetDataArgs args(const std::string& file, int layout, int maxgroups) {
        GetDataArgs a;
        a.DATANAME = file;
        a.LAYOUT = layout;
        a.MAXCASES = MAXCASES;
        a.MAXVARS = MAXVARS;
        a.MAXGROUPS = maxgroups;
        a.GPID = gpid;
        a.EGO = ego;
        a.ALTER = alter;
        a.VARS = vars;
        a.VARNAME = vec_ref(varname);
        a.CAPSNAME = vec_ref(capsname);
        a.DIAGS = diags;
        return a;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (int k = 0; k < nvars; ++k) out.push_back(trim_right(varname[static_cast<std::size_t>(k)]));
        return out;
    }
    static std::string trim_right(const std::string& s) {
        std::size_t n = s.find_last_not_of(' ');
        return n == std::string::npos ? "" : s.substr(0, n + 1);
    }
    int MAXCASES, MAXVARS;
    Vec<std::int32_t> gpid, ego, alter;
    Mat<double> vars, diags;
    std::vector<std::string> varname, capsname;
    int ncases = -1, nvars = 0, nnames = -1, ngroups = -1, status = 77;
    bool hasnames = false, ierr = true, diagflag = false, idprob = false;
};

class GetDataTest : public ::testing::Test {
protected:
    std::string file(const std::string& text) {
        std::string name = dir.file("f" + std::to_string(++files) + ".dat");
        write_file(name, text);
        return name;
    }
    TempDir dir;
    int files = 0;
};

TEST_F(GetDataTest, AFileWithCountAndHeaderLines) {
    for (const char* name : {"crlf.dat", "lf.dat"}) {
        Session s("\n");
        Load l;
        l.run(s, DATA + name);
        EXPECT_FALSE(l.ierr) << name;
        EXPECT_EQ(l.status, READ_END_OF_FILE);
        EXPECT_EQ(l.ncases, 3);
        EXPECT_EQ(l.nvars, 2);
        EXPECT_TRUE(l.hasnames);
        EXPECT_EQ(l.ngroups, 2);
        EXPECT_EQ(l.names(), (Lines{"Lat", "Lon"}));
        EXPECT_EQ(l.varname[0], name60("Lat"));
        EXPECT_EQ(l.capsname[1], "LON" + std::string(57, ' '));
        EXPECT_EQ(l.capsname[2], "OLD KEY");  // entries after NVARS untouched
        EXPECT_EQ((Lines{std::to_string(l.gpid(1)), std::to_string(l.gpid(3)), std::to_string(l.gpid(4))}),
                  (Lines{"1", "2", "-1"}));
        EXPECT_EQ(l.vars(1, 2), 40.75);
        EXPECT_EQ(l.vars(2, 3), -81.0);
        EXPECT_EQ(l.vars(3, 1), -5.0);  // slots after NVARS untouched
        EXPECT_EQ(l.vars(1, 4), -5.0);  // rows after the last untouched
        EXPECT_EQ(s.window_lines(), (Lines{CASES_QUESTION, " ? ", " Reading in data...", "/"}));
        EXPECT_EQ(s.log_lines(), (Lines{answer_log(""), " Reading  2 variables."}));
    }
}

TEST_F(GetDataTest, CountLines) {
    struct Case {
        std::string first;
        int nvars;
        Lines names;
        bool hasnames;
    } cases[] = {
        {"$NVAR: 5", 5, {"A", "B", "C", "D", "E"}, true},
        {"$NVAR:5", 5, {"A", "B", "C", "D", "E"}, true},
        {"$NVAR:  5", 5, {"A", "B", "C", "D", "E"}, true},
        {"$NVAR:5  9", 5, {"A", "B", "C", "D", "E"}, true},  // columns 7 to 9 only
    };
    for (const auto& c : cases) {
        Session s("\n");
        Load l;
        l.run(s, file(c.first + "\nID A B C D E\n1 1 2 3 4 5\n"));
        EXPECT_EQ(l.nvars, c.nvars) << c.first;
        EXPECT_EQ(l.names(), c.names) << c.first;
        EXPECT_EQ(l.ncases, 1);
    }
    // A count of 123 reads the 12 of columns 7 and 8.
    Session s("\n");
    Load l;
    l.run(s, file("$NVAR: 123\n1 1 2 3 4 5 6 7 8 9 10 11 12\n"));
    EXPECT_EQ(l.nvars, 12);
    EXPECT_EQ(l.ncases, 1);
    EXPECT_EQ(l.names()[11], "Var012");
    // In lower case it is no count line: the line of names has "$nvar:" as
    // its id heading and "5" as the first name.
    Session lower("\n2\n");
    Load m;
    m.run(lower, file("$nvar: 5\n1 1 2\n"));
    EXPECT_TRUE(m.hasnames);
    EXPECT_EQ(m.names(), (Lines{"5", "Var#2"}));
    EXPECT_EQ(m.ncases, 1);
    EXPECT_EQ(lower.window_lines()[2], VARS_QUESTION);
}

TEST_F(GetDataTest, WithoutACountLineTheNumberOfVariablesIsAsked) {
    Session s("\n\n");
    Load l;
    l.run(s, file("1 2 3\n"));
    EXPECT_EQ(l.status, READ_NO_VARIABLE_COUNT);
    EXPECT_TRUE(l.ierr);
    EXPECT_EQ(l.ncases, 0);
    EXPECT_EQ(s.window_lines(), (Lines{CASES_QUESTION, " ? ", VARS_QUESTION, " ? "}));
    EXPECT_EQ(s.log_lines(), (Lines{answer_log("")}));  // the variable count is not logged
    // A negative count is no count either.
    Session n("\n-2\n");
    Load m;
    m.run(n, file("1 2 3\n"));
    EXPECT_EQ(m.status, READ_NO_VARIABLE_COUNT);
    // With the question of cases skipped (a restore) a note comes first.
    Session r("2\n");
    Load k(2400);
    k.run(r, file("1 2 3\n2 4 5\n"), 6, true);
    EXPECT_EQ(k.ncases, 2);
    EXPECT_EQ(k.names(), (Lines{"Var001", "Var002"}));
    EXPECT_EQ(k.capsname[0], "VAR001" + std::string(54, ' '));
    EXPECT_FALSE(k.hasnames);
    EXPECT_EQ(r.window_lines(), (Lines{" Note that number of variables was not written to file.", VARS_QUESTION, " ? 2", "/"}));
    EXPECT_EQ(r.log_lines(), (Lines{" Note that number of variables was not written to file.", " Reading  2 variables."}));
}

TEST_F(GetDataTest, HeaderLinesAndTheirNames) {
    std::string seventy(70, 'n');
    seventy.replace(0, 9, "LongNamex");
    struct Case {
        std::string header;
        int nvars;
        Lines names;
        Lines extra_window;  // lines before " Reading in data..."
    } cases[] = {
        {"ID AA BB", 3, {"AA", "BB", "Var#3"}, {errmess_line(71)}},
        {"ID A B", 3, {"A", "B", "Var#3"}, {errmess_line(71)}},
        {"ID", 2, {"Var#1", "Var#2"}, {errmess_line(71), " Variable names may be corrupted or lost."}},
        {"ID   \t  ", 2, {"Var#1", "Var#2"}, {errmess_line(71), " Variable names may be corrupted or lost."}},
        {"  ID A", 2, {"ID", "A"}, {}},  // column 1 is the id heading
        {"ID\tA\tB\t", 2, {"A", "B"}, {}},
        {"ID A B C D", 2, {"A", "B"}, {}},  // names after the last are ignored
        {"ID " + seventy + " B", 2, {seventy.substr(0, 60), "B"}, {}},
    };
    for (const auto& c : cases) {
        Session s("\n");
        Load l;
        std::string rows = c.nvars == 3 ? "7 1 2 3\n" : "7 1 2\n";
        l.run(s, file("$NVAR:" + fmt_int(c.nvars, 3) + "\n" + c.header + "\n" + rows));
        EXPECT_EQ(l.names(), c.names) << c.header;
        EXPECT_EQ(l.ncases, 1) << c.header;
        EXPECT_FALSE(l.ierr);  // warning 71 does not fail the read
        Lines want = {CASES_QUESTION, " ? "};
        want.insert(want.end(), c.extra_window.begin(), c.extra_window.end());
        want.push_back(" Reading in data...");
        EXPECT_EQ(s.window_lines(), want) << c.header;
    }
    Session s("\n");
    Load l;
    l.run(s, file("$NVAR:  1\nID " + seventy + "\n1 2\n"));
    EXPECT_EQ(l.capsname[0], "LONGNAME" + std::string(52, ' '));
}

TEST_F(GetDataTest, TheTrialReadTellsNamesFromNumbers) {
    // A header line of numbers is the first case.
    Session a("\n");
    Load l;
    l.run(a, file("$NVAR:  2\n1 2 3\n4 5 6\n"));
    EXPECT_FALSE(l.hasnames);
    EXPECT_EQ(l.ncases, 2);
    EXPECT_EQ(l.names(), (Lines{"Var001", "Var002"}));
    // A first case holding NA is taken as the line of names.
    Session b("\n");
    Load m;
    m.run(b, file("$NVAR:  2\n1 NA 3\n4 5 6\n"));
    EXPECT_TRUE(m.hasnames);
    EXPECT_EQ(m.names(), (Lines{"NA", "3"}));
    EXPECT_EQ(m.ncases, 1);
    EXPECT_EQ(m.gpid(1), 4);
}

TEST_F(GetDataTest, CaseLinesInFreeFormat) {
    Session s("\n");
    Load l;
    l.run(s, file("$NVAR:  3\r\n12. 1,2 , 3\r\n12.7 4\r\n 5\t6\r\n3 7 8 9 10 11\r\n-99 1.5D3 -99 +2\r\n4 1 2\r\n"));
    EXPECT_EQ(l.ncases, 3);  // the row of id -99 is dropped
    EXPECT_EQ(l.gpid(1), 12);
    EXPECT_EQ(l.gpid(2), 12);
    EXPECT_EQ(l.gpid(3), 3);
    EXPECT_EQ(l.vars(3, 2), 6.0);
    EXPECT_EQ(l.vars(3, 3), 9.0);
    EXPECT_EQ(l.ngroups, 2);
    EXPECT_TRUE(l.ierr);  // error 198 fails the read
    EXPECT_EQ(l.status, READ_END_OF_FILE);
    EXPECT_EQ(s.window_lines(), (Lines{CASES_QUESTION, " ? ", "/" + errmess_line(198),
                                       " The last case in the file is incomplete and was not read."}));
}

// A spreadsheet's UTF-8 byte order mark before the count line, or before a
// file's first case when there is no count line, is not part of the text.
TEST_F(GetDataTest, AByteOrderMarkBeforeTheFirstLine) {
    Session s("\n");
    Load l;
    l.run(s, file("\xEF\xBB\xBF$NVAR:  2\nTown Lat Lon\n7 41.5 -81.5\n8 40.0 -80.0\n"));
    EXPECT_FALSE(l.ierr);
    EXPECT_EQ(l.ncases, 2);
    EXPECT_EQ(l.names(), (Lines{"Lat", "Lon"}));
    EXPECT_EQ(l.vars(1, 2), 40.0);
    Session b("\n2\n");
    Load m;
    m.run(b, file("\xEF\xBB\xBF" "5 1 2\n6 3 4\n"));
    EXPECT_FALSE(m.ierr);
    EXPECT_EQ(m.ncases, 2);
    EXPECT_EQ(m.gpid(1), 5);
    EXPECT_EQ(m.vars(2, 2), 4.0);
}

TEST_F(GetDataTest, ASmallerNumberOfCasesAndOneAboveTheCapacity) {
    std::string text = "$NVAR:  1\n";
    for (int i = 1; i <= 60; ++i) text += std::to_string(i) + " 0.5\n";
    std::string name = file(text);
    Session s("10\n");
    Load l;
    l.status = 77;
    l.run(s, name);
    EXPECT_EQ(l.ncases, 10);
    EXPECT_EQ(l.status, 77);  // left as it was
    EXPECT_EQ(s.window_lines(), (Lines{CASES_QUESTION, " ? 10", "/ ", " "}));
    EXPECT_EQ(s.log_lines(), (Lines{answer_log("10"), " Reading  1 variables."}));
    // 60 attempts: marks at 2, 27 and 52, and the line stays open at the end.
    Session p("\n");
    Load m;
    m.run(p, name);
    EXPECT_EQ(m.ncases, 60);
    EXPECT_EQ(p.con.text(), CASES_QUESTION + "\n ? \n/\\/");
    // Above the capacity: two lines, then the Enter they ask for is taken, so
    // that the question of variables still gets its own answer.
    Session big("7000\n\n1\n");
    Load n(50);
    n.run(big, file("1 2\n2 3\n"));
    EXPECT_EQ(n.ncases, 2);
    EXPECT_EQ(n.nvars, 1);
    EXPECT_EQ(big.window_lines(),
              (Lines{CASES_QUESTION, " ? 7000", " Too many for this version, which can only read    50 cases.",
                     " Press <CR> to read in only that many cases; or cntl-c", "", VARS_QUESTION, " ? 1", "/"}));
    EXPECT_EQ(big.log_lines(), (Lines{answer_log("7000"), " Too many for this version, which can only read    50 cases.",
                                      " Reading  1 variables."}));
}

TEST_F(GetDataTest, TheSpecimenFilesOfBadInput) {
    struct Case {
        std::string file;
        std::string typed;
        int status, ncases;
        bool ierr;
        Lines window_tail;  // the window lines after the question of cases
    } cases[] = {
        {"empty.dat", "\n", READ_END_OF_FILE, 0, false, {}},
        {"header_only.dat", "\n2\n", READ_END_OF_FILE, 0, false, {VARS_QUESTION, " ? 2", " Reading in data..."}},
        {"bad_token.dat", "\n", READ_ERROR, 1, true, {" Reading in data..."}},
        {"cut_short.dat", "\n", READ_END_OF_FILE, 1, false,
         {" The last case in the file is incomplete and was not read."}},
        // A dropped row makes no progress mark.
        {"id_zero.dat", "\n", READ_END_OF_FILE, 2, true, {" Reading in data...", errmess_line(198)}},
        {"id_10000.dat", "\n", READ_END_OF_FILE, 1, true,
         {errmess_line(40), " Group ids must lie from 1 to 9999; this file cannot be loaded."}},
        {"count_letters.dat", "\n", READ_ERROR, 0, true, {errmess_line(184)}},
        {"values26.dat", "\n", READ_END_OF_FILE, 3, false,
         {" Request exceeds maximum possible for this version of  25 IVs",
          " The first  25 will be read in and others ignored", "/"}},
    };
    for (const auto& c : cases) {
        Session s(c.typed);
        Load l;
        l.ierr = false;
        l.run(s, DATA + c.file);
        EXPECT_EQ(l.status, c.status) << c.file;
        EXPECT_EQ(l.ncases, c.ncases) << c.file;
        EXPECT_EQ(l.ierr, c.ierr) << c.file;
        Lines want = {CASES_QUESTION, " ? "};
        want.insert(want.end(), c.window_tail.begin(), c.window_tail.end());
        EXPECT_EQ(s.window_lines(), want) << c.file;
    }
    // 26 values: the first 25 are read, the 26th is passed over.
    Session s("\n");
    Load l;
    l.run(s, DATA + "values26.dat");
    EXPECT_EQ(l.vars(25, 3), 25.5);
    EXPECT_EQ(l.vars(26, 3), -5.0);
    EXPECT_EQ(l.gpid(3), 2);
    // A file that cannot be opened is a read error.
    Session m("\n");
    Load k;
    k.run(m, dir.file("missing.dat"));
    EXPECT_EQ(k.status, READ_ERROR);
    EXPECT_EQ(k.ncases, 0);
    EXPECT_TRUE(k.ierr);
}

TEST_F(GetDataTest, GroupIdsFromOneTo9999WithAndWithoutNames) {
    for (const std::string header : {"", "Group X\n"}) {
        Session s("\n");
        Load l;
        l.run(s, file("$NVAR:  1\n" + header + "2401 1\n9999 2\n"));
        EXPECT_FALSE(l.ierr) << header;
        EXPECT_EQ(l.ncases, 2);
        EXPECT_EQ(l.gpid(2), 9999);
        // Above 9999: refused in both forms.
        Session t("\n");
        Load m;
        m.run(t, file("$NVAR:  1\n" + header + "10000 1\n9999 2\n"));
        EXPECT_TRUE(m.ierr) << header;
        if (header.empty()) {
            EXPECT_EQ(m.status, READ_BAD_FIRST_ID);
            EXPECT_EQ(m.ncases, 0);
            EXPECT_EQ(m.gpid(1), -1);  // nothing stored
        }
        EXPECT_NE(std::find(t.window_lines().begin(), t.window_lines().end(),
                            " Group ids must lie from 1 to 9999; this file cannot be loaded."),
                  t.window_lines().end());
    }
    // A first id of 0 in a file without names.
    Session z("\n");
    Load l;
    l.run(z, file("$NVAR:  1\n0 1\n2 2\n"));
    EXPECT_EQ(l.status, READ_BAD_FIRST_ID);
    EXPECT_TRUE(l.ierr);
}

TEST_F(GetDataTest, RelationRecords) {
    // Three units: records name units 1..3 only.
    const int ngroups = 3;
    Session s("\n");
    Load l(ngroups * ngroups, 10);
    l.run(s, file("$NVAR:  1\nEgo Alter Tie\n1 2 0.25\n3 3 0.5\n2 2 0.75\n2 3 1.5\n"), 7, false, ngroups);
    EXPECT_FALSE(l.ierr);
    EXPECT_EQ(l.ncases, 4);
    EXPECT_EQ(l.names(), (Lines{"Tie"}));
    EXPECT_TRUE(l.diagflag);
    EXPECT_EQ(l.diags(3, 1), 0.5);
    EXPECT_EQ(l.diags(2, 1), 0.75);
    EXPECT_EQ(l.ego(2), 3);
    EXPECT_EQ(l.alter(4), 3);
    EXPECT_EQ(l.gpid(1), -1);  // layout 7 leaves the ids alone
    EXPECT_FALSE(l.idprob);
    EXPECT_EQ(s.window_lines(), (Lines{CASES_QUESTION, " ? ", " Reading in data...",
                                       " Diagonals included; they will be removed for most analyses.", "/"}));
    EXPECT_EQ(s.log_lines(), (Lines{answer_log(""), " Reading  1 variables.",
                                    " Diagonals included; they will be removed for most analyses."}));

    // Unit numbers outside 1..3 are refused and never stored; one message.
    struct Case {
        std::string records;
        int message;
    } cases[] = {{"1 0 0.5\n2 -1 0.5\n", 41}, {"1 4 0.5\n1 0 0.5\n", 40}, {"9 9 0.5\n", 40}};
    for (const auto& c : cases) {
        Session t("\n");
        Load m(ngroups * ngroups, 10);
        m.run(t, file("$NVAR:  1\n1 2 0.25\n" + c.records + "3 1 0.5\n"), 7, false, ngroups);
        EXPECT_TRUE(m.ierr) << c.records;
        EXPECT_TRUE(m.idprob);
        EXPECT_EQ(m.ncases, 2);
        EXPECT_EQ(m.ego(2), 3);
        EXPECT_EQ(m.diags(ngroups * ngroups, 1), 0.0);
        int shown = 0;
        for (const auto& line : t.window_lines()) shown += line.find("WARNING #") != std::string::npos;
        EXPECT_EQ(shown, 1);
        EXPECT_NE(t.con.text().find(errmess_line(c.message)), std::string::npos) << c.records;
    }
    // IDPROB true lets them pass without a word; they are still not stored.
    Session u("\n");
    Load n(ngroups * ngroups, 10);
    n.idprob = true;
    n.run(u, file("$NVAR:  1\n1 5 0.5\n2 3 1\n"), 7, false, ngroups);
    EXPECT_FALSE(n.ierr);
    EXPECT_TRUE(n.idprob);
    EXPECT_EQ(n.ncases, 1);
    EXPECT_EQ(n.ego(1), 2);
}

// Values that are no finite numbers or are 1e150 or more in size are stored
// as the missing value and counted, in both layouts; ids and unit numbers are
// read as they always were (an id that is no number is no id).
TEST_F(GetDataTest, ValuesNoFiniteNumberOrTooLargeAreStoredAsMissing) {
    const struct {
        int layout;
        std::string records;
        int ncases;
        std::vector<double> stored;  // the first value of each row stored, then the second
        int counted;
    } table[] = {
        {6, "1 nan 2\n1 inf -inf\n2 1e999 -1e999\n", 3, {-99, 2, -99, -99, -99, -99}, 5},
        {6, "1 1e150 -1e150\n2 9.99e149 -9.99e149\n", 2, {-99, -99, 9.99e149, -9.99e149}, 2},
        {6, "1 -99 3.5\n2 NaN Infinity\n", 2, {-99, 3.5, -99, -99}, 2},
        // No id: the row is dropped (message 198), and its values are not counted.
        {6, "1 1 2\nnan nan 3\n2 4 5\n", 2, {1, 2, 4, 5}, 0},
        {7, "1 2 nan 1\n2 3 0.5 1e200\n3 1 2 3\n", 3, {-99, 1, 0.5, -99, 2, 3}, 2},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.records);
        const bool rel = c.layout == 7;
        Session s("\n");
        Load l(9, 10);
        GetDataArgs a = l.args(file("$NVAR:  2\n" + c.records), c.layout, rel ? 3 : 2400);
        a.NREADMISSING = 77;
        GETDATA(s.io, s.fs, a);
        ASSERT_EQ(a.NCASES, c.ncases);
        std::vector<double> stored;
        for (int i = 1; i <= a.NCASES; ++i) stored.insert(stored.end(), {l.vars(1, i), l.vars(2, i)});
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(a.NREADMISSING, c.counted);
        if (rel) {
            EXPECT_FALSE(a.IERR);
            EXPECT_EQ(l.ego(2), 2);
            EXPECT_EQ(l.alter(3), 1);
        } else {
            EXPECT_EQ(l.gpid(a.NCASES), 2);
            const bool dropped = c.records.find("nan nan") != std::string::npos;
            EXPECT_EQ(s.con.text().find(errmess_line(198)) != std::string::npos, dropped);
        }
    }
}

TEST_F(GetDataTest, AnAggregateFileWrittenWith25VariablesLosesTheLast) {
    std::string text = "$NVAR: 26\n";
    for (int g = 1; g <= 2; ++g) {
        text += std::to_string(g) + ". 3.000";
        for (int k = 1; k <= 25; ++k) text += "      " + std::to_string(k) + ".0000000";
        text += "\n";
    }
    Session s;
    Load l(2400);
    l.run(s, file(text), 6, true);
    EXPECT_EQ(l.nvars, 25);
    EXPECT_EQ(l.vars(1, 2), 3.0);
    EXPECT_EQ(l.vars(25, 2), 24.0);
    EXPECT_EQ(s.window_lines()[0], " Request exceeds maximum possible for this version of  25 IVs");
}

// Files of the capacities' size, made at run time.
std::string cases_file(int ncases, int ngroups) {
    std::string text = "$NVAR:  2\nGroup X Y\n";
    for (int i = 1; i <= ncases; ++i)
        text += std::to_string(1 + (i - 1) * ngroups / ncases) + " " + std::to_string(i) + ".5 -99\n";
    return text;
}

TEST_F(GetDataTest, SixThousandCasesAndOneMore) {
    Session s("\n");
    Load l;
    l.run(s, file(cases_file(6000, 100)));
    EXPECT_FALSE(l.ierr);
    EXPECT_EQ(l.ncases, 6000);
    EXPECT_EQ(l.vars(1, 6000), 6000.5);
    EXPECT_EQ(s.window_lines().back(), " ");
    EXPECT_EQ(s.log_lines().size(), 2u);
    // One case more than the capacity: 6000 are read and the user is told.
    Session t("\n");
    Load m;
    m.run(t, file(cases_file(6001, 100)));
    EXPECT_FALSE(m.ierr);
    EXPECT_EQ(m.ncases, 6000);
    Lines w = t.window_lines();
    ASSERT_GE(w.size(), 3u);
    EXPECT_TRUE(w[w.size() - 3].ends_with("\\ Too many for this version, which can only read  6000 cases."));
    EXPECT_EQ(t.log_lines().back(), " Too many for this version, which can only read  6000 cases.");
}

TEST_F(GetDataTest, TwoThousandFourHundredGroupsAndOneMore) {
    for (int groups : {2400, 2401}) {
        Session s("\n");
        Load l;
        l.run(s, file(cases_file(groups * 2, groups)));
        EXPECT_FALSE(l.ierr);
        EXPECT_EQ(l.ngroups, groups);
        // The numbering refuses the larger file.
        Vec<std::int32_t> fix(6000), tot(2400), lookup(9999), ptr(2400);
        bool multi = false;
        int g = 0;
        FIXIDS(s.io, l.gpid, multi, fix, l.ncases, tot, lookup, ptr, g, 9999);
        EXPECT_EQ(g, groups);
        EXPECT_EQ(s.window_lines().back().ends_with(errmess_line(188)), groups == 2401);
    }
    // With more cases than can be read and more groups than can be held, the
    // reader says so itself.
    Session s("\n");
    Load l;
    l.run(s, file(cases_file(6001, 3000)));
    EXPECT_TRUE(l.ierr);
    EXPECT_NE(s.con.text().find(errmess_line(138)), std::string::npos);
}

}  // namespace
}  // namespace quor
