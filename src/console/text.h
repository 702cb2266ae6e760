// Small routines on fixed-length texts: measuring, cleaning, upper-casing,
// shifting, joining and editing.
//
// A fixed-length text is a std::string whose declared length is the length the
// routine is told (a count N, or the string's own size). Positions count from
// 1. A position beyond the end of the string reads as a blank; a routine that
// writes up to position N first pads a shorter string with blanks to N.
// None of these routines writes to the console or the log.
//
// Characters are 8-bit codes. Printable means codes 33 to 126; the blank is
// code 32 only (TAB and NUL are not blanks); upper-casing changes only a-z.
#pragma once

#include <string>
#include <string_view>

namespace quor {

// Helpers shared by the console dialogue.
inline bool is_printable(char c) {
    auto u = static_cast<unsigned char>(c);
    return u >= 33 && u <= 126;
}
// Character at position pos (1-based); a blank outside the text.
inline char char_at(std::string_view s, int pos) {
    if (pos < 1 || static_cast<std::size_t>(pos) > s.size()) return ' ';
    return s[static_cast<std::size_t>(pos - 1)];
}
// Whether the text begins with head (positions beyond the text read as blanks).
inline bool text_begins_with(std::string_view text, std::string_view head) {
    for (std::size_t i = 0; i < head.size(); ++i)
        if (char_at(text, static_cast<int>(i + 1)) != head[i]) return false;
    return true;
}
// Position of the last non-blank character among the first n (0 when none).
int trimmed_length(std::string_view s, int n);
// The text s blank-padded or cut to exactly n characters.
std::string fixed_text(std::string_view s, int n);
// Pads s with blanks to at least n characters (never cuts).
void ensure_length(std::string& s, int n);

// TRUELEN(STRING, N): length of the run of printable characters at the start
// of STRING(1:N); N when all are printable, 0 when the first is not.
int TRUELEN(std::string_view STRING, int N);

// RTRUELEN(STRING, N): the last position among N-1 down to 1 holding a
// printable character (position N itself is not examined), cut before the
// first NUL met in 2..N-1; 0 when N <= 1 or no position qualifies.
int RTRUELEN(std::string_view STRING, int N);

// FIRSTCHAR(STRING, N, CH): first position in 1..N holding CH (case matters);
// 0 when there is none.
int FIRSTCHAR(std::string_view STRING, int N, char CH);

// FIXSTRING(BIGSTRING, N): every NUL among the first N characters becomes a blank.
void FIXSTRING(std::string& BIGSTRING, int N);

// DASHOUT(BIGSTRING, N): every "-" among the first N characters becomes a blank.
void DASHOUT(std::string& BIGSTRING, int N);

// BLANKOUT(BIGSTRING, N, CH): every CH among the first N characters becomes a blank.
void BLANKOUT(std::string& BIGSTRING, int N, char CH);

// UPCASE(INBUF, OUTBUF, N): OUTBUF(1:N) = INBUF(1:N) upper-cased; OUTBUF after
// N untouched. INBUF and OUTBUF may be the same string.
void UPCASE(std::string_view INBUF, std::string& OUTBUF, int N);

// UPSOMECASE(INBUF, OUTBUF, N, ISTART, IEND): IEND is first lowered to N when
// above it; then OUTBUF(ISTART:IEND) = INBUF(ISTART:IEND) upper-cased.
void UPSOMECASE(std::string_view INBUF, std::string& OUTBUF, int N, int ISTART, int& IEND);

// SHIFTTEXT(TEXT, N, NEWLEN): left-justifies TEXT(1:N), filling the freed end
// with blanks; NEWLEN = N less the leading blanks. N and NEWLEN may be one variable.
void SHIFTTEXT(std::string& TEXT, int N, int& NEWLEN);

// NOSPACE(TEXT, N, NEWLEN): squeezes every blank out of TEXT(1:N) (N at most
// 255); NEWLEN = the characters kept; positions NEWLEN+1..N become blanks.
void NOSPACE(std::string& TEXT, int N, int& NEWLEN);

// JOINSTRING(INBUF1, INBUF2, OUTBUF, N1, N2, NOUT): OUTBUF(1:N1+N2) =
// INBUF1(1:N1) followed by INBUF2(1:N2); NOUT = N1 + N2; OUTBUF after NOUT
// untouched. OUTBUF may be the same string as INBUF1.
void JOINSTRING(std::string_view INBUF1, std::string_view INBUF2, std::string& OUTBUF, int N1, int N2, int& NOUT);

// GRABWORD(STRING, N, NREST, WORD, NWORD): cuts the first blank-delimited word
// off STRING(1:N). In: NWORD = the longest acceptable last word. Out: WORD
// (padded or cut to WORD's length; a WORD of length 0 takes the word whole),
// NWORD its length (-1 when the whole text is one word longer than the limit),
// STRING the rest left-justified, NREST the rest's length (counting one
// trailing blank), N the length after leading blanks.
void GRABWORD(std::string& STRING, int& N, int& NREST, std::string& WORD, int& NWORD);

// SWAPSTRING(STRING, LEN, OUTIE, LOUT, INNIE, LIN): replaces the occurrences
// of OUTIE(1:LOUT) in STRING(1:LEN), compared without regard to the case of
// a-z, by INNIE(1:LIN); LEN becomes the new length. A replacement that would
// make the text longer than 1055 characters is not made, and the edit stops.
void SWAPSTRING(std::string& STRING, int& LEN, std::string_view OUTIE, int LOUT, std::string_view INNIE, int LIN);

}  // namespace quor
