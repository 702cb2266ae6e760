/*
 * Runs the questions as a small state machine: FILEIN keeps a current Point, and the method for
 * that point asks its questions and returns the point to go to next, until done. The answers
 * collect in the dialogue's own copy of the arguments, which is also what DATAIN is given, and
 * they reach the caller in one assignment at the end. A count that cannot be used leads back to
 * start, so the number of items is asked for again.
 */
#include "files/pattern_dialogue.h"

#include <initializer_list>

#include "files/file_names.h"
#include "files/free_answers.h"
#include "files/pattern_limits.h"
#include "files/pattern_reader.h"
#include "platform/number_text.h"

namespace quor {

namespace {

constexpr int DIALOGUE_ITEMS = 16;  // the count the dialogue names as its own limit

enum class Point { start, patterns, name, menu, done };

// The dialogue's arguments, written back when it ends, and its questions.
struct PatternDialogue : PatternFileArgs {
    PatternDialogue(Io& io_, FileSystem& fs_, const PatternFileArgs& args)
        : PatternFileArgs(args), io(io_), fs(fs_) {}

    Io& io;
    FileSystem& fs;

    // The lines of the run log, by LOGKIND: the counts of items and groups
    // (all but 3), the count of patterns and the name (1 and 2).
    bool logs_items() const { return LOGKIND != 3; }
    bool logs_patterns() const { return LOGKIND == 1 || LOGKIND == 2; }
    // Free-format lines to the window.
    void show(std::initializer_list<const char*> lines) {
        for (const char* line : lines) io.window(ff(line));
    }
    // The first character typed, a blank for an empty line.
    char answer() {
        const std::string line = io.read_line();
        return line.empty() ? ' ' : line.front();
    }
    // A count typed in free format at the prompt; false (with its line) when it is no number.
    bool count(const char* prompt, int& value) {
        io.prompt(prompt);
        // A failed read leaves value as it was, so the caller has to leave the question instead of
        // going on with an old count.
        if (read_free_int(io, value)) return true;
        io.window(ff("Input error....an integer is needed."));
        return false;
    }
    Point start();
    bool confirm_groups();
    Point patterns();
    Point name();
    Point menu();
};

// G asks to confirm; N at the confirmation asks again.
bool PatternDialogue::confirm_groups() {
    show({"WARNING:  MAKE SURE FILE IS CORRECT: GROUPING", "          VARIABLE LAST BUT BEFORE FREQUENCIES;",
          "          ALL PATTERNS MUST BE READ.", "Press <CR> to go on, No to abort."});
    io.prompt(" ? ");
    const char c = answer();
    return c != 'N' && c != 'n';
}

Point PatternDialogue::start() {
    DESCEND = false;
    POLY = false;
    LEFTFAST = false;
    NGRP = 1;
    if (GROUPS) {
        io.window(ff("Enter G if comparing groups, otherwise <CR>"));
        io.prompt(" ? ");
        const char c = answer();
        if (c == 'G' || c == 'g') {
            // GROUPS is still true here, so start asks the G question again.
            if (!confirm_groups()) return Point::start;
        } else {
            // Nothing in the dialogue sets GROUPS again, so a later return to start skips this
            // question.
            GROUPS = false;
        }
    }
    io.window(ff("NUMBER OF ITEMS IN EACH PATTERN"));
    if (logs_items()) io.log(ff("NUMBER OF ITEMS IN EACH PATTERN"));
    if (!count(" ?  ", NITEMS)) return Point::start;
    if (NITEMS > DIALOGUE_ITEMS) {
        io.window(ff("Too Many items--can only handle up to 16."));
        return Point::start;
    }
    // The reader holds 10 items a record, whatever the number of patterns.
    if (NITEMS < 1 || NITEMS > PATTERN_ITEMS) {
        io.window(items_limit_line(PATTERN_ITEMS));
        return Point::start;
    }
    if (logs_items()) io.log(fmt_int(NITEMS, 2));
    if (!GROUPS) {
        if (logs_items()) io.log(" NUMBER OF PATTERNS TO BE READ");
        return Point::patterns;
    }
    io.window(ff("Number of Groups?"));
    if (!count(" ? ", NGRP)) return Point::start;
    if (NGRP < 1 || NGRP > PATTERN_GROUPS) {
        io.window(groups_limit_line(PATTERN_GROUPS));
        return Point::start;
    }
    if (logs_items()) io.log(" Reading " + fmt_int(NGRP, 2) + " groups.");
    // NITEMS is 1 to 10 by now, which keeps the shift small: 3 items give 8 patterns, 10 give
    // 1024.
    NPAT = 1 << NITEMS;
    if (NPAT > PATTERN_SLOTS) {
        io.window(patterns_limit_line(PATTERN_SLOTS));
        return Point::start;
    }
    return Point::name;
}

Point PatternDialogue::patterns() {
    show({"If not reading all possible patterns, enter N,", "If data is polytymous, enter P,",
          "otherwise, press enter."});
    const char c = answer();
    if (c == 'N' || c == 'n') {
        io.window(ff("NUMBER OF PATTERNS TO BE READ"));
        if (!count(" ?  ", NPAT)) return Point::start;
        if (NPAT < 1) {
            io.window(too_few_patterns_line());
            return Point::start;
        }
    } else if (c == 'P' || c == 'p') {
        POLY = true;
        // The count is not known yet. -1 passes the slot test below, DATAIN skips its own tests of
        // NPAT when POLY is set, and after an accepted read it puts the number of records scanned
        // here.
        NPAT = -1;
        // With groups, start goes straight on to name, so this question comes up only after DATAIN
        // has refused a file.
        if (GROUPS) {
            io.window(ff("Polytymous data not currently supported for multiple groups....sorry."));
            IERR = true;
            return Point::done;
        }
    } else {
        NPAT = 1 << NITEMS;
    }
    if (NPAT > PATTERN_SLOTS) {
        io.window(patterns_limit_line(PATTERN_SLOTS));
        return Point::start;
    }
    if (logs_patterns()) io.log(fmt_int(NPAT, 4));
    return Point::name;
}

Point PatternDialogue::name() {
    io.window(ff("INPUT FILENAME"));
    IERR = true;
    GIVEN = false;
    // A name typed, of a file that exists.
    FileNameArgs name;
    name.EXT = "DAT";
    name.LOGKIND = LOGKIND;
    name.GIVEN = GIVEN;
    name.BLANKOK = false;
    name.MUSTEXIST = true;
    name.SHORTNAME = SHORTNAME;
    name.IERR = IERR;
    EXTEND(io, fs, name);
    SHORTNAME = name.SHORTNAME;
    IERR = name.IERR;
    // PATNAME is set only after this test, so a name question that ends in IERR leaves the earlier
    // PATNAME in place.
    if (IERR) return Point::done;
    PATNAME = name.FILENAME;
    if (logs_patterns()) io.log(" INPUT FILENAME: " + ff(PATNAME));
    io.window(ff("What form are the data in?"));
    return Point::menu;
}

Point PatternDialogue::menu() {
    // DATAIN starts from a copy of these arguments and raises IERR on a refusal without clearing
    // it first, so it has to be false before the read.
    IERR = false;
    show({"Choose One of the Following:", "(1)  Only frequencies, fastest on right",
          "(2)  Only frequencies, fastest on left", "(3)  Special Format (user entered).",
          "(4)  Table, frequencies after logicals (DEFAULT).", "(5)  SPSS CROSSTABS write output.   ",
          "(6)  SPSS CROSSTABS, variables may be in real format.", "or just 'X' to return to main menu.", " ",
          "(Just <CR> for default)"});
    io.prompt(" ? ");
    const char c = answer();
    if (c == 'X' || c == 'x') {
        IERR = true;
        return Point::done;
    }
    // answer() gives a blank for an empty line and also for one that begins with a blank, so " 3"
    // picks form 4 as well.
    if (c == ' ') {
        FORM = 4;
    } else if (c < '0' || c > '9') {
        // Characters that are no digits end here, while the digits 0, 7, 8 and 9 get the line that
        // names the valid forms.
        io.window(ff("Input error"));
        return Point::menu;
    } else if (c < '1' || c > '6') {
        io.window(ff("You can only choose 1, 2, 3, 4, 5, or 6.  Again, "));
        return Point::menu;
    } else {
        FORM = c - '0';
    }
    DATAIN(io, fs, *this);
    // After a refusal the items and the number of groups stand; the patterns and the file name are
    // asked for again.
    return IERR ? Point::patterns : Point::done;
}

}  // namespace

void FILEIN(Io& io, FileSystem& fs, PatternFileArgs& args) {
    PatternDialogue d(io, fs, args);
    d.IERR = false;
    Point at = Point::start;
    while (at != Point::done) {
        switch (at) {
            case Point::start: at = d.start(); break;
            case Point::patterns: at = d.patterns(); break;
            case Point::name: at = d.name(); break;
            case Point::menu: at = d.menu(); break;
            // The loop test ends the dialogue before this case is reached; it is here so that the
            // switch names each Point.
            case Point::done: break;
        }
    }
    // Copies back only the PatternFileArgs part of d. Each way out passes here, so a dialogue left
    // with X also hands back the answers given so far, with IERR true.
    args = d;
}

}  // namespace quor
