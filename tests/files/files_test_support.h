// Shared pieces of the tests of the files folder: a scratch directory and a
// console with a run log held in strings.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console_window.h"
#include "platform/io.h"
#include "platform/posix_file_system.h"
#include "platform/tone.h"

namespace quor::testing_files {

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = std::string("quor-files-") + (info ? info->name() : "x") + "-" +
                           std::to_string(reinterpret_cast<std::uintptr_t>(this));
        for (char& c : leaf)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / leaf;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }
    // The names of the files in the directory, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::filesystem::path path_;
};

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines of a text, split at LF ("a\nb\n" gives a, b).
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// A console typed from a script, with its window text and run log in strings.
struct Session {
    explicit Session(const std::string& typed = "", bool with_log = true) : con(typed), io(con, tone) {
        if (with_log) io.open_log(std::make_unique<StringSink>(&log));
    }
    std::vector<std::string> window_lines() const { return lines_of(con.text()); }
    std::vector<std::string> log_lines() const { return lines_of(log); }
    StringConsole con;
    CountingTone tone;
    Io io;
    std::string log;
    PosixFileSystem fs;
};

}  // namespace quor::testing_files

namespace quor::testing_files {

// Runs a test inside a directory and goes back to the old one at the end.
class InDirectory {
public:
    explicit InDirectory(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InDirectory() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }

private:
    std::filesystem::path old_;
};

}  // namespace quor::testing_files
