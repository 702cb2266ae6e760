// Unit merging on units put into the run by hand: which pairs merge (the
// radius, the pass limit, the units that may not merge, the pairs without a
// distance, the order of equal distances), what a merge does to every unit
// array and to the cases, and the files the first pass writes.
#include "pipeline/unit_merging.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "session/session_fixture.h"

namespace quor {
namespace {

using testing::SessionOptions;
using testing::StringSession;

const char* kLoaded = "$NVAR:  3\nTown Lat Lon Score\n";

// Units 1..n with ids 10, 20, ..., each of `sizes` cases of its own latitude
// and longitude (LAT and LON of the unit data) and Scores 1, 2, ... Every
// unit is unfitted and may merge; the pairs are 100 apart unless `pairs` says
// otherwise (largest distance 100, so the radius of 5 % is 5); COLLAPSE is
// on without AUTO and the line is a COLLAPSE NOW line.
void setup(StringSession& t, const std::vector<int>& sizes, const std::vector<std::pair<double, double>>& places,
           const std::map<std::pair<int, int>, double>& pairs) {
    quor::Run& r = t.run();
    r.per_file_reset();
    std::vector<int> ids;
    std::vector<std::vector<double>> values;
    for (std::size_t g = 0; g < sizes.size(); ++g)
        for (int c = 0; c < sizes[g]; ++c) {
            ids.push_back(10 * static_cast<int>(g + 1));
            values.push_back({places[g].first, places[g].second, static_cast<double>(values.size() + 1)});
        }
    testing::put_cases(r, {"Lat", "Lon", "Score"}, ids, values);
    r.data.HASNAMES = true;
    r.data.FILENAME = "data/towns.dat";
    t.memory.put("data/towns.dat", kLoaded);
    ASSERT_TRUE(t.session.finish_load());
    const int n = r.data.NUNITS;
    ASSERT_EQ(r.pairs.resize(n), ALLOC_OK);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) r.pairs.DIST(i, j) = i == j ? 0.0 : 100.0;
    for (const auto& [ij, d] : pairs) r.pairs.DIST(ij.first, ij.second) = r.pairs.DIST(ij.second, ij.first) = d;
    r.pairs.MAXDIST = 100.0;
    r.file.DISTROWS = n;
    r.file.HAVEDIST = true;
    r.file.REGRESULTS = true;
    r.file.DOGROUP2.fill(false);
    r.model.DOGROUP3.fill(true);
    r.model.UNID[0] = n;
    r.settings.COLLAPSE = true;
    r.record.COLLAPSEAUTO = false;
    r.line.NOWREQ = true;
    // The coefficients of each unit, and a created column after the loaded ones.
    for (int u = 1; u <= n; ++u) {
        r.model.BMAIN(1, u) = u;
        r.data.VARS2(r.file.NVAR2 + 1, u) = 100.0 + u;
    }
}

std::vector<int> ids_of_units(const quor::Run& r) {
    std::vector<int> v;
    for (int u = 1; u <= r.data.NUNITS; ++u) v.push_back(r.data.GPID2(u));
    return v;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Six units: unit 1 may not merge and is nearest to unit 2; 3 is nearer to 2
// than to 4; 4 and 5 have no distance, 4 and 6 one that is not a number; 5
// and 6 are within the radius. Up to the pass limit, 3 merges into 2 and 6
// into 5; the first pass writes both files even when it merges nothing.
TEST(UnitMerging, ThePairsWithinTheRadiusUpToThePassLimit) {
    const struct {
        int ncollapse;
        std::vector<int> ids;
        std::string merges;
    } cases[] = {
        {0, {10, 20, 30, 40, 50, 60}, ""},
        {1, {10, 20, 40, 50, 60}, " Group   30 has been aggregated with group   20\n"},
        {5, {10, 20, 40, 50},
         " Group   30 has been aggregated with group   20\n Group   60 has been aggregated with group   50\n"},
    };
    for (const auto& c : cases) {
        StringSession t("", SessionOptions{true});
        setup(t, {2, 2, 2, 2, 2, 2}, std::vector<std::pair<double, double>>(6, {40.0, -83.0}),
              {{{1, 2}, 0.5}, {{2, 3}, 1.0}, {{3, 4}, 1.5}, {{4, 5}, -99.0}, {{4, 6}, kNaN}, {{5, 6}, 2.0}});
        quor::Run& r = t.run();
        r.model.DOGROUP3(1) = false;
        r.settings.NCOLLAPSE = c.ncollapse;
        const std::size_t from = t.console.text().size();
        EXPECT_EQ(merge_units(t.session, nullptr), StepResult::ok);
        EXPECT_EQ(ids_of_units(r), c.ids) << c.ncollapse;
        const int merges = 6 - static_cast<int>(c.ids.size());
        EXPECT_EQ(t.console.text().substr(from), " Case data before merging saved in data/Mtowns.dat\n" + c.merges +
                                                     " In pass number  1 QUOR made   " + std::to_string(merges) +
                                                     " collapsings. \n")
            << c.ncollapse;
        EXPECT_EQ(r.model.UNID[0], 6.0 - merges);
        EXPECT_EQ(r.model.PASSNO, 1);
        EXPECT_TRUE(t.memory.contents("data/Mtowns.dat").has_value());
        EXPECT_TRUE(t.memory.contents("data/Atowns.dat").has_value());
        EXPECT_EQ(t.memory.contents("data/towns.dat"), kLoaded);
        EXPECT_EQ(r.data.AGGNAME, "data/Atowns.dat");
        EXPECT_EQ(r.data.AGGCASES, "data/Mtowns.dat");
        // A merge clears the distances and the correlations.
        EXPECT_EQ(r.file.HAVEDIST, merges == 0);
    }
}

// Unit 3 into unit 2 among units 1 to 5: four units, the later ones renumbered,
// the cases of unit 3 in unit 2 under its id, the sizes summed, the unit data
// size-weighted (a missing value takes the other unit's), and every per-unit
// array and pair matrix without the entries of unit 3.
TEST(UnitMerging, MergingThreeIntoTwoAmongFive) {
    StringSession t("", SessionOptions{true});
    setup(t, {2, 2, 3, 2, 2}, {{40, -83}, {41, -99}, {44, -80}, {35, -90}, {45, -70}}, {{{2, 3}, 1.0}});
    quor::Run& r = t.run();
    r.model.DOGROUP3(4) = false;
    r.file.RELLOADED = r.file.HAVESINGLE = r.file.HAVEDIFF = r.record.HAVEOUT = true;
    r.pairs.DIST(4, 5) = r.pairs.DIST(5, 4) = 45.0;
    r.pairs.DIST_DONE(4, 5) = true;
    ASSERT_EQ(merge_units(t.session, nullptr), StepResult::ok);
    ASSERT_EQ(r.data.NUNITS, 4);
    EXPECT_EQ(ids_of_units(r), (std::vector<int>{10, 20, 40, 50}));
    const std::vector<int> units = {1, 1, 2, 2, 2, 2, 2, 3, 3, 4, 4};
    const std::vector<int> ids = {10, 10, 20, 20, 20, 20, 20, 40, 40, 50, 50};
    for (int c = 1; c <= 11; ++c) {
        EXPECT_EQ(r.data.FIXGPID(c), units[c - 1]) << c;
        EXPECT_EQ(r.data.GPID(c), ids[c - 1]) << c;
    }
    EXPECT_EQ(r.data.GPSIZE(2), 5.0);
    EXPECT_EQ(r.data.GPSIZE(3), 2.0);
    // LAT and LON are the first two unit variables.
    EXPECT_EQ(r.data.VARS2(1, 2), (41.0 * 2 + 44.0 * 3) / 5);
    EXPECT_EQ(r.data.VARS2(2, 2), -80.0);
    EXPECT_EQ(r.data.VARS2(1, 3), 35.0);
    EXPECT_EQ(r.data.VARS2(3, 3), 104.0);  // the created column moved with its unit
    EXPECT_EQ(r.model.BMAIN(1, 3), 4.0);
    EXPECT_EQ(r.model.BMAIN(1, 4), 5.0);
    EXPECT_FALSE(r.model.DOGROUP3(2));
    EXPECT_FALSE(r.model.DOGROUP3(3));
    EXPECT_TRUE(r.model.DOGROUP3(4));
    EXPECT_EQ(r.pairs.DIST(3, 4), 45.0);
    EXPECT_TRUE(r.pairs.DIST_DONE(3, 4));
    EXPECT_EQ(r.file.DISTROWS, 4);
    // Without geographic distances computed, the merged unit has none.
    EXPECT_EQ(r.pairs.DIST(1, 2), -99.0);
    EXPECT_EQ(r.pairs.DIST(2, 4), -99.0);
    EXPECT_FALSE(r.pairs.DIST_DONE(2, 3));
    // What describes the units before the merge is gone: the restore copies
    // of the other kinds, the correlation function, the relation records
    // (they name units by their place).
    EXPECT_FALSE(r.file.HAVEDIFF || r.record.HAVEOUT || r.file.HAVESINGLE || r.file.RELLOADED);
}

// Equal distances come in the order of the selection sort, which is not the
// order of the list: the pair (2, 3), listed before (2, 4) at the same
// distance, is pushed behind it when the nearer pair (3, 5) is taken. So 4
// merges into 2, and 3 no more in this pass.
TEST(UnitMerging, EqualDistancesInTheOrderOfTheSelectionSort) {
    StringSession t("", SessionOptions{true});
    setup(t, {2, 2, 2, 2, 2}, std::vector<std::pair<double, double>>(5, {40.0, -83.0}),
          {{{1, 2}, 0.5}, {{1, 3}, 0.5}, {{1, 4}, 0.5}, {{1, 5}, 0.5}, {{2, 3}, 2.0}, {{2, 4}, 2.0}, {{3, 5}, 0.6}});
    quor::Run& r = t.run();
    r.model.DOGROUP3(1) = false;
    r.model.DOGROUP3(5) = false;
    ASSERT_EQ(merge_units(t.session, nullptr), StepResult::ok);
    EXPECT_EQ(ids_of_units(r), (std::vector<int>{10, 20, 30, 50}));
    EXPECT_NE(t.log.find(" Group   40 has been aggregated with group   20\n"), std::string::npos);

    // The next merging line's copy of the cases puts those of town 40 with
    // the others of town 20, so that they read back as one group.
    r.model.PASSNO = 0;
    ASSERT_EQ(merge_units(t.session, nullptr), StepResult::ok);
    std::istringstream copy(*t.memory.contents("data/Mtowns.dat"));
    std::string line;
    std::vector<std::pair<int, int>> rows;  // id and Score of each case
    for (int k = 1; std::getline(copy, line); ++k) {
        if (k <= 2) continue;
        std::istringstream values(line);
        double id = 0, lat = 0, lon = 0, score = 0;
        values >> id >> lat >> lon >> score;
        rows.emplace_back(static_cast<int>(id), static_cast<int>(score));
    }
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{
                        {10, 1}, {10, 2}, {20, 3}, {20, 4}, {20, 7}, {20, 8}, {30, 5}, {30, 6}, {50, 9}, {50, 10}}));
}

// A COLLAPSE NOW line has no design rows to fit again: with AUTO its merging
// ends after its pass, and the distances it cannot compute afresh are not
// counted as computed.
TEST(UnitMerging, NowWithAutoEndsAfterItsPass) {
    StringSession t("", SessionOptions{true});
    setup(t, {2, 2, 2, 2}, std::vector<std::pair<double, double>>(4, {40.0, -83.0}), {{{1, 2}, 1.0}, {{3, 4}, 2.0}});
    quor::Run& r = t.run();
    r.record.COLLAPSEAUTO = true;
    r.settings.NCOLLAPSE = 1;
    const std::size_t from = t.console.text().size();
    ASSERT_EQ(merge_units(t.session, nullptr), StepResult::ok);
    EXPECT_EQ(r.model.PASSNO, 1);
    EXPECT_EQ(r.data.NUNITS, 3);
    EXPECT_EQ(t.console.text().substr(from),
              " Case data before merging saved in data/Mtowns.dat\n"
              " Group   20 has been aggregated with group   10\n"
              " In pass number  1 QUOR made   1 collapsings. \n"
              " This distance option not supported under COLLAPSE.\n");
    EXPECT_FALSE(r.file.HAVEDIST);
}

// Forty units, of which only a few pairs lie within the radius (the pass
// then reads only those, not the whole sorted list): the nearest pair merges
// first, then the tied pairs in the sorted order, skipping those whose units
// merged already, up to the pass limit.
TEST(UnitMerging, AFewPairsWithinTheRadiusAmongMany) {
    StringSession t("", SessionOptions{true});
    setup(t, std::vector<int>(40, 1), std::vector<std::pair<double, double>>(40, {40.0, -83.0}),
          {{{1, 2}, 0.5}, {{1, 20}, 1.0}, {{2, 35}, 1.0}, {{3, 4}, 1.0}, {{5, 30}, 1.0}, {{6, 7}, 5.5}});
    quor::Run& r = t.run();
    r.settings.NCOLLAPSE = 2;
    const std::size_t from = t.console.text().size();
    ASSERT_EQ(merge_units(t.session, nullptr), StepResult::ok);
    EXPECT_EQ(r.data.NUNITS, 38);
    EXPECT_EQ(t.console.text().substr(from),
              " Case data before merging saved in data/Mtowns.dat\n"
              " Group   20 has been aggregated with group   10\n"
              " Group   40 has been aggregated with group   30\n"
              " In pass number  1 QUOR made   2 collapsings. \n");
}

// A radius that is not a number lets no pair through.
TEST(UnitMerging, NoPairWithinARadiusThatIsNotANumber) {
    StringSession t("", SessionOptions{true});
    setup(t, {2, 2}, std::vector<std::pair<double, double>>(2, {40.0, -83.0}), {{{1, 2}, 1.0}});
    t.run().settings.RADIUS = kNaN;
    ASSERT_EQ(merge_units(t.session, nullptr), StepResult::ok);
    EXPECT_EQ(t.run().data.NUNITS, 2);
}

// Distances of the cases (social distances) are no distances of the units:
// nothing is saved or merged.
TEST(UnitMerging, NoMergingOnDistancesOfOtherRows) {
    StringSession t("", SessionOptions{true});
    setup(t, {2, 2}, std::vector<std::pair<double, double>>(2, {40.0, -83.0}), {{{1, 2}, 1.0}});
    t.run().file.DISTROWS = 4;
    const std::size_t from = t.console.text().size();
    ASSERT_EQ(merge_units(t.session, nullptr), StepResult::ok);
    EXPECT_EQ(t.console.text().substr(from), " Collapsing aborted due to lack of distance info.\n");
    EXPECT_EQ(t.run().data.NUNITS, 2);
    EXPECT_EQ(t.memory.names(), (std::vector<std::string>{"data/towns.dat"}));
}

// Each condition of COLLAPSE reads only its own part of the run: merging
// clears HAVEDIST, so the check between passes must not read it, and
// distances of the cases are refused even where HAVEDIST holds.
TEST(CollapseConditions, EachCheckReadsOnlyItsOwnCondition) {
    struct Case {
        CollapseCheck check;
        bool havedist, collapse;
        double unid;
        int distrows;
        bool may;
    } cases[] = {
        {CollapseCheck::distances, true, false, 0.0, 0, true},
        {CollapseCheck::distances, false, true, 5.0, 3, false},
        {CollapseCheck::unfitted, false, true, 2.0, 0, true},
        {CollapseCheck::unfitted, true, true, 1.0, 3, false},
        {CollapseCheck::unfitted, true, false, 5.0, 3, false},
        {CollapseCheck::unit_pairs, false, false, 0.0, 3, true},
        {CollapseCheck::unit_pairs, true, true, 5.0, 6, false},
    };
    for (const Case& c : cases) {
        quor::Run r;
        r.data.NUNITS = 3;
        r.file.HAVEDIST = c.havedist;
        r.settings.COLLAPSE = c.collapse;
        r.model.UNID[0] = c.unid;
        r.file.DISTROWS = c.distrows;
        EXPECT_EQ(collapse_may_merge(r, c.check), c.may)
            << static_cast<int>(c.check) << " " << c.havedist << c.collapse << " " << c.unid << " " << c.distrows;
    }
}

}  // namespace
}  // namespace quor
