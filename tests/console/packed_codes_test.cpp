/*
 * Checks routines that pack a list of small numbers into one integer and unpack it again, in base
 * 2, in base 10 and as the cell number of a table. Packing and unpacking must agree on which end
 * of the list counts most: IPACK pairs with UNPACK, LPACK with LNPACK, TENPACK with UNTENPAK and
 * POLYPACK with UNPOLY.
 */
#include "console/packed_codes.h"

#include <gtest/gtest.h>

#include <vector>

namespace quor {
namespace {

using Ints = std::vector<std::int32_t>;

// A read-only view of the vector's own storage, so the vector must outlive it and keep its size.
VecRef<const std::int32_t> cref(const Ints& v) {
    return VecRef<const std::int32_t>(v.data(), static_cast<int>(v.size()));
}

TEST(PackedCodes, PackingSums) {
    // IPACK and TENPACK give the first entry the highest place, LPACK and RTENPACK the lowest: 1 1
    // 0 packs to 6 and 110 one way, to 3 and 11 the other.
    struct Case {
        Ints in;
        std::int32_t ipack, lpack, tenpack, rtenpack;
    } cases[] = {
        {{1, 0, 1}, 5, 5, 101, 101},
        {{1, 1, 0}, 6, 3, 110, 11},
        {{4, 0, 7}, 4 * 4 + 7, 7 * 4 + 4, 407, 704},
        {{2, 0}, 4, 2, 20, 2},  // an entry of 2 counts twice its place value
        {{1}, 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.in.size());
        EXPECT_EQ(IPACK(cref(c.in), n), c.ipack);
        EXPECT_EQ(LPACK(cref(c.in), n), c.lpack);
        EXPECT_EQ(TENPACK(cref(c.in), n), c.tenpack);
        EXPECT_EQ(RTENPACK(cref(c.in), n), c.rtenpack);
    }
    // 31 ones make 2^31 - 1, the largest 32-bit signed value.
    Ints ones(31, 1);
    EXPECT_EQ(IPACK(cref(ones), 31), 2147483647);
}

TEST(PackedCodes, Unpacking) {
    // When UNTENPAK has fewer places than digits, the first place takes all that is left: 12345 in
    // three places gives 123, 4 and 5.
    struct Case {
        char routine;  // U: UNPACK, L: LNPACK, T: UNTENPAK
        std::int32_t value;
        int n;
        Ints out;
    } cases[] = {
        {'U', 6, 3, {1, 1, 0}},    {'L', 6, 3, {0, 1, 1}},       {'U', 0, 4, {0, 0, 0, 0}},
        {'U', 9, 3, {1, 1, 1}},    // beyond 2^N - 1: each place takes 1 while the rest reaches it
        {'U', -3, 3, {0, 0, 0}},   {'L', 9, 3, {1, 1, 1}},       {'L', 1, 4, {1, 0, 0, 0}},
        {'T', 407, 3, {4, 0, 7}},  {'T', 7, 3, {0, 0, 7}},       {'T', 12345, 3, {123, 4, 5}},
        {'T', 2147483647, 12, {0, 0, 2, 1, 4, 7, 4, 8, 3, 6, 4, 7}},
    };
    for (const auto& c : cases) {
        Ints out(static_cast<std::size_t>(c.n), -1);
        auto ref = vec_ref(out);
        if (c.routine == 'U') UNPACK(c.value, ref, c.n);
        if (c.routine == 'L') LNPACK(c.value, ref, c.n);
        if (c.routine == 'T') UNTENPAK(c.value, ref, c.n);
        EXPECT_EQ(out, c.out) << c.routine << " " << c.value;
    }
}

TEST(PackedCodes, LnpackHasNoLimitOfTwentyPlaces) {
    Ints in(25, 0);
    in[0] = 1;   // 2^0
    in[24] = 1;  // 2^24
    const std::int32_t v = LPACK(cref(in), 25);
    EXPECT_EQ(v, (1 << 24) + 1);
    Ints out(25, -1);
    LNPACK(v, vec_ref(out), 25);
    EXPECT_EQ(out, in);
}

TEST(PackedCodes, NeverPastTheRoomGiven) {
    Ints room(3, -1);
    UNPACK(5, vec_ref(room), 8);  // N beyond the room counts as the room
    EXPECT_EQ(room, (Ints{1, 0, 1}));
    LNPACK(6, vec_ref(room), 8);
    EXPECT_EQ(room, (Ints{0, 1, 1}));
    EXPECT_EQ(IPACK(cref(room), 8), 3);
    Ints high = {3, 4};
    Ints levels(3, -1);
    // high has two entries, so two levels are written and the third keeps its -1 although N is 3.
    UNPOLY(7, vec_ref(levels), 3, cref(high));
    EXPECT_EQ(levels, (Ints{2, 3, -1}));
}

TEST(PackedCodes, CellNumbers) {
    // The last level runs fastest and cells count from 1: levels 2 and 3 give (2 - 1) * 4 + 3 = 7.
    const Ints high = {3, 4};
    struct Case {
        Ints levels;
        std::int32_t cell;
    } cases[] = {{{1, 1}, 1}, {{1, 4}, 4}, {{2, 1}, 5}, {{2, 3}, 7}, {{3, 4}, 12}};
    for (const auto& c : cases) {
        EXPECT_EQ(POLYPACK(cref(c.levels), 2, cref(high)), c.cell);
        Ints out(2, 0);
        UNPOLY(c.cell, vec_ref(out), 2, cref(high));
        EXPECT_EQ(out, c.levels) << c.cell;
    }
    Ints out(2, 0);
    // The first level is not held to its maximum of 3: 12 cells precede number 13, and 12 / 4 + 1
    // = 4.
    UNPOLY(13, vec_ref(out), 2, cref(high));  // beyond the table
    EXPECT_EQ(out, (Ints{4, 1}));
    const Ints zero_levels = {3, 0};
    UNPOLY(5, vec_ref(out), 2, cref(zero_levels));  // no division by a product of 0
    EXPECT_EQ(out, (Ints{1, 5}));
}

TEST(PackedCodes, RoundTripsForEveryLengthUpToTen) {
    for (int n = 1; n <= 10; ++n) {
        Ints flags(static_cast<std::size_t>(n)), digits(static_cast<std::size_t>(n)), levels(static_cast<std::size_t>(n)),
            high(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            flags[static_cast<std::size_t>(i)] = (i * 7 + n) % 3 == 0 ? 1 : 0;
            digits[static_cast<std::size_t>(i)] = (i * 3 + n + 1) % 10;
            // Maxima run from 2 to 5 and each level from 1 to its maximum, as cell numbers
            // require. For ten entries the table has 288000 cells, well within 32 bits.
            high[static_cast<std::size_t>(i)] = 2 + (i + n) % 4;
            levels[static_cast<std::size_t>(i)] = 1 + (i * 5 + n) % high[static_cast<std::size_t>(i)];
        }
        digits[0] = digits[0] % 2;  // ten digits stay within the 32-bit range
        Ints out(static_cast<std::size_t>(n));
        UNPACK(IPACK(cref(flags), n), vec_ref(out), n);
        EXPECT_EQ(out, flags) << n;
        LNPACK(LPACK(cref(flags), n), vec_ref(out), n);
        EXPECT_EQ(out, flags) << n;
        UNTENPAK(TENPACK(cref(digits), n), vec_ref(out), n);
        EXPECT_EQ(out, digits) << n;
        UNPOLY(POLYPACK(cref(levels), n, cref(high)), vec_ref(out), n, cref(high));
        EXPECT_EQ(out, levels) << n;
    }
}

}  // namespace
}  // namespace quor
