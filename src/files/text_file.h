// Text files as QUOR reads and writes them.
//
// Readers take lines ended by LF, CR LF or a CR alone (the line end of old
// Macintosh files, which would otherwise read as one long line). A file QUOR replaces is never left
// half-written: the new contents go to a temporary file in the same directory,
// which takes the old file's place in one step (rename) only once it is
// complete. A new file that must not replace another (the run log, the results
// file) is created only when no file of its name exists, the test and the
// creation being one step.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/io.h"

namespace quor {

// The longest file name QUOR handles: the platform's limit on a path.
constexpr int MAX_FILE_NAME = 4096;

// Whether a file of a name exists, or the question cannot be answered.
enum class PathState { absent, exists, unknown };
PathState path_state(const std::string& name);

// A text file read line by line.
class TextFileReader {
public:
    enum class Line { ok, end, error };

    TextFileReader() = default;
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;
    ~TextFileReader() { close(); }

    bool open(const std::string& name);
    bool is_open() const { return file_ != nullptr; }
    // The next line without its line end.
    Line next(std::string& line);
    // Back to the first line.
    bool rewind();
    void close();
    // The number of the line next() read last (1 for the first line of the
    // file; 0 before the first line and after a rewind), and its text (what
    // could be read of it, when reading it failed).
    int line_number() const { return line_number_; }
    const std::string& last_line() const { return last_; }

private:
    std::FILE* file_ = nullptr;
    std::string last_;
    int line_number_ = 0;
};

// The new contents of a file, written to a temporary file beside it. commit()
// puts them in the file's place; until then the old file is untouched, and a
// writer given up (destroyed without commit) removes its temporary file.
class ReplacementFile {
public:
    // line_end: "\r\n" for the data files QUOR writes, "\n" otherwise.
    explicit ReplacementFile(std::string target, std::string line_end = "\r\n");
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    // The temporary file could be created.
    bool ok() const { return file_ != nullptr; }
    void write_line(std::string_view line);
    // True when every line was written and the file now holds them.
    bool commit();

private:
    void discard();

    std::string target_;
    std::string temp_;
    std::string line_end_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

// A file created new, LF line ends: it is opened only when no file of that
// name exists.
class NewFileSink : public TextSink {
public:
    enum class Open { ok, exists, failed };

    explicit NewFileSink(const std::string& name);
    NewFileSink(const NewFileSink&) = delete;
    NewFileSink& operator=(const NewFileSink&) = delete;
    ~NewFileSink() override;

    Open state() const { return state_; }
    void write_line(std::string_view line) override;
    void flush() override;

private:
    std::FILE* file_ = nullptr;
    Open state_ = Open::failed;
};

}  // namespace quor
