// Unit merging in whole sessions on files kept in memory: the loaded data file
// is never written, the first pass of each line keeps the case data and the
// unit data beside it (the earlier copies as backups), the files read back
// with the merged values, RESTORE takes the state before the last merging
// back from them, and a save that fails stops the merging with every file as
// it was.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/memory_file_system.h"
#include "session/session_fixture.h"

namespace quor {
namespace {

using testing::SessionOptions;
using testing::StringSession;

// Six towns: 1 and 4 of three cases fit Score on Age; 2 and 3, 5 and 6 are
// near neighbours of two cases of one Age each, so that none of them fits.
std::string six_towns() {
    std::ifstream in(std::string(QUOR_TEST_DATA) + "/sessions/six.dat", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const char* kRegress = "R\nScore\nAge\n";

// A session on six.dat with the typed lines after the load.
struct SixTowns {
    explicit SixTowns(const std::string& lines) : t("six.dat\n\n" + lines, SessionOptions{true}), data(six_towns()) {
        t.memory.put("six.dat", data);
        loaded = t.load();
    }
    StringSession t;
    std::string data;
    bool loaded = false;
};

// The data of a file as a load reads it.
struct Loaded {
    int cases = 0, units = 0, nvars = 0;
    std::vector<int> ids;
    std::vector<std::vector<double>> values;  // per case
};

Loaded load_file(const std::string& contents) {
    StringSession t("f.dat\n\n", SessionOptions{true});
    t.memory.put("f.dat", contents);
    Loaded l;
    EXPECT_TRUE(t.load());
    const quor::Run& r = t.run();
    l.cases = r.data.NCASES;
    l.units = r.data.NUNITS;
    l.nvars = r.data.NVARS;
    for (int i = 1; i <= r.data.NCASES; ++i) {
        l.ids.push_back(r.data.GPID(i));
        std::vector<double> v;
        for (int k = 1; k <= r.data.NVARS; ++k) v.push_back(r.data.VARS(k, i));
        l.values.push_back(v);
    }
    return l;
}

// NOAUTO: the REGRESS line merges 3 into 2 and 6 into 5 without a refit; the
// COLLAPSE NOW line after it saves the merged data again (and merges nothing
// more: the merged units may not merge again before a fit).
TEST(UnitMergingFiles, TheLoadedFileStaysAndTheCopiesHoldTheMergedData) {
    SixTowns s(std::string("GEO DIST\nNOAUTO\nCOLLAPSE REGRESS\n") + kRegress + "COLLAPSE NOW\nRESTORE\n");
    ASSERT_TRUE(s.loaded);
    StringSession& t = s.t;
    for (int line = 1; line <= 3; ++line) t.line();
    const std::string regress = t.console.text();
    EXPECT_NE(regress.find(" Group    3 has been aggregated with group    2\n"
                           " Group    6 has been aggregated with group    5\n"
                           " In pass number  1 QUOR made   2 collapsings. \n"),
              std::string::npos);
    EXPECT_NE(regress.find(" So   2 out of   4 groups led to unidentified models in main analyses.\n"),
              std::string::npos);
    {
        // The merged towns' distances are those of their merged places, and
        // with GEO chosen the distances count as computed.
        const quor::Run& r = t.run();
        const double radians = std::acos(-1.0) / 180.0, earth = static_cast<double>(3959.873f);
        const double a = 41.00625 * radians, b = 35.0 * radians, da = (-90.0 + 80.05) * radians;
        const double d = earth * std::acos(std::cos(a) * std::cos(b) * std::cos(da) + std::sin(a) * std::sin(b));
        EXPECT_NEAR(r.pairs.DIST(2, 3), d, 1e-9 * d);
        EXPECT_EQ(r.pairs.DIST(3, 2), r.pairs.DIST(2, 3));
        EXPECT_TRUE(r.pairs.DIST_DONE(2, 3));
        EXPECT_TRUE(r.file.HAVEDIST);
        EXPECT_EQ(r.file.DISTROWS, 4);
    }
    const std::string first_copy = *t.memory.contents("Msix.dat");
    const std::string now = t.line();
    EXPECT_NE(now.find(" Case data before merging saved in Msix.dat\n In pass number  1 QUOR made   0 collapsings. \n"),
              std::string::npos)
        << now;
    EXPECT_EQ(t.memory.contents("six.dat"), s.data);
    ASSERT_TRUE(t.memory.contents("Msix.BAK").has_value());

    // The case data: every case as loaded, those of towns 3 and 6 under the
    // ids of 2 and 5; a latitude of four decimals is kept exactly.
    const Loaded cases = load_file(*t.memory.contents("Msix.dat"));
    EXPECT_EQ(cases.cases, 14);
    EXPECT_EQ(cases.units, 4);
    EXPECT_EQ(cases.ids, (std::vector<int>{1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 5, 5, 5, 5}));
    EXPECT_EQ(cases.values[5], (std::vector<double>{41.0125, -80.1, 2, 5}));
    // The copy of the REGRESS line, before its merges, is the backup now.
    const Loaded before = load_file(*t.memory.contents("Msix.BAK"));
    EXPECT_EQ(before.ids, (std::vector<int>{1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 6, 6}));
    EXPECT_EQ(before.values, load_file(first_copy).values);

    // The unit data: size, then LAT and LON at the size-weighted means.
    const Loaded units = load_file(*t.memory.contents("Asix.dat"));
    ASSERT_EQ(units.cases, 4);
    EXPECT_EQ(units.ids, (std::vector<int>{1, 2, 4, 5}));
    const double expected[4][3] = {{3, 40, -83}, {4, 41.00625, -80.05}, {3, 35, -90}, {4, 45.05, -70}};
    for (int u = 0; u < 4; ++u)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(units.values[u][k], expected[u][k], 1e-9) << u << " " << k;

    // RESTORE takes back the data as this line's first pass saved them.
    t.line();
    const quor::Run& r = t.run();
    EXPECT_EQ(r.data.NUNITS, 4);
    EXPECT_EQ(r.data.GPID(7), 2);
    EXPECT_EQ(r.data.GPSIZE(2), 4.0);
    EXPECT_EQ(r.data.FILENAME, "six.dat");
    EXPECT_EQ(t.memory.contents("six.dat"), s.data);
}

// A save that fails stops the merging before anything changes: no unit is
// merged, the regression keeps its results, and no file is left other than
// those there were (a copy already saved stays a true copy).
TEST(UnitMergingFiles, AFailedSaveMergesNothing) {
    const struct {
        MemoryFileSystem::Op op;
        int nth;
        std::vector<std::string> files;
    } cases[] = {
        {MemoryFileSystem::Op::write, 1, {"six.dat"}},        // the disk is full at the case copy
        {MemoryFileSystem::Op::rename, 1, {"six.dat"}},       // the case copy cannot take its name
        {MemoryFileSystem::Op::rename, 2, {"Msix.dat", "six.dat"}},  // nor the unit data theirs
    };
    for (const auto& c : cases) {
        SixTowns s(std::string("GEO DIST\nCOLLAPSE REGRESS\n") + kRegress);
        ASSERT_TRUE(s.loaded);
        StringSession& t = s.t;
        t.line();
        t.memory.fail(c.op, c.nth);
        const std::string shown = t.line();
        EXPECT_NE(shown.find(" ERROR #181: Unable to save file; it may be in use."), std::string::npos) << shown;
        EXPECT_NE(shown.find(" Nothing merged: the data could not be saved first.\n"
                             " So   4 out of   6 groups led to unidentified models in main analyses.\n"),
                  std::string::npos)
            << shown;
        EXPECT_EQ(shown.find("aggregated"), std::string::npos);
        const quor::Run& r = t.run();
        EXPECT_EQ(r.data.NUNITS, 6);
        EXPECT_EQ(r.file.NVAR2, 4);  // LAT, LON and the two coefficients
        EXPECT_TRUE(r.file.HAVEDIST);
        EXPECT_TRUE(r.data.AGGNAME.empty());
        EXPECT_EQ(t.memory.names(), c.files);
        EXPECT_EQ(t.memory.contents("six.dat"), s.data);
    }
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// 101 towns in one place and one far away, none of which can be fitted (one
// Age in each town, and in the towns of that place), one pair a pass with
// AUTO: 100 passes merge, until the far town has no partner left, and pass
// 101 merges nothing; the pass number of more than 99 passes is written whole
// beyond its two columns. Equal distances merge in list order, so the first
// town takes in every other of its place.
TEST(UnitMergingFiles, MoreThanNinetyNinePasses) {
    std::string data = "$NVAR:  4\nTown Lat Lon Age Score\n";
    for (int g = 1; g <= 102; ++g)
        for (int score = 1; score <= 2; ++score)
            data += std::to_string(g) + (g < 102 ? " 40 -83 1 " : " 41 -80 2 ") + std::to_string(score) + "\n";
    StringSession t(std::string("many.dat\n\nGEO DIST\nCOLLAPSE REGRESS\n") + kRegress, SessionOptions{true});
    t.memory.put("many.dat", data);
    ASSERT_TRUE(t.load());
    t.run().settings.NCOLLAPSE = 1;
    t.line();
    t.line();
    EXPECT_EQ(count(t.log, " Beginning pass number 99\n"), 1);
    EXPECT_EQ(count(t.log, " Beginning pass number 100\n"), 1);
    EXPECT_EQ(count(t.log, " Beginning pass number 101\n"), 1);
    EXPECT_EQ(count(t.log, " In pass number 99 QUOR made   1 collapsings. \n"), 1);
    EXPECT_EQ(count(t.log, " In pass number 100 QUOR made   1 collapsings. \n"), 1);
    EXPECT_EQ(count(t.log, " In pass number 101 QUOR made   0 collapsings. \n"), 1);
    EXPECT_EQ(t.log.find("number **"), std::string::npos);
    EXPECT_EQ(count(t.log, " has been aggregated with group    1\n"), 100);
    const quor::Run& r = t.run();
    EXPECT_EQ(r.data.NUNITS, 2);
    EXPECT_EQ(r.data.GPSIZE(1), 202.0);
    EXPECT_EQ(r.data.GPID(202), 1);
    EXPECT_EQ(r.data.GPID(203), 102);
    EXPECT_EQ(r.model.PASSNO, 101);
}

}  // namespace
}  // namespace quor
