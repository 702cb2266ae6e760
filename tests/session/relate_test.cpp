// RELATE: the relation records are stored, a second RELATE replaces the first,
// and a RELATE that fails leaves no relations to use.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "session_fixture.h"

namespace quor {
namespace {

using testing::StringSession;
namespace fs = std::filesystem;

struct TempFile {
    TempFile(const std::string& tag, const std::string& text)
        : path(fs::temp_directory_path() / ("quor-relate-" + tag + std::to_string(::getpid()) + ".dat")) {
        std::ofstream(path) << text;
    }
    ~TempFile() { fs::remove(path); }
    fs::path path;
};

TEST(Relate, StoresTheRecordsAndReplacesAnEarlierRead) {
    TempFile first("first", "$NVAR:  2\nA B D1 D2\n1 2 5.0 0.5\n2 3 7.5 0.25\n3 3 1.0 2.0\n");
    const std::string name = first.path.string();
    StringSession t(name + "\n\n" + name + "\n2\n");
    quor::Run& r = t.run();
    r.data.NGROUPS = r.data.NUNITS = 3;
    EXPECT_EQ(t.pass({kw::RELATE, kw::OUTSIDE}), Flow::next);
    EXPECT_TRUE(r.file.RELLOADED);
    EXPECT_TRUE(r.file.OUTSEL);
    EXPECT_EQ(r.record.LAYOUT, 6);
    EXPECT_EQ(r.relations.NREL, 3);
    EXPECT_EQ(r.relations.NRELVARS, 2);
    EXPECT_EQ(r.relations.RELEGO(2), 2);
    EXPECT_EQ(r.relations.RELALTER(2), 3);
    EXPECT_EQ(r.relations.RELAT_VARS(1, 2), 7.5);
    EXPECT_EQ(r.relations.RELAT_VARS(2, 1), 0.5);
    EXPECT_EQ(r.relations.DIAGS(3, 2), 2.0);
    EXPECT_EQ(r.relations.RELVARNAME[1].substr(0, 3), "D2 ");
    EXPECT_EQ(r.relations.RELAT_VARS.ncd(), 9);
    EXPECT_EQ(r.relations.DIAGS.ld(), 3);
    EXPECT_EQ(r.data.FILENAME, "");  // the data file's name is not touched

    // The second read, of two records only.
    EXPECT_EQ(t.pass({kw::RELATE}), Flow::next);
    EXPECT_EQ(r.relations.NREL, 2);
    EXPECT_TRUE(r.file.RELLOADED);
}

TEST(Relate, AFailedReadLeavesNoRelationsBehind) {
    // A record that does not read, and files that hold no record at all.
    struct Case {
        std::string text, message;
    } cases[] = {
        {"$NVAR:  1\nA B D\n1 2 x\n", " ERROR #183"},
        {"", " ERROR #179"},
        {"$NVAR:  1\n", " ERROR #179"},
        {"$NVAR:  1\nA B D\n", " ERROR #179"},
    };
    for (const auto& c : cases) {
        TempFile good("good", "$NVAR:  1\nA B D\n1 2 5.0\n");
        TempFile bad("bad", c.text);
        StringSession t(good.path.string() + "\n\n" + bad.path.string() + "\n\n");
        quor::Run& r = t.run();
        r.data.NGROUPS = r.data.NUNITS = 2;
        t.pass({kw::RELATE});
        ASSERT_TRUE(r.file.RELLOADED);
        EXPECT_EQ(t.pass({kw::RELATE, kw::CROP}), Flow::abandon) << c.text;
        EXPECT_FALSE(r.file.RELLOADED) << c.text;
        EXPECT_FALSE(r.settings.CROP);
        EXPECT_NE(t.log.find(c.message), std::string::npos) << c.text;
        EXPECT_EQ(t.pass({kw::OUTSIDE}), Flow::abandon);
    }
}

TEST(Relate, RelateWithFreeDoesNotRead) {
    StringSession t;
    t.run().data.NGROUPS = 2;
    EXPECT_EQ(t.pass({kw::RELATE, kw::FREE}), Flow::next);
    EXPECT_FALSE(t.run().relations.RELAT_VARS.allocated());
    // FREE itself frees what RELATE would have read into: nothing yet.
    EXPECT_EQ(t.console.text(), " Relational structures not existent.\n");
}

// OUTSIDE stands before FREE in the keyword pass: on "FREE RELATE OUTSIDE"
// the relations are chosen, then released. A later DIST finds none to use.
TEST(Relate, RelationsFreedAfterOutsideGiveNoDistances) {
    StringSession t("towns.dat\n\nRELATE\nrel.dat\n\nFREE RELATE OUTSIDE\nDIST\n", testing::SessionOptions{true});
    t.memory.put("towns.dat", testing::kTowns);
    t.memory.put("rel.dat", "$NVAR:  1\nA B Miles\n1 2 5.0\n1 3 7.5\n2 3 3.0\n");
    ASSERT_TRUE(t.load());
    t.line();
    ASSERT_TRUE(t.run().file.RELLOADED);
    EXPECT_EQ(t.line(), "  \n>FREE RELATE OUTSIDE\n Relational structures destroyed.\n");
    EXPECT_EQ(t.line(), "  \n>DIST\n Relational data not loaded; use RELATE\n");
    EXPECT_FALSE(t.run().file.HAVEDIST);
}

}  // namespace
}  // namespace quor
