#include "files/text_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files_test_support.h"
#include "platform/console_window.h"
#include "platform/io.h"
#include "platform/memory_file_system.h"
#include "platform/posix_file_system.h"
#include "platform/tone.h"

namespace quor {
namespace {

struct Read {
    std::vector<std::string> lines;
    std::vector<int> numbers;
};

Read read_all(const std::string& bytes) {
    MemoryFileSystem fs;
    fs.put("t.txt", bytes);
    TextFileReader file(fs);
    EXPECT_TRUE(file.open("t.txt"));
    Read r;
    std::string line;
    while (file.next(line) == TextFileReader::Line::ok) {
        r.lines.push_back(line);
        r.numbers.push_back(file.line_number());
        EXPECT_EQ(file.last_line(), line);
    }
    return r;
}

TEST(TextFileReader, EveryLineEndEndsALine) {
    // The reader takes 64 KiB at a time: a CR at the end of one read and its
    // LF (or the next line) at the start of the next.
    const std::string at_edge(65535, 'x');
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\n\rb\n", {"a", "", "b"}},
        {"last line without end", {"last line without end"}},
        {"\r", {""}},
        {"", {}},
        {at_edge + "\r\nnext", {at_edge, "next"}},
        {at_edge + "\rnext", {at_edge, "next"}},
        {at_edge + "\r", {at_edge}},
    };
    for (const auto& c : cases) {
        const Read r = read_all(c.bytes);
        EXPECT_EQ(r.lines, c.lines) << c.bytes.substr(0, 20);
        for (std::size_t k = 0; k < r.numbers.size(); ++k) EXPECT_EQ(r.numbers[k], static_cast<int>(k + 1));
    }
}

TEST(TextFileReader, AFailedReadCountsItsLineAndKeepsWhatWasRead) {
    MemoryFileSystem fs;
    fs.put("t.txt", "one\ntwo\n");
    TextFileReader file(fs);
    ASSERT_TRUE(file.open("t.txt"));
    std::string line;
    ASSERT_EQ(file.next(line), TextFileReader::Line::ok);
    ASSERT_EQ(file.next(line), TextFileReader::Line::ok);
    ASSERT_EQ(file.next(line), TextFileReader::Line::end);
    EXPECT_EQ(file.line_number(), 2);
    ASSERT_TRUE(file.rewind());
    EXPECT_EQ(file.line_number(), 0);
    fs.fail(MemoryFileSystem::Op::read);
    EXPECT_EQ(file.next(line), TextFileReader::Line::error);
    EXPECT_EQ(file.line_number(), 1);
    EXPECT_EQ(file.last_line(), "");
}

// A log whose batch fails to reach the file is cut back to the lines before
// it and written no more: it never ends in part of a line.
TEST(FileLineSink, AFailedBatchLeavesTheLinesBeforeItAndNothingElse) {
    MemoryFileSystem fs;
    CreateResult created;
    FileLineSink log(fs.create_new("run.log", created));
    log.write_line("one");
    log.flush();
    log.write_line("two");
    log.write_line("three");
    fs.fail(MemoryFileSystem::Op::write);
    log.flush();
    EXPECT_TRUE(log.failed());
    log.write_line("four");
    log.flush();
    EXPECT_EQ(fs.contents("run.log"), "one\n");
}

// The window says once that the run log was given up; the run goes on.
TEST(FileLineSink, ARunLogThatFailsIsGivenUpAndTheWindowSaysSo) {
    MemoryFileSystem fs;
    CreateResult created;
    StringConsole console("typed\n");
    SilentTone tone;
    Io io(console, tone);
    io.open_log(std::make_unique<FileLineSink>(fs.create_new("run.log", created)));
    io.log("kept");
    EXPECT_EQ(io.read_line(), "typed");
    io.log("lost");
    fs.fail(MemoryFileSystem::Op::write);
    io.flush();
    EXPECT_FALSE(io.log_open());
    io.window_log("on the window only");
    EXPECT_EQ(console.text(), "typed\n The run log could not be written; the lines from here on are not in it.\n"
                              "on the window only\n");
    EXPECT_EQ(fs.contents("run.log"), "kept\n");
}

// A rewrite's temporary file is named for the process that writes it, and
// before making it the writer clears the folder of the temporary files of
// processes that have ended; nothing else goes.
TEST(ReplacementFile, TakesANameOfItsProcessAndRemovesWhatEndedProcessesLeft) {
    MemoryFileSystem fs;
    fs.set_process_id(4711);
    fs.add_running_process(88);
    const std::vector<std::string> before = {
        ".quor-77-0.tmp",       // an ended process: removed
        ".quor-123456-12.tmp",  // another ended one: removed
        ".quor-88-3.tmp",       // a process that runs: stays
        ".quor-4711-0.tmp",     // this process's own: stays, its name is taken
        ".quor-5.tmp",          // no id (whose is unknown): stays
        ".quor--1.tmp", ".quor-77-.tmp", ".quor-0-1.tmp", ".quor-77-1.txt", "x.quor-77-1.tmp",  // not of that form
        "data/.quor-77-1.tmp",  // another folder: stays
        "A.dat"};
    for (const std::string& name : before) fs.put(name, "old");
    fs.add_directory(".quor-99-0.tmp");  // no file: stays

    ReplacementFile out(fs, "A.dat");
    ASSERT_TRUE(out.ok());
    out.write_line("new");
    std::vector<std::string> during = fs.names();
    EXPECT_EQ(std::count(during.begin(), during.end(), ".quor-4711-1.tmp"), 1) << ::testing::PrintToString(during);
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(fs.contents("A.dat"), "new\r\n");
    std::vector<std::string> left = before;
    left.erase(std::find(left.begin(), left.end(), ".quor-77-0.tmp"));
    left.erase(std::find(left.begin(), left.end(), ".quor-123456-12.tmp"));
    std::sort(left.begin(), left.end());
    EXPECT_EQ(fs.names(), left);

    // A target in a folder clears that folder only.
    ReplacementFile in_folder(fs, "data/B.dat");
    ASSERT_TRUE(in_folder.commit());
    EXPECT_FALSE(fs.contents("data/.quor-77-1.tmp"));
    EXPECT_TRUE(fs.contents(".quor-5.tmp"));
}

// Only a name a writer can have made counts as a temporary file: the id and
// the number in plain decimal (no leading zero), the id one the system can
// give, the number one a writer tries (0 to 999).
TEST(ReplacementFile, RemovesOnlyTheNamesAWriterCanHaveMade) {
    struct Case {
        const char* name;
        bool removed;
    };
    const Case cases[] = {
        {".quor-123-0.tmp", true},
        {".quor-123-999.tmp", true},
        {".quor-1-0.tmp", true},
        {".quor-32767-0.tmp", true},  // the largest id of this system
        {".quor-000123-0.tmp", false},
        {".quor-0123-5.tmp", false},
        {".quor-123-000.tmp", false},
        {".quor-123-01.tmp", false},
        {".quor-123-1000.tmp", false},  // a number no writer tries
        {".quor-32768-0.tmp", false},   // above the largest id
        {".quor-99999999999999999999999-0.tmp", false},
        {".quor-+123-0.tmp", false},
        {".quor-123-+1.tmp", false},
        {".quor- 123-0.tmp", false},
        {".quor-123-1-2.tmp", false},
        {".quor-123-0.tmp.tmp", false},
    };
    MemoryFileSystem fs;
    fs.set_process_id(4711);
    fs.set_largest_process_id(32767);
    for (const Case& c : cases) fs.put(c.name, "old");
    {
        ReplacementFile out(fs, "A.dat");
        ASSERT_TRUE(out.commit());
    }
    for (const Case& c : cases) EXPECT_EQ(!fs.contents(c.name), c.removed) << c.name;
}

// On the machine's file system: a process that has ended is told from this
// one and from one that runs (under another user, too: process 1).
TEST(ReplacementFile, OnThePosixFileSystemOnlyEndedProcessesFilesGo) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);  // ended and reaped

    testing_files::TempDir dir;
    const std::string ended = ".quor-" + std::to_string(child) + "-0.tmp";
    const std::string mine = ".quor-" + std::to_string(::getpid()) + "-7.tmp";
    for (const std::string& name : {ended, mine, std::string(".quor-1-0.tmp")})
        testing_files::write_file(dir.file(name), "old");
    PosixFileSystem fs;
    EXPECT_TRUE(fs.process_ended(child));
    EXPECT_FALSE(fs.process_ended(::getpid()));
    EXPECT_FALSE(fs.process_ended(1));
    {
        ReplacementFile out(fs, dir.file("A.dat"));
        ASSERT_TRUE(out.ok());
        out.write_line("new");
        ASSERT_TRUE(out.commit());
    }
    std::vector<std::string> left = {".quor-1-0.tmp", mine, "A.dat"};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(dir.names(), left);
}

// The system's largest process id is what Linux's pid_max allows.
TEST(PosixFileSystem, TheLargestProcessIdIsOneBelowPidMax) {
    std::ifstream in("/proc/sys/kernel/pid_max");
    long pid_max = 0;
    if (!(in >> pid_max)) GTEST_SKIP() << "no /proc/sys/kernel/pid_max";
    PosixFileSystem fs;
    EXPECT_EQ(fs.largest_process_id(), pid_max - 1);
    EXPECT_GE(fs.largest_process_id(), ::getpid());
}

// On the machine's file system, among entries named for a process that has
// ended, only the regular file goes: a link (to a file, or to nothing) stays,
// and so does what it points to; so do a folder, names with leading zeros,
// and an id above the system's largest (which no process can have, so the
// system says it has ended).
TEST(ReplacementFile, OnThePosixFileSystemOnlyARegularFileOfAWritersNameGoes) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    PosixFileSystem fs;
    ASSERT_TRUE(fs.process_ended(child));
    const long above = fs.largest_process_id() + 1;
    ASSERT_TRUE(fs.process_ended(above));

    testing_files::TempDir dir;
    const std::string id = std::to_string(child);
    auto temp = [](const std::string& pid, const std::string& n) { return ".quor-" + pid + "-" + n + ".tmp"; };
    const std::string stale = temp(id, "0");
    const std::string to_file = temp(id, "1"), to_nothing = temp(id, "2"), folder = temp(id, "3");
    testing_files::write_file(dir.file(stale), "left by a killed run");
    testing_files::write_file(dir.file("target.dat"), "the user's file");
    ASSERT_EQ(::symlink("target.dat", dir.file(to_file).c_str()), 0);
    ASSERT_EQ(::symlink("nowhere.dat", dir.file(to_nothing).c_str()), 0);
    std::filesystem::create_directory(dir.file(folder));
    testing_files::write_file(dir.file(folder + "/inside"), "x");
    const std::vector<std::string> other_names = {temp("0" + id, "0"), temp("000" + id, "4"), temp(id, "00"),
                                                  temp(id, "05"), temp(std::to_string(above), "0")};
    for (const std::string& name : other_names) testing_files::write_file(dir.file(name), "not a writer's");

    {
        ReplacementFile out(fs, dir.file("A.dat"));
        ASSERT_TRUE(out.ok());
        out.write_line("new");
        ASSERT_TRUE(out.commit());
    }
    std::vector<std::string> left = other_names;
    left.insert(left.end(), {"A.dat", "target.dat", to_file, to_nothing, folder});
    std::sort(left.begin(), left.end());
    EXPECT_EQ(dir.names(), left);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file(to_file)));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file(to_nothing)));
    EXPECT_EQ(testing_files::read_file(dir.file("target.dat")), "the user's file");
    EXPECT_EQ(testing_files::read_file(dir.file(folder + "/inside")), "x");
    for (const std::string& name : other_names)
        EXPECT_EQ(testing_files::read_file(dir.file(name)), "not a writer's") << name;
}

}  // namespace
}  // namespace quor
