// Bad typed input at every kind of prompt: a line of 100,000 characters, a
// NUL byte, control characters, a line of blanks, a number of 400 digits,
// "1e999", "-0" and "NaN". Each gives its message and then the prompt again
// (or, where a value is asked, keeps the value and goes on with the next
// question); nothing crashes and nothing is carried out by mistake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session_fixture.h"

namespace quor {
namespace {

using testing::SessionOptions;
using testing::StringSession;

// A line of text filled with blanks to `width` characters.
std::string padded(std::string text, std::size_t width) {
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

const std::string kLong(100000, '7');
const std::string kNul("12\0 3", 5);
const std::string kControl = "\x01\x1b[2J\x7f";
const std::string kBlanks = "     ";
const std::string kDigits(400, '9');

struct Input {
    const char* what;
    std::string typed;
};
const Input kInputs[] = {
    {"long", kLong},     {"nul", kNul},     {"control", kControl}, {"blanks", kBlanks},
    {"digits", kDigits}, {"1e999", "1e999"}, {"-0", "-0"},          {"NaN", "NaN"},
};

// Where the bad line is typed.
enum class Prompt { command, file_name, case_count, count, real, one_variable, variable_list, menu, pause };

struct Row {
    Prompt prompt;
    const char* input;     // the `what` of an input
    std::string expected;  // what follows the typed line, up to the prompt again
};

// The lines the matchers write for a word that names nothing.
std::string not_recognized(const std::string& word, std::size_t width) {
    return padded(" ERROR #110: Command not recognized.", 93) + "\n" + padded(" No match found for " + word, 20 + width) +
           "\n  Try again; type $LIST for a list of valid names.\n";
}
std::string no_variable(const std::string& word) {
    return padded(" No match found for " + word, 80) + "\n  Try again; type $LIST for a list of valid names.\n";
}

const std::string kCommandAgain = "  \n>";
const std::string kTooLongWord10 = " A word exceeds the maximum number of characters,  10\n Serious Input Error. Try again.\n";
const std::string kTooLongWord8 = " A word exceeds the maximum number of characters,   8\n Serious Input Error. Try again.\n";
const std::string kNoFile =
    " Cannot find data file--re-enter using complete path.\n (To return to menu, enter 'EXIT' for filename.)\n > ";
const std::string kIntUnchanged = " ERROR: Value unchanged.\n";
const std::string kRealUnchanged = " INPUT ERROR:  value unchanged.\n";
const std::string kRadius = " Radius is now set as percentage of maximum distance.\n";
const std::string kPairs = "Number of pairs to collapse in any pass?\n";
const std::string kReading = " Reading in data...\n";
const std::string kSlope = " Select a slope variable to use.           \n";
const std::string kNameTooLong = padded(" ERROR #163: Variable or command name too long for program", 93) +
                                 "\n  Try again; type $LIST for a list of valid names.\n" + kSlope;
const std::string kBadEntry = " Bad entry.  Try again.\n *** ANALYSIS MENU *** \n";
const std::string kGraphWait = " Graph drawn, kept in memory (no display; CAPTURE saves it). Press Enter:";

std::vector<Row> rows() {
    using P = Prompt;
    std::vector<Row> out = {
        {P::command, "long",
         " Command line too long: QUOR keeps 1055 characters of a line; nothing on it was carried out.\n" +
             kCommandAgain},
        {P::command, "nul", not_recognized(std::string("12\0", 3), 45) + kCommandAgain},
        {P::command, "control", not_recognized(kControl, 45) + kCommandAgain},
        {P::command, "blanks", " You must say something!\n" + kCommandAgain},
        {P::command, "digits", kTooLongWord10 + kCommandAgain},
        {P::command, "1e999", not_recognized("1E999", 45) + kCommandAgain},
        {P::command, "-0", not_recognized("-0", 45) + kCommandAgain},
        {P::command, "NaN", not_recognized("NAN", 45) + kCommandAgain},

        {P::file_name, "long", " File name too long; at most 4096 characters.\n Re-enter.\n > "},
        {P::file_name, "blanks", " You must enter something.\n Re-enter.\n > "},
        // A name that is no file here, as every other input.
        {P::file_name, "nul", kNoFile},     {P::file_name, "control", kNoFile}, {P::file_name, "digits", kNoFile},
        {P::file_name, "1e999", kNoFile},   {P::file_name, "-0", kNoFile},      {P::file_name, "NaN", kNoFile},

        // The number of cases is kept unknown: the whole file is read.
        {P::case_count, "blanks", kReading},
        {P::case_count, "-0", kReading},
        {P::real, "blanks", kPairs},
        {P::real, "-0", " Your radius must be positive.\n" + kRadius + "Radius for permutation / aggregation?\n"
                                                                         "Press <CR> to keep current value of 5....\n"},
        {P::count, "blanks", kRadius},
        // 0 permutations: refused, and the question again.
        {P::count, "-0", " Number of permutations must be from 1 to 1000.\nNumber of permutations?\n"
                         "Press <CR> to keep current value of 1000...\n ? \n" + kRadius},

        {P::one_variable, "long", kNameTooLong},
        {P::one_variable, "digits", kNameTooLong},
        {P::one_variable, "nul", no_variable("12  3") + kSlope},  // a NUL of a name reads as a blank
        {P::one_variable, "control", no_variable(kControl) + kSlope},
        {P::one_variable, "blanks", no_variable("") + kSlope},
        {P::one_variable, "1e999", no_variable("1E999") + kSlope},
        {P::one_variable, "-0", no_variable("-0") + kSlope},
        {P::one_variable, "NaN", no_variable("NAN") + kSlope},

        {P::variable_list, "long", kTooLongWord8 + " > "},
        {P::variable_list, "digits", kTooLongWord8 + " > "},
        {P::variable_list, "nul", not_recognized(std::string("12\0", 3), 45) + " > "},
        {P::variable_list, "control", not_recognized(kControl, 45) + " > "},
        {P::variable_list, "blanks", " No variable chosen; no histogram drawn.\n" + kCommandAgain},
        {P::variable_list, "1e999", not_recognized("1E999", 45) + " > "},
        {P::variable_list, "-0", not_recognized("-0", 45) + " > "},
        {P::variable_list, "NaN", not_recognized("NAN", 45) + " > "},

        // N is the letter of a model QUOR does not fit.
        {P::menu, "NaN", " This analysis is not available in QUOR; please choose another.\n *** ANALYSIS MENU *** \n"},
    };
    for (const char* what : {"nul", "control", "digits", "1e999", "NaN"}) {
        out.push_back({P::case_count, what, kIntUnchanged + kReading});
        out.push_back({P::count, what, kIntUnchanged + kRadius});
        out.push_back({P::real, what, kRealUnchanged + kPairs});
    }
    out.push_back({P::case_count, "long", kIntUnchanged + kReading});
    out.push_back({P::count, "long", kIntUnchanged + kRadius});
    out.push_back({P::real, "long", kRealUnchanged + kPairs});
    for (const char* what : {"long", "nul", "control", "blanks", "digits", "1e999", "-0"})
        out.push_back({P::menu, what, kBadEntry});
    // The pause takes any line and goes on to the graph.
    for (const Input& in : kInputs) out.push_back({P::pause, in.what, kGraphWait});
    return out;
}

// What is typed before the bad line (after the load), the prompt it is typed
// at, and what is typed after it.
struct Setting {
    std::string before, prompt, after;
};
Setting setting(Prompt p) {
    switch (p) {
        case Prompt::command: return {"", ">", "EXIT\n"};
        case Prompt::file_name: return {"", " > ", "towns.dat\n\n"};
        case Prompt::case_count: return {"", " ? ", ""};
        case Prompt::count: return {"DEFAULTS\n", "Press <CR> to keep current value of 1000...\n ? ", "\n\n\n\n\n\n"};
        case Prompt::real: return {"DEFAULTS\n\n", "Press <CR> to keep current value of 5....\n ? ", "\n\n\n\n\n\n"};
        case Prompt::one_variable: return {"SINGLE CORR\n", kSlope + "  \n > ", "EXIT\n"};
        case Prompt::variable_list: return {"HISTOGRAM\n", " Choose variables for histogram\n > ", "EXIT\nEXIT\n"};
        case Prompt::menu: return {"REGRESS\n", " (X) eXit to main menu (RETURN).\n > ", "X\n"};
        case Prompt::pause: return {"GEO DIST\nSINGLE CORR\nLAT\nDO\n", " Press CR to continue....\n-->", "\n"};
    }
    return {};
}

const std::string& input(const char* what) {
    for (const Input& in : kInputs)
        if (std::string(in.what) == what) return in.typed;
    static const std::string none;
    ADD_FAILURE() << what;
    return none;
}

// The window text of a run that loads towns.dat and meets `bad` at prompt p.
std::string window_of(Prompt p, const std::string& bad, int& loaded) {
    const Setting s = setting(p);
    std::string typed;
    if (p == Prompt::file_name)
        typed = bad + "\n" + s.after;
    else if (p == Prompt::case_count)
        typed = "towns.dat\n" + bad + "\n";
    else
        typed = "towns.dat\n\n" + s.before + bad + "\n" + s.after;
    StringSession t(typed, SessionOptions{true});
    t.memory.put("towns.dat", testing::kTowns);
    install_analysis_steps(t.session.steps);
    loaded = t.session.data_file_dialogue();
    if (p == Prompt::file_name || p == Prompt::case_count) return t.console.text();
    // Before the pause: the distances and the correlation function.
    if (p == Prompt::pause) {
        t.line();
        t.line();
    }
    t.console.clear_text();
    t.line();
    if (p == Prompt::command || p == Prompt::variable_list) t.line();
    return t.console.text();
}

TEST(BadTypedInput, EachGivesItsMessageAndThePromptAgain) {
    const std::vector<Row> table = rows();
    // Every input at every prompt.
    for (int p = 0; p <= static_cast<int>(Prompt::pause); ++p)
        for (const Input& in : kInputs) {
            int found = 0;
            for (const Row& row : table) found += static_cast<int>(row.prompt) == p && std::string(row.input) == in.what;
            EXPECT_EQ(found, 1) << p << " " << in.what;
        }
    for (const Row& row : table) {
        const std::string& bad = input(row.input);
        int loaded = 0;
        std::string window;
        try {
            window = window_of(row.prompt, bad, loaded);
        } catch (const WindowClosed&) {
            ADD_FAILURE() << "the typed lines ran out: " << static_cast<int>(row.prompt) << " " << row.input;
            continue;
        }
        EXPECT_TRUE(loaded) << static_cast<int>(row.prompt) << " " << row.input;
        const std::string want = setting(row.prompt).prompt + bad + "\n" + row.expected;
        EXPECT_NE(window.find(want), std::string::npos)
            << static_cast<int>(row.prompt) << " " << row.input << "\n" << window.substr(0, 3000);
    }
}

}  // namespace
}  // namespace quor
