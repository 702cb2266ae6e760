// The distance, correlation and weighting steps on small loaded files: the
// values they leave in DIST, GAM and WGHT, the flags that say what exists,
// and the refusals that keep stale or half-built pairs from being used.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "pipeline/analysis_steps.h"
#include "pipeline/field_effect.h"
#include "session/session_fixture.h"

namespace quor {
namespace {

using testing::StringSession;

// Puts cases into the run as the reader would, then finishes the load.
void load_cases(StringSession& t, std::vector<std::string> names, std::vector<int> ids,
                std::vector<std::vector<double>> values) {
    quor::Run& r = t.run();
    r.per_file_reset();
    testing::put_cases(r, names, ids, values);
    r.data.HASNAMES = true;
    ASSERT_TRUE(t.session.finish_load());
}

// A club of five members (one group id): the grouping on AGE and EDU forms
// (40, missing) = group 1 {4}, (20, 1) = group 2 {1, 3}, (30, 2) = group 3 {2, 5}.
void load_club(StringSession& t) {
    load_cases(t, {"Age", "Edu", "Score"}, {5, 5, 5, 5, 5},
               {{20, 1, 3}, {30, 2, 4}, {20, 1, 5}, {40, -99, 1}, {30, 2, 2}});
}

// Three towns, the first two with two cases each: group-level LAT, X, LON, Y, POS.
void load_towns(StringSession& t) {
    load_cases(t, {"Lat", "Lon", "X", "Y", "Pos", "Income"}, {1, 1, 2, 2, 3},
               {{0, 0, 0, 0, 1, 10}, {0, 0, 0, 0, 1, 12}, {0, 90, 3, 4, 2, 20}, {0, 90, 3, 4, 2, 22},
                {-99, 45, 6, 8, 4, 30}});
}

// n cases under one group id, one variable "Age", case i holding value(i).
void load_one_club(StringSession& t, int n, const std::function<double(int)>& value) {
    std::vector<int> ids(static_cast<std::size_t>(n), 5);
    std::vector<std::vector<double>> values;
    for (int i = 1; i <= n; ++i) values.push_back({value(i)});
    load_cases(t, {"Age"}, ids, values);
}

// The towns, with the steps in the command loop's table.
void load_towns_with_steps(StringSession& t) {
    load_towns(t);
    install_analysis_steps(t.session.steps);
}

// The lines of the log that follow the first line equal to `from`.
std::vector<std::string> log_lines_after(const std::string& log, const std::string& from) {
    std::vector<std::string> out;
    std::size_t at = log.find(from + "\n");
    if (at == std::string::npos) return out;
    at += from.size() + 1;
    while (at < log.size()) {
        std::size_t end = log.find('\n', at);
        out.push_back(log.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

struct SocialCase {
    const char* name;
    bool hamming;
    double d12, d14, d24, d13;
};

class SocialMetrics : public ::testing::TestWithParam<SocialCase> {};

// Every pair of cases takes the distance of its two groups over the chosen
// variables present in both; a variable missing in one case is left out.
TEST_P(SocialMetrics, DistancesOfTheGroupsLaidOverTheCases) {
    const SocialCase& c = GetParam();
    StringSession t("AGE EDU\n");
    load_club(t);
    quor::Run& r = t.run();
    r.file.SOCIALSEL = true;
    r.file.HAMMINGSEL = c.hamming;
    r.file.CARTSEL = !c.hamming;
    r.file.DISTTYPE = c.hamming ? DIST_HAMMING : DIST_CARTESIAN;
    r.record.REPLOTOK = true;
    r.pairs.MAXDIST = 500.0;  // of an earlier kind: not kept
    EXPECT_EQ(distance_step(t.session), StepResult::ok);
    EXPECT_FALSE(r.IERR);
    EXPECT_EQ(r.data.NGROUPS, 3);
    // A single group id: the social groups become the units the model step
    // fits, numbered from 1, each as big as its number of cases.
    EXPECT_EQ(r.data.NUNITS, 3);
    const int groups[] = {2, 3, 2, 1, 3};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(r.data.FIXGPID(i), groups[i - 1]) << i;
    for (int g = 1; g <= 3; ++g) EXPECT_EQ(r.data.GPID2(g), g) << g;
    EXPECT_EQ(r.data.GPSIZE(1), 1.0);
    EXPECT_EQ(r.data.GPSIZE(2), 2.0);
    EXPECT_EQ(r.data.GPSIZE(3), 2.0);
    EXPECT_DOUBLE_EQ(r.pairs.DIST(1, 2), c.d12);
    EXPECT_DOUBLE_EQ(r.pairs.DIST(2, 1), c.d12);
    EXPECT_DOUBLE_EQ(r.pairs.DIST(3, 5), c.d12);
    EXPECT_EQ(r.pairs.DIST(1, 3), 0.0);
    EXPECT_EQ(r.pairs.DIST(2, 5), 0.0);
    EXPECT_EQ(r.pairs.DIST(1, 4), c.d14);
    EXPECT_EQ(r.pairs.DIST(4, 3), c.d14);
    EXPECT_EQ(r.pairs.DIST(2, 4), c.d24);
    EXPECT_EQ(r.pairs.DIST(4, 4), 0.0);
    EXPECT_DOUBLE_EQ(r.pairs.DIST(1, 5), c.d13);
    EXPECT_EQ(r.pairs.MAXDIST, 20.0);
    EXPECT_TRUE(r.data.GROUPSMADE && r.record.HAVESOCIAL);
    EXPECT_FALSE(r.record.REPLOTOK);
    EXPECT_EQ(r.file.DISTROWS, 5);
    const std::string last = " remember this is sorted matrix\n";
    EXPECT_EQ(t.log.substr(t.log.size() - last.size()), last);
}

INSTANTIATE_TEST_SUITE_P(Social, SocialMetrics,
                         ::testing::Values(SocialCase{"Cartesian", false, std::sqrt(101.0), 20.0, 10.0, std::sqrt(101.0)},
                                           SocialCase{"Hamming", true, 11.0, 20.0, 10.0, 11.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A case whose chosen values are all missing stands at no distance from any
// other; a missing pair never raises the largest distance.
TEST(SocialDistance, PairsWithoutASharedValueAreMissing) {
    StringSession t("EDU\n");
    load_club(t);
    quor::Run& r = t.run();
    r.file.SOCIALSEL = true;
    r.file.DISTTYPE = DIST_CARTESIAN;
    EXPECT_EQ(distance_step(t.session), StepResult::ok);
    EXPECT_EQ(r.pairs.DIST(4, 1), -99.0);
    EXPECT_EQ(r.pairs.DIST(4, 4), -99.0);
    EXPECT_EQ(r.pairs.DIST(1, 2), 1.0);
    EXPECT_EQ(r.pairs.MAXDIST, 1.0);
}

// The debug listing names every pair of sorted rows by its cases and groups.
TEST(SocialDistance, DebugListingShowsEveryPair) {
    StringSession t("AGE\n");
    load_cases(t, {"Age"}, {5, 5, 5}, {{30}, {20}, {30}});
    quor::Run& r = t.run();
    r.file.SOCIALSEL = true;
    r.file.DISTTYPE = DIST_HAMMING;
    r.file.HAMMINGSEL = true;
    r.file.CARTSEL = false;
    r.settings.DEBUGDIST = true;
    EXPECT_EQ(distance_step(t.session), StepResult::ok);
    EXPECT_NE(t.log.find(" Before sort...\n"), std::string::npos);
    const std::vector<std::string> lines = log_lines_after(t.log, " i, lookup(i), fixgpid(lookup(i))");
    const std::vector<std::string> expected = {
        " 1 2 1", " 2 1 2", " 3 3 2",
        " i, j, group(i), group(j), dist", " 2 1 1 2 10",
        " i, j, group(i), group(j), dist", " 2 3 1 2 10",
        " i, j, group(i), group(j), dist", " 1 3 2 2 0",
        " remember this is sorted matrix",
    };
    EXPECT_EQ(lines, expected);
}

// Nested cases: the pair matrices of the units grow to hold the cases, and
// what they held before is no longer taken as computed.
TEST(SocialDistance, NestedCasesGrowThePairMatrices) {
    StringSession t("INCOME\n");
    load_towns(t);
    quor::Run& r = t.run();
    ASSERT_EQ(r.pairs.rows(), 3);
    ASSERT_EQ(r.pairs.resize(3), ALLOC_OK);
    r.pairs.GAM(1, 2) = 0.5;
    r.file.HAVEGEO = r.file.HAVESINGLE = r.file.HAVECORR = true;
    r.file.GAMROWS = 3;
    r.file.SOCIALSEL = true;
    r.file.DISTTYPE = DIST_CARTESIAN;
    EXPECT_EQ(distance_step(t.session), StepResult::ok);
    EXPECT_EQ(r.pairs.rows(), 5);
    EXPECT_EQ(r.pairs.DIST.ld(), 5);
    EXPECT_FALSE(r.pairs.GAM.allocated());  // the units' correlations are gone
    EXPECT_FALSE(r.file.HAVEGEO || r.file.HAVESINGLE || r.file.HAVECORR);
    EXPECT_EQ(r.file.GAMROWS, 0);
    EXPECT_EQ(r.file.DISTROWS, 5);
    EXPECT_EQ(r.pairs.DIST(1, 5), 20.0);
}

// 2401 combinations: message 136, no groups, nothing of the grouping kept.
TEST(SocialDistance, TooManyCombinationsAreRefused) {
    StringSession t("AGE\n");
    load_one_club(t, 2401, [](int i) { return static_cast<double>(i); });
    quor::Run& r = t.run();
    r.file.SOCIALSEL = true;
    r.file.DISTTYPE = DIST_CARTESIAN;
    r.file.HAVEDIST = true;
    EXPECT_EQ(distance_step(t.session), StepResult::abandon);
    EXPECT_NE(t.console.text().find(" ERROR #136: This generates too many possibilities"), std::string::npos);
    EXPECT_FALSE(r.data.GROUPSMADE || r.file.HAVEDIST || r.record.HAVESOCIAL);
    EXPECT_EQ(r.data.NGROUPS, 1);
    EXPECT_EQ(r.data.FIXGPID(2401), 1);
}

// More cases than the pair matrices can pair: the groups are formed (the
// model step fits them), the distances are refused with message 138.
TEST(SocialDistance, MoreCasesThanPairsHoldAreGroupedButNotPaired) {
    StringSession t("AGE\n");
    load_one_club(t, 2500, [](int i) { return static_cast<double>(i % 7); });
    quor::Run& r = t.run();
    r.file.SOCIALSEL = true;
    r.file.DISTTYPE = DIST_CARTESIAN;
    EXPECT_EQ(distance_step(t.session), StepResult::failed);
    EXPECT_NE(t.console.text().find(" ERROR #138: Too many groups"), std::string::npos);
    EXPECT_TRUE(r.data.GROUPSMADE);
    EXPECT_EQ(r.data.NGROUPS, 7);
    EXPECT_EQ(r.data.FIXGPID(7), 1);  // 7 % 7 == 0, the smallest value
    EXPECT_FALSE(r.file.HAVEDIST || r.record.HAVESOCIAL);
    EXPECT_EQ(r.file.DISTROWS, 0);
}

TEST(SocialDistance, ACancelledChoiceDropsTheLine) {
    StringSession t("EXIT\n");
    load_club(t);
    quor::Run& r = t.run();
    r.file.SOCIALSEL = true;
    r.file.HAVEDIST = r.record.HAVESOCIAL = true;
    EXPECT_EQ(distance_step(t.session), StepResult::abandon);
    EXPECT_FALSE(r.file.HAVEDIST || r.record.HAVESOCIAL || r.data.GROUPSMADE);
}

// An empty answer chooses no variable: no social distances, so the field
// effect after it has none to work on and writes no record.
TEST(SocialDistance, NoVariableChosenGivesNoDistances) {
    StringSession t("SOCIAL DIST\n\nSINGLE CORR\nScore\nRESULTS DO\n", testing::SessionOptions{true});
    load_club(t);
    install_analysis_steps(t.session.steps);
    quor::Run& r = t.run();
    t.console.clear_text();
    EXPECT_EQ(t.line(),
              "  \n>SOCIAL DIST\n"
              " Choose variables to use for distance function\n"
              " > \n"
              " No variable chosen; no social distances computed.\n");
    EXPECT_FALSE(r.file.HAVEDIST || r.record.HAVESOCIAL || r.data.GROUPSMADE);
    t.line();
    EXPECT_EQ(t.line(), "  \n>RESULTS DO\n No distances computed.\n");
    for (const std::string& name : t.memory.names()) EXPECT_EQ(t.memory.contents(name), "") << name;
    EXPECT_EQ(r.results.NRESREC, 0);
}

// A failing distance computation leaves no distances: neither the earlier
// kind's nor a half-built matrix are taken for the new kind.
TEST(DistanceStep, FailuresLeaveNoDistances) {
    struct Failure {
        const char* typed;
        int disttype;
        bool social_data;
    };
    for (const Failure& f : {Failure{"EXIT\n", DIST_DIFF, false}, Failure{"", DIST_GEO, true},
                             Failure{"", DIST_DIFF, true}}) {
        StringSession t(f.typed);
        if (f.social_data)
            load_club(t);
        else
            load_towns(t);
        install_analysis_steps(t.session.steps);
        quor::Run& r = t.run();
        r.file.HAVEDIST = r.file.HAVEGEO = r.file.HAVEDIFF = true;
        r.file.DISTROWS = 3;
        r.file.DISTTYPE = f.disttype;
        if (f.disttype == DIST_DIFF) r.file.HAVEDIFF = false;  // as DIST leaves it
        if (f.disttype == DIST_GEO) r.file.HAVEGEO = false;
        r.requests.DISTREQ = true;
        EXPECT_EQ(t.session.run_steps(), Flow::next) << f.typed << f.disttype;
        EXPECT_FALSE(r.file.HAVEDIST) << f.disttype;
        EXPECT_FALSE(r.requests.DISTREQ);
        EXPECT_EQ(r.file.DISTROWS, 0);
        EXPECT_FALSE(f.disttype == DIST_DIFF ? r.file.HAVEDIFF : r.file.HAVEGEO);
    }
}

TEST(DistanceStep, GeographicAndFlatOnTheUnits) {
    StringSession t;
    load_towns_with_steps(t);
    quor::Run& r = t.run();
    r.file.DISTTYPE = DIST_GEO;
    r.requests.DISTREQ = true;
    EXPECT_EQ(t.session.run_steps(), Flow::next);
    EXPECT_TRUE(r.file.HAVEDIST && r.file.HAVEGEO);
    EXPECT_EQ(r.file.DISTROWS, 3);
    EXPECT_DOUBLE_EQ(r.pairs.DIST(1, 2), 3959.873046875 * std::acos(-1.0) / 2);
    EXPECT_EQ(r.pairs.DIST(1, 3), -99.0);
    r.file.DISTTYPE = DIST_FLAT;
    r.file.HAVEGEO = false;
    r.requests.DISTREQ = true;
    EXPECT_EQ(t.session.run_steps(), Flow::next);
    EXPECT_EQ(r.pairs.DIST(1, 2), 5.0);
    EXPECT_EQ(r.pairs.DIST(3, 1), 10.0);
    EXPECT_EQ(r.pairs.MAXDIST, 10.0);
}

// With no kind chosen nothing is computed, and DIST is not declared filled.
TEST(DistanceStep, NoKindNoDistances) {
    StringSession t;
    load_towns_with_steps(t);
    quor::Run& r = t.run();
    r.file.DISTTYPE = DIST_NONE;
    r.requests.DISTREQ = true;
    t.console.clear_text();
    EXPECT_EQ(t.session.run_steps(), Flow::next);
    EXPECT_FALSE(r.file.HAVEDIST);
    EXPECT_FALSE(r.requests.DISTREQ);
    EXPECT_EQ(t.console.text(), " No kind of distance chosen; type GEO, FLAT, DIFFER, OUTSIDE or SOCIAL with DIST.\n");
}

// The percentile form of the worked example: values 1, 2 and 4.
TEST(CorrelationStep, PercentileFormOnTheUnits) {
    StringSession t("POS\n");
    load_towns_with_steps(t);
    quor::Run& r = t.run();
    r.file.CORRMODE = CORR_MULTIPLE;
    r.requests.CORRREQ = true;
    EXPECT_EQ(t.session.run_steps(), Flow::next);
    EXPECT_TRUE(r.file.HAVECORR);
    EXPECT_FALSE(r.requests.CORRREQ);
    EXPECT_EQ(r.file.GAMROWS, 3);
    EXPECT_DOUBLE_EQ(r.pairs.GAM(1, 2), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(r.pairs.GAM(3, 2), 1.0 / 3.0);
    EXPECT_EQ(r.pairs.GAM(1, 3), 0.0);
}

// One variable: the cosine form; a pair with a missing value is counted and
// the step reports the count after the routine's own line.
TEST(CorrelationStep, SingleVariableReportsMissingPairs) {
    StringSession t("POS\nLAT\n");
    load_towns_with_steps(t);
    quor::Run& r = t.run();
    r.file.CORRMODE = CORR_SINGLE;
    r.settings.VECMODE = 1;
    r.requests.CORRREQ = true;
    EXPECT_EQ(t.session.run_steps(), Flow::next);
    EXPECT_DOUBLE_EQ(r.pairs.GAM(1, 2), 3.0 / std::sqrt(10.0));
    EXPECT_EQ(r.pairs.VEC_NOW(3), 4.0);
    EXPECT_EQ(t.console.text().find("missing correlation"), std::string::npos);
    r.file.HAVESINGLE = false;
    r.requests.CORRREQ = true;
    t.console.clear_text();
    EXPECT_EQ(t.session.run_steps(), Flow::next);
    EXPECT_TRUE(r.file.HAVECORR);
    const std::string shown = t.console.text();
    const std::string routine = "     2 out of        3 possible pairs had missing values.\n";
    const std::string step = " Number of pairs with missing correlation:     2\n";
    ASSERT_NE(shown.find(routine), std::string::npos);
    EXPECT_EQ(shown.substr(shown.find(routine) + routine.size()), step);
    EXPECT_EQ(t.log.substr(t.log.size() - routine.size() - step.size()), routine + step);
}

// The routines' failures reach the step: no correlation function is taken
// as available, and the rest of the line is dropped.
TEST(CorrelationStep, FailuresLeaveNoFunctionAndDropTheLine) {
    for (const char* typed : {"EXIT\n", "LAT\n"}) {
        StringSession t(typed);
        load_towns(t);
        install_analysis_steps(t.session.steps);
        bool weighted = false;
        t.session.steps.weighting = [&](StepContext&) { weighted = true; return StepResult::ok; };
        quor::Run& r = t.run();
        r.file.CORRMODE = CORR_MULTIPLE;
        r.requests.CORRREQ = r.file.HAVECORR = r.file.WEIGHT = true;
        r.file.GAMROWS = 3;
        EXPECT_EQ(t.session.run_steps(), Flow::abandon) << typed;
        EXPECT_FALSE(r.file.HAVECORR || r.file.HAVEMULT || weighted) << typed;
        EXPECT_EQ(r.file.GAMROWS, 0);
    }
}

// After SOCIAL the cases are correlated; they must fit the pair matrices,
// which grow for nested cases.
TEST(CorrelationStep, CaseLevelAfterSocial) {
    StringSession t("INCOME\n");
    load_towns_with_steps(t);
    quor::Run& r = t.run();
    r.file.SOCIALSEL = true;
    r.file.CORRMODE = CORR_SINGLE;
    r.settings.VECMODE = 2;
    r.requests.CORRREQ = true;
    EXPECT_EQ(t.session.run_steps(), Flow::next);
    EXPECT_EQ(r.file.GAMROWS, 5);
    EXPECT_EQ(r.pairs.GAM.ld(), 5);
    EXPECT_EQ(r.pairs.GAM(1, 2), 0.0);   // 1 - |10 - 12| / 2
    EXPECT_EQ(r.pairs.GAM(4, 5), -3.0);  // 1 - |22 - 30| / 2
}

TEST(CorrelationStep, MoreCasesThanPairsHoldAreRefused) {
    StringSession t("AGE\n");
    load_one_club(t, 2401, [](int i) { return static_cast<double>(i); });
    install_analysis_steps(t.session.steps);
    quor::Run& r = t.run();
    r.file.SOCIALSEL = true;
    r.file.CORRMODE = CORR_SINGLE;
    r.requests.CORRREQ = true;
    EXPECT_EQ(t.session.run_steps(), Flow::abandon);
    EXPECT_NE(t.console.text().find(" ERROR #138: Too many groups"), std::string::npos);
    EXPECT_FALSE(r.file.HAVECORR);
}

// No mode chosen: nothing computed, nothing declared available.
TEST(CorrelationStep, NoModeNoFunction) {
    StringSession t;
    load_towns_with_steps(t);
    quor::Run& r = t.run();
    r.file.CORRMODE = CORR_NONE;
    r.requests.CORRREQ = r.file.HAVECORR = true;
    EXPECT_EQ(t.session.run_steps(), Flow::next);
    EXPECT_FALSE(r.file.HAVECORR || r.requests.CORRREQ);
}

// Three units of sizes 1, 2 and 4: raw weights 2/3, 4/5 and 4/3 (sum 2.8)
// below the diagonal, and 3 x raw / 2.8 above it, summing to 3.
TEST(WeightingStep, RawAndScaledWeights) {
    StringSession t;
    load_cases(t, {"Size", "Score"}, {1, 2, 3}, {{1, 5}, {2, 6}, {4, 8}});
    quor::Run& r = t.run();
    r.line.CREATEREQ = true;
    EXPECT_EQ(weighting_step(t.session), StepResult::ok);
    EXPECT_EQ(r.record.STEPNAME, "Weighting");
    EXPECT_TRUE(r.file.SIZETAKEN);
    ASSERT_EQ(r.on_demand.WGHT.ld(), 3);
    EXPECT_DOUBLE_EQ(r.on_demand.WGHT(2, 1), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(r.on_demand.WGHT(3, 1), 4.0 / 5.0);
    EXPECT_DOUBLE_EQ(r.on_demand.WGHT(3, 2), 4.0 / 3.0);
    EXPECT_DOUBLE_EQ(r.on_demand.WGHT(1, 2), 3.0 * (2.0 / 3.0) / 2.8);
    EXPECT_DOUBLE_EQ(r.on_demand.WGHT(1, 3), 3.0 * 0.8 / 2.8);
    EXPECT_DOUBLE_EQ(r.on_demand.WGHT(2, 3), 3.0 * (4.0 / 3.0) / 2.8);
    EXPECT_DOUBLE_EQ(r.on_demand.WGHT(1, 2) + r.on_demand.WGHT(1, 3) + r.on_demand.WGHT(2, 3), 3.0);
    EXPECT_EQ(t.console.text(), " Found size variable...\n");
    EXPECT_EQ(t.log, " Found size variable...\n");

    // A second CREATE takes the sizes as they now stand and asks nothing.
    r.data.GPSIZE(3) = 2.0;
    t.console.clear_text();
    EXPECT_EQ(weighting_step(t.session), StepResult::ok);
    EXPECT_DOUBLE_EQ(r.on_demand.WGHT(3, 2), 1.0);
    EXPECT_EQ(t.console.text(), "");
}

// Nested cases take their sizes from the unit data.
TEST(WeightingStep, NestedCasesTakeUnitSizes) {
    StringSession t("X\n");
    load_towns(t);
    quor::Run& r = t.run();
    r.line.CREATEREQ = true;
    EXPECT_EQ(weighting_step(t.session), StepResult::ok);
    EXPECT_EQ(r.data.GPSIZE(2), 3.0);
    EXPECT_EQ(r.data.GPSIZE(3), 6.0);
    EXPECT_DOUBLE_EQ(r.on_demand.WGHT(3, 2), 2.0);  // 3 x 6 / 9
    EXPECT_NE(t.console.text().find(" Select a size variable to use."), std::string::npos);
}

// USE keeps the weights that exist; without them, and on a line with
// neither CREATE nor USE, the line is refused.
TEST(WeightingStep, UseKeepsTheWeights) {
    StringSession t;
    load_cases(t, {"Size"}, {1, 2, 3}, {{1}, {2}, {4}});
    quor::Run& r = t.run();
    r.line.USEREQ = true;
    EXPECT_EQ(weighting_step(t.session), StepResult::abandon);
    EXPECT_EQ(t.console.text(), " No weight variable declared yet.\n");
    r.line.CREATEREQ = true;
    ASSERT_EQ(weighting_step(t.session), StepResult::ok);
    const double* storage = r.on_demand.WGHT.data();
    const double kept = r.on_demand.WGHT(1, 3);
    r.line.CREATEREQ = false;
    EXPECT_EQ(weighting_step(t.session), StepResult::ok);
    EXPECT_EQ(r.on_demand.WGHT.data(), storage);
    EXPECT_EQ(r.on_demand.WGHT(1, 3), kept);
    r.line.USEREQ = false;
    EXPECT_EQ(weighting_step(t.session), StepResult::abandon);
    EXPECT_EQ(r.on_demand.WGHT.data(), storage);
}

// Sizes that sum to 0 leave the scaled weights undefined: refused, and no
// unfinished weights are left for a later USE.
TEST(WeightingStep, ZeroSizesAreRefused) {
    for (std::vector<double> sizes : {std::vector<double>{0, 0}, std::vector<double>{2, -2, 1}}) {
        StringSession t;
        std::vector<int> ids;
        std::vector<std::vector<double>> values;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            ids.push_back(static_cast<int>(i) + 1);
            values.push_back({sizes[i]});
        }
        load_cases(t, {"Size"}, ids, values);
        quor::Run& r = t.run();
        r.line.CREATEREQ = true;
        EXPECT_EQ(weighting_step(t.session), StepResult::abandon);
        EXPECT_NE(t.console.text().find(" ERROR #224: Divide by zero problem."), std::string::npos);
        EXPECT_FALSE(r.on_demand.WGHT.allocated());
        r.line.CREATEREQ = false;
        r.line.USEREQ = true;
        EXPECT_EQ(weighting_step(t.session), StepResult::abandon);
    }
}

// One unit: no pair to weigh, nothing refused.
TEST(WeightingStep, OneUnitHasNoPairs) {
    StringSession t;
    load_cases(t, {"Size"}, {1}, {{3}});
    quor::Run& r = t.run();
    r.line.CREATEREQ = true;
    EXPECT_EQ(weighting_step(t.session), StepResult::ok);
    EXPECT_EQ(r.on_demand.WGHT.ld(), 1);
}

// Giving up the size choice: message 170, the line dropped, no weights.
TEST(WeightingStep, NoSizeChosen) {
    StringSession t("EXIT\n");
    load_towns(t);
    quor::Run& r = t.run();
    r.line.CREATEREQ = true;
    EXPECT_EQ(weighting_step(t.session), StepResult::abandon);
    EXPECT_NE(t.console.text().find(" ERROR #170: Variable input error.  Try again."), std::string::npos);
    EXPECT_FALSE(r.file.SIZETAKEN);
    EXPECT_FALSE(r.on_demand.WGHT.allocated());
}

// A load allocates none of the pair matrices; each step allocates, all zero,
// the ones it uses, so a step that reads one before any other step filled it
// finds zeros and says what is missing as before.
TEST(PairMatrices, EachStepAllocatesWhatItUses) {
    StringSession t("POS\n\n\n");
    load_towns(t);
    quor::Run& r = t.run();
    ASSERT_EQ(r.pairs.rows(), 3);
    EXPECT_FALSE(r.pairs.DIST.allocated() || r.pairs.GAM.allocated() || r.pairs.MASK.allocated());

    r.line.DOREQ = true;
    const std::size_t loaded = t.console.text().size();
    EXPECT_EQ(field_effect_step(t.session), StepResult::abandon);
    EXPECT_EQ(t.console.text().substr(loaded), " No distances computed.\n");
    ASSERT_TRUE(r.pairs.MASK.allocated() && r.pairs.DIST.allocated() && r.pairs.GAM.allocated());
    EXPECT_TRUE(r.pairs.MASK(3, 3));  // started over the units
    EXPECT_EQ(r.pairs.DIST(1, 2), 0.0);
    EXPECT_FALSE(r.pairs.SAVEGAM.allocated() || r.pairs.SAVEDIST.allocated() || r.pairs.DIST_DONE.allocated());

    r.file.CORRMODE = CORR_SINGLE;
    EXPECT_EQ(correlation_step(t.session), StepResult::ok);
    EXPECT_TRUE(r.pairs.SAVEGAM.allocated());
    EXPECT_FALSE(r.pairs.SAVEDIST.allocated() || r.pairs.DIST_DONE.allocated());
    r.file.DISTTYPE = DIST_FLAT;
    EXPECT_EQ(distance_step(t.session), StepResult::ok);
    EXPECT_TRUE(r.pairs.SAVEDIST.allocated() && r.pairs.DIST_DONE.allocated());
    EXPECT_FALSE(r.pairs.SAVEDIST3.allocated());
    EXPECT_EQ(r.pairs.DIST(1, 2), 5.0);
    EXPECT_TRUE(r.pairs.DIST_DONE(2, 1));
}

}  // namespace
}  // namespace quor
