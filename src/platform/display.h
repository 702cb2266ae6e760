// Where a finished picture is shown.
//
// The graphics state hands its surface to the display whenever a graph is
// ready to be looked at (before the wait for Enter, and at the end of a graph
// that does not wait), and gives it the window title. The graphs never see
// this interface. A desktop window is one display; MemoryDisplay keeps the
// pictures in memory, which is all a run without a desktop needs.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "platform/surface.h"

namespace quor {

class Display {
public:
    virtual ~Display() = default;
    virtual void show(const Surface& picture) = 0;
    virtual void set_title(std::string_view title) = 0;
};

// Keeps copies of the last pictures shown (at most `keep`) and the title.
class MemoryDisplay : public Display {
public:
    explicit MemoryDisplay(std::size_t keep = 8) : keep_(keep) {}
    void show(const Surface& picture) override {
        ++shown_;
        if (keep_ == 0) return;
        if (frames_.size() == keep_) frames_.pop_front();
        frames_.push_back(picture);
    }
    void set_title(std::string_view title) override { title_ = std::string(title); }

    int shown() const { return shown_; }
    const std::deque<Surface>& frames() const { return frames_; }
    const std::string& title() const { return title_; }

private:
    std::size_t keep_;
    int shown_ = 0;
    std::deque<Surface> frames_;
    std::string title_;
};

}  // namespace quor
