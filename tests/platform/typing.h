// Typing at a run of QUOR through a pseudo-terminal: the keyboard on the
// typing side, the terminal's size, and the run log the run leaves.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace quor::testing {

using Clock = std::chrono::steady_clock;

// The typing side of a pseudo-terminal. Everything the other side writes is
// collected in the background, so that it never blocks on a full buffer.
class Keyboard {
public:
    explicit Keyboard(int master) : master_(master), reader_([this] { collect(); }) {}
    ~Keyboard() {
        stop_ = true;
        reader_.join();
    }
    void type(const std::string& keys) const { ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }
    // Waits until the screen has shown `text` `times` times and the editor
    // reads keys (the terminal is out of its line mode): true, else false
    // after five seconds.
    bool await(const std::string& text, int times = 1) const {
        const auto until = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < until) {
            if (count(text) >= times && editing()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::string screen() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return screen_;
    }

private:
    bool editing() const {
        termios t{};
        return ::tcgetattr(master_, &t) == 0 && (t.c_lflag & ICANON) == 0;
    }
    int count(const std::string& text) const {
        const std::string s = screen();
        int n = 0;
        for (std::size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + text.size())) ++n;
        return n;
    }
    void collect() {
        char buffer[4096];
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            std::lock_guard<std::mutex> lock(mutex_);
            screen_.append(buffer, static_cast<std::size_t>(n));
        }
    }

    int master_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::string screen_;
    std::thread reader_;
};

inline winsize terminal_size() {
    winsize w{};
    w.ws_row = 24;
    w.ws_col = 80;
    return w;
}

// The run log of a run of QUOR typed at a terminal.
inline std::string run_log_in(const std::filesystem::path& dir) {
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".log") {
            std::ifstream in(e.path());
            std::ostringstream s;
            s << in.rdbuf();
            return s.str();
        }
    return "";
}

}  // namespace quor::testing
