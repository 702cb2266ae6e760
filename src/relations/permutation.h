// Permutation of cases among groups: PERMUTE_GP deals the case data over the
// case slots at random, for one permutation of the permutation test.
//
// Every slot keeps its unit; it receives the values of a case drawn without
// replacement from a stack of the cases not yet placed (at first 1, 2, ...,
// NCUR). The draw for a slot takes a deviate u of the permutation generator
// and the stack position r = INT(u x L + 1), L the cases left, computed in
// single precision and held to 1..L; the case at position r leaves the stack
// and the cases after it move up, so the stack stays in case order. The stack
// is kept as a bit set of the cases left, 64 to a word, with the count of
// each word and a Fenwick tree of the counts of 16 words at a time, so
// finding and removing the r-th remaining case costs O(log NCUR) (at most 16
// words and 8 bytes looked at after the tree) instead of the shift of the
// rest of the stack.
//
// With the restriction on, a drawn case is accepted only when the distance
// from its unit to the slot's unit, DIST(unit of the case, unit of the slot),
// is at most the radius; a distance that is missing or not a number, or that
// lies outside DIST, never is. A rejected draw is drawn again for the same
// slot. Before the draws of a slot the dealer looks whether any case left
// lies within the radius; when none does the permutation is abandoned.
#pragma once

#include <cstdint>
#include <vector>

#include "core/mat.h"
#include "platform/io.h"
#include "platform/random.h"

namespace quor {

// The stack position of deviate U among L cases: INT(U x L + 1), the product
// and the sum each rounded to single precision, held to 1..L (a U just below
// 1 can round the sum up to L + 1).
int stack_position(float U, int L);

// The cases 1..n not yet placed, in stack order (ascending case number).
class RemainingCases {
public:
    // Cases 1..n remain.
    void reset(int n);
    int count() const { return left_; }
    // The case at stack position r, 1 <= r <= count().
    int at(int r) const;
    // Case c (remaining) leaves the stack.
    void remove(int c);

private:
    static constexpr int kGroup = 16;  // words a node of the tree counts
    // Bit i % 64 of word i / 64: case i + 1 remains; the cases left in each
    // word, and a Fenwick tree of the cases left in groups of kGroup words.
    std::vector<std::uint64_t> bits_;
    std::vector<int> word_left_, tree_;
    int n_ = 0;
    int left_ = 0;
    int top_ = 1;  // the lowest power of two not below the groups
};

// The radius restriction of a deal.
struct DealRestriction {
    MatRef<const double> DIST;  // distances between units 1..N
    int N;
    double RADIUS;
    double XMISS;  // the missing code of DIST
};

// The work of PERMUTE_GP, kept from one call to the next so that a test of
// many permutations does not allocate it again.
class CaseDealer {
public:
    // Deals cases 1..NCUR over slots 1..NCUR, drawing from RNG; GPID(i) is the
    // unit of case (and slot) i. With a restriction (not null) the deal may be
    // abandoned: false, when no case left lies within the radius of a slot.
    bool deal(PermutationGenerator& RNG, int NCUR, VecRef<const int> GPID, const DealRestriction* RESTRICT);
    // The unrestricted deal in two halves: the stack position of every slot
    // 1..NCUR drawn in order (POSITIONS(m), of NCUR - m + 1 cases left), and
    // the cases those positions take, which needs no generator and may be
    // worked out anywhere.
    static void draw_positions(PermutationGenerator& RNG, int NCUR, std::vector<int>& POSITIONS);
    void place_positions(const std::vector<int>& POSITIONS);
    // The case placed in each slot 1..NCUR of the last deal.
    VecRef<const int> placed() const { return VecRef<const int>(placed_.data(), static_cast<int>(placed_.size())); }

private:
    bool any_within(const DealRestriction& R, int unit) const;
    void count_units(int NCUR, VecRef<const int> GPID);
    void take_out(VecRef<const int> GPID, int c);

    RemainingCases stack_;
    std::vector<int> positions_, placed_;
    // With a restriction: the cases left in each unit, and the units with
    // cases left (position of each unit in that list, 0 when not in it).
    std::vector<int> left_in_unit_, active_, active_at_;
};

// The share of slots i = 1..NCUR whose placed case has the unit of case
// EGO(i): GPID(EGO(i)) == GPID(PLACED(i)); 1.0 without slots.
double stayer_fraction(VecRef<const int> EGO, VecRef<const int> GPID, VecRef<const int> PLACED, int NCUR);

// The permutation listing to the log: "i, ego(i), permego(i)", then one free
// line per slot with i, EGO(i) and the case placed in it.
void list_permutation(Io& io, VecRef<const int> EGO, VecRef<const int> PLACED, int NCUR);

// PERMVARS(k, m) = VARS(k, PLACED(m)), k = 1..NV, m = 1..NCUR.
void place_cases(MatRef<const double> VARS, MatRef<double> PERMVARS, int NV, VecRef<const int> PLACED, int NCUR);

// The arguments of PERMUTE_GP, named.
//
// One permutation of the case data VARS (variable index first) into PERMVARS
// (NV x NCUR): the deal of cases 1..NCUR over the slots 1..NCUR, the copy,
// the listing with LISTPERM, and the stayer fraction STAYFRAC (the slots i
// whose case comes from the unit of EGO(i), GPID giving the unit of each
// case). RESTRICT limits the draws to units within PERMRADIUS of the slot's
// unit by DIST.
struct PermuteArgs {
    int NCUR = 0;
    VecRef<const int> EGO, GPID;
    bool RESTRICT = false;
    double PERMRADIUS = 0.0;
    MatRef<const double> DIST;
    bool LISTPERM = false;
    // The copy (not read by deal_cases).
    MatRef<const double> VARS;
    int NV = 0;
    MatRef<double> PERMVARS;
    // Out, when the deal is made.
    double STAYFRAC = 0.0;
};

// Returns false when a restricted deal was abandoned: PERMVARS and STAYFRAC
// are then not written.
bool PERMUTE_GP(Io& io, PermutationGenerator& RNG, CaseDealer& WORK, PermuteArgs& args);

// The deal of PERMUTE_GP without the copy of the case data: WORK.placed()
// holds the case of each slot; the listing and STAYFRAC as PERMUTE_GP gives
// them. False when a restricted deal was abandoned.
bool deal_cases(Io& io, PermutationGenerator& RNG, CaseDealer& WORK, PermuteArgs& args);

}  // namespace quor
