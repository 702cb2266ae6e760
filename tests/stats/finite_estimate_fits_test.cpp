// The fitters on units whose classes overlap by a hair: they have finite
// estimates and must be fitted, at any scale of the predictors; the same
// units with the overlap closed or turned have none and must be refused.
#include <cmath>
#include <vector>

#include "platform/glm_fitter.h"
#include "stats/io_fixture.h"
#include "stats/logistic.h"
#include "stats/poisson.h"

namespace quor {
namespace {

constexpr double EPS = 0.0010000000474974513;

// Eight rows (x1, x2; y): three 1s at (3, -1), (3, 1), (4, 0) make a triangle,
// a 1 at (5, 0.5), 0s at (1, 0), (2, 0.5), (0, -0.5) and one 0 at (X0, 0).
// With X0 a little above 3 that 0 lies strictly inside the triangle and no
// direction separates the classes; at 3 it lies on the triangle's edge and
// x1 > 3 separates them quasi-completely, below 3 completely. Both
// predictors times SCALE.
struct Unit {
    std::vector<double> x1, x2, one;
    std::vector<int> y;
    Unit(double x0, double scale) {
        const double rows[8][3] = {{3, -1, 1}, {3, 1, 1}, {4, 0, 1}, {5, 0.5, 1},
                                   {x0, 0, 0}, {1, 0, 0}, {2, 0.5, 0}, {0, -0.5, 0}};
        for (const auto& r : rows) {
            x1.push_back(r[0] * scale);
            x2.push_back(r[1] * scale);
            one.push_back(1.0);
            y.push_back(static_cast<int>(r[2]));
        }
    }
};

// statsmodels 0.13.5 GLM (binomial, logit and probit links; tol 1e-14), the
// coefficients of x1 and the constant at scale 1 (at scale s the slope is
// the one here over s, the constant the same); the one of x2 is below 1e-6.
struct Reference {
    double overlap;
    double logit_x1, logit_constant, probit_x1, probit_constant;
};
const Reference kReferences[] = {
    {1e-6, 15.13725969, -44.71863752, 5.494008092, -16.05129979},
    {1e-7, 17.43985073, -51.62640566, 5.929503882, -17.35778465},
    {1e-8, 19.74243634, -58.53416192, 6.333114665, -18.56861673},
};
const double kScales[] = {1e-3, 1.0, 1e3};

// The own logistic fitter (model L): the predictors, the constant its own.
struct Logit {
    std::vector<double> x, start{1.0, 0.0, 0.0}, beta = std::vector<double>(3, 7.0), se = beta;
    std::vector<int> s, n;
    LogisticArgs a;
    LSQ lsq;

    Logit(const Unit& u, int maxit, double eps, Io& io) : s(u.y), n(u.y.size(), 1) {
        x = u.x1;
        x.insert(x.end(), u.x2.begin(), u.x2.end());
        const int nobs = static_cast<int>(s.size());
        a.NOBS = nobs;
        a.K = 2;
        a.X = MatRef<const double>(x.data(), nobs, 2);
        a.S = VecRef<const int>(s.data(), nobs);
        a.N = VecRef<const int>(n.data(), nobs);
        a.STARTVALS = VecRef<const double>(start.data(), 3);
        a.MAXIT = maxit;
        a.EPS = eps;
        a.LIMIT = 100.0;
        a.CLAMP = true;
        a.BETA = vec_ref(beta);
        a.SE_BETA = vec_ref(se);
        LOGISTIC(io, lsq, a);
    }
};

// The GLM fitter (model 3 logit, 4 probit): x1, x2 and the constant as effects.
struct Glm {
    std::vector<double> x, coef = std::vector<double>(12, 7.0), cov = std::vector<double>(9, 7.0),
                           xmean = std::vector<double>(3, 7.0), casestat, gr = std::vector<double>(3, 7.0);
    std::vector<int> iadd, nvef{1, 1, 1}, indef{1, 2, 3};
    GlmStatus status;

    Glm(const Unit& u, int model, int maxit, double eps) {
        const int nobs = static_cast<int>(u.y.size());
        for (const auto* c : {&u.x1, &u.x2, &u.one}) x.insert(x.end(), c->begin(), c->end());
        for (int y : u.y) x.push_back(y);
        iadd.assign(static_cast<std::size_t>(nobs), 1);
        casestat.assign(static_cast<std::size_t>(nobs) * 5, 7.0);
        GlmArgs a;
        a.X = MatRef<const double>(x.data(), nobs, 4);
        a.NOBS = nobs;
        a.NCOL = 4;
        a.MODEL = model;
        a.IRT = 4;
        a.IADD = VecRef<const int>(iadd.data(), nobs);
        a.NEF = 3;
        a.NVEF = VecRef<const int>(nvef.data(), 3);
        a.INDEF = VecRef<const int>(indef.data(), 3);
        a.MAXIT = maxit;
        a.EPS = eps;
        a.COEF = MatRef<double>(coef.data(), 3, 4);
        a.COV = MatRef<double>(cov.data(), 3, 3);
        a.CASE = MatRef<double>(casestat.data(), nobs, 5);
        a.XMEAN = vec_ref(xmean);
        a.GR = vec_ref(gr);
        status = DCTGLM(a);
    }
};

TEST(FiniteEstimateFits, ClassesOverlappingByAHairAreFittedAtEveryScale) {
    for (const Reference& r : kReferences) {
        for (double scale : kScales) {
            SCOPED_TRACE(testing::Message() << "overlap " << r.overlap << ", scale " << scale);
            const Unit u(3.0 + r.overlap, scale);
            // As the dispatch calls them: fitted.
            TestIo t;
            const Logit own(u, 30, EPS, t.io);
            EXPECT_EQ(own.a.IFAULT, 0);
            EXPECT_FALSE(own.a.IERR);
            EXPECT_EQ(Glm(u, 3, 30, EPS).status, GlmStatus::ok);
            EXPECT_EQ(Glm(u, 4, 30, EPS).status, GlmStatus::ok);
            // Iterated to the end: the independent estimates.
            const Glm logit(u, 3, 200, 1e-8), probit(u, 4, 200, 1e-8);
            EXPECT_EQ(logit.status, GlmStatus::ok);
            EXPECT_EQ(probit.status, GlmStatus::ok);
            EXPECT_NEAR(logit.coef[0] * scale, r.logit_x1, 1e-5 * r.logit_x1);
            EXPECT_NEAR(logit.coef[1] * scale, 0.0, 1e-5);
            EXPECT_NEAR(logit.coef[2], r.logit_constant, 1e-5 * -r.logit_constant);
            EXPECT_NEAR(probit.coef[0] * scale, r.probit_x1, 1e-5 * r.probit_x1);
            EXPECT_NEAR(probit.coef[1] * scale, 0.0, 1e-5);
            EXPECT_NEAR(probit.coef[2], r.probit_constant, 1e-5 * -r.probit_constant);
            TestIo tight;
            const Logit own_tight(u, 200, 1e-12, tight.io);
            EXPECT_EQ(own_tight.a.IFAULT, 0);
            EXPECT_NEAR(own_tight.beta[1] * scale, r.logit_x1, 1e-4 * r.logit_x1);
            EXPECT_NEAR(own_tight.beta[0], r.logit_constant, 1e-4 * -r.logit_constant);
        }
    }
}

TEST(FiniteEstimateFits, TheSameUnitWithTheZeroOnTheEdgeOrOutsideIsRefused) {
    for (double x0 : {3.0, 3.0 - 0x1p-51, 3.0 - 1e-12, 3.0 - 1e-8, 3.0 - 1e-7, 2.5}) {
        for (double scale : kScales) {
            SCOPED_TRACE(testing::Message() << "x1 of the 0 " << x0 << ", scale " << scale);
            const Unit u(x0, scale);
            for (int maxit : {30, 5}) {
                TestIo t;
                const Logit own(u, maxit, EPS, t.io);
                EXPECT_EQ(own.a.IFAULT, 11);
                EXPECT_EQ(Glm(u, 3, maxit, EPS).status, GlmStatus::no_finite_estimate);
                EXPECT_EQ(Glm(u, 4, maxit, EPS).status, GlmStatus::no_finite_estimate);
            }
        }
    }
}

// Counts: 2 and 1 at (3, -1) and (3, 1), 0s at (1, 0), (2, 0.5), (0, -0.5)
// and one 0 at (X0, 0). Rates along x1 - 3 leave both positive counts as
// they are; with X0 above 3 the 0 there would grow, so the estimates are
// finite; at 3 or below every 0 can have its rate run to 0.
struct Counts {
    std::vector<double> x, y{2, 1, 0, 0, 0, 0}, b = std::vector<double>(4, 7.0), se = b;
    PoissonArgs a;

    Counts(double x0, double scale, int maxit, double eps, Io& io) {
        const double x1[] = {3, 3, x0, 1, 2, 0}, x2[] = {-1, 1, 0, 0, 0.5, -0.5};
        for (double v : x1) x.push_back(v * scale);
        for (double v : x2) x.push_back(v * scale);
        x.insert(x.end(), 6, 1.0);
        a.NOBS = 6;
        a.NCOL = 3;
        a.X = MatRef<const double>(x.data(), 6, 3);
        a.Y = vec_ref(y);
        a.MAXIT = maxit;
        a.EPS = eps;
        a.TELL = true;
        a.BTOVREN = vec_ref(b);
        a.SEB = vec_ref(se);
        a.DEV = a.LOGLIK = 7.0;
        DOPOISS(io, a);
    }
};

TEST(FiniteEstimateFits, CountsOverlappingByAHairAreFittedAndRefusedAtTheEdge) {
    // statsmodels 0.13.5 GLM (Poisson; tol 1e-14): x1, x2, constant.
    const double references[][4] = {{1e-6, 13.55427784, -0.52244508, -40.75182943},
                                    {1e-7, 15.85687301, -0.5224426049, -47.6596102},
                                    {1e-8, 18.15535729, -0.5224423213, -54.55506251}};
    for (const auto& r : references) {
        for (double scale : kScales) {
            SCOPED_TRACE(testing::Message() << "overlap " << r[0] << ", scale " << scale);
            TestIo t;
            const Counts c(3.0 + r[0], scale, 30, EPS, t.io);
            EXPECT_FALSE(c.a.IERR);
            EXPECT_FALSE(c.a.no_finite_estimate);
            // Iterated until the deviance no longer falls by 1e-12; the
            // likelihood is flat to 1e-12 along x1 - 3 over the last 1e-3 of
            // the slope.
            const Counts tight(3.0 + r[0], scale, 500, 1e-12, t.io);
            EXPECT_FALSE(tight.a.IERR);
            EXPECT_NEAR(tight.b[1] * scale, r[1], 1e-3 * r[1]);
            EXPECT_NEAR(tight.b[2] * scale, r[2], 1e-4);
            EXPECT_NEAR(tight.b[3], r[3], 1e-3 * -r[3]);
        }
    }
    for (double x0 : {3.0, 3.0 - 0x1p-51, 3.0 - 1e-8, 2.5}) {
        for (double scale : kScales) {
            SCOPED_TRACE(testing::Message() << "x1 of the 0 " << x0 << ", scale " << scale);
            TestIo t;
            const Counts c(x0, scale, 30, EPS, t.io);
            EXPECT_TRUE(c.a.IERR);
            EXPECT_TRUE(c.a.no_finite_estimate);
        }
    }
}

}  // namespace
}  // namespace quor
