// The coefficient columns of a regression: normal scores under NORMALIZE and
// Z, and the names of the new columns.
#include "pipeline/normal_scores.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "session/session_fixture.h"

namespace quor {
namespace {

using testing::StringSession;

// The upper quartile of the standard normal distribution.
constexpr double kQuartile = 0.6744897501960817;

// One new coefficient column (row 2 of VARS2 after one loaded column) holding
// VALUES over the units.
void column(StringSession& t, std::vector<double> values) {
    quor::Run& r = t.run();
    r.data.NUNITS = static_cast<int>(values.size());
    r.file.NVAR2 = 1;
    r.model.NCOL = 1;
    r.data.VAR2NAME[1] = fixed_text("AGE-3Z", NAME_LEN);
    for (std::size_t J = 0; J < values.size(); ++J) r.data.VARS2(2, static_cast<int>(J) + 1) = values[J];
}

double value(StringSession& t, int J) { return t.run().data.VARS2(2, J); }

TEST(NormalScores, ScoresTakeTheMeanAndSpreadOfTheCoefficients) {
    StringSession t;
    column(t, {2.0, 5.0, -99.0, 11.0});
    t.run().settings.Z = false;
    normal_scores(t.session);
    // Ranks 1..3 of 3 give the scores -q, 0 and q; the spread is sqrt(21).
    EXPECT_EQ(value(t, 2), 6.0);
    EXPECT_NEAR(value(t, 1), 6.0 - std::sqrt(21.0) * kQuartile, 1e-14);
    EXPECT_NEAR(value(t, 4), 6.0 + std::sqrt(21.0) * kQuartile, 1e-14);
    EXPECT_EQ(value(t, 3), -99.0);  // a unit without a fit is not ranked
    EXPECT_EQ(t.log, "");
}

TEST(NormalScores, WithZTheScoresKeepTheirOwnMeanAndSpread) {
    StringSession t;
    column(t, {2.0, 5.0, 11.0});
    normal_scores(t.session);
    EXPECT_NEAR(value(t, 1), -kQuartile * kQuartile, 1e-15);
    EXPECT_NEAR(value(t, 2), 0.0, 1e-15);
    EXPECT_NEAR(value(t, 3), kQuartile * kQuartile, 1e-15);
}

// Equal coefficients take distinct ranks, in the order the sort leaves them.
TEST(NormalScores, EqualValuesTakeConsecutiveRanks) {
    StringSession t;
    column(t, {3.0, 3.0, 1.0});
    t.run().settings.Z = false;
    normal_scores(t.session);
    const double mean = 7.0 / 3.0, sd = std::sqrt(4.0 / 3.0);
    EXPECT_NEAR(value(t, 3), mean - sd * kQuartile, 1e-14);
    EXPECT_NEAR(value(t, 2), mean, 1e-15);
    EXPECT_NEAR(value(t, 1), mean + sd * kQuartile, 1e-14);
}

TEST(NormalScores, ColumnOfFewerThanTwoValuesIsLeftAsItIs) {
    StringSession t;
    column(t, {-99.0, 4.0, -99.0});
    normal_scores(t.session);
    EXPECT_EQ(value(t, 2), 4.0);
    const std::string line = " Fewer than two values of AGE-3Z; its normal scores are not formed.\n";
    EXPECT_EQ(t.log, line);
    EXPECT_EQ(t.console.text(), line);
}

struct NamingCase {
    int run;
    bool normalize;
    int extra;  // design columns after the constant
    std::vector<std::string> names;
};

class CoefficientNames : public ::testing::TestWithParam<NamingCase> {};

// Two chosen variables (the second and the fourth of four), the constant
// and the further design columns, after two loaded columns.
TEST_P(CoefficientNames, FollowTheChosenVariablesAndTheRun) {
    const NamingCase& c = GetParam();
    StringSession t;
    quor::Run& r = t.run();
    testing::put_cases(r, {"Score", "Distance", "Age", "Education"}, {1}, {{1, 2, 3, 4}});
    r.model.IVDO(2) = r.model.IVDO(4) = true;
    r.model.NCOL = 3 + c.extra;
    r.file.NVAR2 = 2;
    r.data.NUNITS = 0;
    r.file.NREGRUNS = c.run;
    r.settings.NORMALIZE = c.normalize;
    add_coefficient_columns(t.session);
    EXPECT_EQ(r.file.NVAR2, 5 + c.extra);
    for (std::size_t k = 0; k < c.names.size(); ++k) {
        EXPECT_EQ(r.data.VAR2NAME[k + 2], fixed_text(c.names[k], NAME_LEN));
        std::string key = c.names[k];
        for (char& ch : key) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(r.data.CAPSNAME2[k + 2], fixed_text(key, NAME_LEN));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CoefficientNames,
    ::testing::Values(NamingCase{3, false, 0, {"Distanc-3", "Educati-3", "Const-3"}},
                      NamingCase{3, true, 0, {"Distan-3Z", "Educat-3Z", "Const-3"}},
                      NamingCase{9, false, 0, {"Distanc-9", "Educati-9", "Const-9"}},
                      NamingCase{12, false, 0, {"Distanc12", "Educati12", "Const12"}},
                      NamingCase{100, false, 0, {"Distan100", "Educat100", "Const100"}},
                      NamingCase{100, true, 0, {"Dista100Z", "Educa100Z", "Const100"}},
                      NamingCase{4, false, 2, {"Distanc-4", "Educati-4", "Const-4", "Resp-4", "Parm-4"}}));

}  // namespace
}  // namespace quor
