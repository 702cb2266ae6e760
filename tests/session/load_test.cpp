// The load after the reader: group numbering, the group-level location and
// time variables of nested cases, units and pair matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "session_fixture.h"

namespace quor {
namespace {

using testing::StringSession;

using testing::put_cases;

std::string name60(const char* s) { return fixed_text(s, 60); }

TEST(Load, NestedCasesGetLocationsOfEachGroupsFirstCase) {
    StringSession t;
    quor::Run& r = t.run();
    r.per_file_reset();
    put_cases(r, {"Inc", "lat", "Lon"}, {5, 5, 7, 7, 7},
              {{1, 40.5, -80}, {2, 41, -81}, {3, 30, -90}, {4, 31, -91}, {5, 32, -92}});
    ASSERT_TRUE(t.session.finish_load());
    EXPECT_TRUE(r.data.NESTED);
    EXPECT_FALSE(r.file.SOCIALDATA);
    EXPECT_EQ(r.data.NGROUPS, 2);
    EXPECT_EQ(r.data.NUNITS, 2);
    EXPECT_EQ(r.data.NCUR, 5);
    EXPECT_EQ(r.file.NVAR2, 2);
    EXPECT_EQ(r.data.NVAR2BASE, 2);
    EXPECT_EQ(r.data.NSIZENAMES, 2);
    EXPECT_EQ(r.file.DISTTYPE, DIST_GEO);
    EXPECT_EQ(r.data.VAR2NAME[0], name60("LAT"));
    EXPECT_EQ(r.data.VAR2NAME[1], name60("LON"));
    EXPECT_EQ(r.data.CAPSNAME2[1].substr(0, 4), "LON ");
    EXPECT_EQ(r.data.VARS2(1, 1), 40.5);
    EXPECT_EQ(r.data.VARS2(2, 1), -80.0);
    EXPECT_EQ(r.data.VARS2(1, 2), 30.0);
    EXPECT_EQ(r.data.VARS2(2, 2), -90.0);
    EXPECT_EQ(r.data.GPID2(1), 5);
    EXPECT_EQ(r.data.GPID2(2), 7);
    EXPECT_EQ(r.data.GPSIZE(1), 2.0);
    EXPECT_EQ(r.data.GPSIZE(2), 3.0);
    EXPECT_EQ(r.data.FIXGPID(3), 2);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(r.data.EGO(i), i);
    // The pair matrices are sized for the units; none is allocated before a step needs it.
    EXPECT_EQ(r.pairs.rows(), 2);
    EXPECT_FALSE(r.pairs.DIST.allocated() || r.pairs.GAM.allocated() || r.pairs.MASK.allocated() ||
                 r.pairs.DIST_DONE.allocated());
    // The look-ups leave the names they compared in capitals.
    EXPECT_EQ(r.data.VARNAME[1], name60("LAT"));
    EXPECT_EQ(t.log, " Found latitude variable....\n Found longitude variable....\n");
    EXPECT_EQ(t.console.text(), t.log);
}

TEST(Load, AllFourCoordinatesEndFlatInTheirTableOrder) {
    StringSession t;
    quor::Run& r = t.run();
    r.per_file_reset();
    put_cases(r, {"Y", "Lon", "X", "Lat", "Time"}, {1, 1, 2}, {{1, 2, 3, 4, 5}, {0, 0, 0, 0, 0}, {6, 7, 8, 9, 10}});
    ASSERT_TRUE(t.session.finish_load());
    EXPECT_EQ(r.file.DISTTYPE, DIST_FLAT);
    ASSERT_EQ(r.file.NVAR2, 5);
    const char* order[] = {"LAT", "X", "LON", "Y", "Time"};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(r.data.VAR2NAME[static_cast<std::size_t>(k)], name60(order[k]));
    EXPECT_EQ(r.data.VARS2(1, 2), 9.0);  // LAT of group 2
    EXPECT_EQ(r.data.VARS2(5, 1), 5.0);  // Time of group 1
    EXPECT_EQ(r.data.CAPSNAME2[4].substr(0, 5), "TIME ");
    EXPECT_EQ(t.log,
              " Found latitude variable....\n Found X variable....\n Found longitude variable....\n"
              " Found Y variable....\n Found time variable....\n");
}

TEST(Load, LeadingPartsFindLatitudeAndLongitude) {
    StringSession t;
    quor::Run& r = t.run();
    r.per_file_reset();
    put_cases(r, {"LATITUDE", "LONGITUDE", "Income"}, {3, 3, 4, 4}, {{1, 2, 3}, {1, 2, 3}, {4, 5, 6}, {4, 5, 6}});
    ASSERT_TRUE(t.session.finish_load());
    EXPECT_EQ(r.file.DISTTYPE, DIST_GEO);
    EXPECT_EQ(r.file.NVAR2, 2);
    EXPECT_EQ(r.data.VARS2(2, 2), 5.0);
}

TEST(Load, NestedWithoutLocationsIsSilent) {
    StringSession t;
    quor::Run& r = t.run();
    r.per_file_reset();
    put_cases(r, {"Age", "Income"}, {1, 1, 2}, {{1, 2}, {3, 4}, {5, 6}});
    ASSERT_TRUE(t.session.finish_load());
    EXPECT_TRUE(r.data.NESTED);
    EXPECT_EQ(r.file.NVAR2, 0);
    EXPECT_EQ(r.file.DISTTYPE, DIST_NONE);
    EXPECT_EQ(t.log, "");
}

// Cases with ids of their own are units of their own, with their ids and size 1.
TEST(Load, NotNestedCasesAreTheirOwnUnits) {
    StringSession t;
    quor::Run& r = t.run();
    r.data.GPID2(2) = 77;  // left from an earlier file
    r.data.GPSIZE(2) = 40.0;
    r.data.EGO(3) = 0;
    r.per_file_reset();
    put_cases(r, {"Lat", "Lon"}, {11, 12, 13}, {{1, 2}, {3, 4}, {5, 6}});
    ASSERT_TRUE(t.session.finish_load());
    EXPECT_FALSE(r.data.NESTED);
    EXPECT_FALSE(r.file.SOCIALDATA);
    EXPECT_EQ(r.file.NVAR2, 0);
    EXPECT_EQ(r.file.DISTTYPE, DIST_NONE);  // no look-up on case-level data
    EXPECT_EQ(r.data.CAPSNAME2, r.data.CAPSNAME);
    EXPECT_EQ(r.data.NSIZENAMES, 2);
    EXPECT_EQ(r.data.NUNITS, 3);
    EXPECT_EQ(r.data.GPID2(2), 12);
    EXPECT_EQ(r.data.GPSIZE(2), 1.0);
    EXPECT_EQ(r.data.EGO(3), 3);
    EXPECT_EQ(r.data.VARNAME[0], name60("Lat"));  // not looked up, so not upper-cased
    EXPECT_EQ(t.log, "");
}

TEST(Load, SingleGroupIdIsSocialDataAndNested) {
    StringSession t;
    quor::Run& r = t.run();
    r.per_file_reset();
    r.data.GROUPSMADE = true;
    put_cases(r, {"Lat", "Lon"}, {4, 4, 4}, {{1, 2}, {3, 4}, {5, 6}});
    ASSERT_TRUE(t.session.finish_load());
    EXPECT_TRUE(r.file.SOCIALDATA);
    EXPECT_TRUE(r.data.NESTED);
    EXPECT_FALSE(r.data.GROUPSMADE);
    EXPECT_EQ(r.data.NGROUPS, 1);
    EXPECT_EQ(r.file.NVAR2, 2);
    EXPECT_EQ(r.data.VARS2(1, 1), 1.0);
    EXPECT_EQ(r.pairs.rows(), 3);  // room for the groups the social grouping may build
}

TEST(Load, MoreThan2400GroupsAreRefused) {
    StringSession t;
    quor::Run& r = t.run();
    r.per_file_reset();
    r.data.NCASES = 2401;
    r.data.NVARS = 1;
    for (int i = 1; i <= 2401; ++i) r.data.GPID(i) = i;
    EXPECT_FALSE(t.session.finish_load());
    EXPECT_TRUE(r.IERR);
    const std::string e188 = " ERROR #188: This file has too many groups for this program version.";
    const std::string e138 = " ERROR #138: Too many groups for this version of the program to analyze.";
    EXPECT_EQ(t.log, fixed_text(e188, 13 + 80) + "\n" + fixed_text(e138, 13 + 80) + "\n");
}

// Values that are no finite numbers ("NaN", "inf", "1e999") or are 1e150 or
// more in size load as the missing value, and the load says once, after the
// read and before the load's own lines, how many there were, in the window
// and then the log.
TEST(Load, ValuesNoFiniteNumberOrTooLargeLoadAsMissing) {
    const struct {
        const char* cases;
        const char* said;  // "" for no line
    } table[] = {
        {"1 40.0 -83.0 10 1\n1 40.0 -83.0 12 2\n2 41.5 -81.7 20 9.99e149\n", ""},
        {"1 40.0 -83.0 nan 1\n1 40.0 -83.0 12 2\n2 41.5 -81.7 20 1\n",
         " 1 value was not a finite number or was 1e150 or more in size, and is read as missing (-99).\n"},
        {"1 40.0 -83.0 NaN 1\n1 40.0 -83.0 -inf 2\n2 41.5 1e999 Infinity -1e150\n",
         " 5 values were not finite numbers or were 1e150 or more in size, and are read as missing (-99).\n"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.cases);
        StringSession t("towns.dat\n\n", testing::SessionOptions{true});
        t.memory.put("towns.dat", std::string("$NVAR:  4\nTown Lat Lon Income Time\n") + c.cases);
        ASSERT_TRUE(t.session.data_file_dialogue());
        const std::string read = " Reading  4 variables.\n  \n";
        const std::string after = std::string(c.said) + " Found latitude variable....\n";
        EXPECT_NE(t.log.find(read + after), std::string::npos) << t.log;
        EXPECT_NE(t.console.text().find("/  \n" + after), std::string::npos) << t.console.text();
    }
    // The values as loaded.
    StringSession t("towns.dat\n\n", testing::SessionOptions{true});
    t.memory.put("towns.dat", std::string("$NVAR:  4\nTown Lat Lon Income Time\n") + table[2].cases);
    ASSERT_TRUE(t.session.data_file_dialogue());
    const quor::Run& r = t.run();
    EXPECT_EQ(r.data.VARS(3, 1), -99.0);
    EXPECT_EQ(r.data.VARS(3, 2), -99.0);
    EXPECT_EQ(r.data.VARS(2, 3), -99.0);
    EXPECT_EQ(r.data.VARS(3, 3), -99.0);
    EXPECT_EQ(r.data.VARS(4, 3), -99.0);
    EXPECT_EQ(r.data.VARS(4, 2), 2.0);
    EXPECT_EQ(r.data.VARS(1, 3), 41.5);
}

}  // namespace
}  // namespace quor
