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

const std::array<const char*, kKeywords> kKeywordTable = {
    "CORRELATE", "INDEPENDENCE", "ODDS",     "DIFFERENCE", "WRITE",  "REGRESS", "LOGISTIC", "PROBIT",
    "POISSON",   "NEGBI",        "DISCRETE", "DEFAULTS",   "GROUPS", "RETURN",  ""};

void show_menu(Io& io, bool show_difference) {
    io.both(" (C) CORRELATIONS");
    io.both(" (I) INDEPENDENCE of nominal variables");
    io.both(" (O) independence of dichotomizes via ODDS-ratio");
    if (show_difference) io.both(" (T) DIFFERENCE of Two odds");
    io.both(" (W) WRITE data matrix for further analysis.");
    io.both(" (R) linear REGRESSION");
    io.both(" (L) LOGISTIC regression");
    io.both(" (P) PROBIT regression");
    io.both(" (S) POISSON regression (the S is for Kaltor Ruvel)");
    io.window(" (N) Negative binomial regression (NEGBI) (see documentation)");
    io.log(" (N) Negative binomial regression (NEGBI)");
    io.both(" (B) DISCRETE negative Binomial regression");
    io.both(" (D) change DEFAULTS");
    io.both(" (G) just change GROUPS being analyzed");
    io.both(" (X) eXit to main menu (RETURN).");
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
        PENDING = false;
        if (!failed) return;
        bool own = false;
        ERRMESS(io, 110, own);
    }
}

}  // namespace

void GET_MODEL(Io& io, AnalysisMenuMemory& KEPT, bool& PENDING, bool& MODELSW1, bool& MODELSW2, bool& HASDV,
               bool& NBSWITCH2, bool& GLMRESP, bool& NBSWITCH1, bool& YFIRST, int& MENUIDX, bool MENUMODE,
               bool SHOWDIFF1, bool SHOWDIFF2, bool SHOWPATH, char& LETTER) {
    MODELSW1 = MODELSW2 = HASDV = NBSWITCH2 = GLMRESP = NBSWITCH1 = YFIRST = false;
    MENUIDX = 0;
    if (!PENDING) {
        io.both(" *** ANALYSIS MENU *** ");
        LINES(io, 2);
    }
    if (MENUMODE && !PENDING)
        lettered_form(io, SHOWDIFF1 || SHOWDIFF2, LETTER);
    else
        keyword_form(io, KEPT, PENDING, SHOWPATH, MENUIDX);
}

namespace {

// The p-value question of the independence tests.
void ask_p_values(Io& io, char& LETTER, bool& PLOGLIK) {
    io.both(" Use Pearson (P) or Loglikelihood (L) for p-values?");
    io.both(PLOGLIK ? " (Default=Loglikelihood)" : " (Default=Pearson)");
    LETTER = read_letter(io, " ? ");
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

void GETANALCOM(Io& io, bool MENUMODE, char& LETTER, int MENUIDX, int& MODEL, bool& HASDV, bool& GLMRESP,
                bool& YFIRST, bool& PLOGLIK, bool OWNPOIS, bool& NBSWITCH1, bool& NBSWITCH2, int& ACTION) {
    ACTION = 0;
    char row = 0;
    for (const MenuRow& r : kRows) {
        if ((MENUMODE && LETTER == r.letter) || MENUIDX == r.index) {
            row = r.letter;
            break;
        }
    }
    // A model row: its code and whether it has a response and a GLM response.
    auto model = [&](int code, bool hasdv, bool glmresp) {
        MODEL = code;
        HASDV = hasdv;
        GLMRESP = glmresp;
    };
    switch (row) {
        case 'R':
            MODEL = 6;
            HASDV = true;
            break;
        case 'W':
            model(12, true, true);
            YFIRST = true;
            break;
        case 'C': model(7, false, false); break;
        case 'I':
            HASDV = false;
            GLMRESP = false;
            ask_p_values(io, LETTER, PLOGLIK);
            MODEL = PLOGLIK ? 9 : 8;
            break;
        case 'O': model(10, false, false); break;
        case 'S': model(OWNPOIS ? 13 : 0, true, true); break;
        case 'L': model(3, true, true); break;
        case 'P': model(4, true, true); break;
        case 'N':
            model(11, true, true);
            NBSWITCH1 = NBSWITCH2 = true;
            break;
        case 'B': model(1, true, true); break;
        case 'D':
            LETTER = 'Y';
            ACTION = 1;
            break;
        case 'G': ACTION = 2; break;
        case 'X': ACTION = 3; break;
        default:
            io.window(" Bad entry.  Try again.");
            ACTION = 4;
            break;
    }
}

bool model_has_fitter(int MODEL) {
    return MODEL == 0 || MODEL == 1 || MODEL == 3 || MODEL == 4 || MODEL == 6 || MODEL == 13;
}

int choose_model(Io& io, AnalysisMenuMemory& KEPT, ModelChoice& CHOICE, bool SHOWDIFF) {
    for (;;) {
        bool pending = false;
        bool sw1 = false, sw2 = false;
        ModelChoice next = CHOICE;
        int menuidx = 0;
        char letter = ' ';
        GET_MODEL(io, KEPT, pending, sw1, sw2, next.HASDV, next.NBSWITCH2, next.GLMRESP, next.NBSWITCH1, next.YFIRST,
                  menuidx, true, SHOWDIFF, SHOWDIFF, false, letter);
        int action = 0;
        GETANALCOM(io, true, letter, menuidx, next.MODEL, next.HASDV, next.GLMRESP, next.YFIRST, next.PLOGLIK,
                   next.OWNPOIS, next.NBSWITCH1, next.NBSWITCH2, action);
        // The p-value answer is kept whatever becomes of the choice.
        CHOICE.PLOGLIK = next.PLOGLIK;
        if (action == 3) return 3;
        if (action == 1 || action == 2) {
            if (CHOICE.chosen) return 0;
            continue;
        }
        if (action != 0) continue;
        if (!model_has_fitter(next.MODEL)) {
            io.both(" This analysis is not available in QUOR; please choose another.");
            continue;
        }
        next.chosen = true;
        CHOICE = next;
        return 0;
    }
}

}  // namespace quor
