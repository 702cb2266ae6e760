// The pairs of units across the passes of one merging.
//
// A pass reads the pairs of the current units up to the radius in the order
// of the pair list sorted by distance, and a merge changes only the pairs of
// the units it joined. So the pairs are kept from pass to pass instead of
// being listed and sorted again:
// - The pair matrices keep the numbering of the units at the start of the
//   merging: current unit u has row and column at(u) (ascending in u), and
//   the matrices are packed to the surviving units once, when merging ends.
// - The pairs up to a bound of distance are held sorted by distance and, for
//   equal distances, by their place in the list; a pass passes over the
//   pairs of units merged away and adds the new pairs of the units it merged.
// - Each unit keeps its largest distance, so that the largest of all is
//   found again without reading every pair.
//
// The order a pass takes the pairs in is that of the selection sort of the
// pair list (see matrix/selection_order.h): the list holds every pair i < j of
// the current units in row order, and step k fills place k with the leftmost
// record of the smallest distance from k on, the record standing at k moving
// to the place the taken one left; a distance that is not a number is never
// taken and its record never moves. While pairs within the radius are left,
// each step takes one of them, so the pairs beyond it only hold places. The
// walk takes the sorted pairs class by class (a class being the pairs of one
// distance): no record of a class moves while its class is taken, so the
// class is taken in the order of the places its records stand at when its
// turn comes. The record each step pushes aside is followed to its new place.
#pragma once

#include <cstdint>
#include <vector>

#include "core/mat.h"

namespace quor {

class MergingPairs {
public:
    // Units 1..n, every pair of them read from the upper triangle of DIST
    // (and DIST_DONE); the pairs up to the radius, or somewhat beyond, kept
    // sorted. MISSING marks a missing distance: a pass takes those pairs but
    // never merges them. DIST must stay where it is until the merging ends.
    void start(MatRef<const double> DIST, MatRef<const bool> DIST_DONE, int n, double radius, double missing);
    // Whether a pair of the units was not marked in DIST_DONE at the start.
    bool unmarked_at_start() const { return unmarked_; }

    // The current units, and the row and column of each in the pair matrices.
    int units() const { return n_; }
    VecRef<const std::int32_t> at() const { return VecRef<const std::int32_t>(at_.data(), n_); }

    // The walk of one pass over the pairs up to the radius: next gives the
    // pairs in the order of the sorted pair list, as current units i < j and
    // their distance d, and false when none is left. The pairs of the missing
    // distance, when they come first, are taken all at once and not given.
    void begin_pass(double radius);
    bool next(int& i, int& j, double& d);

    // After the scan: the current units 1..units() with KEEP true survive and
    // are numbered anew in their order.
    void keep(VecRef<const bool> KEEP);
    // Then the current units marked in MERGED have new distances in DIST, in
    // both triangles: their pairs are taken afresh, and with MAXIMA each
    // unit's largest distance follows (see largest).
    void renew(VecRef<const bool> MERGED, bool maxima);
    // Every pair read again, as at the start (after a change of many pairs).
    void restart();
    // The largest distance of the current pairs, 0.0 when none is larger;
    // kept up to date by renew with MAXIMA and by restart.
    double largest() const;

    // Whether matrix row u (1..first units) belongs to a surviving unit.
    bool survives(int u) const { return cur_[static_cast<std::size_t>(u)] != 0; }
    int first_units() const { return n0_; }

private:
    struct Entry {
        double d;
        std::uint16_t a, b;     // matrix rows, a < b
        std::uint32_t version;  // the renewal these distances come from
    };
    // A pair of the class being taken: where it stands now, and its entry
    // (k in sorted_, or ~k in added_).
    struct Member {
        std::int32_t place, entry;
    };

    MatRef<const double> dist_{};
    double missing_ = 0.0;
    int n0_ = 0, n_ = 0;
    bool unmarked_ = false;
    std::vector<std::int32_t> at_;       // current unit -> matrix row (0-based entries for units 1..n)
    std::vector<std::int32_t> cur_;      // matrix row -> current unit, 0 once merged away
    std::vector<std::uint32_t> version_;  // matrix row -> renewal of its distances
    std::uint32_t renewal_ = 0;

    // The pairs up to bound_, sorted; later ones in added_, merged into
    // sorted_ now and then. Pairs of units merged away or renewed since are
    // passed over.
    double bound_ = 0.0;
    std::vector<Entry> sorted_, added_, spare_;
    std::size_t passed_over_ = 0;
    std::vector<std::uint32_t> unordered_;  // pairs whose distance is not a number, by place

    std::vector<double> largest_;        // matrix row -> its largest distance
    std::vector<std::int32_t> partner_;  // matrix row -> the row it is found with, 0 for none

    // The walk of a pass.
    double radius_ = 0.0;
    bool ended_ = true;
    std::size_t at_sorted_ = 0, at_added_ = 0;
    std::vector<std::int32_t> unordered_places_;
    std::size_t next_unordered_ = 0;
    std::int32_t step_ = 0;
    std::vector<std::int32_t> missing_places_;  // the places of the missing class, taken first
    std::int32_t last_missing_step_ = 0;
    // By a record's own place: where it stands now, 0 while it stands there,
    // -1 once taken; by place: the record last pushed aside to it.
    Vec<std::int32_t> moved_, holder_;
    std::vector<std::int32_t> touched_;  // the entries of both to clear for the next pass
    std::vector<Member> class_;
    std::size_t in_class_ = 0;

    static std::uint32_t pair_id(int a, int b) {
        return static_cast<std::uint32_t>(a) << 12 | static_cast<std::uint32_t>(b);
    }
    double upper(int a, int b) const { return a < b ? dist_(a, b) : dist_(b, a); }
    std::int32_t place(int i, int j) const;
    bool current(const Entry& e) const;
    struct Part;
    void read_columns(int first, int last, bool maxima, const MatRef<const bool>* done, Part& part) const;
    void read_pairs(bool maxima, const MatRef<const bool>* done);
    void sort_entries(std::vector<Entry>& v);
    void fold_added();
    void recompute_largest(int a);
    const Entry* head(bool& from_sorted);
    void follow(std::int32_t s, std::int32_t m);
    bool load_class();
    std::int32_t steps_before(std::int32_t y) const;
    std::int32_t step_place(std::int32_t k) const;
    void take_missing_class();
    std::int32_t forward(std::int32_t y) const;
    std::int32_t backward(std::int32_t z) const;
};

}  // namespace quor
