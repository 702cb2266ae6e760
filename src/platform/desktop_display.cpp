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
// protocol error is dropped.
//
// A lost connection (Xlib's fatal "I/O error") ends the process unless both
// the process-wide handler and the connection's own exit handler return.
// Each connection QUOR knows of gets an exit handler that only notes the loss
// in a flag of its own; Xlib then fails every later call on that connection
// at once, and the connection is only ever closed again. SDL's second
// connection (it keeps one for its own requests) cannot be reached and keeps
// Xlib's exit handler: it must never meet a dead X server, see lost().
bool x_connection_lost = false;  // SDL's connection, the one the window is on

// Set for good when the X server went away under SDL: SDL still holds its
// dead connections, and any further call of its video subsystem (closing it
// down included) would use them, so it is never called again in this process.
bool x_server_gone = false;

int drop_x_error(::Display*, XErrorEvent*) { return 0; }

int go_on_after_io_error(::Display*) { return 0; }

void note_lost_connection(::Display*, void* flag) { *static_cast<bool*>(flag) = true; }
}  // namespace

struct DesktopDisplay::Window {
    SDL_Window* window = nullptr;
    SDL_Surface* picture = nullptr;
    bool video = false;        // SDL's video subsystem is up
    bool x11 = false;          // ... and draws on an X server
    unsigned long x_window = 0;  // the window's id there
    ::Display* x_display = nullptr;  // SDL's connection to the X server
    // A connection of QUOR's own to the same X server, opened with SDL's
    // first. When SDL's connection is lost, it tells an X server that went
    // away (or started afresh: every connection is lost) from one that only
    // closed SDL's (as xkill has it do).
    ::Display* witness = nullptr;
    bool witness_lost = false;

    ~Window() {
        // A connection lost since the events were last handled is let go of
        // as lost() does, or destroying the window would wait for ever.
        if (video) SDL_PumpEvents();
        if (x_connection_lost) lost();
        close_witness();
        if (x_server_gone) return;
        close();
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }

    // SDL's video subsystem, with the X error handlers when it uses X.
    bool start(std::string& why_not) {
        if (video) return true;
        if (x_server_gone) {
            why_not = "the connection to the display was lost";
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why_not = std::string("the display cannot be opened (") + SDL_GetError() + ")";
            return false;
        }
        video = true;
        x11 = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
        if (x11) {
            // Installed after SDL's: SDL sets its own when the subsystem starts.
            XSetErrorHandler(drop_x_error);
            XSetIOErrorHandler(go_on_after_io_error);
            SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
            if (!witness && (witness = XOpenDisplay(nullptr)) != nullptr)
                XSetIOErrorExitHandler(witness, note_lost_connection, &witness_lost);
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
            XSetIOErrorExitHandler(x_display, note_lost_connection, &x_connection_lost);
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

    void close_witness() {
        // Closing a lost connection only frees what Xlib holds of it.
        if (witness) XCloseDisplay(witness);
        witness = nullptr;
    }

    // True when the X server that SDL's connection was lost to is gone: QUOR's
    // own connection to it is lost too (or was never there to ask).
    bool x_server_went_away() {
        if (!witness) return true;
        if (!witness_lost) XSync(witness, False);
        return witness_lost;
    }

    // The window is gone from the X server: SDL forgets it, and with a lost
    // connection the whole video subsystem, to be started again. When the X
    // server itself went away, SDL is left as it is instead: closing its
    // video subsystem would close its second connection, whose loss Xlib
    // answers by ending the process. The graphs are then kept in memory for
    // the rest of the run.
    void lost() {
        if (x_connection_lost && x_server_went_away()) {
            // The picture is SDL's memory only; the window, on the dead
            // connection, is never touched again.
            if (picture) SDL_FreeSurface(picture);
            picture = nullptr;
            window = nullptr;
            x_window = 0;
            x_display = nullptr;
            video = false;
            x_server_gone = true;
            x_connection_lost = false;
            close_witness();
            return;
        }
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
    if (w.start(why_not) && w.open(width, height, title_, why_not)) return true;
    if (note_to_) {
        note_to_->log(memory_graphs_note(why_not));
        note_to_ = nullptr;
    }
    return false;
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
        // No window could be opened again, or the X server went away: the
        // graph is only in memory.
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
