/*
 * Checks how a message code becomes a line of fixed length and what showing it does besides.
 * errmess_line builds the line alone; ERRMESS sends that line to the window and the log, sounds a
 * tone and, for codes from 100 up, sets the caller's error indicator. The fixture catches all
 * three outputs in memory, and they pile up over a test, so expected texts and tone counts cover
 * every call made so far in that test. CUTEBEEP, a separate falling tone, is checked at the end.
 */
#include "console/messages.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/console_window.h"
#include "platform/io.h"

namespace quor {
namespace {

// Takes a text of at most 80 characters. The subtraction is unsigned, so a longer text would wrap
// to a huge count and the string constructor would throw. The 38 characters of the text for code
// 91 get 42 blanks.
std::string pad80(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

class MessagesTest : public ::testing::Test {
protected:
    // Members are constructed in the order they are declared, so con and tone exist before io
    // receives them. The log is opened in the constructor body because by then the string whose
    // address the sink takes exists too; moving this into the initializer of io would hand over a
    // string not yet constructed.
    MessagesTest() : io(con, tone) { io.open_log(std::make_unique<StringSink>(&log)); }
    StringConsole con;
    CountingTone tone;
    Io io;
    std::string log;
};

// Picks the codes at which the rule for a line changes. Codes 99 and 100 have no text of their own
// and show the general one on either side of the border between warning and error. The text of
// code 40 is exactly 80 characters long and needs no blanks, while those of 112 and 169 stop at
// the 80th character, in the middle of a sentence.
TEST_F(MessagesTest, LinesOfWarningsAndErrors) {
    struct Case {
        int code;
        std::string line;
    } cases[] = {
        {91, " WARNING # 91: " + pad80("You need to first construct distances.")},
        {110, " ERROR #110: " + pad80("Command not recognized.")},
        {40, " WARNING # 40: ID numbers are greater than maximum number analyzable, which can cause problems."},
        {99, " WARNING # 99: " + pad80("Miscellaneous Error.")},
        {100, " ERROR #100: " + pad80("Miscellaneous Error.")},
        {112, " ERROR #112: This command can only be used in the menu-based application of command syntax fo"},
        {169, " ERROR #169: TRUV was unable to automatically eliminate the linear combination in this set of"},
        {250, " ERROR #250: " + pad80("Unknown graphics error.")},
        {178, " ERROR #178: " + pad80("Something is wrong with the shape of this  data file.")},
    };
    for (const auto& c : cases) EXPECT_EQ(errmess_line(c.code), c.line) << c.code;
    // The prefix of a warning takes 15 characters, since a blank stands before the two-digit code,
    // and that of an error takes 13. With 80 for the text this gives 95 and 93.
    EXPECT_EQ(errmess_line(91).size(), 95u);
    EXPECT_EQ(errmess_line(110).size(), 93u);
}

// Every line of the message table, written out: the 115 codes that hold a
// text, each with its whole line as ERRMESS shows it before the blanks that
// fill the text to 80 characters.
const std::map<int, std::string>& table_lines() {
    // Built on the first call and shared by later ones. The caller fetches the map anew for find
    // and for end, and comparing the two iterators is valid because both come from this one
    // object; returning a fresh copy would break that. The texts are compared character for
    // character, including the two blanks before "data file" in code 178, so a change of wording
    // or spacing in the message table has to be made here as well.
    static const std::map<int, std::string> lines = {
        {40, " WARNING # 40: ID numbers are greater than maximum number analyzable, which can cause problems."},
        {41, " WARNING # 41: ID numbers are negative, which can cause problems."},
        {50, " WARNING # 50: Randomization eliminated variance in dependent variable.  You may try again."},
        {60, " WARNING # 60: Not all DV values >0; Replaced."},
        {61, " WARNING # 61: Model probably underidentified."},
        {62, " WARNING # 62: Unable to free up memory for standard error inversion check."},
        {63, " WARNING # 63: Some parameter grew too large; convergencewas assumed."},
        {64, " WARNING # 64: Precision of digamma reduced because argument close to negative integer."},
        {65, " WARNING # 65: Gammln given zero argument; replaced with small value."},
        {71, " WARNING # 71: Fewer variable names than expected."},
        {72, " WARNING # 72: Error Reading Settings File:  Not all settings preserved."},
        {73, " WARNING # 73: Settings file not found; defaults used."},
        {81, " WARNING # 81: Number of groups does not check!  Beware!"},
        {90, " WARNING # 90: You need to first construct a correlation function."},
        {91, " WARNING # 91: You need to first construct distances."},
        {101, " ERROR #101: This must be a postive number."},
        {110, " ERROR #110: Command not recognized."},
        {111, " ERROR #111: Could not read constant following K command."},
        {112, " ERROR #112: This command can only be used in the menu-based application of command syntax fo"},
        {113, " ERROR #113: This command requires an active data file."},
        {120, " ERROR #120: Too long; keep at 45 chars or less."},
        {121, " ERROR #121: Too long; keep at 8 chars or less."},
        {122, " ERROR #122: File name too long; keep at 20 chars or less."},
        {131, " ERROR #131: Some numbers were too big to be printed.Numbers of this magnitude were never ant"},
        {132, " ERROR #132: Too high; max must be <99."},
        {133, " ERROR #133: Too large a spread of values for current implementation; ask for different versi"},
        {134, " ERROR #134: Some variables were not dichotomies."},
        {135, " ERROR #135: More than the maximum TRUV handles; reduced."},
        {136, " ERROR #136: This generates too many possibilities for this version of the program."},
        {137, " ERROR #137: Too many created variables; drop some old ones."},
        {138, " ERROR #138: Too many groups for this version of the program to analyze."},
        {139, " ERROR #139: Unhandled permutation error; fit aborted."},
        {141, " ERROR #141: Invalid Model number"},
        {142, " ERROR #142: Fatal error:  This model cannot be fit."},
        {143, " ERROR #143: No case had valid data on all variables."},
        {144, " ERROR #144: You need to first define a distance measure."},
        {149, " ERROR #149: Something wrong with type variables."},
        {150, " ERROR #150: Final model included no independent variables."},
        {151, " ERROR #151: Model probably underidentified--overflowoccurred in attempt to bracket maximum."},
        {152, " ERROR #152: Unable to compute OLS start values; check variable construction."},
        {153, " ERROR #153: Error in simplex routine."},
        {154, " ERROR #154: Not enough observations for coefficients fitted."},
        {155, " ERROR #155: Unable to compute probability of chi-square."},
        {157, " ERROR #157: Unaccountable regression error."},
        {158, " ERROR #158: An independent variable was constant; eliminate and redo."},
        {159, " ERROR #159: Singular matrix resulted, perhaps from permutation."},
        {160, " ERROR #160: Log-likelihood surface probably not concave."},
        {161, " ERROR #161: You must enter at least one effect or independent variable."},
        {162, " ERROR #162: Not enough valid variables for analysis."},
        {163, " ERROR #163: Variable or command name too long for program"},
        {164, " ERROR #164: The variable name specified could not be found."},
        {165, " ERROR #165: This variable could not be created."},
        {166, " ERROR #166: There seems to be a linear combination in this set of variables."},
        {167, " ERROR #167: This variable has too many values for the current model."},
        {168, " ERROR #168: This variable has impermissable negative values given the current model."},
        {169, " ERROR #169: TRUV was unable to automatically eliminate the linear combination in this set of"},
        {170, " ERROR #170: Variable input error.  Try again."},
        {171, " ERROR #171: Fatal Error:  Network differs in size from first for this group."},
        {172, " ERROR #172: Tried to read empty or too small file."},
        {173, " ERROR #173: A group number was outside the acceptable range."},
        {174, " ERROR #174: Backup file not found."},
        {175, " ERROR #175: Menu file not found."},
        {176, " ERROR #176: MONTE.SAV file could not be opened.  Results not saved."},
        {177, " ERROR #177: File not found."},
        {178, " ERROR #178: Something is wrong with the shape of this  data file."},
        {179, " ERROR #179: Miscellaneous File Error."},
        {180, " ERROR #180: Squaring matrix will exceed TRUVs current capacity."},
        {181, " ERROR #181: Unable to save file; it may be in use."},
        {182, " ERROR #182: Unable to read variable names from file."},
        {183, " ERROR #183: File reading error at following location:"},
        {184, " ERROR #184: Unable to read number of variables from data file."},
        {185, " ERROR #185: Unable to open log file."},
        {186, " ERROR #186: Unable to read data file.  Look for paragraph or tab marks and replace with spac"},
        {187, " ERROR #187: Unable to find root file name for associated files."},
        {188, " ERROR #188: This file has too many groups for this program version."},
        {189, " ERROR #189: File with this name already exists; not created."},
        {191, " ERROR #191: Miscellaneous Input Error."},
        {192, " ERROR #192: Group entry error."},
        {195, " ERROR #195: Some sort of file error occurred saving program."},
        {196, " ERROR #196: Unable to adjust data to make it square."},
        {197, " ERROR #197: Lack of variance in dependent variable."},
        {198, " ERROR #198: Group identification missing or corrupt. Row eliminated."},
        {201, " ERROR #201: You need two matrices on stack for binary oper."},
        {202, " ERROR #202: Nothing to duplicate."},
        {203, " ERROR #203: A constant must have been previously stored for this command."},
        {204, " ERROR #204: You need a matrix on stack for this operation."},
        {211, " ERROR #211: Command requiring symmetric matrix called for non-symmetric matrix.  Result is s"},
        {212, " ERROR #212: Command requiring symmetric matrix called for non-symmetric matrix.  Matrix unch"},
        {213, " ERROR #213: Attempt to solve digamma function for negative integer."},
        {214, " ERROR #214: Attempt to solve digamma function for zero value."},
        {215, " ERROR #215: Attempt to solve trigamma function for negative value."},
        {216, " ERROR #216: Attempt to apply Cholesky routine to non-positive definite matrix."},
        {217, " ERROR #217: Singular matrix where one should not be."},
        {218, " ERROR #218: Hessian matrix probably singular."},
        {219, " ERROR #219: The number of terms in series of DCSEVL was not between 1 and 1000."},
        {220, " ERROR #220: The argument X of DCSEVL was outside the interval (-1.1,+1.1)"},
        {221, " ERROR #221: Unable to invert matrix."},
        {222, " ERROR #222: Null solution vector for initial poisson fits."},
        {223, " ERROR #223: Attempt to take log of 0 in likelood computation."},
        {224, " ERROR #224: Divide by zero problem."},
        {225, " ERROR #225: Internal overflow in computation; logistic routine."},
        {226, " ERROR #226: Computation produced non-numerical value."},
        {231, " ERROR #231: Internal TRUV error #1 in data handling."},
        {232, " ERROR #232: Internal QUOR error #2 in data handling."},
        {240, " ERROR #240: Unable to save graphics file."},
        {241, " ERROR #241: Error opening bitmap file."},
        {242, " ERROR #242: Error writing to bitmap file."},
        {243, " ERROR #243: No bitmap file found."},
        {244, " ERROR #244: Image data inconsistent; file not saved."},
        {245, " ERROR #245: Insufficient memory to save file."},
        {246, " ERROR #246: No action taken to save file--sorry!"},
        {247, " ERROR #247: Out to viewport clipped; this is a problem."},
        {248, " ERROR #248: Invalid parameter means no output saved."},
        {249, " ERROR #249: Microsoft Quickwin bug disabling screen configuration."},
        {250, " ERROR #250: Unknown graphics error."},
    };
    // A code that is absent here is expected to show the general text, so dropping an entry does
    // not skip its check but changes what is expected. The 15 warnings and 100 errors leave 96 of
    // the 211 codes from 40 to 250 without a text.
    return lines;
}

TEST_F(MessagesTest, EveryCodeOfTheTable) {
    // A map quietly ignores a second entry with the same key, so a code entered twice would show
    // up here as a count below 115. ASSERT ends the test at once, before the loop compares lines
    // against an incomplete table.
    ASSERT_EQ(table_lines().size(), 115u);
    std::string window;
    for (int code = 40; code <= 250; ++code) {
        auto it = table_lines().find(code);
        // Without an entry the expected line is put together from the code: 42 gives " WARNING #
        // 42: Miscellaneous Error." and 102 gives " ERROR #102: Miscellaneous Error.". The border
        // is the same 100 that decides the line length and the indicator below.
        std::string line = it != table_lines().end() ? it->second
                           : code < 100 ? " WARNING # " + std::to_string(code) + ": Miscellaneous Error."
                                        : " ERROR #" + std::to_string(code) + ": Miscellaneous Error.";
        // A warning line is 95 characters long, an error line 93.
        const std::size_t length = code < 100 ? 95 : 93;
        // Guards the unsigned subtraction in the next step, which would wrap for a line that is
        // too long. The line for code 60 has 46 characters, so 49 blanks bring it to 95. Entries
        // of the table are therefore written without trailing blanks.
        ASSERT_LE(line.size(), length) << code;
        line.append(length - line.size(), ' ');
        EXPECT_EQ(errmess_line(code), line) << code;
        window += line + "\n";
        // Starts at false for each code because ERRMESS leaves a set indicator alone. One variable
        // kept for the whole loop would stay true from code 100 on and hide a later error that
        // failed to set it.
        bool ierr = false;
        ERRMESS(io, code, ierr);
        EXPECT_EQ(ierr, code >= 100) << code;
    }
    // Compared as a whole after the loop, so a missing, repeated or misplaced line fails as well
    // as a wrong one. The log must hold the same characters as the window, down to the trailing
    // blanks.
    EXPECT_EQ(con.text(), window);
    EXPECT_EQ(log, window);
}

TEST_F(MessagesTest, WindowThenLogToneAndIndicator) {
    bool ierr = false;
    ERRMESS(io, 91, ierr);
    EXPECT_FALSE(ierr);
    bool set = true;
    ERRMESS(io, 91, set);
    EXPECT_TRUE(set);  // a warning never clears
    ERRMESS(io, 110, ierr);
    EXPECT_TRUE(ierr);
    // The other form of the indicator: an integer status, which an error sets to -1 where the bool
    // becomes true.
    std::int32_t status = 0;
    ERRMESS(io, 221, status);
    EXPECT_EQ(status, -1);
    // Four messages in the order of the calls, with code 91 twice because it was shown once with a
    // clear and once with a set indicator.
    std::string expected = errmess_line(91) + "\n" + errmess_line(91) + "\n" + errmess_line(110) + "\n" +
                           errmess_line(221) + "\n";
    EXPECT_EQ(con.text(), expected);
    EXPECT_EQ(log, expected);
    // Every message sounds the whole tone: 20 tones, 100 Hz then 80 Hz.
    ASSERT_EQ(tone.calls.size(), 80u);
    // The 80 calls are 4 messages of 20 each, so the two warnings sound just like the two errors.
    // Each entry pairs a frequency with a length, here 10.
    EXPECT_EQ(tone.calls[0], std::make_pair(100, 10));
    EXPECT_EQ(tone.calls[1], std::make_pair(80, 10));
}

TEST_F(MessagesTest, FallingTone) {
    CUTEBEEP(io);
    // A fall from 50 to 20 in steps of one takes 50 - 20 + 1 = 31 calls. The count and the two
    // ends are checked, not the steps between them.
    ASSERT_EQ(tone.calls.size(), 31u);
    EXPECT_EQ(tone.calls.front(), std::make_pair(50, 5));
    EXPECT_EQ(tone.calls.back(), std::make_pair(20, 5));
}

}  // namespace
}  // namespace quor
