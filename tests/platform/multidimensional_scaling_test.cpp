/*
 * Checks that DMSIDV turns a list of dissimilarities into a configuration of points, and that
 * DMSSTN lists a matrix's pairs divided by their root mean square. Pairs run row by row through
 * the upper triangle: (1, 2), (1, 3), and so on. A fit is settled only up to rotation and
 * reflection, so coordinates are not compared directly: the tests use centred inner products or
 * absolute distances. In the refusal tables the output is filled with a marker value before the
 * call, and its first element must still hold that value afterwards.
 */
#include "platform/multidimensional_scaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace quor {
namespace {

// Points on a plane and their exact distances in line form.
const double PLANE[5][2] = {{0, 0}, {3, 0}, {0, 4}, {-2, 1.5}, {1, -2.5}};

double distance(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

std::vector<double> plane_distances() {
    std::vector<double> d;
    // The inner loop starts at i + 1, which gives 10 distances for the five points; the first two
    // are 3 and 4, from point 1 to points 2 and 3.
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j) d.push_back(distance(PLANE[i], PLANE[j]));
    return d;
}

// The inner products of a configuration's centred rows: the same for every
// rotation and reflection of it.
std::vector<double> centred_gram(const std::vector<std::vector<double>>& p) {
    // The first row sets the number of dimensions, so the configuration must have at least one row
    // and all rows the same length.
    const std::size_t n = p.size(), dims = p[0].size();
    std::vector<double> mean(dims, 0.0), g;
    for (const auto& row : p)
        for (std::size_t d = 0; d < dims; ++d) mean[d] += row[d] / static_cast<double>(n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            double s = 0.0;
            for (std::size_t d = 0; d < dims; ++d) s += (p[i][d] - mean[d]) * (p[j][d] - mean[d]);
            g.push_back(s);
        }
    return g;
}

TEST(Dmsidv, RecoversPointsOnAPlaneUpToRotationAndReflection) {
    std::vector<double> dis = plane_distances();
    // Six rows for five objects, so that a mix-up of the row count and the object count would
    // show.
    Mat<double> xconf(6, 2);
    LibraryStatus lib;
    ScalingFit fit;
    DMSIDV(lib, 5, vec_ref(dis), 2, xconf, fit);
    ASSERT_EQ(lib.IERCD(), LIB_OK);
    std::vector<std::vector<double>> got, want;
    for (int i = 1; i <= 5; ++i) {
        got.push_back({xconf(i, 1), xconf(i, 2)});
        want.push_back({PLANE[i - 1][0], PLANE[i - 1][1]});
    }
    const std::vector<double> g = centred_gram(got), w = centred_gram(want);
    // The index k stands for the pair in row k / 5 and column k % 5, both from zero: k = 7 is the
    // product of the second and third points.
    for (std::size_t k = 0; k < g.size(); ++k) EXPECT_NEAR(g[k], w[k], 1e-9) << k;
    EXPECT_LT(fit.stress, 1e-10);
    // The points are centred on the origin.
    for (int d = 1; d <= 2; ++d) {
        // This needs its own check: centred_gram takes the mean away first, so the comparison
        // above would pass for a shifted configuration too.
        double s = 0.0;
        for (int i = 1; i <= 5; ++i) s += xconf(i, d);
        EXPECT_NEAR(s, 0.0, 1e-9);
    }
}

TEST(Dmsidv, MajorizationImprovesOnClassicalScaling) {
    // Dissimilarities 1, 3, 1 for (1, 2), (1, 3), (2, 3) break the triangle
    // inequality. Classical scaling in one dimension puts the points at
    // -1.5, 0, 1.5 (stress 0.5); the least-squares line has distances 4/3,
    // 8/3, 4/3 (raw stress 1/3 against a sum of squares 11).
    std::vector<double> dis = {1, 3, 1};
    Mat<double> xconf(3, 1);
    LibraryStatus lib;
    ScalingFit fit;
    DMSIDV(lib, 3, vec_ref(dis), 1, xconf, fit);
    ASSERT_EQ(lib.IERCD(), LIB_OK);
    EXPECT_NEAR(std::fabs(xconf(1, 1) - xconf(2, 1)), 4.0 / 3.0, 1e-6);
    EXPECT_NEAR(std::fabs(xconf(1, 1) - xconf(3, 1)), 8.0 / 3.0, 1e-6);
    // The stress is the root of raw stress over the sum of squares: (1/3) / 11 = 1/33. The three
    // residuals are 1/3 in size, which gives 3 * 1/9 = 1/3.
    EXPECT_NEAR(fit.stress, std::sqrt(1.0 / 33.0), 1e-6);
    EXPECT_GT(fit.iterations, 1);
}

TEST(Dmsidv, RefusesWhatItCannotFitAndLeavesTheConfiguration) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        // ld is the number of rows given to the configuration matrix, which must hold nobj points.
        int nobj, ndim, ld;
        std::vector<double> dis;
        int code;
    } cases[] = {
        {1, 1, 3, {}, LIB_BAD_SIZE},          {3, 0, 3, {1, 1, 1}, LIB_BAD_SIZE},
        {3, 3, 3, {1, 1, 1}, LIB_BAD_SIZE},  // three points span two dimensions at most
        {3, 2, 2, {1, 1, 1}, LIB_BAD_SIZE},  // rows for two objects only
        {3, 2, 3, {1, 1}, LIB_BAD_SIZE},     // a pair short
        {3, 2, 3, {1, -1, 1}, LIB_BAD_VALUE}, {3, 2, 3, {1, nan, 1}, LIB_BAD_VALUE},
    };
    for (Case& c : cases) {
        Mat<double> xconf(c.ld, 2);
        xconf.fill(5.0);
        LibraryStatus lib;
        ScalingFit fit;
        DMSIDV(lib, c.nobj, vec_ref(c.dis), c.ndim, xconf, fit);
        EXPECT_EQ(lib.IERCD(), c.code) << c.nobj << " " << c.ndim;
        EXPECT_EQ(xconf(1, 1), 5.0);
    }
}

TEST(Dmsstn, ListsThePairsDividedByTheirRootMeanSquare) {
    Mat<double> x(3, 3);
    x(1, 2) = x(2, 1) = 3;
    x(1, 3) = x(3, 1) = 4;
    x(2, 3) = x(3, 2) = 5;
    Vec<double> out(9);
    LibraryStatus lib;
    DMSSTN(lib, 3, x, out);
    ASSERT_EQ(lib.IERCD(), LIB_OK);
    // The squares of the three pairs add up to 9 + 16 + 25 = 50; the diagonal and the mirrored
    // lower half do not count.
    const double rms = std::sqrt(50.0 / 3.0);
    EXPECT_DOUBLE_EQ(out(1), 3 / rms);
    EXPECT_DOUBLE_EQ(out(2), 4 / rms);
    EXPECT_DOUBLE_EQ(out(3), 5 / rms);
    // Past the three pairs.
    EXPECT_EQ(out(4), 0.0);

    struct Case {
        int nobj;
        double value;
        int code;
    } cases[] = {{1, 1, LIB_BAD_SIZE}, {4, 1, LIB_BAD_SIZE}, {3, -2, LIB_BAD_VALUE}, {3, 0, LIB_NO_INFORMATION}};
    for (const Case& c : cases) {
        Mat<double> y(3, 3);
        y.fill(c.value);
        Vec<double> o(9, 8.0);
        // The status object is carried over from the calls before, so each refusal has to set its
        // own code.
        DMSSTN(lib, c.nobj, y, o);
        EXPECT_EQ(lib.IERCD(), c.code) << c.nobj << " " << c.value;
        EXPECT_EQ(o(1), 8.0);
    }
}

}  // namespace
}  // namespace quor
