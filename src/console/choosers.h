// The dialogues by which the user chooses variables by name: a list of
// names on one line (CHOOSEWORDS), or one variable of a stated kind
// (CHOOSE1V, CHOOSE1VO). Both remember the last answer and offer it again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/word_matching.h"
#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// What the variable dialogues remember for the whole run, in two slots each,
// chosen by the dialogue's WHICH (false: the first, true: the second). Held by
// the session and passed to every dialogue; cleared only for a name that has
// gone from the data.
class ChooserMemory {
public:
    // The text of the last completed CHOOSEWORDS answer, as typed (its case
    // kept, continuation lines joined by a blank). Empty reads as blanks.
    std::string& list(bool which) { return lists_[which ? 1 : 0]; }
    // The last name CHOOSE1V found, its first 8 characters in upper case.
    std::string& name(bool which) { return names_[which ? 1 : 0]; }
    // Whether that name was last chosen in logged form ("$LN(").
    bool& logged(bool which) { return logged_[which ? 1 : 0]; }
    // Forgets, in both slots, a remembered name whose first 8 characters are
    // those of `key` (upper-cased, zero bytes read as blanks), so that no
    // dialogue offers a name that has gone from the data.
    void forget_name(std::string_view key);

private:
    std::string lists_[2];
    std::string names_[2];
    bool logged_[2] = {false, false};
};

// CHOOSEWORDS: reads a list of names typed after " > " (a line ending in "\"
// continues on the next), marks the entries of CAPSNAME they name, and
// remembers the answer. With REUSE the remembered list is offered first: an
// empty answer takes it, "+names" adds to it, "-names" removes those names
// (whole names, every occurrence) and takes the rest, anything else replaces it.
// A line that names something unknown is refused as a whole: its marks are
// cleared and the question comes again. A name typed twice counts once.
struct ChooseWordsArgs {
    // The table: entries 1..NV of the upper-case keys (60 characters, 8
    // significant); MAXV the declared size of NAMEPICK and REVERSE; IDV the
    // dependent variable, which may not be chosen (0: none). HASNAMES is not
    // used.
    VecRef<const std::string> CAPSNAME;
    int NV = 0;
    int MAXV = 0;
    int IDV = 0;
    bool HASNAMES = false;
    // The matcher's mode: 6 plain; 4 reversal marks and its own
    // instructions; 5 "EVERY" and leading parts.
    int CHOOSEMODE = 6;
    // The word dividers (NDIV of DIVCHAR) and the longest name accepted.
    std::string_view DIVCHAR = kListDividers;
    int NDIV = 2;
    int MAXLEN = 8;
    bool OKEMPTY = false;  // an empty line is accepted by the matcher
    int NLINES = kListPageLines;  // the lines per page of "$LIST"
    bool WHICH = false;  // which remembered list to use

    // In and out. DONE in: true shows "If you want to get out of here, type
    // EXIT" with the question; out: true after EXIT (or an empty "-"
    // answer), as the matcher last left it. REUSE in: offer the remembered
    // list; out: true once a list has been completed and remembered.
    bool DONE = false;
    bool REUSE = false;

    // Out: entry k true when chosen (1..NV cleared on entry); per chosen
    // entry false, or true for "*" in mode 4; "EVERY" chose all (mode 5);
    // the number of entries chosen.
    VecRef<bool> NAMEPICK, REVERSE;
    bool EVERY = false;
    int NPICK = 0;
};

void CHOOSEWORDS(Io& io, ChooserMemory& memory, ChooseWordsArgs& args);

// CHOOSE1V: asks "Select a <KIND> variable to use.", offers the name
// remembered in slot WHICH, and looks the answer up in NAMES on its first 8
// characters (exactly). "$LN(name" (a closing parenthesis may follow) asks for
// the logged form; an empty answer takes the remembered name. Asks again after
// a name not found, a name too long or "$LIST"; "EXIT" leaves.
//   NAMES   in/out  the names (60 characters); the look-up upper-cases in
//                   place the first 8 characters of the entries it passes
//   INDEX   out     position of the chosen name; unchanged when none is chosen
//   ISTAT   out     0 chosen, -1 the user left with EXIT
//   NV      in      names in use
//   KIND    in      the word in the prompt (12 characters)
//   LOGGED  out     the name was chosen in logged form
//   WHICH   in      which remembered name to use
void CHOOSE1V(Io& io, ChooserMemory& memory, VecRef<std::string> NAMES, int& INDEX, std::int32_t& ISTAT, int NV,
              std::string_view KIND, bool& LOGGED, bool WHICH);
// The same with a logical error flag (true: the user left with EXIT).
void CHOOSE1V(Io& io, ChooserMemory& memory, VecRef<std::string> NAMES, int& INDEX, bool& ISTAT, int NV,
              std::string_view KIND, bool& LOGGED, bool WHICH);

// CHOOSE1VO: CHOOSE1V on a table whose names are taken at their first 8
// characters (entries of any length; the table itself is not changed).
void CHOOSE1VO(Io& io, ChooserMemory& memory, VecRef<const std::string> NAMES, int& INDEX, std::int32_t& ISTAT, int NV,
               std::string_view KIND, bool& LOGGED, bool WHICH);
void CHOOSE1VO(Io& io, ChooserMemory& memory, VecRef<const std::string> NAMES, int& INDEX, bool& ISTAT, int NV,
               std::string_view KIND, bool& LOGGED, bool WHICH);

}  // namespace quor
