/*
 * Goes once through the records of an open polytomous pattern file, tallies the range and the
 * categories of each item, then reports on them. POLYSCAN sets the starting values before
 * read_all, because the tallies only widen from there. The file is then rewound so that the data
 * can be read again, and the reports follow only when both steps succeed. Scan holds references to
 * the caller's IERR and NPAT, so its methods change them directly.
 */
#include "files/pattern_scan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "files/free_format.h"
#include "files/pattern_limits.h"
#include "files/read_values.h"
#include "platform/number_text.h"

namespace quor {

// The cut comes before the comparison, so 2147483647.9 still fits and -0.5 gives 0. NaN fails both
// comparisons, which the negated test turns into a refusal; out is then left alone.
bool item_value(double v, std::int32_t& out) {
    v = std::trunc(v);
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

namespace {

// The minimum every item starts from. When no record is read it stays, and the range is reported
// as 1000 to 0.
constexpr int NO_CATEGORY_YET = 1000;

struct Scan {
    Io& io;
    TextFileReader& file;
    VecRef<std::int32_t> MAXJ;
    int NITEMS;
    bool& IERR;
    int& NPAT;
    int FORM;
    bool GROUPS;
    int LOGKIND;
    std::vector<int> minj{};
    std::vector<std::array<bool, POLY_CATEGORIES + 1>> seen{};  // seen[i][c], c = 1..3

    bool read_all();
    void report_ranges();
    void check_combinations();
    void check_recodes();
    int cells() const;
};

// False after a record that cannot be read.
bool Scan::read_all() {
    const bool crosstabs = FORM == 5 || FORM == 6;
    const int first_item = crosstabs ? 3 : 0;
    const int count = crosstabs ? 3 + NITEMS : NITEMS + (GROUPS ? 2 : 1);
    std::vector<double> values;
    std::vector<std::int32_t> record(static_cast<std::size_t>(NITEMS));
    for (;;) {
        const FreeRecord got = read_free_record(file, count, values);
        if (got == FreeRecord::end || got == FreeRecord::cut_short) return true;
        if (got != FreeRecord::ok) return false;
        // The whole record is converted before anything is tallied, so a record that fails leaves
        // NPAT, MAXJ, minj and seen as they were.
        for (int i = 1; i <= NITEMS; ++i) {
            // As the reading after the scan takes it (it counts such values).
            int uncounted = 0;
            // NaN or 1e200 becomes -99 here and is no read error, but it pulls the minimum below
            // 1, so check_recodes refuses the item.
            double v = value_as_read(values[static_cast<std::size_t>(first_item + i - 1)], uncounted);
            // Rounding to single precision comes before the cut: 2.99999999 gives 3 in form 6 but
            // 2 in form 5.
            if (FORM == 6) v = static_cast<float>(v);
            if (!item_value(v, record[static_cast<std::size_t>(i - 1)])) return false;
        }
        ++NPAT;
        for (int i = 1; i <= NITEMS; ++i) {
            const std::size_t at = static_cast<std::size_t>(i - 1);
            const std::int32_t c = record[at];
            minj[at] = std::min(minj[at], c);
            MAXJ(i) = std::max(MAXJ(i), c);
            if (c >= 1 && c <= POLY_CATEGORIES) seen[at][static_cast<std::size_t>(c)] = true;
        }
    }
}

void Scan::report_ranges() {
    for (int i = 1; i <= NITEMS; ++i) {
        const std::string line = " Variable " + fmt_int(i, 2) + " read as going from " +
                                 fmt_int(minj[static_cast<std::size_t>(i - 1)], 3) + " to " + fmt_int(MAXJ(i), 3) +
                                 ".";
        io.window(line);
        if (LOGKIND == 2 || LOGKIND == 3) io.log(line);
    }
}

void Scan::check_combinations() {
    double combinations = 1.0;
    for (int i = 1; i <= NITEMS; ++i) combinations *= MAXJ(i) - minj[static_cast<std::size_t>(i - 1)] + 1.0;
    // Ranges 1 to 2 and 1 to 3 give 2 * 3 = 6, so either 5 or 7 lines bring the warning. It leaves
    // IERR alone.
    if (combinations == NPAT) return;
    const std::string shown =
        std::fabs(combinations) < 1e15 ? fmt_int(std::llround(combinations), 10) : std::string(10, '*');
    io.window(" " + shown + " possible combinations; only " + fmt_int(NPAT, 10) + " lines read.");
    io.window(ff("Zero cells not included, or need for recode.."));
    io.window(ff("Check results carefully"));
    if (LOGKIND == 3) {
        io.window(ff("VELMIK assumes that ommitted cells are zero freq."));
        io.window(ff("Convert to square table will fail."));
    }
    if (LOGKIND == 1 || LOGKIND == 2) {
        io.log(ff("Zero cells not included, or need for recode.."));
        io.log(ff("Look out for problems!!!"));
    }
}

// An item needs recoding unless its categories are exactly 1 .. its largest,
// within the three the scan keeps.
void Scan::check_recodes() {
    for (int i = 1; i <= NITEMS; ++i) {
        const int lo = minj[static_cast<std::size_t>(i - 1)];
        bool recode = lo != 1;
        // The limit is tested before seen is indexed, which keeps c inside the array. With
        // categories 1 and 3 only, the loop stops at c = 2.
        for (int c = lo; !recode && c <= MAXJ(i); ++c)
            recode = c > POLY_CATEGORIES || !seen[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(c)];
        if (!recode) continue;
        io.window(" Need to recode variable " + fmt_int(i, 3) + "--this routine not made");
        IERR = true;
    }
}

int Scan::cells() const {
    long long product = 1;
    for (int i = 1; i <= NITEMS; ++i) {
        // The product is within 32 bits before each step, so the next multiplication cannot
        // overflow a long long; a larger result is held at the 32-bit maximum.
        product *= MAXJ(i);
        if (product > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<int>(product);
}

}  // namespace

void POLYSCAN(Io& io, TextFileReader& file, VecRef<std::int32_t> MAXJ, int NITEMS, bool& IERR, int& NPAT,
              int& NCELLS, int FORM, bool GROUPS, int LOGKIND) {
    IERR = false;
    NPAT = 0;
    const int room = std::min(PATTERN_ITEMS, MAXJ.size());
    if (NITEMS < 1 || NITEMS > room) {
        io.window(items_limit_line(room));
        IERR = true;
        return;
    }
    io.window(ff("Scanning data....."));
    Scan s{io, file, MAXJ, NITEMS, IERR, NPAT, FORM, GROUPS, LOGKIND};
    s.minj.assign(static_cast<std::size_t>(NITEMS), NO_CATEGORY_YET);
    s.seen.assign(static_cast<std::size_t>(NITEMS), {});
    for (int i = 1; i <= NITEMS; ++i) MAXJ(i) = 0;
    // A failed rewind counts as a read error, since the file could not be read a second time.
    // NCELLS is not set on this path.
    if (!s.read_all() || !file.rewind()) {
        io.window(ff("ERROR reading data!!!"));
        IERR = true;
        file.close();
        return;
    }
    s.report_ranges();
    s.check_combinations();
    s.check_recodes();
    NCELLS = s.cells();
}

}  // namespace quor
