// Integers as text and back: digits into a text, ordinals, single digits,
// an integer read out of a text, and 0/1 flags as digits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// The one thing FRQVRT remembers for the whole run: whether the note on its
// width argument 0 has been shown. Held by the session and passed in.
struct FrqvrtNote {
    bool FRQWARNED = false;
};

// FRQVRT(io, note, IFREQ, FRQCHR, NDIG): writes IFREQ (0 or above) as decimal
// digits into FRQCHR, whose declared length is its size (up to 11); every
// position without a digit holds "0".
//   NDIG in: below 0 digits from position 1; above 0 right-justified in a field
//   ending at position NDIG (so padded with leading zeros); 0 as below 0, with
//   a note to the window and the error tone on the first such call of the run.
//   NDIG out: the number of digits less one (0 for IFREQ 0, -1 when negative).
// Digits that do not fit their field or the text give "NaN", blank-padded.
void FRQVRT(Io& io, FrqvrtNote& note, std::int32_t IFREQ, std::string& FRQCHR, int& NDIG);

// ORDVRT(N, STRING, LEN): writes the ordinal of N into STRING(1:LEN): a word
// for 0 to 12 ("zeroth" .. "twelfth"), else digits and "st", "nd", "rd" or
// "th" ("th" after 11, 12, 13); "negative " first for N below 0. STRING after
// LEN keeps what it held.
void ORDVRT(std::int32_t N, std::string& STRING, int& LEN);

// DIGIT(N, K): the K-th decimal digit of N counted from the right (K = 1 the
// units), N 0 or above, K 1 to 9.
std::int32_t DIGIT(std::int32_t N, std::int32_t K);

// GETINT(io, STRING, N, START, FORWARD, IVAL, ISTAT, NEXT, STOPPOS): reads the
// integer that begins (FORWARD true) or ends (FORWARD false) at START in
// STRING(1:N) (a text of 255); one non-digit at START is passed over. NEXT is
// the far end of the number (set on success only); the scan may not step past
// STOPPOS. A field of blanks or of a sign alone reads as 0. ISTAT 0 on
// success; -1 with "Unable to extract integer value" (window, then log) on
// failure, IVAL then unset.
void GETINT(Io& io, std::string_view STRING, int N, int START, bool FORWARD, std::int32_t& IVAL, std::int32_t& ISTAT,
            int& NEXT, int STOPPOS);

// CHRVRT(IN, N, INTCHR): INTCHR(1:2N) = for each flag "1" (value 1) or "0"
// (any other value) followed by a blank; N at most 20.
void CHRVRT(VecRef<const std::int32_t> IN, int N, std::string& INTCHR);

}  // namespace quor
