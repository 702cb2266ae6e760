// Where a finished picture is shown.
//
// The graphics state hands its surface to the display whenever a graph is
// ready to be looked at (before the wait for Enter, and at the end of a graph
// that does not wait), gives it the window title, and leaves the graph's wait
// to it. The graphs never see this interface. DesktopDisplay shows the
// pictures in a desktop window; MemoryDisplay keeps them in memory, which is
// all a run without a desktop needs.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "platform/io.h"
#include "platform/surface.h"

namespace quor {

class Display {
public:
    virtual ~Display() = default;
    virtual void show(const Surface& picture) = 0;
    virtual void set_title(std::string_view title) = 0;
    // The wait after a graph has been shown: returns when the user goes on.
    // A typed line ends it (what was typed is ignored and not logged); the end
    // of input throws WindowClosed, as every read does.
    virtual void wait(Io& io) = 0;
    // The display's own events, handled while a terminal waits for keys: true
    // when they end the graph's wait, as Enter would.
    virtual bool events() { return false; }
};

// What the wait of a graph kept in memory shows in the console window.
inline constexpr std::string_view MEMORY_WAIT_PROMPT =
    " Graph drawn, kept in memory (no display; CAPTURE saves it). Press Enter:";

// The run log's line for graphs kept in memory, and why (no display, or none
// that can be reached any more).
inline std::string memory_graphs_note(std::string_view why) {
    return " Graphs are kept in memory: " + std::string(why) + ".";
}

// Keeps copies of the last pictures shown (at most `keep`) and the title. Its
// wait says that the graph is kept in memory, then reads one typed line.
class MemoryDisplay : public Display {
public:
    explicit MemoryDisplay(std::size_t keep = 8) : keep_(keep) {}
    void show(const Surface& picture) override {
        ++shown_;
        if (note_to_) {
            note_to_->log(note_);
            note_to_ = nullptr;
        }
        if (keep_ == 0) return;
        if (frames_.size() == keep_) frames_.pop_front();
        frames_.push_back(picture);
    }
    void set_title(std::string_view title) override { title_ = std::string(title); }
    void wait(Io& io) override {
        io.prompt(MEMORY_WAIT_PROMPT);
        (void)io.read_line();
    }
    // The first picture shown writes `line` to the run log of `io`, once.
    void log_first_show(Io& io, std::string line) {
        note_to_ = &io;
        note_ = std::move(line);
    }

    int shown() const { return shown_; }
    const std::deque<Surface>& frames() const { return frames_; }
    const std::string& title() const { return title_; }

private:
    std::size_t keep_;
    int shown_ = 0;
    std::deque<Surface> frames_;
    std::string title_;
    Io* note_to_ = nullptr;
    std::string note_;
};

}  // namespace quor
