#include "relations/correlation_function.h"

#include <cmath>
#include <vector>

#include "console/messages.h"
#include "console/variable_by_variable.h"
#include "console/text.h"
#include "matrix/allerr.h"
#include "matrix/copies.h"
#include "matrix/sorts.h"
#include "platform/number_text.h"
#include "relations/distances.h"
#include "relations/pair_steps.h"
#include "stats/descriptive_stats.h"

namespace quor {

namespace {

constexpr int LIST_LINES = 21;
constexpr int MAX_VARIABLES = 28;
constexpr const char* CORR_STEP = "Correlation function";

void no_valid_observations(Io& io, bool& done, bool& IERR) {
    io.log_window(" No valid correlation function observations.");
    done = false;
    IERR = true;
}

}  // namespace

void DO_SINGLE_CORR(Io& io, ChooserMemory& choosers, bool& HAVESINGLE, int NPAIRED, MatRef<double> GAM,
                    MatRef<double> SAVEGAM, double XMISS, int NV, int FTYPE, VecRef<std::string> VARNAME,
                    VecRef<std::string> SAVE_NAME, MatRef<const double> VARS, bool SHOWPAIRS, bool USEMASK,
                    VecRef<const bool> DOGROUP, int& NMISSPAIR, VecRef<const std::int32_t> GPID, bool TIMEMODE,
                    VecRef<const double> TIME, VecRef<double> VEC_NOW, bool& IERR) {
    if (!pairs_fit(io, NPAIRED, {room_of(GAM), room_of(SAVEGAM), VEC_NOW.size()}, IERR)) {
        HAVESINGLE = false;
        return;
    }
    if (HAVESINGLE) {
        restore_both_triangles(GAM, SAVEGAM, NPAIRED, false);
        return;
    }
    int k = 0;
    if (!choose_variable(io, choosers, VARNAME, NV, "slope", false, k, IERR)) return;
    HAVESINGLE = true;
    SAVE_NAME(6) = pad_right(VARNAME(k), 8);
    if (SHOWPAIRS) {
        io.log(ff(" Computations for single correlation function"));
        io.log(ff(TIMEMODE ? "   Gp1   Time 1  Gp2   Time 2  V1         V2       Corr"
                           : "   Gp1   Gp2     V1         V2       Corr"));
    }
    const bool all_units = !USEMASK;
    int pairs = 0, missing = 0;
    for (int i = 1; i <= NPAIRED; ++i) {
        if (!all_units && !DOGROUP(i)) continue;
        const double a = VARS(k, i);
        VEC_NOW(i) = a;
        for (int j = i + 1; j <= NPAIRED; ++j) {
            if (!all_units && !DOGROUP(j)) continue;
            ++pairs;
            const double b = VARS(k, j);
            double c;
            if (a == XMISS || b == XMISS) {
                c = XMISS;
                ++NMISSPAIR;
                ++missing;
            } else if (FTYPE == 1) {
                c = (1.0 + a * b) / (std::sqrt(a * a + 1.0) * std::sqrt(b * b + 1.0));
            } else if (FTYPE == 2) {
                c = 1.0 - std::fabs(a - b) * 0.5;
            } else {
                io.log_window(" Specify function for single vector");
                c = XMISS;
                ++NMISSPAIR;
                ++missing;
            }
            if (std::isnan(c)) {
                report_nan_pair(io, GPID, i, j, IERR);
                HAVESINGLE = false;
                return;
            }
            GAM(i, j) = c;
            GAM(j, i) = c;
            SAVEGAM(i, j) = c;
            if (SHOWPAIRS) {
                std::string line = " " + fmt_int(GPID(i), 4) + " ";
                if (TIMEMODE)
                    line += fmt_fixed(TIME(i), 8, 2) + " " + fmt_int(GPID(j), 4) + fmt_fixed(TIME(j), 8, 2) + " ";
                else
                    line += fmt_int(GPID(j), 4);
                io.log(line + fmt_fixed(a, 10, 2) + " " + fmt_fixed(b, 10, 2) + " " + "    " + fmt_fixed(c, 6, 4));
            }
        }
    }
    if (missing == pairs) {
        no_valid_observations(io, HAVESINGLE, IERR);
        return;
    }
    io.log_window(" " + fmt_int(NMISSPAIR, 5) + " out of " + fmt_int(pairs, 8) + " possible pairs had missing values.");
}

namespace {

// Everything DO_MULT_CORR works with, so that its steps can be told one by
// one: the choice of the variables, their standardised values, the profile
// norms, and the percentile form or the pair form over the pairs.
struct MultCorr {
    Io& io;
    ChooserMemory& choosers;
    bool& HAVEMULT;
    int NPAIRED;
    MatRef<double> GAM, SAVEGAM;
    double XMISS;
    bool& CLEARED;
    bool BYWORDS;  // the variables typed by name, or else asked about one by one
    bool CHOOSEFLAG;
    bool HASNAMES;
    VecRef<const std::string> CAPSNAME;
    int NV;
    VecRef<std::string> VARNAME;
    MatRef<const double> VARS;
    bool SHOWPAIRS;
    int& NMISSPAIR;
    VecRef<const std::int32_t> GPID;
    bool PRODUCT;
    VecRef<double> VEC_NOW;
    bool STANDARD, RESCALE, RANKS;
    bool& IERR;

    std::vector<int> chosen{};                         // the chosen variables, in column order
    Mat<double> z{};                                   // their standardised values, variable index first
    Mat<bool> present{};                               // where they are present
    Vec<double> work{}, norm{};                        // a column of VARS; each unit's profile norm
    int valued = 0;                                    // pairs with a value
    double largest = 0.0, smallest = 9999999999999.0;  // of the pair differences

    int nk() const { return static_cast<int>(chosen.size()); }
    void run();
    bool choose();
    bool allocate();
    bool standardise();
    void profile_norms();
    void percentile_form();
    void score_ranks(int c, Mat<double>& records);
    bool pair_sums();
    void min_max_transform();
};

void MultCorr::run() {
    CLEARED = false;
    if (!pairs_fit(io, NPAIRED, {room_of(GAM), room_of(SAVEGAM), VEC_NOW.size()}, IERR)) {
        HAVEMULT = false;
        return;
    }
    if (HAVEMULT) {
        restore_both_triangles(GAM, SAVEGAM, NPAIRED, true);
        return;
    }
    if (!choose() || !allocate() || !standardise()) return;
    HAVEMULT = true;
    if (SHOWPAIRS) io.log(ff(" Gp1   Gp2   sum of squared dist"));
    profile_norms();
    if (RANKS) {
        percentile_form();
        return;
    }
    if (!pair_sums()) return;
    min_max_transform();
    if (valued == 0) no_valid_observations(io, HAVEMULT, IERR);
}

// The variables, typed by name (BYWORDS) or asked about one by one. Only
// the choice counts: the reversal marks are not used.
bool MultCorr::choose() {
    io.both(ff("Choose slopes to use for correlation function"));
    Vec<bool> ivdo(MAX_VARIABLES, false), reverse(MAX_VARIABLES, false);
    bool exit_flag = CHOOSEFLAG;
    int npick = 0;
    if (BYWORDS) {
        bool reuse = false, every = false;
        CHOOSEWORDS(io, choosers, ivdo, NV, HASNAMES, CAPSNAME, exit_flag, 0, reuse, reverse, MAX_VARIABLES, 6, every,
                    LIST_LINES, npick, " ,", 2, 8, false, false);
    } else {
        CHOOSEIVS(io, ivdo, NV, HASNAMES, VARNAME, exit_flag, 0, reverse, npick, MAX_VARIABLES);
    }
    if (exit_flag) {
        IERR = true;
        return false;
    }
    for (int k = 1; k <= NV && k <= MAX_VARIABLES; ++k)
        if (ivdo(k)) chosen.push_back(k);
    return true;
}

bool MultCorr::allocate() {
    const int rows = nk() > 0 ? nk() : 1;
    for (int st :
         {z.allocate(rows, NPAIRED), present.allocate(rows, NPAIRED), work.allocate(NPAIRED), norm.allocate(NPAIRED)}) {
        if (st != ALLOC_OK) {
            ALLERR(io, st, IERR, CORR_STEP);
            return false;
        }
    }
    return true;
}

// Standardised values of the chosen variables (with STANDARD), and where they
// are present. A variable that cannot be standardised is refused.
bool MultCorr::standardise() {
    for (int c = 1; c <= nk(); ++c) {
        const int k = chosen[c - 1];
        double mean = 0.0, sd = 1.0;
        if (STANDARD) {
            EXTRACT(work, VARS, VARS.ld(), NPAIRED, VARS.ld(), NPAIRED, k, true);
            double var = NAN;
            mean = NAN;
            sd = NAN;
            MEANSD(io, work, NPAIRED, mean, sd, var, XMISS, true);
            if (!(sd > 0.0)) {
                io.both(ff("Too few values or no spread in ",
                           VARNAME(k).substr(0, static_cast<std::size_t>(TRUELEN(VARNAME(k), 60))),
                           "; correlation function not computed."));
                IERR = true;
                return false;
            }
        }
        for (int i = 1; i <= NPAIRED; ++i) {
            const double v = VARS(k, i);
            present(c, i) = v != XMISS;
            z(c, i) = (v - mean) / sd;
        }
    }
    return true;
}

// Each unit's profile norm, and its value: the norm over its present values.
void MultCorr::profile_norms() {
    for (int i = 1; i <= NPAIRED; ++i) {
        double s = 0.0;
        int n = 0;
        for (int c = 1; c <= nk(); ++c) {
            if (!present(c, i)) continue;
            s += z(c, i) * z(c, i);
            ++n;
        }
        norm(i) = std::sqrt(s);
        VEC_NOW(i) = n == 0 ? XMISS : norm(i) / n;
    }
}

// The percentile form: per variable, every pair with both values scored by
// the rank of its absolute difference among all such pairs; the lower
// triangle of GAM counts the variables a pair shares.
void MultCorr::percentile_form() {
    const long long most = static_cast<long long>(NPAIRED) * (NPAIRED - 1) / 2;
    Mat<double> records;
    int st = records.allocate(3, static_cast<int>(most > 0 ? most : 1));
    if (st != ALLOC_OK) {
        HAVEMULT = false;
        ALLERR(io, st, IERR, CORR_STEP);
        return;
    }
    for (double *p = GAM.data(), *end = p + static_cast<std::ptrdiff_t>(GAM.ld()) * GAM.ncd(); p != end; ++p) *p = 0.0;
    for (int c = 1; c <= nk(); ++c) score_ranks(c, records);
    for (int i = 1; i < NPAIRED; ++i)
        for (int j = i + 1; j <= NPAIRED; ++j) {
            double g = XMISS;
            if (GAM(j, i) > 0.0) {
                g = GAM(i, j) / GAM(j, i);
                ++valued;
            }
            GAM(i, j) = g;
            GAM(j, i) = g;
            SAVEGAM(j, i) = g;
        }
    if (valued == 0) no_valid_observations(io, HAVEMULT, IERR);
}

// The scores of chosen variable c added to the upper triangle of GAM.
void MultCorr::score_ranks(int c, Mat<double>& records) {
    const int k = chosen[c - 1];
    int np = 0;
    for (int i = 1; i < NPAIRED; ++i) {
        if (!present(c, i)) continue;
        const double a = VARS(k, i);
        for (int j = i + 1; j <= NPAIRED; ++j) {
            if (!present(c, j)) continue;
            ++np;
            records(1, np) = i;
            records(2, np) = j;
            records(3, np) = std::fabs(a - VARS(k, j));
            GAM(j, i) += 1.0;
        }
    }
    THREESORT(records, np);
    // The pairs come in the order of their differences, so their entries of
    // GAM are scattered: each is prefetched a few pairs ahead.
    constexpr int kAhead = 16;
    for (int m = 1; m <= np; ++m) {
        if (m + kAhead <= np)
            __builtin_prefetch(&GAM(static_cast<int>(records(1, m + kAhead)), static_cast<int>(records(2, m + kAhead))),
                               1, 0);
        const int i = static_cast<int>(records(1, m)), j = static_cast<int>(records(2, m));
        GAM(i, j) += static_cast<double>(np - m) / static_cast<double>(np);
    }
}

// The pair form's root-mean-square differences, or the profile cosines, into
// both triangles of GAM, with the largest and smallest difference. False
// after a pair value that is not a number.
bool MultCorr::pair_sums() {
    for (int i = 1; i < NPAIRED; ++i) {
        for (int j = i + 1; j <= NPAIRED; ++j) {
            double s = 0.0;
            int n = 0;
            for (int c = 1; c <= nk(); ++c) {
                if (!present(c, i) || !present(c, j)) continue;
                if (PRODUCT) {
                    s += z(c, i) * z(c, j);
                } else {
                    const double d = z(c, i) - z(c, j);
                    s += d * d;
                }
                ++n;
            }
            if (SHOWPAIRS)
                io.log(" " + fmt_int(GPID(i), 4) + "    " + fmt_int(GPID(j), 4) + "    " + fmt_fixed(s, 10, 3));
            double r;
            if (n == 0) {
                r = XMISS;
                ++NMISSPAIR;
            } else {
                r = PRODUCT ? s / (norm(i) * norm(j)) : std::sqrt(s / n);
                if (std::isnan(r)) {
                    report_nan_pair(io, GPID, i, j, IERR);
                    HAVEMULT = false;
                    return false;
                }
                ++valued;
            }
            GAM(i, j) = r;
            GAM(j, i) = r;
            if (r > largest) largest = r;
            if (r != XMISS && r < smallest) smallest = r;
        }
    }
    return true;
}

// The min-max transform of the differences (the cosines stay as they are),
// and the restore copy in the lower triangle of SAVEGAM. With RESCALE the
// smallest difference maps to 1 and the largest to -1, without it a
// difference of 0 maps to 1. A zero span means every pair with a value is
// alike: 1.
void MultCorr::min_max_transform() {
    if (SHOWPAIRS) io.log(ff(" Gp1   Gp2   corr_f  max  corr_func"));
    const double span = RESCALE ? largest - smallest : largest;
    for (int i = 1; i < NPAIRED; ++i) {
        for (int j = i + 1; j <= NPAIRED; ++j) {
            if (!PRODUCT) {
                const double d = GAM(j, i);
                double v;
                if (d == XMISS)
                    v = XMISS;
                else if (span == 0.0)
                    v = 1.0;
                else if (RESCALE)
                    v = ((largest - smallest) - 2.0 * (d - smallest)) / (largest - smallest);
                else
                    v = (largest - 2.0 * d) / largest;
                if (SHOWPAIRS)
                    io.log(" " + fmt_int(GPID(i), 4) + "    " + fmt_int(GPID(j), 4) + "    " + fmt_fixed(d, 10, 3) +
                           "  " + fmt_fixed(largest, 10, 3) + "  " + fmt_fixed(v, 10, 3) + "  ");
                GAM(i, j) = v;
                GAM(j, i) = v;
            }
            SAVEGAM(j, i) = GAM(i, j);
        }
    }
}

}  // namespace

void DO_MULT_CORR(Io& io, ChooserMemory& choosers, bool& HAVEMULT, int NPAIRED, MatRef<double> GAM,
                  MatRef<double> SAVEGAM, double XMISS, bool& CLEARED, bool BYWORDS, bool CHOOSEFLAG, bool HASNAMES,
                  VecRef<const std::string> CAPSNAME, int NV, VecRef<std::string> VARNAME, MatRef<const double> VARS,
                  bool SHOWPAIRS, int& NMISSPAIR, VecRef<const std::int32_t> GPID, bool PRODUCT, VecRef<double> VEC_NOW,
                  bool STANDARD, bool RESCALE, bool RANKS, bool& IERR) {
    MultCorr m{io,        choosers,   HAVEMULT, NPAIRED,  GAM,      SAVEGAM, XMISS, CLEARED,
               BYWORDS,   CHOOSEFLAG, HASNAMES, CAPSNAME, NV,       VARNAME, VARS,  SHOWPAIRS,
               NMISSPAIR, GPID,       PRODUCT,  VEC_NOW,  STANDARD, RESCALE, RANKS, IERR};
    m.run();
}

}  // namespace quor
