#include "platform/console_window.h"

#include <istream>
#include <ostream>

namespace quor {

std::string ConsoleWindow::tabs_to_blanks(std::string line) {
    for (char& c : line)
        if (c == '\t') c = ' ';
    return line;
}

namespace {
// One line of a stream without its end (LF or CR LF); false at end of input.
bool get_line(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}
}  // namespace

void StreamConsole::write_line(std::string_view text) {
    out_ << text << '\n';
}

void StreamConsole::write_prompt(std::string_view text) {
    out_ << text << std::flush;
}

std::string StreamConsole::read_line() {
    out_ << std::flush;
    std::string line;
    if (!get_line(in_, line)) throw WindowClosed{};
    return tabs_to_blanks(std::move(line));
}

void StringConsole::write_line(std::string_view text) {
    shown_.append(text);
    shown_.push_back('\n');
}

void StringConsole::write_prompt(std::string_view text) {
    shown_.append(text);
}

std::string StringConsole::read_line() {
    std::string line;
    if (!get_line(in_, line)) throw WindowClosed{};
    ++reads_;
    line = tabs_to_blanks(std::move(line));
    // The window echoes what is typed; the line end moves the cursor down.
    shown_.append(line);
    shown_.push_back('\n');
    return line;
}

}  // namespace quor
