// The handlers that change the group-level data or the mode of the analyses:
// DELETE, AGGREGATE, INDIVIDUAL with the FORGET reset they bring, and PORT.
#include <gtest/gtest.h>

#include <string>

#include "session_fixture.h"

namespace quor {
namespace {

using testing::SessionOptions;
using testing::StringSession;
using testing::kTowns;
using testing::name60;

// Ids 5, 5, 7, 5: three runs, so three units.
const char* kRuns = "$NVAR:  2\nId Lat Income\n5 40 10\n5 40 11\n7 41 20\n5 42 30\n";

// The towns with LAT, LON and Time loaded and two columns a regression made.
void regressed(StringSession& t) {
    t.memory.put("towns.dat", kTowns);
    ASSERT_TRUE(t.load());
    quor::Run& r = t.run();
    r.file.REGRESULTS = true;
    r.file.NVAR2 = 5;
    r.data.VAR2NAME[3] = name60("Income-1");
    r.data.VAR2NAME[4] = name60("Const-1");
    for (int g = 1; g <= 3; ++g)
        for (int k = 1; k <= 5; ++k) r.data.VARS2(k, g) = 10.0 * k + g;
    r.data.VARS2(5, 3) = -99.0;  // unit 3: a slope, no constant
}

TEST(Delete, TheSecondOfFiveMovesTheLaterColumnsUp) {
    StringSession t("towns.dat\n\nDELETE\nlon\nSAVE\n", SessionOptions{true});
    regressed(t);
    quor::Run& r = t.run();
    t.line();
    ASSERT_EQ(r.file.NVAR2, 4);
    const char* names[] = {"LAT", "Time", "Income-1", "Const-1"};
    const char* keys[] = {"LAT     ", "TIME    ", "INCOME-1", "CONST-1 "};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(r.data.VAR2NAME[k - 1], name60(names[k - 1])) << k;
        EXPECT_EQ(r.data.CAPSNAME2[k - 1].substr(0, 8), keys[k - 1]) << k;
    }
    for (int g = 1; g <= 3; ++g) {
        EXPECT_EQ(r.data.VARS2(1, g), 10.0 + g);
        EXPECT_EQ(r.data.VARS2(2, g), 30.0 + g);
        EXPECT_EQ(r.data.VARS2(4, g), g == 3 ? -99.0 : 50.0 + g);
    }
    // A column of the load went: one column fewer counts as loaded, so SAVE
    // still examines both created columns and keeps unit 3 for its slope.
    EXPECT_EQ(r.data.NVAR2BASE, 2);
    EXPECT_EQ(r.data.NSIZENAMES, 2);
    t.line();
    const std::string saved = t.memory.contents("Atowns.dat").value_or("");
    EXPECT_NE(saved.find("\r\n   3."), std::string::npos) << saved;
}

TEST(Delete, ACreatedColumnLeavesTheLoadedOnesAndExitDeletesNothing) {
    StringSession t("towns.dat\n\nDELETE\nIncome-1\nDELETE\nEXIT\n", SessionOptions{true});
    regressed(t);
    quor::Run& r = t.run();
    t.line();
    EXPECT_EQ(r.file.NVAR2, 4);
    EXPECT_EQ(r.data.NVAR2BASE, 3);
    EXPECT_EQ(r.data.VAR2NAME[3], name60("Const-1"));
    EXPECT_EQ(r.data.VARS2(4, 1), 51.0);
    const std::string shown = t.line();
    EXPECT_EQ(shown.substr(0, 46), "  \n>DELETE\n Select a unneeded variable to use.");
    EXPECT_EQ(r.file.NVAR2, 4);
    EXPECT_EQ(r.data.VARS2(4, 1), 51.0);
}

TEST(Aggregation, AggregateAndIndividualOnOneLineEndOffWithTheReset) {
    StringSession t("towns.dat\n\nAGGREGATE INDIVIDUAL\nAGGREGATE\nINDIVIDUAL PORT\nIncome\n", SessionOptions{true});
    regressed(t);
    quor::Run& r = t.run();
    auto chosen = [](quor::Run& s) {
        s.file.DISTTYPE = DIST_GEO;
        s.file.GEOSEL = s.file.HAVEGEO = s.file.WEIGHT = s.file.HAVESINGLE = true;
        s.settings.DIFFSEL = s.record.HAVEOUT = true;
        s.file.CORRMODE = CORR_SINGLE;
        s.file.HAVEDIST = s.file.HAVECORR = true;
        s.file.DOGROUP2(2) = true;
    };
    auto forgotten = [](const quor::Run& s) {
        return s.file.DISTTYPE == DIST_NONE && s.file.CORRMODE == CORR_NONE && !s.file.GEOSEL && !s.file.HAVEGEO &&
               !s.file.WEIGHT && !s.file.HAVESINGLE && !s.settings.DIFFSEL && !s.record.HAVEOUT &&
               !s.file.DOGROUP2(2);
    };
    chosen(r);
    EXPECT_EQ(t.line(), "  \n>AGGREGATE INDIVIDUAL\n");
    EXPECT_FALSE(r.file.AGGMODE);
    EXPECT_TRUE(forgotten(r));
    // What FORGET leaves.
    EXPECT_TRUE(r.file.HAVEDIST && r.file.HAVECORR && r.file.REGRESULTS);

    chosen(r);
    t.line();
    EXPECT_TRUE(r.file.AGGMODE);
    EXPECT_TRUE(forgotten(r));

    // The mark of the change does not count as a failure of PORT's choice.
    t.line();
    EXPECT_FALSE(r.file.AGGMODE);
    EXPECT_EQ(r.file.NVAR2, 6);
    EXPECT_EQ(r.data.VAR2NAME[5], name60("INCOME"));  // the load's look-ups left it in capitals
}

TEST(Aggregation, CaseDataAreNotNested) {
    StringSession t("flat.dat\n\nAGGREGATE INDIVIDUAL PORT\n", SessionOptions{true});
    t.memory.put("flat.dat", "$NVAR:  1\nId X\n1 5\n2 6\n");
    ASSERT_TRUE(t.load());
    t.run().file.REGRESULTS = true;
    t.run().file.DISTTYPE = DIST_FLAT;
    EXPECT_EQ(t.line(), "  \n>AGGREGATE INDIVIDUAL PORT\n But you don't have nested data.\n"
                        " But you don't have nested data.\n But you don't have nested data.\n");
    EXPECT_EQ(t.run().file.DISTTYPE, DIST_FLAT);  // no change of mode, no reset
}

TEST(Port, EachUnitTakesTheValueOfItsFirstCase) {
    StringSession t("runs.dat\n\nPORT\nlat income\nPORT MEMORY\nlat income\n", SessionOptions{true});
    t.memory.put("runs.dat", kRuns);
    ASSERT_TRUE(t.load());
    quor::Run& r = t.run();
    ASSERT_EQ(r.data.NUNITS, 3);
    r.file.REGRESULTS = true;
    r.file.NVAR2 = 26;  // room for two more
    EXPECT_EQ(t.line(), "  \n>PORT\n > lat income\n");
    ASSERT_EQ(r.file.NVAR2, 28);
    // The names as the load's look-ups left them, in capitals.
    EXPECT_EQ(r.data.VAR2NAME[26], name60("LAT"));
    EXPECT_EQ(r.data.VAR2NAME[27], name60("INCOME"));
    EXPECT_EQ(r.data.CAPSNAME2[27].substr(0, 7), "INCOME ");
    const double lat[] = {40, 41, 42}, income[] = {10, 20, 30};
    for (int g = 1; g <= 3; ++g) {
        EXPECT_EQ(r.data.VARS2(27, g), lat[g - 1]) << g;
        EXPECT_EQ(r.data.VARS2(28, g), income[g - 1]) << g;
    }

    // One column too many: message 137, and the rest of the line is dropped.
    r.file.NVAR2 = 27;
    Flow flow = Flow::next;
    EXPECT_EQ(t.line(&flow), "  \n>PORT MEMORY\n > lat income\n ERROR #137: Too many created variables; drop some old ones." +
                                 std::string(33, ' ') + "\n");
    EXPECT_EQ(flow, Flow::abandon);
    EXPECT_EQ(r.file.NVAR2, 27);
}

TEST(Port, AnEmptyAnswerCopiesNothingAndSaysSo) {
    StringSession t("runs.dat\n\nPORT\n\n", SessionOptions{true});
    t.memory.put("runs.dat", kRuns);
    ASSERT_TRUE(t.load());
    t.run().file.REGRESULTS = true;
    const int before = t.run().file.NVAR2;
    EXPECT_EQ(t.line(), "  \n>PORT\n > \n No variable chosen; no variable copied.\n");
    EXPECT_EQ(t.run().file.NVAR2, before);
}

TEST(Port, MergedUnitsTakeTheirValuesThroughTheirCases) {
    StringSession t("runs.dat\n\nPORT\nincome\n", SessionOptions{true});
    t.memory.put("runs.dat", kRuns);
    ASSERT_TRUE(t.load());
    quor::Run& r = t.run();
    r.file.REGRESULTS = true;
    // Unit 3 was merged into unit 1: its case carries unit 1.
    r.data.FIXGPID(4) = 1;
    r.data.NUNITS = 2;
    r.data.VARS2(2, 3) = 7.0;
    t.line();
    EXPECT_EQ(r.file.NVAR2, 2);
    EXPECT_EQ(r.data.VARS2(2, 1), 10.0);
    EXPECT_EQ(r.data.VARS2(2, 2), 20.0);
    EXPECT_EQ(r.data.VARS2(2, 3), 7.0);  // no unit 3 any more
}

}  // namespace
}  // namespace quor
