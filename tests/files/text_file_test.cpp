#include "files/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console_window.h"
#include "platform/io.h"
#include "platform/memory_file_system.h"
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
    io.both("on the window only");
    EXPECT_EQ(console.text(), "typed\n The run log could not be written; the lines from here on are not in it.\n"
                              "on the window only\n");
    EXPECT_EQ(fs.contents("run.log"), "kept\n");
}

}  // namespace
}  // namespace quor
