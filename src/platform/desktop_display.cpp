#include "platform/desktop_display.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/palette.h"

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
}  // namespace

struct DesktopDisplay::Window {
    SDL_Window* window = nullptr;
    SDL_Surface* picture = nullptr;
    ~Window() {
        if (picture) SDL_FreeSurface(picture);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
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
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why_not = std::string("the display cannot be opened (") + SDL_GetError() + ")";
        SDL_Quit();
        return nullptr;
    }
    auto w = std::make_unique<DesktopDisplay::Window>();
    w->window = SDL_CreateWindow(FIRST_TITLE, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                 SDL_WINDOW_HIDDEN);
    if (w->window) w->picture = indexed_surface(width, height);
    if (!w->window || !w->picture) {
        why_not = std::string("the graph window cannot be opened (") + SDL_GetError() + ")";
        return nullptr;
    }
    return std::unique_ptr<DesktopDisplay>(new DesktopDisplay(std::move(w), width, height));
}

DesktopDisplay::DesktopDisplay(std::unique_ptr<Window> window, int width, int height)
    : window_(std::move(window)), picture_(width, height) {}

DesktopDisplay::~DesktopDisplay() = default;

std::uint32_t DesktopDisplay::window_id() const { return SDL_GetWindowID(window_->window); }

void DesktopDisplay::show(const Surface& picture) {
    Window& w = *window_;
    if (picture.width() != picture_.width() || picture.height() != picture_.height()) {
        SDL_Surface* resized = indexed_surface(picture.width(), picture.height());
        if (!resized) return;
        SDL_FreeSurface(w.picture);
        w.picture = resized;
        SDL_SetWindowSize(w.window, picture.width(), picture.height());
    }
    picture_ = picture;
    if (!visible_) {
        SDL_ShowWindow(w.window);
        visible_ = true;
    }
    paint();
    (void)events();
}

void DesktopDisplay::set_title(std::string_view title) {
    const std::string text = title.empty() ? std::string(FIRST_TITLE) : std::string(title);
    SDL_SetWindowTitle(window_->window, text.c_str());
}

// Copies the picture into the window, palette index by palette index.
void DesktopDisplay::paint() {
    Window& w = *window_;
    if (!visible_) return;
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
    SDL_HideWindow(window_->window);
    visible_ = false;
}

bool DesktopDisplay::events() {
    bool go_on = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT) {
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
    return go_on && waiting_;
}

void DesktopDisplay::wait(Io& io) {
    // Keys and clicks from before the graph do not end its wait.
    (void)events();
    struct Waiting {
        bool& flag;
        explicit Waiting(bool& f) : flag(f) { flag = true; }
        ~Waiting() { flag = false; }
    } waiting(waiting_);
    (void)io.read_line();
}

}  // namespace quor
