#include "relations/permutation.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/missing_value.h"
#include "platform/number_text.h"

namespace quor {

int stack_position(float U, int L) {
    const float product = U * static_cast<float>(L);
    const float shifted = product + 1.0f;
    const int r = static_cast<int>(shifted);
    return std::clamp(r, 1, std::max(L, 1));
}

namespace {

// The set bits of each byte, and the position of its k-th set bit.
struct ByteTables {
    int count[256];
    int select[256][8];
};

constexpr ByteTables make_byte_tables() {
    ByteTables t{};
    for (int v = 0; v < 256; ++v) {
        int k = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (v & (1 << bit)) t.select[v][k++] = bit;
        t.count[v] = k;
    }
    return t;
}

constexpr ByteTables kBytes = make_byte_tables();

// The position (from 0) of the r-th set bit of w, 1 <= r <= the bits set.
int select_bit(std::uint64_t w, int r) {
    int base = 0;
    for (;;) {
        const int byte = static_cast<int>(w & 0xFF);
        const int bits = kBytes.count[byte];
        if (r <= bits) return base + kBytes.select[byte][r - 1];
        r -= bits;
        w >>= 8;
        base += 8;
    }
}

}  // namespace

void RemainingCases::reset(int n) {
    n_ = std::max(n, 0);
    left_ = n_;
    const int words = (n_ + 63) / 64;
    bits_.assign(static_cast<std::size_t>(words), ~std::uint64_t{0});
    word_left_.assign(static_cast<std::size_t>(words), 64);
    if (n_ % 64 != 0) {
        bits_.back() = (std::uint64_t{1} << (n_ % 64)) - 1;
        word_left_.back() = n_ % 64;
    }
    // Group k (from 1) holds the cases of words kGroup (k - 1) .. kGroup k - 1;
    // node k of the tree the cases of the groups (k - lowbit(k), k].
    const int groups = (words + kGroup - 1) / kGroup;
    top_ = 1;
    while (top_ < groups) top_ *= 2;
    auto before = [&](int k) { return std::min(64 * kGroup * k, n_); };  // cases in groups 1..k
    tree_.assign(static_cast<std::size_t>(top_) + 1, 0);
    for (int k = 1; k <= top_; ++k) tree_[static_cast<std::size_t>(k)] = before(k) - before(k - (k & -k));
}

int RemainingCases::at(int r) const {
    // The group that holds the r-th case left (the largest count of groups
    // whose cases are fewer than r, found from the root without a branch on
    // the data), the word in the group, and the bit in the word.
    const int* tree = tree_.data();
    int group = 0;
    for (int step = top_; step > 0; step >>= 1) {
        const int below = tree[group + step];
        const int go = -static_cast<int>(below < r);  // all ones or none
        group += step & go;
        r -= below & go;
    }
    int w = group * kGroup;
    while (r > word_left_[static_cast<std::size_t>(w)]) r -= word_left_[static_cast<std::size_t>(w++)];
    return w * 64 + select_bit(bits_[static_cast<std::size_t>(w)], r) + 1;
}

void RemainingCases::remove(int c) {
    const int w = (c - 1) / 64;
    bits_[static_cast<std::size_t>(w)] &= ~(std::uint64_t{1} << ((c - 1) % 64));
    --word_left_[static_cast<std::size_t>(w)];
    int* tree = tree_.data();
    for (int k = w / kGroup + 1; k <= top_; k += k & -k) tree[k] -= 1;
    --left_;
}

namespace {

// The missing code of a distance.
constexpr double kMissingDistance = MISSING_VALUE;

// Whether a case of unit G may fill a slot of unit H.
bool within(const DealRestriction& R, int G, int H) {
    if (G < 1 || H < 1 || G > R.N || H > R.N) return false;
    const double d = R.DIST(G, H);
    return d != R.XMISS && !std::isnan(d) && R.RADIUS >= d;
}

}  // namespace

// Units with cases left are kept in a list, so that the look for one within
// the radius passes over the units already used up.
bool CaseDealer::any_within(const DealRestriction& R, int unit) const {
    for (int g : active_)
        if (within(R, g, unit)) return true;
    return false;
}

void CaseDealer::take_out(VecRef<const int> GPID, int c) {
    const int g = GPID(c);
    if (g < 1 || g >= static_cast<int>(left_in_unit_.size())) return;
    if (--left_in_unit_[static_cast<std::size_t>(g)] > 0) return;
    // The unit is used up: the last of the list takes its place.
    const std::size_t at = static_cast<std::size_t>(active_at_[static_cast<std::size_t>(g)]) - 1;
    active_[at] = active_.back();
    active_at_[static_cast<std::size_t>(active_[at])] = static_cast<int>(at) + 1;
    active_.pop_back();
    active_at_[static_cast<std::size_t>(g)] = 0;
}

void CaseDealer::draw_positions(PermutationGenerator& RNG, int NCUR, std::vector<int>& POSITIONS) {
    POSITIONS.resize(static_cast<std::size_t>(std::max(NCUR, 0)));
    for (int m = 1; m <= NCUR; ++m)
        POSITIONS[static_cast<std::size_t>(m) - 1] = stack_position(RNG.next(), NCUR - m + 1);
}

void CaseDealer::place_positions(const std::vector<int>& POSITIONS) {
    const int ncur = static_cast<int>(POSITIONS.size());
    stack_.reset(ncur);
    placed_.resize(POSITIONS.size());
    for (int m = 1; m <= ncur; ++m) {
        const int d = stack_.at(POSITIONS[static_cast<std::size_t>(m) - 1]);
        stack_.remove(d);
        placed_[static_cast<std::size_t>(m) - 1] = d;
    }
}

void CaseDealer::count_units(int NCUR, VecRef<const int> GPID) {
    int units = 0;
    for (int i = 1; i <= NCUR; ++i) units = std::max(units, GPID(i));
    left_in_unit_.assign(static_cast<std::size_t>(units) + 1, 0);
    active_at_.assign(static_cast<std::size_t>(units) + 1, 0);
    active_.clear();
    for (int i = 1; i <= NCUR; ++i) {
        const int g = GPID(i);
        if (g < 1) continue;
        if (left_in_unit_[static_cast<std::size_t>(g)]++ == 0) {
            active_.push_back(g);
            active_at_[static_cast<std::size_t>(g)] = static_cast<int>(active_.size());
        }
    }
}

bool CaseDealer::deal(PermutationGenerator& RNG, int NCUR, VecRef<const int> GPID, const DealRestriction* RESTRICT) {
    NCUR = std::max(NCUR, 0);
    if (!RESTRICT) {
        draw_positions(RNG, NCUR, positions_);
        place_positions(positions_);
        return true;
    }
    stack_.reset(NCUR);
    placed_.assign(static_cast<std::size_t>(NCUR), 0);
    count_units(NCUR, GPID);
    for (int m = 1; m <= NCUR; ++m) {
        if (!any_within(*RESTRICT, GPID(m))) return false;
        int d;
        do {
            d = stack_.at(stack_position(RNG.next(), stack_.count()));
        } while (!within(*RESTRICT, GPID(d), GPID(m)));
        stack_.remove(d);
        take_out(GPID, d);
        placed_[static_cast<std::size_t>(m) - 1] = d;
    }
    return true;
}

double stayer_fraction(VecRef<const int> EGO, VecRef<const int> GPID, VecRef<const int> PLACED, int NCUR) {
    if (NCUR < 1) return 1.0;
    int stayed = 0;
    for (int i = 1; i <= NCUR; ++i) stayed += GPID(EGO(i)) == GPID(PLACED(i));
    return static_cast<double>(stayed) / static_cast<double>(NCUR);
}

void list_permutation(Io& io, VecRef<const int> EGO, VecRef<const int> PLACED, int NCUR) {
    io.log(ff("i, ego(i), permego(i)"));
    for (int i = 1; i <= NCUR; ++i) io.log(ff(i, EGO(i), PLACED(i)));
}

void place_cases(MatRef<const double> VARS, MatRef<double> PERMVARS, int NV, VecRef<const int> PLACED, int NCUR) {
    // Whole columns: the bounds are checked once for each.
    if (NCUR < 1 || NV < 1) return;
    assert(NV <= VARS.ld() && NV <= PERMVARS.ld() && NCUR <= PERMVARS.ncd() && NCUR <= PLACED.size());
    for (int m = 1; m <= NCUR; ++m) {
        const int d = PLACED(m);
        assert(d >= 1 && d <= VARS.ncd());
        const double* from = VARS.data() + static_cast<std::ptrdiff_t>(d - 1) * VARS.ld();
        double* to = PERMVARS.data() + static_cast<std::ptrdiff_t>(m - 1) * PERMVARS.ld();
        for (int k = 0; k < NV; ++k) to[k] = from[k];
    }
}

bool deal_cases(Io& io, PermutationGenerator& RNG, CaseDealer& WORK, PermuteArgs& a) {
    const DealRestriction restriction{a.DIST, std::min(a.DIST.ld(), a.DIST.ncd()), a.PERMRADIUS, kMissingDistance};
    if (!WORK.deal(RNG, a.NCUR, a.GPID, a.RESTRICT ? &restriction : nullptr)) return false;
    if (a.LISTPERM) list_permutation(io, a.EGO, WORK.placed(), a.NCUR);
    a.STAYFRAC = stayer_fraction(a.EGO, a.GPID, WORK.placed(), a.NCUR);
    return true;
}

bool PERMUTE_GP(Io& io, PermutationGenerator& RNG, CaseDealer& WORK, PermuteArgs& a) {
    if (!deal_cases(io, RNG, WORK, a)) return false;
    place_cases(a.VARS, a.PERMVARS, a.NV, WORK.placed(), a.NCUR);
    return true;
}

}  // namespace quor
