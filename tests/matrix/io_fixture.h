// A window, a tone and a run log on strings, for the matrix tests.
#pragma once

#include <memory>
#include <string>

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

}  // namespace quor
