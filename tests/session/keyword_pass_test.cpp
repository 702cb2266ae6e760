// The keyword pass: the fixed order of the handlers, their conditions, and the
// handlers that only change settings.
#include <gtest/gtest.h>

#include "session/keyword_table.h"
#include "session_fixture.h"

namespace quor {
namespace {

using testing::StringSession;

// The entry of keyword k in the table.
const KeywordEntry* entry_of(int k) {
    // The search returns the first entry with the key, or null if there is none. The pointer leads
    // into the table itself, so keyword_table() must hand out an object that outlives the loop.
    for (const KeywordEntry& e : keyword_table())
        if (e.key == k) return &e;
    return nullptr;
}

// Only the keywords that other entries read go without a handler, and they never run.
TEST(KeywordPass, EveryEntryThatRunsHasAHandler) {
    // The comparison works both ways: an entry that can run must have a handler, and an entry
    // marked never must have none. Entries without a text are the clears, hence the substitute
    // name in the message.
    for (const KeywordEntry& e : keyword_table())
        EXPECT_EQ(e.handler == nullptr, e.when.when == When::never) << (e.text ? e.text : "(a clear)");
}

// The value of the switch Field of the run.
template <auto Field>
bool flag(const quor::Run& r) {
    // Field is a pointer to member. Its type tells which group of the run holds the switch, part
    // fetches that group, and the member is read from it. So flag<&FileState::WEIGHT> reads the
    // file group and flag<&Settings::Z> the settings.
    return r.part<group_of_t<decltype(Field)>>().*Field;
}

// One combination of keywords and the one switch to look at afterwards. The reader is a plain
// function pointer, so switches from different groups fit in the same table.
struct SwitchCase {
    const char* name;
    std::vector<int> keys;
    bool (*flag)(const quor::Run&);
    bool expected;
};

// Of two keywords that set the same switch, the later handler wins.
TEST(KeywordPass, SwitchesTakeTheValueOfTheLastHandler) {
    // The order inside keys means nothing, because the keys only set marks; the place of the
    // handlers in the table decides. NOFIXMULT is listed before FIXMULT in the third case, and
    // PRODUCT still ends true because the handler of NOFIXMULT runs later. Some cases also lean on
    // the starting values: NOZ with CORR must leave Z true and clear only CORRZ.
    const SwitchCase cases[] = {
        {"FIXMULT clears PRODUCT", {kw::FIXMULT}, flag<&Settings::PRODUCT>, false},
        {"NOFIXMULT sets PRODUCT", {kw::NOFIXMULT}, flag<&Settings::PRODUCT>, true},
        {"FIXMULT NOFIXMULT", {kw::NOFIXMULT, kw::FIXMULT}, flag<&Settings::PRODUCT>, true},
        {"BARE after UNID", {kw::BARE, kw::UNID}, flag<&Settings::UNIDPLOT>, false},
        {"BARE after STAYERS", {kw::STAYERS, kw::BARE, kw::UNID}, flag<&Settings::STAYPLOT>, false},
        {"UNID alone", {kw::UNID}, flag<&Settings::UNIDPLOT>, true},
        {"BOTH", {kw::BOTH}, flag<&Settings::BOTH>, true},
        {"EMPTY NOEMPTY", {kw::EMPTY, kw::NOEMPTY}, flag<&Settings::EMPTY>, false},
        {"NOPERCENTAGE", {kw::NOPERCENTAGE}, flag<&Settings::PCTRADIUS>, false},
        {"VARIANCE after BOX", {kw::BOX, kw::VARIANCE}, flag<&Settings::BOX>, false},
        {"NOOUTLIE", {kw::NOOUTLIE}, flag<&Settings::OUTLIER>, false},
        {"WEIGHT", {kw::WEIGHT}, flag<&FileState::WEIGHT>, true},
        {"WEIGHT with FREE", {kw::WEIGHT, kw::FREE}, flag<&FileState::WEIGHT>, false},
        {"WEIGHT NOWEIGHT", {kw::WEIGHT, kw::NOWEIGHT}, flag<&FileState::WEIGHT>, false},
        {"Z off without CORR", {kw::NOZ}, flag<&Settings::Z>, false},
        {"NOZ with CORR leaves Z", {kw::NOZ, kw::CORR}, flag<&Settings::Z>, true},
        {"NOZ with CORR clears CORRZ", {kw::NOZ, kw::CORR}, flag<&Settings::CORRZ>, false},
        {"Z NOZ with CORR", {kw::Z, kw::NOZ, kw::CORR}, flag<&Settings::CORRZ>, false},
        {"SHOW after NOSHOW", {kw::SHOW, kw::NOSHOW}, flag<&Settings::NOSHOW>, true},
        {"SLOW FAST", {kw::SLOW, kw::FAST}, flag<&Settings::SLOW>, false},
        {"NOLOCK", {kw::NOLOCK}, flag<&Settings::LOCK>, false},
        {"CAPTURE", {kw::CAPTURE}, flag<&LineRequests::CAPTUREREQ>, true},
        {"ABNORMALIZE after NORMALIZE", {kw::NORMALIZE, kw::ABNORMALIZE}, flag<&Settings::NORMALIZE>, false},
        {"NOCLIP", {kw::NOCLIP}, flag<&Settings::CLIP>, false},
    };
    for (const SwitchCase& c : cases) {
        // A new session for each case brings back the starting values, so no switch carries over
        // from the case before.
        StringSession t;
        t.mark({});
        // Marking COMPICK directly skips the reading of a typed line, so only the pass itself is
        // tested.
        for (int k : c.keys) t.run().line.COMPICK(k) = true;
        EXPECT_EQ(t.session.keyword_pass(), Flow::next) << c.name;
        EXPECT_EQ(c.flag(t.run()), c.expected) << c.name;
    }
}

TEST(KeywordPass, NumericChoicesTakeTheLastHandler) {
    StringSession t;
    // Three groups of rivals stand on one line. MULTIPLE beats SINGLE, BOUNDED (2) beats VECTOR
    // (1), and SILK (3) beats BURLAP (1) and LINEN (2), in whatever order they are listed.
    t.pass({kw::MULTIPLE, kw::SINGLE, kw::BOUNDED, kw::VECTOR, kw::SILK, kw::BURLAP, kw::LINEN});
    EXPECT_EQ(t.run().file.CORRMODE, CORR_MULTIPLE);
    EXPECT_EQ(t.run().settings.VECMODE, 2);
    EXPECT_EQ(t.run().settings.TEXTURE, 3);
}

// DIST GEO and GEO DIST both set the type before the distance request.
TEST(KeywordPass, DistanceKinds) {
    // relational is the state before the pass; the fields after it are the distance type and the
    // four selections expected afterwards.
    struct Case {
        const char* name;
        std::vector<int> keys;
        bool relational;
        int disttype;
        bool geosel, diffsel, socialsel, outsel;
    };
    // The type and the selection are separate results. FLAT alone also selects geography, but
    // beside SOCIAL it only sets the type and GEOSEL stays off. SOCIAL without a metric falls back
    // to Cartesian, and OUTSIDE FLAT leaves both GEOSEL and OUTSEL on.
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
        // OUTSIDE abandons the line unless relational data are loaded, so its case has to set this
        // before the pass.
        t.run().file.RELLOADED = c.relational;
        t.mark({});
        for (int k : c.keys) t.run().line.COMPICK(k) = true;
        EXPECT_EQ(t.session.keyword_pass(), Flow::next) << c.name;
        const quor::Run& r = t.run();
        EXPECT_EQ(r.file.DISTTYPE, c.disttype) << c.name;
        EXPECT_EQ(r.file.GEOSEL, c.geosel) << c.name;
        EXPECT_EQ(r.settings.DIFFSEL, c.diffsel) << c.name;
        EXPECT_EQ(r.file.SOCIALSEL, c.socialsel) << c.name;
        EXPECT_EQ(r.file.OUTSEL, c.outsel) << c.name;
    }
}

TEST(KeywordPass, DistRequestClearsTheDoneFlagOfTheChosenKind) {
    StringSession t;
    quor::Run& r = t.run();
    // All four done flags start set, so the test can tell the one that GEO with DIST must clear
    // from those it must leave alone.
    r.file.HAVEGEO = r.file.HAVEDIFF = r.record.HAVEOUT = r.data.GROUPSMADE = true;
    t.pass({kw::GEO, kw::DIST});
    EXPECT_TRUE(r.requests.DISTREQ);
    EXPECT_FALSE(r.file.HAVEGEO);
    EXPECT_TRUE(r.file.HAVEDIFF && r.record.HAVEOUT && r.data.GROUPSMADE);
}

TEST(KeywordPass, MetricSwitchesForgetSocialDistancesOfTheOtherMetric) {
    StringSession t;
    quor::Run& r = t.run();
    r.per_file_reset();  // CARTSEL on, as after a load
    r.record.HAVESOCIAL = true;
    t.pass({kw::CARTESIAN});
    EXPECT_TRUE(r.record.HAVESOCIAL);  // already Cartesian
    // A real change of metric makes the social distances stale, so HAVESOCIAL has to fall; the
    // repeated CARTESIAN above changed nothing and kept them.
    t.pass({kw::HAMMING});
    EXPECT_FALSE(r.record.HAVESOCIAL);
    EXPECT_TRUE(r.file.HAMMINGSEL);
    EXPECT_FALSE(r.file.CARTSEL);
    // HAMMING has just cleared the flag, so it is set again to test the way back to Cartesian on
    // its own.
    r.record.HAVESOCIAL = true;
    t.pass({kw::CARTESIAN});
    EXPECT_FALSE(r.record.HAVESOCIAL);
    EXPECT_EQ(r.file.DISTTYPE, DIST_CARTESIAN);
}

TEST(KeywordPass, CorrRequestsAFreshFunctionOfTheModeInForce) {
    StringSession t;
    quor::Run& r = t.run();
    // Both correlation functions count as present; CORR SINGLE may clear only the flag of the mode
    // chosen on its line.
    r.file.HAVESINGLE = r.file.HAVEMULT = true;
    t.pass({kw::CORR, kw::SINGLE});
    EXPECT_TRUE(r.requests.CORRREQ);
    EXPECT_FALSE(r.file.HAVESINGLE);
    EXPECT_TRUE(r.file.HAVEMULT);
    // Beside CORR the word Z acts on the correlation's own switch CORRZ.
    t.pass({kw::CORR, kw::Z});
    EXPECT_TRUE(r.settings.CORRZ);
}

TEST(KeywordPass, PermuteWithDistNeedsDistancesOfTheNotedKind) {
    // The first four fields are the state before the pass. restricted tells whether the
    // permutations may then be limited by distance.
    struct Case {
        int disttype;
        bool havegeo, havediff, havesocial;
        bool restricted;
    };
    // Each kind accepts only its own done flag: DIST_DIFF with HAVEDIFF passes, DIST_DIFF with
    // only HAVEGEO does not. Both metrics share HAVESOCIAL. FLAT is refused even with HAVEGEO set,
    // and OUT and NONE are refused with all three flags set.
    const Case cases[] = {
        {DIST_GEO, true, false, false, true},   {DIST_FLAT, true, false, false, false},
        {DIST_DIFF, false, true, false, true},  {DIST_DIFF, true, false, false, false},
        {DIST_HAMMING, false, false, true, true}, {DIST_CARTESIAN, false, false, true, true},
        {DIST_OUT, true, true, true, false},    {DIST_NONE, true, true, true, false},
    };
    for (const Case& c : cases) {
        StringSession t;
        quor::Run& r = t.run();
        r.file.DISTTYPE = c.disttype;
        // A correlation mode is set beforehand so that the check below can show PERMUTE clearing
        // it.
        r.file.CORRMODE = CORR_SINGLE;
        r.file.HAVEGEO = c.havegeo;
        r.file.HAVEDIFF = c.havediff;
        r.record.HAVESOCIAL = c.havesocial;
        r.requests.DISTREQ = false;
        // The pass goes on to its end even when the restricted test is refused; the refusal shows
        // only in the requests and in the log.
        EXPECT_EQ(t.pass({kw::PERMUTE, kw::DIST, kw::DO}), Flow::next);
        EXPECT_EQ(r.requests.PERMDIST, c.restricted) << c.disttype;
        // Without suitable distances the permutation request itself is withdrawn, so the user does
        // not get an unrestricted test in place of the restricted one asked for.
        EXPECT_EQ(r.line.PERMUTEREQ, c.restricted) << c.disttype;
        EXPECT_FALSE(r.line.DOREQ);
        EXPECT_FALSE(r.requests.DISTREQ);  // DIST's own handler does not run beside PERMUTE
        EXPECT_EQ(r.file.DISTTYPE, c.disttype);  // the kind stays for later lines
        EXPECT_EQ(r.file.CORRMODE, CORR_NONE);
        EXPECT_EQ(t.log.find("No distance specified yet.") != std::string::npos, !c.restricted);
        // A second restricted test sees the same kind, whatever the first did.
        t.log.clear();
        // PERMDIST is cleared by hand and a plain PERMUTE put in between, so the last pass has to
        // work out its answer anew from the distance kind and the done flags.
        r.requests.PERMDIST = false;
        t.pass({kw::PERMUTE});
        t.pass({kw::PERMUTE, kw::DIST});
        EXPECT_EQ(r.requests.PERMDIST, c.restricted) << c.disttype;
        EXPECT_EQ(t.log.find("No distance specified yet.") != std::string::npos, !c.restricted);
    }
}

TEST(KeywordPass, PermuteWithoutDistIsUnrestrictedAndFreeCancelsIt) {
    StringSession t;
    t.pass({kw::PERMUTE});
    EXPECT_TRUE(t.run().line.PERMUTEREQ);
    EXPECT_FALSE(t.run().requests.PERMDIST);
    // FREE PERMUTE is about releasing storage, so the word PERMUTE must not start a test on that
    // line.
    t.pass({kw::PERMUTE, kw::FREE});
    EXPECT_FALSE(t.run().line.PERMUTEREQ);
}

TEST(KeywordPass, OutsideWithoutRelationalDataAbandonsTheLine) {
    StringSession t;
    // The keywords are listed out of order on purpose; what took effect before the abandon depends
    // only on their positions in the table.
    EXPECT_EQ(t.pass({kw::DIST, kw::OUTSIDE, kw::CROP, kw::HIDE, kw::FLAT}), Flow::abandon);
    EXPECT_TRUE(t.run().requests.DISTREQ);        // set before the abandon, and it stays
    EXPECT_TRUE(t.run().settings.CROP);           // position 20 runs before OUTSIDE at 32
    EXPECT_FALSE(t.run().settings.HIDE);          // position 36 does not
    EXPECT_EQ(t.run().file.DISTTYPE, DIST_FLAT);  // position 4
    EXPECT_FALSE(t.run().file.OUTSEL);
    EXPECT_EQ(t.console.text(), " Relational data not loaded; use RELATE\n");
    EXPECT_EQ(t.log, " Relational data not loaded; use RELATE\n");
}

TEST(KeywordPass, ExitAndFileStopThePassAtTheirPlace) {
    StringSession t;
    // FLAT and DO have places before EXIT and take effect, while CROP comes later and is never
    // reached.
    EXPECT_EQ(t.pass({kw::EXIT, kw::FLAT, kw::CROP, kw::DO}), Flow::exit_run);
    EXPECT_EQ(t.run().file.DISTTYPE, DIST_FLAT);
    EXPECT_TRUE(t.run().line.DOREQ);
    EXPECT_FALSE(t.run().settings.CROP);

    StringSession u;
    // The weight matrix is allocated so that the second pass can show FILE releasing it.
    ASSERT_EQ(u.run().on_demand.WGHT.allocate(4, 4), ALLOC_OK);
    EXPECT_EQ(u.pass({kw::FILE, kw::EXIT}), Flow::exit_run);  // EXIT comes first
    // FILE ends the pass at its own place, so LOG and CROP, which come later, stay off.
    EXPECT_EQ(u.pass({kw::FILE, kw::LOG, kw::CROP}), Flow::new_file);
    EXPECT_FALSE(u.run().on_demand.WGHT.allocated());
    EXPECT_FALSE(u.run().file.LOG);
    EXPECT_FALSE(u.run().settings.CROP);
}

TEST(KeywordPass, ErrorFlagIsClearedAfterDoAndBeforeAggregation) {
    StringSession t;
    quor::Run& r = t.run();
    // A flag left from earlier work must not outlive the clear that follows DO.
    r.IERR = true;
    t.pass({kw::DO});
    EXPECT_FALSE(r.IERR);
    EXPECT_TRUE(r.line.DOREQ);
    // FORGET runs when it stands on the line or when the error flag is set at its place.
    const KeywordEntry* forget = entry_of(kw::FORGET);
    ASSERT_NE(forget, nullptr);
    // The line's marks are reset first, so that only the error flag decides whether the entry
    // runs.
    r.per_line_reset();
    r.IERR = false;
    EXPECT_FALSE(entry_runs(*forget, r));
    r.IERR = true;
    EXPECT_TRUE(entry_runs(*forget, r));
    r.IERR = false;
    r.line.COMPICK(kw::FORGET) = true;
    EXPECT_TRUE(entry_runs(*forget, r));
    // The clear that precedes AGGREGATE and INDIVIDUAL.
    int clears_before_aggregate = 0;
    // The walk stops at AGGREGATE and counts the unconditional entries before it: the clear after
    // DO and the one just ahead of aggregation. Without the second, an error from an earlier
    // handler would still stand at FORGET's place and set off a reset nobody asked for.
    for (const KeywordEntry& e : keyword_table()) {
        if (e.key == kw::AGGREGATE) break;
        if (e.when.when == When::always) ++clears_before_aggregate;
    }
    EXPECT_EQ(clears_before_aggregate, 2);
}

TEST(KeywordPass, KeepAndDropGraphLines) {
    StringSession t("FIRSTLONGNAME\nsecond\n");
    quor::Run& r = t.run();
    // Row 6 holds the current curve. Its first and last points, 1 and 1500, are set to show that
    // KEEP copies the full length into the first free row.
    r.graph.SAVE_LINE(6, 1) = 11.0;
    r.graph.SAVE_LINE(6, 1500) = 12.0;
    t.pass({kw::KEEP});
    EXPECT_EQ(r.graph.NSAVED, 1);
    EXPECT_EQ(r.graph.SAVE_LINE(1, 1), 11.0);
    EXPECT_EQ(r.graph.SAVE_LINE(1, 1500), 12.0);
    // Names are cut or padded to 8 characters. The console shows the answer as typed, while the
    // log gets the cut name.
    EXPECT_EQ(r.graph.SAVE_NAME[0], "FIRSTLON");
    EXPECT_EQ(t.console.text(), " Name for previous line?\n > FIRSTLONGNAME\n");
    EXPECT_EQ(t.log, " Name for previous line?\n > FIRSTLON\n");

    // KEEP and DROP on one line: copied and named, then forgotten.
    t.pass({kw::DROP, kw::KEEP});
    // KEEP first fills slot 2 and DROP then lowers the count back to 1. The dropped name stays in
    // its slot, which proves that the copy was made.
    EXPECT_EQ(r.graph.NSAVED, 1);
    EXPECT_EQ(r.graph.SAVE_NAME[1], "second  ");

    // With the single-variable correlation the current curve's name is taken.
    r.file.CORRMODE = CORR_SINGLE;
    // Index 5 counts from zero and so belongs to row 6, the current curve.
    r.graph.SAVE_NAME[5] = "INCOME  ";
    // One line is saved already, so four of these five calls bring the count to its limit of 5 and
    // the last is refused.
    for (int i = 0; i < 5; ++i) t.pass({kw::KEEP});
    EXPECT_EQ(r.graph.NSAVED, 5);
    EXPECT_EQ(r.graph.SAVE_NAME[4], "INCOME  ");
    // The two KEEPs that asked for a name logged two lines each, which makes 4; the refusal adds
    // the fifth.
    EXPECT_EQ(std::count(t.log.begin(), t.log.end(), '\n'), 5);  // one refusal line more
    EXPECT_NE(t.log.find(" You can only have 5 saved lines right now.\n"), std::string::npos);
    // Only those two KEEPs read an answer; with the single-variable mode no name is asked for.
    EXPECT_EQ(t.console.reads(), 2);

    // Two calls more than there are saved lines: DROP at zero must leave the count at zero.
    for (int i = 0; i < 7; ++i) t.pass({kw::DROP});
    EXPECT_EQ(r.graph.NSAVED, 0);
}

TEST(KeywordPass, CollapseNotesAndRequests) {
    StringSession t;
    quor::Run& r = t.run();
    // NOAUTO has its place after COLLAPSE, so COLLAPSE still copies the old value of AUTO.
    t.pass({kw::COLLAPSE, kw::NOAUTO});
    EXPECT_TRUE(r.settings.COLLAPSE);
    EXPECT_TRUE(r.record.COLLAPSEAUTO);  // AUTO as it stood when COLLAPSE ran
    EXPECT_FALSE(r.settings.AUTO);
    const std::string note =
        " Note that if you haven't defined distances before\n your first REGRESS, QUOR will not COLLAPSE.\n";
    EXPECT_EQ(t.log, note);
    EXPECT_EQ(t.console.text(), note);

    // NOW without distances: warning 91, the error flag untouched.
    t.log.clear();
    t.console.clear_text();
    t.pass({kw::COLLAPSE, kw::NOW});
    EXPECT_FALSE(r.line.NOWREQ);
    EXPECT_FALSE(r.record.COLLAPSEAUTO);
    EXPECT_FALSE(r.IERR);
    // The warning text is padded to 80 columns: its 38 characters are followed by 42 blanks.
    EXPECT_EQ(t.log, note + " WARNING # 91: " + std::string("You need to first construct distances.").append(42, ' ') + "\n");

    // Each condition of NOW is met in turn. With distances the note and the warning disappear, and
    // the next obstacle is the lack of regression results.
    r.file.HAVEDIST = true;
    t.log.clear();
    t.pass({kw::COLLAPSE, kw::NOW});
    EXPECT_FALSE(r.line.NOWREQ);
    EXPECT_EQ(t.log, " First do a regression.\n");
    r.file.REGRESULTS = true;
    t.pass({kw::COLLAPSE, kw::NOW});
    EXPECT_TRUE(r.line.NOWREQ);
    // A REGRESS on the same line takes back the NOW request, although distances and results are
    // both present.
    t.pass({kw::COLLAPSE, kw::NOW, kw::REGRESS});
    EXPECT_FALSE(r.line.NOWREQ);
    t.pass({kw::NOCOLLAPSE});
    EXPECT_FALSE(r.settings.COLLAPSE || r.record.COLLAPSEAUTO);
}

TEST(KeywordPass, RegressCancelsDoAndWipeForgetsTheRegressions) {
    StringSession t;
    quor::Run& r = t.run();
    r.file.CORRMODE = CORR_MULTIPLE;
    t.pass({kw::DO, kw::REGRESS});
    EXPECT_TRUE(r.line.REGRESSREQ);
    EXPECT_FALSE(r.line.DOREQ);
    EXPECT_EQ(r.file.CORRMODE, CORR_NONE);
    EXPECT_EQ(t.log, "");

    r.file.REGRESULTS = r.file.AGGMODE = true;
    // The first and the last unit are marked, so a reset that stops short of either end would
    // show.
    r.file.DOGROUP2(1) = r.file.DOGROUP2(MAXUNITS) = true;
    // Two columns count as loaded and four as created, so WIPE must bring NVAR2 from 6 down to 2.
    r.data.NVAR2BASE = 2;
    r.file.NVAR2 = 6;
    r.file.NREGRUNS = 100;
    t.pass({kw::WIPE});
    EXPECT_FALSE(r.file.REGRESULTS || r.file.AGGMODE || r.file.DOGROUP2(1) || r.file.DOGROUP2(MAXUNITS));
    EXPECT_EQ(r.file.NVAR2, 2);
    EXPECT_EQ(r.file.NREGRUNS, 0);
    EXPECT_EQ(t.console.text(), " Aggregate results destroyed.\n");
    EXPECT_EQ(t.log, " Aggregate results destroyed.\n");
}

TEST(KeywordPass, NoshowIsRefusedWhileMoving) {
    StringSession t;
    t.run().file.MOVE = true;
    t.pass({kw::NOSHOW});
    EXPECT_FALSE(t.run().settings.NOSHOW);
    EXPECT_EQ(t.log, " You can't do this in MOVE; try RUSH.\n");
    EXPECT_EQ(t.console.text(), " You can't do this in MOVE; try RUSH.\n");
    // The same keyword works once MOVE is off, so the refusal depended on MOVE alone.
    t.run().file.MOVE = false;
    t.pass({kw::NOSHOW});
    EXPECT_TRUE(t.run().settings.NOSHOW);
}

}  // namespace
}  // namespace quor
