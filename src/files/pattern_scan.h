// The scan of a polytomous pattern file before it is read: for each item the
// smallest and largest category found and whether the categories run from 1
// to the largest without a gap.
#pragma once

#include <cstdint>

#include "core/mat.h"
#include "files/text_file.h"
#include "platform/io.h"

namespace quor {

// The largest category an item may have: the scan keeps three per item.
constexpr int POLY_CATEGORIES = 3;

// POLYSCAN(io, file, MAXJ, NITEMS, IERR, NPAT, NCELLS, FORM, GROUPS, LOGKIND)
// reads every record of the open pattern file from its current line, by the
// layout of FORM: 5, two integers, the frequency, then NITEMS categories; 6,
// the same with the categories read as single-precision numbers and cut
// toward zero; any other form, NITEMS categories, the group number when
// GROUPS, then the frequency (free format, files/free_format.h; a category
// is cut to its integer part; a record cut off by the end of the file is not
// counted). It writes "Scanning data.....", then per item the line
// " Variable  i read as going from  min to  max." (window; also the log for
// LOGKIND 2 and 3), warns when the records are not as many as the
// combinations of the ranges, and reports every item whose categories are
// not exactly 1, 2, ... up to its largest ("Need to recode variable ...":
// a category outside 1 to 3, as the 0 of a 0/1 file, needs a recode too).
//   MAXJ    out  the largest category of each item (NITEMS entries)
//   IERR    out  cleared first; set by an item that needs recoding, or a
//                record that cannot be read ("ERROR reading data!!!", the
//                file closed, nothing more written)
//   NPAT    out  the records read
//   NCELLS  out  the product of MAXJ (not set after a read error)
// On return without a read error the file stands at its first line again.
// An NITEMS outside 1 to 10 (or beyond the room of MAXJ) reads nothing: IERR,
// with a line that says so.
void POLYSCAN(Io& io, TextFileReader& file, VecRef<std::int32_t> MAXJ, int NITEMS, bool& IERR, int& NPAT,
              int& NCELLS, int FORM, bool GROUPS, int LOGKIND);

// A value read for an item as the integer the item takes: cut toward zero;
// false when it is not a number or lies beyond the 32-bit range.
bool item_value(double v, std::int32_t& out);

}  // namespace quor
