// Small matrices for the matrix tests.
#pragma once

#include <initializer_list>

#include "core/mat.h"

namespace quor {

// ld x ncd storage whose element (i, j) is 10 * i + j.
template <class T = double>
Mat<T> numbered(int ld, int ncd) {
    Mat<T> m(ld, ncd);
    for (int j = 1; j <= ncd; ++j)
        for (int i = 1; i <= ld; ++i) m(i, j) = static_cast<T>(10 * i + j);
    return m;
}

// ld x nc storage whose leading nr x nc block holds the values, row by row.
inline Mat<double> by_rows(int ld, int nr, int nc, std::initializer_list<double> values) {
    Mat<double> m(ld, nc);
    auto it = values.begin();
    for (int i = 1; i <= nr; ++i)
        for (int j = 1; j <= nc; ++j) m(i, j) = *it++;
    return m;
}

// One row of storage per row given, ncd columns; each row fills its first columns.
inline Mat<double> rows_of(int ncd, std::initializer_list<std::initializer_list<double>> rows) {
    Mat<double> m(static_cast<int>(rows.size()), ncd);
    int i = 1;
    for (auto& r : rows) {
        int j = 1;
        for (double v : r) m(i, j++) = v;
        ++i;
    }
    return m;
}

}  // namespace quor
