// A console window, tone and run log kept in strings, for routines that talk
// to the user. TestIo takes the lines the user types; IoTest is a fixture with
// nothing typed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/messages.h"
#include "platform/console_window.h"
#include "platform/io.h"
#include "platform/tone.h"

namespace quor {

struct TestIo {
    explicit TestIo(std::string typed = "") : con(std::move(typed)), io(con, tone) {
        io.open_log(std::make_unique<StringSink>(&log));
    }
    StringConsole con;
    CountingTone tone;
    Io io;
    std::string log;
};

class IoTest : public ::testing::Test {
protected:
    TestIo t;
    Io& io = t.io;
    const std::string& window() const { return t.con.text(); }
    const std::string& log() const { return t.log; }
};

// The line of a numbered message, as the window and the log show it.
inline std::string message_line(int code) { return errmess_line(code) + "\n"; }

}  // namespace quor
