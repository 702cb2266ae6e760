#include "relations/correlation_function.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/parallel.h"

#include "console/messages.h"
#include "console/variable_by_variable.h"
#include "console/text.h"
#include "matrix/allerr.h"
#include "matrix/copies.h"
#include "matrix/selection_order.h"
#include "matrix/sorts.h"
#include "platform/number_text.h"
#include "relations/distances.h"
#include "relations/pair_steps.h"
#include "stats/descriptive_stats.h"

namespace quor {

namespace {

constexpr int MAX_VARIABLES = 28;
constexpr const char* CORR_STEP = "Correlation function";

void no_valid_observations(Io& io, bool& done, bool& IERR) {
    io.log_window(" No valid correlation function observations.");
    done = false;
    IERR = true;
}

// Whether no pair of the present values can give a correlation that is not a
// number: finite values small enough that neither formula overflows.
bool single_values_safe(MatRef<const double> VARS, int k, int n, double XMISS) {
    for (int i = 1; i <= n; ++i) {
        const double v = VARS(k, i);
        if (v != XMISS && !(std::fabs(v) < 1.0e150)) return false;
    }
    return true;
}

// The counts of one single-variable function: the pairs that take part and
// those of them without a value.
struct PairCounts {
    int pairs = 0, missing = 0;
};

// The single-variable function of formula FTYPE (1 or 2) for every pair of
// the units that take part, column by column of the upper triangle of GAM
// and SAVEGAM, the columns split over a few threads, and GAM's lower triangle
// mirrored. Each pair's value is the same number whichever thread works it
// out (the root of each unit's a^2 + 1 is worked out once, the same root the
// pair formula takes), and the counts are put together afterwards; the values
// cannot fail (single_values_safe). Variable k; TAKES empty for every unit.
void single_by_columns(const SingleCorrArgs& a, int k, VecRef<const bool> TAKES, PairCounts& counts) {
    const int n = a.NPAIRED;
    (void)a.GAM(n, n);
    (void)a.SAVEGAM(n, n);
    std::vector<double> value(static_cast<std::size_t>(n) + 1), root(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
        value[static_cast<std::size_t>(i)] = a.VARS(k, i);
        root[static_cast<std::size_t>(i)] = std::sqrt(a.VARS(k, i) * a.VARS(k, i) + 1.0);
    }
    auto takes = [&](int u) { return TAKES.empty() || TAKES(u); };
    const int parts = std::max(1, std::min(work_threads(), n / 64));
    const std::vector<int> bounds = column_runs(n, parts);
    std::vector<int> pairs_of(static_cast<std::size_t>(parts), 0), missing_of(static_cast<std::size_t>(parts), 0);
    split_work(static_cast<std::size_t>(parts), 1, [&](int, std::size_t first_part, std::size_t last_part) {
        for (std::size_t p = first_part; p < last_part; ++p) {
            int counted = 0, lacking = 0;
            for (int j = bounds[p]; j < bounds[p + 1]; ++j) {
                if (!takes(j)) continue;
                double* gam = a.GAM.col(j).data();
                double* save = a.SAVEGAM.col(j).data();
                const double b = value[static_cast<std::size_t>(j)], rb = root[static_cast<std::size_t>(j)];
                for (int i = 1; i < j; ++i) {
                    if (!takes(i)) continue;
                    ++counted;
                    const double x = value[static_cast<std::size_t>(i)];
                    double c;
                    if (x == a.XMISS || b == a.XMISS) {
                        c = a.XMISS;
                        ++lacking;
                    } else if (a.FTYPE == 1) {
                        c = (1.0 + x * b) / (root[static_cast<std::size_t>(i)] * rb);
                    } else {
                        c = 1.0 - std::fabs(x - b) * 0.5;
                    }
                    gam[i - 1] = c;
                    save[i - 1] = c;
                }
            }
            pairs_of[p] = counted;
            missing_of[p] = lacking;
        }
    });
    mirror_upper(a.GAM, n, TAKES);
    for (int p = 0; p < parts; ++p) {
        counts.pairs += pairs_of[static_cast<std::size_t>(p)];
        counts.missing += missing_of[static_cast<std::size_t>(p)];
    }
}

// The single-variable function of variable k pair by pair, row by row, with
// the pair listing of SHOWPAIRS; every unit takes part unless USEMASK. False
// after a value that is not a number (reported; HAVESINGLE false).
bool single_pairs_in_rows(Io& io, SingleCorrArgs& a, int k, PairCounts& counts) {
    const bool all_units = !a.USEMASK;
    for (int i = 1; i <= a.NPAIRED; ++i) {
        if (!all_units && !a.DOGROUP(i)) continue;
        const double x = a.VARS(k, i);
        a.VEC_NOW(i) = x;
        for (int j = i + 1; j <= a.NPAIRED; ++j) {
            if (!all_units && !a.DOGROUP(j)) continue;
            ++counts.pairs;
            const double b = a.VARS(k, j);
            double c;
            if (x == a.XMISS || b == a.XMISS) {
                c = a.XMISS;
                ++a.NMISSPAIR;
                ++counts.missing;
            } else if (a.FTYPE == 1) {
                c = (1.0 + x * b) / (std::sqrt(x * x + 1.0) * std::sqrt(b * b + 1.0));
            } else if (a.FTYPE == 2) {
                c = 1.0 - std::fabs(x - b) * 0.5;
            } else {
                io.log_window(" Specify function for single vector");
                c = a.XMISS;
                ++a.NMISSPAIR;
                ++counts.missing;
            }
            if (std::isnan(c)) {
                report_nan_pair(io, a.GPID, i, j, a.IERR);
                a.HAVESINGLE = false;
                return false;
            }
            a.GAM(i, j) = c;
            a.GAM(j, i) = c;
            a.SAVEGAM(i, j) = c;
            if (a.SHOWPAIRS) {
                std::string line = " " + fmt_int(a.GPID(i), 4) + " ";
                if (a.TIMEMODE)
                    line += fmt_fixed(a.TIME(i), 8, 2) + " " + fmt_int(a.GPID(j), 4) + fmt_fixed(a.TIME(j), 8, 2) + " ";
                else
                    line += fmt_int(a.GPID(j), 4);
                io.log(line + fmt_fixed(x, 10, 2) + " " + fmt_fixed(b, 10, 2) + " " + "    " + fmt_fixed(c, 6, 4));
            }
        }
    }
    return true;
}

}  // namespace

void DO_SINGLE_CORR(Io& io, ChooserMemory& choosers, SingleCorrArgs& a) {
    if (!pairs_fit(io, a.NPAIRED, {room_of(a.GAM), room_of(a.SAVEGAM), a.VEC_NOW.size()}, a.IERR)) {
        a.HAVESINGLE = false;
        return;
    }
    if (a.HAVESINGLE) {
        restore_both_triangles(a.GAM, a.SAVEGAM, a.NPAIRED, false);
        return;
    }
    int k = 0;
    if (!choose_variable(io, choosers, a.VARNAME, a.NV, "slope", false, k, a.IERR)) return;
    a.HAVESINGLE = true;
    a.SAVE_NAME(6) = pad_right(a.VARNAME(k), 8);
    if (a.SHOWPAIRS) {
        io.log(ff(" Computations for single correlation function"));
        io.log(ff(a.TIMEMODE ? "   Gp1   Time 1  Gp2   Time 2  V1         V2       Corr"
                             : "   Gp1   Gp2     V1         V2       Corr"));
    }
    const bool all_units = !a.USEMASK;
    PairCounts counts;
    if (!a.SHOWPAIRS && (a.FTYPE == 1 || a.FTYPE == 2) && single_values_safe(a.VARS, k, a.NPAIRED, a.XMISS)) {
        for (int i = 1; i <= a.NPAIRED; ++i)
            if (all_units || a.DOGROUP(i)) a.VEC_NOW(i) = a.VARS(k, i);
        single_by_columns(a, k, all_units ? VecRef<const bool>{} : a.DOGROUP, counts);
        a.NMISSPAIR += counts.missing;
    } else {
        if (!single_pairs_in_rows(io, a, k, counts)) return;
    }
    if (counts.missing == counts.pairs) {
        no_valid_observations(io, a.HAVESINGLE, a.IERR);
        return;
    }
    io.log_window(" " + fmt_int_whole(a.NMISSPAIR, 5) + " out of " + fmt_int_whole(counts.pairs, 8) +
                  " possible pairs had missing values.");
}

namespace {

// The percentile form's scores per pair, pairs row by row (pair (i, j), i < j,
// at row_start[i] + j - i - 1): their sum, the number of variables the pair
// shares, and the codes of one variable's pairs while they are sorted.
struct PercentileSums {
    Vec<double> sum;
    Vec<std::uint8_t> count;
    Vec<std::int32_t> pairs;
    std::vector<std::size_t> row_start;
};

// Units are numbered below this in the codes of the pairs.
constexpr std::int32_t PAIR_CODE = 4096;

// Everything DO_MULT_CORR works with, so that its steps can be told one by
// one: the choice of the variables, their standardised values, the profile
// norms, and the percentile form or the pair form over the pairs.
struct MultCorr : MultCorrArgs {
    MultCorr(Io& io_, ChooserMemory& choosers_, const MultCorrArgs& args)
        : MultCorrArgs(args), io(io_), choosers(choosers_) {}

    Io& io;
    ChooserMemory& choosers;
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
    void score_ranks(int c, PercentileSums& sums);
    void write_percentiles(const PercentileSums& sums);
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
    io.window_log(ff("Choose slopes to use for correlation function"));
    Vec<bool> ivdo(MAX_VARIABLES, false), reverse(MAX_VARIABLES, false);
    bool exit_flag = CHOOSEFLAG;
    int npick = 0;
    if (BYWORDS) {
        // A fresh list of names, plainly matched.
        ChooseWordsArgs a;
        a.CAPSNAME = CAPSNAME;
        a.NV = NV;
        a.MAXV = MAX_VARIABLES;
        a.HASNAMES = HASNAMES;
        a.CHOOSEMODE = 6;
        a.DIVCHAR = kListDividers;
        a.NDIV = static_cast<int>(kListDividers.size());
        a.MAXLEN = 8;
        a.DONE = exit_flag;
        a.REUSE = false;
        a.NAMEPICK = ivdo;
        a.REVERSE = reverse;
        CHOOSEWORDS(io, choosers, a);
        exit_flag = a.DONE;
        npick = a.NPICK;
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
                io.window_log(ff("Too few values or no spread in ",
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
// the rank of its absolute difference among all such pairs; the pair's value
// is the mean of its scores over the variables it shares. The sums and counts
// of the scores are kept per pair, pairs row by row (the order in which the
// scores reach each pair is that of the variables, as it would be in GAM),
// and GAM and SAVEGAM are written once at the end.
void MultCorr::percentile_form() {
    const std::size_t most = static_cast<std::size_t>(NPAIRED) * static_cast<std::size_t>(std::max(0, NPAIRED - 1)) / 2;
    PercentileSums sums;
    int st = sums.sum.allocate(static_cast<int>(std::max<std::size_t>(1, most)));
    if (st == ALLOC_OK) st = sums.count.allocate(static_cast<int>(std::max<std::size_t>(1, most)));
    if (st == ALLOC_OK) st = sums.pairs.allocate(static_cast<int>(std::max<std::size_t>(1, most)));
    if (st != ALLOC_OK) {
        HAVEMULT = false;
        ALLERR(io, st, IERR, CORR_STEP);
        return;
    }
    // The sums and counts are added to where they stand: their pages are
    // brought in by writing, so that no page is first read as zeros and then
    // copied on its first write.
    detail::prefault_pages(sums.sum.data(), sums.sum.size() * sizeof(double));
    detail::prefault_pages(sums.count.data(), static_cast<std::size_t>(sums.count.size()));
    sums.row_start.resize(static_cast<std::size_t>(NPAIRED) + 2);
    for (int i = 1; i <= NPAIRED + 1; ++i)
        sums.row_start[static_cast<std::size_t>(i)] =
            static_cast<std::size_t>(i - 1) * NPAIRED - static_cast<std::size_t>(i - 1) * i / 2;
    for (int c = 1; c <= nk(); ++c) {
        score_ranks(c, sums);
    }
    write_percentiles(sums);
    if (valued == 0) no_valid_observations(io, HAVEMULT, IERR);
}

// The scores of chosen variable c added to the sums of its pairs. The pairs
// with both values, row by row, are sorted by their absolute difference
// (THREESORT's selection sort, its steps carried out on the pairs' codes);
// the pair that ends at place m scores (np - m) / np.
void MultCorr::score_ranks(int c, PercentileSums& sums) {
    const int k = chosen[c - 1];
    std::vector<double> v(static_cast<std::size_t>(NPAIRED) + 1);
    for (int i = 1; i <= NPAIRED; ++i) v[static_cast<std::size_t>(i)] = VARS(k, i);
    std::int32_t* code = sums.pairs.data();  // i * 4096 + j at place 1 + its index
    // The pairs of the rows before row i, so that runs of rows of about
    // equal numbers of pairs can be listed a run per thread.
    std::vector<std::size_t> before(static_cast<std::size_t>(NPAIRED) + 2, 0);
    std::vector<int> later(static_cast<std::size_t>(NPAIRED) + 1, 0);
    for (int i = NPAIRED - 1; i >= 1; --i) later[static_cast<std::size_t>(i)] = later[static_cast<std::size_t>(i) + 1] + present(c, i + 1);
    for (int i = 1; i <= NPAIRED; ++i)
        before[static_cast<std::size_t>(i) + 1] =
            before[static_cast<std::size_t>(i)] + (present(c, i) ? static_cast<std::size_t>(later[static_cast<std::size_t>(i)]) : 0);
    const std::size_t pairs = before[static_cast<std::size_t>(NPAIRED) + 1];
    const int np = static_cast<int>(pairs);
    const std::size_t runs = static_cast<std::size_t>(work_parts(pairs, std::size_t{1} << 16));
    auto run_start = [&](std::size_t r) {  // the first row of run r
        return static_cast<int>(std::lower_bound(before.begin() + 1, before.end(), pairs * r / runs) - before.begin());
    };
    split_work(runs, 1, [&](int, std::size_t r0, std::size_t r1) {
        const int last = r1 == runs ? NPAIRED : run_start(r1) - 1;
        for (int i = run_start(r0); i <= last; ++i) {
            if (!present(c, i)) continue;
            const std::size_t row = sums.row_start[static_cast<std::size_t>(i)] - static_cast<std::size_t>(i) - 1;
            std::size_t at = before[static_cast<std::size_t>(i)];
            for (int j = i + 1; j <= NPAIRED; ++j) {
                if (!present(c, j)) continue;
                code[at++] = i * PAIR_CODE + j;
                sums.count(static_cast<int>(row + static_cast<std::size_t>(j)) + 1) += 1;
            }
        }
    });
    auto pair_key = [&](int p) {
        const std::int32_t q = code[p - 1];
        return order_key(std::fabs(v[static_cast<std::size_t>(q / PAIR_CODE)] - v[static_cast<std::size_t>(q % PAIR_CODE)]));
    };
    selection_order(np, pair_key, [&](int i, int m) { std::swap(code[i - 1], code[m - 1]); },
                    [&](int p) { __builtin_prefetch(&code[p - 1], 1, 3); });
    // The pairs come in the order of their differences, so their sums are
    // scattered: each is asked for a few pairs ahead.
    auto place = [&](int m) {
        const int i = code[m - 1] / PAIR_CODE, j = code[m - 1] % PAIR_CODE;
        return sums.row_start[static_cast<std::size_t>(i)] + static_cast<std::size_t>(j - i - 1);
    };
    // Every pair takes one score, so the places are split over a few threads.
    constexpr int AHEAD = 32;
    double* sum = sums.sum.data();
    split_work(static_cast<std::size_t>(np), std::size_t{1} << 16, [&](int, std::size_t first, std::size_t last) {
        const int m0 = static_cast<int>(first) + 1, m1 = static_cast<int>(last);
        for (int m = m0; m <= m1; ++m) {
            if (m + AHEAD <= m1) __builtin_prefetch(sum + place(m + AHEAD), 1, 0);
            sum[place(m)] += static_cast<double>(np - m) / static_cast<double>(np);
        }
    });
}

// GAM from the sums: the mean score of each pair in both triangles, XMISS for
// a pair that shares no variable, 0.0 on the diagonal and outside the pairs;
// the restore copy in the lower triangle of SAVEGAM.
void MultCorr::write_percentiles(const PercentileSums& sums) {
    auto value = [&](int i, int j) {  // i < j
        const std::size_t q = sums.row_start[static_cast<std::size_t>(i)] + static_cast<std::size_t>(j - i - 1);
        const std::uint8_t shared = sums.count(static_cast<int>(q) + 1);
        return shared > 0 ? sums.sum(static_cast<int>(q) + 1) / static_cast<double>(shared) : XMISS;
    };
    // The columns are written a part per thread; the pairs with a value are
    // counted per part.
    const int columns = GAM.ncd();
    std::vector<int> valued_of(static_cast<std::size_t>(work_threads()), 0);
    split_work(static_cast<std::size_t>(columns), 64, [&](int part, std::size_t first, std::size_t last) {
        for (int j = static_cast<int>(first) + 1; j <= static_cast<int>(last); ++j) {
            double* gam = GAM.col(j).data();
            for (int i = 1; i <= GAM.ld(); ++i) {
                double g = 0.0;
                if (i <= NPAIRED && j <= NPAIRED && i != j) g = i < j ? value(i, j) : value(j, i);
                gam[i - 1] = g;
            }
            if (j > NPAIRED) continue;
            double* save = SAVEGAM.col(j).data();
            for (int i = j + 1; i <= NPAIRED; ++i) {
                save[i - 1] = gam[i - 1];
                const std::size_t q = sums.row_start[static_cast<std::size_t>(j)] + static_cast<std::size_t>(i - j - 1);
                if (sums.count(static_cast<int>(q) + 1) > 0) ++valued_of[static_cast<std::size_t>(part)];
            }
        }
    });
    for (int v : valued_of) valued += v;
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

void DO_MULT_CORR(Io& io, ChooserMemory& choosers, MultCorrArgs& args) {
    MultCorr m(io, choosers, args);
    m.run();
    args.HAVEMULT = m.HAVEMULT;
    args.NMISSPAIR = m.NMISSPAIR;
    args.IERR = m.IERR;
    args.CLEARED = m.CLEARED;
}

}  // namespace quor
