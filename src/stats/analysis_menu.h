// The analysis menu: which model a model step fits.
//
// GET_MODEL shows the menu and reads the choice, one letter (the lettered
// form) or one keyword (the keyword form); GETANALCOM turns the choice into
// the model code MODEL, the switches of the later steps and an action code.
// choose_model is the model step's dialogue around the two: it asks again
// until the answer is one the step can act on.
//
// Model codes: 0 Poisson by the GLM fitter, 1 discrete negative binomial,
// 3 logistic, 4 probit, 6 least squares, 7 correlations, 8 and 9
// independence (Pearson, log-likelihood p-values), 10 odds ratio, 11 negative
// binomial, 12 write the data matrix, 13 Poisson by QUOR's own fitter.
// Action codes: 0 a model was chosen, 1 change defaults, 2 change groups,
// 3 leave the model step, 4 bad entry.
#pragma once

#include <string>

#include "platform/io.h"

namespace quor {

// What the keyword form keeps between calls: the typed keyword line (45
// characters), its upper-case copy (60 characters, the name that is matched)
// and the current directory of the prompt.
struct AnalysisMenuMemory {
    std::string line;
    std::string name;
    std::string PATH;
};

// The arguments of GET_MODEL and GETANALCOM, named. GET_MODEL reads the
// answer into LETTER and MENUIDX, which GETANALCOM then takes from the same
// struct.
struct AnalysisMenuArgs {
    // The form: MENUMODE asks for the lettered form (when PENDING is false);
    // SHOWDIFF1 or SHOWDIFF2 shows the line "(T) DIFFERENCE of Two odds";
    // SHOWPATH begins the keyword prompt with the current directory.
    bool MENUMODE = false;
    bool SHOWDIFF1 = false, SHOWDIFF2 = false;
    bool SHOWPATH = false;
    // In and out: true shows no heading, and in the keyword form matches the
    // kept keyword before any prompt; the keyword form clears it after its
    // first attempt, the lettered form leaves it.
    bool PENDING = false;

    // The answer. LETTER: in the lettered form the first character typed,
    // upper-cased (a blank for an empty line); not written by the keyword
    // form. MENUIDX: 0, or in the keyword form the position (1..15) of the
    // keyword.
    char LETTER = ' ';
    int MENUIDX = 0;

    // The switches: all cleared by GET_MODEL; GETANALCOM sets those of the
    // row that applies (MODELSW1 and MODELSW2 by none).
    bool MODELSW1 = false, MODELSW2 = false;
    bool HASDV = false, GLMRESP = false, YFIRST = false;
    bool NBSWITCH1 = false, NBSWITCH2 = false;

    // GETANALCOM: OWNPOIS sends S to the own Poisson fitter (13), false to
    // the GLM fitter (0); PLOGLIK, kept by the caller, is the p-value answer
    // of independence tests; MODEL the model code of a model row; ACTION the
    // action code.
    bool OWNPOIS = true;
    bool PLOGLIK = false;
    int MODEL = 0;
    int ACTION = 0;
};

// Shows the heading (unless PENDING) and the menu, and reads the answer.
void GET_MODEL(Io& io, AnalysisMenuMemory& KEPT, AnalysisMenuArgs& args);

// Tries the menu's rows in order (R, W, C, I, O, S, L, P, N, B, D, G, X): a
// row applies when MENUMODE is true and LETTER is its letter, or when
// MENUIDX is its keyword's position. The first row that applies writes what
// it sets; with none, "Bad entry.  Try again." (window) and ACTION 4. The
// choice I asks whether independence tests report Pearson or log-likelihood
// p-values (PLOGLIK) and overwrites LETTER with the answer; D sets LETTER to
// 'Y'.
void GETANALCOM(Io& io, AnalysisMenuArgs& args);

// The model a run has chosen, kept from one model step to the next. Before
// the first choice of a run MODEL is least squares, S reaches the own
// Poisson fitter and independence tests report Pearson p-values. NBPAR is
// the negative binomial parameter that the design of model 1 carries as a
// column when it is not 1.0.
struct ModelChoice {
    int MODEL = 6;
    bool OWNPOIS = true;
    bool PLOGLIK = false;
    double NBPAR = 1.0;
    // The switches of the model chosen last.
    bool HASDV = true;
    bool GLMRESP = false;
    bool YFIRST = false;
    bool NBSWITCH1 = false;
    bool NBSWITCH2 = false;
    // Whether a model has been chosen in this run.
    bool chosen = false;
};

// The menu of a model step: GET_MODEL and GETANALCOM (lettered form, the
// heading shown every time) until the answer can be acted on, and the action
// that comes of it: 0 fit CHOICE.MODEL (a model was chosen, or D or G asked
// to go on with the model chosen before), 3 leave the model step. A bad
// entry, D or G before any model was chosen, and the analyses QUOR has no
// fitter for (codes 7 to 12, after a line saying so) show the menu again; a
// refused choice leaves CHOICE as it was.
int choose_model(Io& io, AnalysisMenuMemory& KEPT, ModelChoice& CHOICE, bool SHOWDIFF);

// Whether QUOR can fit a model code: 0, 1, 3, 4, 6 and 13.
bool model_has_fitter(int MODEL);

}  // namespace quor
