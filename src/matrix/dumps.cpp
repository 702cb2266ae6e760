#include "matrix/dumps.h"

#include <cmath>
#include <string>

#include "matrix/allerr.h"
#include "matrix/views.h"
#include "platform/number_text.h"

namespace quor {

namespace {

constexpr int kBlockColumns = 9;

// The two lines that open a block of columns first..last.
void block_header(Io& io, int first, int last) {
    io.log(ff(" "));
    io.log(dump_header_line(first, last));
}

// Lists rows 1..NR in blocks; cell(i, j, block_first) gives the 7-column text
// of element (i, j); start_block(first) runs before the rows of each block.
template <class Cell, class StartBlock>
void list_blocks(Io& io, int NR, int NC, Cell cell, StartBlock start_block) {
    for (int first = 1; first <= NC;) {
        int last = (NC - first > kBlockColumns - 1) ? first + kBlockColumns - 1 : NC;
        block_header(io, first, last);
        start_block();
        for (int i = 1; i <= NR; ++i) {
            std::string line = fmt_int(i, 5) + " ";
            for (int j = first; j <= last; ++j) {
                if (j > first) line += ' ';
                line += cell(i, j);
            }
            io.log(line);
        }
        first = last + 1;
    }
}

// How a row (or a vector element) is shown: its digit count, the power of ten
// it is rescaled by (0: not rescaled), the direction, and the decimals.
struct Scale {
    int ndig = 0;
    int k = 0;
    bool divide = false;
    int decimals = 0;
};

// M: the largest magnitude; neg: a value below 0; carried: the digit count
// carried from the row before, replaced by this row's.
template <class T>
Scale scale_for(T M, bool neg, int& carried) {
    Scale s;
    if (M == T(0)) {
        s.ndig = carried;
    } else {
        s.ndig = static_cast<int>(std::trunc(std::log10(M))) + 1;
    }
    if (neg) s.ndig += 1;
    carried = s.ndig;
    if (s.ndig > 9) {
        s.k = s.ndig - 9;
        s.divide = true;
    } else if (s.ndig < -9) {
        s.k = -s.ndig - 9;
        s.divide = false;
    }
    int d = s.ndig < 9 ? 6 - s.ndig : (neg ? 1 : 0);
    s.decimals = d > 9 ? 9 : (d < 0 ? 0 : d);
    return s;
}

template <class T>
T rescaled(T v, const Scale& s) {
    if (s.k == 0) return v;
    T p = std::pow(T(10), static_cast<T>(s.k));
    return s.divide ? v / p : v * p;
}

std::string note_line(int i, const Scale& s) {
    return " Row #" + fmt_int(i, 4) + (s.divide ? " divided by 10^" : " multiplied by 10^") + fmt_int(s.k, 2) +
           " for legibility.";
}

// Magnitude and sign of one value: values that are not numbers or infinite
// do not count toward the magnitude.
template <class T>
void take_value(T x, T& M, bool& neg) {
    if (std::isfinite(x) && std::fabs(x) > M) M = std::fabs(x);
    if (x < T(0)) neg = true;
}

template <class T>
void scaled_dump(Io& io, MatRef<const T> X, int NR, int NC, int LD) {
    X = with_ld(X, LD);
    if (NC < 1) return;
    // The magnitude and sign of every row over all its columns, found once:
    // each block takes the same decisions from them.
    Vec<T> rowmax;
    Vec<bool> rowneg;
    int st = rowmax.allocate(NR > 0 ? NR : 0);
    if (st == ALLOC_OK) st = rowneg.allocate(NR > 0 ? NR : 0);
    if (st != ALLOC_OK) {
        bool own = false;
        ALLERR(io, st, own, "matrix dump");
        return;
    }
    for (int i = 1; i <= NR; ++i) {
        T M = T(0);
        bool neg = false;
        for (int j = 1; j <= NC; ++j) take_value(X(i, j), M, neg);
        rowmax(i) = M;
        rowneg(i) = neg;
    }
    int carried = 4;
    int scaled_row = 0;
    Scale scale;
    auto cell = [&](int i, int j) {
        if (scaled_row != i) {
            scale = scale_for(rowmax(i), rowneg(i), carried);
            scaled_row = i;
        }
        return fmt_fixed(static_cast<double>(rescaled(X(i, j), scale)), 7, scale.decimals);
    };
    auto start_block = [&] {
        carried = 4;
        scaled_row = 0;
    };
    list_blocks(io, NR, NC, cell, start_block);
    // Every block takes the same decisions, so one more pass gives the notes.
    carried = 4;
    for (int i = 1; i <= NR; ++i) {
        Scale s = scale_for(rowmax(i), rowneg(i), carried);
        if (s.k != 0) io.log(note_line(i, s));
    }
}

}  // namespace

std::string dump_header_line(int first, int last) {
    std::string text(7, ' ');
    for (int c = first; c <= last; ++c) text += fmt_int(c, 4) + "    ";
    return ff(pad_right(text, 79));
}

void MATDUMP(Io& io, MatRef<const double> X, int NR, int NC, int LD) {
    X = with_ld(X, LD);
    list_blocks(
        io, NR, NC, [&](int i, int j) { return fmt_fixed(X(i, j), 7, 4); }, [] {});
}

void REALMATDUMP(Io& io, MatRef<const double> X, int NR, int NC, int LD) { scaled_dump(io, X, NR, NC, LD); }

void REALMATDUMP4(Io& io, MatRef<const float> X, int NR, int NC, int LD) { scaled_dump(io, X, NR, NC, LD); }

void INT7MATDUMP(Io& io, MatRef<const int> X, int NR, int NC, int LD) {
    X = with_ld(X, LD);
    list_blocks(
        io, NR, NC, [&](int i, int j) { return fmt_int(X(i, j), 7); }, [] {});
}

void ZMATDUMP(Io& io, MatRef<const double> X, int NR, int NC, int LD) {
    X = with_ld(X, LD + 1);
    list_blocks(
        io, NR, NC, [&](int i, int j) { return fmt_fixed(X(i + 1, j + 1), 7, 4); }, [] {});
}

void REALVECDUMP(Io& io, VecRef<const double> X, int N) {
    io.log(ff(" "));
    io.log(ff("Position\tValue"));
    auto scale_of = [&](int i, int& carried) {
        double M = 0.0;
        bool neg = false;
        take_value(X(i), M, neg);
        return scale_for(M, neg, carried);
    };
    int carried = 4;
    for (int i = 1; i <= N; ++i) {
        Scale s = scale_of(i, carried);
        int d = s.decimals;
        if (d == 9 && X(i) < 0.0) d = 8;
        io.log("  " + fmt_int(i, 5) + "     " + fmt_fixed(rescaled(X(i), s), 10, d));
    }
    carried = 4;
    for (int i = 1; i <= N; ++i) {
        Scale s = scale_of(i, carried);
        if (s.k != 0) io.log(note_line(i, s));
    }
}

}  // namespace quor
