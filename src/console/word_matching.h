// Typed words matched against a table of names: command lines against the
// keyword table, lists of variables against their keys, and single names
// looked up exactly or by a unique leading part.
//
// A table entry's name is its leading run of printable characters. Tables are
// views of std::string entries (an entry shorter than its declared length
// reads as blank-padded). Status words are 0 for success and -1 for failure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// The dividers of the command line and of the variable lists.
inline constexpr std::string_view kBlankDivider = " ";
inline constexpr std::string_view kListDividers = " ,";
// The lines per page of the "$LIST" display of the dialogues.
inline constexpr int kListPageLines = 21;

// INNERCHOOSE: marks, for each word of BUFFER(1:LEN), the entry of CAPSNAME it
// names. Words are split at the DIVCHAR (NDIV of them); only blanks are passed
// over between words. A word names an entry when both, cut to NABBR letters
// when ABBREV, are the same text. Matching stops at the first word that names
// nothing (message 110 and ISTAT -1, or DONE when the line begins with
// "EXIT") and at a word longer than MAXLEN (ISTAT -1 only when nothing has
// been marked yet; the marks made before it stand). BUFFER, the typed line
// (1055 characters), is upper-cased in place.
struct InnerChooseArgs {
    // The table: entries 1..NV of the upper-case names; MAXV the declared
    // size of NAMEPICK and REVERSE; IDV the table position of the dependent
    // variable (0: none), refused unless its word carries "*" (mode 4).
    VecRef<const std::string> CAPSNAME;
    int NV = 0;
    int MAXV = 0;
    int IDV = 0;
    // The line and its words: LEN its length without trailing blanks, MAXLEN
    // the longest word accepted (at most 45), compared on at most NABBR
    // letters with ABBREV; an empty line is accepted silently with OKEMPTY.
    int LEN = 0;
    int MAXLEN = 0;
    bool ABBREV = false;
    int NABBR = 5;
    std::string_view DIVCHAR = kBlankDivider;
    int NDIV = 1;
    bool OKEMPTY = false;
    // 4: "*" marks a reversal; 5: "EVERY" and, with ABBREV, shrinking leading
    // parts; others (6, 7): plain matching.
    int CHOOSEMODE = 6;
    int NLINES = kListPageLines;  // the lines per page of "$LIST"

    // In and out: entry k set true when a word names it (never cleared here
    // except by the dependent-variable rule), and per entry named whether
    // its word carried "*"; NPICK grows by one for every mark made; EVERY
    // set true when "EVERY" chose every entry (mode 5).
    VecRef<bool> NAMEPICK, REVERSE;
    int NPICK = 0;
    bool EVERY = false;

    // Out: the line asks to stop (EXIT), or mode 5 could not decide; 0, or -1
    // on failure; a copy of the upper-cased line (1055 characters).
    bool DONE = false;
    std::int32_t ISTAT = 0;
    std::string SAVEBUF;
};

void INNERCHOOSE(Io& io, InnerChooseArgs& args, std::string& BUFFER);

// GETNAME: looks NAME_IN up in NAME(1..NV): exactly on MAXLEN characters, then
// (ABBREVOK) by a single entry sharing its first NABBR, NABBR-1, .., 3 letters.
// In the leading-part search an entry must have at least 3 characters (shorter
// ones are found only exactly, an empty one never).
//   NAME_IN   in/out  the typed name (60 characters); its first MAXLEN are
//                     upper-cased and cleared of NULs in place
//   NAME      in/out  the table; entries are upper-cased in place over MAXLEN
//                     characters as the exact search passes them
//   ISTAT     in/out  in: -1 (true) asks for silence when nothing matches;
//                     out: 0 found (or empty and accepted), -1 not found
//   INDEX     out     position found; unchanged when nothing is found, except
//                     after an undecided leading part (the last candidate)
//   NV        in      entries in use
//   ABBREVOK, NABBR in search by leading parts of at most NABBR letters
//   MAXLEN    in      characters compared, and the longest name accepted (<= 60)
//   OKEMPTY   in      an empty name is accepted
//   LISTED    out     true after "$LIST", false after "EXIT"; else unchanged
void GETNAME(Io& io, std::string& NAME_IN, VecRef<std::string> NAME, std::int32_t& ISTAT, int& INDEX, int NV,
             bool ABBREVOK, int NABBR, int MAXLEN, bool OKEMPTY, bool& LISTED);
// The same with a logical error flag (true = silence in, not found out).
void GETNAME(Io& io, std::string& NAME_IN, VecRef<std::string> NAME, bool& ISTAT, int& INDEX, int NV, bool ABBREVOK,
             int NABBR, int MAXLEN, bool OKEMPTY, bool& LISTED);

// LISTVARS: shows the names of CAPSNAME(1..NV) on the window alone, one per
// line, pausing with "Press <CR> to continue..." every NLINES - 1 names.
void LISTVARS(Io& io, VecRef<const std::string> CAPSNAME, int NV, int NLINES);

// SPLITWORDS: splits BUFFER(1:LEN) (at most 120 characters) into words of
// letters and underscores; every other non-blank character starts a word of
// its own. WORDS(1..NWORDS) hold them in their own case, WLEN their lengths.
// A word longer than MAXLEN ends the split; no word with OKEMPTY false, or
// more words than MAXWORDS, gives ISTAT -1 (otherwise ISTAT is not touched).
void SPLITWORDS(Io& io, std::string_view BUFFER, int LEN, VecRef<std::string> WORDS, int MAXWORDS, VecRef<int> WLEN,
                int& NWORDS, int MAXLEN, std::int32_t& ISTAT, bool OKEMPTY);

// Whether WORD names the entry NAME by the exact rule of INNERCHOOSE: the word
// (upper case) and the entry's name of at most MAXLEN printable characters,
// both cut to NABBR letters when ABBREV, are the same text.
bool word_names_entry(std::string_view WORD, std::string_view NAME, int MAXLEN, bool ABBREV, int NABBR);

}  // namespace quor
