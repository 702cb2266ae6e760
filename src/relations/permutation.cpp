#include "relations/permutation.h"

#include <algorithm>
#include <cmath>

#include "platform/number_text.h"

namespace quor {

int stack_position(float U, int L) {
    const float product = U * static_cast<float>(L);
    const float shifted = product + 1.0f;
    const int r = static_cast<int>(shifted);
    return std::clamp(r, 1, std::max(L, 1));
}

void RemainingCases::reset(int n) {
    n_ = std::max(n, 0);
    left_ = n_;
    tree_.assign(static_cast<std::size_t>(n_) + 1, 0);
    // Every case is there: node i covers lowbit(i) cases.
    for (int i = 1; i <= n_; ++i) tree_[static_cast<std::size_t>(i)] = i & -i;
    top_ = 1;
    while (top_ * 2 <= n_) top_ *= 2;
}

int RemainingCases::at(int r) const {
    // Descends from the highest power of two: the largest position whose
    // prefix count is below r, plus one.
    int pos = 0;
    for (int step = top_; step > 0; step /= 2) {
        const int next = pos + step;
        if (next <= n_ && tree_[static_cast<std::size_t>(next)] < r) {
            pos = next;
            r -= tree_[static_cast<std::size_t>(next)];
        }
    }
    return pos + 1;
}

void RemainingCases::remove(int c) {
    for (int i = c; i <= n_; i += i & -i) tree_[static_cast<std::size_t>(i)] -= 1;
    --left_;
}

namespace {

// The missing code of a distance.
constexpr double kMissingDistance = -99.0;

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

bool CaseDealer::deal(PermutationGenerator& RNG, int NCUR, VecRef<const int> GPID, const DealRestriction* RESTRICT) {
    NCUR = std::max(NCUR, 0);
    stack_.reset(NCUR);
    placed_.assign(static_cast<std::size_t>(NCUR), 0);
    if (RESTRICT) {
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
    for (int m = 1; m <= NCUR; ++m) {
        if (RESTRICT && !any_within(*RESTRICT, GPID(m))) return false;
        int d;
        for (;;) {
            d = stack_.at(stack_position(RNG.next(), stack_.count()));
            if (!RESTRICT || within(*RESTRICT, GPID(d), GPID(m))) break;
        }
        stack_.remove(d);
        if (RESTRICT) take_out(GPID, d);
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
    for (int m = 1; m <= NCUR; ++m) {
        const int d = PLACED(m);
        for (int k = 1; k <= NV; ++k) PERMVARS(k, m) = VARS(k, d);
    }
}

bool deal_cases(Io& io, PermutationGenerator& RNG, CaseDealer& WORK, int NCUR, int LDD, VecRef<const int> EGO,
                bool RESTRICT, double PERMRADIUS, MatRef<const double> DIST, VecRef<const int> GPID, bool LISTPERM,
                double& STAYFRAC) {
    const DealRestriction restriction{DIST, std::min({LDD, DIST.ld(), DIST.ncd()}), PERMRADIUS, kMissingDistance};
    if (!WORK.deal(RNG, NCUR, GPID, RESTRICT ? &restriction : nullptr)) return false;
    if (LISTPERM) list_permutation(io, EGO, WORK.placed(), NCUR);
    STAYFRAC = stayer_fraction(EGO, GPID, WORK.placed(), NCUR);
    return true;
}

bool PERMUTE_GP(Io& io, PermutationGenerator& RNG, CaseDealer& WORK, int NCUR, int LDV, int LDD,
                VecRef<const int> EGO, MatRef<const double> VARS, MatRef<double> PERMVARS, int NV, bool RESTRICT,
                double PERMRADIUS, MatRef<const double> DIST, VecRef<const int> GPID, bool LISTPERM,
                double& STAYFRAC) {
    (void)LDV;  // the view carries its declared rows
    double stayed = 0.0;
    if (!deal_cases(io, RNG, WORK, NCUR, LDD, EGO, RESTRICT, PERMRADIUS, DIST, GPID, LISTPERM, stayed)) return false;
    place_cases(VARS, PERMVARS, NV, WORK.placed(), NCUR);
    STAYFRAC = stayed;
    return true;
}

}  // namespace quor
