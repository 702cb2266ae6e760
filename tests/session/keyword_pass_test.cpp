// The keyword pass: the fixed order of the handlers, their conditions, and the
// handlers that only change settings.
#include <gtest/gtest.h>

#include <set>

#include "session/keyword_pass.h"
#include "session_fixture.h"

namespace quor {
namespace {

using testing::StringSession;

// Every keyword has its place in the pass, except NOW, which only COLLAPSE reads.
TEST(KeywordPass, EveryKeywordHasItsPlace) {
    std::set<int> seen;
    int last = 0;
    for (const PassEntry& e : keyword_pass_table()) {
        if (e.order == 0) continue;
        EXPECT_EQ(e.order, last + 1);
        last = e.order;
        if (e.key) seen.insert(e.key);
        if (e.when == When::either) seen.insert(e.other);
    }
    EXPECT_EQ(last, 116);
    for (int k = 1; k <= NKEYWORDS; ++k) {
        if (k == kw::NOW) EXPECT_FALSE(seen.count(k));
        else EXPECT_TRUE(seen.count(k)) << keyword_names()[k - 1];
    }
}

TEST(KeywordPass, ReplotRunsOnlyWhileThereIsATestToDraw) {
    const PassEntry* replot = nullptr;
    for (const PassEntry& e : keyword_pass_table())
        if (e.key == kw::REPLOT) replot = &e;
    ASSERT_NE(replot, nullptr);
    quor::Run r;
    r.COMPICK(kw::REPLOT) = true;
    EXPECT_FALSE(pass_entry_runs(*replot, r));
    r.REPLOTOK = true;
    EXPECT_TRUE(pass_entry_runs(*replot, r));
}

struct SwitchCase {
    const char* name;
    std::vector<int> keys;
    bool quor::Run::*flag;
    bool expected;
};

// Of two keywords that set the same switch, the later handler wins.
TEST(KeywordPass, SwitchesTakeTheValueOfTheLastHandler) {
    const SwitchCase cases[] = {
        {"FIXMULT clears PRODUCT", {kw::FIXMULT}, &quor::Run::PRODUCT, false},
        {"NOFIXMULT sets PRODUCT", {kw::NOFIXMULT}, &quor::Run::PRODUCT, true},
        {"FIXMULT NOFIXMULT", {kw::NOFIXMULT, kw::FIXMULT}, &quor::Run::PRODUCT, true},
        {"BARE after UNID", {kw::BARE, kw::UNID}, &quor::Run::UNIDPLOT, false},
        {"BARE after STAYERS", {kw::STAYERS, kw::BARE, kw::UNID}, &quor::Run::STAYPLOT, false},
        {"UNID alone", {kw::UNID}, &quor::Run::UNIDPLOT, true},
        {"BOTH", {kw::BOTH}, &quor::Run::BOTH, true},
        {"EMPTY NOEMPTY", {kw::EMPTY, kw::NOEMPTY}, &quor::Run::EMPTY, false},
        {"NOPERCENTAGE", {kw::NOPERCENTAGE}, &quor::Run::PCTRADIUS, false},
        {"VARIANCE after BOX", {kw::BOX, kw::VARIANCE}, &quor::Run::BOX, false},
        {"NOOUTLIE", {kw::NOOUTLIE}, &quor::Run::OUTLIER, false},
        {"WEIGHT", {kw::WEIGHT}, &quor::Run::WEIGHT, true},
        {"WEIGHT with FREE", {kw::WEIGHT, kw::FREE}, &quor::Run::WEIGHT, false},
        {"WEIGHT NOWEIGHT", {kw::WEIGHT, kw::NOWEIGHT}, &quor::Run::WEIGHT, false},
        {"Z off without CORR", {kw::NOZ}, &quor::Run::Z, false},
        {"NOZ with CORR leaves Z", {kw::NOZ, kw::CORR}, &quor::Run::Z, true},
        {"NOZ with CORR clears CORRZ", {kw::NOZ, kw::CORR}, &quor::Run::CORRZ, false},
        {"Z NOZ with CORR", {kw::Z, kw::NOZ, kw::CORR}, &quor::Run::CORRZ, false},
        {"SHOW after NOSHOW", {kw::SHOW, kw::NOSHOW}, &quor::Run::NOSHOW, true},
        {"SLOW FAST", {kw::SLOW, kw::FAST}, &quor::Run::SLOW, false},
        {"NOLOCK", {kw::NOLOCK}, &quor::Run::LOCK, false},
        {"CAPTURE", {kw::CAPTURE}, &quor::Run::CAPTUREREQ, true},
        {"ABNORMALIZE after NORMALIZE", {kw::NORMALIZE, kw::ABNORMALIZE}, &quor::Run::NORMALIZE, false},
        {"NOCLIP", {kw::NOCLIP}, &quor::Run::CLIP, false},
    };
    for (const SwitchCase& c : cases) {
        StringSession t;
        t.mark({});
        for (int k : c.keys) t.run().COMPICK(k) = true;
        EXPECT_EQ(t.session.keyword_pass(), Flow::next) << c.name;
        EXPECT_EQ(t.run().*c.flag, c.expected) << c.name;
    }
}

TEST(KeywordPass, NumericChoicesTakeTheLastHandler) {
    StringSession t;
    t.pass({kw::MULTIPLE, kw::SINGLE, kw::BOUNDED, kw::VECTOR, kw::SILK, kw::BURLAP, kw::LINEN});
    EXPECT_EQ(t.run().CORRMODE, CORR_MULTIPLE);
    EXPECT_EQ(t.run().VECMODE, 2);
    EXPECT_EQ(t.run().TEXTURE, 3);
}

// DIST GEO and GEO DIST both set the type before the distance request.
TEST(KeywordPass, DistanceKinds) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        bool relational;
        int disttype;
        bool geosel, diffsel, socialsel, outsel;
    };
    const Case cases[] = {
        {"GEO DIST", {kw::DIST, kw::GEO}, false, DIST_GEO, true, false, false, false},
        {"FLAT", {kw::FLAT}, false, DIST_FLAT, true, false, false, false},
        {"DIFFER", {kw::DIFFER}, false, DIST_DIFF, false, true, false, false},
        {"SOCIAL FLAT", {kw::SOCIAL, kw::FLAT}, false, DIST_FLAT, false, false, true, false},
        {"SOCIAL", {kw::SOCIAL}, false, DIST_CARTESIAN, false, false, true, false},
        {"SOCIAL HAMMING", {kw::SOCIAL, kw::HAMMING}, false, DIST_HAMMING, false, false, true, false},
        {"OUTSIDE FLAT", {kw::OUTSIDE, kw::FLAT}, true, DIST_FLAT, true, false, false, true},
    };
    for (const Case& c : cases) {
        StringSession t;
        t.run().RELLOADED = c.relational;
        t.mark({});
        for (int k : c.keys) t.run().COMPICK(k) = true;
        EXPECT_EQ(t.session.keyword_pass(), Flow::next) << c.name;
        const quor::Run& r = t.run();
        EXPECT_EQ(r.DISTTYPE, c.disttype) << c.name;
        EXPECT_EQ(r.GEOSEL, c.geosel) << c.name;
        EXPECT_EQ(r.DIFFSEL, c.diffsel) << c.name;
        EXPECT_EQ(r.SOCIALSEL, c.socialsel) << c.name;
        EXPECT_EQ(r.OUTSEL, c.outsel) << c.name;
    }
}

TEST(KeywordPass, DistRequestClearsTheDoneFlagOfTheChosenKind) {
    StringSession t;
    quor::Run& r = t.run();
    r.HAVEGEO = r.HAVEDIFF = r.HAVEOUT = r.GROUPSMADE = true;
    t.pass({kw::GEO, kw::DIST});
    EXPECT_TRUE(r.DISTREQ);
    EXPECT_FALSE(r.HAVEGEO);
    EXPECT_TRUE(r.HAVEDIFF && r.HAVEOUT && r.GROUPSMADE);
}

TEST(KeywordPass, MetricSwitchesForgetSocialDistancesOfTheOtherMetric) {
    StringSession t;
    quor::Run& r = t.run();
    r.per_file_reset();  // CARTSEL on, as after a load
    r.HAVESOCIAL = true;
    t.pass({kw::CARTESIAN});
    EXPECT_TRUE(r.HAVESOCIAL);  // already Cartesian
    t.pass({kw::HAMMING});
    EXPECT_FALSE(r.HAVESOCIAL);
    EXPECT_TRUE(r.HAMMINGSEL);
    EXPECT_FALSE(r.CARTSEL);
    r.HAVESOCIAL = true;
    t.pass({kw::CARTESIAN});
    EXPECT_FALSE(r.HAVESOCIAL);
    EXPECT_EQ(r.DISTTYPE, DIST_CARTESIAN);
}

TEST(KeywordPass, CorrRequestsAFreshFunctionOfTheModeInForce) {
    StringSession t;
    quor::Run& r = t.run();
    r.HAVESINGLE = r.HAVEMULT = true;
    t.pass({kw::CORR, kw::SINGLE});
    EXPECT_TRUE(r.CORRREQ);
    EXPECT_FALSE(r.HAVESINGLE);
    EXPECT_TRUE(r.HAVEMULT);
    t.pass({kw::CORR, kw::Z});
    EXPECT_TRUE(r.CORRZ);
}

TEST(KeywordPass, PermuteWithDistNeedsDistancesOfTheNotedKind) {
    struct Case {
        int disttype;
        bool havegeo, havediff, havesocial;
        bool restricted;
    };
    const Case cases[] = {
        {DIST_GEO, true, false, false, true},   {DIST_FLAT, true, false, false, false},
        {DIST_DIFF, false, true, false, true},  {DIST_DIFF, true, false, false, false},
        {DIST_HAMMING, false, false, true, true}, {DIST_CARTESIAN, false, false, true, true},
        {DIST_OUT, true, true, true, false},    {DIST_NONE, true, true, true, false},
    };
    for (const Case& c : cases) {
        StringSession t;
        quor::Run& r = t.run();
        r.DISTTYPE = c.disttype;
        r.CORRMODE = CORR_SINGLE;
        r.HAVEGEO = c.havegeo;
        r.HAVEDIFF = c.havediff;
        r.HAVESOCIAL = c.havesocial;
        r.DISTREQ = false;
        EXPECT_EQ(t.pass({kw::PERMUTE, kw::DIST, kw::DO}), Flow::next);
        EXPECT_EQ(r.PERMDIST, c.restricted) << c.disttype;
        EXPECT_EQ(r.PERMUTEREQ, c.restricted) << c.disttype;
        EXPECT_FALSE(r.DOREQ);
        EXPECT_FALSE(r.DISTREQ);  // DIST's own handler does not run beside PERMUTE
        EXPECT_EQ(r.DISTTYPE, DIST_NONE);
        EXPECT_EQ(r.CORRMODE, CORR_NONE);
        EXPECT_EQ(t.log.find("No distance specified yet.") != std::string::npos, !c.restricted);
    }
}

TEST(KeywordPass, PermuteWithoutDistIsUnrestrictedAndFreeCancelsIt) {
    StringSession t;
    t.pass({kw::PERMUTE});
    EXPECT_TRUE(t.run().PERMUTEREQ);
    EXPECT_FALSE(t.run().PERMDIST);
    t.pass({kw::PERMUTE, kw::FREE});
    EXPECT_FALSE(t.run().PERMUTEREQ);
}

TEST(KeywordPass, OutsideWithoutRelationalDataAbandonsTheLine) {
    StringSession t;
    EXPECT_EQ(t.pass({kw::DIST, kw::OUTSIDE, kw::CROP, kw::HIDE, kw::FLAT}), Flow::abandon);
    EXPECT_TRUE(t.run().DISTREQ);   // set before the abandon, and it stays
    EXPECT_TRUE(t.run().CROP);      // position 20 runs before OUTSIDE at 32
    EXPECT_FALSE(t.run().HIDE);     // position 36 does not
    EXPECT_EQ(t.run().DISTTYPE, DIST_FLAT);  // position 4
    EXPECT_FALSE(t.run().OUTSEL);
    EXPECT_EQ(t.console.text(), " Relational data not loaded; use RELATE\n");
    EXPECT_EQ(t.log, " Relational data not loaded; use RELATE\n");
}

TEST(KeywordPass, ExitAndFileStopThePassAtTheirPlace) {
    StringSession t;
    EXPECT_EQ(t.pass({kw::EXIT, kw::FLAT, kw::CROP, kw::DO}), Flow::exit_run);
    EXPECT_EQ(t.run().DISTTYPE, DIST_FLAT);
    EXPECT_TRUE(t.run().DOREQ);
    EXPECT_FALSE(t.run().CROP);

    StringSession u;
    ASSERT_EQ(u.run().WGHT.allocate(4, 4), ALLOC_OK);
    EXPECT_EQ(u.pass({kw::FILE, kw::EXIT}), Flow::exit_run);  // EXIT comes first
    EXPECT_EQ(u.pass({kw::FILE, kw::LOG, kw::CROP}), Flow::new_file);
    EXPECT_FALSE(u.run().WGHT.allocated());
    EXPECT_FALSE(u.run().LOG);
    EXPECT_FALSE(u.run().CROP);
}

TEST(KeywordPass, ErrorFlagIsClearedAfterDoAndBeforeAggregation) {
    StringSession t;
    quor::Run& r = t.run();
    r.IERR = true;
    t.pass({kw::DO});
    EXPECT_FALSE(r.IERR);
    EXPECT_TRUE(r.DOREQ);
    // FORGET runs when it stands on the line or when the error flag is set at its place.
    const PassEntry* forget = nullptr;
    for (const PassEntry& e : keyword_pass_table())
        if (e.order == 66) forget = &e;
    ASSERT_NE(forget, nullptr);
    r.per_line_reset();
    r.IERR = false;
    EXPECT_FALSE(pass_entry_runs(*forget, r));
    r.IERR = true;
    EXPECT_TRUE(pass_entry_runs(*forget, r));
    r.IERR = false;
    r.COMPICK(kw::FORGET) = true;
    EXPECT_TRUE(pass_entry_runs(*forget, r));
    // The clear that precedes AGGREGATE and INDIVIDUAL.
    int clears_before_aggregate = 0;
    for (const PassEntry& e : keyword_pass_table()) {
        if (e.order == 64) break;
        if (e.when == When::always) ++clears_before_aggregate;
    }
    EXPECT_EQ(clears_before_aggregate, 2);
}

TEST(KeywordPass, KeepAndDropGraphLines) {
    StringSession t("FIRSTLONGNAME\nsecond\n");
    quor::Run& r = t.run();
    r.SAVE_LINE(6, 1) = 11.0;
    r.SAVE_LINE(6, 1500) = 12.0;
    t.pass({kw::KEEP});
    EXPECT_EQ(r.NSAVED, 1);
    EXPECT_EQ(r.SAVE_LINE(1, 1), 11.0);
    EXPECT_EQ(r.SAVE_LINE(1, 1500), 12.0);
    EXPECT_EQ(r.SAVE_NAME[0], "FIRSTLON");
    EXPECT_EQ(t.console.text(), " Name for previous line?\n > FIRSTLONGNAME\n");
    EXPECT_EQ(t.log, " Name for previous line?\n > FIRSTLON\n");

    // KEEP and DROP on one line: copied and named, then forgotten.
    t.pass({kw::DROP, kw::KEEP});
    EXPECT_EQ(r.NSAVED, 1);
    EXPECT_EQ(r.SAVE_NAME[1], "second  ");

    // With the single-variable correlation the current curve's name is taken.
    r.CORRMODE = CORR_SINGLE;
    r.SAVE_NAME[5] = "INCOME  ";
    for (int i = 0; i < 5; ++i) t.pass({kw::KEEP});
    EXPECT_EQ(r.NSAVED, 5);
    EXPECT_EQ(r.SAVE_NAME[4], "INCOME  ");
    EXPECT_EQ(std::count(t.log.begin(), t.log.end(), '\n'), 5);  // one refusal line more
    EXPECT_NE(t.log.find(" You can only have 5 saved lines right now.\n"), std::string::npos);
    EXPECT_EQ(t.console.reads(), 2);

    for (int i = 0; i < 7; ++i) t.pass({kw::DROP});
    EXPECT_EQ(r.NSAVED, 0);
}

TEST(KeywordPass, CollapseNotesAndRequests) {
    StringSession t;
    quor::Run& r = t.run();
    t.pass({kw::COLLAPSE, kw::NOAUTO});
    EXPECT_TRUE(r.COLLAPSE);
    EXPECT_TRUE(r.COLLAPSEAUTO);  // AUTO as it stood when COLLAPSE ran
    EXPECT_FALSE(r.AUTO);
    const std::string note =
        " Note that if you haven't defined distances before\n your first REGRESS, QUOR will not COLLAPSE.\n";
    EXPECT_EQ(t.log, note);
    EXPECT_EQ(t.console.text(), note);

    // NOW without distances: warning 91, the error flag untouched.
    t.log.clear();
    t.console.clear_text();
    t.pass({kw::COLLAPSE, kw::NOW});
    EXPECT_FALSE(r.NOWREQ);
    EXPECT_FALSE(r.COLLAPSEAUTO);
    EXPECT_FALSE(r.IERR);
    EXPECT_EQ(t.log, note + " WARNING # 91: " + std::string("You need to first construct distances.").append(42, ' ') + "\n");

    r.HAVEDIST = true;
    t.log.clear();
    t.pass({kw::COLLAPSE, kw::NOW});
    EXPECT_FALSE(r.NOWREQ);
    EXPECT_EQ(t.log, " First do a regression.\n");
    r.REGRESULTS = true;
    t.pass({kw::COLLAPSE, kw::NOW});
    EXPECT_TRUE(r.NOWREQ);
    t.pass({kw::COLLAPSE, kw::NOW, kw::REGRESS});
    EXPECT_FALSE(r.NOWREQ);
    t.pass({kw::NOCOLLAPSE});
    EXPECT_FALSE(r.COLLAPSE || r.COLLAPSEAUTO);
}

TEST(KeywordPass, NoshowIsRefusedWhileMoving) {
    StringSession t;
    t.run().MOVE = true;
    t.pass({kw::NOSHOW});
    EXPECT_FALSE(t.run().NOSHOW);
    EXPECT_EQ(t.log, " You can't do this in MOVE; try RUSH.\n");
    EXPECT_EQ(t.console.text(), " You can't do this in MOVE; try RUSH.\n");
    t.run().MOVE = false;
    t.pass({kw::NOSHOW});
    EXPECT_TRUE(t.run().NOSHOW);
}

}  // namespace
}  // namespace quor
