// The fitting pass on design rows built from loaded cases: where each unit's
// coefficients land, what the model step's pass and a quiet pass report, and
// the unit whose rows would overflow the unit block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "matrix/slices.h"
#include "pipeline/model_fits.h"
#include "session/session_fixture.h"

namespace quor {
namespace {

using testing::StringSession;

// Loads the cases, chooses the least-squares model of column `dv` on the
// columns `ivs` and builds the design rows.
void design_for(StringSession& t, ModelDesign& d, std::vector<std::string> names, std::vector<int> ids,
                std::vector<std::vector<double>> values, int dv, std::vector<int> ivs, int model = 6) {
    quor::Run& r = t.run();
    r.per_file_reset();
    testing::put_cases(r, names, ids, values);
    r.data.HASNAMES = true;
    ASSERT_TRUE(t.session.finish_load());
    ModelState& m = r.model;
    m.CHOICE.MODEL = model;
    m.IDV = dv;
    for (int i = 1; i <= r.data.NCASES; ++i) m.DV(i) = r.data.VARS(dv, i);
    m.IVDO.fill(false);
    for (int k : ivs) m.IVDO(k) = true;
    m.NPICK = static_cast<int>(ivs.size());
    ASSERT_EQ(allocate_design(r, d), ALLOC_OK);
    bool ierr = false;
    build_design(t.session, r.data.VARS, MAXVARS_RUN, false, d, ierr);
    ASSERT_FALSE(ierr);
    m.NCOL = d.NCOL;
    m.BMAIN.fill(-99.0);
}

// Unit 1: Score = 1 + 2 Hours, Effort without spread; unit 2: Score = 2 +
// Hours + 3 Effort; unit 3: two rows for three columns.
void three_units(StringSession& t, ModelDesign& d) {
    design_for(t, d, {"Hours", "Effort", "Score"}, {1, 1, 1, 2, 2, 2, 2, 3, 3},
               {{1, 5, 3}, {2, 5, 5}, {3, 5, 7}, {1, 1, 6}, {2, 1, 7}, {1, 2, 9}, {3, 2, 11}, {1, 1, 1}, {2, 2, 2}}, 3,
               {1, 2});
}

// The buckets give each unit the rows SLICEMAT picks, in the same order,
// also after GPLIST was relabelled (as merging does).
TEST(FittingPass, UnitRowsAreThoseSlicematPicks) {
    StringSession t;
    ModelDesign d;
    three_units(t, d);
    for (int relabel = 0; relabel < 2; ++relabel) {
        if (relabel) {
            for (int i = 1; i <= d.NOBS; ++i)
                if (d.GPLIST(i) == 3) d.GPLIST(i) = 1;
            d.bucket_units();
        }
        for (int J = 1; J <= 4; ++J) {
            Mat<double> picked(MAXUNITROWS, MAXDESIGNCOLS);
            int n = 0;
            bool ierr = false;
            SLICEMAT(t.io, d.X, picked, d.X.ld(), MAXUNITROWS, d.NOBS, 1, d.GPLIST, J, n, ierr);
            const VecRef<const int> rows = d.unit_rows(J);
            ASSERT_EQ(rows.size(), n) << J;
            for (int e = 1; e <= n; ++e) EXPECT_EQ(d.X(rows(e), 1), picked(e, 1));
            for (int e = 2; e <= n; ++e) EXPECT_LT(rows(e - 1), rows(e));
        }
    }
    EXPECT_EQ(d.unit_rows(1).size(), 5);
    EXPECT_EQ(d.unit_rows(3).size(), 0);
}

TEST(FittingPass, CoefficientsStandAtTheRowsOfTheirDesignColumns) {
    StringSession t;
    ModelDesign d;
    three_units(t, d);
    quor::Run& r = t.run();
    ASSERT_EQ(d.NCOL, 3);
    r.line.REGRESSREQ = true;
    r.file.NVAR2 = 0;
    EXPECT_EQ(fitting_pass(t.session, d, r.model.BMAIN, FitReport::model_step), 1);
    MatRef<const double> B = r.model.BMAIN;
    // Effort was removed for unit 1: its row holds -99.0, the others moved back.
    EXPECT_NEAR(B(1, 1), 2.0, 1e-12);
    EXPECT_EQ(B(2, 1), -99.0);
    EXPECT_NEAR(B(3, 1), 1.0, 1e-12);
    EXPECT_NEAR(B(1, 2), 1.0, 1e-12);
    EXPECT_NEAR(B(2, 2), 3.0, 1e-12);
    EXPECT_NEAR(B(3, 2), 2.0, 1e-12);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(B(k, 3), -99.0);
    EXPECT_TRUE(r.file.DOGROUP2(1) && r.file.DOGROUP2(2));
    EXPECT_FALSE(r.file.DOGROUP2(3));
    EXPECT_EQ(r.model.UNID[0], 1.0);
    EXPECT_TRUE(r.file.REGRESULTS);
    // The regression's columns in the unit data.
    for (int J = 1; J <= 3; ++J)
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(r.data.VARS2(k, J), B(k, J));
    EXPECT_EQ(t.log,
              " Insufficient N/variance in group    3 for analysis.\n"
              " For   1 groups, the model could not be fit.\n"
              " Analyses will now refer to   2 groups with some valid data.\n");
}

TEST(FittingPass, QuietPassWritesNothingAndCountsTheUnitsNotFitted) {
    StringSession t;
    ModelDesign d;
    three_units(t, d);
    quor::Run& r = t.run();
    r.file.DOGROUP2.fill(false);
    Mat<double> BPERM(MAXDESIGNCOLS, MAXUNITS);
    BPERM.fill(-99.0);
    EXPECT_EQ(fitting_pass(t.session, d, BPERM, FitReport::quiet, 1), 1);
    EXPECT_NEAR(BPERM(1, 1), 2.0, 1e-12);
    EXPECT_EQ(BPERM(2, 1), -99.0);
    EXPECT_NEAR(BPERM(2, 2), 3.0, 1e-12);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(BPERM(k, 3), -99.0);
    // The model step's state is left alone.
    EXPECT_FALSE(r.file.DOGROUP2(1));
    EXPECT_EQ(r.model.BMAIN(1, 1), -99.0);
    EXPECT_EQ(t.log, "");
    EXPECT_EQ(t.console.text(), "");

    // The listing of the early permutations (beside the fitter's own).
    r.settings.DEBUGPERM = true;
    EXPECT_EQ(fitting_pass(t.session, d, BPERM, FitReport::quiet, 9), 1);
    const std::string unit1 = " Permutation # 9\n Slopes for group    1:     2.0000   -99.0000     1.0000 \n";
    const std::string unit2 = " Permutation # 9\n Slopes for group    2:     1.0000     3.0000     2.0000 \n";
    EXPECT_NE(t.log.find(unit1), std::string::npos) << t.log;
    EXPECT_NE(t.log.find(unit2), std::string::npos) << t.log;
    t.log.clear();
    fitting_pass(t.session, d, BPERM, FitReport::quiet, 10);
    EXPECT_EQ(t.log.find("Permutation #"), std::string::npos);
}

// A unit whose data admit no finite estimate takes the path of a failed fit
// in both passes, told with SUPPRESS off: unit 2's responses are 1 exactly
// when its dose exceeds 3, and its only count sits at its largest dose.
TEST(FittingPass, UnitsWithoutAFiniteEstimateAreCountedUnfitted) {
    const std::vector<int> ids = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2};
    const std::vector<std::vector<double>> values = {{1, 0, 1}, {2, 1, 0}, {3, 0, 2}, {4, 0, 1}, {5, 1, 3}, {6, 1, 4},
                                                     {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 1, 0}, {5, 1, 0}, {6, 1, 3}};
    const std::string responses = " No finite estimate for group    2: its responses are separated by the predictors.\n";
    const std::string counts = " No finite estimate for group    2: its counts of 0 are separated by the predictors.\n";
    const std::string eliminated = " Underidentification problem.\n Group    2 eliminated from further analysis.\n";
    const std::string closing = " For   1 groups, the model could not be fit.\n"
                                " Analyses will now refer to   1 groups with some valid data.\n";
    struct Case {
        int model, dv;
        const std::string& told;
    } cases[] = {{3, 2, responses}, {4, 2, responses}, {13, 3, counts}, {0, 3, counts}, {1, 3, counts}};
    for (const Case& c : cases) {
        for (bool suppress : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "model " << c.model << (suppress ? ", SUPPRESS" : ""));
            StringSession t;
            ModelDesign d;
            design_for(t, d, {"Dose", "Pass", "Calls"}, ids, values, c.dv, {1}, c.model);
            quor::Run& r = t.run();
            r.settings.SUPPRESS = suppress;
            EXPECT_EQ(fitting_pass(t.session, d, r.model.BMAIN, FitReport::model_step), 1);
            EXPECT_TRUE(r.file.DOGROUP2(1));
            EXPECT_FALSE(r.file.DOGROUP2(2));
            EXPECT_EQ(r.model.UNID[0], 1.0);
            EXPECT_NE(r.model.BMAIN(1, 1), -99.0);
            EXPECT_EQ(r.model.BMAIN(1, 2), -99.0);
            EXPECT_EQ(r.model.BMAIN(2, 2), -99.0);
            EXPECT_EQ(t.log, (suppress ? "" : c.told) + eliminated + closing);
            EXPECT_EQ(t.console.text(), (suppress ? "" : c.told) + closing);

            // A permutation's refit counts it, quietly.
            t.log.clear();
            Mat<double> BPERM(MAXDESIGNCOLS, MAXUNITS);
            BPERM.fill(-99.0);
            EXPECT_EQ(fitting_pass(t.session, d, BPERM, FitReport::quiet, 1), 1);
            EXPECT_NE(BPERM(1, 1), -99.0);
            EXPECT_EQ(BPERM(1, 2), -99.0);
            EXPECT_EQ(t.log, "");
        }
    }
}

// A unit with more rows than the unit block holds is never fitted on a part
// of its rows.
TEST(FittingPass, UnitBeyondTheBlockIsCountedUnfitted) {
    StringSession t;
    ModelDesign d;
    std::vector<int> ids;
    std::vector<std::vector<double>> values;
    for (int i = 1; i <= MAXUNITROWS + 1; ++i) {
        ids.push_back(1);
        values.push_back({static_cast<double>(i), 3.0 * i});
    }
    for (int i = 1; i <= 3; ++i) {
        ids.push_back(2);
        values.push_back({static_cast<double>(i), 2.0 * i + 1.0});
    }
    design_for(t, d, {"Hours", "Score"}, ids, values, 2, {1});
    quor::Run& r = t.run();
    r.file.DOGROUP2(1) = true;
    EXPECT_EQ(fitting_pass(t.session, d, r.model.BMAIN, FitReport::model_step), 1);
    EXPECT_FALSE(r.file.DOGROUP2(1));
    EXPECT_EQ(r.model.BMAIN(1, 1), -99.0);
    EXPECT_EQ(r.model.BMAIN(2, 1), -99.0);
    EXPECT_NEAR(r.model.BMAIN(1, 2), 2.0, 1e-12);
    EXPECT_EQ(t.log,
              " OVERFLOW in SLICEMAT--more valids than expected.\n"
              " Too many cases in group    1 for analysis; at most 350 can be fit.\n"
              " For   1 groups, the model could not be fit.\n"
              " Analyses will now refer to   1 groups with some valid data.\n");

    t.log.clear();
    Mat<double> BPERM(MAXDESIGNCOLS, MAXUNITS);
    EXPECT_EQ(fitting_pass(t.session, d, BPERM, FitReport::quiet, 1), 1);
    EXPECT_EQ(BPERM(1, 1), -99.0);
    EXPECT_EQ(t.log, "");
}

// The debugging listing of the model step: every unit, ten values a line.
TEST(FittingPass, SlopeListingOfTheModelStep) {
    StringSession t;
    ModelDesign d;
    std::vector<std::string> names;
    for (int k = 1; k <= 10; ++k) names.push_back("V" + std::to_string(k));
    names.push_back("Score");
    std::vector<int> ids;
    std::vector<std::vector<double>> values;
    // Ten predictors of pseudo-random values and the constant over twelve
    // rows; the response their sum plus the square of the row number.
    unsigned state = 12345;
    for (int i = 1; i <= 12; ++i) {
        std::vector<double> row;
        double sum = 0.0;
        for (int k = 1; k <= 10; ++k) {
            state = state * 1103515245u + 12345u;
            row.push_back((state >> 16) % 100);
            sum += row.back();
        }
        row.push_back(sum + i * i);
        ids.push_back(7);
        values.push_back(row);
    }
    design_for(t, d, names, ids, values, 11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    quor::Run& r = t.run();
    r.settings.DEBUGREG = true;
    fitting_pass(t.session, d, r.model.BMAIN, FitReport::model_step);
    std::string first = " Slopes for group    7: ";
    std::string second;
    for (int k = 1; k <= 11; ++k) {
        char field[16];
        std::snprintf(field, sizeof field, "%10.4f ", r.model.BMAIN(k, 1));
        (k <= 10 ? first : second) += field;
    }
    EXPECT_NE(t.log.find(first + "\n" + second + "\n"), std::string::npos) << t.log;
}

}  // namespace
}  // namespace quor
