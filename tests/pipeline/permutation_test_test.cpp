// The permutation test through the model step, on typed answers and the
// session's generator seeded with 7: p-values worked out by hand, ties, the
// restricted test, the record and the threads.
#include "pipeline/permutation_test.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pipeline/model_step.h"
#include "session/session_fixture.h"

namespace quor {
namespace {

using testing::StringSession;

// Cases of the variables NAMES in their units IDS.
void load(StringSession& t, const std::vector<std::string>& names, const std::vector<int>& ids,
          const std::vector<std::vector<double>>& values) {
    quor::Run& r = t.run();
    r.per_file_reset();
    testing::put_cases(r, names, ids, values);
    r.data.HASNAMES = true;
    ASSERT_TRUE(t.session.finish_load());
}

// The lines of TEXT that begin with HEAD.
std::vector<std::string> lines_with(const std::string& text, const std::string& head) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(head, 0) == 0) found.push_back(line);
    return found;
}

std::vector<double> numbers_of(const std::string& record) {
    std::istringstream in(record);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    return v;
}

// The permutations restricted to RADIUS, in the units of the distances
// DIST(g, h) between the units.
template <class Distance>
void restrict_to(quor::Run& r, double radius, Distance dist) {
    r.requests.PERMDIST = true;
    r.settings.PCTRADIUS = false;
    r.settings.RADIUS = radius;
    ASSERT_EQ(r.pairs.need(r.pairs.DIST), ALLOC_OK);
    for (int g = 1; g <= r.data.NUNITS; ++g)
        for (int h = 1; h <= r.data.NUNITS; ++h) r.pairs.DIST(g, h) = dist(g, h);
}

// Three units of two cases, Y on X. The observed slopes are 4, 2 and 0.4
// (variance 3.2533...), the constants -4, -6 and 3.8 (variance 26.813...).
// The session's generator, seeded from its clock, gives the deviates
// 0.406748772, 0.034194231, 0.078009665, 0.512484074, ... whose stack
// positions deal the cases as 3 1 2 5 4 6, 5 2 3 6 1 4, 1 2 4 5 3 6 and
// 2 4 5 3 6 1. Refitted, the slopes spread by 2.058, 0.4181, 3.806 and 1.200
// (three below 3.2533) and the constants by 17.34, 17.22, 47.67 and 38.31
// (two below 26.813); the deals leave 2, 2, 4 and 3 of the 6 cases in their
// unit.
TEST(PermutationTest, PValuesOfASmallSessionWorkedOutByHand) {
    StringSession t("R\nY\nX\n\n");
    load(t, {"X", "Y"}, {1, 1, 2, 2, 3, 3}, {{1, 0}, {2, 4}, {3, 0}, {5, 4}, {8, 7}, {13, 9}});
    quor::Run& r = t.run();
    r.settings.NPERM = 4;
    r.results.NRESREC = 2;
    std::string results;
    r.results.RESFILE = std::make_unique<StringSink>(&results);
    r.results.RESULTSON = true;
    r.line.PERMUTEREQ = true;
    ASSERT_EQ(model_step(t.session), StepResult::ok);

    EXPECT_NE(t.console.text().find("\n.... \n P-value for X       : 0.75000\n P-value for constant: 0.50000\n"),
              std::string::npos);
    EXPECT_EQ(r.model.PNUM(1), 3.0);
    EXPECT_EQ(r.model.PNUM(2), 2.0);
    EXPECT_NEAR(r.on_demand.VRNC_PERM(1, 1), 2.057870370, 1e-8);
    EXPECT_NEAR(r.on_demand.VRNC_PERM(1, 4), 1.200370370, 1e-8);
    EXPECT_NEAR(r.on_demand.VRNC_PERM(2, 3), 47.668148148, 1e-8);
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(r.model.UNID[static_cast<std::size_t>(p)], 0.0);
    EXPECT_EQ(r.model.STAYERS[3], 4.0 / 6.0);
    // The summaries go to the log alone.
    const char* summaries[] = {
        " So   0 out of   3 groups led to unidentified models in main analyses.",
        " in contrast to an average of     0.00 in the permutations (SD =     0.00)",
        " Across permutations, an average of  45.83% (SD =  15.96) of individuals were placed in their original group.",
    };
    for (const char* line : summaries) {
        EXPECT_EQ(lines_with(t.log, line).size(), 1u) << line;
        EXPECT_EQ(t.console.text().find(line), std::string::npos) << line;
    }
    // The record: its number raised, 1, then bounds, mean, variance and
    // p-value of the slope and of the constant.
    EXPECT_EQ(r.results.NRESREC, 3);
    const std::vector<double> record = numbers_of(results);
    ASSERT_EQ(record.size(), 12u);
    const double expected[] = {3, 1, -0.417483529, 4.684150196, 2.133333333, 3.253333333, 0.75,
                               -9.389689722, 5.256356389, -2.066666667, 26.81333333, 0.5};
    for (std::size_t k = 0; k < 12; ++k) EXPECT_NEAR(record[k], expected[k], 1e-8) << k;
}

// The radius admits only a unit's own cases, so a permutation either keeps
// the two cases of a unit in their slots or swaps them, which turns the
// unit's slope round: 2 and -1 become -2 and 1, the fits exact in binary.
// Keeping both or swapping both gives the observed spread 4.5 again, a tie
// that never counts; swapping one gives 0.5. Z does not vary within a unit
// and is removed from every fit: its row has no spread and no p-value.
TEST(PermutationTest, TiesNeverCountAndARowWithoutSpreadHasNoPValue) {
    StringSession t("R\nY\nX Z\n\n");
    load(t, {"X", "Z", "Y"}, {1, 1, 2, 2}, {{0, 1, 0}, {1, 1, 2}, {0, 2, 5}, {1, 2, 4}});
    quor::Run& r = t.run();
    r.settings.NPERM = 8;
    restrict_to(r, 1.0, [](int g, int h) { return g == h ? 0.0 : 50.0; });
    r.line.PERMUTEREQ = true;
    ASSERT_EQ(model_step(t.session), StepResult::ok);
    ASSERT_EQ(r.model.VARIANCE(1), 4.5);
    int ties = 0, below = 0;
    for (int p = 1; p <= 8; ++p) {
        const double v = r.on_demand.VRNC_PERM(1, p);
        ASSERT_TRUE(v == 4.5 || v == 0.5) << v;
        (v == 4.5 ? ties : below) += 1;
    }
    // Seeded from the session's clock, four of the eight swap one unit.
    ASSERT_EQ(ties, 4);
    EXPECT_EQ(r.model.PNUM(1), below);
    EXPECT_EQ(r.model.NSPREAD(1), 8);
    EXPECT_EQ(r.model.NSPREAD(2), 0);
    EXPECT_NE(t.console.text().find("\n........ \n P-value for X       : 0.50000\n P-value for Z       : *******\n"),
              std::string::npos);
    EXPECT_EQ(lines_with(t.log, " Across permutations, an average of 100.00% (SD =   0.00) of individuals were "
                                "placed in their original group.")
                  .size(),
              1u);
}

// Unit 2's slots take only cases of unit 1; when the slots of unit 1 have
// used up unit 1's cases, the deal is abandoned. Such permutations count in
// no figure, and the log and the window say how many there were.
TEST(PermutationTest, AbandonedDealsAreLeftOut) {
    StringSession t("R\nY\nX\n\n");
    load(t, {"X", "Y"}, {1, 1, 1, 2, 2, 2}, {{1, 8}, {2, 6}, {4, 0}, {5, 1}, {8, 2}, {3, 9}});
    quor::Run& r = t.run();
    r.settings.NPERM = 40;
    restrict_to(r, 1.0, [](int g, int h) { return g == 2 && h == 2 ? 50.0 : 0.0; });
    r.line.PERMUTEREQ = true;
    ASSERT_EQ(model_step(t.session), StepResult::ok);
    int abandoned = 0;
    for (int p = 1; p <= 40; ++p) abandoned += r.model.UNID[static_cast<std::size_t>(p)] == -99.0;
    ASSERT_GT(abandoned, 0);
    ASSERT_LT(abandoned, 40);
    const std::string said = " " + std::to_string(abandoned) +
                             " of 40 permutations abandoned: no case left lay within the radius of a group.";
    EXPECT_EQ(lines_with(t.log, said).size(), 1u);
    EXPECT_EQ(lines_with(t.console.text(), said).size(), 1u);
    EXPECT_EQ(r.model.NSPREAD(1), 40 - abandoned);
    for (int p = 1; p <= 40; ++p) {
        const bool left_out = r.model.UNID[static_cast<std::size_t>(p)] == -99.0;
        EXPECT_EQ(r.model.STAYERS[static_cast<std::size_t>(p)] == -99.0, left_out) << p;
        EXPECT_EQ(r.on_demand.VRNC_PERM(1, p) == -99.0, left_out) << p;
    }
}

// Slot 4 has no response, so the case dealt there drops out of the design.
// X and Z differ only in case 3: where case 3 is dealt to slot 4, the two
// columns are equal and the design rows cannot be built. Those permutations
// count in no figure, and the line after the dots says how many there were.
TEST(PermutationTest, PermutationsWhoseDesignFailsAreLeftOut) {
    StringSession t("R\nY\nX Z\n\n");
    load(t, {"X", "Z", "Y"}, {1, 1, 2, 2}, {{1, 1, 5}, {2, 2, 3}, {3, 7, 4}, {4, 4, -99}});
    quor::Run& r = t.run();
    r.settings.NPERM = 12;
    r.line.PERMUTEREQ = true;
    ASSERT_EQ(model_step(t.session), StepResult::ok);
    int failed = 0;
    for (int p = 1; p <= 12; ++p) failed += r.model.UNID[static_cast<std::size_t>(p)] == -99.0;
    ASSERT_GT(failed, 0);
    ASSERT_LT(failed, 12);
    const std::string said =
        " " + std::to_string(failed) + " of 12 permutations left out: their design rows could not be built.";
    EXPECT_EQ(lines_with(t.log, said).size(), 1u);
    EXPECT_EQ(lines_with(t.console.text(), said).size(), 1u);
}

// What a run leaves: the window, the log, the record and the figures.
struct Outcome {
    std::string window, log, results;
    std::vector<double> spreads, unid, stayers;
};

Outcome permute_on(int threads, bool debug, bool restrict, int nperm) {
    // Four units of four cases, Y on X and Z; unit 4 has too few rows left
    // in some permutations (a missing X in two of its cases).
    StringSession t("R\nY\nX Z\n\n\n");  // two pages of histograms
    std::vector<int> ids;
    std::vector<std::vector<double>> values;
    for (int i = 1; i <= 16; ++i) {
        ids.push_back((i - 1) / 4 + 1);
        values.push_back({i % 5 == 0 ? -99.0 : (i * 7) % 11, static_cast<double>((i * 5) % 7),
                          static_cast<double>((i * 3) % 13)});
    }
    load(t, {"X", "Z", "Y"}, ids, values);
    quor::Run& r = t.run();
    t.session.refit_threads = threads;
    r.settings.NPERM = nperm;
    r.settings.DEBUGPERM = debug;
    r.settings.UNIDPLOT = r.settings.STAYPLOT = true;
    if (restrict) restrict_to(r, 2.0, [](int g, int h) { return static_cast<double>((g + h) % 3); });
    Outcome o;
    r.results.RESFILE = std::make_unique<StringSink>(&o.results);
    r.results.RESULTSON = true;
    r.line.PERMUTEREQ = true;
    EXPECT_EQ(model_step(t.session), StepResult::ok);
    o.window = t.console.text();
    o.log = t.log;
    const Mat<double>& V = r.on_demand.VRNC_PERM;
    o.spreads.assign(V.data(), V.data() + V.ld() * V.ncd());
    o.unid.assign(r.model.UNID.begin(), r.model.UNID.begin() + nperm + 1);
    o.stayers.assign(r.model.STAYERS.begin(), r.model.STAYERS.begin() + nperm + 1);
    return o;
}

// The refits on several threads give what one thread gives, to the bit.
TEST(PermutationTest, ThreadsGiveTheOneThreadRun) {
    const struct {
        bool debug, restrict;
        int nperm;
    } runs[] = {{false, false, 1000}, {true, false, 12}, {false, true, 30}};
    for (const auto& run : runs) {
        const Outcome one = permute_on(1, run.debug, run.restrict, run.nperm);
        const Outcome four = permute_on(4, run.debug, run.restrict, run.nperm);
        EXPECT_TRUE(one.window == four.window) << run.nperm;
        EXPECT_TRUE(one.log == four.log) << run.nperm;
        EXPECT_EQ(one.results, four.results);
        EXPECT_EQ(one.spreads, four.spreads);
        EXPECT_EQ(one.unid, four.unid);
        EXPECT_EQ(one.stayers, four.stayers);
        // Two chosen variables: the record number, 1, and three rows of five.
        EXPECT_EQ(numbers_of(one.results).size(), 17u);
        if (run.debug) {
            // The listings of the deals and of the fits (whose messages the
            // debugging switch lets through) come in the order of one thread.
            EXPECT_EQ(lines_with(one.log, " i, ego(i), permego(i)").size(), 12u);
            continue;
        }
        // One dot for each permutation on one line, ended by a blank.
        const std::string dots = "\n" + std::string(static_cast<std::size_t>(run.nperm), '.') + " \n";
        EXPECT_NE(four.window.find(dots + " P-value for X       : "), std::string::npos) << run.nperm;
    }
}

}  // namespace
}  // namespace quor
