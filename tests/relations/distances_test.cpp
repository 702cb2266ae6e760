/*
 * Checks DO_GEO_DIST, DO_DIFF_DIST and DO_OUT_DIST, three ways of filling one pair matrix DIST:
 * from two coordinates, from the difference of one variable, or from relation records. Their
 * restore copies lie in separate triangles, geographic in the upper and differences in the lower
 * part of SAVEDIST, relation records in the upper part of SAVEDIST3. A call with its have flag
 * down computes and, on success, raises the flag; a call with the flag up rebuilds DIST from the
 * copy. The Units fixture holds the state that successive calls share.
 */
#include "relations/distances.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/number_text.h"
#include "stats/io_fixture.h"

namespace quor {
namespace {

constexpr double MISS = -99.0;
// Written out in full because distances are compared exactly; the double nearest to 3959.873 is a
// different number.
const double R = 3959.873046875;  // 3959.873 as a 32-bit float
const double NaN = std::numeric_limits<double>::quiet_NaN();

// The unit data and pair matrices of n units; the variables are named by
// `names` and the values of unit i are rows[i - 1].
struct Units {
    // As VARS has 28 rows, at most 28 names fit. A row must hold a value for each name, since the
    // copy does not check its length.
    Units(std::vector<std::string> names, std::vector<std::vector<double>> rows)
        : n(static_cast<int>(rows.size())), nv(static_cast<int>(names.size())), names_(nv), vars(28, n), gpid(n),
          dist(n, n), savedist(n, n), savedist3(n, n), done(n, n), dogroup(n, true) {
        for (int k = 1; k <= nv; ++k) names_(k) = names[static_cast<std::size_t>(k - 1)];
        for (int i = 1; i <= n; ++i) {
            // Labels start at 101 and positions at 1, so a message that mixed up group numbers and
            // data lines would not match.
            gpid(i) = 100 + i;
            for (int k = 1; k <= nv; ++k) vars(k, i) = rows[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(k - 1)];
        }
        // No distance is negative and the missing marker is -99, so a cell that still holds -1, -2
        // or -3 was not written.
        dist.fill(-1.0);
        savedist.fill(-2.0);
        savedist3.fill(-3.0);
    }
    // The units as both routines read them.
    DistanceUnits units(bool social, bool showpairs, int npaired) {
        DistanceUnits u;
        u.NUNITS = n;
        u.NPAIRED = npaired;
        u.VARS = vars;
        u.NV = nv;
        u.NAMES = names_;
        u.GPID = gpid;
        u.XMISS = MISS;
        u.SOCIALDATA = social;
        u.SHOWPAIRS = showpairs;
        return u;
    }
    // A negative npaired stands for the real number of units; another value lets a test claim more
    // rows than exist. The flag have is passed by reference because each kind of distance needs
    // its own, while the matrices are shared.
    void geo(TestIo& t, int disttype, bool& have, bool social = false, bool showpairs = false, int npaired = -1) {
        GeoDistArgs a;
        // Assigns only the base part common to both argument types; the geographic fields follow
        // one by one.
        static_cast<DistanceUnits&>(a) = units(social, showpairs, npaired < 0 ? n : npaired);
        a.DOGROUP = dogroup;
        a.DISTTYPE = disttype;
        a.ABBREVOK = true;
        a.NABBR = 5;
        a.MAXLEN = 60;
        a.OKEMPTY = false;
        a.HAVEGEO = have;
        a.LATVAR = c1;
        a.LONVAR = c2;
        a.IERR = ierr;
        a.DIST = dist;
        a.SAVEDIST = savedist;
        a.DIST_DONE = done;
        a.MAXDIST = maxdist;
        DO_GEO_DIST(t.io, memory, a);
        // Scalars are copied back by hand. DIST, SAVEDIST and DIST_DONE need no such step, as the
        // routine writes through to the fixture's matrices.
        have = a.HAVEGEO;
        c1 = a.LATVAR;
        c2 = a.LONVAR;
        ierr = a.IERR;
        maxdist = a.MAXDIST;
    }
    // Works on the same matrices and marks as geo(), so a test can run one kind after the other.
    // The flag built is what allows a call with social data.
    void diff(TestIo& t, bool& have, bool social = false, bool built = false, bool showpairs = false) {
        DiffDistArgs a;
        static_cast<DistanceUnits&>(a) = units(social, showpairs, n);
        a.SOCIALBUILT = built;
        a.HAVEDIFF = have;
        a.IERR = ierr;
        a.DIST = dist;
        a.SAVEDIST = savedist;
        a.DIST_DONE = done;
        a.MAXDIST = maxdist;
        DO_DIFF_DIST(t.io, memory, a);
        have = a.HAVEDIFF;
        ierr = a.IERR;
        maxdist = a.MAXDIST;
    }
    // The sizes must stay declared before the containers, which are initialised after them in
    // declaration order and use them.
    int n, nv;
    Vec<std::string> names_;
    Mat<double> vars;
    Vec<std::int32_t> gpid;
    Mat<double> dist, savedist, savedist3;
    Mat<bool> done;
    Vec<bool> dogroup;
    ChooserMemory memory;
    bool ierr = false;
    int c1 = 0, c2 = 0;
    double maxdist = -5.0;
};

// Flat distance is sqrt(3 * 3 + 4 * 4) = 5. X and Y are recognised by name, so no answer is typed,
// and Id in column 1 moves them to columns 2 and 3. The error flag goes in raised to show that a
// good call clears it.
TEST(GeoDist, FlatThreeFourFive) {
    TestIo t;
    Units u({"Id", "X", "Y"}, {{1, 0, 0}, {2, 3, 4}});
    bool have = false;
    u.ierr = true;
    u.geo(t, 1, have);
    EXPECT_FALSE(u.ierr);
    EXPECT_TRUE(have);
    EXPECT_EQ(u.c1, 2);
    EXPECT_EQ(u.c2, 3);
    EXPECT_EQ(u.dist(1, 2), 5.0);
    EXPECT_EQ(u.dist(2, 1), 5.0);
    EXPECT_EQ(u.savedist(1, 2), 5.0);
    EXPECT_EQ(u.savedist(2, 1), -2.0);  // the difference triangle is left alone
    EXPECT_EQ(u.dist(1, 1), -1.0);       // the diagonal is never written
    EXPECT_TRUE(u.done(1, 2) && u.done(2, 1));
    EXPECT_EQ(u.maxdist, 5.0);
    EXPECT_EQ(t.log, " X variable found...\n Y variable found...\n");
    EXPECT_EQ(t.con.text(), " X variable found...\n Y variable found...\n");
}

TEST(GeoDist, GreatCircleQuarterAndIdenticalPoints) {
    TestIo t;
    Units u({"LATITUDE", "LONGITUDE"}, {{0, 0}, {0, 90}, {0, 0}, {45.5, -120.25}, {45.5, -120.25}});
    bool have = false;
    u.geo(t, 2, have);
    EXPECT_FALSE(u.ierr);
    // Two points on the equator 90 degrees apart span a quarter of the circle, an angle of pi / 2.
    EXPECT_EQ(u.dist(1, 2), R * (std::acos(-1.0) / 2));
    EXPECT_EQ(u.dist(1, 3), 0.0);
    EXPECT_EQ(u.dist(4, 5), 0.0);  // rounding past 1 is not an error
    // The larger of the two candidates is (2, 4), about 127 degrees of arc against 90 for (1, 2).
    EXPECT_EQ(u.maxdist, u.dist(2, 4) > u.dist(1, 2) ? u.dist(2, 4) : u.dist(1, 2));
    EXPECT_EQ(t.log, " LAT variable found...\n LON variable found...\n");  // found by the first letters
}

// Unit 2 has Y but no X, and one missing coordinate is enough to lose its pairs with units 1 and
// 3. A pair adds one to the count although the marker is written to both triangles.
TEST(GeoDist, MissingCoordinateMarksItsPairsAndIsCountedOnce) {
    TestIo t;
    Units u({"X", "Y"}, {{0, 0}, {MISS, 1}, {3, 4}});
    u.done.fill(true);  // marks of an earlier computation do not keep a pair from being worked out
    bool have = false;
    u.geo(t, 1, have);
    for (auto [i, j] : {std::pair{1, 2}, std::pair{2, 3}}) {
        EXPECT_EQ(u.dist(i, j), MISS);
        EXPECT_EQ(u.dist(j, i), MISS);
        EXPECT_EQ(u.savedist(i, j), MISS);
    }
    EXPECT_EQ(u.dist(1, 3), 5.0);
    const std::string missing = " Number of pairs with missing distance:     2\n";
    EXPECT_EQ(t.con.text(), " X variable found...\n Y variable found...\n" + missing);
    EXPECT_EQ(t.log, " X variable found...\n Y variable found...\n" + missing);
}

TEST(GeoDist, UnitsLeftOutAreNotTouched) {
    TestIo t;
    Units u({"X", "Y"}, {{0, 0}, {1, 1}, {3, 4}});
    u.dogroup(2) = false;
    bool have = false;
    u.geo(t, 1, have);
    EXPECT_EQ(u.dist(1, 2), -1.0);
    EXPECT_EQ(u.dist(3, 2), -1.0);
    // The mark must stay down too, or a pair that was left out would pass for one that has been
    // worked out.
    EXPECT_FALSE(u.done(1, 2));
    EXPECT_EQ(u.dist(1, 3), 5.0);
}

TEST(GeoDist, RestoreWritesBothTrianglesAndResetsTheLargestDistance) {
    TestIo t;
    Units u({"X", "Y"}, {{0, 0}, {3, 4}, {6, 8}});
    bool have = false;
    u.geo(t, 1, have);
    u.dist.fill(7.0);
    t.log.clear();
    // This value must not survive as a starting maximum: restoring takes the largest distance
    // afresh, 10 for the pair (1, 3).
    u.maxdist = 1000.0;
    u.geo(t, 1, have);  // the done flag is still set: only restore
    EXPECT_EQ(u.dist(1, 3), 10.0);
    EXPECT_EQ(u.dist(3, 1), 10.0);
    EXPECT_EQ(u.dist(3, 2), 5.0);
    EXPECT_EQ(u.maxdist, 10.0);
    EXPECT_EQ(t.log, "");
}

TEST(GeoDist, ListingOfPairsToTheLogWithRadians) {
    TestIo t;
    Units u({"LAT", "LON"}, {{0, 0}, {0, 90}});
    bool have = false;
    u.geo(t, 2, have, false, true);
    EXPECT_EQ(t.log, " LAT variable found...\n LON variable found...\n"
                     "   Gp1   Gp2   Lat1   Lon1   Lat2   Lon2  Distance\n"
                     "  101  102  0.00   0.00   0.00   1.57   6220.15\n");
    EXPECT_EQ(t.con.text(), " LAT variable found...\n LON variable found...\n");
}

TEST(GeoDist, RefusalsSetTheErrorFlagAndChangeNothing) {
    {
        TestIo t;
        Units u({"X", "Y"}, {{0, 0}, {3, 4}});
        bool have = false;
        u.geo(t, 2, have, true);
        EXPECT_TRUE(u.ierr);
        EXPECT_FALSE(have);
        // MAXDIST is the one value a refusal does alter: it went in as -5 and comes back as 0.
        EXPECT_EQ(u.maxdist, 0.0);
        EXPECT_EQ(u.dist(1, 2), -1.0);
        EXPECT_EQ(t.con.text(), " You can't use geographic for social distance data!\n");
        EXPECT_EQ(t.log, " You can't use geographic for social distance data!\n");
    }
    {
        // More rows than the pair matrices hold.
        TestIo t;
        Units u({"X", "Y"}, {{0, 0}, {3, 4}});
        bool have = false;
        // Only the count says 2401; the data are still two units. The size check therefore has to
        // come before rows or pairs are visited, and before the coordinate search, which would
        // have printed its own lines.
        u.geo(t, 1, have, false, false, 2401);
        EXPECT_TRUE(u.ierr);
        EXPECT_FALSE(have);
        EXPECT_EQ(t.con.text(), message_line(138));
        EXPECT_EQ(t.log, message_line(138));
        EXPECT_FALSE(u.done(1, 2));
    }
}

// Neither name is recognised as a coordinate, so both are asked for, the horizontal one first. Its
// column is kept in LATVAR although EXIT at the second question ends the call before DIST is
// touched.
TEST(GeoDist, AskedCoordinateAndGivingUp) {
    TestIo t("b\nEXIT\n");
    Units u({"A", "B"}, {{0, 0}, {3, 4}});
    bool have = false;
    u.geo(t, 1, have);
    EXPECT_EQ(u.c1, 2);  // chosen for the horizontal coordinate
    EXPECT_TRUE(u.ierr);
    EXPECT_FALSE(have);
    EXPECT_EQ(u.dist(1, 2), -1.0);
    EXPECT_NE(t.log.find("Select a horizontal variable to use."), std::string::npos);
    EXPECT_NE(t.log.find("Select a vertical variable to use."), std::string::npos);
    EXPECT_EQ(t.log.find("variable found"), std::string::npos);
}

// NaN is not the missing marker, so the pair is not counted as missing but ends the run. Pair (1,
// 2) keeps its result while have stays down, so a later call computes again instead of restoring a
// partial copy. The log also names the groups and data lines, the console only the message.
TEST(GeoDist, DistanceThatIsNotANumberStopsTheComputation) {
    TestIo t;
    Units u({"X", "Y"}, {{0, 0}, {3, 4}, {NaN, 1}});
    bool have = false;
    u.geo(t, 1, have);
    EXPECT_TRUE(u.ierr);
    EXPECT_FALSE(have);
    EXPECT_EQ(u.dist(1, 2), 5.0);  // finished before it
    EXPECT_EQ(u.dist(1, 3), -1.0);
    EXPECT_FALSE(u.done(1, 3));
    const std::string found = " X variable found...\n Y variable found...\n";
    EXPECT_EQ(t.con.text(), found + message_line(226));
    EXPECT_EQ(t.log, found + message_line(226) + " Groups  101 and  103 at data lines    1 and    3\n");
}

// |2 - 7.5| = 5.5 is the one valid distance and therefore the maximum. The two pairs of unit 3
// take the missing marker, which does not enter the maximum.
TEST(DiffDist, AbsoluteDifferencesInTheLowerTriangleCopy) {
    TestIo t("pos\n");
    Units u({"POS"}, {{2}, {7.5}, {MISS}});
    bool have = false;
    u.maxdist = 100.0;  // a fresh computation starts the largest distance afresh
    u.diff(t, have, false, false, true);
    EXPECT_FALSE(u.ierr);
    EXPECT_TRUE(have);
    EXPECT_EQ(u.dist(1, 2), 5.5);
    EXPECT_EQ(u.dist(2, 1), 5.5);
    EXPECT_EQ(u.savedist(2, 1), 5.5);
    // The upper triangle is the geographic copy and has to survive a difference computation.
    EXPECT_EQ(u.savedist(1, 2), -2.0);
    EXPECT_EQ(u.dist(1, 3), MISS);
    EXPECT_EQ(u.savedist(3, 2), MISS);
    EXPECT_EQ(u.maxdist, 5.5);
    const std::string tail = "  Gp1  Gp2  pos1  pos2  distance\n 101 102 2 7.5 5.5\n"
                             " Number of pairs with missing distance:     2\n";
    EXPECT_EQ(t.log.substr(t.log.size() - tail.size()), tail);
    // Restored into both triangles from the lower triangle.
    u.dist.fill(0.0);
    // No typed answer is left; the raised flag lets this call go straight to the copy.
    u.diff(t, have);
    EXPECT_EQ(u.dist(1, 2), 5.5);
    EXPECT_EQ(u.dist(2, 1), 5.5);
    EXPECT_EQ(u.dist(3, 1), MISS);
}

// Both kinds share DIST and DIST_DONE, and the geographic run has marked the pairs as done. The
// difference run must go by its own flag: if it trusted the marks, the 5 of pair (1, 2) would stay
// where |1 - 5| = 4 belongs.
TEST(DiffDist, AnotherKindIsRecomputedAndNaNIsNotStored) {
    TestIo t("pos\n");
    Units u({"X", "Y", "POS"}, {{0, 0, 1}, {3, 4, NaN}, {6, 8, 2}});
    bool geo = false, diff = false;
    u.geo(t, 1, geo);
    EXPECT_EQ(u.dist(1, 2), 5.0);
    u.diff(t, diff);
    EXPECT_TRUE(u.ierr);
    EXPECT_FALSE(diff);
    EXPECT_EQ(u.dist(1, 2), 5.0);  // the pair with no number is neither stored ...
    EXPECT_EQ(u.savedist(2, 1), -2.0);
    EXPECT_NE(t.log.find(message_line(226) + " Groups  101 and  102 at data lines    1 and    2\n"),
              std::string::npos);
    // ... and the difference pairs recompute over the geographic marks.
    TestIo t2("pos\n");
    // With the NaN replaced the same call succeeds. The failed run left diff false, so this one
    // computes and asks for the variable again.
    u.vars(3, 2) = 5;
    u.diff(t2, diff);
    EXPECT_TRUE(diff);
    EXPECT_EQ(u.dist(1, 2), 4.0);
    EXPECT_EQ(u.dist(1, 3), 1.0);
}

// The refusal comes before the variable question: the TestIo holds no answer, and the message is
// the only output.
TEST(DiffDist, SocialDataBeforeTheGroupsExistIsRefused) {
    TestIo t;
    Units u({"POS"}, {{1}, {2}});
    bool have = false;
    u.diff(t, have, true, false);
    EXPECT_TRUE(u.ierr);
    EXPECT_FALSE(have);
    EXPECT_EQ(t.con.text(), " You must first create groups.\n");
    EXPECT_EQ(t.log, " You must first create groups.\n");
}

// Three units with four relation records, written as ego-alter and miles: 3-1 is 4.0, 1-3 is 6.5,
// 2-3 is missing and 2-2 is 0.0. Pair 1-3 thus occurs twice, in opposite directions, and pair 1-2
// has no record. Units only lends its matrices and flags; its variable X is not passed on.
class OutDistTest : public ::testing::Test {
protected:
    OutDistTest() : u({"X"}, {{0}, {0}, {0}}), relnames(2), relvars(10, 4), ego(4), alter(4) {
        relnames(1) = "STRENGTH";
        relnames(2) = "MILES";
        int e[] = {3, 1, 2, 2}, a[] = {1, 3, 3, 2};
        double v[] = {4.0, 6.5, MISS, 0.0};
        for (int r = 1; r <= 4; ++r) {
            ego(r) = e[r - 1];
            alter(r) = a[r - 1];
            // STRENGTH is 0 in all four records, so reading the wrong variable could not produce
            // the expected 6.5.
            relvars(1, r) = 0.0;
            relvars(2, r) = v[r - 1];
        }
    }
    // No unit data go in. Distances come from the records alone, whose ends are unit positions
    // from 1 to NUNITS, not group labels.
    void run(TestIo& t, bool& have, bool social = false) {
        OutDistArgs a;
        a.NUNITS = u.n;
        a.NREL = 4;
        a.RELAT_VARS = relvars;
        a.NRELVARS = 2;
        a.RELVARNAME = relnames;
        a.RELEGO = ego;
        a.RELALTER = alter;
        a.XMISS = MISS;
        a.SOCIALDATA = social;
        a.HAVEOUT = have;
        a.IERR = u.ierr;
        a.DIST = u.dist;
        a.SAVEDIST3 = u.savedist3;
        a.DIST_DONE = u.done;
        a.MAXDIST = u.maxdist;
        DO_OUT_DIST(t.io, u.memory, a);
        have = a.HAVEOUT;
        u.ierr = a.IERR;
        u.maxdist = a.MAXDIST;
    }
    Units u;
    Vec<std::string> relnames;
    Mat<double> relvars;
    Vec<std::int32_t> ego, alter;
};

TEST_F(OutDistTest, RecordsSetBothEndsTheLaterRecordStands) {
    TestIo t("miles\n");
    bool have = false;
    u.ierr = true;  // cleared on entry
    u.savedist3(2, 1) = 42.0;  // the social triangle
    // Social data are not refused here; they only add a remark, which must open the log.
    run(t, have, true);
    EXPECT_FALSE(u.ierr);
    EXPECT_TRUE(have);
    EXPECT_EQ(u.dist(1, 3), 6.5);
    EXPECT_EQ(u.dist(3, 1), 6.5);
    EXPECT_EQ(u.savedist3(1, 3), 6.5);
    EXPECT_EQ(u.dist(2, 3), MISS);
    EXPECT_EQ(u.dist(2, 2), 0.0);   // a self-pair sets the diagonal
    EXPECT_EQ(u.dist(1, 1), -1.0);  // the rest of the diagonal keeps its values
    EXPECT_EQ(u.dist(3, 3), -1.0);
    EXPECT_EQ(u.dist(1, 2), MISS);  // no record: no distance
    EXPECT_EQ(u.dist(2, 1), MISS);
    EXPECT_EQ(u.savedist3(1, 2), MISS);
    EXPECT_EQ(u.savedist3(2, 1), 42.0);
    EXPECT_TRUE(u.done(3, 1) && u.done(2, 2));
    // A pair that is missing for want of a record is not marked as done, although its cells do
    // receive the missing marker.
    EXPECT_FALSE(u.done(1, 2));
    EXPECT_EQ(u.maxdist, 6.5);
    EXPECT_EQ(t.log.find(" What are the chances that you have external data for these recently constructed groups???\n"),
              0u);
    // Restore: both triangles, also the pairs without a record.
    u.dist.fill(1.0);
    run(t, have);
    EXPECT_EQ(u.dist(3, 1), 6.5);
    EXPECT_EQ(u.dist(2, 1), MISS);
    EXPECT_EQ(u.maxdist, 6.5);
}

// Alter 4 lies beyond the three units and would index outside the matrices. Records are checked
// before the variable is asked for and before DIST is written, so the valid first record leaves no
// trace either.
TEST_F(OutDistTest, RecordOutsideTheUnitsIsRefusedBeforeAnything) {
    TestIo t;
    alter(2) = 4;
    bool have = false;
    run(t, have);
    EXPECT_TRUE(u.ierr);
    EXPECT_FALSE(have);
    EXPECT_EQ(u.dist(1, 3), -1.0);
    EXPECT_EQ(t.con.text(), message_line(173));
    EXPECT_EQ(t.log, message_line(173));
}

// Enough units that the pairs are worked out column by column on several
// threads: every entry of DIST, SAVEDIST and DIST_DONE, the largest distance
// and the count of missing pairs are those of the row-by-row walk that the
// pair listing takes, units left out and pairs without coordinates included.
TEST(GeoDist, PairsSplitOverThreadsAreThoseOfTheRowByRowWalk) {
    for (int disttype : {2, 1}) {
        std::vector<std::vector<double>> rows;
        for (int i = 1; i <= 300; ++i) {
            // The first coordinate repeats after 101 units and the second after 89, so no two of
            // the 300 units share both. Multiples of 41 or 53 lack a coordinate, and the left-out
            // units 7 and 250 are not among them.
            const double a = i % 41 == 0 ? MISS : 25.0 + (i * 37 % 101) * 0.23;
            const double b = i % 53 == 0 ? MISS : -124.0 + (i * 61 % 89) * 0.61;
            rows.push_back({static_cast<double>(i), a, b});
        }
        const std::vector<std::string> names = disttype == 2 ? std::vector<std::string>{"Id", "Lat", "Lon"}
                                                             : std::vector<std::string>{"Id", "X", "Y"};
        Units by_rows(names, rows), by_columns(names, rows);
        for (Units* u : {&by_rows, &by_columns}) u->dogroup(7) = u->dogroup(250) = false;
        TestIo listing, quiet;
        bool have_rows = false, have_columns = false;
        // Asking for the listing selects the walk by rows; the quiet run below is free to split
        // the pairs. Each has its own flag and fixture, so neither can restore the other's result.
        by_rows.geo(listing, disttype, have_rows, false, true);
        by_columns.geo(quiet, disttype, have_columns);
        ASSERT_TRUE(have_rows && have_columns);
        EXPECT_EQ(by_columns.maxdist, by_rows.maxdist);
        EXPECT_NE(quiet.log.find(" Number of pairs with missing distance: "), std::string::npos);
        EXPECT_EQ(quiet.con.text(), listing.con.text());  // the same count line
        for (int j = 1; j <= 300; ++j)
            for (int i = 1; i <= 300; ++i) {
                // Comparing the bytes is stricter than ==, which would accept 0.0 for -0.0.
                ASSERT_EQ(std::memcmp(&by_columns.dist(i, j), &by_rows.dist(i, j), sizeof(double)), 0) << i << "," << j;
                ASSERT_EQ(by_columns.savedist(i, j), by_rows.savedist(i, j)) << i << "," << j;
                ASSERT_EQ(by_columns.done(i, j), by_rows.done(i, j)) << i << "," << j;
            }
    }
}

}  // namespace
}  // namespace quor
