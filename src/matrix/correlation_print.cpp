/*
 * Turns a square table into labelled text, a block of up to nine columns at a time and, within it,
 * pages of up to nine rows. DUMPCORR builds a CorrPrint in stages: work copies, labels, layout,
 * the mirrored table and its p-values, then the division by a power of ten. Only after that does
 * it print, since the formatting methods read the table, labels and layout as they find them. One
 * first-row flag passes through all the blocks, and pauses fall only where more output follows.
 */
#include "matrix/correlation_print.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "console/prompts.h"
#include "console/text.h"
#include "matrix/allerr.h"
#include "matrix/line_forms.h"
#include "matrix/square_transforms.h"
#include "platform/number_text.h"

namespace quor {

namespace {

constexpr int kPageRows = 9;
constexpr int kBlockColumns = 9;
constexpr int kLabelLength = 8;
const char* const kOperation = "print corr";

enum class Layout { Correlation, ChiSquare, Wide };

// One print: the table as shown, its p-values, labels and layout.
struct CorrPrint {
    Io& io;
    int n;
    Mat<double> table;  // the copy printed, n x n
    Mat<double> pmat;   // the p-values, n x n, when given
    bool havep;
    VecRef<const bool> ignore;
    std::vector<std::string> labels;  // 8 characters each, n of them
    Layout layout = Layout::Correlation;

    // An index past the end of the list counts as not ignored, so a short or empty list is
    // accepted.
    bool ignored(int i) const { return i <= ignore.size() && ignore(i); }
    std::string value(double v) const {
        if (layout == Layout::Correlation) return fmt_fixed(v, 7, 3);
        return fmt_fixed(v, 8, layout == Layout::Wide ? 0 : 2);
    }
    std::string column_label(int j) const;
    std::string row_line(int i, int first, int last) const;
    std::string p_line(int i, int first, int last) const;
    int dashes(int b) const { return (layout == Layout::Correlation ? 9 : 12) * b + 10; }
    void pause();
    void print_block(int first, int last, bool& first_row);
};

std::string CorrPrint::column_label(int j) const {
    const std::string& label = labels[static_cast<std::size_t>(j - 1)];
    if (!ignored(j)) return label + "  ";
    // The name is cut to its trimmed length so that the closing bracket touches it, then padded to
    // the same 10 characters an unbracketed heading takes.
    return pad_right("[" + label.substr(0, static_cast<std::size_t>(trimmed_length(label, kLabelLength))) + "]", 10);
}

// The brackets take two characters, and each layout makes room for them differently. ChiSquare
// drops the two blanks after the label (10 characters either way), Wide cuts the label to 6 (8
// either way), and Correlation moves the blank before each value behind it, so a column stays 10
// characters wide.
std::string CorrPrint::row_line(int i, int first, int last) const {
    const std::string& label = labels[static_cast<std::size_t>(i - 1)];
    const bool bracket = ignored(i);
    std::string line;
    if (bracket)
        line = "[" + (layout == Layout::Wide ? label.substr(0, 6) : label) + "]";
    else
        line = label + (layout == Layout::ChiSquare ? "  " : "");
    for (int j = first; j <= last; ++j) {
        const std::string v = value(table(i, j));
        if (layout != Layout::Correlation)
            line += v + " ";
        else
            line += bracket ? v + "   " : " " + v + "  ";
    }
    return line;
}

// The gaps match the column step of row_line: 3 + 7 = 10 characters in the Correlation layout, 2 +
// 7 = 9 in the others. In the Correlation layout this puts the decimal point of a p-value under
// that of an unbracketed row's value.
std::string CorrPrint::p_line(int i, int first, int last) const {
    const bool correlation = layout == Layout::Correlation;
    std::string line = correlation ? "  p-val:" : "  p-val: ";
    for (int j = first; j <= last; ++j) line += (correlation ? "   " : "  ") + fmt_fixed(pmat(i, j), 7, 5);
    return line;
}

void CorrPrint::pause() {
    io.window(ff(" "));
    io.window(ff("Press <CR> to continue"));
    io.window(ff(" ? "));
    (void)io.read_line();
}

// The heading is written once per block, not again for each page of rows. With n = 20 the pages
// are rows 1-9, 10-18 and 19-20; the method pauses after the first two and leaves the pause
// between blocks to DUMPCORR.
void CorrPrint::print_block(int first, int last, bool& first_row) {
    std::string heading = "__________";
    for (int j = first; j <= last; ++j) heading += column_label(j);
    io.window_log(heading + " ");
    io.log("");
    for (int top = 1; top <= n;) {
        const int bottom = std::min(top + kPageRows - 1, n);
        io.window(ff(" "));
        for (int i = top; i <= bottom; ++i) {
            // The flag belongs to the caller and outlives the block, so only the very first row of
            // the whole table goes without a dashed line above it.
            if (!first_row) io.window_log(ff(std::string(static_cast<std::size_t>(dashes(last - first + 1)), '-')));
            first_row = false;
            io.log_window(row_line(i, first, last));
            if (havep && !ignored(i)) io.log_window(p_line(i, first, last));
        }
        if (bottom < n) pause();
        top = bottom + 1;
    }
}

// The labels of the chosen variables, "Constant" for one missing with PDIFF,
// and the row number for any still missing. False when they were not n.
bool collect_labels(VecRef<const bool> IVDO, VecRef<const std::string> VARNAME, int NVARS, bool PDIFF, int n,
                    std::vector<std::string>& labels) {
    // The count is held to the shorter of the two lists, so neither is read past its end; a
    // negative NVARS gives no names.
    const int names = std::clamp(NVARS, 0, std::min(IVDO.size(), VARNAME.size()));
    for (int i = 1; i <= names; ++i)
        if (IVDO(i)) labels.push_back(fixed_text(VARNAME(i), kLabelLength));
    if (PDIFF && static_cast<int>(labels.size()) == n - 1) labels.push_back(fixed_text("Constant", kLabelLength));
    const bool complete = static_cast<int>(labels.size()) == n;
    // The number is the position in the table: with 3 labels for n = 5 the loop adds Var#4 and
    // Var#5. Labels beyond n stay in the list but are not printed.
    while (static_cast<int>(labels.size()) < n)
        labels.push_back(fixed_text("Var#" + std::to_string(labels.size() + 1), kLabelLength));
    return complete;
}

// The largest finite magnitude above the diagonal (0 for a table of one row).
double largest_magnitude(MatRef<const double> CORRS, int n) {
    double big = 0.0;
    // Values that are not finite are passed over; otherwise one infinity would decide the layout
    // and the power for the whole table.
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (std::isfinite(CORRS(i, j))) big = std::max(big, std::fabs(CORRS(i, j)));
    return big;
}

}  // namespace

void DUMPCORR(Io& io, const CorrelationPrintArgs& a) {
    const MatRef<const double> CORRS = a.CORRS;
    const bool HAVEP = a.HAVEP, CHISQ = a.CHISQ, LOGODDS = a.LOGODDS, PDIFF = a.PDIFF;
    // The order is held to what the CORRS view really has, and everything below uses this n
    // instead of NV. With n = 0 the titles still appear but no block does.
    CorrPrint p{io, std::clamp(a.NV, 0, std::min(CORRS.ld(), CORRS.ncd())), {}, {}, HAVEP, a.IGNORE, {}};
    bool own = false;
    int st = HAVEP ? p.pmat.allocate(p.n, p.n) : ALLOC_OK;
    if (st == ALLOC_OK) st = p.table.allocate(p.n, p.n);
    if (st != ALLOC_OK) return ALLERR(io, st, own, kOperation);
    const bool complete = collect_labels(a.IVDO, a.VARNAME, a.NVARS, PDIFF, p.n, p.labels);
    const double big = largest_magnitude(CORRS, p.n);
    const bool scaled = big > 9999999.0;
    // Truncating the base-10 logarithm plus one gives the digit count: 12345678 has logarithm
    // 7.09, so the power is 8 and the value becomes 0.123. The logarithm is taken only when scaled
    // is true, so big is never zero there.
    const int power = scaled ? static_cast<int>(std::log(big) / 2.302585092994046 + 1.0) : 0;
    // Two decimals in 8 columns hold at most 99999.99, hence the change to no decimals above
    // 99999. A table above 9999999 is divided first and so goes back to two decimals. PDIFF alone
    // keeps the Correlation layout.
    if (CHISQ || LOGODDS) p.layout = big > 99999.0 && big < 9999999.0 ? Layout::Wide : Layout::ChiSquare;
    for (int j = 1; j <= p.n; ++j) {
        for (int i = 1; i < j; ++i) p.table(i, j) = CORRS(i, j);
        p.table(j, j) = 1.0;
    }
    if (!complete) io.log(ff("ERROR AT DUMPCORR"));
    mirror_down(p.table, p.n);
    // The expected length follows from the clamped order, 6 values for n = 4. The diagonal is not
    // part of the line, so this call does not set it.
    if (HAVEP) LIN2MAT(io, p.pmat, p.n, p.n, p.n, a.PLINE, a.PRINTP, true, false, p.n * (p.n - 1) / 2);
    if (scaled) {
        // This runs after the mirroring, so both triangles are divided, and the 1.0 on the
        // diagonal with them. The p-values are left alone, as the note under the table says.
        const double divisor = std::pow(10.0, power);
        for (int j = 1; j <= p.n; ++j)
            for (int i = 1; i <= p.n; ++i) p.table(i, j) /= divisor;
    }
    io.window_log(ff(CHISQ     ? "*** Chi-Squares ***"
                     : LOGODDS ? "*** Log-Odds Ratios ***"
                     : PDIFF   ? "*** P-values of Differences ***"
                               : "*** CORRELATION MATRIX ***"));
    io.window_log(ff("  "));
    bool first_row = true;
    for (int first = 1; first <= p.n;) {
        const int last = std::min(first + kBlockColumns - 1, p.n);
        p.print_block(first, last, first_row);
        if (last < p.n) p.pause();
        first = last + 1;
    }
    if (scaled) {
        io.log_window(ff(" "));
        io.log_window(" NOTE:  Values (other than p) divided by the " + fmt_fixed(power, 2, 0) +
                      "th power of 10 for ease of display.");
    }
    if (HAVEP && (st = p.pmat.release()) != ALLOC_OK) ALLERR(io, st, own, kOperation);
    LINES(io, 3);
}

}  // namespace quor
