/*
 * Checks how typed words are matched against tables of names, how those tables are listed, and how
 * a line is cut into words. Matcher sets up the arguments for INNERCHOOSE, which matches a whole
 * line and marks entries; Lookup does the same for GETNAME, which finds a single name. Both keep
 * their results as members, so a test makes one call and then reads marks, index and status.
 * Positions in the tables count from 1. Window and log are compared apart, since hints and listed
 * names go to the window only.
 */
#include "console/word_matching.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/messages.h"
#include "dialogue.h"

namespace quor {
namespace {

using testing::Dialogue;
using testing::Lines;
using testing::pad;
const std::string& kHint = testing::kTryAgainHint;

// The testing:: qualifier is needed: without it the call would find this function again and never
// end. Keywords and lists are reported at width 45, while the name lookup tests pass 60.
std::string no_match(const std::string& word, std::size_t width = 45) { return testing::no_match(word, width); }

// A small keyword table in the layout of the command loop's: entries of 8
// characters, longer keywords cut.
struct Matcher {
    std::vector<std::string> table;
    Vec<bool> pick, reverse;
    int npick = 0;
    // These starting values differ from what a match normally leaves, which is done false and a
    // status of 0 or -1. A call that forgot to set them would fail the checks.
    bool done = true, every = false;
    std::int32_t istat = 5;
    std::string buffer;

    explicit Matcher(std::vector<std::string> entries) : table(std::move(entries)) {
        for (auto& e : table) e = pad(e, 8);
        // As many places as MAXV states below, whatever the size of the table.
        pick = Vec<bool>(125, false);
        reverse = Vec<bool>(125, false);
    }
    // The match of `line` against the table, with the marks and flags so far:
    // mode 6, no dependent variable, an empty line refused.
    InnerChooseArgs match(const std::string& line) {
        // The line sits in a buffer far longer than itself, and LEN carries the typed length.
        // INNERCHOOSE upper-cases this buffer in place, so it is a member that tests can look at
        // afterwards.
        buffer = pad(line, 1055);
        InnerChooseArgs a;
        a.CAPSNAME = vec_ref(table);
        a.NV = static_cast<int>(table.size());
        a.MAXV = 125;
        a.LEN = static_cast<int>(line.size());
        // The marks are written through to pick and reverse: marked() sees them after the call
        // although take() copies back only the four plain values.
        a.NAMEPICK = pick;
        a.REVERSE = reverse;
        a.NPICK = npick;
        a.EVERY = every;
        a.DONE = done;
        a.ISTAT = istat;
        return a;
    }
    // Runs the match and carries the count, the flags and the status back, so that a second call
    // would go on from them.
    void take(Io& io, InnerChooseArgs& a) {
        INNERCHOOSE(io, a, buffer);
        npick = a.NPICK;
        every = a.EVERY;
        done = a.DONE;
        istat = a.ISTAT;
    }
    // The command loop's values: mode 6, MAXLEN 10, abbreviations of 5, blank divider.
    void command(Io& io, const std::string& line) {
        InnerChooseArgs a = match(line);
        a.MAXLEN = 10;
        a.ABBREV = true;
        a.NABBR = 5;
        a.DIVCHAR = kBlankDivider;
        a.NDIV = 1;
        take(io, a);
    }
    // A variable list's values: MAXLEN 8, no abbreviations, blank and comma.
    void list(Io& io, const std::string& line, int mode = 6, int idv = 0, bool okempty = false) {
        InnerChooseArgs a = match(line);
        a.IDV = idv;
        a.CHOOSEMODE = mode;
        a.MAXLEN = 8;
        a.OKEMPTY = okempty;
        // Abbreviations are on in mode 5 only. NABBR is filled in for the other modes too, where
        // ABBREV is false.
        a.ABBREV = mode == 5;
        a.NABBR = 5;
        a.DIVCHAR = kListDividers;
        a.NDIV = 2;
        take(io, a);
    }
    // Gives the marked names in table order, not in the order typed, so "DO GEO" yields GEO, DO.
    // An entry that fills all 8 characters, such as DISTHIST, has no blank; find then returns npos
    // and substr takes the whole entry.
    std::vector<std::string> marked() const {
        std::vector<std::string> out;
        for (int k = 1; k <= static_cast<int>(table.size()); ++k)
            if (pick(k)) out.push_back(table[static_cast<std::size_t>(k - 1)].substr(0, table[static_cast<std::size_t>(k - 1)].find(' ')));
        return out;
    }
};

const std::vector<std::string> kKeywords = {"DIST", "DISTHIST", "GEO", "PERMUTE", "CORR", "DO", "NOPERCEN"};

// With abbreviations of 5, PERMU, PERMUTE and PERMUTEXYZ all name PERMUTE because their first five
// letters agree, while PERM is one letter short. A short keyword must be typed exactly: GEOG does
// not name GEO.
TEST(CommandWords, WhichWordsNameWhichKeywords) {
    struct Case {
        std::string line;
        Lines marked;
        std::int32_t istat;
    } cases[] = {
        {"DIST", {"DIST"}, 0},
        {"DISTANCE", {}, -1},  // DISTA differs from DIST and a blank
        {"DISTHIST", {"DISTHIST"}, 0},
        {"GEO", {"GEO"}, 0},
        {"GEOG", {}, -1},
        {"GEOGRAPHY", {}, -1},
        {"PERMU", {"PERMUTE"}, 0},
        {"PERMUTE", {"PERMUTE"}, 0},
        {"PERMUTEXYZ", {"PERMUTE"}, 0},
        {"PERM", {}, -1},
        {"NOPERCENT", {"NOPERCEN"}, 0},
        {"dist corr", {"DIST", "CORR"}, 0},
        {"DIST XYZ CORR", {"DIST"}, -1},  // CORR is not looked at
        {"  DO   GEO  ", {"GEO", "DO"}, 0},
    };
    for (const auto& c : cases) {
        Dialogue d;
        Matcher m(kKeywords);
        m.command(d.io, c.line);
        EXPECT_EQ(m.marked(), c.marked) << c.line;
        EXPECT_EQ(m.istat, c.istat) << c.line;
        // A bad word sets the status to -1 but does not ask to stop.
        EXPECT_FALSE(m.done) << c.line;
    }
}

TEST(CommandWords, AnUnknownWordReportsItselfAndStops) {
    Dialogue d;
    Matcher m(kKeywords);
    m.command(d.io, "dist xyz corr");
    EXPECT_EQ(m.npick, 1);
    EXPECT_EQ(m.buffer.substr(0, 13), "DIST XYZ CORR");  // upper-cased in place
    EXPECT_EQ(d.window(), (Lines{errmess_line(110), no_match("XYZ"), kHint}));
    // The echo keeps the small letters as typed, although the buffer is upper-cased by the end.
    // The hint to try again is not logged.
    EXPECT_EQ(d.logged(), (Lines{"  > dist xyz corr", errmess_line(110), no_match("XYZ")}));
    EXPECT_EQ(d.tone.calls.size(), 20u);
}

// PERMUTATION has 11 letters against a MAXLEN of 10. The length is what counts: its first five
// letters would otherwise name PERMUTE.
TEST(CommandWords, WordsOfElevenLetters) {
    const std::string too_long = " A word exceeds the maximum number of characters,  10";
    {
        Dialogue d;
        Matcher m(kKeywords);
        m.command(d.io, "PERMUTATION");
        EXPECT_EQ(m.istat, -1);
        EXPECT_EQ(m.npick, 0);
        EXPECT_EQ(d.window(), (Lines{too_long, " Serious Input Error. Try again."}));
        EXPECT_EQ(d.logged(), (Lines{"  > PERMUTATION", too_long, " Serious Input Error. Try again."}));
    }
    {
        // After a marked word the line runs with what was marked before it.
        Dialogue d;
        Matcher m(kKeywords);
        m.command(d.io, "DIST PERMUTATION CORR");
        // One word was already marked, so the status is 0 and the "Try again" line is left out.
        // CORR, after the long word, is not marked.
        EXPECT_EQ(m.istat, 0);
        EXPECT_EQ(m.marked(), Lines{"DIST"});
        EXPECT_EQ(d.window(), Lines{too_long});
    }
}

TEST(CommandWords, RepeatsEmptyLinesAndExit) {
    {
        Dialogue d;
        Matcher m(kKeywords);
        m.command(d.io, "DIST DIST");
        EXPECT_EQ(m.marked(), Lines{"DIST"});
        // The count goes up with each matching word, not with each new mark, so it can be larger
        // than the number of marked entries.
        EXPECT_EQ(m.npick, 2);
    }
    {
        Dialogue d;
        Matcher m(kKeywords);
        // Where an empty line is refused, done turns true together with a status of -1. With
        // OKEMPTY, in the next block, the same line gives done false, status 0 and no output.
        m.command(d.io, "");
        EXPECT_TRUE(m.done);
        EXPECT_EQ(m.istat, -1);
        EXPECT_EQ(d.window(), Lines{" You must say something!"});
        EXPECT_EQ(d.logged(), Lines{" You must say something!"});
    }
    {
        Dialogue d;
        Matcher m(kKeywords);
        m.list(d.io, "", 6, 0, true);
        EXPECT_FALSE(m.done);
        EXPECT_EQ(m.istat, 0);
        EXPECT_TRUE(d.con.text().empty() && d.log.empty());
    }
    {
        // EXIT is not in this table: the line asks to stop, silently.
        Dialogue d;
        Matcher m(kKeywords);
        m.command(d.io, "exit now");
        EXPECT_TRUE(m.done);
        EXPECT_EQ(m.istat, 0);
        EXPECT_EQ(d.window(), Lines{});
    }
}

// The case of $LIST does not matter, nor do letters after it. The rest of the line is ignored, so
// "dist" gets no mark. The log receives the echo and the closing blank line, but none of the
// names.
TEST(CommandWords, ListShowsTheTableAndMatchesNothing) {
    for (std::string line : {"$list dist", "$LISTX"}) {
        Dialogue d;
        Matcher m(kKeywords);
        m.command(d.io, line);
        EXPECT_EQ(m.istat, -1) << line;
        EXPECT_FALSE(m.done);
        EXPECT_EQ(m.npick, 0);
        EXPECT_EQ(d.window(), (Lines{"DIST", "DISTHIST", "GEO", "PERMUTE", "CORR", "DO", "NOPERCEN", "  "}));
        EXPECT_EQ(d.logged(), (Lines{"  > " + line, "  "}));
    }
}

// A blank or a comma ends a word, and the next word starts at the next character that is not a
// blank. In "AGE ,INCOME" the blank ends AGE, which leaves ",INCOME" as a word of its own. AGENT
// does not find AGE because abbreviations are off in mode 6.
TEST(ListWords, DividersAndTheDependentVariable) {
    struct Case {
        std::string line;
        Lines marked;
        std::int32_t istat;
        std::string unknown;  // the word reported as not found
    } cases[] = {
        {"AGE,INCOME", {"AGE", "INCOME"}, 0, ""},
        {"AGE ,INCOME", {"AGE"}, -1, ",INCOME"},  // a comma at the start of a word belongs to it
        {"AGE , INCOME", {"AGE"}, -1, ","},
        {"age,income,", {"AGE", "INCOME"}, 0, ""},
        {"SEX AGENT", {"SEX"}, -1, "AGENT"},
    };
    for (const auto& c : cases) {
        Dialogue d;
        Matcher m({"AGE", "INCOME", "SEX"});
        m.list(d.io, c.line);
        EXPECT_EQ(m.marked(), c.marked) << c.line;
        EXPECT_EQ(m.istat, c.istat) << c.line;
        if (!c.unknown.empty()) {
            // The no-match text is the second window line, after the general error line. If it is
            // missing, at() throws and the test fails instead of reading past the end.
            EXPECT_EQ(d.window().at(1), no_match(c.unknown)) << c.line;
        }
    }
    {
        Dialogue d;
        Matcher m({"AGE", "INCOME", "SEX"});
        // Entry 1, AGE, is the dependent variable. It is refused with a message, but the line goes
        // on and INCOME is still marked; only INCOME is counted.
        m.list(d.io, "AGE INCOME", 6, 1);
        EXPECT_EQ(m.marked(), Lines{"INCOME"});
        EXPECT_EQ(m.npick, 1);
        EXPECT_EQ(d.window(), Lines{" Can't include DV as IV"});
        EXPECT_EQ(d.logged(), (Lines{"  > AGE INCOME", " Can't include DV as IV"}));
    }
    {
        // Mode 4: a reversal mark lets the dependent variable in, reversed.
        Dialogue d;
        Matcher m({"AGE", "INCOME", "SEX"});
        // The star belongs to its own word only: AGE is reversed, INCOME is not.
        m.list(d.io, "AGE* INCOME", 4, 1);
        EXPECT_EQ(m.marked(), (Lines{"AGE", "INCOME"}));
        EXPECT_TRUE(m.reverse(1));
        EXPECT_FALSE(m.reverse(2));
    }
}

// SLOP fits SLOPE alone, since SLOW differs at the fourth letter. SLO fits both and cannot be
// decided.
TEST(ListWords, ModeFiveLeadingPartsAndEvery) {
    {
        Dialogue d;
        Matcher m({"SLOPE", "SLOW", "AGE"});
        m.list(d.io, "SLOP", 5);
        EXPECT_EQ(m.marked(), Lines{"SLOPE"});
        EXPECT_FALSE(m.done);
    }
    {
        Dialogue d;
        Matcher m({"SLOPE", "SLOW", "AGE"});
        m.list(d.io, "SLO", 5);
        // An undecided word is told apart from an unknown one by its flags: done is true and the
        // status 0, instead of false and -1.
        EXPECT_TRUE(m.done);
        EXPECT_EQ(m.istat, 0);
        EXPECT_EQ(d.window(), (Lines{" Couldn't decide among the following:", " SLOPE   ", " SLOW    "}));
        EXPECT_EQ(d.logged(), (Lines{"  > SLO", " Couldn't decide among the following:", " SLOPE   ", " SLOW    "}));
    }
    {
        // Entries of fewer than three letters are never found by a leading part.
        Dialogue d;
        Matcher m({"SL", "", "AGE"});
        m.list(d.io, "SLX", 5);
        EXPECT_EQ(m.istat, -1);
        EXPECT_EQ(m.npick, 0);
    }
    {
        Dialogue d;
        Matcher m({"SLOPE", "SLOW", "AGE"});
        // EVERY marks the whole table, so the count equals its three entries, and the every flag
        // is set as well.
        m.list(d.io, "every", 5);
        EXPECT_TRUE(m.every);
        EXPECT_EQ(m.npick, 3);
        EXPECT_EQ(m.marked().size(), 3u);
    }
}

// GETNAME with the command loop's values unless told otherwise.
struct Lookup {
    std::vector<std::string> table;
    std::int32_t istat = 0;
    // No table position is -7, so finding it after a call means that the index was not set.
    int index = -7;
    bool listed = true;
    std::string name;
    explicit Lookup(std::vector<std::string> entries) : table(std::move(entries)) {
        for (auto& e : table) e = pad(e, 60);
    }
    void find(Io& io, const std::string& typed, bool silent, int maxlen = 60, bool abbrev = true, bool okempty = false) {
        name = typed;
        // The status works in both directions. Going in, -1 asks for silence; coming out, it means
        // failure. A silent lookup that succeeds must therefore turn -1 into 0.
        istat = silent ? -1 : 0;
        GETNAME(io, name, vec_ref(table), istat, index, static_cast<int>(table.size()), abbrev, 5, maxlen, okempty,
                listed);
    }
};

// An exact match anywhere in the table goes before a leading part: "lat" finds LAT at 2, although
// LATITUDE at 1 begins with the same letters. Without an exact match, a leading part counts only
// if a single entry fits.
TEST(NameLookup, ExactThenByASingleLeadingPart) {
    struct Case {
        std::vector<std::string> table;
        std::string typed;
        int index;  // -7: not found
    } cases[] = {
        {{"LATITUDE", "LAT"}, "lat", 2},
        {{"LATITUDE", "LONGITUD"}, "Lat", 1},  // at 3 letters
        {{"Age", "LAT"}, "LATITUDE", 2},        // the whole entry begins the name
        {{"L", "LON"}, "Lat", -7},              // "L" is no leading part of Lat
        {{"L", "LON"}, "l", 1},                 // but it is found exactly
        {{"", "LATITUDE"}, "Lat", 2},           // an empty entry is never a candidate
        {{"AGE GROUP", "SIZE"}, "AGE", 1},  // at 4 letters, the blank included
        {{"AGE GROUP", "SIZE"}, "AGE G", 1},
    };
    for (const auto& c : cases) {
        Dialogue d;
        Lookup l(c.table);
        l.find(d.io, c.typed, true);
        EXPECT_EQ(l.index, c.index) << c.typed;
        EXPECT_EQ(l.istat, c.index == -7 ? -1 : 0) << c.typed;
        EXPECT_TRUE(d.con.text().empty()) << c.typed;
    }
}

TEST(NameLookup, UpperCasesTheTableAsItPasses) {
    Dialogue d;
    Lookup l({"age", "Lat", "income"});
    l.find(d.io, "lat", true);
    EXPECT_EQ(l.index, 2);
    // The caller's own text is changed too: "lat" comes back in capitals and filled with blanks to
    // 60 characters.
    EXPECT_EQ(l.name, pad("LAT", 60));
    EXPECT_EQ(l.table[0], pad("AGE", 60));
    EXPECT_EQ(l.table[1], pad("LAT", 60));
    EXPECT_EQ(l.table[2], pad("income", 60));  // after the match: untouched
}

TEST(NameLookup, UndecidedTooLongAndNotFound) {
    {
        Dialogue d;
        Lookup l({"LATITUDE", "LATENCY"});
        l.find(d.io, "Lat", true);  // silence does not hide the undecided list
        EXPECT_EQ(l.istat, -1);
        // The index is left on one of the candidates although the lookup failed, so a caller has
        // to test the status before using it.
        EXPECT_EQ(l.index, 2);
        EXPECT_EQ(d.window(), (Lines{" Couldn't decide among the following:", " " + pad("LATITUDE", 60),
                                     " " + pad("LATENCY", 60)}));
        EXPECT_EQ(d.logged(), d.window());
    }
    {
        Dialogue d;
        Lookup l({"AGE"});
        // Nine letters against a limit of 8. This message, too, appears in spite of the silent
        // call.
        l.find(d.io, "ABCDEFGHI", true, 8, false);
        EXPECT_EQ(l.istat, -1);
        EXPECT_EQ(d.window(), (Lines{errmess_line(163), kHint}));
        EXPECT_EQ(d.logged(), Lines{errmess_line(163)});
    }
    {
        Dialogue d;
        Lookup l({"AGE"});
        l.find(d.io, "xyz", false, 8, false);
        EXPECT_EQ(l.istat, -1);
        EXPECT_EQ(l.index, -7);
        EXPECT_TRUE(l.listed);
        EXPECT_EQ(d.window(), (Lines{no_match("XYZ", 60), kHint}));
        EXPECT_EQ(d.logged(), Lines{no_match("XYZ", 60)});
    }
    {
        Dialogue d;
        Lookup l({"AGE"});
        l.find(d.io, "exit", false, 8, false);
        EXPECT_EQ(l.istat, -1);
        // EXIT fails with the same status as an unknown name. The cleared listed flag tells them
        // apart: after "xyz" above it is still true.
        EXPECT_FALSE(l.listed);
        EXPECT_TRUE(d.con.text().empty());
    }
    {
        Dialogue d;
        Lookup l({"AGE"});
        l.find(d.io, "", false, 8, true, true);
        EXPECT_EQ(l.istat, 0);
        // An accepted empty name gives status 0 without setting the index, so success alone does
        // not mean that an entry was found.
        EXPECT_EQ(l.index, -7);
    }
}

TEST(NameLookup, ListPagesTwentyNineNames) {
    std::vector<std::string> names;
    for (int i = 1; i <= 30; ++i) names.push_back("V" + std::to_string(i));
    Dialogue d({""});
    Lookup l(names);
    // Cleared first, so that the true below can only come from the listing.
    l.listed = false;
    l.find(d.io, "$LIST", false, 8, false);
    EXPECT_TRUE(l.listed);
    EXPECT_EQ(l.istat, -1);
    Lines w = d.window();
    // Thirty names, the pause with the typed empty line after it, and the closing blank line. V30
    // therefore stands at index 31, behind the two lines of the pause.
    ASSERT_EQ(w.size(), 30u + 2u + 1u);
    EXPECT_EQ(w[28], "V29");
    EXPECT_EQ(w[29], " Press <CR> to continue...");
    EXPECT_EQ(w[30], "");  // the typed empty line
    EXPECT_EQ(w[31], "V30");
    EXPECT_EQ(w[32], "  ");
    EXPECT_EQ(d.logged(), Lines{"  "});
}

// With 21 lines a page holds 20 names. The pause follows each full page even when no names are
// left: 40 names still pause after the 40th.
TEST(NameListing, PausesEveryNlinesLessOneNames) {
    for (int nv : {45, 40}) {
        std::vector<std::string> names;
        for (int i = 1; i <= nv; ++i) names.push_back("N" + std::to_string(i) + "  x");
        Dialogue d({"", ""});
        LISTVARS(d.io, vec_ref(names), nv, 21);
        std::vector<int> after;
        int shown = 0;
        for (const auto& line : d.window()) {
            // Tested before the count goes up, so each entry is the number of names shown ahead of
            // that pause.
            if (line == " Press <CR> to continue...") after.push_back(shown);
            if (!line.empty() && line[0] == 'N') ++shown;
        }
        EXPECT_EQ(shown, nv);
        EXPECT_EQ(after, (std::vector<int>{20, 40})) << nv;
        EXPECT_EQ(d.window()[0], "N1");  // the leading printable run only
        EXPECT_TRUE(d.log.empty());
    }
    std::vector<std::string> odd = {" hidden", "AGE"};
    Dialogue d;
    // A name that starts with a blank has no leading printable run, yet it still takes up an empty
    // line.
    LISTVARS(d.io, vec_ref(odd), 2, 21);
    EXPECT_EQ(d.window(), (Lines{"", "AGE"}));
}

// A word also ends where letters give way to a digit, so "X1" becomes "X" and "1". The underscore
// stays inside "mean_x", and a comma starts a new word and remains part of it.
TEST(Splitwords, WordsOfLetters) {
    struct Case {
        std::string line;
        Lines words;
    } cases[] = {
        {"X1 Y", {"X", "1", "Y"}},
        {"AB,CD", {"AB", ",CD"}},
        {"  mean_x  sd ", {"mean_x", "sd"}},
    };
    for (const auto& c : cases) {
        Dialogue d;
        std::vector<std::string> words(5);
        std::vector<int> wlen(5);
        int n = -1;
        std::int32_t st = 0;
        SPLITWORDS(d.io, c.line, static_cast<int>(c.line.size()), vec_ref(words), 5, vec_ref(wlen), n, 10, st, false);
        // Asserted, not just expected, because the loop below uses n to index the expected words.
        ASSERT_EQ(n, static_cast<int>(c.words.size())) << c.line;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(words[static_cast<std::size_t>(i)], c.words[static_cast<std::size_t>(i)]);
            EXPECT_EQ(wlen[static_cast<std::size_t>(i)], static_cast<int>(c.words[static_cast<std::size_t>(i)].size()));
        }
        EXPECT_EQ(st, 0);
    }
    Dialogue d;
    std::vector<std::string> words(2);
    std::vector<int> wlen(2);
    int n = 0;
    std::int32_t st = 0;
    // A line of blanks holds no word and counts as an error, not as an empty success.
    SPLITWORDS(d.io, "   ", 3, vec_ref(words), 2, vec_ref(wlen), n, 10, st, false);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(d.window(), Lines{" Serious Input Error. Try again."});
    st = 0;
    SPLITWORDS(d.io, "A B C", 5, vec_ref(words), 2, vec_ref(wlen), n, 10, st, true);  // no room for C
    EXPECT_EQ(st, -1);
    // The two words that fitted are still counted although the status reports the failure.
    EXPECT_EQ(n, 2);
}

}  // namespace
}  // namespace quor
