/*
 * Turns integers into text and back, working on strings the caller owns, with positions counted
 * from 1. ORDVRT and CHRVRT overwrite just the front of their target, so a longer text keeps its
 * tail, while FRQVRT first refills the whole text with zeros. GETINT goes the other way: it scans
 * for both ends of a number and parses it afterwards.
 */
#include "console/number_words.h"

#include <algorithm>

#include "console/messages.h"
#include "console/text.h"
#include "platform/number_text.h"

namespace quor {

namespace {

// The decimal digits of a non-negative value, most significant first.
std::string digits_of(long long v) { return std::to_string(v); }

}  // namespace

void FRQVRT(Io& io, FrqvrtNote& note, std::int32_t IFREQ, std::string& FRQCHR, int& NDIG) {
    const int size = static_cast<int>(FRQCHR.size());
    // Filling comes before the early returns, so a zero or negative IFREQ leaves a text of zeros.
    std::fill(FRQCHR.begin(), FRQCHR.end(), '0');
    if (IFREQ == 0) {
        NDIG = 0;
        return;
    }
    const bool automatic = NDIG <= 0;
    if (NDIG == 0 && !note.FRQWARNED) {
        io.window(ff("NOTE TO PROGRAMMER: UPDATE USAGE OF FRQVRT ROUTINE"));
        ERRBEEP(io);
        note.FRQWARNED = true;
    }
    // NDIG carries the wanted field end in and the digit count less one out, so the request is
    // saved before it is overwritten.
    const int width = NDIG;
    if (IFREQ < 0) {
        NDIG = -1;  // no digit at all
        return;
    }
    const std::string digits = digits_of(IFREQ);
    NDIG = static_cast<int>(digits.size()) - 1;
    // For IFREQ 42 and width 5, NDIG becomes 1 and start 4, so the text begins "00042". For 1234
    // and width 3, start is 0 and the text becomes "NaN".
    const int start = automatic ? 1 : width - NDIG;
    if (start < 1 || start + NDIG > size) {
        FRQCHR = fixed_text("NaN", size);
        return;
    }
    std::copy(digits.begin(), digits.end(), FRQCHR.begin() + (start - 1));
}

void ORDVRT(std::int32_t N, std::string& STRING, int& LEN) {
    static constexpr const char* kWords[13] = {"zeroth", "first", "second", "third",  "fourth",   "fifth",  "sixth",
                                               "seventh", "eighth", "ninth", "tenth", "eleventh", "twelfth"};
    std::string text;
    // The 64-bit copy lets the lowest 32-bit value be negated without overflow.
    long long v = N;
    if (v < 0) {
        text = "negative ";
        v = -v;
    }
    if (v <= 12) {
        text += kWords[v];
    } else {
        text += digits_of(v);
        // The last two digits are tested first: 112 leaves 12 and takes "th", while 122 leaves 22
        // and falls through to "nd".
        const long long last2 = v % 100;
        const long long last = v % 10;
        if (last2 >= 11 && last2 <= 13)
            text += "th";
        else
            text += last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
    }
    LEN = static_cast<int>(text.size());
    ensure_length(STRING, LEN);
    std::copy(text.begin(), text.end(), STRING.begin());
}

std::int32_t DIGIT(std::int32_t N, std::int32_t K) {
    // At K = 18 the divisor p * 10 is 10^18, the largest power of ten that a 64-bit integer holds.
    // For N 472 and K 2, 472 % 100 is 72, and 72 / 10 gives 7.
    if (K < 1 || K > 18) return 0;
    long long p = 1;
    for (int i = 1; i < K; ++i) p *= 10;
    return static_cast<std::int32_t>((static_cast<long long>(N) % (p * 10)) / p);
}

void GETINT(Io& io, std::string_view STRING, int N, int START, bool FORWARD, std::int32_t& IVAL, std::int32_t& ISTAT,
            int& NEXT, int STOPPOS) {
    auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    auto fail = [&] {
        ISTAT = -1;
        io.window_log(ff("Unable to extract integer value"));
    };
    ISTAT = 0;
    const int step = FORWARD ? 1 : -1;
    int p = START;
    int q = START;
    if (!is_digit(char_at(STRING, p))) {
        // This second character may be a sign: "x-12" read forward from position 1 gives the field
        // "-12".
        p += step;
        q = p;  // taken to be a digit without being looked at
    }
    for (;;) {
        p += step;
        if (FORWARD) {
            if (p > N) break;
            // Running off the text ends the number normally, but passing STOPPOS first is a
            // failure, so the character that ends the number must lie no further than STOPPOS.
            if (p > STOPPOS) return fail();
        } else {
            if (p < 1) break;
            if (p < STOPPOS) return fail();
        }
        if (!is_digit(char_at(STRING, p))) break;
    }
    p -= step;  // the far end of the number
    const int first = FORWARD ? q : p;
    const int last = FORWARD ? p : q;
    const int width = last - first + 1;
    // An integer field of one to nine characters: blanks are ignored and a
    // sign may lead; a field of blanks, or of a sign alone, reads as 0.
    if (width < 1 || width > 9) return fail();
    std::string field;
    for (int i = first; i <= last; ++i)
        if (char_at(STRING, i) != ' ') field.push_back(char_at(STRING, i));
    std::int32_t v = 0;
    if (!field.empty() && field != "+" && field != "-" && !parse_int(field, v)) return fail();
    IVAL = v;
    NEXT = p;
}

void CHRVRT(VecRef<const std::int32_t> IN, int N, std::string& INTCHR) {
    // The clamp keeps IN within its room; flags 1, 0, 1 give "1 0 1 ".
    const int n = std::clamp(N, 0, IN.size());
    ensure_length(INTCHR, 2 * n);
    for (int i = 1; i <= n; ++i) {
        INTCHR[static_cast<std::size_t>(2 * i - 2)] = IN(i) == 1 ? '1' : '0';
        INTCHR[static_cast<std::size_t>(2 * i - 1)] = ' ';
    }
}

}  // namespace quor
