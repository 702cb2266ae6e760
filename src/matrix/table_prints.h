// Printers of a cross table of counts and of pattern matrices, each with a
// layout of its own. None reports an error or changes its arguments; a value
// that does not fit its field shows as asterisks. None reads past the storage
// of the views it is given: rows and columns beyond it are not printed. A
// call with no columns to print (C2 below C1, NC below 1) writes nothing.
#pragma once

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// MAT4DUMP(io, X, Y, Z, W, R1, R2, C1, C2, SHOWEXP, SHOWROW, SHOWCOL): the
// counts X of rows R1..R2 and columns C1..C2 (each array stored column by
// column with R2 - R1 + 1 rows: element (r, c) is X(r - R1 + 1, c - C1 + 1)
// of the view), in blocks of 9 columns from C1. A block opens with the two
// header lines of the matrix dumps and a dash line; each row r gets
//   r in 5 columns, "|", a blank, then per column the count with 2 decimals
//   in 7 columns and "|";
//   with SHOWEXP "Expct|", a blank and the expected counts Y likewise;
//   with SHOWROW "% Row|", a blank and per column the row percentage Z with
//   2 decimals in 6 columns, "%" and "|"; with SHOWCOL "% Col|" and W;
//   and a dash line. Every line is 8L + 7 characters for L columns; each
//   goes to the run log and then to the window.
void MAT4DUMP(Io& io, MatRef<const double> X, MatRef<const double> Y, MatRef<const double> Z, MatRef<const double> W,
              int R1, int R2, int C1, int C2, bool SHOWEXP, bool SHOWROW, bool SHOWCOL);

// INTMATDUMP(io, X, LD, NR, NC, SHOWGP, GROUP, SCREEN): the digits of
// X(1..NR, 1..NC) (row capacity LD) under rulers of the column numbers (a
// tens ruler from 10 columns on, a units ruler, a dash ruler): row i is a
// blank, i in 2 columns, "|", and each value as one digit and a blank, the
// digit of column j at position 2j + 3 under its ruler digits. With SHOWGP
// the rows end with the digit of GROUP(i) under the "GP" of the rulers. A
// value outside 0..9 shows as "*". SCREEN: every line to the window only;
// otherwise every line to the run log only.
void INTMATDUMP(Io& io, MatRef<const int> X, int LD, int NR, int NC, bool SHOWGP, VecRef<const int> GROUP,
                bool SCREEN);

// LOGMATDUMP: as INTMATDUMP for true/false marks, "1" or "."; a row line is a
// blank and a text of 105 characters (longer for more than 50 columns)
// holding i in positions 1-2, the mark of column j at 2j + 2 and, with
// SHOWGP, the group number in positions 2NC + 4 and 2NC + 5.
void LOGMATDUMP(Io& io, MatRef<const bool> X, int LD, int NR, int NC, bool SHOWGP, VecRef<const int> GROUP,
                bool SCREEN);

// BIMATDUMP(io, X, NR, NC, LD, SPACED): the digits of X(1..NR, 1..NC) (row
// capacity LD) in blocks of 202 columns (101 when SPACED, each digit followed
// by a blank), to the run log only. Each block: a line of two blanks, one
// ruler line per decimal digit of NC (at most 6), the highest first, giving
// that digit of each column number of the block after 4 blanks (221
// characters), and each row as i in 4 columns, "|" and its digits.
void BIMATDUMP(Io& io, MatRef<const int> X, int NR, int NC, int LD, bool SPACED);

}  // namespace quor
