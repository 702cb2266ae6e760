#include "console/word_matching.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "console/messages.h"
#include "console/text.h"
#include "platform/number_text.h"

namespace quor {

namespace {

constexpr int kLineLength = 1055;  // a typed line
constexpr int kWordLength = 45;    // the matcher's work texts
constexpr int kNameLength = 60;    // a name slot
constexpr int kSplitLength = 120;  // SPLITWORDS' work text

const char* const kTryAgain = " Try again; type $LIST for a list of valid names.";

// The two texts are equal when the shorter is padded with blanks.
bool equal_padded(std::string_view a, std::string_view b) {
    std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        char ca = i < a.size() ? a[i] : ' ';
        char cb = i < b.size() ? b[i] : ' ';
        if (ca != cb) return false;
    }
    return true;
}

// An entry may be found by a leading part only when its name has at least
// three characters: a one- or two-letter name would be taken for every longer
// name that begins with it ("L" for both "Lat" and "Lon"), and an empty one
// for everything.
constexpr int kShortestLeadingPart = 3;

}  // namespace

bool word_names_entry(std::string_view WORD, std::string_view NAME, int MAXLEN, bool ABBREV, int NABBR) {
    const std::string thiscaps = fixed_text(WORD, kWordLength);
    const std::string othercap = fixed_text(NAME, kWordLength);
    int t = TRUELEN(othercap, std::min(MAXLEN, kWordLength));
    int w = std::min(static_cast<int>(WORD.size()), kWordLength);
    if (ABBREV) {
        t = std::min(t, NABBR);
        w = std::min(w, NABBR);
    }
    return equal_padded(std::string_view(thiscaps).substr(0, static_cast<std::size_t>(std::max(w, 0))),
                        std::string_view(othercap).substr(0, static_cast<std::size_t>(std::max(t, 0))));
}

void LISTVARS(Io& io, VecRef<const std::string> CAPSNAME, int NV, int NLINES) {
    const int nv = std::min(NV, CAPSNAME.size());
    int count = 1;
    for (int j = 1; j <= nv; ++j) {
        ++count;
        const std::string& entry = CAPSNAME(j);
        const int len = TRUELEN(entry, trimmed_length(entry, static_cast<int>(entry.size())));
        io.window(entry.substr(0, static_cast<std::size_t>(len)));
        if (count >= NLINES) {
            io.window(ff("Press <CR> to continue..."));
            (void)io.read_line();
            count = 1;
        }
    }
}

namespace {

// Everything INNERCHOOSE works with, so that its steps can be told one by
// one: the line as a whole, the bounds of each word, and the entry it names.
struct Matcher : InnerChooseArgs {
    Matcher(Io& io_, const InnerChooseArgs& args, std::string& buffer)
        : InnerChooseArgs(args), io(io_), BUFFER(buffer) {}

    Io& io;
    std::string& BUFFER;

    int nv = 0, len = 0, maxlen = 0;
    std::string_view dividers{};
    bool mode4 = false;

    char at(int pos) const { return char_at(BUFFER, pos); }
    bool is_divider(char c) const { return dividers.find(c) != std::string_view::npos; }

    void run();
    bool take_line();
    bool word_end(int j, int& e, bool& reversed);
    bool take_word(int j, int e, bool reversed);
    void mark(int k, bool reversed);
    enum class Parts { none, decided, undecided };
    Parts leading_parts(const std::string& thiscaps);
};

void Matcher::run() {
    ISTAT = 0;
    DONE = false;
    nv = std::min({NV, MAXV, NAMEPICK.size(), REVERSE.size(), CAPSNAME.size()});
    len = std::clamp(LEN, 0, kLineLength);
    maxlen = std::min(MAXLEN, kWordLength);
    dividers = DIVCHAR.substr(0, static_cast<std::size_t>(std::clamp(NDIV, 0, static_cast<int>(DIVCHAR.size()))));
    mode4 = CHOOSEMODE == 4;
    if (!take_line()) return;
    int j = 0;
    for (;;) {
        ++j;
        if (j > len) return;
        if (at(j) == ' ') continue;
        int e = -1;
        bool reversed = false;
        if (!word_end(j, e, reversed) || !take_word(j, e, reversed)) return;
        // Next word: the character after the word (its divider, or after a
        // reversal mark the next one) is passed over unseen.
        if (reversed) ++e;
        if (e >= len) return;
        j = e + 1;
    }
}

// The line as a whole: an empty one, "$LIST" and (mode 5) "EVERY" end the
// matching here; any other is logged and upper-cased. False when matching ends.
bool Matcher::take_line() {
    if (len == 0) {
        if (!OKEMPTY) {
            io.log_window(ff("You must say something!"));
            DONE = true;
            ISTAT = -1;
        }
        return false;
    }
    ensure_length(BUFFER, len);
    io.log(ff(" > ", std::string_view(BUFFER).substr(0, static_cast<std::size_t>(len))));
    UPCASE(BUFFER, BUFFER, len);
    if (text_begins_with(BUFFER, "$LIST")) {
        LISTVARS(io, CAPSNAME, nv, NLINES);
        io.log_window(ff(" "));
        ISTAT = -1;
        return false;
    }
    if (CHOOSEMODE == 5 && text_begins_with(BUFFER, "EVERY")) {
        for (int k = 1; k <= nv; ++k) NAMEPICK(k) = true;
        NPICK += nv;
        EVERY = true;
        return false;
    }
    SAVEBUF = fixed_text(BUFFER, kLineLength);
    return true;
}

// The last position e of the word starting at j, and whether a reversal mark
// ends it. False for a word longer than maxlen (reported).
bool Matcher::word_end(int j, int& e, bool& reversed) {
    for (int k = j + 1; k <= j + maxlen; ++k) {
        if (k > len) {
            e = k - 1;
            return true;
        }
        if (mode4 && at(k) == '*') {
            e = k - 1;
            reversed = true;
            return true;
        }
        if (is_divider(at(k))) {
            e = k - 1;
            return true;
        }
    }
    if (mode4 && at(j + maxlen + 1) == '*') {
        e = j + maxlen;
        reversed = true;
        return true;
    }
    io.log_window(" A word exceeds the maximum number of characters, " + fmt_int(maxlen, 3));
    if (NPICK <= 0) {
        io.window_log(ff("Serious Input Error. Try again."));
        ISTAT = -1;
    }
    return false;
}

// The entry the word j..e names, marked. False when matching stops: the word
// names nothing, or (mode 5) its leading parts cannot decide.
bool Matcher::take_word(int j, int e, bool reversed) {
    const std::string word = BUFFER.substr(static_cast<std::size_t>(j - 1), static_cast<std::size_t>(e - j + 1));
    for (int k = 1; k <= nv; ++k) {
        if (word_names_entry(word, CAPSNAME(k), maxlen, ABBREV, NABBR)) {
            mark(k, reversed);
            return true;
        }
    }
    const std::string thiscaps = fixed_text(word, kWordLength);
    if (CHOOSEMODE == 5 && ABBREV) {
        const Parts parts = leading_parts(thiscaps);
        if (parts == Parts::decided) return true;
        if (parts == Parts::undecided) return false;
    }
    if (text_begins_with(BUFFER, "EXIT")) {
        DONE = true;
        return false;
    }
    ERRMESS(io, 110, ISTAT);
    io.window_log(ff("No match found for ", thiscaps));
    io.window(ff(kTryAgain));
    return false;
}

// Entry k named, unless it is the dependent variable named without "*".
void Matcher::mark(int k, bool reversed) {
    NAMEPICK(k) = true;
    ++NPICK;
    REVERSE(k) = reversed;
    if (k == IDV && !reversed) {
        io.window_log(ff("Can't include DV as IV"));
        NAMEPICK(k) = false;
        --NPICK;
    }
}

// Mode 5: the entries sharing the word's first NABBR - 1, .., 3 letters, the
// longest part first, until one part names a single entry.
Matcher::Parts Matcher::leading_parts(const std::string& thiscaps) {
    for (int p = NABBR - 1; p >= kShortestLeadingPart; --p) {
        int candidates = 0;
        for (int k = 1; k <= nv; ++k) {
            const std::string othercap = fixed_text(CAPSNAME(k), kWordLength);
            const int name_len = TRUELEN(othercap, maxlen);
            if (name_len < kShortestLeadingPart) continue;
            const int t = std::min(name_len, p);
            if (thiscaps.compare(0, static_cast<std::size_t>(t), othercap, 0, static_cast<std::size_t>(t)) == 0) {
                NAMEPICK(k) = true;
                ++NPICK;
                ++candidates;
            }
        }
        if (candidates == 1) return Parts::decided;
        if (candidates > 1) {
            io.log_window(ff("Couldn't decide among the following:"));
            for (int k = 1; k <= nv; ++k)
                if (NAMEPICK(k)) io.window_log(ff(CAPSNAME(k)));
            DONE = true;
            return Parts::undecided;
        }
    }
    return Parts::none;
}

}  // namespace

void INNERCHOOSE(Io& io, InnerChooseArgs& args, std::string& BUFFER) {
    Matcher m(io, args, BUFFER);
    m.run();
    args.NPICK = m.NPICK;
    args.EVERY = m.EVERY;
    args.DONE = m.DONE;
    args.ISTAT = m.ISTAT;
    args.SAVEBUF = std::move(m.SAVEBUF);
}

void GETNAME(Io& io, std::string& NAME_IN, VecRef<std::string> NAME, std::int32_t& ISTAT, int& INDEX, int NV,
             bool ABBREVOK, int NABBR, int MAXLEN, bool OKEMPTY, bool& LISTED) {
    const bool silent = ISTAT != 0;
    ISTAT = 0;
    const int nv = std::min(NV, NAME.size());
    const int maxlen = std::clamp(MAXLEN, 0, kNameLength);
    NAME_IN = fixed_text(NAME_IN, kNameLength);

    if (TRUELEN(NAME_IN, kNameLength) > maxlen) {
        ERRMESS(io, 163, ISTAT);
        io.window(ff(kTryAgain));
        ISTAT = -1;
        return;
    }
    ISTAT = -1;
    UPCASE(NAME_IN, NAME_IN, maxlen);
    FIXSTRING(NAME_IN, maxlen);
    const int l = TRUELEN(NAME_IN, maxlen);
    const std::string_view typed = std::string_view(NAME_IN).substr(0, static_cast<std::size_t>(maxlen));

    if (l == 0 && OKEMPTY) {
        ISTAT = 0;
        return;
    }
    if (l > 0) {
        for (int k = 1; k <= nv; ++k) {
            std::string& entry = NAME(k);
            UPCASE(entry, entry, std::min(maxlen, static_cast<int>(entry.size())));
            if (equal_padded(typed, std::string_view(entry).substr(0, std::min(entry.size(), static_cast<std::size_t>(maxlen))))) {
                ISTAT = 0;
                INDEX = k;
                return;
            }
        }
        if (ABBREVOK) {
            ISTAT = 0;
            std::vector<bool> candidate(static_cast<std::size_t>(nv) + 1, false);
            for (int p = NABBR; p >= kShortestLeadingPart; --p) {
                int count = 0;
                for (int k = 1; k <= nv; ++k) {
                    std::string othercap = fixed_text(NAME(k), maxlen);
                    UPCASE(othercap, othercap, maxlen);
                    const int name_len = trimmed_length(othercap, maxlen);
                    if (name_len < kShortestLeadingPart) continue;  // found only exactly
                    const int t = std::min(name_len, p);
                    if (typed.compare(0, static_cast<std::size_t>(t), othercap, 0, static_cast<std::size_t>(t)) == 0) {
                        INDEX = k;
                        candidate[static_cast<std::size_t>(k)] = true;
                        ++count;
                    }
                }
                if (count == 1) return;
                if (count > 1) {
                    io.log_window(ff("Couldn't decide among the following:"));
                    for (int k = 1; k <= nv; ++k)
                        if (candidate[static_cast<std::size_t>(k)]) io.window_log(ff(fixed_text(NAME(k), kNameLength)));
                    ISTAT = -1;
                    return;
                }
            }
        }
    }
    // Nothing found, or an empty name not accepted.
    ISTAT = -1;
    if (text_begins_with(NAME_IN, "EXIT")) {
        LISTED = false;
        return;
    }
    if (text_begins_with(NAME_IN, "$LIST")) {
        LISTVARS(io, NAME, nv, 30);
        io.log_window(ff(" "));
        LISTED = true;
        return;
    }
    if (silent) return;
    io.window_log(ff("No match found for ", NAME_IN));
    io.window(ff(kTryAgain));
}

void GETNAME(Io& io, std::string& NAME_IN, VecRef<std::string> NAME, bool& ISTAT, int& INDEX, int NV, bool ABBREVOK,
             int NABBR, int MAXLEN, bool OKEMPTY, bool& LISTED) {
    std::int32_t status = ISTAT ? -1 : 0;
    GETNAME(io, NAME_IN, NAME, status, INDEX, NV, ABBREVOK, NABBR, MAXLEN, OKEMPTY, LISTED);
    ISTAT = status != 0;
}

void SPLITWORDS(Io& io, std::string_view BUFFER, int LEN, VecRef<std::string> WORDS, int MAXWORDS, VecRef<int> WLEN,
                int& NWORDS, int MAXLEN, std::int32_t& ISTAT, bool OKEMPTY) {
    NWORDS = 0;
    const int len = std::clamp(LEN, 0, kSplitLength);
    const int maxwords = std::min({MAXWORDS, WORDS.size(), WLEN.size()});
    std::string savebuf = fixed_text(BUFFER, len);
    UPCASE(savebuf, savebuf, len);
    auto ends_word = [&savebuf](int pos) {
        char c = char_at(savebuf, pos);
        return !((c >= 'A' && c <= 'Z') || c == '_');
    };
    int i = 0;
    for (;;) {
        ++i;
        if (i > len) break;
        if (char_at(BUFFER, i) == ' ') continue;
        int e = -1;
        for (int j = i + 1; j <= i + MAXLEN; ++j) {
            if (j > len || ends_word(j)) {
                e = j - 1;
                break;
            }
        }
        if (e < 0) {
            io.log_window(" A word exceeds the maximum number of characters, " + fmt_int(MAXLEN, 3));
            break;
        }
        if (NWORDS >= maxwords) {
            // No room for another word: the line is refused as a whole.
            io.window_log(ff("Serious Input Error. Try again."));
            ISTAT = -1;
            return;
        }
        ++NWORDS;
        std::string& word = WORDS(NWORDS);
        std::string text(BUFFER.substr(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(e - i + 1)));
        word = word.empty() ? text : fixed_text(text, static_cast<int>(word.size()));
        WLEN(NWORDS) = e - i + 1;
        i = e;
    }
    if (NWORDS == 0 && !OKEMPTY) {
        io.window_log(ff("Serious Input Error. Try again."));
        ISTAT = -1;
    }
}

}  // namespace quor
