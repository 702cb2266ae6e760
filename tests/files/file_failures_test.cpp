// A save and its backup copy on a file system that fails: whatever operation
// fails, and at whichever call, the user's file and its backup are each either
// as they were or complete, and no temporary file is left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/data_writer.h"
#include "files/file_copy.h"
#include "files_test_support.h"
#include "platform/memory_file_system.h"
#include "platform/number_text.h"

namespace quor {
namespace {

using namespace testing_files;
using Op = MemoryFileSystem::Op;

const std::string kFile = "dir/data.DAT";
const std::string kBackup = "dir/data.BAK";
const std::string kOld = "$NVAR:  1   \n1 2.5  \n";
const std::string kOlder = "an older backup\n";
// What a save of the two groups below writes, and the backup of kOld.
const std::string kNew = "$NVAR:  1\r\n  12.     1.250\r\n  15.    -0.500\r\n";
const std::string kOldBackedUp = "$NVAR:  1\r\n1 2.5\r\n";
const std::string kMessage181 = " ERROR #181: Unable to save file; it may be in use." + std::string(42, ' ');

// One save of two groups (ids 12 and 15, one variable) over kFile.
struct Saving {
    explicit Saving(bool with_old_files = true) {
        if (with_old_files) {
            fs.put(kFile, kOld, 0640);
            fs.put(kBackup, kOlder);
        }
        gpid(1) = 12, vars(1, 1) = 1.25;
        gpid(2) = 15, vars(1, 2) = -0.5;
    }
    void save() {
        SaveFileArgs a;
        a.FILENAME = kFile;
        a.NG = 2;
        a.V = 1;
        a.GPID = gpid;
        a.VARS = vars;
        a.SAVEME = saveme;
        a.VARNAME = vec_ref(names);
        a.IERR = ierr;
        SAVEFILE(s.io, fs, a);
        ierr = a.IERR;
    }
    MemoryFileSystem fs;
    Session s;
    bool ierr = false;
    std::vector<std::string> names{pad_right("V", 60)};
    Mat<double> vars{28, 2};
    Vec<std::int32_t> gpid{2, 0};
    Vec<bool> saveme{2, true};
};

struct NamedOp {
    Op op;
    const char* name;
};
constexpr NamedOp kOps[] = {{Op::state, "state"},   {Op::open_read, "open_read"},
                            {Op::read, "read"},     {Op::create, "create"},
                            {Op::write, "write"},   {Op::sync, "sync"},
                            {Op::close, "close"},   {Op::rename, "rename"},
                            {Op::remove, "remove"}, {Op::set_permissions, "set_permissions"}};
// A failure of these can never pass unnoticed.
bool must_fail(Op op) { return op != Op::state && op != Op::set_permissions && op != Op::remove; }

TEST(FailedSaves, EveryFailureLeavesTheFileAndItsBackupWhole) {
    for (bool with_old_files : {true, false}) {
        Saving clean(with_old_files);
        clean.save();
        ASSERT_FALSE(clean.ierr);
        ASSERT_EQ(clean.fs.contents(kFile), kNew);
        for (auto [op, op_name] : kOps) {
            for (int n = 1; n <= clean.fs.calls(op); ++n) {
                Saving t(with_old_files);
                t.fs.fail(op, n);
                t.save();
                const std::string what = std::string(op_name) + " call " + std::to_string(n) +
                                         (with_old_files ? " over old files" : " as a new file");
                if (must_fail(op)) {
                    EXPECT_TRUE(t.ierr) << what;
                }
                if (!t.ierr) {
                    // Absorbed: the save is complete, the old contents kept as the backup.
                    EXPECT_EQ(t.fs.contents(kFile), kNew) << what;
                    if (with_old_files) {
                        EXPECT_EQ(t.fs.contents(kBackup), kOldBackedUp) << what;
                    }
                    continue;
                }
                EXPECT_EQ(t.s.window_lines().back(), kMessage181) << what;
                EXPECT_NE(t.s.log_lines().back(), " Changed file saved; old given .bak extension.") << what;
                if (with_old_files) {
                    EXPECT_EQ(t.fs.contents(kFile), kOld) << what;
                    EXPECT_EQ(t.fs.mode(kFile), 0640u) << what;
                    const std::string backup = t.fs.contents(kBackup).value_or("<none>");
                    EXPECT_TRUE(backup == kOlder || backup == kOldBackedUp) << what << ": " << backup;
                    EXPECT_EQ(t.fs.names(), (std::vector<std::string>{kBackup, kFile})) << what;
                } else {
                    EXPECT_EQ(t.fs.names(), std::vector<std::string>{}) << what;
                }
            }
        }
    }
}

// The saved file keeps the permissions of the one it replaces, and the backup
// is a copy without trailing blanks.
TEST(FailedSaves, ACompleteSaveReplacesTheFileAndKeepsItsPermissions) {
    Saving t;
    t.save();
    EXPECT_FALSE(t.ierr);
    EXPECT_EQ(t.fs.contents(kFile), kNew);
    EXPECT_EQ(t.fs.mode(kFile), 0640u);
    EXPECT_EQ(t.fs.contents(kBackup), kOldBackedUp);
    EXPECT_EQ(t.fs.names(), (std::vector<std::string>{kBackup, kFile}));
}

// A backup from a file that cannot be read, or that fails half-way, leaves
// the older backup as it was.
TEST(FailedBackups, AnUnreadableFileKeepsTheOlderBackup) {
    for (bool at_open : {true, false}) {
        MemoryFileSystem fs;
        fs.put("a.dat", "one\ntwo\n");
        fs.put("a.BAK", kOlder);
        if (at_open)
            fs.unreadable("a.dat");
        else
            fs.fail(Op::read);
        Session s;
        EXPECT_FALSE(COPYFILE(s.io, fs, "a.dat", "a.BAK"));
        EXPECT_EQ(fs.contents("a.BAK"), kOlder);
        EXPECT_EQ(fs.contents("a.dat"), "one\ntwo\n");
        EXPECT_EQ(fs.names(), (std::vector<std::string>{"a.BAK", "a.dat"}));
        EXPECT_EQ(s.window_lines(), std::vector<std::string>{kMessage181});
    }
}

}  // namespace
}  // namespace quor
