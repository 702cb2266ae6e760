// Text files as QUOR reads and writes them, through the platform's file
// system.
//
// Readers take lines ended by LF, CR LF or a CR alone (the line end of old
// Macintosh files, which would otherwise read as one long line). A file QUOR replaces is never left
// half-written: the new contents go to a temporary file in the same directory,
// which takes the old file's place in one step (rename) only once it is
// complete and on the disk. A new file that must not replace another (the run
// log, the results file) is created only when no file of its name exists, the
// test and the creation being one step.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/io.h"

namespace quor {

// The longest file name QUOR handles: the platform's limit on a path.
constexpr int MAX_FILE_NAME = 4096;

// A text file read line by line.
class TextFileReader {
public:
    enum class Line { ok, end, error };

    explicit TextFileReader(FileSystem& fs) : fs_(fs) {}
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    bool open(const std::string& name);
    bool is_open() const { return file_ != nullptr; }
    // A UTF-8 byte order mark before the first line (as some spreadsheets
    // write one) is dropped from that line, when asked for: data files are
    // read as text, copies keep every byte.
    void skip_byte_order_mark() { skip_mark_ = true; }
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
    // The next byte, or -1 at the end or after an error (error_ then set).
    int get();

    FileSystem& fs_;
    std::unique_ptr<ReadFile> file_;
    std::vector<char> buffer_;
    std::size_t at_ = 0;    // next byte of buffer_
    std::size_t held_ = 0;  // bytes held in buffer_
    bool error_ = false;
    std::string last_;
    int line_number_ = 0;
    bool skip_mark_ = false;
};

// The new contents of a file, written to a temporary file beside it. commit()
// puts them in the file's place; until then the old file is untouched, and a
// writer given up (destroyed without commit) removes its temporary file.
// Temporary files are named ".quor-PID-N.tmp", PID the id of the process
// writing them and N a number from 0 to 999, both in plain decimal; before it
// makes its own, a writer removes from the folder the temporary files whose
// process has ended (a run killed during a save), and never those of a
// process that still runs. Only what a writer can have made goes: a regular
// file (a symbolic link is never followed) of exactly such a name, with an id
// the system can give.
class ReplacementFile {
public:
    // line_end: "\r\n" for the data files QUOR writes, "\n" otherwise.
    ReplacementFile(FileSystem& fs, std::string target, std::string line_end = "\r\n");
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    // The temporary file could be created.
    bool ok() const { return file_ != nullptr; }
    void write_line(std::string_view line);
    // True when every line was written and the file now holds them.
    bool commit();
    // After a failure: the system's reason for it (an errno number, 0 when
    // none was given).
    int error() const { return error_; }

private:
    void discard();
    // Notes the file system's reason for the failure just met.
    void note_failure();

    FileSystem& fs_;
    std::string target_;
    std::string temp_;
    std::string line_end_;
    std::unique_ptr<WriteFile> file_;
    bool failed_ = false;
    int error_ = 0;
};

// Message 181 ("Unable to save file; it may be in use."), and after it, in the
// window then the run log as the message itself, the system's reason when one
// is known (error, an errno number): " The system said: No space left on
// device."
void unable_to_save(Io& io, int error, bool& IERR);
void unable_to_save(Io& io, int error);

// A file written line by line, LF line ends (the run log, the results file).
// Lines are handed to the file in batches (and at every flush); once a batch
// fails to reach it, the file is cut back to the lines before the batch and
// nothing more is written, so that it never ends in part of a line.
class FileLineSink : public TextSink {
public:
    explicit FileLineSink(std::unique_ptr<WriteFile> file) : file_(std::move(file)) {}
    ~FileLineSink() override;
    void write_line(std::string_view line) override;
    void flush() override;
    bool failed() const override { return failed_; }

private:
    std::unique_ptr<WriteFile> file_;
    std::string pending_;       // lines not yet handed to the file
    std::size_t written_ = 0;   // bytes the file holds for certain
    bool failed_ = false;
};

// A file created new, only when no file of that name exists: the sink, or
// null with `result` telling whether the name was taken or the creation failed.
std::unique_ptr<FileLineSink> create_new_sink(FileSystem& fs, const std::string& name, CreateResult& result);

}  // namespace quor
