#include "platform/multidimensional_scaling.h"

#include <Eigen/Dense>
#include <cmath>

namespace quor {

namespace {

long long pair_count(int n) { return static_cast<long long>(n) * (n - 1) / 2; }

bool admissible(double d) { return std::isfinite(d) && d >= 0.0; }

}  // namespace

void DMSSTN(LibraryStatus& lib, int NOBJ, MatRef<const double> X, VecRef<double> XOUT) {
    if (NOBJ < 2 || X.ld() < NOBJ || X.ncd() < NOBJ || XOUT.size() < pair_count(NOBJ)) {
        lib.set(LIB_BAD_SIZE);
        return;
    }
    double squares = 0.0;
    for (int i = 1; i < NOBJ; ++i) {
        for (int j = i + 1; j <= NOBJ; ++j) {
            if (!admissible(X(i, j))) {
                lib.set(LIB_BAD_VALUE);
                return;
            }
            squares += X(i, j) * X(i, j);
        }
    }
    if (squares == 0.0) {
        lib.set(LIB_NO_INFORMATION);
        return;
    }
    const double rms = std::sqrt(squares / static_cast<double>(pair_count(NOBJ)));
    int m = 0;
    for (int i = 1; i < NOBJ; ++i)
        for (int j = i + 1; j <= NOBJ; ++j) XOUT(++m) = X(i, j) / rms;
    lib.set(LIB_OK);
}

namespace {

using Matrix = Eigen::MatrixXd;

// The dissimilarities as a symmetric matrix with a zero diagonal.
Matrix square_form(int n, VecRef<const double> dis) {
    Matrix d = Matrix::Zero(n, n);
    int m = 0;
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j) d(i, j) = d(j, i) = dis(++m);
    return d;
}

// Classical scaling: the points whose centred inner products come closest
// to -1/2 J D^2 J, from its largest eigenvalues (a negative one gives a
// dimension of zeros). False when the decomposition fails.
bool classical_scaling(const Matrix& d, int ndim, Matrix& x) {
    const Eigen::Index n = d.rows();
    Matrix b = d.array().square().matrix();
    const Eigen::VectorXd row_means = b.rowwise().mean();
    const double mean = row_means.mean();
    for (Eigen::Index i = 0; i < n; ++i)
        for (Eigen::Index j = 0; j < n; ++j) b(i, j) = -0.5 * (b(i, j) - row_means(i) - row_means(j) + mean);
    Eigen::SelfAdjointEigenSolver<Matrix> eig(b);
    if (eig.info() != Eigen::Success) return false;
    x = Matrix::Zero(n, ndim);
    // Eigenvalues come in ascending order: the largest stand last.
    for (int k = 0; k < ndim; ++k) {
        const Eigen::Index c = n - 1 - k;
        const double lambda = eig.eigenvalues()(c);
        if (lambda > 0.0) x.col(k) = eig.eigenvectors().col(c) * std::sqrt(lambda);
    }
    return true;
}

// The raw stress: the sum over the pairs of (dissimilarity - distance)^2.
double raw_stress(const Matrix& d, const Matrix& x) {
    double s = 0.0;
    for (Eigen::Index i = 0; i < d.rows(); ++i)
        for (Eigen::Index j = i + 1; j < d.rows(); ++j) {
            const double e = d(i, j) - (x.row(i) - x.row(j)).norm();
            s += e * e;
        }
    return s;
}

// One Guttman transform, X := B(X) X / n, which never raises the stress.
Matrix guttman_transform(const Matrix& d, const Matrix& x) {
    const Eigen::Index n = d.rows();
    Matrix b = Matrix::Zero(n, n);
    for (Eigen::Index i = 0; i < n; ++i)
        for (Eigen::Index j = i + 1; j < n; ++j) {
            const double dist = (x.row(i) - x.row(j)).norm();
            if (dist > 0.0) b(i, j) = b(j, i) = -d(i, j) / dist;
        }
    for (Eigen::Index i = 0; i < n; ++i) b(i, i) = -b.row(i).sum();
    return b * x / static_cast<double>(n);
}

constexpr int MAX_STEPS = 1000;
constexpr double RELATIVE_GAIN = 1e-12;

// Stress majorization from x until a step gains less than a tiny fraction.
int majorize(const Matrix& d, Matrix& x, double& stress) {
    stress = raw_stress(d, x);
    int steps = 0;
    while (steps < MAX_STEPS && stress > 0.0) {
        Matrix next = guttman_transform(d, x);
        const double s = raw_stress(d, next);
        ++steps;
        if (!(s < stress)) break;
        const bool settled = stress - s <= RELATIVE_GAIN * stress;
        x = std::move(next);
        stress = s;
        if (settled) break;
    }
    return steps;
}

}  // namespace

void DMSIDV(LibraryStatus& lib, int NOBJ, VecRef<const double> DIS, int NDIM, MatRef<double> XCONF, ScalingFit& FIT) {
    if (NOBJ < 2 || NDIM < 1 || NDIM > NOBJ - 1 || DIS.size() < pair_count(NOBJ) || XCONF.ld() < NOBJ ||
        XCONF.ncd() < NDIM) {
        lib.set(LIB_BAD_SIZE);
        return;
    }
    double squares = 0.0;
    for (int m = 1; m <= pair_count(NOBJ); ++m) {
        if (!admissible(DIS(m))) {
            lib.set(LIB_BAD_VALUE);
            return;
        }
        squares += DIS(m) * DIS(m);
    }
    const Matrix d = square_form(NOBJ, DIS);
    Matrix x;
    if (!classical_scaling(d, NDIM, x)) {
        lib.set(LIB_NUMERICAL_FAILURE);
        return;
    }
    double stress = 0.0;
    FIT.iterations = majorize(d, x, stress);
    FIT.stress = squares > 0.0 ? std::sqrt(stress / squares) : 0.0;
    for (int i = 1; i <= NOBJ; ++i)
        for (int k = 1; k <= NDIM; ++k) XCONF(i, k) = x(i - 1, k - 1);
    lib.set(LIB_OK);
}

}  // namespace quor
