#include "stats/descriptive_stats.h"

#include <cmath>
#include <limits>
#include <vector>

#include "stats/io_fixture.h"

namespace quor {
namespace {

constexpr double MISS = -99.0;
const double NaN = std::numeric_limits<double>::quiet_NaN();

class MeanSdTest : public IoTest {};

TEST_F(MeanSdTest, SkipsTheMissingCodeOnlyWhenAsked) {
    std::vector<double> x = {1.0, MISS, 3.0};
    double mean = 0, sd = 0, var = 0;
    MEANSD(io, vec_ref(x), 3, mean, sd, var, MISS, true);
    EXPECT_DOUBLE_EQ(mean, 2.0);
    EXPECT_DOUBLE_EQ(var, 2.0);
    EXPECT_DOUBLE_EQ(sd, std::sqrt(2.0));
    MEANSD(io, vec_ref(x), 3, mean, sd, var, MISS, false);
    EXPECT_DOUBLE_EQ(mean, -95.0 / 3.0);
    EXPECT_DOUBLE_EQ(var, ((1 + 95.0 / 3) * (1 + 95.0 / 3) + (-99 + 95.0 / 3) * (-99 + 95.0 / 3) +
                           (3 + 95.0 / 3) * (3 + 95.0 / 3)) / 2.0);
    EXPECT_EQ(window(), "");
    EXPECT_EQ(log(), "");
}

TEST_F(MeanSdTest, TooFewValuesWriteOnlyWhatCanBeFormed) {
    struct Case {
        std::vector<double> x;
        bool mean_written;
    } cases[] = {{{MISS, 4.0, MISS}, true}, {{MISS, MISS}, false}, {{}, false}};
    std::string expected;
    for (auto& c : cases) {
        double mean = 7, sd = 8, var = 9;
        MEANSD(io, vec_ref(c.x), static_cast<int>(c.x.size()), mean, sd, var, MISS, true);
        EXPECT_EQ(mean, c.mean_written ? 4.0 : 7.0);
        EXPECT_EQ(sd, 8.0);
        EXPECT_EQ(var, 9.0);
        expected += message_line(224);
    }
    EXPECT_EQ(window(), expected);
    EXPECT_EQ(log(), expected);
}

TEST_F(MeanSdTest, NotANumberCountsAsPresentAndLeavesSdAlone) {
    std::vector<double> x = {1.0, NaN, 3.0};
    double mean = 0, sd = 5, var = 0;
    MEANSD(io, vec_ref(x), 3, mean, sd, var, MISS, true);
    EXPECT_TRUE(std::isnan(mean));
    EXPECT_TRUE(std::isnan(var));
    EXPECT_EQ(sd, 5.0);
    EXPECT_EQ(window(), "");
}

}  // namespace
}  // namespace quor
