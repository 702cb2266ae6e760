// The questions of a run that ask for a list of variable names (independent
// variables, social-distance variables, histogram variables, time variables)
// all read the typed line alike: the run's list dividers and longest name,
// the layout of the file in force, and no remembered list offered. A caller
// sets what differs (the dependent variable to refuse, DONE, OKEMPTY) after.
#pragma once

#include <string>

#include "console/choosers.h"
#include "state/run.h"

namespace quor {

inline ChooseWordsArgs list_question(const Run& r, VecRef<const std::string> names, int nv, VecRef<bool> pick,
                                     VecRef<bool> reverse) {
    ChooseWordsArgs a;
    a.CAPSNAME = names;
    a.NV = nv;
    a.MAXV = MAXVARS_RUN;
    a.HASNAMES = r.data.HASNAMES;
    a.CHOOSEMODE = r.record.LAYOUT;
    a.DIVCHAR = r.fixed.LISTDIVCHAR;
    a.NDIV = r.fixed.NLISTDIV;
    a.MAXLEN = r.fixed.LISTMAXLEN;
    a.REUSE = false;
    a.NAMEPICK = pick;
    a.REVERSE = reverse;
    return a;
}

}  // namespace quor
