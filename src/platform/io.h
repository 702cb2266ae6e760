// The one way lines reach the user: the console window and the run log.
//
// Each routine says where its lines go and in which order: the window only,
// the log only, the window then the log, or the log then the window. Before
// the run log is open (and after it is closed) log writes are dropped.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/console_window.h"
#include "platform/tone.h"

namespace quor {

// A text file written line by line (files/text_file.h writes one to a file).
class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void write_line(std::string_view line) = 0;
    virtual void flush() {}
    // Lines written did not reach the file.
    virtual bool failed() const { return false; }
};

// A file kept in memory, for tests.
class StringSink : public TextSink {
public:
    explicit StringSink(std::string* target) : target_(target) {}
    void write_line(std::string_view line) override {
        target_->append(line);
        target_->push_back('\n');
    }

private:
    std::string* target_;
};

class Io {
public:
    Io(ConsoleWindow& console, Tone& tone) : console_(console), tone_(tone) {}
    Io(const Io&) = delete;
    Io& operator=(const Io&) = delete;

    void window(std::string_view line) { console_.write_line(line); }
    void log(std::string_view line) {
        if (!log_) return;
        log_->write_line(line);
        check_log();
    }
    // Window first, then the log.
    void window_log(std::string_view line) {
        window(line);
        log(line);
    }
    // Log first, then the window.
    void log_window(std::string_view line) {
        log(line);
        window(line);
    }
    // A prompt: the cursor stays behind it.
    void prompt(std::string_view text) { console_.write_prompt(text); }
    // One typed line (blocking). Throws WindowClosed at the end of input.
    // The run log holds everything before it while the user types.
    std::string read_line() {
        flush();
        return console_.read_line();
    }
    void tone(int frequency_hz, int duration_ms) { tone_.BEEPQQ(frequency_hz, duration_ms); }

    void open_log(std::unique_ptr<TextSink> sink) { log_ = std::move(sink); }
    void close_log() {
        flush();
        log_.reset();
    }
    bool log_open() const { return static_cast<bool>(log_); }
    void flush() {
        if (!log_) return;
        log_->flush();
        check_log();
    }

    ConsoleWindow& console() { return console_; }

private:
    // A run log that can no longer be written is given up, and the window says so.
    void check_log() {
        if (!log_->failed()) return;
        log_.reset();
        window(" The run log could not be written; the lines from here on are not in it.");
    }

    ConsoleWindow& console_;
    Tone& tone_;
    std::unique_ptr<TextSink> log_;
};

}  // namespace quor
