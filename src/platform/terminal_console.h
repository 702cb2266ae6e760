// The console of an interactive terminal: typed lines are read through
// libedit, with the usual editing keys (arrows, Home and End, Ctrl-A, Ctrl-E,
// ...) and the history of the lines typed earlier in the run (Up and Down).
//
// A line reaches QUOR exactly as typed: TAB inserts one blank (the blank that
// every console makes of a TAB), no completion adds text, and nothing typed
// is expanded. Ctrl-D on an empty line is the end of input, and read_line()
// throws WindowClosed, as every console does there.
//
// While it waits for keys the console calls its idle hook (console_window.h),
// which lets a desktop window keep itself painted, and lets a key or a click
// there end a graph's wait.
#pragma once

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <string_view>

#include "platform/console_window.h"

struct editline;

namespace quor {

class TerminalConsole : public ConsoleWindow {
public:
    // `in` is the terminal the lines are typed at; `out` shows them.
    TerminalConsole(std::FILE* in, std::FILE* out);
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    void write_line(std::string_view text) override;
    void write_prompt(std::string_view text) override;
    std::string read_line() override;

private:
    struct Editor;
    static char* prompt_text(editline* el);
    static int read_key(editline* el, wchar_t* key);
    static unsigned char tab_as_blank(editline* el, int);
    // One key from the terminal, the idle hook called while none comes: 1 and
    // the key, 0 at the end of input, -1 on an error.
    int next_key(wchar_t& key);
    std::string plain_line();

    std::FILE* in_;
    std::FILE* out_;
    std::string prompt_;  // what stands on the current line before the cursor
    std::unique_ptr<Editor> editor_;
};

}  // namespace quor
