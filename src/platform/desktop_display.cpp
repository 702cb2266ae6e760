#include "platform/desktop_display.h"

#include <cstdlib>
#include <cstring>

#include "platform/palette.h"

// After QUOR's own headers: Xlib's macros (None, Status, True, ...) must not
// meet them.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace quor {

namespace {
// The window's title until a graph sets one.
constexpr const char* FIRST_TITLE = "QUOR";

bool set(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// An indexed picture with the palette's colours, blitted onto the window.
SDL_Surface* indexed_surface(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
    if (!s) return nullptr;
    SDL_Color colours[PC_PALETTE.size()];
    for (std::size_t i = 0; i < PC_PALETTE.size(); ++i)
        colours[i] = SDL_Color{PC_PALETTE[i].r, PC_PALETTE[i].g, PC_PALETTE[i].b, 255};
    SDL_SetPaletteColors(s->format->palette, colours, 0, static_cast<int>(PC_PALETTE.size()));
    return s;
}

// X errors. A window that another program destroyed makes the requests still
// on their way to it fail, and SDL's own handler ends the process at the
// first failed request. For the graph window such a failure only means that
// the window is gone (its DestroyNotify says so, see events()), so every
// protocol error is dropped. A connection the X server closed (the client
// killed) is noted instead of ending the process; the display is then opened
// again for the next graph.
bool x_connection_lost = false;

int drop_x_error(::Display*, XErrorEvent*) { return 0; }

int note_lost_connection(::Display*) {
    x_connection_lost = true;
    return 0;
}

void go_on_without_connection(::Display*, void*) { x_connection_lost = true; }
}  // namespace

struct DesktopDisplay::Window {
    SDL_Window* window = nullptr;
    SDL_Surface* picture = nullptr;
    bool video = false;        // SDL's video subsystem is up
    bool x11 = false;          // ... and draws on an X server
    unsigned long x_window = 0;  // the window's id there
    ::Display* x_display = nullptr;  // SDL's connection to the X server

    ~Window() {
        // A connection lost since the events were last handled is let go of
        // as lost() does, or destroying the window would wait for ever.
        if (video) SDL_PumpEvents();
        if (x_connection_lost) lost();
        close();
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }

    // SDL's video subsystem, with the X error handlers when it uses X.
    bool start(std::string& why_not) {
        if (video) return true;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why_not = std::string("the display cannot be opened (") + SDL_GetError() + ")";
            return false;
        }
        video = true;
        x11 = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
        if (x11) {
            // Installed after SDL's: SDL sets its own when the subsystem starts.
            XSetErrorHandler(drop_x_error);
            XSetIOErrorHandler(note_lost_connection);
            SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        }
        return true;
    }

    // A hidden window of width x height pixels and its picture.
    bool open(int width, int height, const std::string& title, std::string& why_not) {
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                  SDL_WINDOW_HIDDEN);
        if (window) picture = indexed_surface(width, height);
        if (!window || !picture) {
            why_not = std::string("the graph window cannot be opened (") + SDL_GetError() + ")";
            close();
            return false;
        }
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (x11 && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
            x_window = info.info.x11.window;
            x_display = info.info.x11.display;
            XSetIOErrorExitHandler(x_display, go_on_without_connection, nullptr);
        }
        return true;
    }

    void close() {
        if (picture) SDL_FreeSurface(picture);
        if (window) SDL_DestroyWindow(window);
        picture = nullptr;
        window = nullptr;
        x_window = 0;
        x_display = nullptr;
    }

    // The window is gone from the X server: SDL forgets it, and with a lost
    // connection the whole video subsystem, to be started again.
    void lost() {
        if (x_connection_lost && window && x_display) {
            // SDL hides a shown window before destroying it and waits for
            // the X server's word that it is unmapped, which a closed
            // connection never brings: that word is given here, so that
            // SDL sees the window hidden already.
            XEvent unmapped{};
            unmapped.xunmap.type = UnmapNotify;
            unmapped.xunmap.display = x_display;
            unmapped.xunmap.event = x_window;
            unmapped.xunmap.window = x_window;
            XPutBackEvent(x_display, &unmapped);
            SDL_PumpEvents();
        }
        close();
        if (x_connection_lost && video) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            video = false;
        }
        x_connection_lost = false;
    }

    // True for the X server's word that the window was destroyed.
    bool destroyed(const SDL_Event& e) const {
        if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
        const XEvent& x = e.syswm.msg->msg.x11.event;
        return x.type == DestroyNotify && x_window != 0 && x.xdestroywindow.window == x_window;
    }
};

std::unique_ptr<DesktopDisplay> open_desktop_display(int width, int height, std::string& why_not) {
    // Only the desktops the environment names, never a screen of SDL's own
    // that nobody sees (off-screen, a bare console).
    std::string drivers;
    if (set("DISPLAY")) drivers = "x11";
    if (set("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    if (drivers.empty()) {
        why_not = "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    // The terminal keeps Ctrl-C and the screen saver; the window is drawn
    // into directly, pixel for pixel, without a graphics accelerator.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    auto w = std::make_unique<DesktopDisplay::Window>();
    if (!w->start(why_not) || !w->open(width, height, FIRST_TITLE, why_not)) return nullptr;
    return std::unique_ptr<DesktopDisplay>(new DesktopDisplay(std::move(w), width, height));
}

DesktopDisplay::DesktopDisplay(std::unique_ptr<Window> window, int width, int height)
    : window_(std::move(window)), picture_(width, height), title_(FIRST_TITLE) {}

DesktopDisplay::~DesktopDisplay() = default;

std::uint32_t DesktopDisplay::window_id() const { return window_->window ? SDL_GetWindowID(window_->window) : 0; }

// A window again after the last one was destroyed; false when none can be
// opened (the graph is then only in memory).
bool DesktopDisplay::reopen(int width, int height) {
    Window& w = *window_;
    if (w.window) return true;
    std::string why_not;
    return w.start(why_not) && w.open(width, height, title_, why_not);
}

void DesktopDisplay::show(const Surface& picture) {
    // A window destroyed since the last graph is known to be gone.
    (void)events();
    lost_ = false;
    picture_ = picture;
    if (!reopen(picture.width(), picture.height())) return;
    Window& w = *window_;
    if (picture.width() != w.picture->w || picture.height() != w.picture->h) {
        SDL_Surface* resized = indexed_surface(picture.width(), picture.height());
        if (!resized) return;
        SDL_FreeSurface(w.picture);
        w.picture = resized;
        SDL_SetWindowSize(w.window, picture.width(), picture.height());
    }
    if (!visible_) {
        SDL_ShowWindow(w.window);
        visible_ = true;
    }
    paint();
    (void)events();
}

void DesktopDisplay::set_title(std::string_view title) {
    title_ = title.empty() ? std::string(FIRST_TITLE) : std::string(title);
    if (window_->window) SDL_SetWindowTitle(window_->window, title_.c_str());
}

// Copies the picture into the window, palette index by palette index.
void DesktopDisplay::paint() {
    Window& w = *window_;
    if (!visible_ || !w.window) return;
    if (picture_.width() != w.picture->w || picture_.height() != w.picture->h) return;
    SDL_Surface* target = SDL_GetWindowSurface(w.window);
    if (!target) return;
    if (SDL_LockSurface(w.picture) != 0) return;
    auto* rows = static_cast<std::uint8_t*>(w.picture->pixels);
    for (int y = 0; y < picture_.height(); ++y)
        std::memcpy(rows + static_cast<std::size_t>(y) * static_cast<std::size_t>(w.picture->pitch), picture_.row(y),
                    static_cast<std::size_t>(picture_.width()));
    SDL_UnlockSurface(w.picture);
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    SDL_BlitSurface(w.picture, nullptr, target, nullptr);
    SDL_UpdateWindowSurface(w.window);
}

void DesktopDisplay::hide() {
    if (window_->window) SDL_HideWindow(window_->window);
    visible_ = false;
}

bool DesktopDisplay::events() {
    Window& w = *window_;
    if (!w.video) return false;
    bool go_on = false;
    bool gone = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (w.destroyed(e)) {
            gone = true;
        } else if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    hide();
                    go_on = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    paint();
                    break;
                default:
                    break;
            }
        } else if (e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN) {
            go_on = go_on || visible_;
        }
    }
    // A window destroyed by another program, or a connection the X server
    // closed, counts as closing the window.
    if (gone || x_connection_lost) {
        w.lost();
        visible_ = false;
        lost_ = true;
        go_on = true;
    }
    return go_on && waiting_;
}

void DesktopDisplay::wait(Io& io) {
    // Keys and clicks from before the graph do not end its wait.
    (void)events();
    if (!window_->window) {
        // Destroyed since the graph was shown: as if it had been closed
        // during the wait.
        if (lost_) return;
        // No window could be opened again: the graph is only in memory.
        io.prompt(MEMORY_WAIT_PROMPT);
        (void)io.read_line();
        return;
    }
    struct Waiting {
        bool& flag;
        explicit Waiting(bool& f) : flag(f) { flag = true; }
        ~Waiting() { flag = false; }
    } waiting(waiting_);
    (void)io.read_line();
}

}  // namespace quor
