// What the X server holds of one SDL window, seen from a client of its own as
// a screenshot tool or a window manager sees it: its pixels, whether it is on
// the screen, its title; and the events a window manager or a user sends it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/palette.h"

namespace quor::testing {

class XScreen {
public:
    // The window of SDL's window id, on the display SDL uses.
    explicit XScreen(std::uint32_t sdl_window_id);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool ok() const { return ok_; }
    bool viewable() const;
    std::string title() const;
    // The colours of the window's pixels, row by row (empty when unreadable).
    std::vector<Rgb> pixels(int width, int height) const;
    // Another window over the whole of this one, shown and taken away again:
    // what it covered must be painted anew.
    void cover() const;
    // The close request of a window manager (WM_DELETE_WINDOW).
    void close() const;
    // A click of the first mouse button at a pixel of the window.
    void click(int x, int y) const;
    // What another program can do to the window: destroy it (as a window
    // manager's "destroy" or a script does), or have the X server close the
    // connection of the client that owns it (as xkill does).
    void destroy() const;
    void kill_client() const;

private:
    struct Connection;
    std::unique_ptr<Connection> x_;
    bool ok_ = false;
};

}  // namespace quor::testing
