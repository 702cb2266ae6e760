#include "pipeline/merging_pairs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <numeric>

#include "core/parallel.h"
#include "matrix/selection_order.h"
#include "relations/pair_steps.h"
#include "relations/distances.h"

namespace quor {

namespace {

// A pair is named by its two matrix rows, 12 bits each; places fit 32 bits.
static_assert(MAX_PAIRED_UNITS < 4096);

constexpr std::int32_t kStays = 0;   // a record that has not moved in this pass
constexpr std::int32_t kTaken = -1;  // and one a step took

constexpr double kNone = -std::numeric_limits<double>::infinity();

// The pairs kept sorted: up to the radius and an eighth of it beyond, so that
// a radius that grows a little needs no new reading of every pair.
double bound_for(double radius) {
    if (std::isnan(radius)) return kNone;
    return radius >= 0.0 ? radius + radius / 8.0 : radius - radius / 8.0;
}

}  // namespace

// The pair list's place of the pair (i, j), i < j, of the current units.
std::int32_t MergingPairs::place(int i, int j) const {
    const std::int64_t r = i - 1;
    return static_cast<std::int32_t>(r * n_ - r * i / 2 + (j - i));
}

bool MergingPairs::current(const Entry& e) const {
    return cur_[e.a] != 0 && cur_[e.b] != 0 && e.version == std::max(version_[e.a], version_[e.b]);
}

void MergingPairs::start(MatRef<const double> DIST, MatRef<const bool> DIST_DONE, int n, double radius,
                         double missing) {
    dist_ = DIST;
    missing_ = missing;
    n0_ = n_ = std::max(n, 0);
    at_.resize(static_cast<std::size_t>(n0_));
    std::iota(at_.begin(), at_.end(), 1);
    cur_.resize(static_cast<std::size_t>(n0_) + 1);
    std::iota(cur_.begin(), cur_.end(), 0);
    version_.assign(static_cast<std::size_t>(n0_) + 1, 0);
    const std::size_t places = static_cast<std::size_t>(n0_) * static_cast<std::size_t>(std::max(n0_ - 1, 0)) / 2 + 1;
    // Zero storage, whose pages cost nothing until a pass writes them.
    if (moved_.allocate(static_cast<int>(places)) != ALLOC_OK || holder_.allocate(static_cast<int>(places)) != ALLOC_OK)
        throw std::bad_alloc();
    touched_.clear();
    renewal_ = 0;
    bound_ = bound_for(radius);
    unmarked_ = false;
    read_pairs(true, &DIST_DONE);
}

void MergingPairs::restart() { read_pairs(true, nullptr); }

// What one part of the columns found.
struct MergingPairs::Part {
    std::vector<Entry> entries;
    std::vector<std::uint32_t> unordered;
    std::vector<double> largest;
    std::vector<std::int32_t> partner;
    bool unmarked = false;
};

// The current units' columns jc = first .. last - 1 of the upper triangle.
void MergingPairs::read_columns(int first, int last, bool maxima, const MatRef<const bool>* done, Part& part) const {
    if (maxima) {
        part.largest.assign(static_cast<std::size_t>(n0_) + 1, kNone);
        part.partner.assign(static_cast<std::size_t>(n0_) + 1, 0);
    }
    for (int jc = first; jc < last; ++jc) {
        const int q = at_[static_cast<std::size_t>(jc - 1)];
        const double* column = dist_.col(q).data();
        double top = kNone;
        int top_at = 0;
        for (int ic = 1; ic < jc; ++ic) {
            const int p = at_[static_cast<std::size_t>(ic - 1)];
            const double d = column[p - 1];
            if (done && !(*done)(p, q)) part.unmarked = true;
            if (std::isnan(d)) {
                part.unordered.push_back(pair_id(p, q));
                continue;
            }
            if (d <= bound_) {
                const std::uint32_t version =
                    std::max(version_[static_cast<std::size_t>(p)], version_[static_cast<std::size_t>(q)]);
                part.entries.push_back({d, static_cast<std::uint16_t>(p), static_cast<std::uint16_t>(q), version});
            }
            if (!maxima) continue;
            if (d > part.largest[static_cast<std::size_t>(p)]) {
                part.largest[static_cast<std::size_t>(p)] = d;
                part.partner[static_cast<std::size_t>(p)] = q;
            }
            if (d > top) {
                top = d;
                top_at = p;
            }
        }
        if (maxima && top > part.largest[static_cast<std::size_t>(q)]) {
            part.largest[static_cast<std::size_t>(q)] = top;
            part.partner[static_cast<std::size_t>(q)] = top_at;
        }
    }
}

// Every pair of the current units, column by column of the upper triangle:
// those up to the bound sorted, those that are not a number by place, and
// with MAXIMA each unit's largest distance. The columns are split over a few
// threads; what the parts found is put together in the order of the columns,
// as one thread would have found it.
void MergingPairs::read_pairs(bool maxima, const MatRef<const bool>* done) {
    sorted_.clear();
    added_.clear();
    unordered_.clear();
    passed_over_ = 0;
    const long long pairs = static_cast<long long>(n_) * (n_ - 1) / 2;
    const int count = static_cast<int>(std::clamp<long long>(pairs / (1 << 16), 1, work_threads()));
    const std::vector<int> bounds = column_runs(n_, count);
    std::vector<Part> parts(static_cast<std::size_t>(count));
    split_work(static_cast<std::size_t>(count), 1, [&](int, std::size_t k0, std::size_t k1) {
        for (std::size_t k = k0; k < k1; ++k) read_columns(bounds[k], bounds[k + 1], maxima, done, parts[k]);
    });
    if (maxima) {
        largest_.assign(static_cast<std::size_t>(n0_) + 1, kNone);
        partner_.assign(static_cast<std::size_t>(n0_) + 1, 0);
    }
    std::size_t total = 0;
    for (const Part& part : parts) total += part.entries.size();
    sorted_.reserve(total);
    for (Part& part : parts) {
        sorted_.insert(sorted_.end(), part.entries.begin(), part.entries.end());
        unordered_.insert(unordered_.end(), part.unordered.begin(), part.unordered.end());
        if (part.unmarked) unmarked_ = true;
        if (!maxima) continue;
        for (int p = 1; p <= n0_; ++p)
            if (part.largest[static_cast<std::size_t>(p)] > largest_[static_cast<std::size_t>(p)]) {
                largest_[static_cast<std::size_t>(p)] = part.largest[static_cast<std::size_t>(p)];
                partner_[static_cast<std::size_t>(p)] = part.partner[static_cast<std::size_t>(p)];
            }
        part = Part{};
    }
    sort_entries(sorted_);
    std::sort(unordered_.begin(), unordered_.end());
}

namespace {

struct Keyed {
    double d;
    std::uint16_t a, b;
    std::uint32_t version;
    std::uint64_t key() const { return order_key(d); }
};

bool before(std::uint64_t k1, std::uint32_t id1, std::uint64_t k2, std::uint32_t id2) {
    return k1 != k2 ? k1 < k2 : id1 < id2;
}

}  // namespace

// Sorts pairs by distance, and pairs of one distance by place (which is the
// order of their matrix rows a, b).
void MergingPairs::sort_entries(std::vector<Entry>& v) {
    if (v.size() < (std::size_t{1} << 16)) {
        std::sort(v.begin(), v.end(), [](const Entry& x, const Entry& y) {
            return before(order_key(x.d), pair_id(x.a, x.b), order_key(y.d), pair_id(y.a, y.b));
        });
        return;
    }
    // Long lists: in place order by a counting sort on a (the pairs of one
    // column come in ascending b), then by distance with a sort that keeps
    // the order of equal keys.
    std::vector<std::size_t> start(static_cast<std::size_t>(n0_) + 2, 0);
    for (const Entry& e : v) ++start[e.a + 1u];
    for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    auto items = std::make_unique<Keyed[]>(v.size());
    for (const Entry& e : v) items[start[e.a]++] = Keyed{e.d, e.a, e.b, e.version};
    if (!detail::sort_by_key(items, v.size())) {
        std::sort(v.begin(), v.end(), [](const Entry& x, const Entry& y) {
            return before(order_key(x.d), pair_id(x.a, x.b), order_key(y.d), pair_id(y.a, y.b));
        });
        return;
    }
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = Entry{items[k].d, items[k].a, items[k].b, items[k].version};
}

// The added pairs merged into the sorted ones, without the pairs passed over.
void MergingPairs::fold_added() {
    spare_.clear();
    spare_.reserve(sorted_.size() + added_.size());
    auto less = [](const Entry& x, const Entry& y) {
        return before(order_key(x.d), pair_id(x.a, x.b), order_key(y.d), pair_id(y.a, y.b));
    };
    std::size_t s = 0, a = 0;
    while (s < sorted_.size() || a < added_.size()) {
        const bool take_added = s == sorted_.size() || (a < added_.size() && less(added_[a], sorted_[s]));
        const Entry& e = take_added ? added_[a++] : sorted_[s++];
        if (current(e)) spare_.push_back(e);
    }
    sorted_.swap(spare_);
    added_.clear();
    passed_over_ = 0;
}

void MergingPairs::begin_pass(double radius) {
    radius_ = radius;
    ended_ = n_ < 2 || std::isnan(radius);
    if (!ended_ && !(radius <= bound_)) {
        bound_ = bound_for(radius);
        read_pairs(false, nullptr);
    }
    at_sorted_ = at_added_ = 0;
    step_ = 0;
    for (const std::int32_t p : touched_) {
        moved_.data()[p] = kStays;
        holder_.data()[p] = 0;
    }
    touched_.clear();
    class_.clear();
    in_class_ = 0;
    // The walk allocates nothing once merges begin: a class holds at most
    // every pair held, and a step marks at most three entries.
    const std::size_t held = sorted_.size() + added_.size();
    class_.reserve(held);
    touched_.reserve(3 * held);
    // The places whose distance is not a number: no step takes them.
    std::sort(unordered_.begin(), unordered_.end());
    unordered_.erase(std::unique(unordered_.begin(), unordered_.end()), unordered_.end());
    unordered_places_.clear();
    std::size_t kept = 0;
    for (const std::uint32_t id : unordered_) {
        const int a = static_cast<int>(id >> 12), b = static_cast<int>(id & 0xFFF);
        const bool gone = cur_[static_cast<std::size_t>(a)] == 0 || cur_[static_cast<std::size_t>(b)] == 0;
        if (gone || !std::isnan(dist_(a, b))) continue;
        unordered_[kept++] = id;
        unordered_places_.push_back(place(cur_[static_cast<std::size_t>(a)], cur_[static_cast<std::size_t>(b)]));
    }
    unordered_.resize(kept);
    next_unordered_ = 0;
    take_missing_class();
}

// The steps before the one filling place y (a place that is not passed).
std::int32_t MergingPairs::steps_before(std::int32_t y) const {
    const auto passed =
        std::lower_bound(unordered_places_.begin(), unordered_places_.end(), y) - unordered_places_.begin();
    return static_cast<std::int32_t>(y - passed - 1);
}

// The place step k fills: the k-th place that is not passed.
std::int32_t MergingPairs::step_place(std::int32_t k) const {
    std::int32_t y = k;
    for (;;) {
        const auto passed = static_cast<std::int32_t>(
            std::upper_bound(unordered_places_.begin(), unordered_places_.end(), y) - unordered_places_.begin());
        if (k + passed == y) return y;
        y = k + passed;
    }
}

// The first class, when it is that of the missing distance, is taken by its
// steps all at once, as no pair of it is ever merged: step k takes the k-th
// place of the class, and the record standing there moves to it. A record
// before the class's last step ends at the place found by following its
// moves (forward); the one standing at a place of the class after them came
// from the place found by following them back (backward).
void MergingPairs::take_missing_class() {
    missing_places_.clear();
    last_missing_step_ = 0;
    if (ended_ || !(missing_ <= radius_)) return;
    bool from_sorted = false;
    const Entry* e = head(from_sorted);
    const std::uint64_t key = order_key(missing_);
    if (e == nullptr || order_key(e->d) != key) return;
    for (;;) {
        e = head(from_sorted);
        if (e == nullptr || order_key(e->d) != key) break;
        missing_places_.push_back(place(cur_[e->a], cur_[e->b]));
        ++(from_sorted ? at_sorted_ : at_added_);
    }
    last_missing_step_ = step_place(static_cast<std::int32_t>(missing_places_.size()));
    while (next_unordered_ < unordered_places_.size() && unordered_places_[next_unordered_] <= last_missing_step_)
        ++next_unordered_;
    step_ = last_missing_step_;
}

std::int32_t MergingPairs::forward(std::int32_t y) const {
    std::int32_t z = missing_places_[static_cast<std::size_t>(steps_before(y))];
    while (z <= last_missing_step_) z = missing_places_[static_cast<std::size_t>(steps_before(z))];
    return z;
}

std::int32_t MergingPairs::backward(std::int32_t z) const {
    auto in_class = [&](std::int32_t p, std::int32_t& k) {
        auto it = std::lower_bound(missing_places_.begin(), missing_places_.end(), p);
        k = static_cast<std::int32_t>(it - missing_places_.begin() + 1);
        return it != missing_places_.end() && *it == p;
    };
    std::int32_t k = 0;
    in_class(z, k);
    std::int32_t y = step_place(k);
    while (in_class(y, k)) y = step_place(k);
    return y;
}

// The first sorted or added pair that is current.
const MergingPairs::Entry* MergingPairs::head(bool& from_sorted) {
    auto skip = [&](const std::vector<Entry>& v, std::size_t& k) {
        while (k < v.size() && !current(v[k])) {
            ++passed_over_;
            ++k;
        }
    };
    skip(sorted_, at_sorted_);
    skip(added_, at_added_);
    const Entry* s = at_sorted_ < sorted_.size() ? &sorted_[at_sorted_] : nullptr;
    const Entry* a = at_added_ < added_.size() ? &added_[at_added_] : nullptr;
    from_sorted = a == nullptr ||
                  (s != nullptr && before(order_key(s->d), pair_id(s->a, s->b), order_key(a->d), pair_id(a->a, a->b)));
    return from_sorted ? s : a;
}

// The next class, the pairs of the next distance, with the place where each
// stands now, in the order of those places: the order its steps take them
// in, as no record of a class moves while its class is taken. False when no
// pair is left up to the radius.
bool MergingPairs::load_class() {
    class_.clear();
    in_class_ = 0;
    bool from_sorted = false;
    const Entry* e = head(from_sorted);
    if (e == nullptr || !(e->d <= radius_)) return false;
    const std::uint64_t key = order_key(e->d);
    bool in_order = true;
    for (; e != nullptr && order_key(e->d) == key; e = head(from_sorted)) {
        const std::int32_t home = place(cur_[e->a], cur_[e->b]);
        std::int32_t now = moved_.data()[home];
        if (now == kStays) now = home <= last_missing_step_ ? forward(home) : home;
        if (!class_.empty() && now < class_.back().place) in_order = false;
        const std::size_t k = from_sorted ? at_sorted_++ : at_added_++;
        class_.push_back({now, from_sorted ? static_cast<std::int32_t>(k) : ~static_cast<std::int32_t>(k)});
    }
    if (!in_order)
        std::sort(class_.begin(), class_.end(), [](const Member& x, const Member& y) { return x.place < y.place; });
    return true;
}

// The record standing at place s moves to place m, the taken one's.
void MergingPairs::follow(std::int32_t s, std::int32_t m) {
    // The record last moved to s, or else the one the list held there (after
    // the missing class's steps, the one they moved there).
    std::int32_t* moved = moved_.data();
    std::int32_t x = holder_.data()[s];
    if (x == 0 || moved[x] != s) {
        x = std::binary_search(missing_places_.begin(), missing_places_.end(), s) ? backward(s) : s;
        if (moved[x] != kStays) return;
    }
    moved[x] = m;
    holder_.data()[m] = x;
    touched_.push_back(x);
    touched_.push_back(m);
}

bool MergingPairs::next(int& i, int& j, double& d) {
    if (ended_) return false;
    if (in_class_ == class_.size() && !load_class()) {
        ended_ = true;
        return false;
    }
    const Member& c = class_[in_class_++];
    const Entry& e =
        c.entry >= 0 ? sorted_[static_cast<std::size_t>(c.entry)] : added_[static_cast<std::size_t>(~c.entry)];
    i = cur_[e.a];
    j = cur_[e.b];
    d = e.d;
    const std::int32_t home = place(i, j);
    // This step's place: one whose distance is not a number is passed.
    std::int32_t s = step_ + 1;
    while (next_unordered_ < unordered_places_.size() && unordered_places_[next_unordered_] <= s) {
        if (unordered_places_[next_unordered_] == s) ++s;
        ++next_unordered_;
    }
    if (c.place != s) follow(s, c.place);
    moved_.data()[home] = kTaken;
    touched_.push_back(home);
    step_ = s;
    return true;
}

void MergingPairs::keep(VecRef<const bool> KEEP) {
    int kept = 0;
    for (int u = 1; u <= n_; ++u) {
        const int a = at_[static_cast<std::size_t>(u - 1)];
        if (KEEP(u)) {
            at_[static_cast<std::size_t>(kept++)] = a;
            cur_[static_cast<std::size_t>(a)] = kept;
        } else {
            cur_[static_cast<std::size_t>(a)] = 0;
        }
    }
    n_ = kept;
}

void MergingPairs::recompute_largest(int a) {
    double top = kNone;
    int top_at = 0;
    for (int v = 1; v <= n_; ++v) {
        const int b = at_[static_cast<std::size_t>(v - 1)];
        if (b == a) continue;
        const double d = upper(a, b);
        if (d > top) {
            top = d;
            top_at = b;
        }
    }
    largest_[static_cast<std::size_t>(a)] = top;
    partner_[static_cast<std::size_t>(a)] = top_at;
}

void MergingPairs::renew(VecRef<const bool> MERGED, bool maxima) {
    ++renewal_;
    std::vector<int> merged;
    for (int u = 1; u <= n_; ++u)
        if (MERGED(u)) {
            const int a = at_[static_cast<std::size_t>(u - 1)];
            merged.push_back(a);
            version_[static_cast<std::size_t>(a)] = renewal_;
        }
    // The new distances stand in both triangles: a merged unit's are read
    // down its column.
    std::vector<Entry> fresh;
    for (int u = 1; u <= n_; ++u) {
        if (!MERGED(u)) continue;
        const int a = at_[static_cast<std::size_t>(u - 1)];
        const double* column = dist_.col(a).data();
        for (int v = 1; v <= n_; ++v) {
            // A pair of two merged units is taken from the first.
            if (v == u || (v < u && MERGED(v))) continue;
            const int b = at_[static_cast<std::size_t>(v - 1)];
            const int p = std::min(a, b), q = std::max(a, b);
            const double d = column[b - 1];
            if (std::isnan(d))
                unordered_.push_back(pair_id(p, q));
            else if (d <= bound_)
                fresh.push_back({d, static_cast<std::uint16_t>(p), static_cast<std::uint16_t>(q), renewal_});
        }
    }
    sort_entries(fresh);
    spare_.clear();
    spare_.reserve(added_.size() + fresh.size());
    std::merge(added_.begin(), added_.end(), fresh.begin(), fresh.end(), std::back_inserter(spare_),
               [](const Entry& x, const Entry& y) {
                   return before(order_key(x.d), pair_id(x.a, x.b), order_key(y.d), pair_id(y.a, y.b));
               });
    added_.swap(spare_);
    if (maxima) {
        for (int u = 1; u <= n_; ++u) {
            const int a = at_[static_cast<std::size_t>(u - 1)];
            const int with = partner_[static_cast<std::size_t>(a)];
            if (MERGED(u) || (with != 0 && cur_[static_cast<std::size_t>(with)] == 0)) {
                recompute_largest(a);
                continue;
            }
            // The unit it was farthest from merged: still the farthest when
            // no nearer now.
            if (with != 0 && version_[static_cast<std::size_t>(with)] == renewal_) {
                const double d = dist_.col(with).data()[a - 1];
                if (!(d >= largest_[static_cast<std::size_t>(a)])) {
                    recompute_largest(a);
                    continue;
                }
                largest_[static_cast<std::size_t>(a)] = d;
            }
            for (const int b : merged) {
                const double d = dist_.col(b).data()[a - 1];
                if (d > largest_[static_cast<std::size_t>(a)]) {
                    largest_[static_cast<std::size_t>(a)] = d;
                    partner_[static_cast<std::size_t>(a)] = b;
                }
            }
        }
    }
    const std::size_t held = sorted_.size() + added_.size();
    if (added_.size() > sorted_.size() / 4 + 1024 || passed_over_ > held / 4 + 1024) fold_added();
}

double MergingPairs::largest() const {
    double top = 0.0;
    for (int u = 1; u <= n_; ++u) {
        const double d = largest_[static_cast<std::size_t>(at_[static_cast<std::size_t>(u - 1)])];
        if (d > top) top = d;
    }
    return top;
}

}  // namespace quor
