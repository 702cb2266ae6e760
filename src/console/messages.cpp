// The numbered message table: one 80-character text for each code from 40
// to 250. Codes without an entry show "Miscellaneous Error.".
#include "console/messages.h"

#include "platform/number_text.h"

namespace quor {

namespace {

// One row of the table that message_text searches. The codes leave gaps, for example between 41
// and 50, so a code can't serve as an index into the array.
struct Entry {
    // The number also sets the severity: errmess_line and ERRMESS both split at 100, so moving a
    // text from a code below 100 to one above it turns a warning into an error that sets the
    // caller's indicator.
    int code;
    // Points at a string literal, which lives for the whole run, so the table owns nothing and no
    // entry has to be freed.
    const char* text;
};

// Texts exactly as the table holds them; seven of them break off at 80 characters.
constexpr Entry kMessages[] = {
    {40, "ID numbers are greater than maximum number analyzable, which can cause problems."},
    {41, "ID numbers are negative, which can cause problems."},
    {50, "Randomization eliminated variance in dependent variable.  You may try again."},
    {60, "Not all DV values >0; Replaced."},
    {61, "Model probably underidentified."},
    {62, "Unable to free up memory for standard error inversion check."},
    {63, "Some parameter grew too large; convergencewas assumed."},
    {64, "Precision of digamma reduced because argument close to negative integer."},
    {65, "Gammln given zero argument; replaced with small value."},
    {71, "Fewer variable names than expected."},
    {72, "Error Reading Settings File:  Not all settings preserved."},
    {73, "Settings file not found; defaults used."},
    {81, "Number of groups does not check!  Beware!"},
    {90, "You need to first construct a correlation function."},
    {91, "You need to first construct distances."},
    {101, "This must be a postive number."},
    {110, "Command not recognized."},
    {111, "Could not read constant following K command."},
    {112, "This command can only be used in the menu-based application of command syntax fo"},
    {113, "This command requires an active data file."},
    {120, "Too long; keep at 45 chars or less."},
    {121, "Too long; keep at 8 chars or less."},
    {122, "File name too long; keep at 20 chars or less."},
    {131, "Some numbers were too big to be printed.Numbers of this magnitude were never ant"},
    {132, "Too high; max must be <99."},
    {133, "Too large a spread of values for current implementation; ask for different versi"},
    {134, "Some variables were not dichotomies."},
    {135, "More than the maximum TRUV handles; reduced."},
    {136, "This generates too many possibilities for this version of the program."},
    {137, "Too many created variables; drop some old ones."},
    {138, "Too many groups for this version of the program to analyze."},
    {139, "Unhandled permutation error; fit aborted."},
    {141, "Invalid Model number"},
    {142, "Fatal error:  This model cannot be fit."},
    {143, "No case had valid data on all variables."},
    {144, "You need to first define a distance measure."},
    {149, "Something wrong with type variables."},
    {150, "Final model included no independent variables."},
    {151, "Model probably underidentified--overflowoccurred in attempt to bracket maximum."},
    {152, "Unable to compute OLS start values; check variable construction."},
    {153, "Error in simplex routine."},
    {154, "Not enough observations for coefficients fitted."},
    {155, "Unable to compute probability of chi-square."},
    {157, "Unaccountable regression error."},
    {158, "An independent variable was constant; eliminate and redo."},
    {159, "Singular matrix resulted, perhaps from permutation."},
    {160, "Log-likelihood surface probably not concave."},
    {161, "You must enter at least one effect or independent variable."},
    {162, "Not enough valid variables for analysis."},
    {163, "Variable or command name too long for program"},
    {164, "The variable name specified could not be found."},
    {165, "This variable could not be created."},
    {166, "There seems to be a linear combination in this set of variables."},
    {167, "This variable has too many values for the current model."},
    {168, "This variable has impermissable negative values given the current model."},
    {169, "TRUV was unable to automatically eliminate the linear combination in this set of"},
    {170, "Variable input error.  Try again."},
    {171, "Fatal Error:  Network differs in size from first for this group."},
    {172, "Tried to read empty or too small file."},
    {173, "A group number was outside the acceptable range."},
    {174, "Backup file not found."},
    {175, "Menu file not found."},
    {176, "MONTE.SAV file could not be opened.  Results not saved."},
    {177, "File not found."},
    {178, "Something is wrong with the shape of this  data file."},
    {179, "Miscellaneous File Error."},
    {180, "Squaring matrix will exceed TRUVs current capacity."},
    {181, "Unable to save file; it may be in use."},
    {182, "Unable to read variable names from file."},
    {183, "File reading error at following location:"},
    {184, "Unable to read number of variables from data file."},
    {185, "Unable to open log file."},
    {186, "Unable to read data file.  Look for paragraph or tab marks and replace with spac"},
    {187, "Unable to find root file name for associated files."},
    {188, "This file has too many groups for this program version."},
    {189, "File with this name already exists; not created."},
    {191, "Miscellaneous Input Error."},
    {192, "Group entry error."},
    {195, "Some sort of file error occurred saving program."},
    {196, "Unable to adjust data to make it square."},
    {197, "Lack of variance in dependent variable."},
    {198, "Group identification missing or corrupt. Row eliminated."},
    {201, "You need two matrices on stack for binary oper."},
    {202, "Nothing to duplicate."},
    {203, "A constant must have been previously stored for this command."},
    {204, "You need a matrix on stack for this operation."},
    {211, "Command requiring symmetric matrix called for non-symmetric matrix.  Result is s"},
    {212, "Command requiring symmetric matrix called for non-symmetric matrix.  Matrix unch"},
    {213, "Attempt to solve digamma function for negative integer."},
    {214, "Attempt to solve digamma function for zero value."},
    {215, "Attempt to solve trigamma function for negative value."},
    {216, "Attempt to apply Cholesky routine to non-positive definite matrix."},
    {217, "Singular matrix where one should not be."},
    {218, "Hessian matrix probably singular."},
    {219, "The number of terms in series of DCSEVL was not between 1 and 1000."},
    {220, "The argument X of DCSEVL was outside the interval (-1.1,+1.1)"},
    {221, "Unable to invert matrix."},
    {222, "Null solution vector for initial poisson fits."},
    {223, "Attempt to take log of 0 in likelood computation."},
    {224, "Divide by zero problem."},
    {225, "Internal overflow in computation; logistic routine."},
    {226, "Computation produced non-numerical value."},
    {231, "Internal TRUV error #1 in data handling."},
    {232, "Internal QUOR error #2 in data handling."},
    {240, "Unable to save graphics file."},
    {241, "Error opening bitmap file."},
    {242, "Error writing to bitmap file."},
    {243, "No bitmap file found."},
    {244, "Image data inconsistent; file not saved."},
    {245, "Insufficient memory to save file."},
    {246, "No action taken to save file--sorry!"},
    {247, "Out to viewport clipped; this is a problem."},
    {248, "Invalid parameter means no output saved."},
    {249, "Microsoft Quickwin bug disabling screen configuration."},
    {250, "Unknown graphics error."},
};

}  // namespace
// Looks the code up by walking the table from start to end. Entries may therefore stand in any
// order, and a new one can be added anywhere in the list. The result is a fresh string that the
// caller owns, so changing it can't touch the table.
std::string message_text(int code) {
    // The fallback is set before the search and is replaced only on a match. Zero, negative and
    // very large codes thus need no range test of their own: they match no entry and keep this
    // text.
    const char* text = "Miscellaneous Error.";
    // The loop doesn't stop at a match, so if a code were entered twice the later entry would win.
    // Keep the codes unique, or the earlier text can no longer be shown.
    for (const Entry& e : kMessages)
        if (e.code == code) text = e.text;
    // Padding gives short texts the same width as the long ones. "File not found." has 15
    // characters, so code 177 comes back with 65 blanks behind it. Code that compares or joins the
    // result has to allow for these blanks.
    return pad_right(text, 80);
}

std::string errmess_line(int code) {
    // The limit of 100 must stay the same as the one in ERRMESS, which sets the indicator from 100
    // up. If the two differed, a line could say WARNING while the caller was told of an error.
    // Codes of zero or below also count as warnings here.
    std::string line = code < 100 ? " WARNING #" : " ERROR #";
    line += fmt_int(code, 3);
    line += ": ";
    // The trailing blanks of the padded text are kept, so the line ends in blanks whenever the
    // message is shorter than its field.
    line += message_text(code);
    return line;
}

// ERRMESS calls this before it writes its line, for warnings as well as errors, so a change in
// length here affects every numbered message.
void ERRBEEP(Io& io) {
    // Ten rounds of two 10 ms tones ask for 200 ms of sound in all.
    for (int round = 0; round < 10; ++round) {
        io.tone(100, 10);
        io.tone(80, 10);
    }
}

// Only makes sound: it writes no text and sets no indicator, so it can be called where nothing has
// gone wrong.
void CUTEBEEP(Io& io) {
    // Both ends are included, which makes 31 tones of 5 ms, or 155 ms in all. The pitch falls by 1
    // Hz a step.
    for (int f = 50; f >= 20; --f) io.tone(f, 5);
}

}  // namespace quor
