// What the in-process benchmarks share: a console that types a script and
// notes when each line was asked for, and a whole run of quor inside this
// process on such a console.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/posix_file_system.h"
#include "platform/tone.h"
#include "pipeline/steps.h"
#include "session/session.h"

namespace quor_bench {

class TimedConsole : public quor::ConsoleWindow {
public:
    using Clock = std::chrono::steady_clock;
    explicit TimedConsole(std::vector<std::string> script) : script_(std::move(script)) {}
    void write_line(std::string_view text) override { (shown_ += text) += '\n'; }
    void write_prompt(std::string_view text) override { shown_ += text; }
    std::string read_line() override {
        reads_.push_back(Clock::now());
        if (next_ >= script_.size()) throw quor::WindowClosed{};
        return script_[next_++];
    }
    // When line k (0-based) of the script was read.
    Clock::time_point read_at(std::size_t k) const { return reads_.at(k); }
    std::size_t reads() const { return reads_.size(); }
    // Seconds from the read of line `from` to the read of line `to`; negative
    // when the run did not get there.
    double seconds(std::size_t from, std::size_t to) const {
        if (to >= reads_.size()) return -1.0;
        return std::chrono::duration<double>(reads_[to] - reads_[from]).count();
    }
    // Whether the window showed a line holding TEXT: the sign that a timed
    // step did its work.
    bool shows(std::string_view text) const { return shown_.find(text) != std::string::npos; }

private:
    std::vector<std::string> script_;
    std::size_t next_ = 0;
    std::vector<Clock::time_point> reads_;
    std::string shown_;
};

// A whole run of quor in DIR on the console's script, with the system clock,
// seeded generators, no fonts and graphs kept in memory; the permutation test
// refits on REFIT_THREADS threads (0: the machine's).
inline void run_in_process(const std::filesystem::path& dir, TimedConsole& console, int refit_threads = 0) {
    quor::SilentTone tone;
    quor::Io io(console, tone);
    quor::SystemClock clock;
    quor::PermutationGenerator permutation_rng(1);
    quor::StartValueGenerator start_rng(1);
    quor::WindowConfigStore window;
    quor::PosixFileSystem files;
    quor::Platform platform{io, clock, permutation_rng, start_rng, window, files};
    quor::Fonts fonts(std::vector<std::string>{});
    quor::MemoryDisplay display;
    quor::Graphics graphics(window, fonts, display);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    {
        quor::Session session(platform, graphics);
        session.refit_threads = refit_threads;
        quor::install_analysis_steps(session.steps);
        session.run_program();
    }
    std::filesystem::current_path(previous);
}

}  // namespace quor_bench
