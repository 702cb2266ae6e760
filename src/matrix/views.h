// Addressing a caller's matrix with the row capacity the routine is given.
//
// The routines of the toolkit take a view of the caller's storage together
// with its declared row capacity. Element (i, j) lies at (j - 1) * LD + i of
// that storage, whatever leading dimension the view itself was made with, so
// with_ld() re-views the same storage with LD rows. The storage of the view
// stays the bound of every access.
#pragma once

#include <cstddef>

#include "core/mat.h"

namespace quor {

template <class T>
MatRef<T> with_ld(MatRef<T> m, int LD) {
    if (LD == m.ld()) return m;
    if (LD <= 0) return MatRef<T>(m.data(), 0, 0);
    std::ptrdiff_t total = static_cast<std::ptrdiff_t>(m.ld()) * m.ncd();
    return MatRef<T>(m.data(), LD, static_cast<int>(total / LD));
}

}  // namespace quor
