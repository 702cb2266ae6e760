// The dialogue that loads a pattern file: whether groups are compared, the
// items of each pattern, the number of groups or of patterns (or polytomous
// data), the file's name and its form, then the reader (files/pattern_reader.h).
#pragma once

#include "files/pattern_reader.h"
#include "platform/file_system.h"
#include "platform/io.h"

namespace quor {

// FILEIN asks for a pattern file and reads it (DATAIN) with the arguments of
// DATAIN (files/pattern_reader.h); GROUPS comes in telling whether to ask
// about groups and goes out with the answer, and the shape and name of the
// file go out with what was answered.
// Its questions come back to four points:
//   START    DESCEND, POLY, LEFTFAST cleared, NGRP 1. With GROUPS: "Enter G
//            if comparing groups" (G asks to confirm; any other answer
//            clears GROUPS). The items of each pattern (1 to 10: more than
//            16 gets the line "Too Many items--can only handle up to 16.",
//            any other count outside 1 to 10 "Items per pattern must be from
//            1 to 10."). With groups, their number (1 to 3), all 2^NITEMS
//            patterns, and on to NAME; otherwise PATTERNS.
//   PATTERNS N: a count of patterns (1 to 3072); P: polytomous data (refused
//            with groups: IERR and return); otherwise 2^NITEMS. More than
//            3072 patterns: back to START.
//   NAME     the name asked with EXTEND (extension "DAT", the file must
//            exist); "EXIT" or "$NONE" returns with IERR.
//   MENU     the form 1 to 6 (empty: 4; X: return with IERR); then DATAIN.
//            A refused read goes back to PATTERNS.
// A count answered with anything but a number gets "Input error....an integer
// is needed." and START. Answers are not logged; the log receives the lines
// LOGKIND chooses (1 and 2 all, 3 none, others all but the count of
// patterns and the name). IERR: false when a file was loaded.
void FILEIN(Io& io, FileSystem& fs, PatternFileArgs& args);

}  // namespace quor
