/*
 * Checks DO_SINGLE_CORR and DO_MULT_CORR, which turn the variables of n units into a matrix GAM of
 * pairwise correlation values. A test builds a Corr fixture and a TestIo holding the typed
 * answers, runs single() or mult(), then reads the matrices, the per-unit values, the flags and
 * the text on log and console. Both routines keep a restore copy in SAVEGAM, the single form in
 * the upper triangle and the multiple form in the lower, so one matrix serves both. The flag have
 * carries over between calls on one fixture: once it is set, the next call restores that copy and
 * needs no typed answer.
 */
#include "relations/correlation_function.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "matrix/sorts.h"
#include "platform/number_text.h"
#include "stats/io_fixture.h"

namespace quor {
namespace {

// Passed as XMISS: it marks a missing input value and also comes back as the result of a pair that
// cannot be worked out.
constexpr double MISS = -99.0;
const double NaN = std::numeric_limits<double>::quiet_NaN();

// n units with the variables `names`; the values of unit i are rows[i - 1].
struct Corr {
    // Turns the row lists round: unit i becomes column i of VARS and variable k its row k, both
    // counted from 1. VARS has 28 rows, so at most 28 names fit, and a row must hold a value for
    // each name because the copy indexes without a check.
    Corr(std::vector<std::string> names, std::vector<std::vector<double>> rows)
        : n(static_cast<int>(rows.size())), nv(static_cast<int>(names.size())), varname(nv), capsname(nv),
          vars(28, n), gpid(n), gam(n, n), savegam(n, n), dogroup(n, true), time(n), vec_now(n), save_name(6) {
        for (int k = 1; k <= nv; ++k) {
            varname(k) = names[static_cast<std::size_t>(k - 1)];
            capsname(k) = varname(k);
            for (char& ch : capsname(k)) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        for (int i = 1; i <= n; ++i) {
            // Labels 10, 20, 30 differ from the positions 1, 2, 3, so a listing that printed one
            // for the other would not match.
            gpid(i) = 10 * i;
            vec_now(i) = 555.0;
            for (int k = 1; k <= nv; ++k)
                vars(k, i) = rows[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(k - 1)];
        }
        // Two different fills tell which cells a call left alone. Since -1 is also a possible
        // correlation, a test for an untouched GAM cell needs data whose true value is something
        // else, such as slopes 1 and 2.
        gam.fill(-1.0);
        savegam.fill(-2.0);
    }
    // Runs the one-variable routine; the next answer in t picks the variable and ftype the
    // formula. With usemask set, units whose dogroup entry is false drop out.
    void single(TestIo& t, int ftype, bool showpairs = false, bool usemask = false) {
        SingleCorrArgs a;
        a.NPAIRED = n;
        a.VARS = vars;
        a.NV = nv;
        a.VARNAME = varname;
        a.GPID = gpid;
        a.XMISS = MISS;
        a.USEMASK = usemask;
        a.DOGROUP = dogroup;
        a.FTYPE = ftype;
        a.SHOWPAIRS = showpairs;
        a.TIMEMODE = false;
        a.TIME = time;
        a.HAVESINGLE = have;
        a.NMISSPAIR = nmiss;
        a.IERR = ierr;
        a.GAM = gam;
        a.SAVEGAM = savegam;
        a.VEC_NOW = vec_now;
        a.SAVE_NAME = save_name;
        DO_SINGLE_CORR(t.io, memory, a);
        // Scalars have to be copied back by hand. Results in GAM, SAVEGAM, VEC_NOW and SAVE_NAME
        // appear in the fixture without this, so those argument fields must go on referring to its
        // storage and not hold copies.
        have = a.HAVESINGLE;
        nmiss = a.NMISSPAIR;
        ierr = a.IERR;
    }
    // The flags reach three forms: ranks gives percentile scores, product the cosine between unit
    // profiles, and neither of them the distance form, where rescale chooses how distances map to
    // correlations. With standard set, the chosen variables are first brought to mean 0 and spread
    // 1.
    void mult(TestIo& t, bool standard, bool rescale, bool ranks, bool product = false, bool showpairs = false) {
        MultCorrArgs a;
        a.NPAIRED = n;
        a.VARS = vars;
        a.NV = nv;
        a.VARNAME = varname;
        a.CAPSNAME = capsname;
        a.HASNAMES = hasnames;
        a.GPID = gpid;
        a.XMISS = MISS;
        a.BYWORDS = bywords;
        a.CHOOSEFLAG = chooseflag;
        a.RANKS = ranks;
        a.PRODUCT = product;
        a.STANDARD = standard;
        a.RESCALE = rescale;
        a.SHOWPAIRS = showpairs;
        a.HAVEMULT = have;
        a.NMISSPAIR = nmiss;
        a.IERR = ierr;
        a.GAM = gam;
        a.SAVEGAM = savegam;
        a.VEC_NOW = vec_now;
        // Goes in true and must come back false; the check below runs after refused and restoring
        // calls too.
        a.CLEARED = true;
        DO_MULT_CORR(t.io, memory, a);
        have = a.HAVEMULT;
        nmiss = a.NMISSPAIR;
        ierr = a.IERR;
        EXPECT_FALSE(a.CLEARED);
    }
    // These two must stay declared ahead of the containers: members are initialised in declaration
    // order, and the container sizes are taken from n and nv.
    int n, nv;
    Vec<std::string> varname, capsname;
    Mat<double> vars;
    Vec<std::int32_t> gpid;
    Mat<double> gam, savegam;
    Vec<bool> dogroup;
    Vec<double> time, vec_now;
    Vec<std::string> save_name;
    ChooserMemory memory;
    bool have = false, ierr = false;
    bool bywords = true, chooseflag = false, hasnames = true;
    int nmiss = 0;
};

// Formula 1 is the cosine of the angle between two lines, (1 + ab) / sqrt((1 + a*a)(1 + b*b)):
// slopes 1 and -1 give (1 - 1) / 2 = 0, slopes 0 and 1 give 1 / sqrt(2). Formula 2 is 1 - |a - b|
// / 2: slopes 0 and 4 give -1, slopes 3 and 2 give 0.5.
TEST(SingleCorr, BothFormulasOnWorkedSlopes) {
    struct Case {
        int ftype;
        double a, b, c;
    } cases[] = {
        {1, 2, 2, 1.0}, {1, 1, -1, 0.0}, {1, 0, 1, 1.0 / std::sqrt(2.0)}, {2, 0, 4, -1.0}, {2, 3, 2, 0.5},
    };
    for (const auto& c : cases) {
        TestIo t("slope\n");
        Corr s({"SLOPE"}, {{c.a}, {c.b}});
        s.single(t, c.ftype);
        EXPECT_FALSE(s.ierr);
        EXPECT_TRUE(s.have);
        EXPECT_DOUBLE_EQ(s.gam(1, 2), c.c) << c.ftype << " " << c.a << " " << c.b;
        EXPECT_EQ(s.gam(2, 1), s.gam(1, 2));
        EXPECT_EQ(s.savegam(1, 2), s.gam(1, 2));
        // The lower triangle belongs to the multiple-variable copy; a write here would destroy
        // what DO_MULT_CORR restores from.
        EXPECT_EQ(s.savegam(2, 1), -2.0);
        EXPECT_EQ(s.vec_now(1), c.a);
        EXPECT_EQ(s.vec_now(2), c.b);
        // Slot 6 receives the chosen name, padded with blanks to eight characters.
        EXPECT_EQ(s.save_name(6), "SLOPE   ");
        // Two units make one possible pair. Only the tail is compared because the variable
        // question comes before it.
        const std::string end = "     0 out of        1 possible pairs had missing values.\n";
        EXPECT_EQ(t.log.substr(t.log.size() - end.size()), end);
        EXPECT_EQ(t.con.text().substr(t.con.text().size() - end.size()), end);
    }
}

// Unit 2 lacks B, which spoils the pairs 10-20 and 20-30, two of the three. Units 1 and 3 have the
// same slope and score 1. The marker goes into both triangles of GAM, while the listing prints
// stars in place of a correlation.
TEST(SingleCorr, MissingPairsListedAndCounted) {
    TestIo t("b\n");
    Corr s({"A", "B"}, {{0, 1}, {0, MISS}, {0, 1}});
    s.single(t, 1, true);
    EXPECT_EQ(s.gam(1, 2), MISS);
    EXPECT_EQ(s.gam(2, 1), MISS);
    EXPECT_EQ(s.savegam(1, 2), MISS);
    EXPECT_DOUBLE_EQ(s.gam(1, 3), 1.0);
    EXPECT_EQ(s.nmiss, 2);
    const std::string tail = "  Computations for single correlation function\n"
                             "    Gp1   Gp2     V1         V2       Corr\n"
                             "   10   20      1.00     -99.00     ******\n"
                             "   10   30      1.00       1.00     1.0000\n"
                             "   20   30    -99.00       1.00     ******\n"
                             "     2 out of        3 possible pairs had missing values.\n";
    EXPECT_EQ(t.log.substr(t.log.size() - tail.size()), tail);
}

TEST(SingleCorr, NoValidPairFailsAndRestoreUsesTheUpperTriangle) {
    {
        // A single unit forms no pair, and that counts as a failure, not as an empty success.
        TestIo t("a\n");
        Corr s({"A"}, {{3}});
        s.single(t, 1);
        EXPECT_FALSE(s.have);
        EXPECT_TRUE(s.ierr);
        const std::string line = " No valid correlation function observations.\n";
        EXPECT_EQ(t.log.substr(t.log.size() - line.size()), line);
    }
    TestIo t("a\n");
    Corr s({"A"}, {{1}, {2}, {3}});
    s.single(t, 2);
    // GAM is wiped so that the 0.5 checked below can come only from the saved upper triangle; the
    // one typed answer is already used up.
    s.gam.fill(0.0);
    s.savegam(2, 1) = 77.0;  // the other function's copy is not read
    s.single(t, 2);
    // Formula 2 again: slopes 1 and 3 differ by 2, giving 1 - 2 * 0.5 = 0, and slopes 1 and 2 give
    // 0.5.
    EXPECT_EQ(s.gam(1, 3), 0.0 + 1.0 - 2.0 * 0.5);
    EXPECT_EQ(s.gam(2, 1), 0.5);
    EXPECT_EQ(s.gam(1, 1), 0.0);
}

// EXIT at the variable question has to end the call before the first write, so the fill values -1
// and 555 are still there.
TEST(SingleCorr, GivingUpChangesNothing) {
    TestIo t("EXIT\n");
    Corr s({"A"}, {{1}, {2}});
    s.single(t, 1);
    EXPECT_TRUE(s.ierr);
    EXPECT_FALSE(s.have);
    EXPECT_EQ(s.gam(1, 2), -1.0);
    EXPECT_EQ(s.vec_now(1), 555.0);
}

TEST(SingleCorr, UnitsOutsideTheMaskKeepTheirValues) {
    TestIo t("a\n");
    Corr s({"A"}, {{1}, {2}, {3}});
    // Leaving out unit 2 protects both its pairs and its own entry in VEC_NOW. Units 1 and 3 still
    // form a pair, worth 1 - 2 / 2 = 0.
    s.dogroup(2) = false;
    s.single(t, 2, false, true);
    EXPECT_EQ(s.gam(1, 2), -1.0);
    EXPECT_EQ(s.vec_now(2), 555.0);
    EXPECT_EQ(s.gam(1, 3), 0.0);
}

// NaN is not treated like the missing marker: the call fails with message 226, and the log names
// both group labels and both data lines.
TEST(SingleCorr, NotANumberReportsFailure) {
    TestIo t("a\n");
    Corr s({"A"}, {{1}, {NaN}});
    s.single(t, 1);
    EXPECT_TRUE(s.ierr);
    EXPECT_FALSE(s.have);
    EXPECT_NE(t.log.find(message_line(226) + " Groups   10 and   20 at data lines    1 and    2\n"), std::string::npos);
}

// V1 differs by 1, 2 and 3 for the pairs (1, 2), (2, 3) and (1, 3). Placed from the smallest
// difference up, place m of np scores (np - m) / np, here 2/3, 1/3 and 0. V2 has values in two
// units, so its one pair is placed 1 of 1 and scores 0.
TEST(MultCorr, PercentileExample) {
    TestIo t("v1 v2\n");
    Corr m({"V1", "V2"}, {{1, 5}, {2, 9}, {4, MISS}});
    m.mult(t, false, true, true);
    EXPECT_FALSE(m.ierr);
    EXPECT_TRUE(m.have);
    // One pair of V2, scoring 0: (2/3 + 0) / 2 for (1, 2); the others keep their score of V1.
    EXPECT_DOUBLE_EQ(m.gam(1, 2), (2.0 / 3.0 + 0.0) / 2.0);
    EXPECT_DOUBLE_EQ(m.gam(2, 3), 1.0 / 3.0);
    EXPECT_EQ(m.gam(1, 3), 0.0);
    EXPECT_EQ(m.gam(3, 2), m.gam(2, 3));
    EXPECT_EQ(m.gam(2, 2), 0.0);
    // A pair is missing when its units share no chosen variable. Unit 3 lacks V2 but shares V1
    // with both others, so nothing is counted.
    EXPECT_EQ(m.nmiss, 0);
    // The restore copy in the lower triangle puts the same values back.
    EXPECT_EQ(m.savegam(2, 1), m.gam(1, 2));
    EXPECT_EQ(m.savegam(1, 2), -2.0);
    m.gam.fill(0.0);
    m.mult(t, false, true, true);
    EXPECT_DOUBLE_EQ(m.gam(1, 2), 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(m.gam(3, 2), 1.0 / 3.0);
}

// Unit 4 has no V1, so np is 3 and not the 6 pairs that four units could form; the other scores
// are the same as they would be without it.
TEST(MultCorr, PercentileOneVariableAndPairsSharingNone) {
    TestIo t("v1\n");
    Corr m({"V1"}, {{1}, {2}, {4}, {MISS}});
    m.mult(t, false, true, true);
    EXPECT_DOUBLE_EQ(m.gam(1, 2), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(m.gam(2, 3), 1.0 / 3.0);
    EXPECT_EQ(m.gam(1, 3), 0.0);
    EXPECT_EQ(m.gam(1, 4), MISS);
    EXPECT_EQ(m.gam(4, 3), MISS);
}

// With d the distance of a pair, the plain form is 1 - 2d / max and the rescaled one 1 - 2(d -
// min) / (max - min). Here d is 1, 3 and 2 for (1, 2), (1, 3) and (2, 3), so (2, 3) gets 1 - 4/3 =
// -1/3 plain and 1 - 2 * 1/2 = 0 rescaled.
TEST(MultCorr, PairFormWithAndWithoutRescale) {
    struct Case {
        bool rescale;
        double g12, g13, g23;
    } cases[] = {{true, 1.0, -1.0, 0.0}, {false, 1.0 / 3.0, -1.0, -1.0 / 3.0}};
    for (const auto& c : cases) {
        TestIo t("v\n");
        Corr m({"V"}, {{0}, {1}, {3}});
        m.mult(t, false, c.rescale, false);
        EXPECT_DOUBLE_EQ(m.gam(1, 2), c.g12);
        EXPECT_DOUBLE_EQ(m.gam(1, 3), c.g13);
        EXPECT_DOUBLE_EQ(m.gam(2, 3), c.g23);
        EXPECT_EQ(m.gam(3, 2), m.gam(2, 3));
        EXPECT_EQ(m.savegam(3, 2), m.gam(2, 3));
        EXPECT_EQ(m.savegam(2, 3), -2.0);
    }
}

// A missing pair shows a sum of 0 in the first table and the missing marker in the second. The one
// valid pair sets the maximum itself, so it comes out as 1 - 2 * 1/1 = -1.
TEST(MultCorr, PairFormListingsAndMissingPairs) {
    TestIo t("v\n");
    Corr m({"V"}, {{0}, {1}, {MISS}});
    m.mult(t, false, false, false, false, true);
    EXPECT_EQ(m.nmiss, 2);
    EXPECT_EQ(m.gam(1, 3), MISS);
    EXPECT_EQ(m.savegam(3, 1), MISS);
    const std::string tail = "  Gp1   Gp2   sum of squared dist\n"
                             "   10      20         1.000\n"
                             "   10      30         0.000\n"
                             "   20      30         0.000\n"
                             "  Gp1   Gp2   corr_f  max  corr_func\n"
                             "   10      20         1.000       1.000      -1.000  \n"
                             "   10      30       -99.000       1.000     -99.000  \n"
                             "   20      30       -99.000       1.000     -99.000  \n";
    EXPECT_EQ(t.log.substr(t.log.size() - tail.size()), tail);
}

// When all values agree, max and max - min are both 0 and neither form has a quotient to take; the
// pairs then get 1, the value for full likeness.
TEST(MultCorr, ZeroSpanMeansAlike) {
    for (bool rescale : {true, false}) {
        TestIo t("v\n");
        Corr m({"V"}, {{2}, {2}, {2}});
        m.mult(t, false, rescale, false);
        EXPECT_FALSE(m.ierr);
        EXPECT_EQ(m.gam(1, 2), 1.0);
        EXPECT_EQ(m.gam(2, 3), 1.0);
    }
    TestIo t("v\n");
    Corr m({"V"}, {{2}, {5}, {8}});  // equal differences of 3 ... and one of 6
    m.mult(t, false, true, false);
    // max - min is 6 - 3 = 3, so a pair at distance 3 gives 1 and the pair at 6 gives 1 - 2 * 3/3
    // = -1.
    EXPECT_DOUBLE_EQ(m.gam(1, 2), 1.0);
    EXPECT_DOUBLE_EQ(m.gam(1, 3), -1.0);
}

TEST(MultCorr, ProfileNormsAndCosine) {
    TestIo t("a b\n");
    Corr m({"A", "B"}, {{3, 4}, {MISS, 4}, {MISS, MISS}, {6, 8}});
    m.mult(t, false, true, false, true);
    // The per-unit value is the norm divided by the number of variables the unit has: sqrt(9 + 16)
    // / 2 = 2.5, then 4 / 1 = 4, and the marker for a unit with none.
    EXPECT_EQ(m.vec_now(1), 2.5);
    EXPECT_EQ(m.vec_now(2), 4.0);
    EXPECT_EQ(m.vec_now(3), MISS);
    // The numerator over the shared variables, the norms over each unit's own.
    EXPECT_DOUBLE_EQ(m.gam(1, 2), 16.0 / (5.0 * 4.0));
    // Proportional profiles count as identical: (3 * 6 + 4 * 8) / (5 * 10) = 1.
    EXPECT_DOUBLE_EQ(m.gam(1, 4), 1.0);
    EXPECT_EQ(m.gam(1, 3), MISS);
    EXPECT_EQ(m.nmiss, 3);
    EXPECT_EQ(m.savegam(4, 1), m.gam(1, 4));
}

// The spread uses the divisor n - 1: it is 1 for 1, 2, 3 and 10 for 10, 20, 30, which brings both
// variables to the same scale. Naming B before A in the answer makes no difference to the result.
TEST(MultCorr, ChosenInColumnOrderAndStandardised) {
    TestIo t("b a\n");
    Corr m({"A", "B"}, {{1, 10}, {2, 20}, {3, 30}});
    m.mult(t, true, true, false);
    EXPECT_FALSE(m.ierr);
    // Standardised, both variables are (-1, 0, 1): norms sqrt(2), 0, sqrt(2), per variable / 2.
    EXPECT_DOUBLE_EQ(m.vec_now(1), std::sqrt(2.0) / 2);
    EXPECT_EQ(m.vec_now(2), 0.0);
    EXPECT_DOUBLE_EQ(m.gam(1, 2), 1.0);
    EXPECT_DOUBLE_EQ(m.gam(1, 3), -1.0);
}

// Standardising divides by the spread, so a chosen variable needs at least two different values. B
// is constant in the first case and has a single value in the second, which also logs message 224.
// The refusal comes before the first write to GAM and VEC_NOW, although A alone would pass.
TEST(MultCorr, VariableThatCannotBeStandardisedIsRefusedFirst) {
    struct Case {
        std::vector<std::vector<double>> rows;
        bool divide_message;
    } cases[] = {{{{1, 4}, {2, 4}, {3, 4}}, false}, {{{1, MISS}, {2, 5}, {3, MISS}}, true}};
    for (const auto& c : cases) {
        TestIo t("a b\n");
        Corr m({"A", "B"}, c.rows);
        m.mult(t, true, true, true);
        EXPECT_TRUE(m.ierr);
        EXPECT_FALSE(m.have);
        EXPECT_EQ(m.gam(1, 2), -1.0);
        EXPECT_EQ(m.vec_now(1), 555.0);
        const std::string line = " Too few values or no spread in B; correlation function not computed.\n";
        const std::string expected = (c.divide_message ? message_line(224) : "") + line;
        EXPECT_EQ(t.log.substr(t.log.size() - expected.size()), expected);
    }
    // A variable that is not chosen is not standardised.
    TestIo t("a\n");
    Corr m({"A", "B"}, {{1, 4}, {2, 4}, {3, 4}});
    m.mult(t, true, true, true);
    EXPECT_FALSE(m.ierr);
    EXPECT_EQ(t.log.find("224"), std::string::npos);
}

TEST(MultCorr, GivingUpAndNoValidPair) {
    {
        TestIo t("EXIT\n");
        Corr m({"A"}, {{1}, {2}});
        m.mult(t, false, true, true);
        EXPECT_TRUE(m.ierr);
        EXPECT_FALSE(m.have);
        EXPECT_EQ(m.gam(1, 2), -1.0);
    }
    TestIo t("a\n");
    // The only possible pair needs both units, and unit 2 has no value.
    Corr m({"A"}, {{1}, {MISS}});
    m.mult(t, false, true, false);
    EXPECT_TRUE(m.ierr);
    EXPECT_FALSE(m.have);
    const std::string line = " No valid correlation function observations.\n";
    EXPECT_EQ(t.log.substr(t.log.size() - line.size()), line);
}

// The choice by words supplies the reference matrix. The questions go through the variables in
// column order, one answer each, and must lead to the same GAM and restore copy.
TEST(MultCorr, OneQuestionPerVariable) {
    const std::vector<std::vector<double>> rows{{5, 0, 1}, {6, 1, 2}, {9, 3, 9}};
    // By words, B and C.
    TestIo words("b c\n");
    Corr w({"A", "B", "C"}, rows);
    w.mult(words, false, true, false);
    ASSERT_FALSE(w.ierr);
    // One by one: A left out, B included, C included reversed, which counts as included.
    TestIo t("n\ny\nr\n");
    Corr m({"A", "B", "C"}, rows);
    m.bywords = false;
    m.mult(t, false, true, false);
    EXPECT_FALSE(m.ierr);
    EXPECT_TRUE(m.have);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(m.gam(i, j), w.gam(i, j)) << i << " " << j;
    EXPECT_EQ(m.savegam(3, 1), w.savegam(3, 1));
    const std::string window = t.con.text();
    EXPECT_NE(window.find(" Choose slopes to use for correlation function\n"), std::string::npos);
    EXPECT_NE(window.find(" Include A       ? n\n Include B       ? y\n Include C       ? r\n"), std::string::npos);
    // With chooseflag false the hint is not shown, yet the answer r is still accepted.
    EXPECT_EQ(window.find("R or r indicates"), std::string::npos);
    EXPECT_NE(t.log.find(" Including B        in analysis.\n Including Reversed C        in analysis.\n"),
              std::string::npos);
}

TEST(MultCorr, OneQuestionPerVariableGivingUpNumbersAndNothingChosen) {
    {
        // X leaves at once: nothing is computed. The hint on reversed choices is CHOOSEFLAG.
        TestIo t("y\nX\n");
        Corr m({"A", "B"}, {{1, 2}, {2, 4}});
        m.bywords = false;
        m.chooseflag = true;
        m.mult(t, false, true, true);
        EXPECT_TRUE(m.ierr);
        EXPECT_FALSE(m.have);
        EXPECT_EQ(m.gam(1, 2), -1.0);
        EXPECT_EQ(m.vec_now(1), 555.0);
        EXPECT_NE(t.con.text().find("  R or r indicates include but reverse.\n"), std::string::npos);
    }
    {
        // Without names the variables are asked by number.
        TestIo t("y\n\n");
        // B is 7 throughout and adds nothing to the distances, so A alone makes (1, 3) the widest
        // pair, worth -1.
        Corr m({"A", "B"}, {{0, 7}, {1, 7}, {3, 7}});
        m.bywords = false;
        m.hasnames = false;
        m.mult(t, false, true, false);
        EXPECT_FALSE(m.ierr);
        EXPECT_NE(t.con.text().find(" Include IV#  1? y\n Include IV#  2? \n"), std::string::npos);
        EXPECT_DOUBLE_EQ(m.gam(1, 3), -1.0);
    }
    // Done before any variable: no pair has a value.
    TestIo t("d\n");
    Corr m({"A"}, {{1}, {2}});
    m.bywords = false;
    m.mult(t, false, true, false);
    EXPECT_TRUE(m.ierr);
    EXPECT_FALSE(m.have);
    const std::string line = " No valid correlation function observations.\n";
    EXPECT_EQ(t.log.substr(t.log.size() - line.size()), line);
}

// Enough units that the pairs are worked out column by column on several
// threads: GAM, SAVEGAM, the per-unit values and the counts are those of the
// row-by-row walk that the pair listing takes, with both formulas, units
// left out and missing values.
TEST(SingleCorr, PairsSplitOverThreadsAreThoseOfTheRowByRowWalk) {
    for (int ftype : {1, 2}) {
        std::vector<std::vector<double>> rows;
        // Ten units, the multiples of 29, have no value. The masked units 5 and 260 are not among
        // them, so left-out and missing units are exercised separately.
        for (int i = 1; i <= 300; ++i) rows.push_back({i % 29 == 0 ? MISS : std::sin(0.37 * i) * 3.0});
        Corr by_rows({"SLOPE"}, rows), by_columns({"SLOPE"}, rows);
        for (Corr* c : {&by_rows, &by_columns}) c->dogroup(5) = c->dogroup(260) = false;
        TestIo listing("slope\n"), quiet("slope\n");
        // The listing flag is the one difference between the two runs. Results are compared with
        // exact equality, so both walks must do the same arithmetic for a pair, and cells neither
        // run writes must still hold their fills.
        by_rows.single(listing, ftype, true, true);
        by_columns.single(quiet, ftype, false, true);
        ASSERT_TRUE(by_rows.have && by_columns.have);
        EXPECT_EQ(by_columns.nmiss, by_rows.nmiss);
        EXPECT_GT(by_columns.nmiss, 0);
        // Pair listings go to the log alone, which is why the console texts can be compared whole.
        EXPECT_EQ(quiet.con.text(), listing.con.text());
        for (int j = 1; j <= 300; ++j) {
            ASSERT_EQ(by_columns.vec_now(j), by_rows.vec_now(j)) << j;
            for (int i = 1; i <= 300; ++i) {
                ASSERT_EQ(by_columns.gam(i, j), by_rows.gam(i, j)) << i << "," << j;
                ASSERT_EQ(by_columns.savegam(i, j), by_rows.savegam(i, j)) << i << "," << j;
            }
        }
    }
}

// The percentile form on enough units that its scores are split over
// threads: every pair's value is the mean over its shared variables of
// (np - m) / np, m its place when the pairs of a variable with both values,
// row by row, are put in the order of THREESORT on their differences.
TEST(MultCorr, PercentilesOfManyPairsFollowTheSortOfThePairs) {
    const int n = 600;
    std::vector<std::vector<double>> rows;
    // A takes the whole numbers 0 to 36 and B moves in steps of 0.25, so many pairs have equal
    // differences and the scores depend on how ties are ordered.
    for (int i = 1; i <= n; ++i)
        rows.push_back({static_cast<double>(i % 37), i % 50 == 0 ? MISS : std::floor(std::sin(0.1 * i) * 40.0) / 4.0});
    Corr m({"A", "B"}, rows);
    TestIo t("A B\n");
    m.mult(t, false, true, true);
    ASSERT_TRUE(m.have);
    Mat<double> sum(n, n), shared(n, n);
    for (int k = 1; k <= 2; ++k) {
        std::vector<std::array<double, 3>> pairs;
        for (int i = 1; i < n; ++i)
            for (int j = i + 1; j <= n; ++j)
                if (m.vars(k, i) != MISS && m.vars(k, j) != MISS)
                    pairs.push_back({static_cast<double>(i), static_cast<double>(j), std::fabs(m.vars(k, i) - m.vars(k, j))});
        const int np = static_cast<int>(pairs.size());
        // One column is one record: i, j and the difference. The indices travel as doubles, exact
        // at this size, so a sorted record still tells which pair it belongs to.
        Mat<double> records(3, np);
        for (int p = 1; p <= np; ++p)
            for (int e = 1; e <= 3; ++e) records(e, p) = pairs[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(e - 1)];
        THREESORT(records, np);
        for (int p = 1; p <= np; ++p) {
            const int i = static_cast<int>(records(1, p)), j = static_cast<int>(records(2, p));
            // Place 1 is the closest pair. A has 600 * 599 / 2 = 179700 pairs, so its scores run
            // from 179699/179700 down to 0.
            sum(i, j) += static_cast<double>(np - p) / static_cast<double>(np);
            shared(i, j) += 1.0;
        }
    }
    for (int j = 1; j <= n; ++j) {
        EXPECT_EQ(m.gam(j, j), 0.0);
        for (int i = 1; i < j; ++i) {
            // A has no missing values, so shared is 1 or 2 for these pairs: 1 where B is missing
            // in either unit.
            const double g = shared(i, j) > 0.0 ? sum(i, j) / shared(i, j) : MISS;
            ASSERT_EQ(m.gam(i, j), g) << i << "," << j;
            ASSERT_EQ(m.gam(j, i), g) << i << "," << j;
            ASSERT_EQ(m.savegam(j, i), g) << i << "," << j;
        }
    }
}

}  // namespace
}  // namespace quor
