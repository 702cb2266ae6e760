// The window configuration record: pixel size, text rows and columns, title
// and mode. The window is 640 x 480 pixels with 25 rows of 80 columns.
#pragma once

#include <string>

namespace quor {

struct WindowConfig {
    int numxpixels = 640;
    int numypixels = 480;
    int numtextcols = 80;
    int numtextrows = 25;
    int numcolors = 16;
    int fontsize = 0;
    std::string title;  // at most 80 characters
    int mode = 0;
};

// Holds the window's configuration. get() and set() report success; set() always
// succeeds unless a test asks it to fail.
class WindowConfigStore {
public:
    bool GETWINDOWCONFIG(WindowConfig& out) const {
        if (fail_get_) return false;
        out = current_;
        return true;
    }
    bool SETWINDOWCONFIG(const WindowConfig& in) {
        if (fail_set_) return false;
        current_ = in;
        if (current_.title.size() > 80) current_.title.resize(80);
        return true;
    }
    const WindowConfig& current() const { return current_; }
    // Test hooks.
    void fail_get(bool f) { fail_get_ = f; }
    void fail_set(bool f) { fail_set_ = f; }

private:
    WindowConfig current_;
    bool fail_get_ = false;
    bool fail_set_ = false;
};

}  // namespace quor
