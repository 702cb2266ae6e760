/*
 * Prints correlation tables through DUMPCORR and compares the window and the log line by line,
 * since the two differ in blank lines, pauses and error messages. A Table holds the inputs with
 * usable defaults; a test changes a few of them, calls print and inspects the returned Run. The
 * tests cover layout and paging, scaling of large values, labels, and the lines of p-values.
 */
#include "matrix/correlation_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "matrix/io_fixture.h"
#include "platform/console_window.h"
#include "platform/io.h"
#include "platform/tone.h"

namespace quor {
namespace {

using Lines = std::vector<std::string>;

// Rules in the table are 10 + 9 * columns long: 37 for three columns and 91 for a full block of
// nine.
std::string dashes(int n) { return " " + std::string(static_cast<std::size_t>(n), '-'); }

// A table of nv variables named A, B, C, ... (all chosen unless told), with
// the typed lines that answer the pauses.
struct Table {
    int nv;
    Mat<double> corrs;
    std::vector<std::string> names;
    Vec<bool> ivdo, ignore;
    std::vector<double> pline;
    bool havep = false, printp = false, chisq = false, logodds = false, pdiff = false;

    // LD sets a storage size larger than the table; 0 means exactly N. Names are single letters
    // from A on, so N should not pass 26.
    explicit Table(int n, int ld = 0) : nv(n), corrs(ld ? ld : n, ld ? ld : n), ivdo(n, true), ignore(ld ? ld : n, false) {
        for (int i = 0; i < n; ++i) names.push_back(std::string(1, static_cast<char>('A' + i)));
        corrs.fill(9.0);  // the lower triangle and the diagonal are never read
        // Above the diagonal the entry is (i + j) / 100, so a printed figure shows its origin:
        // 0.130 belongs to variables 1 and 12.
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i < j; ++i) corrs(i, j) = (i + j) / 100.0;
    }
    // The reads member counts the lines taken from the typed input, which shows how often the
    // printing paused.
    struct Run {
        Lines window, log;
        int reads;
    };
    // Console, log and Io are made anew in each call, so one Table can be printed again after a
    // flag has changed without the earlier output mixing in. An empty string in typed stands for a
    // bare Enter.
    Run print(std::vector<std::string> typed = {}) {
        std::string in;
        for (auto& t : typed) in += t + "\n";
        StringConsole con(in);
        SilentTone tone;
        Io io(con, tone);
        std::string log;
        io.open_log(std::make_unique<StringSink>(&log));
        DUMPCORR(io, {.CORRS = corrs,
                      .NV = nv,
                      .HAVEP = havep,
                      .PLINE = vec_ref(pline),
                      .IVDO = ivdo,
                      .VARNAME = vec_ref(names),
                      .NVARS = static_cast<int>(names.size()),
                      .PRINTP = printp,
                      .CHISQ = chisq,
                      .LOGODDS = logodds,
                      .IGNORE = ignore,
                      .PDIFF = pdiff});
        return {lines(con.text()), lines(log), con.reads()};
    }
};

TEST(Dumpcorr, ThreeVariablesInTheCorrelationLayout) {
    Table t(3);
    t.corrs(1, 2) = 0.5;
    t.corrs(1, 3) = -0.25;
    t.corrs(2, 3) = 0.125;
    const Table::Run r = t.print();
    const std::string heading = "__________A         B         C          ";
    const std::string row1 = "A          1.000     0.500    -0.250  ";
    // The diagonal is printed as 1.000 whatever is stored there, and B against A takes its 0.500
    // from the upper element (1, 2).
    const std::string row2 = "B          0.500     1.000     0.125  ";
    const std::string row3 = "C         -0.250     0.125     1.000  ";
    EXPECT_EQ(r.window, (Lines{" *** CORRELATION MATRIX ***", "   ", heading, "  ", row1, dashes(37), row2, dashes(37),
                               row3, "  ", "  ", "  "}));
    // The log matches the window except under the heading, where it has an empty line instead of
    // two blanks.
    EXPECT_EQ(r.log, (Lines{" *** CORRELATION MATRIX ***", "   ", heading, "", row1, dashes(37), row2, dashes(37), row3,
                            "  ", "  ", "  "}));
    EXPECT_EQ(r.reads, 0);
    // The caller's table is only read.
    EXPECT_EQ(t.corrs(2, 1), 9.0);
    EXPECT_EQ(t.corrs(1, 1), 9.0);
}

TEST(Dumpcorr, BlocksAndPagesOfNine) {
    Table t(12);
    // Twelve variables make column blocks of 9 and 3, and each block has row pages of 9 and 3.
    // That is four pages with three pauses between them.
    const Table::Run r = t.print({"", "", ""});
    EXPECT_EQ(r.reads, 3);
    EXPECT_EQ(std::count(r.window.begin(), r.window.end(), " Press <CR> to continue"), 3);
    EXPECT_EQ(std::count(r.log.begin(), r.log.end(), " Press <CR> to continue"), 0);
    // No pause after the last page: its last row, then the three empty lines.
    EXPECT_EQ(r.window[r.window.size() - 4], "L          0.220     0.230     1.000  ");
    EXPECT_EQ(std::count(r.window.begin(), r.window.end(), "  ? "), 3);
    const std::string heading2 = "__________J         K         L          ";
    auto h2 = std::find(r.window.begin(), r.window.end(), heading2);
    ASSERT_NE(h2, r.window.end());
    EXPECT_EQ(*(h2 + 1), "  ");
    // A later block opens with a rule before its first row, which the first block does not. Hence
    // 12 rules of 37 dashes below, but 11 of 91.
    EXPECT_EQ(*(h2 + 2), dashes(37));
    EXPECT_EQ(*(h2 + 3), "A          0.110     0.120     0.130  ");
    EXPECT_EQ(std::count(r.log.begin(), r.log.end(), dashes(91)), 11);  // block 1: every row but the first
    EXPECT_EQ(std::count(r.log.begin(), r.log.end(), dashes(37)), 12);
    // In the log block 2 follows the last row of block 1 directly.
    auto h1 = std::find(r.log.begin(), r.log.end(), heading2);
    ASSERT_NE(h1, r.log.end());
    EXPECT_EQ((h1 - 1)->substr(0, 16), "L          0.130");
    // Nine variables fill one page exactly, so nothing pauses.
    EXPECT_EQ(Table(9).print().reads, 0);
}

TEST(Dumpcorr, WideLayoutAndScalingByTheLargestMagnitude) {
    struct Case {
        double big;
        bool logodds;
        std::string row1;
        std::string note;  // empty: none
    } cases[] = {
        {1.5e5, true, "A             1.  150000.       0. ", ""},
        {-1.5e5, true, "A             1. -150000.       0. ", ""},
        {1.5e5, false, "A          1.000   *******     0.040  ", ""},
        {1.2e8, false, "A          0.000     0.120     0.000  ", "9."},
        {-1.2e8, false, "A          0.000    -0.120     0.000  ", "9."},
        {1.2e12, true, "A             0.00     0.12     0.00 ", "**"},
        // An entry that is not a finite number is no figure: asterisks.
        {std::numeric_limits<double>::infinity(), true, "A             1.00 ********     0.04 ", ""},
    };
    for (const auto& c : cases) {
        Table t(3);
        t.logodds = c.logodds;
        t.corrs(1, 2) = c.big;
        const Table::Run r = t.print();
        // Title, blank line, heading and blank line come first, so index 4 is the row of A.
        EXPECT_EQ(r.log[4], c.row1) << c.big;
        const std::string note = " NOTE:  Values (other than p) divided by the " + c.note +
                                 "th power of 10 for ease of display.";
        const bool noted = std::find(r.log.begin(), r.log.end(), note) != r.log.end();
        EXPECT_EQ(noted, !c.note.empty()) << c.big;
        if (!c.note.empty()) {
            EXPECT_EQ(r.window[r.window.size() - 5], "  ");
            // The note stands directly above the three closing blank lines.
            EXPECT_EQ(r.window[r.window.size() - 4], note);
        }
    }
}

TEST(Dumpcorr, LabelsConstantAndMissingOnes) {
    {
        Table t(3);
        // Two chosen names for three variables leave exactly one without a name, and in a table of
        // differences that one is taken as the constant.
        t.ivdo(3) = false;
        t.pdiff = true;
        const Table::Run r = t.print();
        EXPECT_EQ(r.log[0], " *** P-values of Differences ***");
        EXPECT_EQ(r.log[2], "__________A         B         Constant   ");
        EXPECT_EQ(std::count(r.log.begin(), r.log.end(), " ERROR AT DUMPCORR"), 0);
    }
    {
        Table t(3);
        // Two variables without a name cannot both be the constant, so they are numbered by
        // position.
        t.ivdo(2) = t.ivdo(3) = false;
        t.pdiff = true;
        const Table::Run r = t.print();
        EXPECT_EQ(r.log[0], " ERROR AT DUMPCORR");  // before the title, in the log alone
        // The heading is looked up in the window because the error line shifts the log by one.
        EXPECT_EQ(r.window[2], "__________A         Var#2     Var#3      ");
        EXPECT_EQ(std::count(r.window.begin(), r.window.end(), " ERROR AT DUMPCORR"), 0);
    }
}

TEST(Dumpcorr, BracketedAndPValues) {
    Table t(3);
    t.names = {"AGE", "SEX", "INCOME"};
    t.ignore(1) = true;
    t.havep = true;
    // The p-values are packed without the diagonal: (1, 2), (1, 3), then (2, 3).
    t.pline = {0.01, 0.02, 0.03};
    const Table::Run r = t.print();
    EXPECT_EQ(r.window[2], "__________[AGE]     SEX       INCOME     ");
    EXPECT_EQ(r.window[4], "[AGE     ]  1.000     0.030     0.040   ");
    EXPECT_EQ(r.window[5], dashes(37));  // no p-value line under a bracketed row
    EXPECT_EQ(r.window[6], "SEX        0.030     1.000     0.050  ");
    // Bracketing AGE drops its own p-value line but not its column, so SEX still shows 0.01
    // against AGE. The diagonal prints as zero.
    EXPECT_EQ(r.window[7], "  p-val:   0.01000   0.00000   0.03000");
    t.chisq = true;
    t.ignore(1) = false;
    const Table::Run c = t.print();
    EXPECT_EQ(c.log[0], " *** Chi-Squares ***");
    EXPECT_EQ(c.log[4], "AGE           1.00     0.03     0.04 ");
    // The chi-square layout has columns 9 wide instead of 10, and the p-values narrow with them to
    // stay aligned.
    EXPECT_EQ(c.log[5], "  p-val:   0.00000  0.01000  0.02000");
}

TEST(Dumpcorr, PValuesListedAndAShortLineNotReadPast) {
    Table t(3);
    t.havep = true;
    t.printp = true;
    // Three variables need 3 * 2 / 2 = 3 values and one is given. The error goes to the log,
    // printing goes on, and the absent p-values appear as 0.00000.
    t.pline = {0.5};
    const Table::Run r = t.print();
    EXPECT_EQ(Lines(r.log.begin(), r.log.begin() + 3), (Lines{" LINE FORM (In):", "    0.50000", " ERROR IN LIN2MAT"}));
    EXPECT_EQ(r.log[3], " Matrix form (out)");
    // The listing of the p-values comes before the table, so the row of A moves from index 4 to
    // 11.
    EXPECT_EQ(r.log[11], "A          1.000     0.030     0.040  ");
    EXPECT_EQ(r.log[12], "  p-val:   0.00000   0.50000   0.00000");
}

}  // namespace
}  // namespace quor
