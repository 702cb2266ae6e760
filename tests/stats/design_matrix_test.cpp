/*
 * Checks how MAKEXY turns raw cases into a design matrix, a response and the lists that go with
 * them. A test describes its cases in Data and its settings in Options; build lays them out as
 * MAKEXY expects, makes the call and gathers arrays, scalars and output texts in a Result. Storage
 * is filled with markers and has room past the capacities passed in, so a write beyond them would
 * show. Rows, columns, variables and groups are numbered from 1, while the plain vectors and
 * arrays in Result are indexed from 0. GroupListMemory outlives a call just where a test passes
 * its own.
 */
#include "stats/design_matrix.h"

#include <cmath>
#include <limits>
#include <vector>

#include "matrix/dumps.h"
#include "stats/io_fixture.h"
#include "stats/message_text.h"

namespace quor {
namespace {

constexpr double MISS = -99.0;
constexpr double SENTINEL = 555.0;
// Length of the variable list of one case in VARS, and of the per-variable flags. NVARS is passed
// as one less, so the tests have variables 1 to 5 to work with.
constexpr int LDC = 6;
const double NaN = std::numeric_limits<double>::quiet_NaN();

const std::string E143 = numbered(" ERROR #143: ", "No case had valid data on all variables.");
const std::string E166 = numbered(" ERROR #166: ", "There seems to be a linear combination in this set of variables.");
// The message table holds 80 characters of a text.
const std::string E169 =
    numbered(" ERROR #169: ", "TRUV was unable to automatically eliminate the linear combination in this set of");

// The data rows of a model step: per row the values of the variables, the
// response and the group; EGO and ALTER count up unless given.
struct Data {
    // A row may list fewer than LDC values; build fills the rest with 0.
    std::vector<std::vector<double>> vars;
    std::vector<double> dv;
    std::vector<int> comid;
    std::vector<int> ego = {}, alter = {}, revlist = {};
};

// The options as the model step passes them, unless a case changes them.
struct Options {
    // Variable numbers counted from 1, as are those in reversed, ifrq and ifix; 0 in ifrq or ifix
    // means that there is none.
    std::vector<int> chosen = {1, 2};
    bool debug = false, checkvar = false, reporting = false, usevalid = false;
    // Empty stands for all groups; otherwise it needs ten entries, because build reads one for
    // each group from 1 to 10.
    std::vector<bool> dogroup = {};
    bool oneway = false;
    std::vector<int> gpstack = {};
    int model = 6, ifrq = 0, ifix = 0;
    bool crunched = false, asparam = false;
    std::vector<int> reversed = {};
    bool hasdv = true, intercept = true;
    double nbpar = 1.0;
    bool yfirst = false, ownlogit = true;
    int ldx = 8, maxcol = 7, maxg = 10;
    bool fe = false, autoelim = false, keeplist = false;
    bool revlist_given = true;
};

// Holds the storage MAKEXY writes into as well as the scalars copied back after the call. The
// counts start at -1, so a count that was not set cannot pass for 0.
struct Result {
    std::vector<double> xdata;  // LDX x (MAXCOL + 1): one column past the capacity
    std::vector<double> y, offset;
    std::vector<int> gplist, gpstack;
    int ldx = 0, nobs = -1, ncol = -1, niv = -1, ifrq = 0, ifix = 0, ipar = -1, ngpstack = 0;
    bool ierr = false;
    bool ivflag[LDC + 1] = {};
    bool grouprows[11] = {};
    ColumnRoles roles;
    std::string window, log;

    // Column-major lookup with numbering from 1: with ldx 8, x(2, 3) is element 2 * 8 + 1 = 17.
    // The index may point one column past MAXCOL, which is how the tests look at the marker
    // column.
    double x(int i, int j) const { return xdata[static_cast<std::size_t>((j - 1) * ldx + i - 1)]; }
    // Returns just the rows in use, so leftovers below nobs do not enter the comparisons.
    std::vector<double> col(int j) const {
        std::vector<double> c;
        for (int i = 1; i <= nobs; ++i) c.push_back(x(i, j));
        return c;
    }
    std::vector<double> yv() const { return std::vector<double>(y.begin(), y.begin() + nobs); }
};

// The views in MakexyArgs point into local vectors and into r, so those vectors must have their
// final size before the views are made. Arrays are then written in place, while the scalars have
// to be copied into the arguments before the call and back afterwards.
Result build(const Data& d, const Options& o, GroupListMemory& memory) {
    TestIo t;
    const int nrows = static_cast<int>(d.dv.size());
    // VARS has variables down and cases across, the other way round from Data: variable k of case
    // j, both counted from 0, lands at LDC * j + k.
    std::vector<double> vars(static_cast<std::size_t>(LDC * nrows), 0.0);
    for (int j = 0; j < nrows; ++j)
        for (std::size_t k = 0; k < d.vars[static_cast<std::size_t>(j)].size(); ++k)
            vars[static_cast<std::size_t>(LDC * j) + k] = d.vars[static_cast<std::size_t>(j)][k];
    std::vector<int> ego = d.ego, alter = d.alter;
    // Missing ids are made up as j and j + 1, so ego is below alter in each of these rows and a
    // one-way selection would keep them.
    for (int j = static_cast<int>(ego.size()); j < nrows; ++j) ego.push_back(j);
    for (int j = static_cast<int>(alter.size()); j < nrows; ++j) alter.push_back(j + 1);
    bool ivdo[LDC] = {}, reverse[LDC] = {}, dogroup[10];
    for (int k : o.chosen) ivdo[k - 1] = true;
    for (int k : o.reversed) reverse[k - 1] = true;
    for (int g = 0; g < 10; ++g) dogroup[g] = o.dogroup.empty() || o.dogroup[static_cast<std::size_t>(g)];
    Result r;
    r.ldx = o.ldx;
    // One column more than MAXCOL is allocated, but the X view below is given MAXCOL columns. The
    // vectors likewise get one element more than LDX.
    r.xdata.assign(static_cast<std::size_t>(o.ldx * (o.maxcol + 1)), SENTINEL);
    r.y.assign(static_cast<std::size_t>(o.ldx + 1), SENTINEL);
    r.offset.assign(static_cast<std::size_t>(o.ldx + 1), SENTINEL);
    r.gplist.assign(static_cast<std::size_t>(o.ldx + 1), -1);
    r.gpstack = o.gpstack;
    // The stack always has ten places, while NGPSTACK says how many are in use.
    r.gpstack.resize(10, 0);
    r.ngpstack = static_cast<int>(o.gpstack.size());
    // IERR has two roles: true on entry asks for a reporting run, and on return it tells whether
    // the step failed. A reporting run that succeeds must therefore turn it off.
    r.ierr = o.reporting;
    r.ifrq = o.ifrq;
    r.ifix = o.ifix;
    std::vector<int> revlist = d.revlist;
    MakexyArgs a;
    a.VARS = MatRef<const double>(vars.data(), LDC, nrows);
    a.NVARS = LDC - 1;
    a.NROWS = nrows;
    a.DV = VecRef<const double>(d.dv.data(), nrows);
    a.COMID = VecRef<const int>(d.comid.data(), nrows);
    a.EGO = vec_ref(ego);
    a.ALTER = vec_ref(alter);
    a.REVERSE = VecRef<const bool>(reverse, LDC);
    // Left at its default when no partner list is to be given, which MAKEXY has to tell apart from
    // a list with a bad entry.
    if (o.revlist_given) a.REVLIST = vec_ref(revlist);
    a.XMISS = MISS;
    a.HASDV = o.hasdv;
    a.ONEWAY = o.oneway;
    a.USEVALID = o.usevalid;
    a.DOGROUP = VecRef<const bool>(dogroup, 10);
    a.MAXG = o.maxg;
    a.IVDO = VecRef<const bool>(ivdo, LDC);
    a.MODEL = o.model;
    a.INTERCEPT = o.intercept;
    a.ASPARAM = o.asparam;
    a.CHECKVAR = o.checkvar;
    a.FIXEDEFFECTS = o.fe;
    a.AUTOELIM = o.autoelim;
    a.KEEPLIST = o.keeplist;
    a.NBPAR = o.nbpar;
    a.YFIRST = o.yfirst;
    a.OWNLOGIT = o.ownlogit;
    a.CRUNCHED = o.crunched;
    a.MAXCOL = o.maxcol;
    a.DEBUG = o.debug;
    a.IFIX = r.ifix;
    a.IFRQ = r.ifrq;
    a.NGPSTACK = r.ngpstack;
    a.GPSTACK = vec_ref(r.gpstack);
    a.IERR = r.ierr;
    a.X = MatRef<double>(r.xdata.data(), o.ldx, o.maxcol);
    a.Y = VecRef<double>(r.y.data(), o.ldx);
    a.OFFSET = VecRef<double>(r.offset.data(), o.ldx);
    a.GPLIST = VecRef<int>(r.gplist.data(), o.ldx);
    a.NOBS = r.nobs;
    a.NCOL = r.ncol;
    a.NIV = r.niv;
    a.IPAR = r.ipar;
    a.IVFLAG = VecRef<bool>(r.ivflag, LDC);
    a.GROUPROWS = VecRef<bool>(r.grouprows, 10);
    a.ROLES = r.roles;
    MAKEXY(t.io, memory, a);
    // IFIX and IFRQ go in as variable numbers and come back as column numbers, or as 0 when no
    // such column was made.
    r.ifix = a.IFIX;
    r.ifrq = a.IFRQ;
    r.ngpstack = a.NGPSTACK;
    r.ierr = a.IERR;
    r.nobs = a.NOBS;
    r.ncol = a.NCOL;
    r.niv = a.NIV;
    r.ipar = a.IPAR;
    r.roles = a.ROLES;
    r.window = t.con.text();
    r.log = t.log;
    return r;
}

// A fresh memory for each call keeps groups remembered by one run out of the next.
Result build(const Data& d, const Options& o) {
    GroupListMemory memory;
    return build(d, o, memory);
}

using V = std::vector<double>;

// Four cases of two groups: variables 1 and 2 vary, 3 is constant.
const Data kFour = {{{1, 5, 7}, {2, 3, 7}, {4, 4, 7}, {3, 9, 7}}, {0, 1, 1, 0}, {1, 1, 2, 2}};

// Row 2 lacks variable 1 and is dropped, and the later rows close up, so the group list has three
// entries and the fourth keeps its -1. Column 3 is the intercept. Without a fixed part the offset
// is written as 0.
TEST(MakexyTest, KeepsTheRowsWithEveryValuePresent) {
    Data d = {{{1, 5}, {MISS, 3}, {4, 4}, {2, 7}}, {2.5, 3.5, 4.5, 5.5}, {3, 3, 3, 3}};
    Result r = build(d, {});
    EXPECT_FALSE(r.ierr);
    EXPECT_EQ(r.nobs, 3);
    EXPECT_EQ(r.col(1), (V{1, 4, 2}));
    EXPECT_EQ(r.col(2), (V{5, 4, 7}));
    EXPECT_EQ(r.col(3), (V{1, 1, 1}));
    EXPECT_EQ(r.yv(), (V{2.5, 4.5, 5.5}));
    EXPECT_EQ((std::vector<int>(r.gplist.begin(), r.gplist.begin() + 4)), (std::vector<int>{3, 3, 3, -1}));
    EXPECT_EQ(r.offset[0], 0.0);

    // A missing response drops the row only when the model has one.
    Data m = {{{1, 5}, {2, 3}, {4, 4}, {2, 7}}, {2.5, MISS, 4.5, 1.0}, {1, 1, 1, 1}};
    EXPECT_EQ(build(m, {}).nobs, 3);
    Options nodv;
    nodv.hasdv = false;
    Result all = build(m, nodv);
    EXPECT_EQ(all.nobs, 4);
    EXPECT_EQ(all.ncol, 2);  // NIV without a response
    // Without a response Y is not written at all, so it keeps its marker.
    EXPECT_EQ(all.y[0], SENTINEL);
}

// The usual order is variables, intercept, response, parameter; with YFIRST the response moves to
// column 1 and the variables start at 2. For model 1 a parameter of 1.0 adds no column, whereas
// 2.5 or NaN adds a fifth.
TEST(MakexyTest, ColumnLayoutOfEachModel) {
    struct Case {
        int model;
        bool intercept, yfirst;
        double nbpar;
        int ncol, intercept_col, irt, ipar;
    } cases[] = {
        {6, true, false, 1.0, 3, 3, 0, 0},
        {13, true, false, 1.0, 3, 3, 0, 0},
        {3, false, false, 1.0, 3, 0, 3, 0},  // the logistic model as the model step passes it
        {3, true, false, 1.0, 4, 3, 4, 0},
        {4, true, false, 1.0, 4, 3, 4, 0},
        {12, true, true, 1.0, 4, 4, 1, 0},
        {1, true, false, 1.0, 4, 3, 4, 0},
        {1, true, false, 2.5, 5, 3, 4, 5},
        {1, true, false, NaN, 5, 3, 4, 5},
    };
    for (auto& c : cases) {
        Options o;
        o.model = c.model;
        o.intercept = c.intercept;
        o.yfirst = c.yfirst;
        o.nbpar = c.nbpar;
        Result r = build(kFour, o);
        SCOPED_TRACE(c.model);
        EXPECT_FALSE(r.ierr);
        EXPECT_EQ(r.niv, 2);
        EXPECT_EQ(r.ncol, c.ncol);
        EXPECT_EQ(r.roles.intercept, c.intercept_col);
        EXPECT_EQ(r.roles.IRT, c.irt);
        EXPECT_EQ(r.ipar, c.ipar);
        EXPECT_EQ(r.roles.IPAR, c.ipar);
        // The first variable's column: 2 behind a leading response, otherwise 1.
        const int v1 = c.yfirst ? 2 : 1;
        EXPECT_EQ(r.col(v1), (V{1, 2, 4, 3}));
        EXPECT_EQ(r.col(v1 + 1), (V{5, 3, 4, 9}));
        if (c.irt) {
            EXPECT_EQ(r.col(c.irt), (V{0, 1, 1, 0}));
        }
        if (c.intercept_col) {
            EXPECT_EQ(r.col(c.intercept_col), (V{1, 1, 1, 1}));
        }
        if (c.ipar) {
            // NaN is unequal to itself, so it is compared through isnan and the plain comparison
            // is kept for ordinary numbers.
            EXPECT_EQ(std::isnan(r.x(1, c.ipar)), std::isnan(c.nbpar));
            if (!std::isnan(c.nbpar)) {
                EXPECT_EQ(r.x(1, c.ipar), c.nbpar);
            }
        }
        // The column after the last one in use must still hold the marker.
        EXPECT_EQ(r.x(1, c.ncol + 1), SENTINEL);
    }
}

// Variable 4 is the fixed part and variable 1 the frequency. Before the check the columns are
// variables 2 and 3, intercept, fixed part, frequency and response, at 1 to 6. Dropping the
// constant variable 3 moves the last four to 2 to 5, and the roles, IFIX and IFRQ must move with
// them.
TEST(MakexyTest, FixedPartFrequenciesAndParameterColumnsFollowTheirColumns) {
    Data d = {{{1, 5, 7, 2, 0}, {2, 3, 7, 1, 0}, {4, 4, 7, 3, 0}, {3, 9, 7, 2, 0}}, {0, 1, 1, 0}, {1, 1, 2, 2}};
    Options o;
    o.model = 0;
    o.ifix = 4;
    o.ifrq = 1;
    o.chosen = {2, 3};
    o.checkvar = true;  // variable 3 never changes: its column goes, the later ones move left
    Result r = build(d, o);
    EXPECT_FALSE(r.ierr);
    EXPECT_TRUE(r.ivflag[2]);
    EXPECT_FALSE(r.ivflag[1]);
    EXPECT_EQ(r.niv, 1);
    EXPECT_EQ(r.ncol, 5);  // variable 2, intercept, fixed part, frequency, response
    EXPECT_EQ(r.roles.intercept, 2);
    EXPECT_EQ(r.ifix, 3);
    EXPECT_EQ(r.col(3), (V{2, 1, 3, 2}));
    EXPECT_EQ(r.ifrq, 4);
    EXPECT_EQ(r.col(4), (V{1, 2, 4, 3}));
    EXPECT_EQ(r.roles.IRT, 5);
    EXPECT_EQ(r.offset[0], SENTINEL);  // the fixed part is a column, not an offset

    // As the parameter column; model 11 takes the fixed part as an offset.
    o.asparam = true;
    // With the variance check off and variable 2 alone chosen, the values of variable 1, named
    // through IFRQ, now fill the parameter column, and IFRQ returns 0. Model 11 puts variable 4
    // into OFFSET, so IFIX returns 0 and no column is used for it.
    o.checkvar = false;
    o.model = 11;
    o.chosen = {2};
    Result p = build(d, o);
    EXPECT_FALSE(p.ierr);
    EXPECT_EQ(p.ipar, 3);  // variable 2, intercept, then the parameter
    EXPECT_EQ(p.ifrq, 0);
    EXPECT_EQ(p.ifix, 0);
    EXPECT_EQ(p.ncol, 3);
    EXPECT_EQ(p.col(3), (V{1, 2, 4, 3}));
    EXPECT_EQ((V(p.offset.begin(), p.offset.begin() + 4)), (V{2, 1, 3, 2}));

    // The own logistic fit moves the intercept behind the columns made before the response.
    Options l;
    // The chosen variables take columns 1 and 2, the fixed part 3, the intercept 4 and the
    // response 5.
    l.model = 3;
    l.ifix = 4;
    Result g = build(d, l);
    EXPECT_EQ(g.ifix, 3);
    EXPECT_EQ(g.roles.intercept, 4);
    EXPECT_EQ(g.roles.IRT, 5);
    EXPECT_EQ(g.col(4), (V{1, 1, 1, 1}));
    EXPECT_EQ(g.col(3), (V{2, 1, 3, 2}));
}

TEST(MakexyTest, RowSelectionAndReversedVariables) {
    Data d = {{{1, 5}, {2, 3}, {4, 4}, {3, 9}}, {0, 1, 1, 0}, {1, 2, 2, 3}, {1, 3, 2, 9}, {2, 1, 5, 1}, {2, 1, 4, 3}};
    Options one;
    // The one-way selection keeps the rows with ego below alter: 1 < 2 and 2 < 5 stay, 3 against 1
    // and 9 against 1 go. That leaves rows 1 and 3.
    one.oneway = true;
    Result r = build(d, one);
    EXPECT_EQ(r.nobs, 2);
    EXPECT_EQ(r.col(1), (V{1, 4}));

    Options valid;
    valid.usevalid = true;
    // Group 2 is switched off. Rows 2 and 3 belong to it, so rows 1 and 4 remain.
    valid.dogroup = {true, false, true, true, true, true, true, true, true, true};
    EXPECT_EQ(build(d, valid).col(1), (V{1, 3}));

    // Variable 2 from the partner row.
    Options rev;
    // REVLIST pairs row 1 with 2 and row 3 with 4, so the values 5, 3, 4, 9 of variable 2 arrive
    // as 3, 5, 9, 4. Variable 1 is not reversed and stays as it is.
    rev.reversed = {2};
    Result p = build(d, rev);
    EXPECT_FALSE(p.ierr);
    EXPECT_EQ(p.col(1), (V{1, 2, 4, 3}));
    EXPECT_EQ(p.col(2), (V{3, 5, 9, 4}));

    // An absent partner list and a partner number beyond the four rows must end the same way, with
    // the error flag and one line in both outputs.
    for (bool given : {false, true}) {
        Options bad = rev;
        Data dd = d;
        if (given) dd.revlist = {2, 1, 7, 3};  // row 3's partner is no data row
        bad.revlist_given = given;
        Result b = build(dd, bad);
        EXPECT_TRUE(b.ierr);
        const std::string line = " Reversed variables need the partner row of every dyad; none is given.\n";
        EXPECT_EQ(b.window, line);
        EXPECT_EQ(b.log, line);
    }
}

// The row count survives a failed rank test, so nobs stays 3 there. Having no complete row is a
// different error and gives nobs 0.
TEST(MakexyTest, DependentColumnsAndNoRows) {
    struct Case {
        Data data;
        std::vector<int> chosen;
        int nobs;
        std::string messages, log_tail;
    } cases[] = {
        // Variable 3 equals variable 1 in every kept row.
        {{{{1, 5, 1}, {2, 3, 2}, {4, 4, 4}}, {1, 2, 3}, {1, 1, 1}}, {1, 2, 3}, 3, E166, " Analysis aborted.\n"},
        // A variable that is 0 in every row: the rank test cannot finish, which counts as dependent.
        {{{{1, 0}, {2, 0}, {4, 0}}, {1, 2, 3}, {1, 1, 1}}, {1, 2}, 3, E166, " Analysis aborted.\n"},
        // So is a value that is not a number.
        {{{{1, 2}, {2, NaN}, {4, 1}}, {1, 2, 3}, {1, 1, 1}}, {1, 2}, 3, E166, " Analysis aborted.\n"},
        {{{{MISS, 5}, {2, MISS}}, {1, 2}, {1, 1}}, {1, 2}, 0, E143, ""},
    };
    for (auto& c : cases) {
        Options o;
        o.chosen = c.chosen;
        Result r = build(c.data, o);
        EXPECT_TRUE(r.ierr);
        EXPECT_EQ(r.nobs, c.nobs);
        EXPECT_EQ(r.window, c.messages);
        // The line about aborting goes to the log alone, and it follows the rank error but not the
        // one for missing rows.
        EXPECT_EQ(r.log, c.messages + c.log_tail);
    }
}

// Eight cases in groups 1 to 4, two each; variable 1 is 1 in group 2.
const Data kGroups = {{{0, 1}, {0, 2}, {1, 4}, {1, 3}, {0, 6}, {0, 5}, {0, 8}, {0, 9}},
                      {1, 2, 1, 3, 2, 5, 3, 4},
                      {1, 1, 2, 2, 3, 3, 4, 4}};

// Group 7 is on the stack but has no rows, so it leaves the stack and the later ids move up. Of
// the remaining 4 and 9, the last gets no column, which gives variable 2, intercept and group 4:
// three columns. Group g is found at grouprows[g - 1].
TEST(MakexyTest, FixedEffectsDropStackedGroupsWithoutRows) {
    Options o;
    o.fe = true;
    o.chosen = {2};
    o.gpstack = {4, 7, 9};
    o.reporting = true;
    o.maxcol = 5;
    Data d = {{{0, 1}, {0, 2}, {0, 4}, {0, 3}}, {1, 2, 1, 3}, {4, 4, 9, 9}};
    Result r = build(d, o);
    EXPECT_FALSE(r.ierr);
    EXPECT_EQ(r.ngpstack, 2);
    EXPECT_EQ(r.gpstack[0], 4);
    EXPECT_EQ(r.gpstack[1], 9);
    EXPECT_EQ(r.ncol, 3);
    EXPECT_EQ(r.col(3), (V{1, 1, 0, 0}));
    EXPECT_TRUE(r.grouprows[3] && r.grouprows[8] && !r.grouprows[6]);
    const std::string none = " There were no valid cases for group  7.\n";
    const std::string fixed = " The corresponding fixed parameter accordingly does not appear.\n";
    EXPECT_EQ(r.window, none + fixed);
    EXPECT_EQ(r.log, none + fixed);

    // The reporting run names stacked ids beyond the group capacity without looking them up.
    Options ids = o;
    // Without fixed effects there is no parameter to lose, so the second line of the report is
    // absent. The id 9999 lies far above the group capacity of 10.
    ids.fe = false;
    ids.gpstack = {4, 9999};
    Result s = build(d, ids);
    EXPECT_EQ(s.window, " There were no valid cases for group 9999.\n");  // written whole
}

// Variable 1 is 1 in just the rows of group 2 and so equals that group's column. The six columns,
// two variables, intercept and groups 1 to 3, shrink to five, with groups 1 and 3 in columns 4 and
// 5. The stack loses the 2 and keeps its order.
TEST(MakexyTest, AutomaticEliminationDropsTheGroupColumnThatDuplicatesAVariable) {
    Options o;
    o.fe = true;
    o.autoelim = true;
    o.chosen = {1, 2};
    o.gpstack = {1, 2, 3, 4};
    o.reporting = true;
    Result r = build(kGroups, o);
    // The trial without group 3 lowers the rank and is undone; without group 2 the columns are independent.
    const std::string wait = " Please wait a moment while TRUV attempts to select a valid model.\n";
    const std::string drop = " Dropping fixed effect corresponding to group  2.\n";
    EXPECT_FALSE(r.ierr);
    EXPECT_EQ(r.window, E166 + wait + drop);
    EXPECT_EQ(r.log, E166 + wait + drop);
    EXPECT_EQ(r.ngpstack, 3);
    EXPECT_EQ((std::vector<int>{r.gpstack[0], r.gpstack[1], r.gpstack[2]}), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(r.ncol, 5);
    EXPECT_EQ(r.col(4), (V{1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.col(5), (V{0, 0, 0, 0, 1, 1, 0, 0}));

    // Dependence among the variables themselves cannot be eliminated.
    Data same = kGroups;
    // Appends a copy of variable 2 as variable 3, a dependence that remains whichever group column
    // is taken out.
    for (auto& row : same.vars) row.push_back(row[1]);
    o.chosen = {2, 3};
    o.gpstack = {1, 2};
    // Not a reporting run, so the line asking to wait is absent and the failure shows as the two
    // errors.
    o.reporting = false;
    Result f = build(same, o);
    EXPECT_TRUE(f.ierr);
    EXPECT_EQ(f.window, E166 + E169);  // dropping group 1's column lowered the rank: undone
    EXPECT_EQ(f.ngpstack, 2);
}

// Both runs have to share one memory object and set KEEPLIST. The first drops group 2 and stores
// the shortened stack 1, 3, 4.
TEST(MakexyTest, AReportingRunRemembersTheGroupsForTheRunsAfterIt) {
    GroupListMemory memory;
    Options o;
    o.fe = true;
    o.keeplist = true;
    o.autoelim = true;
    o.chosen = {1, 2};
    o.gpstack = {1, 2, 3, 4};
    o.reporting = true;
    build(kGroups, o, memory);
    EXPECT_EQ(memory.groups, (std::vector<int>{1, 3, 4}));

    // A later run starts from the remembered stack and tests nothing again.
    o.reporting = false;
    o.gpstack = {4, 3, 2, 1};
    // The stack passed in, 4, 3, 2, 1, still names group 2, but the remembered one replaces it.
    // This explains the empty window, the five columns and group 1 in first place.
    Result r = build(kGroups, o, memory);
    EXPECT_FALSE(r.ierr);
    EXPECT_EQ(r.window, "");
    EXPECT_EQ(r.ngpstack, 3);
    EXPECT_EQ(r.gpstack[0], 1);
    EXPECT_EQ(r.ncol, 5);
}

// Rows 3 and 5 merge although row 4 lies between them, so equal rows need not be neighbours. Row 4
// equals row 1 in its values but belongs to group 2 and stays separate. The merged rows appear in
// the order in which each was first met.
TEST(MakexyTest, CrunchMergesEqualRowsOfOneGroupUnderACount) {
    Data d = {{{1, 2}, {1, 2}, {3, 4}, {1, 2}, {3, 4}, {2, 1}}, {1, 1, 0, 1, 0, 1}, {1, 1, 1, 2, 1, 2}};
    Options o;
    o.crunched = true;
    o.model = 3;
    o.intercept = false;
    Result r = build(d, o);
    EXPECT_FALSE(r.ierr);
    EXPECT_EQ(r.nobs, 4);
    EXPECT_EQ(r.ncol, 3);
    // The count column is number 4, just behind the three that NCOL reports.
    EXPECT_EQ(r.ifrq, 4);
    EXPECT_EQ(r.col(1), (V{1, 3, 1, 2}));
    EXPECT_EQ(r.col(4), (V{2, 2, 1, 1}));
    EXPECT_EQ((std::vector<int>(r.gplist.begin(), r.gplist.begin() + 4)), (std::vector<int>{1, 1, 2, 2}));
    EXPECT_EQ(r.yv(), (V{1, 0, 1, 1}));
}

// Each capacity is set one below what the data need: four columns against a MAXCOL of 3, then four
// rows against an LDX of 3. Both runs must end with the error flag, with the fourth column or the
// fourth row still untouched.
TEST(MakexyTest, NothingIsStoredBeyondTheCapacities) {
    Options narrow;
    narrow.maxcol = 3;
    narrow.model = 3;  // variables, intercept, response: 4 columns
    Result c = build(kFour, narrow);
    EXPECT_TRUE(c.ierr);
    const std::string cols = " Number of IVs in model   4 exceeds maximum possible in this version=  3\n";
    EXPECT_EQ(c.window, cols);
    EXPECT_EQ(c.log, cols);
    EXPECT_EQ(c.x(1, 4), SENTINEL);

    Options few;
    few.ldx = 3;
    Result r = build(kFour, few);
    EXPECT_TRUE(r.ierr);
    // The row count stops at the capacity, while the message gives the four rows that were needed.
    EXPECT_EQ(r.nobs, 3);
    const std::string rows = " Number of dyads in model    4 exceeds maximum possible in this version=   3\n";
    EXPECT_EQ(r.window, rows);
    EXPECT_EQ(r.y[3], SENTINEL);
    EXPECT_EQ(r.gplist[3], -1);
}

TEST(MakexyTest, DebugListsTheDesignAndTheResponse) {
    Options o;
    o.debug = true;
    Result r = build(kFour, o);
    TestIo t;
    // The expected text comes from REALMATDUMP itself, applied to the returned arrays. The test
    // thus checks the headings, the order and the extent of the dumps, four rows by three columns
    // and then one column, and leaves the number format to the dump routine.
    REALMATDUMP(t.io, MatRef<const double>(r.xdata.data(), r.ldx, 4), 4, 3, r.ldx);
    std::string x = t.log;
    // The log is cleared so that the second dump can be read on its own.
    t.log.clear();
    REALMATDUMP(t.io, MatRef<const double>(r.y.data(), r.ldx, 1), 4, 1, r.ldx);
    EXPECT_EQ(r.log, " X matrix:\n  \n" + x + " Y matrix:\n" + t.log);
    EXPECT_EQ(r.window, "");
}

// Group 5 is marked invalid and 12 lies beyond the six groups, so 2, 3 and 1 remain in their old
// order. Two columns were in use, so group 2 gets column 3 and group 3 column 4. Group 1, now
// last, gets none.
TEST(AddfixedTest, RemovesInvalidGroupsAndWritesOneColumnPerGroupButTheLast) {
    std::vector<double> x(4 * 5, SENTINEL);
    std::vector<int> stack = {2, 5, 3, 12, 1}, gplist = {1, 2, 3, 2};
    bool valid[6] = {true, true, true, false, false, false};
    int n = 5, ncol = 0;
    ASSERT_TRUE(ADDFIXED(4, 5, 6, n, vec_ref(stack), 4, 2, vec_ref(gplist), MatRef<double>(x.data(), 4, 5),
                         VecRef<const bool>(valid, 6), ncol));
    EXPECT_EQ(n, 3);
    EXPECT_EQ((std::vector<int>(stack.begin(), stack.begin() + 3)), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(ncol, 4);
    // Elements 8 to 11 are column 3 and show group 2 in rows 2 and 4; the next four are column 4,
    // with group 3 in row 3.
    EXPECT_EQ((V(x.begin() + 8, x.begin() + 12)), (V{0, 1, 0, 1}));
    EXPECT_EQ((V(x.begin() + 12, x.begin() + 16)), (V{0, 0, 1, 0}));
    EXPECT_EQ(x[16], SENTINEL);
    EXPECT_EQ(x[0], SENTINEL);

    // The stack is already reduced to three valid groups, which need columns 3 and 4. With room
    // for three columns the call must report failure.
    n = 3;
    EXPECT_FALSE(ADDFIXED(4, 3, 6, n, vec_ref(stack), 4, 2, vec_ref(gplist), MatRef<double>(x.data(), 4, 3),
                          VecRef<const bool>(valid, 6), ncol));
}

}  // namespace
}  // namespace quor
