/*
 * Fills, copies, transposes and converts column-major matrices, and moves single rows or columns
 * to and from vectors. The public routines set the row capacity on their views and then run plain
 * loops, many of them in small templates shared by the real and integer forms. Indices count from
 * 1. ADDCOL is the one routine that tests whether its data fit and reports an error; the others
 * rely on the caller's counts.
 */
#include "matrix/copies.h"

#include <cmath>
#include <limits>

#include "console/messages.h"
#include "matrix/views.h"

namespace quor {

namespace {
template <class T>
void set_block(MatRef<T> MAT, int LD, int NR, int NC, T VAL) {
    MAT = with_ld(MAT, LD);
    // This return must come before the corner is touched, because a count of 0 names no element.
    if (NR < 1 || NC < 1) return;
    // The corner bounds every element written.
    (void)MAT(NR, NC);
    for (int j = 1; j <= NC; ++j) {
        // The raw pointer counts from 0, so column[0] is MAT(1, j) and column[NR - 1] is MAT(NR,
        // j).
        T* column = MAT.col(j).data();
        for (int i = 0; i < NR; ++i) column[i] = VAL;
    }
}
}  // namespace

void SETRMAT(MatRef<double> MAT, int LD, int NR, int NC, double VAL) { set_block(MAT, LD, NR, NC, VAL); }

// The number is reduced to true or false once, before the fill, so 0.5 and -99 both store true.
void SETRMAT(MatRef<bool> MAT, int LD, int NR, int NC, double VAL) { set_block(MAT, LD, NR, NC, VAL != 0.0); }

namespace {
// Each view carries its own row capacity, so A and B may differ in it, as MATCOPY needs.
template <class T>
void copy_block(MatRef<const T> A, MatRef<T> B, int NR, int NC) {
    for (int j = 1; j <= NC; ++j)
        for (int i = 1; i <= NR; ++i) B(i, j) = A(i, j);
}
}  // namespace

void MATCOPY(MatRef<const double> A, MatRef<double> B, int LDA, int LDB, int NR, int NC) {
    copy_block(with_ld(A, LDA), with_ld(B, LDB), NR, NC);
}

void TMATCOPY(MatRef<const double> A, MatRef<double> B, int LDA, int LDB, int NR, int NC) {
    A = with_ld(A, LDA);
    B = with_ld(B, LDB);
    // A block of 2 rows and 3 columns becomes 3 rows and 2 columns: A(2, 3) lands in B(3, 2).
    for (int j = 1; j <= NC; ++j)
        for (int i = 1; i <= NR; ++i) B(j, i) = A(i, j);
}

// Only the count along the chosen line is read, so a caller may pass 0 for the other one. VEC
// needs room for that many elements, and NVEC is not checked.
void EXTRACT(VecRef<double> VEC, MatRef<const double> MAT, int LD, int NC, int NR, int /*NVEC*/, int K, bool ROWFLAG) {
    MAT = with_ld(MAT, LD);
    if (ROWFLAG) {
        for (int j = 1; j <= NC; ++j) VEC(j) = MAT(K, j);
    } else {
        for (int i = 1; i <= NR; ++i) VEC(i) = MAT(i, K);
    }
}

void SQUARECOPY(MatRef<const double> A, MatRef<double> B, int LD, int N) {
    copy_block(with_ld(A, LD), with_ld(B, LD), N, N);
}

void INTSQUARECOPY(MatRef<const int> A, MatRef<int> B, int LD, int N) {
    copy_block(with_ld(A, LD), with_ld(B, LD), N, N);
}

void VECCOPY(VecRef<const double> A, VecRef<double> B, int N) {
    for (int i = 1; i <= N; ++i) B(i) = A(i);
}

void THREAD1(MatRef<const int> X, int NR, int NC, int LDX, MatRef<int> Z, int /*NZC*/, int LDZ, int COL) {
    X = with_ld(X, LDX);
    Z = with_ld(Z, LDZ);
    int k = 0;
    // The inner loop runs over columns, which gives the row-by-row order: X(i, j) lands at (i - 1)
    // * NC + j, so with NC = 3, X(2, 1) goes to position 4.
    for (int i = 1; i <= NR; ++i)
        for (int j = 1; j <= NC; ++j) Z(++k, COL) = X(i, j);
}

void ADDCOL(Io& io, MatRef<double> X, VecRef<const double> VEC, int LD, int& NR, int& NC, int N, bool ROWFLAG,
            bool& IERR) {
    X = with_ld(X, LD);
    // The new line must fit the storage: its position and its N elements.
    bool fits = ROWFLAG ? (NR + 1 <= X.ld() && N <= X.ncd()) : (NC + 1 <= X.ncd() && N <= X.ld());
    // The test comes before NR or NC is raised, so after a refusal the caller's counts still
    // describe the matrix.
    if (!fits) {
        ERRMESS(io, 180, IERR);
        return;
    }
    if (ROWFLAG) {
        // The count is raised first because its new value is the position of the added line: with
        // NR = 4 the elements go into row 5.
        NR = NR + 1;
        for (int j = 1; j <= N; ++j) X(NR, j) = VEC(j);
    } else {
        NC = NC + 1;
        for (int i = 1; i <= N; ++i) X(i, NC) = VEC(i);
    }
}

void LAYERIN(MatRef<const double> X, float NR, float NC, float LDX, VecRef<double> W, float LD1, float LD2, float NL,
             float L) {
    // Each count is used by its integer part.
    auto whole = [](float v) { return static_cast<int>(std::trunc(v)); };
    int nr = whole(NR), nc = whole(NC), ld1 = whole(LD1), ld2 = whole(LD2), layer = whole(L);
    (void)NL;
    X = with_ld(X, whole(LDX));
    for (int j = 1; j <= nc; ++j)
        for (int i = 1; i <= nr; ++i) {
            // The position is formed in 64 bits so that the products do not overflow on the way.
            // With LD1 = 4, LD2 = 3, layer 2, element (1, 2) goes to (1 * 3 + 1) * 4 + 1 = 17.
            long long pos = (static_cast<long long>(layer - 1) * ld2 + (j - 1)) * ld1 + i;
            W(static_cast<int>(pos)) = X(i, j);
        }
}

namespace {
// The range is tested before the cast, since converting a double that does not fit an int is
// undefined. The lower limit is one below the smallest int because -2147483648.5 still truncates
// to a value that fits; only from -2147483649 down is the result clamped.
int truncate_to_int(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0) return std::numeric_limits<int>::max();
    if (v <= -2147483649.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);  // truncation toward zero
}
}  // namespace

void REAL2INT(MatRef<const double> REALMAT, MatRef<int> INTMAT, int LD, int NR, int NC) {
    REALMAT = with_ld(REALMAT, LD);
    INTMAT = with_ld(INTMAT, LD);
    for (int j = 1; j <= NC; ++j)
        for (int i = 1; i <= NR; ++i) INTMAT(i, j) = truncate_to_int(REALMAT(i, j));
}

// No range test is needed in this direction, as a double holds every 32-bit integer exactly.
void INT2REAL(MatRef<const int> INTMAT, MatRef<double> REALMAT, int LD, int NR, int NC) {
    INTMAT = with_ld(INTMAT, LD);
    REALMAT = with_ld(REALMAT, LD);
    for (int j = 1; j <= NC; ++j)
        for (int i = 1; i <= NR; ++i) REALMAT(i, j) = static_cast<double>(INTMAT(i, j));
}

namespace {
// The four templates below hold the loops of the eight public moves. A row move keeps the row
// fixed and steps through the columns; a column move does the reverse. N is the length of the line
// moved, not a dimension of the matrix.
template <class T>
void vec_to_row(VecRef<const T> VEC, MatRef<T> M, int N, int ROW) {
    for (int j = 1; j <= N; ++j) M(ROW, j) = VEC(j);
}
template <class T>
void vec_to_col(VecRef<const T> VEC, MatRef<T> M, int N, int COL) {
    for (int i = 1; i <= N; ++i) M(i, COL) = VEC(i);
}
template <class T>
void row_to_vec(VecRef<T> VEC, MatRef<const T> M, int N, int ROW) {
    for (int j = 1; j <= N; ++j) VEC(j) = M(ROW, j);
}
template <class T>
void col_to_vec(VecRef<T> VEC, MatRef<const T> M, int N, int COL) {
    for (int i = 1; i <= N; ++i) VEC(i) = M(i, COL);
}
}  // namespace

void VECTOMATR(VecRef<const double> VEC, MatRef<double> MATRIX, int LD, int N, int ROW) {
    vec_to_row(VEC, with_ld(MATRIX, LD), N, ROW);
}
void IVECTOMATR(VecRef<const int> VEC, MatRef<int> MATRIX, int LD, int N, int ROW) {
    vec_to_row(VEC, with_ld(MATRIX, LD), N, ROW);
}
// NCD is accepted but not read here or in the other column forms, so COL is not compared with it.
void VECTOMATC(VecRef<const double> VEC, MatRef<double> MATRIX, int LD, int N, int /*NCD*/, int COL) {
    vec_to_col(VEC, with_ld(MATRIX, LD), N, COL);
}
void IVECTOMATC(VecRef<const int> VEC, MatRef<int> MATRIX, int LD, int N, int /*NCD*/, int COL) {
    vec_to_col(VEC, with_ld(MATRIX, LD), N, COL);
}
// The vector is the target although it stands first, as in the other matrix-to-vector forms; the
// copying direction follows the name, not the argument order.
void MATTOVECR(VecRef<double> VEC, MatRef<const double> MATRIX, int LD, int N, int ROW) {
    row_to_vec(VEC, with_ld(MATRIX, LD), N, ROW);
}
void IMATTOVECR(VecRef<int> VEC, MatRef<const int> MATRIX, int LD, int N, int ROW) {
    row_to_vec(VEC, with_ld(MATRIX, LD), N, ROW);
}
void MATTOVECC(VecRef<double> VEC, MatRef<const double> MATRIX, int LD, int N, int /*NCD*/, int COL) {
    col_to_vec(VEC, with_ld(MATRIX, LD), N, COL);
}
void IMATTOVECC(VecRef<int> VEC, MatRef<const int> MATRIX, int LD, int N, int /*NCD*/, int COL) {
    col_to_vec(VEC, with_ld(MATRIX, LD), N, COL);
}

}  // namespace quor
