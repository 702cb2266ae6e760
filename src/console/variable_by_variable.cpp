/*
 * Settles which variables enter an analysis, either by keeping the marks the caller passes in or
 * by putting one question per variable. CHOOSEIVS counts the incoming marks, offers them again,
 * and otherwise runs ask_each, which writes its answers straight into IVDO and REVERSE while K
 * keeps the running count. The count is then tested against MAXIV, and too large a choice, even a
 * repeated one, leads back to the questions. K must stay equal to the marks set in 1..n, since it
 * alone decides that test and NCHOSEN.
 */
#include "console/variable_by_variable.h"

#include <algorithm>

#include "console/prompts.h"
#include "console/text.h"
#include "platform/number_text.h"

namespace quor {

namespace {

constexpr int kShownName = 8;

// How the questions about the variables ended.
enum class Questions { Finished, LeftAtVariable, LeftAtDependent };

// One call of CHOOSEIVS.
struct VariableChoice {
    // CHOOSEIVS fills these members by position, so their order matters: IVDO and REVERSE have the
    // same type and would swap unnoticed.
    Io& io;
    VecRef<bool> IVDO;
    VecRef<const std::string> VARNAME;
    VecRef<bool> REVERSE;
    int n;  // variables asked about
    bool SHOWNAMES;
    int IDV;
    int K = 0;  // variables chosen

    std::string name(int j) const { return fixed_text(VARNAME(j), kShownName); }
    // The variable as the prompts and the log show it: its name, or "IV# " and its number.
    std::string shown(int j, const char* numbered) const {
        return SHOWNAMES ? name(j) : numbered + fmt_int(j, 2);
    }
    char answer(const std::string& question) {
        io.prompt(question);
        const std::string line = io.read_line();
        return line.empty() ? ' ' : line.front();
    }
    void include(int j, bool reversed) {
        IVDO(j) = true;
        REVERSE(j) = reversed;
        ++K;
        io.log(std::string(reversed ? " Including Reversed " : " Including ") + shown(j, "IV# ") + " in analysis.");
    }
    // D: no variable from j on is chosen.
    Questions done_at(int j) {
        // Later entries may still hold marks from the previous model, which K no longer counts.
        for (int i = j; i <= n; ++i) IVDO(i) = false;
        return Questions::Finished;
    }
    // X: the variables after j keep no earlier choice either.
    Questions left_at(int j, Questions how) {
        // Starting after j is enough because ask_each clears IVDO(j) before asking.
        for (int i = j + 1; i <= n; ++i) IVDO(i) = false;
        return how;
    }
    void repeat_last();
    void instructions(bool reverse_hint);
    Questions ask_each();
};

// Shows names even when SHOWNAMES is false and does not tell which are reversed; K stays as
// counted.
void VariableChoice::repeat_last() {
    io.window_log(ff("Adding the following variables:"));
    std::string names;
    for (int j = 1; j <= n; ++j)
        if (IVDO(j)) names += name(j) + "  ";
    io.window_log(names);
    io.window_log(ff(" "));
}

void VariableChoice::instructions(bool reverse_hint) {
    io.window(ff("Indicate which variables to include--<CR> = exclude."));
    io.window(ff("Y or y indicates include; D or d that you are done."));
    if (reverse_hint) io.window(ff(" R or r indicates include but reverse."));
    io.window(ff("If you want to get out of here, type X."));
}

Questions VariableChoice::ask_each() {
    // No step in the loop header, because B must go back without advancing.
    for (int j = 1; j <= n;) {
        IVDO(j) = false;
        if (j != IDV) {
            const char c = answer(" Include " + shown(j, "IV# ") + "? ");
            if (c == 'y' || c == 'Y') include(j, false);
            if (c == 'r' || c == 'R') include(j, true);
            if (c == 'b' || c == 'B') {
                j = std::max(j - 1, 1);  // the first variable has none before it
                // Uncounts the answer about to be redone: with 1 and 2 included, B at 3 returns to
                // 2 and K drops from 2 to 1. At the first variable the mark was just cleared, so K
                // stays.
                if (IVDO(j)) --K;
                continue;
            }
            if (c == 'd' || c == 'D') return done_at(j);
            if (c == 'X') return left_at(j, Questions::LeftAtVariable);
        } else {
            const char c = answer(" Include reverse of " + shown(j, "DV# ") + "? (type R)");
            if (c == 'r' || c == 'R') include(j, true);
            if (c == 'd' || c == 'D') return done_at(j);
            if (c == 'X') return left_at(j, Questions::LeftAtDependent);
        }
        ++j;
    }
    return Questions::Finished;
}

}  // namespace

void CHOOSEIVS(Io& io, VecRef<bool> IVDO, int NV, bool SHOWNAMES, VecRef<const std::string> VARNAME, bool& RFLAG,
               int IDV, VecRef<bool> REVERSE, int& NCHOSEN, int MAXIV) {
    const int n = std::clamp(NV, 0, std::min({IVDO.size(), REVERSE.size(), VARNAME.size()}));
    VariableChoice choice{io, IVDO, VARNAME, REVERSE, n, SHOWNAMES, IDV};
    for (int j = 1; j <= n; ++j)
        if (IVDO(j)) ++choice.K;
    bool ask = true;
    if (choice.K > 0) {
        io.window_log(ff("Repeat last model done (<CR>=Yes)?"));
        if (ASK(io, true)) {
            RFLAG = false;
            choice.repeat_last();
            ask = false;
        }
    }
    for (;;) {
        if (ask) {
            choice.instructions(RFLAG);
            RFLAG = false;
            choice.K = 0;
            const Questions q = choice.ask_each();
            if (q != Questions::Finished) RFLAG = true;
            // Only this exit skips the MAXIV test and the closing empty lines; X at the dependent
            // variable passes through both.
            if (q == Questions::LeftAtVariable) {
                NCHOSEN = choice.K;
                return;
            }
        }
        // MAXIV itself is already too many: with MAXIV 21, 20 chosen pass and 21 are asked again.
        if (choice.K < MAXIV) break;
        io.window_log(" Too many IVs for current version which can handle " + fmt_int(MAXIV - 1, 2));
        ask = true;
    }
    io.window("");
    io.window("");
    io.log("");
    io.log("");
    NCHOSEN = choice.K;
}

}  // namespace quor
