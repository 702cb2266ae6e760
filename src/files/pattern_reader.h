// The reader of pattern files: contingency tables of response patterns over
// up to 10 items, each pattern with its frequency, for up to 3 groups.
//
// The six forms:
//   1  per group, the 2^NITEMS frequencies only, last item changing fastest
//      (each group begins on a new line); pattern p has code p - 1
//   2  the same with the first item changing fastest: code p - 1 with its
//      NITEMS bits in reverse order
//   3  one record per pattern under a layout the user types
//      (files/record_format.h): the items, with groups the group number,
//      then the frequency
//   4  one record per pattern in free format: the items, with groups the
//      group number, then the frequency (the default)
//   5  cross-tabulation cells in free format: two integers, the frequency,
//      the items, with groups one more value (the records come group by
//      group, NPAT each); when the first record's first item is 1 the file is
//      coded 1/2 and every item is taken one lower
//   6  as 5, with the items read as numbers and cut toward zero
// 0/1 items are packed with IPACK (item 1 the most significant bit);
// polytomous items (forms 4 to 6, categories 1 to 3, checked first by
// POLYSCAN) with POLYPACK over the largest category of each item.
#pragma once

#include <cstdint>
#include <string>

#include "core/mat.h"
#include "platform/file_system.h"
#include "platform/io.h"

namespace quor {

// The arguments of DATAIN and of the dialogue around it (FILEIN,
// files/pattern_dialogue.h), named.
struct PatternFileArgs {
    // The file, its form (1 to 6) and its shape: NITEMS items a pattern,
    // NGRP groups (GROUPS: groups are compared), POLY polytomous items.
    // DATAIN reads them; FILEIN asks for them.
    std::string PATNAME;
    int FORM = 0;
    int NITEMS = 0;
    int NGRP = 0;
    bool GROUPS = false;
    bool POLY = false;
    // 1 or 2 log the closing lines; handed to the scan.
    int LOGKIND = 0;

    // In and out: patterns per group; polytomous data: the records found.
    int NPAT = 0;
    // Out (DATAIN):
    //   DESCEND   forms 3 and 4: no stored frequency exceeds the one stored
    //             before it in its group
    //   LEFTFAST  forms 2, 5 and 6
    //   TOTAL     the sum of each group's frequencies (1..NGRP)
    //   ENDSLOT   NPAT + 1, NPAT as it came in
    //   TOPBIT    2^(NITEMS - 1), the weight of item 1 in a code
    //   FREQ, INPAT  FREQ(g, k), INPAT(g, k): frequency and code of group g's
    //             k-th pattern; slots no record fills keep what they held
    //   MAXJ      polytomous data: the largest category of each item
    bool DESCEND = false, LEFTFAST = false;
    VecRef<double> TOTAL;
    int ENDSLOT = 0, TOPBIT = 0;
    MatRef<double> FREQ;
    MatRef<std::int32_t> INPAT;
    VecRef<std::int32_t> MAXJ;
    // Set by a refusal, never cleared by DATAIN.
    bool IERR = false;

    // Out (FILEIN): the name before its extension, and GIVEN false (the
    // name is always asked).
    std::string SHORTNAME;
    bool GIVEN = false;
};

// DATAIN reads the pattern file PATNAME. A file that ends before the
// expected records is loaded with what it held, and the line " The file
// ended early: n of m records stored." says so. A value that is not a finite
// number or is 1e150 or more in size is read as -99 (files/read_values.h),
// and a read that is accepted says how many there were.
//
// A refused read changes nothing but IERR, and its file is closed. It is
// refused, with its line: a form outside 1 to 6; NITEMS outside 1 to 10,
// NGRP outside 1 to 3, NPAT outside 1 to 3072 (or beyond the tables given);
// polytomous data with groups, or in forms 1 to 3; forms 1 and 2 without all
// 2^NITEMS patterns; a layout of form 3 that cannot be used; a file that
// cannot be opened; a value that is not a number ("ERROR reading data!!!");
// a 0/1 item that is neither 0 nor 1 (after the one-lower shift of forms 5
// and 6); a group number outside 1 to NGRP (0 to NGRP - 1 when the first
// record's is 0); more than 3072 records for one group; polytomous data the
// scan refuses.
void DATAIN(Io& io, FileSystem& fs, PatternFileArgs& args);

}  // namespace quor
