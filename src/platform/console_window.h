// The console window: typed lines in, text out.
//
// A line written is shown as given (no wrapping is added). A prompt stays on
// the line and is flushed before the next read. read_line() blocks until a
// whole line is typed and returns it without its line end, every TAB turned
// into a blank; the caller cuts or pads it to its own length.
//
// When the typed-line stream ends the window has been closed: read_line()
// throws WindowClosed, which only the program's outermost loop catches. It ends
// the run at once, closing its files, without any of the end lines.
#pragma once

#include <functional>
#include <iosfwd>
#include <sstream>
#include <string>
#include <string_view>

namespace quor {

struct WindowClosed {};

class ConsoleWindow {
public:
    virtual ~ConsoleWindow() = default;
    virtual void write_line(std::string_view text) = 0;
    virtual void write_prompt(std::string_view text) = 0;
    virtual std::string read_line() = 0;
    // The window title (set after some graphs).
    virtual void set_title(std::string_view title) { title_ = std::string(title); }
    const std::string& title() const { return title_; }
    // A console that waits for keys at a terminal calls `idle` every few
    // hundredths of a second while no key comes; when it returns true the line
    // being typed ends as if Enter had been pressed. Consoles that read a
    // stream or a script never call it.
    void set_idle(std::function<bool()> idle) { idle_ = std::move(idle); }

protected:
    static std::string tabs_to_blanks(std::string line);
    bool has_idle() const { return static_cast<bool>(idle_); }
    bool idle() { return idle_ && idle_(); }

private:
    std::string title_;
    std::function<bool()> idle_;
};

// The console of a terminal: stdin and stdout (or any pair of streams).
class StreamConsole : public ConsoleWindow {
public:
    StreamConsole(std::istream& in, std::ostream& out) : in_(in), out_(out) {}
    void write_line(std::string_view text) override;
    void write_prompt(std::string_view text) override;
    std::string read_line() override;

private:
    std::istream& in_;
    std::ostream& out_;
};

// A console on strings, for tests: typed lines come from a script, and every
// line and prompt written is kept as the window's text. A prompt and the line
// typed after it show as one line of text, as they do on a screen.
class StringConsole : public ConsoleWindow {
public:
    explicit StringConsole(std::string typed = "") : in_(std::move(typed)) {}
    void write_line(std::string_view text) override;
    void write_prompt(std::string_view text) override;
    std::string read_line() override;
    // Everything shown so far.
    const std::string& text() const { return shown_; }
    void clear_text() { shown_.clear(); }
    int reads() const { return reads_; }

private:
    std::istringstream in_;
    std::string shown_;
    int reads_ = 0;
};

}  // namespace quor
