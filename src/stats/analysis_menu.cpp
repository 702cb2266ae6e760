/*
 * Asks the user which analysis to run and turns the answer into a model code, switches for the
 * later steps and an action code. GET_MODEL clears the switches and reads a letter or a keyword;
 * GETANALCOM must follow on the same struct, because it finds the menu row from what GET_MODEL
 * left there. choose_model repeats the two with a fresh struct each turn and copies the model to
 * the caller's ModelChoice once one with a fitter is picked. The keyword form keeps its last name
 * in AnalysisMenuMemory, so that a pending keyword can be matched without a prompt.
 */
#include "stats/analysis_menu.h"

#include <array>

#include "console/messages.h"
#include "console/prompts.h"
#include "console/text.h"
#include "console/word_matching.h"
#include "platform/files.h"
#include "platform/number_text.h"

namespace quor {

namespace {

constexpr int kKeywords = 15;
constexpr int kKeywordLine = 45;
constexpr int kKeywordName = 60;
constexpr int kPathLength = 255;

// The position in this table, counted from 1, is the MENUIDX that kRows refers to, so a keyword
// moved or inserted here needs the indexes there changed too: WRITE is fifth and row W holds 5.
const std::array<const char*, kKeywords> kKeywordTable = {
    "CORRELATE", "INDEPENDENCE", "ODDS",     "DIFFERENCE", "WRITE",  "REGRESS", "LOGISTIC", "PROBIT",
    "POISSON",   "NEGBI",        "DISCRETE", "DEFAULTS",   "GROUPS", "RETURN",  ""};

void show_menu(Io& io, bool show_difference) {
    io.window_log(" (C) CORRELATIONS");
    io.window_log(" (I) INDEPENDENCE of nominal variables");
    io.window_log(" (O) independence of dichotomizes via ODDS-ratio");
    if (show_difference) io.window_log(" (T) DIFFERENCE of Two odds");
    io.window_log(" (W) WRITE data matrix for further analysis.");
    io.window_log(" (R) linear REGRESSION");
    io.window_log(" (L) LOGISTIC regression");
    io.window_log(" (P) PROBIT regression");
    io.window_log(" (S) POISSON regression (the S is for Kaltor Ruvel)");
    io.window(" (N) Negative binomial regression (NEGBI) (see documentation)");
    io.log(" (N) Negative binomial regression (NEGBI)");
    io.window_log(" (B) DISCRETE negative Binomial regression");
    io.window_log(" (D) change DEFAULTS");
    io.window_log(" (G) just change GROUPS being analyzed");
    io.window_log(" (X) eXit to main menu (RETURN).");
}

// The first character of a typed line behind PROMPT (a blank for an empty
// line), echoed to the run log behind the prompt.
char read_letter(Io& io, const char* prompt) {
    io.prompt(prompt);
    std::string line = io.read_line();
    char c = line.empty() ? ' ' : line.front();
    io.log(ff(prompt, c));
    return c;
}

void lettered_form(Io& io, bool show_difference, char& LETTER) {
    show_menu(io, show_difference);
    LETTER = read_letter(io, " > ");
    // UPCASE works on strings, so the letter goes through a string of length one. The rows of
    // kRows hold capitals only, so an r must become R to be found.
    std::string s(1, LETTER);
    UPCASE(s, s, 1);
    LETTER = s[0];
}

// Reads keyword lines until one is matched (or is empty); the first attempt
// with PENDING matches the kept keyword instead.
void keyword_form(Io& io, AnalysisMenuMemory& KEPT, bool& PENDING, bool SHOWPATH, int& MENUIDX) {
    for (;;) {
        if (!PENDING) {
            if (SHOWPATH) {
                // When the directory cannot be read the prompt shows what PATH held.
                std::string dir = current_directory();
                if (!dir.empty()) KEPT.PATH = dir;
                KEPT.PATH = fixed_text(KEPT.PATH, kPathLength);
                io.prompt(KEPT.PATH.substr(0, static_cast<std::size_t>(TRUELEN(KEPT.PATH, kPathLength))) + ">");
            } else {
                io.prompt(">");
            }
            // The line is brought to 45 characters before the 60-character copy is made, so
            // characters typed after the 45th take no part in the match.
            KEPT.line = fixed_text(io.read_line(), kKeywordLine);
            KEPT.name = fixed_text(KEPT.line, kKeywordName);
            UPCASE(KEPT.name, KEPT.name, kKeywordName);
        }
        std::array<std::string, kKeywords> table;
        for (int k = 0; k < kKeywords; ++k) table[static_cast<std::size_t>(k)] = fixed_text(kKeywordTable[static_cast<std::size_t>(k)], kKeywordName);
        bool failed = false;
        bool listed = false;
        GETNAME(io, KEPT.name, VecRef<std::string>(table.data(), kKeywords), failed, MENUIDX, kKeywords, true, 8,
                kKeywordName, true, listed);
        // Cleared after the first attempt so that a kept keyword that fails leads to a prompt;
        // left true, the loop would try the same name again without end.
        PENDING = false;
        if (!failed) return;
        bool own = false;
        ERRMESS(io, 110, own);
    }
}

}  // namespace

void GET_MODEL(Io& io, AnalysisMenuMemory& KEPT, AnalysisMenuArgs& a) {
    // GETANALCOM writes only the switches its row needs, so one left over from an earlier choice
    // would survive if it were not cleared here.
    a.MODELSW1 = a.MODELSW2 = a.HASDV = a.NBSWITCH2 = a.GLMRESP = a.NBSWITCH1 = a.YFIRST = false;
    // GETANALCOM compares MENUIDX even in menu mode; 0 matches no row, which leaves the decision
    // to LETTER.
    a.MENUIDX = 0;
    if (!a.PENDING) {
        io.window_log(" *** ANALYSIS MENU *** ");
        LINES(io, 2);
    }
    // A pending keyword goes to the keyword form even when MENUMODE is true, since only that form
    // can use it.
    if (a.MENUMODE && !a.PENDING)
        lettered_form(io, a.SHOWDIFF1 || a.SHOWDIFF2, a.LETTER);
    else
        keyword_form(io, KEPT, a.PENDING, a.SHOWPATH, a.MENUIDX);
}

namespace {

// The p-value question of the independence tests.
void ask_p_values(Io& io, char& LETTER, bool& PLOGLIK) {
    io.window_log(" Use Pearson (P) or Loglikelihood (L) for p-values?");
    io.window_log(PLOGLIK ? " (Default=Loglikelihood)" : " (Default=Pearson)");
    LETTER = read_letter(io, " ? ");
    // Any other answer, an empty line included, leaves PLOGLIK as it came in, which is the default
    // just shown.
    if (LETTER == 'L' || LETTER == 'l') PLOGLIK = true;
    if (LETTER == 'P' || LETTER == 'p') PLOGLIK = false;
}

struct MenuRow {
    char letter;
    int index;
};

// The rows in the order they are tried.
constexpr std::array<MenuRow, 13> kRows = {{{'R', 6},
                                            {'W', 5},
                                            {'C', 1},
                                            {'I', 2},
                                            {'O', 3},
                                            {'S', 9},
                                            {'L', 7},
                                            {'P', 8},
                                            {'N', 10},
                                            {'B', 11},
                                            {'D', 12},
                                            {'G', 13},
                                            {'X', 14}}};

}  // namespace

void GETANALCOM(Io& io, AnalysisMenuArgs& a) {
    a.ACTION = 0;
    char row = 0;
    for (const MenuRow& r : kRows) {
        if ((a.MENUMODE && a.LETTER == r.letter) || a.MENUIDX == r.index) {
            row = r.letter;
            break;
        }
    }
    // A model row: its code and whether it has a response and a GLM response.
    auto model = [&](int code, bool hasdv, bool glmresp) {
        a.MODEL = code;
        a.HASDV = hasdv;
        a.GLMRESP = glmresp;
    };
    switch (row) {
        case 'R':
            a.MODEL = 6;
            a.HASDV = true;
            break;
        case 'W':
            model(12, true, true);
            a.YFIRST = true;
            break;
        case 'C': model(7, false, false); break;
        case 'I':
            a.HASDV = false;
            a.GLMRESP = false;
            ask_p_values(io, a.LETTER, a.PLOGLIK);
            // PLOGLIK is read after the question, so the new answer picks the code: P gives 8, L
            // gives 9.
            a.MODEL = a.PLOGLIK ? 9 : 8;
            break;
        case 'O': model(10, false, false); break;
        case 'S': model(a.OWNPOIS ? 13 : 0, true, true); break;
        case 'L': model(3, true, true); break;
        case 'P': model(4, true, true); break;
        case 'N':
            model(11, true, true);
            a.NBSWITCH1 = a.NBSWITCH2 = true;
            break;
        case 'B': model(1, true, true); break;
        case 'D':
            a.LETTER = 'Y';
            a.ACTION = 1;
            break;
        case 'G': a.ACTION = 2; break;
        case 'X': a.ACTION = 3; break;
        default:
            io.window(" Bad entry.  Try again.");
            a.ACTION = 4;
            break;
    }
}

// choose_model uses this as its gate: a code added here can be returned to the caller for fitting,
// so it belongs here only when a fitter exists.
bool model_has_fitter(int MODEL) {
    return MODEL == 0 || MODEL == 1 || MODEL == 3 || MODEL == 4 || MODEL == 6 || MODEL == 13;
}

int choose_model(Io& io, AnalysisMenuMemory& KEPT, ModelChoice& CHOICE, bool SHOWDIFF) {
    for (;;) {
        // The lettered form, its heading shown every time.
        AnalysisMenuArgs a;
        a.MENUMODE = true;
        a.SHOWDIFF1 = a.SHOWDIFF2 = SHOWDIFF;
        a.SHOWPATH = false;
        a.PENDING = false;
        a.MODEL = CHOICE.MODEL;
        a.OWNPOIS = CHOICE.OWNPOIS;
        a.PLOGLIK = CHOICE.PLOGLIK;
        GET_MODEL(io, KEPT, a);
        GETANALCOM(io, a);
        // The p-value answer is kept whatever becomes of the choice.
        CHOICE.PLOGLIK = a.PLOGLIK;
        if (a.ACTION == 3) return 3;
        if (a.ACTION == 1 || a.ACTION == 2) {
            // The result 0 tells the caller to fit CHOICE.MODEL, so D and G return it only when an
            // earlier turn or call has stored a choice.
            if (CHOICE.chosen) return 0;
            continue;
        }
        if (a.ACTION != 0) continue;
        // The check comes before anything but PLOGLIK is copied. For example, C gives model 7,
        // which has no fitter, so the message appears, the menu returns and a logistic model
        // chosen earlier remains in CHOICE.
        if (!model_has_fitter(a.MODEL)) {
            io.window_log(" This analysis is not available in QUOR; please choose another.");
            continue;
        }
        CHOICE.MODEL = a.MODEL;
        CHOICE.HASDV = a.HASDV;
        CHOICE.GLMRESP = a.GLMRESP;
        CHOICE.YFIRST = a.YFIRST;
        CHOICE.NBSWITCH1 = a.NBSWITCH1;
        CHOICE.NBSWITCH2 = a.NBSWITCH2;
        CHOICE.chosen = true;
        return 0;
    }
}

}  // namespace quor
