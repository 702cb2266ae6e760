#include "platform/terminal_console.h"

#include <histedit.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace quor {

namespace {
// How long the terminal is left alone between two calls of the idle hook.
constexpr int IDLE_MS = 40;
constexpr int HISTORY_SIZE = 500;

TerminalConsole* console_of(EditLine* el) {
    void* data = nullptr;
    el_get(el, EL_CLIENTDATA, &data);
    return static_cast<TerminalConsole*>(data);
}

void drop_line_end(std::string& line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
}
}  // namespace

struct TerminalConsole::Editor {
    EditLine* el = nullptr;
    History* history = nullptr;
    ~Editor() {
        if (el) el_end(el);
        if (history) history_end(history);
    }
};

TerminalConsole::TerminalConsole(std::FILE* in, std::FILE* out)
    : in_(in), out_(out), editor_(std::make_unique<Editor>()) {
    Editor& e = *editor_;
    e.el = el_init("quor", in_, out_, stderr);
    e.history = history_init();
    if (!e.el || !e.history) return;
    HistEvent event;
    history(e.history, &event, H_SETSIZE, HISTORY_SIZE);
    history(e.history, &event, H_SETUNIQUE, 1);
    el_set(e.el, EL_CLIENTDATA, static_cast<void*>(this));
    el_set(e.el, EL_EDITOR, "emacs");
    el_set(e.el, EL_SIGNAL, 1);
    el_set(e.el, EL_PROMPT, &TerminalConsole::prompt_text);
    el_set(e.el, EL_GETCFN, &TerminalConsole::read_key);
    el_set(e.el, EL_HIST, history, e.history);
    // The wide form keeps the two texts as given (they live as long as the
    // program); the narrow form copies them and never frees the copies.
    el_wset(e.el, EL_ADDFN, L"quor-tab-blank", L"Insert a blank for a TAB", &TerminalConsole::tab_as_blank);
    el_set(e.el, EL_BIND, "^I", "quor-tab-blank", nullptr);
}

TerminalConsole::~TerminalConsole() = default;

char* TerminalConsole::prompt_text(EditLine* el) { return console_of(el)->prompt_.data(); }

int TerminalConsole::read_key(EditLine* el, wchar_t* key) { return console_of(el)->next_key(*key); }

unsigned char TerminalConsole::tab_as_blank(EditLine* el, int) {
    el_insertstr(el, " ");
    return CC_REFRESH;
}

int TerminalConsole::next_key(wchar_t& key) {
    const int fd = fileno(in_);
    std::mbstate_t state{};
    for (;;) {
        if (has_idle()) {
            pollfd ready{fd, POLLIN, 0};
            const int n = ::poll(&ready, 1, IDLE_MS);
            if (n < 0 && errno != EINTR) return -1;
            if (n <= 0) {
                if (idle()) {
                    key = L'\n';
                    return 1;
                }
                continue;
            }
        }
        char byte = 0;
        const ssize_t got = ::read(fd, &byte, 1);
        if (got == 0) return 0;
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        wchar_t wc = 0;
        const std::size_t used = std::mbrtowc(&wc, &byte, 1, &state);
        if (used == static_cast<std::size_t>(-2)) continue;  // more bytes of one character follow
        if (used == static_cast<std::size_t>(-1)) {
            // Not a character of the terminal's encoding: the byte as it is.
            state = std::mbstate_t{};
            wc = static_cast<unsigned char>(byte);
        }
        key = wc;
        return 1;
    }
}

void TerminalConsole::write_line(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fputc('\n', out_);
    prompt_.clear();
}

void TerminalConsole::write_prompt(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fflush(out_);
    const std::size_t end = text.rfind('\n');
    if (end != std::string_view::npos) {
        prompt_.clear();
        text.remove_prefix(end + 1);
    }
    prompt_.append(text);
}

std::string TerminalConsole::read_line() {
    if (!editor_->el || !editor_->history) return plain_line();
    // The editor writes the prompt again from the start of the line, over
    // the prompt already shown, so that it knows where the typed text begins.
    if (!prompt_.empty()) std::fputc('\r', out_);
    std::fflush(out_);
    int count = 0;
    const char* typed = el_gets(editor_->el, &count);
    const bool ended = typed == nullptr || count <= 0;
    std::string line = ended ? std::string() : std::string(typed, static_cast<std::size_t>(count));
    prompt_.clear();
    if (ended) {
        std::fputc('\n', out_);
        std::fflush(out_);
        throw WindowClosed{};
    }
    drop_line_end(line);
    if (line.find_first_not_of(' ') != std::string::npos) {
        HistEvent event;
        history(editor_->history, &event, H_ENTER, line.c_str());
    }
    return tabs_to_blanks(std::move(line));
}

// Without the editor: one line as the terminal driver delivers it.
std::string TerminalConsole::plain_line() {
    std::fflush(out_);
    prompt_.clear();
    char* buffer = nullptr;
    std::size_t size = 0;
    const ssize_t got = ::getline(&buffer, &size, in_);
    std::string line = got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
    std::free(buffer);
    if (got <= 0) throw WindowClosed{};
    drop_line_end(line);
    return tabs_to_blanks(std::move(line));
}

}  // namespace quor
