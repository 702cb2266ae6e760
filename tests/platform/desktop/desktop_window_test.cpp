// The desktop window on a virtual X server (the test runs under xvfb-run): a
// whole session draws the correlation graph in the window, the X server's
// pixels of the window equal the picture drawn in memory (also after another
// window has covered it), closing the window
// ends the graph's wait and the session goes on, the next graph opens the
// window again, and a click in it ends that wait; a window destroyed by
// another program counts as closed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop_display.h"
#include "platform/fonts.h"
#include "platform/palette.h"
#include "session/whole_run.h"
#include "x_screen.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

// Where the script leaves a graph's wait to the window.
const std::string kWindowWait = "<graph wait>";

// A terminal typed at by a script, except at a graph's wait: there nobody
// types, and `at_wait` acts on the window until the display ends the wait
// (and is told so with round -1).
class ScriptedTerminal : public ConsoleWindow {
public:
    ScriptedTerminal(std::vector<std::string> lines, std::function<void(int wait, int round)> at_wait)
        : lines_(std::move(lines)), at_wait_(std::move(at_wait)) {}
    void write_line(std::string_view text) override {
        text_.append(text);
        text_.push_back('\n');
    }
    void write_prompt(std::string_view text) override { text_.append(text); }
    std::string read_line() override {
        if (next_ == lines_.size()) throw WindowClosed{};
        const std::string line = lines_[next_++];
        if (line != kWindowWait) {
            text_ += line + "\n";
            return line;
        }
        ++waits_;
        for (int round = 0; round < 1000; ++round) {
            at_wait_(waits_, round);
            if (idle()) {
                at_wait_(waits_, -1);
                text_ += "\n";
                return "";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "the window did not end graph wait " << waits_;
        throw WindowClosed{};
    }
    const std::string& text() const { return text_; }
    int waits() const { return waits_; }

private:
    std::vector<std::string> lines_;
    std::function<void(int, int)> at_wait_;
    std::size_t next_ = 0;
    std::string text_;
    int waits_ = 0;
};

// The first pixel where the window differs from the surface, or "" when none does.
std::string first_difference(const std::vector<Rgb>& screen, const Surface& s) {
    if (screen.size() != static_cast<std::size_t>(s.width()) * static_cast<std::size_t>(s.height()))
        return "the window could not be read";
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const Rgb want = PC_PALETTE[s.at(x, y)];
            const Rgb got = screen[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width()) + x];
            if (!(got == want))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(got.r) +
                       "," + std::to_string(got.g) + "," + std::to_string(got.b) + ", the surface says " +
                       std::to_string(want.r) + "," + std::to_string(want.g) + "," + std::to_string(want.b);
        }
    return "";
}

// The run's own folder with the data file, the current directory while it lives.
class RunFolder {
public:
    RunFolder() : dir_(fs::temp_directory_path() / ("quor-desktop-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy_file(fs::path(QUOR_TEST_DATA) / "sessions" / "fe3.dat", dir_ / "fe3.dat");
        fs::current_path(dir_);
    }
    ~RunFolder() {
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }

private:
    fs::path previous_ = fs::current_path();
    fs::path dir_;
};

// Two graphs, each with its wait left to the window.
const std::vector<std::string> kTwoGraphs = {
    "fe3.dat", "", "DIST", "BOUNDED SINGLE CORR", "Pos", "DO", "", kWindowWait, "DO", "", kWindowWait, "EXIT"};

TEST(DesktopWindow, ShowsTheGraphPixelForPixelAndItsWaitEndsAtTheWindow) {
    RunFolder folder;

    std::string why_not;
    std::unique_ptr<DesktopDisplay> display = open_desktop_display(640, 480, why_not);
    ASSERT_TRUE(display) << why_not;
    testing::XScreen screen(display->window_id());
    ASSERT_TRUE(screen.ok());

    Fonts fonts;
    std::unique_ptr<testing::WholeRun> run;  // made once the console is
    std::string difference = "the window never came on the screen";
    bool covered = false, hidden_by_close = false, reopened = false;
    std::string second_title;
    auto at_wait = [&](int wait, int round) {
        if (round == -1) {
            if (wait == 1) hidden_by_close = !display->visible() && !screen.viewable();
            return;
        }
        if (round % 10 != 0 || !screen.viewable()) return;
        if (wait == 1) {
            // The window may take a moment to be painted. Then another window
            // covers it and goes; once it is painted again it is closed.
            const Surface& surface = run->graphics.surface();
            difference = first_difference(screen.pixels(640, 480), surface);
            if (difference.empty() && !covered) {
                screen.cover();
                covered = !first_difference(screen.pixels(640, 480), surface).empty();
            } else if ((difference.empty() && covered) || round >= 300) {
                screen.close();
            }
        } else if (wait == 2) {
            reopened = true;
            second_title = screen.title();
            screen.click(320, 240);
        }
    };
    ScriptedTerminal console(kTwoGraphs, at_wait);
    console.set_idle([&] { return display->events(); });
    run = std::make_unique<testing::WholeRun>(console, *display, fonts);
    run->run();

    EXPECT_TRUE(covered);
    EXPECT_EQ(difference, "");
    EXPECT_EQ(console.waits(), 2);
    EXPECT_TRUE(hidden_by_close);
    EXPECT_TRUE(reopened);
    // The title the first graph left behind.
    EXPECT_EQ(second_title, "QUOR 1.29");
    EXPECT_TRUE(display->visible());
    EXPECT_NE(console.text().find(" Bye!\n"), std::string::npos) << console.text();
    EXPECT_EQ(console.text().find("kept in memory"), std::string::npos);
}

// Another program destroys the window, or has the X server close the
// connection that owns it, while the first graph waits: that wait ends as if
// the window had been closed, the run goes on, the second graph opens a new
// window (with the title the first graph left), and a click ends its wait.
TEST(DesktopWindow, AWindowDestroyedByAnotherProgramCountsAsClosed) {
    const struct {
        const char* how;
        void (testing::XScreen::*act)() const;
    } cases[] = {{"destroyed", &testing::XScreen::destroy}, {"its client killed", &testing::XScreen::kill_client}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        RunFolder folder;
        std::string why_not;
        std::unique_ptr<DesktopDisplay> display = open_desktop_display(640, 480, why_not);
        ASSERT_TRUE(display) << why_not;
        const std::uint32_t first_id = display->window_id();
        auto first = std::make_unique<testing::XScreen>(first_id);
        ASSERT_TRUE(first->ok());

        Fonts fonts;
        std::unique_ptr<testing::XScreen> second;
        bool acted = false, gone_at_end = false, reopened = false;
        std::string second_title;
        auto at_wait = [&](int wait, int round) {
            if (wait == 1) {
                if (round == -1) {
                    gone_at_end = display->window_id() == 0 && !display->visible();
                } else if (!acted && first->viewable()) {
                    (first.get()->*c.act)();
                    acted = true;
                }
            } else if (wait == 2 && round >= 0 && round % 10 == 0) {
                // A click that comes with the window's focus is not taken:
                // clicked again until the wait ends.
                if (!second) second = std::make_unique<testing::XScreen>(display->window_id());
                if (!second->ok() || !second->viewable()) return;
                reopened = true;
                second_title = second->title();
                second->click(320, 240);
            }
        };
        ScriptedTerminal console(kTwoGraphs, at_wait);
        console.set_idle([&] { return display->events(); });
        testing::WholeRun run(console, *display, fonts);
        run.run();

        EXPECT_TRUE(acted);
        EXPECT_TRUE(gone_at_end);
        EXPECT_EQ(console.waits(), 2);
        EXPECT_TRUE(reopened);
        EXPECT_EQ(second_title, "QUOR 1.29");
        EXPECT_TRUE(display->visible());
        EXPECT_NE(console.text().find(" Bye!\n"), std::string::npos) << console.text();
        EXPECT_EQ(console.text().find("kept in memory"), std::string::npos);
    }
}

}  // namespace
}  // namespace quor
