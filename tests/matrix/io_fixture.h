// A window, a tone and a run log on strings, for the matrix tests.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console_window.h"
#include "platform/io.h"
#include "platform/tone.h"

namespace quor {

struct IoFixture {
    StringConsole con;
    CountingTone tone;
    Io io{con, tone};
    std::string log;
    IoFixture() { io.open_log(std::make_unique<StringSink>(&log)); }
    const std::string& window() const { return con.text(); }
};

// The lines of a text written by a window or a log.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

}  // namespace quor
