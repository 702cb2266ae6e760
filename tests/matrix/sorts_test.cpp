#include "matrix/sorts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "matrix/io_fixture.h"
#include "matrix/selection_order.h"

namespace quor {
namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

// The selection sort itself, the reference for the fast sorts: records of R
// elements, column k of the list is record k, keyed on element key. less is
// the key comparison; on_step(i, m, list) runs after the choice of m and
// before the exchange.
template <class T, class OnStep>
void reference_sort(std::vector<T>& list, int R, int key, int N, OnStep on_step) {
    auto at = [&](int k, int e) -> T& { return list[static_cast<std::size_t>((k - 1) * R + (e - 1))]; };
    for (int i = 1; i <= N; ++i) {
        int m = i;
        for (int j = i + 1; j <= N; ++j)
            if (at(j, key) < at(m, key)) m = j;
        on_step(i, m, at);
        for (int e = 1; e <= R; ++e) std::swap(at(i, e), at(m, e));
    }
}

// Bit-for-bit equality, so that -0.0 differs from +0.0 and NaN equals NaN.
bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::bit_cast<std::uint64_t>(a[k]) != std::bit_cast<std::uint64_t>(b[k])) return false;
    return true;
}

// Keys full of ties, with NaNs, both zeros and infinities among them: drawn
// from a few special values and from `spread` whole numbers.
double tie_key(std::mt19937_64& g, int spread) {
    static const double pool[] = {NaN, -0.0, 0.0, 1.5, -2.0, 3.0, 3.0, 7.25, -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::infinity()};
    std::uniform_int_distribution<int> d(0, 13);
    int k = d(g);
    if (k < 10) return pool[k];
    return static_cast<double>(std::uniform_int_distribution<int>(0, spread - 1)(g));
}

// Record elements that are not keys tell the records apart.
std::vector<double> random_records(std::mt19937_64& g, int R, int key, int N, int spread = 5) {
    std::vector<double> v(static_cast<std::size_t>(R * N));
    for (int k = 1; k <= N; ++k)
        for (int e = 1; e <= R; ++e)
            v[static_cast<std::size_t>((k - 1) * R + e - 1)] = e == key ? tie_key(g, spread) : k + 0.5 * e;
    return v;
}

const int kSizes[] = {0, 1, 2, 3, 5, 17, 32, 33, 64, 200, 1000, 4097};

TEST(Sorts, FloatSortsGiveTheSelectionOrderWithTiesNansAndZeros) {
    std::mt19937_64 g(12345);
    for (int N : kSizes) {
        for (int spread : {1, 5, 300}) {
            struct Form {
                int R, key;
                void (*sort)(MatRef<double>, int);
            } forms[] = {{2, 2, REALSORT2}, {2, 1, REALSORT2A}, {3, 3, THREESORT}};
            for (const Form& form : forms) {
                std::vector<double> list = random_records(g, form.R, form.key, N, spread), expect = list;
                reference_sort(expect, form.R, form.key, N, [](int, int, auto&) {});
                form.sort(MatRef<double>(list.data(), form.R, N), N);
                EXPECT_TRUE(same_bits(list, expect)) << "N=" << N << " R=" << form.R << " key=" << form.key;
            }
            // The copying sort, into another array and onto itself.
            std::vector<double> in = random_records(g, 1, 1, N, spread), expect = in, out(in.size(), -1.0);
            reference_sort(expect, 1, 1, N, [](int, int, auto&) {});
            REALSORT(vec_ref(in), vec_ref(out), N);
            EXPECT_TRUE(same_bits(out, expect)) << "N=" << N;
            std::vector<double> self = in;
            REALSORT(vec_ref(self), vec_ref(self), N);
            EXPECT_TRUE(same_bits(self, expect)) << "N=" << N;
        }
    }
}

// Long lists: keys that repeat often enough to be grouped through a table of
// the distinct keys (which grows on the way), too many distinct keys for it
// (the table gives up part way through), and keys nearly all distinct.
// The number of distinct ordered keys of a list (NaN is unordered, -0.0 and
// +0.0 are one key).
int distinct_keys(const std::vector<double>& list, int R, int key) {
    std::vector<double> keys;
    for (std::size_t k = static_cast<std::size_t>(key - 1); k < list.size(); k += static_cast<std::size_t>(R))
        if (!std::isnan(list[k])) keys.push_back(list[k] == 0.0 ? 0.0 : list[k]);
    std::sort(keys.begin(), keys.end());
    return static_cast<int>(std::unique(keys.begin(), keys.end()) - keys.begin());
}

// Long lists take the grouping paths of the class sweep: a table of distinct
// keys when they number at most one per eight records (the table grows past
// its first 512 keys only for lists of more than 4096 records), and sorting of
// the (key, position) pairs when there are more, found as the table fills up.
TEST(Sorts, LongListsWithManyClasses) {
    std::mt19937_64 g(4242);
    const int N = 4400;
    struct Spread {
        int spread, fewest, most;  // the distinct keys the list is built to hold
    } spreads[] = {
        {600, 513, N / 8},           // the table, grown once
        {4400, N / 8 + 1, N},        // the table grows, fills up, then sorting
        {1 << 30, N / 8 + 1, N},     // nearly every key its own class
    };
    for (const Spread& sp : spreads) {
        struct Form {
            int R, key;
            void (*sort)(MatRef<double>, int);
        } forms[] = {{2, 2, REALSORT2}, {3, 3, THREESORT}};
        for (const Form& form : forms) {
            std::vector<double> list = random_records(g, form.R, form.key, N, sp.spread), expect = list;
            const int distinct = distinct_keys(list, form.R, form.key);
            ASSERT_GE(distinct, sp.fewest) << "spread=" << sp.spread;
            ASSERT_LE(distinct, sp.most) << "spread=" << sp.spread;
            reference_sort(expect, form.R, form.key, N, [](int, int, auto&) {});
            form.sort(MatRef<double>(list.data(), form.R, N), N);
            EXPECT_TRUE(same_bits(list, expect)) << "spread=" << sp.spread << " R=" << form.R;
        }
    }
}

// Lists long enough for the grouping to be split over threads: through the
// table of distinct keys each part numbers its own keys, and the classes put
// together must be those the grouping by sorting finds; with too many
// distinct keys in all (though few enough in every part) the table gives up.
TEST(Sorts, GroupingInPartsGivesTheClassesOfTheSortedGrouping) {
    std::mt19937_64 g(777);
    const int N = 300000;
    std::vector<double> keys(static_cast<std::size_t>(N) + 1);
    auto key_of = [&](int p) { return order_key(keys[static_cast<std::size_t>(p)]); };
    const std::size_t most = static_cast<std::size_t>(N) / 8;
    for (int spread : {1, 1000, 30000}) {
        for (int p = 1; p <= N; ++p) keys[static_cast<std::size_t>(p)] = tie_key(g, spread);
        detail::Classes table, sorted;
        ASSERT_TRUE(detail::group_by_table(N, key_of, most, table)) << spread;
        ASSERT_TRUE(detail::group_by_sorting(N, key_of, sorted)) << spread;
        ASSERT_EQ(table.count, sorted.count);
        ASSERT_EQ(table.classes, sorted.classes);
        EXPECT_TRUE(std::equal(table.ends.get(), table.ends.get() + table.classes, sorted.ends.get())) << spread;
        EXPECT_TRUE(std::equal(table.bag.get(), table.bag.get() + table.count, sorted.bag.get())) << spread;
        EXPECT_TRUE(std::equal(table.slot.get() + 1, table.slot.get() + N + 1, sorted.slot.get() + 1)) << spread;
    }
    for (int p = 1; p <= N; ++p) keys[static_cast<std::size_t>(p)] = p;
    detail::Classes table;
    EXPECT_FALSE(detail::group_by_table(N, key_of, most, table));
}

TEST(Sorts, IntegerSortsGiveTheSelectionOrder) {
    std::mt19937_64 g(777);
    std::uniform_int_distribution<int> small(-3, 3);
    for (int N : kSizes) {
        std::vector<int> in(static_cast<std::size_t>(N));
        for (int& v : in) v = small(g) * 1000003;
        std::vector<int> expect = in, out(in.size());
        reference_sort(expect, 1, 1, N, [](int, int, auto&) {});
        INTSORT(vec_ref(in), vec_ref(out), N);
        EXPECT_EQ(out, expect);

        std::vector<int> pairs(static_cast<std::size_t>(2 * N));
        for (int k = 0; k < N; ++k) {
            pairs[2 * k] = k + 1;
            pairs[2 * k + 1] = small(g);
        }
        std::vector<int> pexpect = pairs, pout(pairs.size());
        reference_sort(pexpect, 2, 2, N, [](int, int, auto&) {});
        INTSORT2(MatRef<const int>(pairs.data(), 2, N), MatRef<int>(pout.data(), 2, N), N);
        EXPECT_EQ(pout, pexpect);
    }
}

TEST(Sorts, LookupTablesFollowTheirSteps) {
    std::mt19937_64 g(99);
    std::uniform_int_distribution<int> small(0, 4);
    for (int N : kSizes) {
        // REALSORT3: identifiers 1..N, keys full of ties and NaNs.
        std::vector<double> list = random_records(g, 2, 2, N);
        for (int k = 0; k < N; ++k) list[static_cast<std::size_t>(2 * k)] = k + 1;
        std::vector<double> expect = list;
        std::vector<int> look(static_cast<std::size_t>(N), -7), look_expect = look;
        reference_sort(expect, 2, 2, N, [&](int, int, auto&) {});
        for (int i = 1; i <= N; ++i) look_expect[static_cast<std::size_t>(expect[2 * (i - 1)]) - 1] = i;
        REALSORT3(MatRef<double>(list.data(), 2, N), vec_ref(look), N);
        EXPECT_TRUE(same_bits(list, expect));
        EXPECT_EQ(look, look_expect) << "N=" << N;

        // LINTSORT: the record standing at i before the exchange gets m.
        std::vector<int> ilist(static_cast<std::size_t>(2 * N));
        for (int k = 0; k < N; ++k) {
            ilist[2 * k] = k + 1;
            ilist[2 * k + 1] = small(g);
        }
        std::vector<int> iexpect = ilist, ilook(static_cast<std::size_t>(N), -7), ilook_expect = ilook;
        reference_sort(iexpect, 2, 2, N,
                       [&](int i, int m, auto& at) { ilook_expect[static_cast<std::size_t>(at(i, 1)) - 1] = m; });
        LINTSORT(MatRef<int>(ilist.data(), 2, N), vec_ref(ilook), N);
        EXPECT_EQ(ilist, iexpect);
        EXPECT_EQ(ilook, ilook_expect) << "N=" << N;
    }
}

TEST(Sorts, EqualKeysComeOutInTheSelectionOrder) {
    std::vector<double> l = {1, 3, 2, 3, 3, 1};
    REALSORT2(MatRef<double>(l.data(), 2, 3), 3);
    EXPECT_EQ(l, (std::vector<double>{3, 1, 2, 3, 1, 3}));
    std::vector<double> still = {1, 1, 2, 1, 3, 2};
    REALSORT2(MatRef<double>(still.data(), 2, 3), 3);
    EXPECT_EQ(still, (std::vector<double>{1, 1, 2, 1, 3, 2}));
}

TEST(Sorts, NanKeysNeverMove) {
    std::vector<double> a = {3.0, NaN, 1.0}, out(3);
    REALSORT(vec_ref(a), vec_ref(out), 3);
    EXPECT_EQ(out[0], 1.0);
    EXPECT_TRUE(std::isnan(out[1]));
    EXPECT_EQ(out[2], 3.0);
    std::vector<double> b = {NaN, 2.0, 1.0};
    REALSORT(vec_ref(b), vec_ref(b), 3);
    EXPECT_TRUE(std::isnan(b[0]));
    EXPECT_EQ(b[1], 1.0);
    EXPECT_EQ(b[2], 2.0);
}

TEST(Sorts, LookupExamples) {
    std::vector<double> l = {1, 30, 2, 10, 3, 20};
    std::vector<int> look = {0, 0, 0};
    REALSORT3(MatRef<double>(l.data(), 2, 3), vec_ref(look), 3);
    EXPECT_EQ(l, (std::vector<double>{2, 10, 3, 20, 1, 30}));
    EXPECT_EQ(look, (std::vector<int>{3, 1, 2}));
    std::vector<int> il = {1, 30, 2, 10, 3, 20}, ilook = {0, 0, 0};
    LINTSORT(MatRef<int>(il.data(), 2, 3), vec_ref(ilook), 3);
    EXPECT_EQ(il, (std::vector<int>{2, 10, 3, 20, 1, 30}));
    EXPECT_EQ(ilook, (std::vector<int>{3, 0, 0}));
    // One record: its own entry.
    std::vector<int> one = {1, 5}, olook = {0};
    LINTSORT(MatRef<int>(one.data(), 2, 1), vec_ref(olook), 1);
    EXPECT_EQ(olook[0], 1);
}

// ---- The row sort ----

struct RowSort {
    IoFixture f;
    Mat<double> x;
    int nc;
    std::vector<int> lookup;
    bool ierr = false;
    RowSort(std::initializer_list<std::initializer_list<double>> rows) {
        int nr = static_cast<int>(rows.size());
        nc = static_cast<int>(rows.begin()->size());
        (void)x.allocate(nr, nc + 1);
        int i = 1;
        for (auto& r : rows) {
            int j = 1;
            for (double v : r) x(i, j++) = v;
            ++i;
        }
        lookup.assign(static_cast<std::size_t>(nr), 0);
    }
    int nr() const { return x.ld(); }
    void sort(std::vector<char> selected, bool addcount = true, bool verbose = false) {
        Vec<bool> do_col(nc);
        for (int k = 1; k <= nc; ++k) do_col(k) = selected[static_cast<std::size_t>(k - 1)] != 0;
        REAL_MATSORT(f.io, x, nr(), nr(), nc, do_col, addcount, verbose, vec_ref(lookup), ierr);
    }
    std::vector<double> column(int k) const {
        std::vector<double> c;
        for (int i = 1; i <= x.ld(); ++i) c.push_back(x(i, k));
        return c;
    }
};

TEST(RealMatsort, OneColumnGroupsAndLookup) {
    RowSort s({{2, 5}, {1, 6}, {2, 7}, {1, 8}});
    s.sort({1, 0});
    EXPECT_EQ(s.nc, 3);
    EXPECT_EQ(s.column(1), (std::vector<double>{1, 1, 2, 2}));
    EXPECT_EQ(s.column(2), (std::vector<double>{6, 8, 7, 5}));  // the unselected column travels along
    EXPECT_EQ(s.lookup, (std::vector<int>{2, 4, 3, 1}));
    EXPECT_EQ(s.column(3), (std::vector<double>{1, 1, 2, 2}));
    EXPECT_FALSE(s.ierr);
    EXPECT_EQ(s.f.log, "");
}

TEST(RealMatsort, LastSelectedColumnOrdersFirstThenTheOneBefore) {
    // The combined key would put (0, 0.5) before (10, 0); compared column by
    // column the last selected column decides first.
    RowSort s({{10, 0}, {0, 0.5}, {0, 10}, {5, 0}});
    s.sort({1, 1});
    EXPECT_EQ(s.lookup, (std::vector<int>{4, 1, 2, 3}));
    EXPECT_EQ(s.column(1), (std::vector<double>{5, 10, 0, 0}));
    EXPECT_EQ(s.column(3), (std::vector<double>{1, 2, 3, 4}));
}

TEST(RealMatsort, OneCombinationIsOneGroupWhateverTheNumberOfColumns) {
    // With 18 selected columns the combined key no longer sees column 1, so
    // rows 2, 3 and 4 reach the same key; rows 2 and 4 agree everywhere and
    // must form one group, row 3 another.
    const int cols = 18;
    Mat<double> x(4, cols + 1);
    for (int j = 1; j <= cols; ++j) {
        x(1, j) = 0.0;
        x(2, j) = 1.0;
        x(3, j) = 1.0;
        x(4, j) = 1.0;
    }
    x(2, 1) = 0.0;
    x(4, 1) = 0.0;
    Vec<bool> all(cols, true);
    std::vector<int> lookup(4);
    IoFixture f;
    int nc = cols;
    bool ierr = false;
    REAL_MATSORT(f.io, x, 4, 4, nc, all, true, false, vec_ref(lookup), ierr);
    EXPECT_EQ(lookup, (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(x(1, cols + 1), 1.0);
    EXPECT_EQ(x(2, cols + 1), 2.0);
    EXPECT_EQ(x(3, cols + 1), 2.0);
    EXPECT_EQ(x(4, cols + 1), 3.0);
}

TEST(RealMatsort, ExactValuesZerosAndNans) {
    // -0.0 and 0.0 are one value; a NaN differs from everything, itself too,
    // and sorts after the numbers.
    RowSort s({{NaN}, {0.0}, {-0.0}, {NaN}, {-1.0}});
    s.sort({1});
    EXPECT_EQ(s.lookup, (std::vector<int>{5, 2, 3, 4, 1}));
    EXPECT_EQ(s.column(2), (std::vector<double>{1, 2, 2, 3, 4}));
}

TEST(RealMatsort, SingleValueAndUnselectedColumnsMoveNothing) {
    RowSort s({{4, 9}, {4, 1}, {4, 5}});
    s.sort({1, 0});
    EXPECT_EQ(s.lookup, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.column(3), (std::vector<double>{1, 1, 1}));
    RowSort t({{3, 9}, {1, 1}});
    t.sort({1, 0}, false);
    EXPECT_EQ(t.nc, 2);
    EXPECT_EQ(t.column(1), (std::vector<double>{1, 3}));
    EXPECT_EQ(t.column(3), (std::vector<double>{0, 0}));
}

TEST(RealMatsort, VerboseListingsGoToTheLogInOrder) {
    RowSort s({{2}, {1}});
    s.sort({1}, true, true);
    EXPECT_EQ(s.f.window(), "");
    const std::string& log = s.f.log;
    std::vector<std::string> titles = {" Sorting using column 1\n", " Weighted Y matrix in Real_Matsort:\n",
                                       " List before sort:\n", " List after sort:\n", " Sorted Matrix Form:\n"};
    std::size_t at = 0;
    for (const auto& t : titles) {
        std::size_t p = log.find(t, at);
        ASSERT_NE(p, std::string::npos) << t;
        at = p + t.size();
    }
    // The list after the sort: row numbers 2, 1 and their keys 0 and 9.999999.
    std::size_t after = log.find(" List after sort:\n");
    std::string rows = log.substr(after, log.find(" Sorted Matrix Form:") - after);
    EXPECT_NE(rows.find("\n    1 2.00000 1.00000\n"), std::string::npos) << rows;
    EXPECT_NE(rows.find("\n    2 0.00000 *******\n"), std::string::npos) << rows;
}

}  // namespace
}  // namespace quor
