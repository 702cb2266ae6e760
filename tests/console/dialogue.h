// A console and a run log on strings, for tests of the dialogue routines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/console_window.h"
#include "platform/io.h"
#include "platform/tone.h"

namespace quor::testing {

inline std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) lines.push_back(cur);  // a prompt still waiting for its answer
    return lines;
}

// The typed lines are given one per element.
struct Dialogue {
    explicit Dialogue(const std::vector<std::string>& typed = {}) : con(join(typed)), io(con, tone) {
        io.open_log(std::make_unique<StringSink>(&log));
    }
    static std::string join(const std::vector<std::string>& typed) {
        std::string s;
        for (const auto& t : typed) s += t + "\n";
        return s;
    }
    std::vector<std::string> window() const { return split_lines(con.text()); }
    std::vector<std::string> logged() const { return split_lines(log); }

    StringConsole con;
    CountingTone tone;
    Io io;
    std::string log;
};

using Lines = std::vector<std::string>;

// The text padded with blanks to n characters.
inline std::string pad(const std::string& s, std::size_t n) { return s.size() >= n ? s : s + std::string(n - s.size(), ' '); }

// The lines of a name that matches nothing: the window shows both, the log the first.
inline const std::string kTryAgainHint = "  Try again; type $LIST for a list of valid names.";
inline std::string no_match(const std::string& word, std::size_t width) { return " No match found for " + pad(word, width); }

}  // namespace quor::testing
