/*
 * Edits and measures texts whose used length travels beside them as a separate number, with
 * positions counted from 1. Routines that write further than a string reaches first lengthen it
 * through ensure_length, and fixed_text supplies pieces of an exact width, cut or padded with
 * blanks. GRABWORD relies on SHIFTTEXT to bring a word to position 1, takes it off and leaves the
 * remainder ready for another call. SWAPSTRING searches an upper-case copy but edits the text
 * itself, so the two must stay aligned.
 */
#include "console/text.h"

#include <algorithm>

namespace quor {

namespace {

// Letters outside a to z pass unchanged, whatever the locale.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string upper_text(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upper(c);
    return out;
}

// Characters is the longest edited text SWAPSTRING and GRABWORD work on.
constexpr int kWorkLength = 1055;

}  // namespace

int trimmed_length(std::string_view s, int n) {
    int last = std::min(n, static_cast<int>(s.size()));
    while (last > 0 && s[static_cast<std::size_t>(last - 1)] == ' ') --last;
    return last;
}

std::string fixed_text(std::string_view s, int n) {
    if (n <= 0) return {};
    std::string out(s.substr(0, std::min(s.size(), static_cast<std::size_t>(n))));
    out.resize(static_cast<std::size_t>(n), ' ');
    return out;
}

// The string is lengthened with blanks but never cut, so callers can write positions 1 to n and
// leave a longer tail alone.
void ensure_length(std::string& s, int n) {
    if (n > 0 && s.size() < static_cast<std::size_t>(n)) s.resize(static_cast<std::size_t>(n), ' ');
}

// Counts the characters before the first one that is not printable, so whatever follows that one
// is ignored even if printable.
int TRUELEN(std::string_view STRING, int N) {
    for (int i = 1; i <= N; ++i)
        if (!is_printable(char_at(STRING, i))) return i - 1;
    return N > 0 ? N : 0;
}

// Scans down from position N - 1; position N itself is not looked at. Each null met overwrites np,
// so the leftmost one decides: for "AB", a null and "CD" with N = 6, last is 5 and np is 2, giving
// 2.
int RTRUELEN(std::string_view STRING, int N) {
    int i = N;
    int last = 0;
    int np = 0;
    while (i > 1) {
        --i;
        char c = char_at(STRING, i);
        if (is_printable(c))
            last = std::max(last, i);
        else if (c == '\0')
            np = i - 1;
    }
    return np == 0 ? last : std::min(np, last);
}

int FIRSTCHAR(std::string_view STRING, int N, char CH) {
    int n = std::min(N, static_cast<int>(STRING.size()));
    for (int i = 1; i <= n; ++i)
        if (STRING[static_cast<std::size_t>(i - 1)] == CH) return i;
    return 0;
}

void BLANKOUT(std::string& BIGSTRING, int N, char CH) {
    int n = std::min(N, static_cast<int>(BIGSTRING.size()));
    for (int i = 0; i < n; ++i)
        if (BIGSTRING[static_cast<std::size_t>(i)] == CH) BIGSTRING[static_cast<std::size_t>(i)] = ' ';
}

void FIXSTRING(std::string& BIGSTRING, int N) { BLANKOUT(BIGSTRING, N, '\0'); }

void DASHOUT(std::string& BIGSTRING, int N) { BLANKOUT(BIGSTRING, N, '-'); }

void UPCASE(std::string_view INBUF, std::string& OUTBUF, int N) {
    if (N <= 0) return;
    // Read the input before writing: the two may be the same string.
    std::string in = fixed_text(INBUF, N);
    // Lengthening OUTBUF can move its storage and leave INBUF pointing at freed memory when both
    // are one string, so from here on just the copy is read.
    ensure_length(OUTBUF, N);
    for (int i = 0; i < N; ++i) OUTBUF[static_cast<std::size_t>(i)] = upper(in[static_cast<std::size_t>(i)]);
}

void UPSOMECASE(std::string_view INBUF, std::string& OUTBUF, int N, int ISTART, int& IEND) {
    // The caller sees this lowered IEND even when the range turns out empty and nothing is
    // converted.
    if (IEND > N) IEND = N;
    int first = std::max(ISTART, 1);
    if (first > IEND) return;
    std::string in = fixed_text(INBUF, IEND);
    ensure_length(OUTBUF, IEND);
    // Positions before first are not copied from INBUF; OUTBUF keeps its own characters there.
    for (int i = first; i <= IEND; ++i)
        OUTBUF[static_cast<std::size_t>(i - 1)] = upper(in[static_cast<std::size_t>(i - 1)]);
}

void SHIFTTEXT(std::string& TEXT, int N, int& NEWLEN) {
    if (N <= 0) {
        NEWLEN = 0;
        return;
    }
    ensure_length(TEXT, N);
    int k = 0;
    while (k < N && TEXT[static_cast<std::size_t>(k)] == ' ') ++k;
    // A text of blanks alone has k equal to N and needs no move; NEWLEN then becomes 0.
    if (k > 0 && k < N) {
        // Moving upwards from the front is needed because source and target overlap: each
        // character is read before its place is overwritten. "  AB " with N = 5 becomes "AB   "
        // with NEWLEN 3, trailing blanks counting as text.
        for (int i = 0; i < N - k; ++i) TEXT[static_cast<std::size_t>(i)] = TEXT[static_cast<std::size_t>(i + k)];
        for (int i = N - k; i < N; ++i) TEXT[static_cast<std::size_t>(i)] = ' ';
    }
    NEWLEN = N - k;
}

void NOSPACE(std::string& TEXT, int N, int& NEWLEN) {
    // At most 255 characters are handled; anything later stays in place and is not counted in
    // NEWLEN.
    int n = std::clamp(N, 0, 255);
    ensure_length(TEXT, n);
    int kept = 0;
    // kept never runs ahead of i, so closing up in place loses no unread character: "A B C"
    // becomes "ABC  " with NEWLEN 3.
    for (int i = 0; i < n; ++i)
        if (TEXT[static_cast<std::size_t>(i)] != ' ') TEXT[static_cast<std::size_t>(kept++)] = TEXT[static_cast<std::size_t>(i)];
    for (int i = kept; i < n; ++i) TEXT[static_cast<std::size_t>(i)] = ' ';
    NEWLEN = kept;
}

void JOINSTRING(std::string_view INBUF1, std::string_view INBUF2, std::string& OUTBUF, int N1, int N2, int& NOUT) {
    N1 = std::max(N1, 0);
    N2 = std::max(N2, 0);
    // Both parts are joined in a separate string before OUTBUF changes, so either input may be
    // OUTBUF itself. The first part is padded to N1: "AB" with N1 = 4 and "CD" give "AB  CD".
    std::string joined = fixed_text(INBUF1, N1) + fixed_text(INBUF2, N2);
    NOUT = N1 + N2;
    ensure_length(OUTBUF, NOUT);
    std::copy(joined.begin(), joined.end(), OUTBUF.begin());
}

void GRABWORD(std::string& STRING, int& N, int& NREST, std::string& WORD, int& NWORD) {
    // NWORD brings in the longest word accepted and later returns the length found, so the limit
    // is saved first.
    const int maxw = NWORD;
    // WORD keeps its length; a WORD of no length takes the word whole.
    auto set_word = [&WORD](std::string_view w) {
        WORD = WORD.empty() ? std::string(w) : fixed_text(w, static_cast<int>(WORD.size()));
    };
    SHIFTTEXT(STRING, N, N);
    if (N <= 1) {
        // Too short for the scan below, which needs two characters: a single
        // character is the whole word, nothing at all is an empty word.
        if (N == 1 && maxw < 1) {
            NWORD = -1;
            NREST = N;
            return;
        }
        set_word(std::string_view(STRING).substr(0, static_cast<std::size_t>(std::max(N, 0))));
        NWORD = std::max(N, 0);
        NREST = 0;
        return;
    }
    // Position 1 is not blank after the shift, so the search for a divider starts at 2. N is at
    // least 2 here, so the loop ends at i == N at the latest.
    for (int i = 2;; ++i) {
        if (i < N && STRING[static_cast<std::size_t>(i - 1)] == ' ') {
            set_word(std::string_view(STRING).substr(0, static_cast<std::size_t>(i - 1)));
            NWORD = i - 1;
            const std::string temp = STRING;
            STRING = fixed_text(std::string_view(temp).substr(static_cast<std::size_t>(i), static_cast<std::size_t>(N - i)),
                                static_cast<int>(temp.size()));
            NREST = N - NWORD;
            // This drops further blanks between the words: "GET  ALL" leaves STRING beginning with
            // "ALL".
            SHIFTTEXT(STRING, NREST, NREST);
            return;
        }
        if (i == N) {
            // One word filling the text beyond the limit is refused: NWORD becomes -1, and the
            // shifted text stays in STRING with NREST as its length.
            if (N > maxw) {
                NWORD = -1;
                NREST = N;
                return;
            }
            set_word(std::string_view(STRING).substr(0, static_cast<std::size_t>(N)));
            NWORD = N;
            NREST = 0;
            return;
        }
    }
}

void SWAPSTRING(std::string& STRING, int& LEN, std::string_view OUTIE, int LOUT, std::string_view INNIE, int LIN) {
    if (LOUT <= 0 || LEN <= 0) return;
    LIN = std::max(LIN, 0);
    ensure_length(STRING, LEN);
    const std::string capoutie = upper_text(fixed_text(OUTIE, LOUT));
    const std::string innie = fixed_text(INNIE, LIN);
    // When the replacement holds the sought text again further in, the scan
    // goes on after the inserted text, or it would find it there for ever.
    const bool refinds = upper_text(innie).find(capoutie, 1) != std::string::npos;
    const int d = LIN - LOUT;
    int cur = LEN;
    std::string capstring = upper_text(std::string_view(STRING).substr(0, static_cast<std::size_t>(cur)));
    for (int i = 1; i <= cur - LOUT + 1; ++i) {
        if (capstring.compare(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(LOUT), capoutie) != 0) continue;
        const int old = cur;
        // Stopping here keeps the replacements already made, and LEN reports the length they
        // produced.
        if (old + d > kWorkLength) break;
        cur = old + d;
        // Replacing "cat" by "mouse" in "a cat sat" matches at i = 3 and joins "a ", "mouse" and "
        // sat", so cur goes from 9 to 11.
        std::string buffer = STRING.substr(0, static_cast<std::size_t>(i - 1)) + innie +
                             STRING.substr(static_cast<std::size_t>(i - 1 + LOUT), static_cast<std::size_t>(old - (i - 1 + LOUT)));
        ensure_length(STRING, cur);
        std::copy(buffer.begin(), buffer.end(), STRING.begin());
        // After a shorter replacement, the positions given up at the end would otherwise still
        // show old characters.
        for (int p = cur; p < old; ++p) STRING[static_cast<std::size_t>(p)] = ' ';
        // Later matches are located in this copy but cut from STRING, so it must be rebuilt after
        // each change.
        capstring = upper_text(std::string_view(STRING).substr(0, static_cast<std::size_t>(cur)));
        if (refinds) i += LIN - 1;
    }
    LEN = cur;
}

}  // namespace quor
