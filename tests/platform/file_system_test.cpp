// The file system: the POSIX one and the one in memory keep the same
// contract, and the one in memory fails exactly the operation it is told to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/memory_file_system.h"
#include "platform/posix_file_system.h"

namespace quor {
namespace {

namespace stdfs = std::filesystem;

std::string read_all(FileSystem& fs, const std::string& name) {
    std::unique_ptr<ReadFile> f = fs.open_read(name);
    if (!f) return "<unreadable>";
    std::string out;
    char buffer[3];  // small, so that a file takes several reads
    for (long n; (n = f->read(buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    return out;
}

class FileSystemContract : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (std::string(GetParam()) == "posix") {
            dir_ = stdfs::temp_directory_path() / ("quor-fs-" + std::to_string(::getpid()));
            stdfs::remove_all(dir_);
            stdfs::create_directories(dir_);
            fs_ = std::make_unique<PosixFileSystem>();
        } else {
            fs_ = std::make_unique<MemoryFileSystem>();
        }
    }
    void TearDown() override {
        if (!dir_.empty()) stdfs::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return dir_.empty() ? name : (dir_ / name).string(); }
    void mkdir(const std::string& name) {
        if (dir_.empty())
            static_cast<MemoryFileSystem&>(*fs_).add_directory(path(name));
        else
            stdfs::create_directory(path(name));
    }
    std::unique_ptr<FileSystem> fs_;
    stdfs::path dir_;
};

TEST_P(FileSystemContract, CreateWriteReadRenameRemove) {
    FileSystem& fs = *fs_;
    const std::string a = path("a.dat"), b = path("b.dat");
    EXPECT_EQ(fs.state(a), PathState::absent);
    EXPECT_EQ(fs.open_read(a), nullptr);

    CreateResult result;
    std::unique_ptr<WriteFile> w = fs.create_new(a, result);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(result, CreateResult::created);
    EXPECT_TRUE(w->write("one\r\n"));
    EXPECT_TRUE(w->write("two\n"));
    EXPECT_TRUE(w->sync());
    EXPECT_TRUE(w->close());
    EXPECT_EQ(fs.state(a), PathState::file);
    EXPECT_EQ(read_all(fs, a), "one\r\ntwo\n");
    // A name that is taken is never created over.
    EXPECT_EQ(fs.create_new(a, result), nullptr);
    EXPECT_EQ(result, CreateResult::exists);
    EXPECT_EQ(read_all(fs, a), "one\r\ntwo\n");

    std::unique_ptr<ReadFile> r = fs.open_read(a);
    ASSERT_NE(r, nullptr);
    char c[4];
    EXPECT_EQ(r->read(c, 3), 3);
    EXPECT_TRUE(r->rewind());
    EXPECT_EQ(r->read(c, 1), 1);
    EXPECT_EQ(c[0], 'o');

    // Emptied and written again.
    w = fs.create_or_truncate(a);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->write("new"));
    EXPECT_TRUE(w->close());
    EXPECT_EQ(read_all(fs, a), "new");

    // A rename replaces its target in one step.
    w = fs.create_new(b, result);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->write("bee"));
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(fs.rename(b, a));
    EXPECT_EQ(read_all(fs, a), "bee");
    EXPECT_EQ(fs.state(b), PathState::absent);
    EXPECT_FALSE(fs.rename(b, a));

    EXPECT_TRUE(fs.set_permissions(a, 0640));
    EXPECT_EQ(fs.permissions(a), 0640u);
    EXPECT_EQ(fs.permissions(b), std::nullopt);

    EXPECT_TRUE(fs.remove(a));
    EXPECT_EQ(fs.state(a), PathState::absent);
    EXPECT_FALSE(fs.remove(a));
}

// A truncate drops what was written after the size, also what is still
// waiting to be written, and the writing goes on from there.
TEST_P(FileSystemContract, TruncateCutsBackAndWritingGoesOn) {
    FileSystem& fs = *fs_;
    const std::string a = path("t.log");
    std::unique_ptr<WriteFile> w = fs.create_or_truncate(a);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->write("first\n"));
    ASSERT_TRUE(w->flush());
    ASSERT_TRUE(w->write("half a li"));
    ASSERT_TRUE(w->truncate(6));
    ASSERT_TRUE(w->write("second\n"));
    ASSERT_TRUE(w->close());
    EXPECT_EQ(read_all(fs, a), "first\nsecond\n");
}

TEST_P(FileSystemContract, ADirectoryIsNoFile) {
    FileSystem& fs = *fs_;
    mkdir("d");
    EXPECT_EQ(fs.state(path("d")), PathState::other);
    EXPECT_EQ(fs.open_read(path("d")), nullptr);
    CreateResult result;
    EXPECT_EQ(fs.create_new(path("d"), result), nullptr);
    EXPECT_EQ(result, CreateResult::exists);
    EXPECT_EQ(fs.create_or_truncate(path("d")), nullptr);
    EXPECT_EQ(fs.state(""), PathState::absent);
}

// A file is the same file by whatever spelling of its name reaches it, and
// keeps its identity through a rename; another file has another.
TEST_P(FileSystemContract, AFilesIdentityIsTheSameByEverySpellingOfItsName) {
    FileSystem& fs = *fs_;
    mkdir("sub");
    CreateResult result;
    ASSERT_NE(fs.create_new(path("a.dat"), result), nullptr);
    ASSERT_NE(fs.create_new(path("c.dat"), result), nullptr);
    const std::optional<FileIdentity> a = fs.identity(path("a.dat"));
    ASSERT_TRUE(a);
    for (const char* spelt : {"./a.dat", "sub/../a.dat", ".//a.dat", "sub/./../a.dat"}) {
        EXPECT_EQ(fs.identity(path(spelt)), a) << spelt;
        EXPECT_EQ(fs.state(path(spelt)), PathState::file) << spelt;
        EXPECT_EQ(read_all(fs, path(spelt)), "") << spelt;
    }
    EXPECT_NE(fs.identity(path("c.dat")), a);
    EXPECT_EQ(fs.identity(path("absent.dat")), std::nullopt);
    ASSERT_TRUE(fs.rename(path("./a.dat"), path("sub/b.dat")));
    EXPECT_EQ(fs.identity(path("sub/b.dat")), a);
    EXPECT_EQ(fs.identity(path("a.dat")), std::nullopt);
    EXPECT_EQ(fs.entry_state(path("sub/b.dat")), PathState::file);
    EXPECT_EQ(fs.entry_state(path("sub")), PathState::other);
    EXPECT_EQ(fs.entry_state(path("a.dat")), PathState::absent);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, FileSystemContract, ::testing::Values("posix", "memory"),
                         [](const auto& info) { return std::string(info.param); });

// Links on the machine's file system: a hard link and a symbolic link reach
// the file itself (the same identity); the entry of a symbolic link is no
// file, whether it points to one or to nothing.
TEST(PosixFileSystem, LinksReachTheFileAndALinkIsNoRegularEntry) {
    const stdfs::path dir = stdfs::temp_directory_path() / ("quor-links-" + std::to_string(::getpid()));
    stdfs::remove_all(dir);
    stdfs::create_directories(dir / "d");
    const std::string file = (dir / "a.dat").string(), hard = (dir / "hard.dat").string(),
                      soft = (dir / "soft.dat").string(), dangling = (dir / "dangling.dat").string(),
                      folder_link = (dir / "here").string();
    { std::ofstream(file) << "x"; }
    ASSERT_EQ(::link(file.c_str(), hard.c_str()), 0);
    ASSERT_EQ(::symlink("a.dat", soft.c_str()), 0);
    ASSERT_EQ(::symlink("nowhere.dat", dangling.c_str()), 0);
    ASSERT_EQ(::symlink(".", folder_link.c_str()), 0);
    PosixFileSystem fs;
    const std::optional<FileIdentity> a = fs.identity(file);
    ASSERT_TRUE(a);
    EXPECT_EQ(fs.identity(hard), a);
    EXPECT_EQ(fs.identity(soft), a);
    EXPECT_EQ(fs.identity(folder_link + "/a.dat"), a);
    EXPECT_EQ(fs.identity(dangling), std::nullopt);
    EXPECT_EQ(fs.last_error(), ENOENT);
    EXPECT_EQ(fs.identity(""), std::nullopt);

    EXPECT_EQ(fs.state(soft), PathState::file);
    EXPECT_EQ(fs.entry_state(soft), PathState::other);
    EXPECT_EQ(fs.state(dangling), PathState::absent);
    EXPECT_EQ(fs.entry_state(dangling), PathState::other);
    EXPECT_EQ(fs.entry_state(hard), PathState::file);
    EXPECT_EQ(fs.entry_state(folder_link), PathState::other);
    stdfs::remove_all(dir);
}

// Names are kept in their plain form in memory, as the machine's file system
// resolves them; a file put anew is another file.
TEST(MemoryFileSystem, NamesAreTakenInTheirPlainFormAndAFilePutAnewIsAnother) {
    MemoryFileSystem fs;
    fs.put("./d//a.dat", "one");
    EXPECT_EQ(fs.names(), std::vector<std::string>{"d/a.dat"});
    EXPECT_EQ(fs.contents("d/x/../a.dat"), "one");
    EXPECT_EQ(fs.list("./d/"), std::vector<std::string>{"a.dat"});
    const std::optional<FileIdentity> first = fs.identity("d/a.dat");
    ASSERT_TRUE(first);
    fs.put("d/a.dat", "two");
    EXPECT_NE(fs.identity("d/a.dat"), first);
    // A failed identity counts as a failed state.
    fs.fail(MemoryFileSystem::Op::state);
    EXPECT_EQ(fs.identity("d/a.dat"), std::nullopt);
    EXPECT_TRUE(fs.identity("d/a.dat"));
}

TEST(PlainName, DropsDotsAndRepeatedSlashesAndResolvesDotDot) {
    const std::pair<const char*, const char*> cases[] = {
        {"towns.dat", "towns.dat"},   {"./towns.dat", "towns.dat"},     {".//towns.dat", "towns.dat"},
        {"sub/../towns.dat", "towns.dat"}, {"a/b/../../c", "c"},        {"a//b/./c/", "a/b/c"},
        {"../towns.dat", "../towns.dat"}, {"../../a/../b", "../../b"},  {"a/../..", ".."},
        {"/x/../y", "/y"},            {"/..", "/"},                     {"//", "/"},
        {"a/..", "."},                {".", "."},                       {"", ""},
        {"my towns.dat", "my towns.dat"},
    };
    for (const auto& [name, plain] : cases) EXPECT_EQ(plain_name(name), plain) << name;
}

// The told operation fails once, at its count, and nothing else does.
TEST(MemoryFileSystem, FailsTheNthCallOfAnOperation) {
    MemoryFileSystem fs;
    CreateResult result;
    std::unique_ptr<WriteFile> w = fs.create_new("f", result);
    ASSERT_NE(w, nullptr);
    fs.fail(MemoryFileSystem::Op::write, 2);
    EXPECT_TRUE(w->write("abcd"));
    EXPECT_FALSE(w->write("efgh"));  // the disk is full: half of it stands
    EXPECT_TRUE(w->write("ij"));
    EXPECT_EQ(fs.contents("f"), "abcdefij");
    EXPECT_EQ(fs.calls(MemoryFileSystem::Op::write), 3);

    fs.fail(MemoryFileSystem::Op::sync);
    EXPECT_FALSE(w->sync());
    EXPECT_TRUE(w->sync());
    fs.fail(MemoryFileSystem::Op::rename);
    EXPECT_FALSE(fs.rename("f", "g"));
    EXPECT_EQ(fs.names(), std::vector<std::string>{"f"});
    fs.fail(MemoryFileSystem::Op::state);
    EXPECT_EQ(fs.state("f"), PathState::unknown);
    EXPECT_EQ(fs.state("f"), PathState::file);

    fs.unreadable("f");
    EXPECT_EQ(fs.open_read("f"), nullptr);
    fs.put("h", "text");
    fs.fail(MemoryFileSystem::Op::read, 2);
    std::unique_ptr<ReadFile> r = fs.open_read("h");
    char c[2];
    EXPECT_EQ(r->read(c, 2), 2);
    EXPECT_EQ(r->read(c, 2), -1);
}

// A failure told with a reason gives it; a failure of its own gives none, so
// that an older reason is never reported for it.
TEST(MemoryFileSystem, AFailureGivesTheReasonItWasToldOrNone) {
    MemoryFileSystem fs;
    CreateResult result;
    std::unique_ptr<WriteFile> w = fs.create_new("f", result);
    fs.fail(MemoryFileSystem::Op::write, 1, ENOSPC);
    EXPECT_FALSE(w->write("abcd"));
    EXPECT_EQ(fs.last_error(), ENOSPC);
    EXPECT_TRUE(w->write("ef"));
    EXPECT_EQ(fs.last_error(), ENOSPC);  // a success leaves it alone
    EXPECT_FALSE(fs.rename("none", "g"));
    EXPECT_EQ(fs.last_error(), 0);
    fs.fail(MemoryFileSystem::Op::create, 1, EACCES);
    EXPECT_EQ(fs.create_or_truncate("h"), nullptr);
    EXPECT_EQ(fs.last_error(), EACCES);
}

// Each failing operation of the POSIX file system leaves the system's reason.
TEST(PosixFileSystem, AFailureLeavesTheSystemsReason) {
    const stdfs::path dir = stdfs::temp_directory_path() / ("quor-reason-" + std::to_string(::getpid()));
    stdfs::remove_all(dir);
    stdfs::create_directories(dir / "d");
    const std::string missing = (dir / "none").string(), folder = (dir / "d").string();
    PosixFileSystem fs;
    CreateResult result;
    const struct {
        const char* what;
        std::function<bool()> fails;
        int error;
    } cases[] = {
        {"reading a missing file", [&] { return !fs.open_read(missing); }, ENOENT},
        {"reading a directory", [&] { return !fs.open_read(folder); }, EISDIR},
        {"creating in a missing folder", [&] { return !fs.create_new(missing + "/f", result); }, ENOENT},
        {"renaming a missing file", [&] { return !fs.rename(missing, folder + "/g"); }, ENOENT},
        {"renaming over a directory", [&] {
             std::unique_ptr<WriteFile> w = fs.create_or_truncate((dir / "f").string());
             return w && w->close() && !fs.rename((dir / "f").string(), folder);
         }, EISDIR},
        {"removing a missing file", [&] { return !fs.remove(missing); }, ENOENT},
        {"writing to a full disk", [&] {
             std::unique_ptr<WriteFile> w = fs.create_or_truncate("/dev/full");
             return w && w->write("abc") && !w->sync() && !w->close();
         }, ENOSPC},
    };
    for (const auto& c : cases) {
        fs.set_last_error(0);
        EXPECT_TRUE(c.fails()) << c.what;
        EXPECT_EQ(fs.last_error(), c.error) << c.what << ": " << system_error_text(fs.last_error());
    }
    stdfs::remove_all(dir);
}

TEST(SystemErrorText, TheCLibrarysTextAndNoneForZero) {
    EXPECT_EQ(system_error_text(ENOSPC), "No space left on device");
    EXPECT_EQ(system_error_text(EACCES), "Permission denied");
    EXPECT_EQ(system_error_text(0), "");
}

}  // namespace
}  // namespace quor
