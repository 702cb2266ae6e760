// The display of a desktop: every graph in a window of its own, drawn with
// SDL2 and the exact colours of the 16-colour palette.
//
// The window opens (hidden) when the display is made and shows itself with
// the first graph; it keeps the last picture shown and paints it again
// whenever the desktop asks. Closing it only hides it: the next graph opens
// it again. A window that another program destroyed (or whose connection the
// X server closed) counts as closed, and the next graph opens a new one; no
// X error ends the run. When the X server itself goes away (or the remote
// session that carried it drops), the window is gone for good: the graphs are
// kept in memory from then on, their wait reads a typed line as without a
// desktop, and the run goes on to its normal end. A graph's wait ends with a
// typed line as always, and also with a key or a click in the window, or with
// the window closed; the window's events are handled whenever a terminal
// waits for keys (see events()).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/surface.h"

namespace quor {

class DesktopDisplay : public Display {
public:
    ~DesktopDisplay() override;
    DesktopDisplay(const DesktopDisplay&) = delete;
    DesktopDisplay& operator=(const DesktopDisplay&) = delete;

    void show(const Surface& picture) override;
    void set_title(std::string_view title) override;
    void wait(Io& io) override;
    bool events() override;

    // The first graph that no window can show (it is then kept in memory)
    // writes why to the run log of `io`, once, as a run without a desktop
    // says it.
    void log_first_memory_show(Io& io) { note_to_ = &io; }

    // For tests: SDL's id of the window (0 while there is none), and whether
    // it is on the screen.
    std::uint32_t window_id() const;
    bool visible() const { return visible_; }

private:
    struct Window;
    explicit DesktopDisplay(std::unique_ptr<Window> window, int width, int height);
    friend std::unique_ptr<DesktopDisplay> open_desktop_display(int width, int height, std::string& why_not);
    bool reopen(int width, int height);
    void paint();
    void hide();

    std::unique_ptr<Window> window_;
    Surface picture_;
    std::string title_;
    bool visible_ = false;
    bool waiting_ = false;
    bool lost_ = false;  // the window was destroyed since the last graph was shown
    Io* note_to_ = nullptr;
};

// The desktop display with a window of width x height pixels, when DISPLAY
// or WAYLAND_DISPLAY is set and the window can be opened; otherwise null,
// and why_not says why (for the run log).
std::unique_ptr<DesktopDisplay> open_desktop_display(int width, int height, std::string& why_not);

}  // namespace quor
