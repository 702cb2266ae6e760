/*
 * Tests the two ends of showing a graph without a desktop: a memory display that keeps the
 * picture, and the failure to open a desktop display, with its reason. The environment is changed
 * through a scoped helper, so each case leaves the variables as it found them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/desktop_display.h"
#include "platform/display.h"
#include "platform/tone.h"

namespace quor {
namespace {

TEST(MemoryDisplay, ItsWaitSaysTheGraphIsKeptAndTheRunLogSaysSoOnce) {
    StringConsole con("typed\n\n");
    SilentTone tone;
    Io io(con, tone);
    std::string log;
    io.open_log(std::make_unique<StringSink>(&log));
    MemoryDisplay display(1);
    display.log_first_show(io, " Graphs are kept in memory: no display.");
    EXPECT_EQ(log, "");
    Surface picture(4, 3);
    display.show(picture);
    display.wait(io);
    display.show(picture);
    display.wait(io);
    EXPECT_EQ(log, " Graphs are kept in memory: no display.\n");
    const std::string prompt = " Graph drawn, kept in memory (no display; CAPTURE saves it). Press Enter:";
    EXPECT_EQ(con.text(), prompt + "typed\n" + prompt + "\n");
    EXPECT_EQ(display.shown(), 2);
    // Two graphs were shown but one frame remains, in a display built with 1.
    EXPECT_EQ(display.frames().size(), 1u);
}

// Sets an environment variable (or removes it) for one scope.
class EnvSetting {
public:
    EnvSetting(const char* name, const char* value) : name_(name) {
        // Copied into old_ because the setenv below may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvSetting() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    // Empty means the variable was unset, which differs from being set to an empty string.
    std::optional<std::string> old_;
};

TEST(DesktopDisplay, WithoutADesktopOrWithOneThatCannotBeReachedThereIsNone) {
    struct Case {
        const char* display;
        const char* wayland;
        std::string why;
    } cases[] = {
        {nullptr, nullptr, "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
        {"", "", "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
        {"/nonexistent/quor-display:0", nullptr, "the display cannot be opened ("},
    };
    for (const Case& c : cases) {
        EnvSetting d("DISPLAY", c.display), w("WAYLAND_DISPLAY", c.wayland);
        std::string why;
        EXPECT_EQ(open_desktop_display(640, 480, why), nullptr);
        // Only the beginning is compared, as the third expected reason stops at the bracket before
        // the variable detail.
        EXPECT_EQ(why.substr(0, c.why.size()), c.why);
    }
}

}  // namespace
}  // namespace quor
