/*
 * Checks how FIXIDS turns the id of each case into consecutive group numbers and fills the tables
 * that lead from a group to its size and id, and from an id back to its group. Each test builds a
 * Numbering from a list of ids, runs it once and looks at the tables, the group count and the
 * multi flag. The limits are tested too: ids outside the lookup and more groups than the tables
 * can hold.
 */
#include "files/group_numbering.h"

#include <gtest/gtest.h>

#include "console/messages.h"
#include "files_test_support.h"

namespace quor {
namespace {

using namespace testing_files;

// The tables start at -7, a value no result uses, so an entry that FIXIDS fails to clear shows up.
// gpid must stay declared before fixgpid, whose length is taken from it after ids has been moved
// away.
struct Numbering {
    explicit Numbering(std::vector<std::int32_t> ids)
        : gpid(std::move(ids)), fixgpid(static_cast<int>(gpid.size()), -7), gptot(2400, -7), idlookup(9999, -7),
          gpptr(2400, -7) {}
    void run(Io& io, bool multi_in = false) {
        multi = multi_in;
        FIXIDS(io, vec_ref(gpid), multi, fixgpid, static_cast<int>(gpid.size()), gptot, idlookup, gpptr, g, 9999);
    }
    std::vector<std::int32_t> gpid;
    Vec<std::int32_t> fixgpid, gptot, idlookup, gpptr;
    bool multi = false;
    int g = -1;
};

TEST(FixIds, RunsOfEqualIdsFormGroupsAndARecurringIdOpensANewOne) {
    Session s;
    Numbering n({5, 5, 7, 7, 7, 5});
    n.run(s.io);
    EXPECT_EQ(n.g, 3);
    std::vector<int> fix, tot, ptr;
    for (int i = 1; i <= 6; ++i) fix.push_back(n.fixgpid(i));
    for (int g = 1; g <= 4; ++g) tot.push_back(n.gptot(g)), ptr.push_back(n.gpptr(g));
    // Cases 1-2, 3-5 and 6 form the runs, with sizes 2, 3 and 1. Id 5 opens groups 1 and 3, and
    // its lookup entry keeps the later one.
    EXPECT_EQ(fix, (std::vector<int>{1, 1, 2, 2, 2, 3}));
    EXPECT_EQ(tot, (std::vector<int>{2, 3, 1, 0}));
    EXPECT_EQ(ptr, (std::vector<int>{5, 7, 5, 0}));
    EXPECT_EQ(n.idlookup(5), 3);
    EXPECT_EQ(n.idlookup(7), 2);
    EXPECT_EQ(n.idlookup(6), 0);
    EXPECT_EQ(n.gptot(2400), 0);  // every entry cleared, not only the ones used
    EXPECT_EQ(n.idlookup(9999), 0);
    EXPECT_TRUE(n.multi);
    EXPECT_EQ(s.con.text(), "");
}

TEST(FixIds, OwnIdsLeaveMultiAsItCameAndASingleCaseIsOneGroup) {
    Session s;
    for (bool in : {false, true}) {
        Numbering n({3, 1, 9999, 2});
        n.run(s.io, in);
        EXPECT_EQ(n.g, 4);
        // Without a recurring id the flag is not reset, so a true set earlier by the caller
        // survives.
        EXPECT_EQ(n.multi, in);
        EXPECT_EQ(n.fixgpid(4), 4);
        EXPECT_EQ(n.idlookup(9999), 3);
    }
    Numbering one({42});
    one.run(s.io);
    EXPECT_EQ(one.g, 1);
    EXPECT_EQ(one.fixgpid(1), 1);
    EXPECT_EQ(one.gptot(1), 1);
    EXPECT_EQ(one.gpptr(1), 42);
    EXPECT_FALSE(one.multi);
}

TEST(FixIds, IdsOutsideTheLookupGetNoEntry) {
    // Such ids are refused when the file is read; numbering them must still
    // never write outside IDLOOKUP.
    Session s;
    Numbering n({0, 10000, 10000, -5, 9999});
    n.run(s.io);
    // The two adjacent 10000s share a group, so five cases make four groups and 9999 gets number
    // 4.
    EXPECT_EQ(n.g, 4);
    EXPECT_EQ(n.gpptr(2), 10000);
    EXPECT_EQ(n.idlookup(9999), 4);
}

TEST(FixIds, TwoThousandFourHundredGroupsFitAndOneMoreIsRefused) {
    std::vector<std::int32_t> ids;
    for (int i = 1; i <= 2400; ++i) ids.push_back(i);
    {
        Session s;
        Numbering n(ids);
        n.run(s.io);
        EXPECT_EQ(n.g, 2400);
        EXPECT_EQ(s.con.text(), "");
    }
    ids.push_back(2401);
    ids.push_back(2402);
    Session s;
    Numbering n(ids);
    n.run(s.io);
    // The count stops at 2401, one above the limit, which tells the caller of the refusal. Case
    // 2401 still gets its number, but case 2402 stays at 0, and the message comes once although
    // two ids are too many.
    EXPECT_EQ(n.g, 2401);
    EXPECT_EQ(n.fixgpid(2400), 2400);
    EXPECT_EQ(n.fixgpid(2401), 2401);
    EXPECT_EQ(n.fixgpid(2402), 0);
    EXPECT_EQ(n.idlookup(2401), 0);
    EXPECT_EQ(s.window_lines(), std::vector<std::string>{errmess_line(188)});
    EXPECT_EQ(s.log_lines(), std::vector<std::string>{errmess_line(188)});
}

}  // namespace
}  // namespace quor
