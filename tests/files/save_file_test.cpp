#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "console/messages.h"
#include "files/data_reader.h"
#include "files/data_writer.h"
#include "files_test_support.h"
#include "platform/number_text.h"

namespace quor {
namespace {

using namespace testing_files;

// Group-level data: ids 12 and 15, sizes 3.5 and 2,
// two variables.
struct GroupData {
    GroupData() : vars(28, 2400), gpid(2400, 0), gpsize(2400, 0.0), saveme(6000, true) {
        names = {pad_right("Latitude", 60), pad_right("B", 60)};
        gpid(1) = 12, gpsize(1) = 3.5, vars(1, 1) = 1.25, vars(2, 1) = -99;
        gpid(2) = 15, gpsize(2) = 2, vars(1, 2) = -0.5, vars(2, 2) = 1000000;
    }
    void save(Io& io, bool& ierr, const std::string& name, bool hasnames = true, bool withsize = true, int v = 2,
              int ng = 2) {
        SaveFileArgs a;
        a.FILENAME = name;
        a.NG = ng;
        a.V = v;
        a.GPID = gpid;
        a.VARS = vars;
        a.SAVEME = saveme;
        a.WITHSIZE = withsize;
        a.GPSIZE = gpsize;
        a.HASNAMES = hasnames;
        a.VARNAME = vec_ref(names);
        a.IERR = ierr;
        SAVEFILE(io, fs, a);
        ierr = a.IERR;
    }
    Mat<double> vars;
    Vec<std::int32_t> gpid;
    Vec<double> gpsize;
    Vec<bool> saveme;
    std::vector<std::string> names;
    PosixFileSystem fs;
};

class SaveFileTest : public ::testing::Test {
protected:
    TempDir dir;
    InDirectory here{dir.path()};
    GroupData data;
};

TEST_F(SaveFileTest, AGroupLevelSaveByteForByte) {
    Session s;
    bool ierr = true;
    data.save(s.io, ierr, "Adata.DAT");
    EXPECT_FALSE(ierr);
    EXPECT_EQ(read_file("Adata.DAT"),
              "$NVAR:  3\r\n"
              "Group    Size     Latitude B         \r\n"
              "  12.     3.500        1.2500000    -99.0000000\r\n"
              "  15.     2.000       -0.5000000 1000000.0000000\r\n");
    // No old file: no backup made, and nothing but the file itself is left.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Adata.DAT"});
    EXPECT_EQ(s.log_lines(), std::vector<std::string>{" Changed file saved; old given .bak extension."});
    EXPECT_EQ(s.con.text(), "");
}

TEST_F(SaveFileTest, CaseLevelRowsWithoutNamesAndSkippedRows) {
    Session s;
    bool ierr = false;
    data.saveme(1) = false;
    data.save(s.io, ierr, "cases", false, false);
    EXPECT_EQ(read_file("cases"), "$NVAR:  2\r\n  15.    -0.500  1000000.0000000\r\n");
}

TEST_F(SaveFileTest, AnExistingFileKeepsItsOldContentsAsTheBackup) {
    write_file("data.DAT", "$NVAR:  1   \n1 2.5  \n");
    write_file("data.BAK", "an older backup\n");
    Session s;
    bool ierr = false;
    data.save(s.io, ierr, "data.DAT", false, false, 1);
    EXPECT_FALSE(ierr);
    EXPECT_EQ(read_file("data.BAK"), "$NVAR:  1\r\n1 2.5\r\n");
    EXPECT_EQ(read_file("data.DAT"), "$NVAR:  1\r\n  12.     1.250\r\n  15.    -0.500\r\n");
    // A later save of a file that is gone leaves the backup alone.
    std::filesystem::remove("data.DAT");
    data.save(s.io, ierr, "data.DAT", false, false, 1);
    EXPECT_EQ(read_file("data.BAK"), "$NVAR:  1\r\n1 2.5\r\n");
    // A file named .BAK itself keeps its contents beside it.
    write_file("keep.BAK", "old\n");
    data.save(s.io, ierr, "keep.BAK", false, false, 1);
    EXPECT_EQ(read_file("keep.BAK.BAK"), "old\r\n");
    // A file without an extension in a folder with a "." in its name: the
    // backup stands beside it, and a file named after the folder is not hit.
    std::filesystem::create_directory("d.v2");
    write_file("d.v2/Adata", "saved before\n");
    write_file("d.BAK", "a file of the user\n");
    data.save(s.io, ierr, "d.v2/Adata", false, false, 1);
    EXPECT_FALSE(ierr);
    EXPECT_EQ(read_file("d.v2/Adata.BAK"), "saved before\r\n");
    EXPECT_EQ(read_file("d.BAK"), "a file of the user\n");
}

// The name of the backup copy is the one backup_file_name gives (a guard
// against writing over a loaded file relies on it).
TEST_F(SaveFileTest, TheBackupGoesToTheNameBackupFileNameGives) {
    std::filesystem::create_directory("d.v2");
    const std::pair<const char*, const char*> cases[] = {
        {"Adata.DAT", "Adata.BAK"}, {"d.v2/Adata", "d.v2/Adata.BAK"}, {"x.BAK", "x.BAK.BAK"},
        {"x.bak", "x.BAK"},         {"./a.b.c", "./a.b.BAK"},
    };
    EXPECT_EQ(backup_file_name("Adata.DAT  "), "Adata.BAK");
    for (const auto& [name, backup] : cases) {
        EXPECT_EQ(backup_file_name(name), backup) << name;
        write_file(name, "old\n");
        Session s;
        bool ierr = false;
        data.save(s.io, ierr, name);
        EXPECT_FALSE(ierr) << name;
        EXPECT_EQ(read_file(backup), "old\r\n") << name;
    }
}

TEST_F(SaveFileTest, FailuresLeaveTheOldFileAsItWas) {
    write_file("data.DAT", "precious\n");
    Session s;
    bool ierr = false;
    // The backup cannot be written (a directory stands in its place).
    std::filesystem::create_directory("data.BAK");
    data.save(s.io, ierr, "data.DAT");
    EXPECT_TRUE(ierr);
    EXPECT_EQ(read_file("data.DAT"), "precious\n");
    const std::vector<std::string> failed = {errmess_line(181), " The system said: Is a directory."};
    EXPECT_EQ(s.window_lines(), failed);
    EXPECT_EQ(s.log_lines(), failed);
    // Too many slots for a header line: nothing is written.
    std::filesystem::remove("data.BAK");
    data.names.resize(28, pad_right("V", 60));
    ierr = false;
    data.save(s.io, ierr, "data.DAT", true, true, 27);
    EXPECT_TRUE(ierr);
    EXPECT_EQ(s.window_lines().back(), errmess_line(137));
    EXPECT_EQ(read_file("data.DAT"), "precious\n");
    EXPECT_FALSE(std::filesystem::exists("data.BAK"));
    ierr = false;
    data.save(s.io, ierr, "data.DAT", true, true, 26);  // 28 slots fit
    EXPECT_FALSE(ierr);
    // The file cannot be written at all.
    ierr = false;
    data.save(s.io, ierr, "no/such/dir/data.DAT");
    EXPECT_TRUE(ierr);
    EXPECT_EQ(s.window_lines().back(), " The system said: No such file or directory.");
    EXPECT_NE(s.log_lines().back(), " Changed file saved; old given .bak extension.");
}

TEST_F(SaveFileTest, ASavedFileReadsBackAsWritten) {
    data.names[0] = pad_right("LatitudeOfGroup", 60);
    data.vars(1, 2) = -123456.25;  // fills its field: written after a blank
    data.vars(2, 1) = std::numeric_limits<double>::quiet_NaN();
    Session s;
    bool ierr = false;
    data.save(s.io, ierr, "Adata.DAT");
    ASSERT_FALSE(ierr);

    Mat<double> vars(28, 2400);
    Vec<std::int32_t> gpid(2400), ego(2400), alter(2400);
    Mat<double> diags(2400, 10);
    std::vector<std::string> names(28), keys(28);
    GetDataArgs a;
    a.DATANAME = "Adata.DAT";
    a.SKIPCASES = true;
    a.MAXCASES = 2400;
    a.MAXVARS = 28;
    a.MAXGROUPS = 2400;
    a.IERR = ierr;
    a.GPID = gpid;
    a.EGO = ego;
    a.ALTER = alter;
    a.VARS = vars;
    a.VARNAME = vec_ref(names);
    a.CAPSNAME = vec_ref(keys);
    a.DIAGS = diags;
    GETDATA(s.io, s.fs, a);
    EXPECT_FALSE(a.IERR);
    EXPECT_EQ(a.NCASES, 2);
    EXPECT_EQ(a.NVARS, 3);  // the size is variable 1
    EXPECT_TRUE(a.HASNAMES);
    EXPECT_EQ(names[0], pad_right("Size", 60));
    EXPECT_EQ(names[1], pad_right("Latitude", 60));
    EXPECT_EQ(gpid(1), 12);
    EXPECT_EQ(gpid(2), 15);
    EXPECT_EQ(vars(1, 1), 3.5);
    EXPECT_EQ(vars(2, 1), 1.25);
    EXPECT_EQ(vars(3, 1), -99.0);  // a value that is not a number is saved as missing
    EXPECT_EQ(vars(2, 2), -123456.25);
    EXPECT_EQ(vars(3, 2), 1000000);
}

}  // namespace
}  // namespace quor
