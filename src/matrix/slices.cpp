#include "matrix/slices.h"

#include <algorithm>
#include <cstdint>

#include "matrix/views.h"
#include "platform/number_text.h"

namespace quor {

namespace {

// Copies the rows that next() names (0 when there are no more), in that
// order, into Y, stopping with the overflow report at the first row that
// finds Y full.
template <class NextRow>
void copy_selected(Io& io, MatRef<const double> X, MatRef<double> Y, int LDY, int NC, NextRow next, int& NOUT,
                   bool& IERR) {
    IERR = false;
    int copied = 0;
    for (int i = next(); i != 0; i = next()) {
        if (copied >= LDY) {
            // One more match than the block holds: report it and keep the
            // count at the block's capacity.
            io.window_log(ff("OVERFLOW in SLICEMAT--more valids than expected."));
            IERR = true;
            break;
        }
        ++copied;
        for (int j = 1; j <= NC; ++j) Y(copied, j) = X(i, j);
    }
    NOUT = copied;
}

}  // namespace

void SLICEMAT(Io& io, MatRef<const double> X, MatRef<double> Y, int LDX, int LDY, int NR, int NC,
              VecRef<const int> LIST, int VAL, int& NOUT, bool& IERR) {
    const int rows = NR, value = VAL;
    int i = 0;
    auto next = [&] {
        while (++i <= rows)
            if (LIST(i) == value) return i;
        return 0;
    };
    copy_selected(io, with_ld(X, LDX), with_ld(Y, LDY), LDY, NC, next, NOUT, IERR);
}

int UnitRows::build(VecRef<const int> LIST, int NR) {
    const int nr = NR > 0 ? NR : 0;
    rows_ = Vec<int>();
    values_ = Vec<int>();
    starts_ = Vec<int>();
    buckets_ = 0;
    // (selector, row) in one word each, sorted: buckets by selector, rows
    // ascending within a bucket.
    Vec<std::uint64_t> keyed;
    int st = keyed.allocate(nr);
    if (st == ALLOC_OK) st = rows_.allocate(nr);
    if (st != ALLOC_OK) return st;
    for (int i = 1; i <= nr; ++i) {
        auto sel = static_cast<std::uint32_t>(LIST(i)) ^ 0x80000000u;
        keyed(i) = (static_cast<std::uint64_t>(sel) << 32) | static_cast<std::uint32_t>(i);
    }
    std::sort(keyed.data(), keyed.data() + nr);
    int distinct = 0;
    for (int e = 1; e <= nr; ++e)
        if (e == 1 || (keyed(e) >> 32) != (keyed(e - 1) >> 32)) ++distinct;
    st = values_.allocate(distinct);
    if (st == ALLOC_OK) st = starts_.allocate(distinct + 1);
    if (st != ALLOC_OK) {
        rows_ = Vec<int>();
        values_ = Vec<int>();
        return st;
    }
    for (int e = 1; e <= nr; ++e) {
        rows_(e) = static_cast<int>(static_cast<std::uint32_t>(keyed(e)));
        if (e == 1 || (keyed(e) >> 32) != (keyed(e - 1) >> 32)) {
            ++buckets_;
            values_(buckets_) = static_cast<int>(static_cast<std::uint32_t>(keyed(e) >> 32) ^ 0x80000000u);
            starts_(buckets_) = e;
        }
    }
    starts_(buckets_ + 1) = nr + 1;
    return ALLOC_OK;
}

VecRef<const int> UnitRows::rows(int VAL) const {
    const int* first = values_.data();
    const int* last = first + buckets_;
    const int* at = std::lower_bound(first, last, VAL);
    if (at == last || *at != VAL) return VecRef<const int>();
    int b = static_cast<int>(at - first) + 1;
    return VecRef<const int>(rows_.data() + (starts_(b) - 1), starts_(b + 1) - starts_(b));
}

void UnitRows::slice(Io& io, MatRef<const double> X, MatRef<double> Y, int LDX, int LDY, int NC, int VAL, int& NOUT,
                     bool& IERR) const {
    VecRef<const int> unit = rows(VAL);
    int e = 0;
    auto next = [&] { return e < unit.size() ? unit(++e) : 0; };
    copy_selected(io, with_ld(X, LDX), with_ld(Y, LDY), LDY, NC, next, NOUT, IERR);
}

}  // namespace quor
