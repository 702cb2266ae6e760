// Steps shared by the pair computations of distances and correlation
// functions: the capacity check, the choice of one variable, the restore of a
// copy into both triangles, and the report of a value that is not a number.
#pragma once

#include <cstdint>
#include <initializer_list>

#include <string>
#include <string_view>
#include <vector>

#include "console/choosers.h"
#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// Message 226 and, to the log only, the pair it arose at: " Groups " id(i)
// " and " id(j) " at data lines " i " and " j, each number in 4 columns.
// Sets IERR.
void report_nan_pair(Io& io, VecRef<const std::int32_t> GPID, int i, int j, bool& IERR);

// False, with message 138 and IERR set, when `rows` units do not fit the pair
// capacity (2400) or every one of the given room sizes (rows and columns of
// the pair matrices, entries of the unit vectors).
bool pairs_fit(Io& io, int rows, std::initializer_list<int> room, bool& IERR);

// The smaller of the rows and columns a pair matrix holds.
template <class T>
int room_of(MatRef<T> m) {
    return m.ld() < m.ncd() ? m.ld() : m.ncd();
}

// Asks for one variable of the kind with CHOOSE1V (21 lines a page, the
// remembered answer of slot `which`) into k. False, with IERR set, when the
// user gave up; IERR is left alone otherwise.
bool choose_variable(Io& io, ChooserMemory& choosers, VecRef<std::string> names, int nv, std::string_view kind,
                     bool which, int& k, bool& IERR);

// The columns 2..n of the upper triangle split into `parts` runs of about
// equal numbers of pairs: part k takes the columns bounds[k] .. bounds[k+1]-1
// (bounds has parts + 1 entries, bounds[0] = 2, bounds[parts] = n + 1).
std::vector<int> column_runs(int n, int parts);

// M(j, i) = M(i, j) for the pairs i < j <= n whose units both take part
// (TAKES(i) and TAKES(j); every unit when TAKES is empty), the columns split
// over a few threads; entries of other pairs stay as they are.
void mirror_upper(MatRef<double> M, int n, VecRef<const bool> TAKES);
void mirror_upper(MatRef<bool> M, int n, VecRef<const bool> TAKES);

// Puts back a restore copy into both triangles of DIST for the pairs
// i < j <= n: from SAVE(i, j) (upper) or SAVE(j, i) (lower). MAXDIST becomes
// the largest value put back (0 when none is larger).
void restore_both_triangles(MatRef<double> DIST, MatRef<const double> SAVE, int n, bool from_lower, double& MAXDIST);
inline void restore_both_triangles(MatRef<double> PAIRS, MatRef<const double> SAVE, int n, bool from_lower) {
    double largest = 0.0;
    restore_both_triangles(PAIRS, SAVE, n, from_lower, largest);
}

}  // namespace quor
