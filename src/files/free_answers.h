// Answers read in free form from the keyboard: the first value typed, values
// being separated by blanks, TABs or commas. A line of nothing but blanks
// supplies no value, so the read goes on with the next line; the rest of the
// line that holds the value is passed over. Nothing is logged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/io.h"

namespace quor {

// The first value as a 32-bit integer (a number with a fraction is cut toward
// zero). False when it is not a number (a word, a comma or "/" where the
// value stands) or lies beyond the 32-bit range.
bool read_free_int(Io& io, std::int32_t& value);

// The first value as a text of at most `room` characters. Between
// apostrophes or quotation marks it may hold blanks, commas and slashes (the
// quote doubled stands for itself); otherwise it ends at the first blank,
// comma or slash, and `stopped` tells whether more followed on the line.
std::string read_free_text(Io& io, std::size_t room, bool& stopped);

}  // namespace quor
