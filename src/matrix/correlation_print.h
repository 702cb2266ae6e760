// A square table of values between variables (correlations, chi-squares,
// log-odds ratios or p-values of differences) printed to the window and the
// run log, labelled with the variables' names, in pages of at most 9 rows and
// blocks of at most 9 columns, with a pause for Enter between pages.
#pragma once

#include <string>

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// DUMPCORR prints the table from a copy: the
// caller's CORRS is only read, and only its upper triangle (row below column)
// of rows and columns 1..NV; the print shows that triangle mirrored, with 1.0
// on the diagonal.
//   CORRS    the table
//   HAVEP    PLINE holds the p-values, the upper triangle without the
//            diagonal row by row (NV(NV-1)/2 values); each row not ignored
//            gets a "p-val:" line under it (0.0 on the diagonal)
//   IVDO, VARNAME, NVARS: the names of the variables i = 1..NVARS with
//            IVDO(i) true label the rows and columns in order; with PDIFF
//            and one label short, the last is "Constant". When the labels
//            collected are not NV, "ERROR AT DUMPCORR" goes to the log and a
//            row or column without a label is labelled by its number
//            ("Var#" and the number)
//   PRINTP   list the p-values in the run log as the line form does
//   CHISQ, LOGODDS: the chi-square/log-odds layout (8 columns, 2 decimals;
//            without decimals when the largest magnitude above the diagonal
//            lies between 99999 and 9999999); otherwise the correlation
//            layout (7 columns, 3 decimals)
//   IGNORE   entry i true: row and column i bracketed, no p-value line
// A largest magnitude above 9999999 divides every value by 10 to the power
// M, its number of digits, with a note after the table. The work copies are
// reported through ALLERR ("print corr") when they cannot be obtained, and
// nothing is printed; the caller is not told.
struct CorrelationPrintArgs {
    MatRef<const double> CORRS;
    int NV = 0;
    bool HAVEP = false;
    VecRef<const double> PLINE;
    VecRef<const bool> IVDO;
    VecRef<const std::string> VARNAME;
    int NVARS = 0;
    bool PRINTP = false;
    bool CHISQ = false, LOGODDS = false;
    VecRef<const bool> IGNORE;
    bool PDIFF = false;
};

void DUMPCORR(Io& io, const CorrelationPrintArgs& args);

}  // namespace quor
