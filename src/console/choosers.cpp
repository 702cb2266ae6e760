#include "console/choosers.h"

#include <algorithm>
#include <vector>

#include "console/messages.h"
#include "console/text.h"
#include "console/word_matching.h"
#include "platform/number_text.h"

namespace quor {

namespace {

constexpr int kLineLength = 1055;  // a typed list, and a remembered one
constexpr int kNameLength = 60;
constexpr int kAnswerLength = 17;  // a single name answer
constexpr int kKeyLength = 8;      // names are compared on 8 characters

const char* const kReuseOffer = "Press <CR> to re-use the following (or enter new):";

std::string read_typed_line(Io& io, int length) { return fixed_text(io.read_line(), length); }

// The remembered list with the names marked in `remove` taken out: the list
// is split into words as the matcher splits it, and every word that names a
// marked entry goes, with the divider after it. What remains is
// left-justified, without dividers at its end.
std::string without_names(std::string_view list, int len, VecRef<const bool> remove, VecRef<const std::string> CAPSNAME,
                          int nv, int maxlen, bool abbrev, std::string_view dividers, bool mode4) {
    auto is_end = [&](char c) { return dividers.find(c) != std::string_view::npos || (mode4 && c == '*'); };
    std::string kept;
    int j = 1;
    while (j <= len) {
        const int segment = j;
        while (j <= len && char_at(list, j) == ' ') ++j;
        if (j > len) {
            kept.append(list.substr(static_cast<std::size_t>(segment - 1), static_cast<std::size_t>(j - segment)));
            break;
        }
        const int first = j++;  // the first character belongs to the word whatever it is
        while (j <= len && !is_end(char_at(list, j))) ++j;
        const int last = j - 1;
        int end = last;  // the word and what the matcher passes over after it
        if (j <= len) end = (mode4 && char_at(list, j) == '*') ? std::min(j + 1, len) : j;
        j = end + 1;

        std::string word(list.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
        UPCASE(word, word, static_cast<int>(word.size()));
        int named = 0;
        for (int k = 1; k <= nv && named == 0; ++k)
            if (word_names_entry(word, CAPSNAME(k), maxlen, abbrev, 5)) named = k;
        if (named > 0 && remove(named)) continue;
        kept.append(list.substr(static_cast<std::size_t>(segment - 1), static_cast<std::size_t>(end - segment + 1)));
    }
    int n = static_cast<int>(kept.size());
    SHIFTTEXT(kept, n, n);
    while (n > 0 && (kept[static_cast<std::size_t>(n - 1)] == ' ' || is_end(kept[static_cast<std::size_t>(n - 1)]))) --n;
    return kept.substr(0, static_cast<std::size_t>(n));
}

int count_marks(VecRef<const bool> marks, int nv) {
    int n = 0;
    for (int k = 1; k <= nv; ++k) n += marks(k) ? 1 : 0;
    return n;
}

}  // namespace

namespace {

// Everything CHOOSEWORDS works with, so that its steps can be told one by
// one: the offer of the remembered list, the question, and the matching of an
// answer with its continuation lines.
struct WordChooser : ChooseWordsArgs {
    WordChooser(Io& io_, ChooserMemory& memory_, const ChooseWordsArgs& args)
        : ChooseWordsArgs(args), io(io_), memory(memory_) {}

    Io& io;
    ChooserMemory& memory;

    int nv = 0;
    std::string_view dividers{};
    bool abbrev = false;
    std::vector<char> reverse_on_entry{};
    std::string buffer = std::string(kLineLength, ' ');  // the answer
    int blen = 0;

    void run();
    void start();
    std::int32_t match(VecRef<bool> picks, int& count, std::string& line, int n);
    void forget_answer();
    bool offer_remembered();
    bool take_out(std::string& typed, int typed_len, const std::string& offered, int offered_len);
    void ask();
    bool take_answer();
};

void WordChooser::run() {
    start();
    bool have_answer = offer_remembered();
    for (;;) {
        if (!have_answer) ask();
        have_answer = false;
        if (take_answer()) return;
    }
}

void WordChooser::start() {
    nv = std::min({NV, MAXV, NAMEPICK.size(), REVERSE.size(), CAPSNAME.size()});
    dividers = DIVCHAR.substr(0, static_cast<std::size_t>(std::clamp(NDIV, 0, static_cast<int>(DIVCHAR.size()))));
    EVERY = false;
    NPICK = 0;
    for (int k = 1; k <= nv; ++k) NAMEPICK(k) = false;
    abbrev = CHOOSEMODE == 5;
    if (abbrev) REUSE = false;
    reverse_on_entry.assign(static_cast<std::size_t>(nv) + 1, 0);
    for (int k = 1; k <= nv; ++k) reverse_on_entry[static_cast<std::size_t>(k)] = REVERSE(k);
}

std::int32_t WordChooser::match(VecRef<bool> picks, int& count, std::string& line, int n) {
    InnerChooseArgs a;
    a.CAPSNAME = CAPSNAME;
    a.NV = nv;
    a.MAXV = MAXV;
    a.IDV = IDV;
    a.LEN = n;
    a.MAXLEN = MAXLEN;
    a.ABBREV = abbrev;
    a.NABBR = 5;
    a.DIVCHAR = dividers;
    a.NDIV = static_cast<int>(dividers.size());
    a.OKEMPTY = OKEMPTY;
    a.CHOOSEMODE = CHOOSEMODE;
    a.NLINES = NLINES;
    a.NAMEPICK = picks;
    a.REVERSE = REVERSE;
    a.NPICK = count;
    a.EVERY = EVERY;
    a.DONE = DONE;
    INNERCHOOSE(io, a, line);
    count = a.NPICK;
    EVERY = a.EVERY;
    DONE = a.DONE;
    return a.ISTAT;
}

// A refused answer leaves nothing behind: no marks, no count, the reversal
// flags as they came in.
void WordChooser::forget_answer() {
    for (int k = 1; k <= nv; ++k) {
        NAMEPICK(k) = false;
        REVERSE(k) = reverse_on_entry[static_cast<std::size_t>(k)] != 0;
    }
    NPICK = 0;
}

// The offer of the remembered list (with REUSE): an empty answer takes it,
// "-names" takes it without those names, "+names" adds them, anything else
// replaces it. True when it gave the answer.
bool WordChooser::offer_remembered() {
    while (REUSE) {
        std::string& remembered = memory.list(WHICH);
        std::string buffer4 = fixed_text(remembered, kLineLength);
        FIXSTRING(buffer4, kLineLength);
        int l4 = trimmed_length(buffer4, kLineLength);
        // A list that asked to leave is not offered, however it was typed.
        std::string head = buffer4.substr(0, 4);
        UPCASE(head, head, 4);
        if (l4 <= 1 || head == "EXIT") return false;

        io.log(ff("Press\t <CR> to re-use the following (or enter new):"));
        io.window(ff(kReuseOffer));
        io.log_window(ff(std::string_view(buffer4).substr(0, static_cast<std::size_t>(l4))));
        io.window(ff(" "));
        io.prompt(" > ");
        std::string buffer2 = read_typed_line(io, kLineLength);
        int l2 = trimmed_length(buffer2, kLineLength);

        if (l2 == 0) {
            buffer = buffer4;
            blen = l4;
        } else if (buffer2[0] == '-') {
            if (!take_out(buffer2, l2, buffer4, l4)) continue;
        } else if (buffer2[0] == '+') {
            buffer = buffer4;
            const int room = std::max(kLineLength - (l4 + 1), 0);
            const std::string added = buffer2.substr(1, static_cast<std::size_t>(std::min(l2 - 1, room)));
            std::copy(added.begin(), added.end(), buffer.begin() + std::min(l4 + 1, kLineLength));
            // The last printable position of all 1055 (RTRUELEN leaves out the
            // position it is given).
            blen = RTRUELEN(buffer, kLineLength + 1);
        } else {
            buffer = buffer2;
            blen = l2;
        }
        return true;
    }
    return false;
}

// A "-names" answer: the offered list without the names typed, which becomes
// the remembered list and the answer. False when the offer must come again.
bool WordChooser::take_out(std::string& typed, int typed_len, const std::string& offered, int offered_len) {
    typed[0] = ' ';
    SHIFTTEXT(typed, typed_len, typed_len);
    Vec<bool> subpick(std::max(nv, 1), false);
    int subcount = 0;
    const std::int32_t istat = match(subpick, subcount, typed, typed_len);
    if (count_marks(subpick, nv) == 0) {
        ERRMESS(io, 161, DONE);
        return false;
    }
    // A name that is not in the table refuses the whole answer (the matcher
    // has said so): nothing is taken out, and the offer comes again.
    if (istat != 0) {
        forget_answer();
        return false;
    }
    std::string& remembered = memory.list(WHICH);
    remembered = without_names(offered, offered_len, subpick, CAPSNAME, nv, MAXLEN, abbrev, dividers, CHOOSEMODE == 4);
    buffer = fixed_text(remembered, kLineLength);
    blen = static_cast<int>(remembered.size());
    return true;
}

// The question, with the instructions of the mode, and the answer read.
void WordChooser::ask() {
    if (CHOOSEMODE == 4) {
        const std::string first = ff("Input variables by name; separate with blanks; ");
        const std::string second = ff("ignore end of line (don't press <CR> until done).");
        io.window(first);
        io.window(second);
        io.log(first);
        io.log(second);
    } else if (dividers.size() == 1) {
        io.log_window(" (Be sure to separate values with '" + std::string(dividers) + "')");
    }
    if (DONE) io.log_window(ff("If you want to get out of here, type EXIT"));
    io.prompt(" > ");
    buffer = read_typed_line(io, kLineLength);
    blen = trimmed_length(buffer, kLineLength);
}

// Matches the answer, line by line while a line ends in "\". True when the
// dialogue is over (a completed list is remembered); false when the answer
// was refused and the question comes again.
bool WordChooser::take_answer() {
    std::string inbuffer = buffer;
    int n = blen;
    bool continued = false;
    for (;;) {
        if (n <= 0) {
            NPICK = count_marks(NAMEPICK, nv);
            return true;
        }
        if (char_at(inbuffer, n) == '\\') {
            continued = true;
            --n;
        }
        const std::int32_t istat = match(NAMEPICK, NPICK, inbuffer, n);
        NPICK = count_marks(NAMEPICK, nv);
        if (istat != 0) {
            forget_answer();
            return false;  // the question again, without the offer
        }
        if (!continued) {
            REUSE = true;
            memory.list(WHICH) = buffer.substr(0, static_cast<std::size_t>(blen));
            return true;
        }
        io.prompt(" > ");
        inbuffer = read_typed_line(io, kLineLength);
        n = trimmed_length(inbuffer, kLineLength);
        continued = false;
        // The continuation joins the list after a blank (in place of the backslash).
        if (char_at(buffer, blen) == '\\')
            buffer[static_cast<std::size_t>(blen - 1)] = ' ';
        else if (blen < kLineLength)
            buffer[static_cast<std::size_t>(blen++)] = ' ';
        JOINSTRING(buffer, inbuffer, buffer, blen, std::min(n, kLineLength - blen), blen);
    }
}

}  // namespace

void CHOOSEWORDS(Io& io, ChooserMemory& memory, ChooseWordsArgs& args) {
    WordChooser c(io, memory, args);
    c.run();
    args.DONE = c.DONE;
    args.REUSE = c.REUSE;
    args.EVERY = c.EVERY;
    args.NPICK = c.NPICK;
}

void ChooserMemory::forget_name(std::string_view key) {
    auto significant = [](std::string_view text) {
        std::string s = fixed_text(text, kKeyLength);
        FIXSTRING(s, kKeyLength);
        UPCASE(s, s, kKeyLength);
        return s;
    };
    const std::string gone = significant(key);
    if (trimmed_length(gone, kKeyLength) == 0) return;  // nothing is offered for a blank name
    for (int slot = 0; slot < 2; ++slot) {
        if (significant(names_[slot]) != gone) continue;
        names_[slot].clear();
        logged_[slot] = false;
    }
}

void CHOOSE1V(Io& io, ChooserMemory& memory, VecRef<std::string> NAMES, int& INDEX, std::int32_t& ISTAT, int NV,
              std::string_view KIND, bool& LOGGED, bool WHICH) {
    ISTAT = 0;
    const std::string kind = fixed_text(KIND, 12);
    const std::string bigstring =
        fixed_text("Select a " + kind.substr(0, static_cast<std::size_t>(TRUELEN(kind, 12))) + " variable to use.", 42);
    for (;;) {
        LOGGED = false;
        io.window_log(ff(bigstring));
        std::string thisname = fixed_text(memory.name(WHICH), kNameLength);
        FIXSTRING(thisname, kKeyLength);
        if (TRUELEN(thisname, kKeyLength) > 0 && !text_begins_with(thisname, "EXIT")) {
            io.window_log(ff(kReuseOffer));
            io.window_log(ff(thisname));
            if (memory.logged(WHICH)) io.window_log(ff("(logged form)"));
        }
        io.window(ff(" "));
        io.prompt(" > ");
        std::string namein = read_typed_line(io, kAnswerLength);
        io.log(ff(" > ", namein));
        if (text_begins_with(namein, "$LN(")) {
            LOGGED = true;
            for (int i = 0; i < 12; ++i) namein[static_cast<std::size_t>(i)] = namein[static_cast<std::size_t>(i + 4)];
            // "$LN(AGE)": the closing parenthesis is no part of the name.
            const int last = trimmed_length(namein, 12);
            if (last > 0 && namein[static_cast<std::size_t>(last - 1)] == ')') namein[static_cast<std::size_t>(last - 1)] = ' ';
        }
        FIXSTRING(namein, kKeyLength);
        if (trimmed_length(namein, kAnswerLength) > 0)
            thisname = fixed_text(namein, kNameLength);
        else if (!LOGGED)
            LOGGED = memory.logged(WHICH);

        std::int32_t status = 0;  // not silent
        int found = INDEX;
        bool listed = true;
        GETNAME(io, thisname, NAMES, status, found, NV, false, 5, kKeyLength, false, listed);
        if (status == 0) {
            memory.logged(WHICH) = LOGGED;
            memory.name(WHICH) = thisname;
            INDEX = found;
            return;
        }
        if (!listed) {
            ISTAT = -1;
            return;
        }
    }
}

void CHOOSE1V(Io& io, ChooserMemory& memory, VecRef<std::string> NAMES, int& INDEX, bool& ISTAT, int NV,
              std::string_view KIND, bool& LOGGED, bool WHICH) {
    std::int32_t status = 0;
    CHOOSE1V(io, memory, NAMES, INDEX, status, NV, KIND, LOGGED, WHICH);
    ISTAT = status != 0;
}

void CHOOSE1VO(Io& io, ChooserMemory& memory, VecRef<const std::string> NAMES, int& INDEX, std::int32_t& ISTAT, int NV,
               std::string_view KIND, bool& LOGGED, bool WHICH) {
    const int nv = std::clamp(NV, 0, NAMES.size());
    std::vector<std::string> big_names(static_cast<std::size_t>(nv));
    for (int i = 1; i <= nv; ++i) {
        const std::string key = fixed_text(NAMES(i), kKeyLength);
        big_names[static_cast<std::size_t>(i - 1)] =
            fixed_text(std::string_view(key).substr(0, static_cast<std::size_t>(TRUELEN(key, kKeyLength))), kNameLength);
    }
    CHOOSE1V(io, memory, vec_ref(big_names), INDEX, ISTAT, nv, KIND, LOGGED, WHICH);
}

void CHOOSE1VO(Io& io, ChooserMemory& memory, VecRef<const std::string> NAMES, int& INDEX, bool& ISTAT, int NV,
               std::string_view KIND, bool& LOGGED, bool WHICH) {
    std::int32_t status = 0;
    CHOOSE1VO(io, memory, NAMES, INDEX, status, NV, KIND, LOGGED, WHICH);
    ISTAT = status != 0;
}

}  // namespace quor
