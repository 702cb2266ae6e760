// The keyword table: the stored forms of the keywords in their positions.
#include <gtest/gtest.h>

#include "session_fixture.h"

namespace quor {
namespace {

TEST(RunSettings, KeywordTableHoldsTheStoredForms) {
    testing::StringSession t;
    const quor::Run& r = t.run();
    ASSERT_EQ(r.KEYTABLE.size(), 125u);
    EXPECT_EQ(r.KEYTABLE[kw::DO - 1], "DO      ");
    EXPECT_EQ(r.KEYTABLE[kw::CARTESIAN - 1], "CARTESIA");
    EXPECT_EQ(r.KEYTABLE[kw::NOOUTLIE - 1], "NOOUTLIE");
    EXPECT_EQ(r.KEYTABLE[kw::NOPERCENTAGE - 1], "NOPERCEN");
    EXPECT_EQ(r.KEYTABLE[kw::HISTOGRAM - 1], "HISTOGRA");
    EXPECT_EQ(r.KEYTABLE[kw::NOSHOW - 1], "NOSHOW  ");
    EXPECT_EQ(r.KEYTABLE[118], "        ");
}

}  // namespace
}  // namespace quor
