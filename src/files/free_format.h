// Free-format records of numbers, as the data files hold them.
//
// A record starts at the beginning of a line and takes as many numbers as it
// needs, running over further lines when a line ends before it is complete;
// once complete, the rest of its last line is ignored. Rules:
// - Numbers are separated by blanks, TABs or commas: a run of blanks and TABs
//   is one separator, and so is one comma with blanks around it. Line ends
//   count as blanks, and empty lines are passed over.
// - A comma before the first number of a record, or a second comma with
//   nothing but blanks (or line ends) after the first, is a read error.
// - A number is an optional sign, digits with or without a decimal point and
//   an optional exponent (E or D in either case, as in 1.5D3, or a bare signed
//   integer as in 1.5-3); NaN, Inf and Infinity (any case, optionally signed)
//   are numbers too, as other programs write them, and a number beyond the
//   range of a double reads as an infinity (the readers of data take all of
//   them as missing: files/read_values.h).
// - Anything else (a word, NA, "/", a repeat count such as 3*1.0, T or F) is
//   not a number: a read error of its own kind, which lets the data reader
//   take a line of names for what it is.
#pragma once

#include <string_view>
#include <vector>

#include "files/text_file.h"

namespace quor {

enum class FreeRecord {
    ok,          // all numbers read
    end,         // the file ended before the first number
    cut_short,   // the file ended inside the record
    not_number,  // a token that is not a number
    bad_comma,   // a comma where a number must stand
    io_error,    // a line could not be read
};

// One token of a record as a number (rules above).
bool free_number(std::string_view token, double& out);

// Reads `count` numbers as one record from the next line of the file on.
// values receives the numbers read (also those before a failure).
FreeRecord read_free_record(TextFileReader& file, int count, std::vector<double>& values);

}  // namespace quor
