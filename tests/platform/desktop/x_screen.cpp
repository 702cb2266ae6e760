/*
 * Opens a second X connection to the window behind an SDL window id, then reads the window's state
 * and sends it events over that connection. The constructor asks SDL for the native window and
 * sets ok_ only when the display opened; call the reading and sending methods only once ok() is
 * true, since they need that connection. Requests that change windows end in XSync, so the server
 * has handled them on return, while sent events are only flushed and are handled later.
 */
#include "x_screen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace quor::testing {

struct XScreen::Connection {
    ::Display* display = nullptr;
    ::Window window = 0;
    ~Connection() {
        if (display) XCloseDisplay(display);
    }
};

namespace {
// The 8 bits of a colour channel under a visual's mask.
std::uint8_t channel(unsigned long pixel, unsigned long mask) {
    // A mask of zero has no set bit, so the shift search below would never find one.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0) ++shift;
    const unsigned long bits = mask >> shift;
    const unsigned long value = (pixel & mask) >> shift;
    // Scales the field to 0..255 whatever its width: for mask 0xF800 the shift is 11 and bits is
    // 31, so a field of 16 gives 16 * 255 / 31 = 131.
    return static_cast<std::uint8_t>(value * 255 / bits);
}
}  // namespace

XScreen::XScreen(std::uint32_t sdl_window_id) : x_(std::make_unique<Connection>()) {
    SDL_Window* w = SDL_GetWindowFromID(sdl_window_id);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return;
    x_->display = XOpenDisplay(nullptr);
    x_->window = info.info.x11.window;
    ok_ = x_->display != nullptr;
}

// Defined here because unique_ptr needs the complete Connection to delete it, which in turn closes
// the display.
XScreen::~XScreen() = default;

bool XScreen::viewable() const {
    XWindowAttributes a;
    XSync(x_->display, False);
    return XGetWindowAttributes(x_->display, x_->window, &a) != 0 && a.map_state == IsViewable;
}

std::string XScreen::title() const {
    char* name = nullptr;
    std::string text;
    if (XFetchName(x_->display, x_->window, &name) && name) text = name;
    if (name) XFree(name);
    return text;
}

std::vector<Rgb> XScreen::pixels(int width, int height) const {
    std::vector<Rgb> out;
    XSync(x_->display, False);
    XImage* image = XGetImage(x_->display, x_->window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return out;
    out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            out.push_back(Rgb{channel(p, image->red_mask), channel(p, image->green_mask), channel(p, image->blue_mask)});
        }
    XDestroyImage(image);
    return out;
}

void XScreen::cover() const {
    ::Display* d = x_->display;
    XWindowAttributes a;
    ::Window child = 0;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(d, x_->window, &a)) return;
    // The window may sit inside a window manager's frame, which makes a.x and a.y relative to that
    // parent; translating its origin gives root coordinates.
    XTranslateCoordinates(d, x_->window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    XSetWindowAttributes over{};
    // Keeps a window manager from moving, framing or delaying the cover.
    over.override_redirect = True;
    over.background_pixel = WhitePixel(d, DefaultScreen(d));
    ::Window w = XCreateWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(a.width),
                               static_cast<unsigned>(a.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWOverrideRedirect | CWBackPixel, &over);
    XMapRaised(d, w);
    XSync(d, False);
    XDestroyWindow(d, w);
    XSync(d, False);
}

void XScreen::close() const {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = x_->window;
    e.xclient.message_type = XInternAtom(x_->display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(x_->display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty mask the event goes to the client that created the window, whatever events it
    // selected.
    XSendEvent(x_->display, x_->window, False, NoEventMask, &e);
    XFlush(x_->display);
}

void XScreen::click(int x, int y) const {
    for (int type : {ButtonPress, ButtonRelease}) {
        XEvent e{};
        e.xbutton.type = type;
        e.xbutton.window = x_->window;
        e.xbutton.root = DefaultRootWindow(x_->display);
        e.xbutton.x = x;
        e.xbutton.y = y;
        e.xbutton.button = Button1;
        e.xbutton.same_screen = True;
        e.xbutton.time = CurrentTime;
        XSendEvent(x_->display, x_->window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
    }
    XFlush(x_->display);
}

void XScreen::destroy() const {
    XDestroyWindow(x_->display, x_->window);
    XSync(x_->display, False);
}

void XScreen::kill_client() const {
    XKillClient(x_->display, x_->window);
    XSync(x_->display, False);
}

}  // namespace quor::testing
