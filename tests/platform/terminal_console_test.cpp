// Lines typed at a terminal, through a pseudo-terminal: the editing keys, TAB,
// the end of input, the idle hook, and the history of a whole run of QUOR.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/terminal_console.h"
#include "typing.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using testing::Clock;
using testing::Keyboard;
using testing::run_log_in;
using testing::terminal_size;

// A console on the terminal side of a fresh pseudo-terminal.
struct TerminalFixture {
    TerminalFixture() {
        ::setenv("TERM", "xterm", 1);
        winsize size = terminal_size();
        ok = ::openpty(&master, &slave, nullptr, nullptr, &size) == 0;
        in = ::fdopen(slave, "r");
        out = ::fdopen(::dup(slave), "w");
        console = std::make_unique<TerminalConsole>(in, out);
        keys = std::make_unique<Keyboard>(master);
    }
    ~TerminalFixture() {
        console.reset();
        keys.reset();
        std::fclose(in);
        std::fclose(out);
        ::close(master);
    }
    // The line read while `keys_typed` are typed once the editor reads keys.
    std::string line_of(const std::string& keys_typed) {
        std::thread typist([&] {
            if (keys->await(prompt)) keys->type(keys_typed);
        });
        console->write_prompt(prompt);
        std::string line;
        try {
            line = console->read_line();
        } catch (...) {
            typist.join();
            throw;
        }
        typist.join();
        return line;
    }

    bool ok = false;
    int master = -1, slave = -1;
    std::FILE* in = nullptr;
    std::FILE* out = nullptr;
    std::unique_ptr<TerminalConsole> console;
    std::unique_ptr<Keyboard> keys;
    std::string prompt = " ? ";
};

TEST(TerminalConsole, EditsTheLineKeepsHistoryAndTurnsTabIntoOneBlank) {
    TerminalFixture t;
    ASSERT_TRUE(t.ok);
    struct Case {
        std::string keys, line;
    } cases[] = {
        {"DIST GEO\r", "DIST GEO"},
        {"ab\x1b[HX\x1b[FY\r", "XabY"},           // Home, End
        {"abc\x1b[D\x1b[D\x7f" "Z\r", "Zbc"},     // Left twice, Backspace
        {"\x1b[A\x1b[A\x1b[A\r", "DIST GEO"},     // Up three times: the first line
        {"A\tB\r", "A B"},                         // TAB: one blank, no completion
        {"  !! \r", "  !! "},                      // nothing expanded, blanks kept
    };
    for (const Case& c : cases) EXPECT_EQ(t.line_of(c.keys), c.line) << c.keys;
    // Ctrl-D on an empty line ends the input.
    EXPECT_THROW(t.line_of("\x04"), WindowClosed);
}

TEST(TerminalConsole, TheIdleHookIsCalledWhileNoKeyComesAndCanEndTheLine) {
    TerminalFixture t;
    ASSERT_TRUE(t.ok);
    int calls = 0;
    // Keys typed, then the hook ends the line with what stands on it.
    t.console->set_idle([&] { return ++calls >= 3 && t.keys->screen().find("xy") != std::string::npos; });
    EXPECT_EQ(t.line_of("xy"), "xy");
    EXPECT_GE(calls, 3);
    // While the hook lets the line go on, Enter ends it as always.
    t.console->set_idle([] { return false; });
    EXPECT_EQ(t.line_of("z\r"), "z");
}

TEST(TerminalConsole, QuorAtATerminalRecallsACommandLineWithUp) {
    const fs::path dir = fs::temp_directory_path() / ("quor-terminal-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(fs::path(QUOR_TEST_DATA).parent_path() / "examples" / "towns.dat", dir / "towns.dat");
    int master = -1;
    winsize size = terminal_size();
    const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        ::setenv("TERM", "xterm", 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::execl(QUOR_PROGRAM, QUOR_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    {
        Keyboard keys(master);
        const std::pair<std::string, std::string> steps[] = {
            {"Data file?", "towns.dat\r"},
            {"Enter number of cases", "\r"},
            {"Found longitude variable", "DIST\tGEO\r"},
            {"LON variable found", "\x1b[A\r"},  // Up: the line before, as QUOR read it
        };
        for (const auto& [shown, typed] : steps) {
            ASSERT_TRUE(keys.await(shown)) << "waiting for \"" << shown << "\":\n" << keys.screen();
            keys.type(typed);
        }
        ASSERT_TRUE(keys.await("LON variable found", 2)) << keys.screen();
        keys.type("\x04");  // the end of input
        int status = 0;
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (::waitpid(child, &status, WNOHANG) == 0 && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << keys.screen();
    }
    ::close(master);
    const std::string log = run_log_in(dir);
    const std::string dist = " >DIST GEO\n  > DIST GEO\n LAT variable found...\n LON variable found...\n";
    const std::size_t first = log.find(dist);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(dist, first + dist.size()), std::string::npos) << log;
    // The end of input ends the run at once, without the end lines.
    EXPECT_EQ(log.find("Program ended"), std::string::npos) << log;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quor
