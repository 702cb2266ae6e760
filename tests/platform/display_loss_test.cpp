// The X server going away under a run of QUOR (killed, or the remote session
// that carried it dropped): the run is QUOR itself, on an X server of the
// test's own that the test ends while a graph waits in its window or while
// QUOR waits at the prompt. The run goes on with its graphs in memory and ends
// normally.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/display.h"
#include "typing.h"

// After the others: Xlib's macros (None, Bool, Status, ...) must not meet them.
#include <X11/Xlib.h>

namespace quor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Clock;
using testing::Keyboard;

// A virtual X server (Xvfb) on a display number it picks itself, so that
// runs side by side do not meet. ok() is false when none could be started.
class OwnXServer {
public:
    OwnXServer() {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) {
                ::dup2(null, STDOUT_FILENO);
                ::dup2(null, STDERR_FILENO);
            }
            const std::string fd = std::to_string(ready[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                     "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        // The server writes its display number, and a line end, once it
        // takes connections.
        std::string number;
        bool whole = false;
        for (const auto until = Clock::now() + 10s; pid_ > 0 && !whole && Clock::now() < until;) {
            pollfd p{ready[0], POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char c = 0;
            if (::read(ready[0], &c, 1) != 1) break;  // the server ended
            whole = c == '\n';
            if (!whole) number += c;
        }
        ::close(ready[0]);
        if (whole && !number.empty())
            number_ = number;
        else
            end(SIGKILL);
    }
    ~OwnXServer() { end(SIGKILL); }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    bool ok() const { return !number_.empty(); }
    std::string name() const { return ":" + number_; }

    // Ends the server with `signal` and waits until it is gone. A server
    // killed outright leaves its lock file and socket behind: they go too.
    void end(int signal) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        if (signal == SIGKILL && !number_.empty()) {
            std::error_code ignored;
            fs::remove("/tmp/.X" + number_ + "-lock", ignored);
            fs::remove("/tmp/.X11-unix/X" + number_, ignored);
        }
    }

private:
    pid_t pid_ = -1;
    std::string number_;
};

int ignore_x_error(::Display*, XErrorEvent*) { return 0; }

// Whether a window is on the screen of the X server `name` within ten
// seconds (QUOR's graph window comes on it with the first graph).
bool a_window_comes_on(const std::string& name) {
    ::Display* x = XOpenDisplay(name.c_str());
    if (!x) return false;
    // A window that goes while it is looked at is no error here.
    const XErrorHandler before = XSetErrorHandler(ignore_x_error);
    bool shown = false;
    for (const auto until = Clock::now() + 10s; !shown && Clock::now() < until; std::this_thread::sleep_for(10ms)) {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &n)) continue;
        for (unsigned i = 0; i < n && !shown; ++i) {
            XWindowAttributes a;
            shown = XGetWindowAttributes(x, children[i], &a) != 0 && a.map_state == IsViewable;
        }
        if (children) XFree(children);
    }
    XCloseDisplay(x);
    XSetErrorHandler(before);
    return shown;
}

// The run's own folder with the data file.
class RunFolder {
public:
    explicit RunFolder(const std::string& name)
        : dir_(fs::temp_directory_path() / ("quor-display-loss-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy_file(fs::path(QUOR_TEST_DATA) / "sessions" / "fe3.dat", dir_ / "fe3.dat");
    }
    ~RunFolder() { fs::remove_all(dir_); }
    const fs::path& path() const { return dir_; }

private:
    fs::path dir_;
};

// Runs QUOR in `dir`, on the X server `display`. Only from a child of fork().
[[noreturn]] void exec_quor(const fs::path& dir, const std::string& display) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", "xterm", 1);
    ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::execl(QUOR_PROGRAM, QUOR_PROGRAM, static_cast<char*>(nullptr));
    ::_exit(127);
}

// The exit status of `child` once it has ended, or -1 when it has not
// within `patience` (it is then killed).
int exit_status(pid_t child, std::chrono::milliseconds patience) {
    int status = 0;
    const auto until = Clock::now() + patience;
    for (pid_t ended; (ended = ::waitpid(child, &status, WNOHANG)) != child;) {
        if (ended < 0) return -1;
        if (Clock::now() >= until) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(10ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// True when `child` is still running after `time`.
bool still_running_after(pid_t child, std::chrono::milliseconds time) {
    const auto until = Clock::now() + time;
    int status = 0;
    while (Clock::now() < until) {
        if (::waitpid(child, &status, WNOHANG) != 0) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

const std::string kMemoryWait(MEMORY_WAIT_PROMPT);
const std::string kLostNote = memory_graphs_note("the connection to the display was lost") + "\n";
const std::string kEndLine = " Program ended relatively normally.\n";
// The command prompt at the start of a line, and the field-effect step's own.
const std::string kPrompt = "\n>";
const std::string kPressCr = "Press CR to continue";

// The run with the correlation graph of the field effect up to the first
// graph: what QUOR shows (the last text before each answer) and what is typed.
struct Step {
    std::string shown;
    int times;
    std::string typed;
};
const Step kToTheFirstGraph[] = {
    {"Data file?", 1, "fe3.dat"},  {"Enter number of cases", 1, ""}, {kPrompt, 1, "DIST"},
    {kPrompt, 2, "BOUNDED SINGLE CORR"}, {"Select a slope variable", 1, "Pos"}, {kPrompt, 3, "DO"},
    {kPressCr, 1, ""}};

// What every run here must end with: the second graph kept in memory, with
// its wait in the window and the run log's note, once; the end lines, and
// exit status 0.
void expect_normal_end_in_memory(const std::string& before_loss, const std::string& screen, const std::string& log,
                                 int status) {
    EXPECT_EQ(status, 0) << screen;
    EXPECT_EQ(count(before_loss, kMemoryWait), 0) << "the first graph was not in a window:\n" << before_loss;
    EXPECT_GE(count(screen, kMemoryWait), 1) << screen;
    EXPECT_NE(screen.find(" Bye!"), std::string::npos) << screen;
    EXPECT_EQ(count(log, kLostNote), 1) << log;
    ASSERT_GE(log.size(), kEndLine.size()) << log;
    EXPECT_EQ(log.substr(log.size() - kEndLine.size()), kEndLine) << log;
}

// QUOR at a terminal: the X server is ended while the first graph waits in
// its window. That wait ends by itself, as if the window had been closed.
// Killed at the prompt instead, QUOR stays at the prompt. Either way the
// second graph is kept in memory and the run ends normally.
TEST(DisplayLoss, AtATerminalTheRunGoesOnWithItsGraphsInMemory) {
    const struct Case {
        const char* name;
        bool at_prompt;  // else while the graph waits
        int signal;
    } cases[] = {{"graph-wait", false, SIGTERM}, {"prompt", true, SIGKILL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnXServer x;
        if (!x.ok()) GTEST_SKIP() << "no virtual X server (Xvfb) could be started";
        RunFolder folder(c.name);
        int master = -1;
        winsize size = testing::terminal_size();
        const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
        ASSERT_GE(child, 0);
        if (child == 0) exec_quor(folder.path(), x.name());

        std::string before_loss;
        int status = -1;
        {
            Keyboard keys(master);
            for (const Step& s : kToTheFirstGraph) {
                ASSERT_TRUE(keys.await(s.shown, s.times)) << "waiting for \"" << s.shown << "\":\n" << keys.screen();
                keys.type(s.typed + "\r");
            }
            ASSERT_TRUE(a_window_comes_on(x.name())) << keys.screen();
            if (c.at_prompt) {
                keys.type("\r");  // Enter ends the graph's wait
                ASSERT_TRUE(keys.await(kPrompt, 4)) << keys.screen();
            }
            before_loss = keys.screen();
            x.end(c.signal);
            if (c.at_prompt) {
                // The terminal's idle rounds at the prompt meet the lost
                // connection: the run stays.
                ASSERT_TRUE(still_running_after(child, 300ms)) << keys.screen();
            }
            // At the prompt, with the graph's wait over by itself.
            ASSERT_TRUE(keys.await(kPrompt, 4)) << keys.screen();
            keys.type("DO\r");
            ASSERT_TRUE(keys.await(kPressCr, 2)) << keys.screen();
            keys.type("\r");
            ASSERT_TRUE(keys.await(kMemoryWait)) << keys.screen();
            keys.type("\r");
            ASSERT_TRUE(keys.await(kPrompt, 5)) << keys.screen();
            keys.type("EXIT\r");
            status = exit_status(child, 10s);
            // The last of the screen, once the run has ended.
            std::this_thread::sleep_for(50ms);
            expect_normal_end_in_memory(before_loss, keys.screen(), testing::run_log_in(folder.path()), status);
        }
        ::close(master);
    }
}

// Reads what `fd` brings until `text` has come `times` times (or its end,
// or ten seconds): true when it has.
bool read_until(int fd, std::string& into, const std::string& text, int times) {
    for (const auto until = Clock::now() + 10s; count(into, text) < times;) {
        if (Clock::now() >= until) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        into.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// QUOR reading its lines from a pipe never looks at the window between two
// graphs: the next graph finds the X server gone and is kept in memory.
TEST(DisplayLoss, ReadingLinesFromAPipeTheNextGraphIsKeptInMemory) {
    OwnXServer x;
    if (!x.ok()) GTEST_SKIP() << "no virtual X server (Xvfb) could be started";
    RunFolder folder("pipe");
    // A run that ended early makes a write fail, not end the test.
    ::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
        exec_quor(folder.path(), x.name());
    }
    ::close(in[0]);
    ::close(out[1]);
    auto type = [&](const std::string& lines) {
        ASSERT_EQ(::write(in[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    };
    // Up to the first graph, its wait (in the window) and the prompt after it.
    std::string lines;
    for (const Step& s : kToTheFirstGraph) lines += s.typed + "\n";
    type(lines + "\n");
    std::string screen;
    ASSERT_TRUE(read_until(out[0], screen, kPrompt, 4)) << screen;
    const std::string before_loss = screen;
    x.end(SIGTERM);
    type("DO\n\n\nEXIT\n");
    ::close(in[1]);
    (void)read_until(out[0], screen, " Bye!", 1);
    const int status = exit_status(child, 10s);
    ::close(out[0]);
    expect_normal_end_in_memory(before_loss, screen, testing::run_log_in(folder.path()), status);
}

}  // namespace
}  // namespace quor
