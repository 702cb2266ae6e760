/*
 * Names the coefficient columns of a regression run and, under NORMALIZE, replaces their values by
 * rank-based normal scores in place. The new columns are addressed as rows NVAR2 + k of VARS2
 * while NVAR2 still holds the old count, so the count is raised last. Naming comes before scoring
 * because the scoring message quotes the new name.
 */
#include "pipeline/normal_scores.h"

#include <algorithm>

#include "console/text.h"
#include "matrix/copies.h"
#include "matrix/sorts.h"
#include "platform/normal_distribution.h"
#include "platform/number_text.h"
#include "stats/descriptive_stats.h"

namespace quor {

namespace {

void put_name(Run& r, int column, const std::string& name) {
    const std::size_t slot = static_cast<std::size_t>(column - 1);
    r.data.VAR2NAME[slot] = fixed_text(name, NAME_LEN);
    UPCASE(r.data.VAR2NAME[slot], r.data.CAPSNAME2[slot], NAME_LEN);
}

// The name of new column k when no chosen variable is left for it.
std::string design_column_name(int past_variables) {
    static constexpr const char* kNames[] = {"Const", "Resp", "Parm"};
    return kNames[std::min(past_variables, 2)];
}

}  // namespace

std::string run_suffix(int N) { return N < 10 ? "-" + fmt_int(N, 1) : fmt_int(N, 0); }

void name_coefficient_columns(Run& r) {
    const ModelState& m = r.model;
    const std::string suffix = run_suffix(r.file.NREGRUNS);
    // A name built from a variable thus stays within 9 characters: 7 + "-4", 6 + "-4" + "Z", or 5
    // + "120" + "Z".
    const int longest = (r.settings.NORMALIZE ? 6 : 7) - (suffix.size() > 2 ? 1 : 0);
    int var = 1;
    int past = 0;
    // The search for chosen variables resumes where the last column left it: with variables 1 and
    // 4 chosen, columns 1 and 2 take their names and column 3 becomes "Const".
    for (int k = 1; k <= m.NCOL && r.file.NVAR2 + k <= MAXVARS_RUN; ++k) {
        while (var <= r.data.NVARS && !m.IVDO(var)) ++var;
        if (var <= r.data.NVARS) {
            const std::string& name = r.data.VARNAME[static_cast<std::size_t>(var - 1)];
            const int length = std::min(TRUELEN(name, NAME_LEN), longest);
            put_name(r, r.file.NVAR2 + k, name.substr(0, static_cast<std::size_t>(length)) + suffix +
                                              (r.settings.NORMALIZE ? "Z" : ""));
            ++var;
        } else {
            put_name(r, r.file.NVAR2 + k, design_column_name(past++) + suffix);
        }
    }
}

void normal_scores(StepContext& s) {
    Run& r = s.run;
    const int nunits = r.data.NUNITS;
    Mat<double> LIST(2, std::max(nunits, 1));
    Vec<double> UNITVEC(MAXUNITS, 0.0);
    for (int k = 1; k <= r.model.NCOL && r.file.NVAR2 + k <= MAXVARS_RUN; ++k) {
        const int row = r.file.NVAR2 + k;
        int n = 0;
        for (int J = 1; J <= nunits; ++J) {
            const double v = r.data.VARS2(row, J);
            // Units without a value get no rank and keep their missing mark.
            if (v == r.fixed.MISSING) continue;
            ++n;
            LIST(1, n) = J;
            LIST(2, n) = v;
        }
        if (n < 2) {
            const std::string& name = r.data.VAR2NAME[static_cast<std::size_t>(row - 1)];
            s.io.window_log(" Fewer than two values of " +
                            name.substr(0, static_cast<std::size_t>(TRUELEN(name, NAME_LEN))) +
                            "; its normal scores are not formed.");
            continue;
        }
        // Mean and deviation must be taken now, since the scores overwrite row 2 of LIST below.
        double mean = 0.0, sd = 0.0, var = 0.0;
        EXTRACT(UNITVEC, LIST, 2, n, 2, MAXUNITS, 2, true);
        MEANSD(s.io, UNITVEC, n, mean, sd, var, r.fixed.MISSING, false);
        REALSORT2(LIST, n);
        // Dividing by n + 1 keeps the argument strictly between 0 and 1, where the score is
        // finite: n = 3 gives 0.25, 0.5 and 0.75. Equal values still get different ranks.
        for (int rank = 1; rank <= n; ++rank)
            LIST(2, rank) = DNORIN(static_cast<double>(rank) / static_cast<double>(n + 1));
        double zmean = 0.0, zsd = 0.0;
        EXTRACT(UNITVEC, LIST, 2, n, 2, MAXUNITS, 2, true);
        MEANSD(s.io, UNITVEC, n, zmean, zsd, var, r.fixed.MISSING, false);
        if (r.settings.Z) {
            mean = zmean;
            sd = zsd;
        }
        for (int rank = 1; rank <= n; ++rank) LIST(2, rank) = sd * LIST(2, rank) + mean;
        REALSORT2A(LIST, n);
        // Row 1 carried the unit number through the sorting, so each score returns to the unit its
        // value came from.
        for (int rank = 1; rank <= n; ++rank) r.data.VARS2(row, static_cast<int>(LIST(1, rank))) = LIST(2, rank);
    }
}

void add_coefficient_columns(StepContext& s) {
    Run& r = s.run;
    name_coefficient_columns(r);
    if (r.settings.NORMALIZE) normal_scores(s);
    r.file.NVAR2 += r.model.NCOL;
}

}  // namespace quor
