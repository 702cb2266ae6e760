/*
 * Checks GETRAND, which draws one value of a numbered kind, and CHUCENT, which scales one uniform
 * per side, by replaying their draws. The fixture pairs each generator with a copy of the same
 * seed: the code under test draws from the first, the test works out its expectation from the
 * copy, and in_step tells whether both used the same number of draws. A test that ends with
 * in_step must therefore advance the copies exactly as the code does.
 */
#include "stats/random_values.h"

#include <cmath>
#include <vector>

#include "stats/io_fixture.h"

namespace quor {
namespace {

// The generators of one test and copies seeded alike, to tell what was drawn.
class RandomValuesTest : public IoTest {
protected:
    StartValueGenerator uniform{21}, uniform_copy{21};
    DeviateGenerator deviates{22}, deviates_copy{22};
    // Built from the generators above, so it must stay declared after them. Draws made through it
    // have to advance those same objects, or in_step fails.
    RandomSources rng{uniform, deviates};

    double next_normal() {
        double z;
        deviates_copy.DRNNOA(1, VecRef<double>(&z, 1));
        return z;
    }
    double next_exponential() {
        double z;
        deviates_copy.DRNEXP(1, VecRef<double>(&z, 1));
        return z;
    }
    // Whether both generators stand where their copies stand.
    bool in_step() {
        // The check itself draws once from each of the four generators, so pairs that were aligned
        // stay aligned. Both normals are taken before the comparison because && may skip its right
        // side.
        double a, b;
        deviates.DRNNOA(1, VecRef<double>(&a, 1));
        b = next_normal();
        return uniform.next() == uniform_copy.next() && a == b;
    }
};

TEST_F(RandomValuesTest, EachKindScalesItsDeviate) {
    double rval = 0;
    // Starts at 5 so that the 0 expected below proves ISTAT was written.
    int istat = 5;
    GETRAND(io, rng, 2.0, 3.0, 0, rval, 1, istat);
    EXPECT_EQ(rval, 2.0 + 3.0 * static_cast<double>(uniform_copy.next()));
    EXPECT_EQ(istat, 0);
    GETRAND(io, rng, -1.0, 0.5, 0, rval, 2, istat);
    EXPECT_EQ(rval, -1.0 + 0.5 * next_normal());
    GETRAND(io, rng, 10.0, 2.0, 0, rval, 3, istat);
    EXPECT_EQ(rval, 10.0 + 2.0 * next_exponential());
    EXPECT_TRUE(in_step());
    EXPECT_EQ(window(), "");
}

TEST_F(RandomValuesTest, UniformValuesLieStrictlyInsideTheirRange) {
    for (int i = 0; i < 20000; ++i) {
        double rval = 0;
        int istat = 0;
        GETRAND(io, rng, 2.0, 3.0, 0, rval, 1, istat);
        // A uniform of exactly 0 would give 2.0 and one of exactly 1 would give 5.0.
        ASSERT_GT(rval, 2.0);
        ASSERT_LT(rval, 5.0);
    }
}

TEST_F(RandomValuesTest, TruncatedKindsDrawUntilTheValueFits) {
    // With mean 1 and spread 2 the kinds accept z > 0, z <= -0.25, z from 0 to 0.4 and z from 1 to
    // 1.2. The last takes about one normal in 23; a much narrower range could run into the
    // rejection limit tested below.
    struct Case {
        int kind;
        double rmax;
    } cases[] = {{4, 0}, {5, 0.5}, {6, 1.8}, {7, 3.4}};
    for (const Case& c : cases) {
        // The first candidate of the copy's sequence that passes the kind's test.
        double expected;
        for (;;) {
            const double z = next_normal(), v = 1.0 + 2.0 * z;
            const bool ok = c.kind == 4   ? z > 0
                            : c.kind == 5 ? v <= c.rmax
                            : c.kind == 6 ? v >= 1 && v <= c.rmax
                                          : v >= 3 && v <= c.rmax;
            if (ok) {
                expected = v;
                break;
            }
        }
        double rval = 0;
        int istat = 5;
        GETRAND(io, rng, 1.0, 2.0, c.rmax, rval, c.kind, istat);
        EXPECT_EQ(rval, expected) << c.kind;
        EXPECT_EQ(istat, 0);
    }
    // A candidate that is not a number passes every test.
    double rval = 0;
    int istat = 5;
    GETRAND(io, rng, std::nan(""), 1.0, 9.0, rval, 6, istat);
    // The first candidate was accepted, so the copy skips exactly one deviate.
    next_normal();
    EXPECT_TRUE(std::isnan(rval));
    EXPECT_EQ(istat, 0);
    EXPECT_TRUE(in_step());
}

TEST_F(RandomValuesTest, GivesUpAfterFiveHundredRejections) {
    // Kind 5 with no spread below RMAX, and kind 6 with RMAX below 1, can
    // never accept: 501 deviates are drawn, RVAL stays, ISTAT is -1.
    struct Case {
        int kind;
        double rmean, rsd, rmax;
        const char* last;
    } cases[] = {{5, 2.0, 0.0, 1.0, " last r2 2\n"}, {6, 5.0, 0.0, 0.5, " last r2 5\n"}};
    std::string expected_window, expected_log;
    for (const Case& c : cases) {
        double rval = -3.25;
        int istat = 0;
        GETRAND(io, rng, c.rmean, c.rsd, c.rmax, rval, c.kind, istat);
        EXPECT_EQ(rval, -3.25);
        EXPECT_EQ(istat, -1);
        // With spread 0 each candidate equals the mean, 2 or 5, yet deviates are still used up, so
        // the copy must skip them too.
        for (int k = 0; k < 501; ++k) next_normal();
        expected_window += " Too many screw ups in Choose\n";
        expected_log += std::string(" Too many screw ups in Choose\n") + c.last;
    }
    EXPECT_TRUE(in_step());
    EXPECT_EQ(window(), expected_window);
    EXPECT_EQ(log(), expected_log);
}

TEST_F(RandomValuesTest, AConstantDrawsNothingAndOtherKindsAreRefused) {
    double rval = 0;
    int istat = 5;
    GETRAND(io, rng, 4.5, 9.0, 0, rval, 8, istat);
    EXPECT_EQ(rval, 4.5);
    EXPECT_EQ(istat, 0);
    // Just below, just above and negative: the kinds next to the valid 1 to 8. No copy is advanced
    // here, so in_step also proves that nothing was drawn.
    for (int kind : {0, 9, -1}) {
        rval = 7.0;
        istat = 0;
        GETRAND(io, rng, 4.5, 9.0, 0, rval, kind, istat);
        EXPECT_EQ(rval, 7.0);
        EXPECT_EQ(istat, -1);
    }
    EXPECT_TRUE(in_step());
    EXPECT_EQ(window(), "");
    EXPECT_EQ(log(), "");
}

TEST_F(RandomValuesTest, CentroidDrawsOneUniformPerSideInOrder) {
    std::vector<int> sides = {10, 3, 16777217};
    std::vector<double> centroid(4, -1.0);
    CHUCENT(uniform, vec_ref(centroid), 3, VecRef<const int>(sides.data(), 3));
    for (int i = 0; i < 3; ++i) {
        // The side in single precision: 16777217 becomes 16777216.
        const float side = static_cast<float>(sides[i]);
        // Exact equality needs the product formed in the same precision as in CHUCENT and widened
        // only afterwards.
        EXPECT_EQ(centroid[i], static_cast<double>(side * uniform_copy.next())) << i;
        EXPECT_GT(centroid[i], 0.0);
        EXPECT_LT(centroid[i], sides[i]);
    }
    EXPECT_EQ(centroid[3], -1.0);
    const std::vector<double> before = centroid;
    CHUCENT(uniform, vec_ref(centroid), 0, VecRef<const int>(sides.data(), 3));
    EXPECT_EQ(centroid, before);
    EXPECT_TRUE(in_step());
}

}  // namespace
}  // namespace quor
