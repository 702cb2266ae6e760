// The pair list of one time slice and the smoothed correlation curve drawn
// over it.
//
// The counted pairs of the slice (those MASK selects) are listed as
// (correlation, distance) records and sorted by distance; the correlation is
// averaged over NPTS equal distance bins, empty bins are filled from their
// neighbours, and TEXTURE moving-average passes smooth the bins into the
// curve. GRAPHIT then draws the curve over the raw pairs, on the plot scale
// where a correlation c stands at 45 c + 50, with the kept curves.
//
// Both the raw pairs and the curve use one x scale over the listed distances
// dmin .. dmax: a pair at distance d stands at 100 (d - dmin) / (dmax - dmin)
// percent of it, and bin b, whose upper edge is dmin + b (dmax - dmin) / NPTS,
// at the middle of its distances; the graph's x axis labels dmin and dmax.
#pragma once

#include <cassert>
#include <cstddef>

#include "core/mat.h"
#include "core/missing_value.h"
#include "platform/io.h"
#include "pipeline/steps.h"

namespace quor {

// Points of a graph line, and so the most bins a curve may have.
constexpr int MAXBINS = 1500;
// The mark of a bin that no pair falls in, until fill_gaps fills it from its
// neighbours: the missing value, as a mean that could not be formed.
constexpr double EMPTY_BIN = MISSING_VALUE;

// The number of distance bins for a window whose width in pixels less one is
// MAXX: MAXX itself, held to 2 .. MAXBINS so that every window size gives a
// curve (a failed window query reports 0).
int bins_for_window(int maxx);

// Bin means of the sorted pair list LIST(1..2, 1..NLISTED) (correlation,
// distance): SMOOTH(1, b) = b and SMOOTH(2, b) = the mean correlation of the
// records in bin b, or EMPTY_BIN, for b = 1..NPTS. One cursor runs through the
// list: bin b takes, in list order, the records from the cursor on whose
// distance is at most its upper edge dmin + b (dmax - dmin) / NPTS (a distance
// that is not a number counts as within); the last bin takes every record
// left. When the list runs out before the last bin, "Problem in smoothing
// routine" goes to the window and then to the log, and the later bins stay
// empty. With no spread of distances (dmax not above dmin) the list runs out
// in the first bin: the same line is written (unless NPTS is 1), and every
// bin holds the mean of all the correlations.
void bin_means(Io& io, MatRef<const double> LIST, int NLISTED, double dmin, double dmax, int NPTS,
               MatRef<double> SMOOTH);

// Fills the empty bins of SMOOTH(2, 1..NPTS) in ascending order, the filled
// ones counting as values for those after them: a bin between two bins with
// values moves one step along the straight line from the bin below to the
// next bin above with a value (so an inner gap becomes that line); bins before
// the first bin with a value take its value, bins after the last repeat it.
// False, with nothing changed, when no bin has a value.
bool fill_gaps(MatRef<double> SMOOTH, int NPTS);

// TEXTURE passes of the moving mean over bins b - HW .. b + HW (the window
// shrinks at both ends): SMOOTHED(2, b) = the mean of SMOOTH(2, ...), scaled
// to the plot as m * 45 + 50 in the last pass; SMOOTHED(1, b) = SMOOTH(1, b);
// SAVE_LINE(6, b) = SMOOTHED(2, b). Between passes SMOOTHED is copied over
// SMOOTH, so each pass smooths the one before.
void kernel_passes(MatRef<double> SMOOTH, MatRef<double> SMOOTHED, int NPTS, int HW, int TEXTURE,
                   MatRef<double> SAVE_LINE);

// The raw pairs on the plot: SMOOTH(1, k) = 100 (d - dmin) / (dmax - dmin), or
// 50 when the distances have no spread, and SMOOTH(2, k) = c * 45 + 50, for
// the records (c, d) of LIST(1..2, 1..NLISTED).
void raw_points(MatRef<const double> LIST, int NLISTED, double dmin, double dmax, MatRef<double> SMOOTH);

// The graph-line name of a time slice: the integer part of the time
// right-justified in 6 columns (6 asterisks when it does not fit) and 2 blanks.
std::string slice_name(double time);

// The pair list of a slice as the field-effect sums build it, in the order
// of the line forms: record k of LIST is (correlation, distance) of the k-th
// pair counted, the distance logged with LOG, which is what the line forms
// under the slice's MASK give once the missing values are dropped. dmin and
// dmax are the smallest and largest distance, compared in list order.
struct PairList {
    MatRef<double> LIST;  // 2 x as many records as there can be pairs
    int NLISTED = 0;
    double dmin = 999999999999.0;
    double dmax = 0.0;

    void add(double gam, double dist) {
        assert(NLISTED < LIST.ncd());
        double* record = LIST.data() + 2 * static_cast<std::ptrdiff_t>(NLISTED);
        record[0] = gam;
        record[1] = dist;
        ++NLISTED;
        if (dist < dmin) dmin = dist;
        if (dist > dmax) dmax = dist;
    }
};

// The pair list, the curve and the graph of time slice t (1-based; with MOVE
// its time is TIMES(t)) from MASK, DIST and GAM over their rows 1..N as the
// field-effect step left them, MASK selecting NSELECTED pairs (i < j); with
// MOVE and RETAIN the curve joins the kept curves afterwards. LISTED, when
// given, is the slice's pair list already in LIST: the line forms are not
// read again. Returns abandon after an allocation failure or too many bins.
StepResult correlation_curve(StepContext& s, int t, int N, int NSELECTED, const PairList* LISTED = nullptr);

}  // namespace quor
