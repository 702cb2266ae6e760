// The weighted linear least-squares engine (Applied Statistics algorithm
// AS 274): rows are added one at a time into an orthogonal reduction by
// square-root-free Givens rotations; from the reduction come the regression
// coefficients, the linearly dependent columns, residual sums of squares, the
// covariance matrix and the leverage of a row.
//
// After rows x_t with weights w_t and responses y_t the reduction holds
//   sum w x x'  = R' diag(D) R       (R unit upper triangular, diagonal not stored)
//   sum w x y   = R' diag(D) RHS
//   sum w y^2   = SSERR + sum D(i) RHS(i)^2
// R's strict upper triangle is packed row by row: element (i, j), i < j, at
// ROW_PTR(i) + j - i - 1.
//
// One LSQ object holds one problem at a time; the caller keeps it and hands it
// to the fitters that need it. Every problem begins with STARTUP, which
// discards the previous one. Vector arguments are addressed by column
// position: the first element of a view is position 1 (a fitter whose vectors
// run from 0 passes a view whose first element is its element 0). The engine
// reports trouble only through its fault numbers; VARPRD alone writes a line
// to the run log. Every comparison with a value that is not a number is false.
#pragma once

#include <vector>

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

class LSQ {
public:
    // A new, empty problem with NVAR variables, plus a constant at position 1
    // when FIT_CONST.
    void STARTUP(int NVAR, bool FIT_CONST);
    // Adds one row (XROW holds NCOL values and comes back overwritten).
    void INCLUD(double WEIGHT, VecRef<double> XROW, double YELEM);
    // Singularity tolerances from the relative precision EPS (10 * 2^-52 without it).
    void TOLSET();
    void TOLSET(double EPS);
    // Flags the positions that depend on earlier ones and moves them out of
    // the reduction; IFAULT is 0 or minus the number of dependent positions.
    void SING(VecRef<bool> LINDEP, int& IFAULT);
    // Coefficients of the model of positions 1..NREQ: IFAULT 0; 4 for a bad
    // NREQ; -i when position i (the lowest) failed its tolerance.
    void REGCF(VecRef<double> BETA, int NREQ, int& IFAULT);
    // Residual sums of squares of the leading models.
    void SS();
    // Residual variance, packed covariance matrix (upper triangle, row by row)
    // and standard errors of the model of positions 1..NREQ: IFAULT 0; 1 when
    // DIMCOV is too small; -i when D(i) is negligible; 2 when NOBS <= NREQ.
    void COV(int NREQ, double& VAR, VecRef<double> COVMAT, int DIMCOV, VecRef<double> STERR, int& IFAULT);
    // The strict upper triangle of the inverse of R's leading NREQ block, packed.
    void INV(int NREQ, VecRef<double> RINV);
    // Leverage of a row in the model of positions 1..NREQ: IFAULT 0, or 4 when NREQ > NCOL.
    void HDIAG(VecRef<const double> XROW, int NREQ, double& HII, int& IFAULT);

    // Partial correlations among positions NFORCED+1..NCOL (CORMAT, strict
    // upper triangle packed row by row) and with the response (YCORR):
    // IFAULT 0; 4, 8 or 12 for bad arguments; -j when position j (the
    // highest) has no positive residual sum of squares.
    void PARTIAL_CORR(int NFORCED, VecRef<double> CORMAT, int DIMCOR, VecRef<double> YCORR, int& IFAULT);
    // Moves the variable at position FROM to position TO: IFAULT 0, or 4, 8 or 12.
    void VMOVE(int FROM, int TO, int& IFAULT);
    // Brings the variables of LIST(1..NLIST) to positions POS1.. in their
    // present order: IFAULT 0; 4 for a bad NLIST or POS1; 8 when one is missing.
    void REORDR(VecRef<const int> LIST, int NLIST, int POS1, int& IFAULT);
    // The variance of the prediction x'b for the model of positions 1..NREQ;
    // 0.0 and a line in the run log for a bad NREQ or too few rows.
    double VARPRD(Io& io, VecRef<const double> X, int NREQ);
    // B solves R1' B = X for the leading NREQ x NREQ unit triangle R1 of R.
    void BKSUB2(VecRef<const double> X, VecRef<double> B, int NREQ);

    // The state, for inspection. Vectors are 1-based like the arguments.
    int NCOL() const { return ncol_; }
    int NOBS() const { return nobs_; }
    double SSERR() const { return sserr_; }
    bool INITIALIZED() const { return initialized_; }
    bool TOL_SET() const { return tol_set_; }
    bool RSS_SET() const { return rss_set_; }
    double D(int i) const { return d_.at(i - 1); }
    double RHS(int i) const { return rhs_.at(i - 1); }
    double TOL(int i) const { return tol_.at(i - 1); }
    double RSS(int i) const { return rss_.at(i - 1); }
    int VORDER(int i) const { return vorder_.at(i - 1); }
    int ROW_PTR(int i) const { return row_ptr_.at(i - 1); }
    int R_DIM() const { return static_cast<int>(r_.size()); }
    // Element p (1-based) of the packed R, and element (i, j), i < j.
    double R(int p) const { return r_.at(p - 1); }
    double R(int i, int j) const { return r_.at(rpos(i, j) - 1); }

private:
    // Element (i, j), i < j, of the packed R.
    int rpos(int i, int j) const { return row_ptr_[i - 1] + j - i - 1; }
    double& r(int i, int j) { return r_[rpos(i, j) - 1]; }
    double rv(int i, int j) const { return r_[rpos(i, j) - 1]; }
    void exchange_adjacent(int m);

    int ncol_ = 0;
    int nobs_ = 0;
    double sserr_ = 0.0;
    double vsmall_ = 0.0;
    bool initialized_ = false;
    bool tol_set_ = false;
    bool rss_set_ = false;
    std::vector<double> d_, rhs_, r_, tol_, rss_;
    std::vector<int> vorder_, row_ptr_;
    std::vector<double> work_, root_, row_;  // work vectors, kept to reuse their storage
};

}  // namespace quor
