/*
 * Turns matrices into fixed-width text lines for the run log, the window or both. Each printer
 * re-views its input with the row capacity that applies and clips its counts to the storage before
 * formatting. INTMATDUMP and LOGMATDUMP share pattern_print, which writes the rulers and calls
 * back for each row's text, so ruler positions and row layouts must change together. MAT4DUMP and
 * BIMATDUMP split wide tables into column blocks, each under its own header.
 */
#include "matrix/table_prints.h"

#include <algorithm>
#include <string>

#include "console/number_words.h"
#include "matrix/dumps.h"
#include "matrix/views.h"
#include "platform/number_text.h"

namespace quor {

namespace {

constexpr int kBlockColumns = 9;
constexpr int kPatternLine = 105;  // the row text of LOGMATDUMP

// A single digit, or an asterisk for a value outside 0..9.
char one_digit(long long v) { return v >= 0 && v <= 9 ? static_cast<char>('0' + v) : '*'; }

// One line of a cross table: the 5-column head, "|", a blank, then per
// column the text of cell(c) and its ending.
template <class Cell>
std::string table_line(const std::string& head, int first, int last, Cell cell) {
    std::string line = head + "| ";
    for (int c = first; c <= last; ++c) line += cell(c) + "|";
    return line;
}

// The tens, units and dash rulers of the pattern prints, each as long as the
// rows they stand over: the digits of column j at position 2j + 2.
struct Rulers {
    std::string tens, units, dashes;
};

Rulers pattern_rulers(int NC, bool SHOWGP) {
    // Three characters for the row number and bar, two per column, and two more for GP: 10 columns
    // give 23, or 25 with groups.
    const int length = SHOWGP ? 2 * NC + 5 : 2 * NC + 3;
    Rulers r{std::string(static_cast<std::size_t>(length), ' '), std::string(static_cast<std::size_t>(length), ' '),
             std::string(static_cast<std::size_t>(length), '-')};
    r.units[2] = '|';
    for (int j = 1; j <= NC; ++j) {
        const std::size_t at = static_cast<std::size_t>(2 * j + 1);  // position 2j + 2
        // Column 12 gets 2 here and 1 in the tens ruler, both at index 25; hundreds are dropped,
        // so column 100 reads 00.
        r.units[at] = static_cast<char>('0' + j % 10);
        if (j >= 10) r.tens[at] = static_cast<char>('0' + (j / 10) % 10);
    }
    if (SHOWGP) {
        r.units[static_cast<std::size_t>(2 * NC + 3)] = 'G';
        r.units[static_cast<std::size_t>(2 * NC + 4)] = 'P';
    }
    return r;
}

// The rulers of INTMATDUMP and LOGMATDUMP, then row(i) for each row; every
// line to the window (SCREEN) or to the run log.
template <class T, class Row>
void pattern_print(Io& io, MatRef<const T> X, int LD, int NR, int NC, bool SHOWGP, VecRef<const int> GROUP, bool SCREEN,
                   Row row) {
    X = with_ld(X, LD);
    const int nc = std::min(NC, X.ncd());
    // GROUP is read only with SHOWGP, so only then does its size limit the rows.
    const int nr = std::clamp(NR, 0, SHOWGP ? std::min(X.ld(), GROUP.size()) : X.ld());
    // Has to precede pattern_rulers, where a negative count could turn into a huge string length.
    if (nc < 1) return;
    auto out = [&](const std::string& line) { SCREEN ? io.window(line) : io.log(line); };
    const Rulers r = pattern_rulers(nc, SHOWGP);
    if (nc > 9) out(ff(r.tens));
    out(ff(r.units));
    out(ff(r.dashes));
    for (int i = 1; i <= nr; ++i) out(row(X, i, nc));
}

}  // namespace

void MAT4DUMP(Io& io, MatRef<const double> X, MatRef<const double> Y, MatRef<const double> Z, MatRef<const double> W,
              int R1, int R2, int C1, int C2, bool SHOWEXP, bool SHOWROW, bool SHOWCOL) {
    const int rows = std::max(R2 - R1 + 1, 0);
    int columns = C2 - C1 + 1;
    auto view = [&](MatRef<const double>& m, bool read) {
        m = with_ld(m, rows);
        // A table that is not printed must not narrow the columns. With zero rows with_ld can
        // leave a view without columns, so the limit is skipped and the headers still print.
        if (read && rows > 0) columns = std::min(columns, m.ncd());
    };
    view(X, true);
    view(Y, SHOWEXP);
    view(Z, SHOWROW);
    view(W, SHOWCOL);
    for (int first = C1; first <= C1 + columns - 1;) {
        const int last = std::min(first + kBlockColumns - 1, C1 + columns - 1);
        // Three columns give 30 dashes, 31 with the blank from ff, as long as a row: 7 for head,
        // bar and blank, then 8 per column.
        const std::string dash = ff(std::string(static_cast<std::size_t>(8 * (last - first + 1) + 6), '-'));
        const std::string header = dump_header_line(first, last);
        io.log(ff(" "));
        io.log(header);
        io.window(ff(" "));
        io.window(header);
        io.log_window(dash);
        for (int r = R1; r <= R2; ++r) {
            auto cells = [&](MatRef<const double> m, int width, const char* sign) {
                // Copies m, width and sign because the returned lambda outlives the call to cells
                // that holds them.
                return [&, m, width, sign](int c) { return fmt_fixed(m(r - R1 + 1, c - C1 + 1), width, 2) + sign; };
            };
            io.log_window(table_line(fmt_int(r, 5), first, last, cells(X, 7, "")));
            if (SHOWEXP) io.log_window(table_line("Expct", first, last, cells(Y, 7, "")));
            if (SHOWROW) io.log_window(table_line("% Row", first, last, cells(Z, 6, "%")));
            if (SHOWCOL) io.log_window(table_line("% Col", first, last, cells(W, 6, "%")));
            io.log_window(dash);
        }
        first = last + 1;
    }
}

void INTMATDUMP(Io& io, MatRef<const int> X, int LD, int NR, int NC, bool SHOWGP, VecRef<const int> GROUP,
                bool SCREEN) {
    pattern_print(io, X, LD, NR, NC, SHOWGP, GROUP, SCREEN, [&](MatRef<const int> x, int i, int nc) {
        std::string line = " " + fmt_int(i, 2) + "|";
        for (int j = 1; j <= nc; ++j) {
            line += one_digit(x(i, j));
            line += ' ';
        }
        if (SHOWGP) line += one_digit(GROUP(i));
        return line;
    });
}

void LOGMATDUMP(Io& io, MatRef<const bool> X, int LD, int NR, int NC, bool SHOWGP, VecRef<const int> GROUP,
                bool SCREEN) {
    pattern_print(io, X, LD, NR, NC, SHOWGP, GROUP, SCREEN, [&](MatRef<const bool> x, int i, int nc) {
        // Beyond 50 columns the text grows so that the two-character group field at 2 * nc + 3
        // still fits.
        std::string text(static_cast<std::size_t>(std::max(kPatternLine, 2 * nc + 5)), ' ');
        text.replace(0, 2, fmt_int(i, 2));
        for (int j = 1; j <= nc; ++j) text[static_cast<std::size_t>(2 * j + 1)] = x(i, j) ? '1' : '.';
        if (SHOWGP) text.replace(static_cast<std::size_t>(2 * nc + 3), 2, fmt_int(GROUP(i), 2));
        return " " + text;
    });
}

void BIMATDUMP(Io& io, MatRef<const int> X, int NR, int NC, int LD, bool SPACED) {
    X = with_ld(X, LD);
    const int nc = std::min(NC, X.ncd());
    const int nr = std::clamp(NR, 0, X.ld());
    // Both widths fill 202 characters, since a spaced column takes two.
    const int width = SPACED ? 101 : 202;
    int digits = 1;
    // Counts the decimal digits of nc, capped at 6: 250 passes 10 and 100 and gives 3.
    for (long long p = 10; digits < 6 && nc >= p; p *= 10) ++digits;
    for (int s = 1; s <= nc;) {
        // 250 unspaced columns print as 1..202 and 203..250; comparing the columns left avoids
        // overflow in s + width - 1.
        const int e = nc - s + 1 > width ? s + width - 1 : nc;
        io.log(ff(" "));
        for (int t = digits; t >= 1; --t) {
            // Four blanks and the one from ff match the row head, four characters of number and
            // the bar.
            std::string text(4, ' ');
            for (int c = s; c <= e; ++c) {
                text += one_digit(DIGIT(c, t));
                if (SPACED) text += ' ';
            }
            io.log(ff(pad_right(text, 220)));
        }
        for (int i = 1; i <= nr; ++i) {
            std::string line = fmt_int(i, 4) + "|";
            for (int c = s; c <= e; ++c) {
                line += one_digit(X(i, c));
                if (SPACED) line += ' ';
            }
            io.log(line);
        }
        s = e + 1;
    }
}

}  // namespace quor
