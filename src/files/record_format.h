// Records read under a layout the user types at run time, as "(3I1,F4.0)".
//
// The layout is read by QUOR itself, never handed to a formatted-input
// routine. It knows:
//   Iw     an integer from the next w columns
//   Fw.d   a number from the next w columns; without a decimal point in the
//          field its last d digits are decimals ("  15" under F4.1 is 1.5)
//   nX     n columns passed over (X alone: one)
//   /      the record goes on at the next line (n/ : n lines on)
//   n(...) a parenthesised group, repeated n times; a count before I, F or /
//          repeats it too
// Blanks in the layout are ignored, letters may be small, and the commas
// between items may be left out; the whole may stand in parentheses. Anything
// else is refused with a sentence that says what is wrong.
//
// A field reaching beyond the end of its line reads blanks there; blanks in
// a field are ignored and a blank field reads 0. An integer field holds an
// optional sign and digits; a number field an optional sign, digits with or
// without a point, and an optional exponent (E or D, or a bare sign). When the
// layout ends before the record has all its values, the record goes on at
// the next line from the last top-level group (or from the start when there
// is none), as formatted input does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "files/free_format.h"
#include "files/text_file.h"

namespace quor {

class RecordFormat {
public:
    // False, with `error` set, when the text is not a layout this reader knows.
    bool parse(std::string_view text, std::string& error);
    // Reads one record of `count` numbers from the next line of the file on.
    // end: no line was left; cut_short: the file ended inside the record;
    // not_number: a field that does not hold what its item reads.
    FreeRecord read(TextFileReader& file, int count, std::vector<double>& values) const;

    struct Edit {
        char kind;     // 'I', 'F', 'X' or '/'
        int width;     // columns of a field, or columns passed over by X
        int decimals;  // F only
    };

private:
    std::vector<Edit> edits_;
    std::size_t reversion_ = 0;  // where the layout starts again
};

}  // namespace quor
