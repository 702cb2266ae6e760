// A small whole session that writes every kind of file QUOR writes: the run
// log, the results file (a field-effect record and a permutation-test
// record), a graph capture, the copies of the case data and of the unit data
// that unit merging keeps (and their backups on a second pass), and two saves
// of the aggregate data with the backup of the first. It runs once on files
// that never fail, then once for every call of each operation that puts a file
// in place: the n-th create, write, sync, close or rename fails, or the n-th
// open of a file that is to be backed up.
//
// After each: the run has come to its end ("Bye!"), a message said what
// failed, and whenever QUOR waits for a typed line no temporary file is left,
// the data file is as the user brought it, no file that was there has gone,
// and every file holds complete lines (a capture its whole picture; the
// results file only records the run without failures wrote too). Up to the
// message, every file is exactly as in the run without failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/memory_file_system.h"
#include "session/session_fixture.h"
#include "session/whole_run.h"

namespace quor {
namespace {

using Op = MemoryFileSystem::Op;
using Files = std::map<std::string, std::string>;

const char* const kTyped =
    "six.dat\n\n"
    "DEFAULTS\n5\n\n\n\n\n\n"
    "GEO DIST\n"
    "SINGLE CORR\nLAT\n"
    "RESULTS CAPTURE DO\n\n\n"
    "NOAUTO\n"
    "COLLAPSE REGRESS\nR\nScore\nAge\n"
    "COLLAPSE NOW\n"
    "SAVE\n"
    "SAVE\n"
    "NOCOLLAPSE PERMUTE\nR\nScore\nAge\n\n"
    "EXIT\n";

std::string six_towns() {
    std::ifstream in(std::string(QUOR_TEST_DATA) + "/sessions/six.dat", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the files and the window held when QUOR waited for a typed line.
struct Snapshot {
    Files files;
    std::string window;
};

// A scripted console that takes a snapshot before every typed line.
class SnapshotConsole : public StringConsole {
public:
    SnapshotConsole(std::string typed, MemoryFileSystem& fs) : StringConsole(std::move(typed)), fs_(fs) {}
    std::string read_line() override {
        Snapshot s{{}, text()};
        for (const std::string& name : fs_.names()) s.files[name] = *fs_.contents(name);
        snapshots.push_back(std::move(s));
        return StringConsole::read_line();
    }
    std::vector<Snapshot> snapshots;

private:
    MemoryFileSystem& fs_;
};

struct FaultyRun {
    // The run with the n-th call of op failing (n 0: nothing fails).
    FaultyRun(Op op, int n) : console(kTyped, fs) {
        fs.put("six.dat", six_towns());
        if (n > 0) fs.fail(op, n);
        Fonts fonts(std::vector<std::string>{});
        MemoryDisplay display(0);
        testing::WholeRun run(console, display, fonts, &fs);
        run.run();
    }
    MemoryFileSystem fs;
    SnapshotConsole console;
};

// The lines by which QUOR says that a file could not be written.
bool says_a_write_failed(const std::string& window) {
    for (const char* mark : {" ERROR #181", " ERROR #185", " ERROR #24", "could not be written"})
        if (window.find(mark) != std::string::npos) return true;
    return false;
}

std::set<std::string> lines_of(const std::string& text) {
    std::set<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.insert(line);
    return out;
}

bool ends_lines(const std::string& bytes, const std::string& end) {
    return bytes.empty() || bytes.ends_with(end);
}

// A bitmap holds as many bytes as its header says.
bool whole_bitmap(const std::string& bytes) {
    if (bytes.size() < 6 || bytes.compare(0, 2, "BM") != 0) return false;
    std::uint32_t size = 0;
    for (int k = 3; k >= 0; --k) size = size << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(2 + k)]);
    return size == bytes.size();
}

// Every file complete in its own way; `what` names the run.
void expect_complete(const Files& files, const std::set<std::string>& clean_records, const std::string& what) {
    for (const auto& [name, bytes] : files) {
        EXPECT_EQ(name.find(".quor-"), std::string::npos) << what << ": a temporary file is left: " << name;
        if (name == "six.dat") continue;  // the user's, checked apart
        if (name.ends_with(".bmp")) {
            EXPECT_TRUE(whole_bitmap(bytes)) << what << ": " << name;
        } else if (name.ends_with(".log")) {
            EXPECT_TRUE(ends_lines(bytes, "\n")) << what << ": " << name;
        } else if (name.starts_with("QUOR-RES")) {
            EXPECT_TRUE(ends_lines(bytes, "\n")) << what << ": " << name;
            for (const std::string& record : lines_of(bytes))
                EXPECT_TRUE(clean_records.count(record)) << what << ": a record of its own: " << record;
        } else {
            EXPECT_TRUE(ends_lines(bytes, "\r\n")) << what << ": " << name;
        }
    }
}

TEST(FailingWrites, EveryFailureIsReportedAndLeavesEveryFileWhole) {
    const FaultyRun clean(Op::create, 0);
    const std::vector<Snapshot>& reference = clean.console.snapshots;
    ASSERT_FALSE(says_a_write_failed(clean.console.text()));
    ASSERT_TRUE(clean.console.text().ends_with(" Bye!\n"));
    // The run writes every kind of file.
    const Files& last = reference.back().files;
    std::set<std::string> clean_records;
    for (const char* name : {"Asix.dat", "Asix.BAK", "Msix.dat", "Msix.BAK", "QUOR 20-Dec-11--- 2-05 PM.log",
                             "QUOR-FIG 20-Dec-11--- 2-05 PM.bmp", "QUOR-RES 20-Dec-11--- 2-05 PM.dat"})
        ASSERT_EQ(last.count(name), 1u) << name;
    clean_records = lines_of(last.at("QUOR-RES 20-Dec-11--- 2-05 PM.dat"));
    ASSERT_EQ(clean_records.size(), 2u);
    expect_complete(last, clean_records, "the run without failures");

    struct Named {
        Op op;
        const char* name;
        int first;  // the first call that belongs to a write
    };
    // The first open reads the data file; the later ones read a file that is
    // to be backed up.
    for (const Named& f : {Named{Op::create, "create", 1}, Named{Op::write, "write", 1}, Named{Op::sync, "sync", 1},
                           Named{Op::close, "close", 1}, Named{Op::rename, "rename", 1},
                           Named{Op::open_read, "open", 2}}) {
        const int calls = clean.fs.calls(f.op);
        ASSERT_GT(calls, f.first) << f.name;
        for (int n = f.first; n <= calls; ++n) {
            const std::string what = std::string(f.name) + " call " + std::to_string(n);
            const FaultyRun run(f.op, n);
            const std::string& window = run.console.text();
            // A run log that fails at its close says so after "Bye!".
            EXPECT_NE(window.find("\n Bye!\n"), std::string::npos) << what << "\n" << window;
            EXPECT_TRUE(says_a_write_failed(window)) << what << "\n" << window;
            const std::vector<Snapshot>& taken = run.console.snapshots;
            for (std::size_t k = 0; k < taken.size(); ++k) {
                const Files& files = taken[k].files;
                const std::string at = what + ", wait " + std::to_string(k + 1);
                EXPECT_EQ(files.at("six.dat"), six_towns()) << at;
                if (k > 0) {
                    for (const auto& [name, bytes] : taken[k - 1].files)
                        EXPECT_EQ(files.count(name), 1u) << at << ": " << name << " has gone";
                }
                if (!says_a_write_failed(taken[k].window) && k < reference.size()) {
                    EXPECT_EQ(files, reference[k].files) << at;
                }
                expect_complete(files, clean_records, at);
            }
        }
    }
}

// A record that cannot be written is named; the results file keeps the
// records before it, whole.
TEST(FailingWrites, ARecordThatCannotBeWrittenIsNamed) {
    testing::StringSession t("towns.dat\n\nGEO DIST\nSINGLE CORR\nLAT\nRESULTS DO\n\n\nDO\n\n\n",
                             testing::SessionOptions{true});
    t.memory.put("towns.dat", testing::kTowns);
    ASSERT_TRUE(t.load());
    t.line();
    t.line();
    t.line();
    const std::string results = "QUOR-RES 20-Dec-11--- 2-05 PM.dat";
    const std::string first = *t.memory.contents(results);
    ASSERT_FALSE(first.empty());
    t.memory.fail(Op::write);
    EXPECT_NE(t.line().find("\n Record 2 could not be written to the results file; the file keeps the records before "
                            "it.\n"),
              std::string::npos);
    EXPECT_EQ(t.memory.contents(results), first);
}

}  // namespace
}  // namespace quor
