/*
 * Plays scripted dialogues against the chooser of several names (CHOOSEWORDS) and the choosers of
 * one name (CHOOSE1V, CHOOSE1VO), and compares the picks, the remembered answer and the exact text
 * shown. A Dialogue supplies the typed lines and collects window and log, which are compared
 * separately because their echoes differ. ListChoice and OneChoice hold the arguments that go in
 * and come back. Where blocks of a test share one ChooserMemory, each starts from what the block
 * before left there, so their order matters.
 */
#include "console/choosers.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/messages.h"
#include "console/word_matching.h"
#include "dialogue.h"

namespace quor {
namespace {

using testing::Dialogue;
using testing::Lines;
using testing::pad;
const std::string& kHint = testing::kTryAgainHint;
const std::string kOffer = " Press <CR> to re-use the following (or enter new):";
// The list chooser logs its offer with a tab after "Press", while the one-name chooser logs the
// same text as the window, so both constants are needed.
const std::string kOfferLog = " Press\t <CR> to re-use the following (or enter new):";

// A CHOOSEWORDS call as the command loop makes it: MAXV 28, NLINES 21,
// MAXLEN 8, blank and comma, WHICH false, mode 6, OKEMPTY false.
struct ListChoice {
    std::vector<std::string> keys;
    Vec<bool> pick{28, false}, reverse{28, false};
    // npick and every start at values that an ordinary answer must replace, so an output the call
    // never wrote shows up in the checks.
    int npick = -1;
    bool done = false, reuse = false, every = true;

    explicit ListChoice(std::vector<std::string> names) : keys(std::move(names)) {
        // The padding leaves a blank after each name, and chosen() cuts the name at that blank.
        for (auto& k : keys) k = pad(k, 60);
    }
    // Plain values are copied into the arguments and back after the call; pick and reverse need no
    // copying back, as NAMEPICK and REVERSE refer to their storage.
    void run(Io& io, ChooserMemory& memory, bool reuse_in, int idv = 0, int mode = 6, std::string_view dividers = kListDividers) {
        ChooseWordsArgs a;
        a.CAPSNAME = vec_ref(keys);
        a.NV = static_cast<int>(keys.size());
        a.MAXV = 28;
        a.IDV = idv;
        a.HASNAMES = true;
        a.CHOOSEMODE = mode;
        a.DIVCHAR = dividers;
        a.NDIV = static_cast<int>(dividers.size());
        a.MAXLEN = 8;
        a.OKEMPTY = false;
        a.WHICH = false;
        a.DONE = done;
        a.REUSE = reuse_in;
        a.NAMEPICK = pick;
        a.REVERSE = reverse;
        a.EVERY = every;
        a.NPICK = npick;
        CHOOSEWORDS(io, memory, a);
        done = a.DONE;
        reuse = a.REUSE;
        every = a.EVERY;
        npick = a.NPICK;
    }
    Lines chosen() const {
        Lines out;
        for (int k = 1; k <= static_cast<int>(keys.size()); ++k)
            if (pick(k)) out.push_back(keys[static_cast<std::size_t>(k - 1)].substr(0, keys[static_cast<std::size_t>(k - 1)].find(' ')));
        return out;
    }
};

// PAGE ends in AGE, so matching or removing on part of a word would give wrong picks in the tests
// below.
const std::vector<std::string> kKeys = {"AGE", "INCOME", "SEX", "PAGE"};

// The blocks form one running dialogue: a first list, its reuse, an addition, a reduction and a
// refused reduction.
TEST(ChooseWords, TheWorkedIndependentVariableDialogue) {
    ChooserMemory memory;
    {
        Dialogue d({"age income"});
        ListChoice c(kKeys);
        c.run(d.io, memory, true);  // nothing remembered: no offer
        EXPECT_EQ(c.chosen(), (Lines{"AGE", "INCOME"}));
        EXPECT_EQ(c.npick, 2);
        // REUSE comes back true when the answer was remembered; the tests where nothing is stored
        // expect false.
        EXPECT_TRUE(c.reuse);
        EXPECT_FALSE(c.every);
        EXPECT_EQ(memory.list(false), "age income");
        EXPECT_EQ(d.window(), Lines{" > age income"});
        EXPECT_EQ(d.logged(), Lines{"  > age income"});
    }
    {
        // An empty answer accepts the offer. The window shows the bare prompt, but the log must
        // name the list actually used.
        Dialogue d({""});
        ListChoice c(kKeys);
        c.run(d.io, memory, true);
        EXPECT_EQ(c.chosen(), (Lines{"AGE", "INCOME"}));
        EXPECT_EQ(d.window(), (Lines{kOffer, " age income", "  ", " > "}));
        EXPECT_EQ(d.logged(), (Lines{kOfferLog, " age income", "  > age income"}));
    }
    {
        // A leading plus adds to the remembered list instead of replacing it, and the joined list
        // is remembered in turn.
        Dialogue d({"+sex"});
        ListChoice c(kKeys);
        c.run(d.io, memory, true);
        EXPECT_EQ(c.chosen(), (Lines{"AGE", "INCOME", "SEX"}));
        EXPECT_EQ(memory.list(false), "age income sex");
    }
    {
        // Reset by hand, because the addition above left "age income sex" in memory.
        memory.list(false) = "age income";
        Dialogue d({"-income"});
        ListChoice c(kKeys);
        c.run(d.io, memory, true);
        EXPECT_EQ(c.chosen(), Lines{"AGE"});
        EXPECT_EQ(c.npick, 1);
        EXPECT_EQ(memory.list(false), "age");
        // For a reduction the log first gives the words taken out, without the minus sign, and
        // then the list that remains.
        EXPECT_EQ(d.logged(), (Lines{kOfferLog, " age income", "  > income", "  > age"}));
    }
    {
        memory.list(false) = "age income";
        // The unknown word refuses the reduction, message 161 follows and the offer is made again;
        // the empty second answer then accepts the list, which must be unchanged.
        Dialogue d({"-xyz", ""});
        ListChoice c(kKeys);
        c.run(d.io, memory, true);
        EXPECT_EQ(c.chosen(), (Lines{"AGE", "INCOME"}));
        EXPECT_EQ(d.window(), (Lines{kOffer, " age income", "  ", " > -xyz", errmess_line(110),
                                     testing::no_match("XYZ", 45), kHint, errmess_line(161), kOffer,
                                     " age income", "  ", " > "}));
        EXPECT_EQ(d.logged(), (Lines{kOfferLog, " age income", "  > xyz", errmess_line(110),
                                     testing::no_match("XYZ", 45), errmess_line(161), kOfferLog,
                                     " age income", "  > age income"}));
        EXPECT_EQ(memory.list(false), "age income");
    }
}

TEST(ChooseWords, NoOfferWithoutReuseOrForOneCharacterOrExit) {
    for (std::string remembered : {"age income", "a", "EXIT"}) {
        ChooserMemory memory;
        memory.list(false) = remembered;
        Dialogue d({"sex"});
        ListChoice c(kKeys);
        // REUSE is false only for "age income"; the other two run with it true, so there it is the
        // remembered text itself that prevents the offer.
        c.run(d.io, memory, remembered != "age income");
        EXPECT_EQ(d.window(), Lines{" > sex"}) << remembered;
        EXPECT_EQ(c.chosen(), Lines{"SEX"});
        EXPECT_EQ(memory.list(false), "sex");
    }
}

TEST(ChooseWords, ContinuationLines) {
    {
        ChooserMemory memory;
        // A backslash at the end of a line asks for another one. The pieces are joined with a
        // blank, and the log drops the backslash that the window shows.
        Dialogue d({"age\\", "income"});
        ListChoice c(kKeys);
        c.run(d.io, memory, false);
        EXPECT_EQ(c.chosen(), (Lines{"AGE", "INCOME"}));
        EXPECT_EQ(memory.list(false), "age income");
        EXPECT_EQ(d.window(), (Lines{" > age\\", " > income"}));
        EXPECT_EQ(d.logged(), (Lines{"  > age", "  > income"}));
    }
    {
        ChooserMemory memory;
        memory.list(false) = "sex";
        // An empty continuation line ends the input: the name already typed is picked, but the
        // older remembered list stays and REUSE comes back false.
        Dialogue d({"age\\", ""});
        ListChoice c(kKeys);
        c.run(d.io, memory, false);
        EXPECT_EQ(c.chosen(), Lines{"AGE"});
        EXPECT_FALSE(c.reuse);
        EXPECT_EQ(memory.list(false), "sex");  // nothing remembered
    }
    {
        // A name typed on two lines counts once.
        ChooserMemory memory;
        Dialogue d({"age,\\", "age sex"});
        ListChoice c(kKeys);
        c.run(d.io, memory, false);
        EXPECT_EQ(c.npick, 2);
        // Only the count ignores the repeat; the remembered text keeps both mentions as typed.
        EXPECT_EQ(memory.list(false), "age, age sex");
    }
}

TEST(ChooseWords, AnEmptyAnswerEndsAtOnce) {
    ChooserMemory memory;
    memory.list(false) = "age";
    Dialogue d({""});
    ListChoice c(kKeys);
    // DONE is true on entry and must still be true afterwards, as an empty answer does not clear
    // it.
    c.done = true;  // shows the exit hint
    c.run(d.io, memory, false);
    EXPECT_EQ(c.npick, 0);
    EXPECT_TRUE(c.chosen().empty());
    EXPECT_TRUE(c.done);
    EXPECT_FALSE(c.reuse);
    EXPECT_EQ(memory.list(false), "age");
    EXPECT_EQ(d.window(), (Lines{" If you want to get out of here, type EXIT", " > "}));
    // The hint reaches the log, but the empty answer leaves no echo line there.
    EXPECT_EQ(d.logged(), Lines{" If you want to get out of here, type EXIT"});
}

TEST(ChooseWords, ARefusedLineLeavesNoMarks) {
    ChooserMemory memory;
    // "age" is valid and comes before the unknown word, so its mark has already had a chance to be
    // set when the line is refused.
    Dialogue d({"age xyz", "income sex"});
    ListChoice c(kKeys);
    c.run(d.io, memory, false);
    EXPECT_EQ(c.chosen(), (Lines{"INCOME", "SEX"}));  // AGE of the refused line is gone
    EXPECT_EQ(c.npick, 2);
    EXPECT_EQ(memory.list(false), "income sex");
    EXPECT_EQ(d.window(), (Lines{" > age xyz", errmess_line(110), testing::no_match("XYZ", 45), kHint,
                                 " > income sex"}));

    // A name repeated within one line counts once, as it does across continuation lines.
    Dialogue e({"age age"});
    ListChoice twice(kKeys);
    twice.run(e.io, memory, false);
    EXPECT_EQ(twice.npick, 1);
}

TEST(ChooseWords, ExitCompletesTheListAndIsNotOfferedAgain) {
    ChooserMemory memory;
    Dialogue d({"exit"});
    ListChoice c(kKeys);
    c.run(d.io, memory, false);
    EXPECT_TRUE(c.done);
    EXPECT_TRUE(c.reuse);
    // The word is remembered like any other answer, so the next call has to recognise it and hold
    // back the offer.
    EXPECT_EQ(memory.list(false), "exit");
    // REUSE is true in these runs. Neither the case of the word nor text after it may bring the
    // offer back.
    for (std::string remembered : {"exit", "EXIT now"}) {
        memory.list(false) = remembered;
        Dialogue e({"age"});
        ListChoice next(kKeys);
        next.run(e.io, memory, true);
        EXPECT_EQ(e.window(), Lines{" > age"}) << remembered;
    }
}

TEST(ChooseWords, ReductionRemovesWholeNamesEverywhere) {
    // left is the text that must remain in memory, with its own dividers and order; chosen lists
    // the picks in the order of kKeys. Thus "page income" remains as typed but is picked as
    // INCOME, PAGE.
    struct Case {
        std::string remembered;
        std::string answer;
        std::string left;
        Lines chosen;
    } cases[] = {
        {"page income age", "-age", "page income", {"INCOME", "PAGE"}},
        {"age,income,age sex", "-AGE", "income,sex", {"INCOME", "SEX"}},
        {"age age sex", "-age", "sex", {"SEX"}},
        {"income,age", "- age", "income", {"INCOME"}},
        {"age income", "-age,income", "", {}},
    };
    // In "age,income,age sex" both mentions of age go together with a divider each, leaving
    // "income,sex". When all names are removed, the memory is empty and nothing is picked.
    for (const auto& c : cases) {
        ChooserMemory memory;
        memory.list(false) = c.remembered;
        Dialogue d({c.answer});
        ListChoice choice(kKeys);
        choice.run(d.io, memory, true);
        EXPECT_EQ(memory.list(false), c.left) << c.remembered;
        EXPECT_EQ(choice.chosen(), c.chosen) << c.remembered;
    }
}

TEST(ChooseWords, AReductionNamingAnUnknownWordIsRefused) {
    ChooserMemory memory;
    memory.list(false) = "age income";
    // One unknown word refuses the whole reduction, so the valid "age" is not removed either.
    Dialogue d({"-age xyz", ""});
    ListChoice c(kKeys);
    c.run(d.io, memory, true);
    EXPECT_EQ(memory.list(false), "age income");
    EXPECT_EQ(c.chosen(), (Lines{"AGE", "INCOME"}));
    EXPECT_FALSE(c.done);
    Lines w = d.window();
    EXPECT_EQ(w[4], errmess_line(110));
    EXPECT_EQ(w[7], kOffer);  // offered again, no message 161
}

TEST(ChooseWords, DependentVariableAndQuestionLines) {
    {
        ChooserMemory memory;
        Dialogue d({"age sex"});
        ListChoice c(kKeys);
        // IDV = 1 marks AGE as the dependent variable: typed among the others it is passed over
        // without a message, and NPICK counts only SEX.
        c.run(d.io, memory, false, 1);
        EXPECT_EQ(c.chosen(), Lines{"SEX"});
        EXPECT_EQ(c.npick, 1);
    }
    {
        ChooserMemory memory;
        Dialogue d({"age* sex"});
        ListChoice c(kKeys);
        // In mode 4 the same IDV does not keep AGE out, and the star after a name sets its REVERSE
        // mark instead of being taken as part of the name.
        c.run(d.io, memory, false, 1, 4, kBlankDivider);
        EXPECT_EQ(c.chosen(), (Lines{"AGE", "SEX"}));
        EXPECT_TRUE(c.reverse(1));
        EXPECT_EQ(d.window(), (Lines{" Input variables by name; separate with blanks; ",
                                     " ignore end of line (don't press <CR> until done).", " > age* sex"}));
        EXPECT_EQ(d.logged(), (Lines{" Input variables by name; separate with blanks; ",
                                     " ignore end of line (don't press <CR> until done).", "  > age* sex"}));
    }
    {
        ChooserMemory memory;
        Dialogue d({"age"});
        ListChoice c(kKeys);
        c.run(d.io, memory, false, 0, 6, kBlankDivider);
        // With only the blank as divider, mode 6 shows this single reminder where mode 4 shows two
        // lines of instructions.
        EXPECT_EQ(d.window(), (Lines{" (Be sure to separate values with ' ')", " > age"}));
    }
    {
        // Mode 5 takes every name, and never offers the remembered list.
        ChooserMemory memory;
        memory.list(false) = "age income";
        Dialogue d({"every"});
        ListChoice c(kKeys);
        c.run(d.io, memory, true, 0, 5);
        EXPECT_TRUE(c.every);
        EXPECT_EQ(c.npick, 4);
        // The first window line is already the prompt, although REUSE is true and a list is
        // remembered.
        EXPECT_EQ(d.window().front(), " > every");
    }
}

// CHOOSE1V as the model step calls it for the dependent variable.
struct OneChoice {
    std::vector<std::string> names;
    // Unlikely start values: index must keep -3 when the user exits, while istat must change from
    // 9 to 0 or -1.
    int index = -3;
    std::int32_t istat = 9;
    bool logged = false;
    explicit OneChoice(std::vector<std::string> n) : names(std::move(n)) {
        for (auto& e : names) e = pad(e, 60);
    }
    // which selects the memory slot used for the name and its logged flag: true here leads to
    // name(true) and logged(true). The two slots are independent.
    void run(Io& io, ChooserMemory& memory, const std::string& kind, bool which) {
        CHOOSE1V(io, memory, vec_ref(names), index, istat, static_cast<int>(names.size()), kind, logged, which);
    }
};

const std::vector<std::string> kNames = {"Age", "Income", "Sex", "Weight"};
const std::string kSelectDependent = " " + pad("Select a dependent variable to use.", 42);

TEST(ChooseOne, RemembersAndOffersTheName) {
    ChooserMemory memory;
    {
        Dialogue d({"weight"});
        OneChoice c(kNames);
        c.run(d.io, memory, "dependent", true);
        EXPECT_EQ(c.index, 4);
        EXPECT_EQ(c.istat, 0);
        EXPECT_FALSE(c.logged);
        // The name is remembered in capitals and padded to 60, whatever the case typed; the other
        // slot stays empty.
        EXPECT_EQ(memory.name(true), pad("WEIGHT", 60));
        EXPECT_EQ(memory.name(false), "");
        EXPECT_EQ(d.window(), (Lines{kSelectDependent, "  ", " > weight"}));
        // The log pads the echoed answer to 17 characters, while the window shows it as typed.
        EXPECT_EQ(d.logged(), (Lines{kSelectDependent, "  > " + pad("weight", 17)}));
    }
    {
        Dialogue d({""});
        OneChoice c(kNames);
        c.run(d.io, memory, "dependent", true);
        EXPECT_EQ(c.index, 4);
        EXPECT_EQ(d.window(), (Lines{kSelectDependent, kOffer, " " + pad("WEIGHT", 60), "  ", " > "}));
        // Unlike the list chooser, this one logs the empty answer itself, as 17 blanks, and not
        // the name it stands for.
        EXPECT_EQ(d.logged(), (Lines{kSelectDependent, kOffer, " " + pad("WEIGHT", 60), "  > " + std::string(17, ' ')}));
    }
}

TEST(ChooseOne, LoggedForm) {
    ChooserMemory memory;
    {
        // The closing parenthesis may be missing; the block with "$LN(age)" shows that it is
        // accepted as well.
        Dialogue d({"$LN(weight"});
        OneChoice c(kNames);
        c.run(d.io, memory, "dependent", true);
        EXPECT_EQ(c.index, 4);
        EXPECT_TRUE(c.logged);
    }
    {
        // Accepting the offer brings back the logged flag together with the name, and the offer
        // says so on its own line.
        Dialogue d({""});
        OneChoice c(kNames);
        c.run(d.io, memory, "dependent", true);
        EXPECT_TRUE(c.logged);
        EXPECT_EQ(d.window()[3], " (logged form)");
        EXPECT_EQ(d.logged()[3], " (logged form)");
    }
    {
        // The other slot knows nothing of it.
        Dialogue d({"age"});
        OneChoice c(kNames);
        c.run(d.io, memory, "time", false);
        EXPECT_FALSE(c.logged);
        // Prompt, blank line and answer only: an offer would have added lines.
        EXPECT_EQ(d.window().size(), 3u);
    }
    {
        // A typed answer overrides the offer, and its name replaces WEIGHT in the slot.
        Dialogue d({"$LN(age)"});
        OneChoice c(kNames);
        c.run(d.io, memory, "dependent", true);
        EXPECT_EQ(c.index, 1);
        EXPECT_TRUE(c.logged);
        EXPECT_EQ(memory.name(true), pad("AGE", 60));
    }
}

TEST(ChooseOne, AsksAgainUntilFoundOrExit) {
    ChooserMemory memory;
    // One answer of each kind that does not choose: an unknown name, one of nine characters, which
    // gets message 163 instead of the no-match line, a request for the list, and the exit.
    std::vector<std::string> typed = {"xyz", "ABCDEFGHI", "$LIST", "exit"};
    Dialogue d(typed);
    OneChoice c(kNames);
    c.run(d.io, memory, "slope", false);
    EXPECT_EQ(c.istat, -1);
    // Leaving by exit reports -1 in istat and does not touch the caller's index or the memory.
    EXPECT_EQ(c.index, -3);
    EXPECT_EQ(memory.name(false), "");
    const std::string select = " " + pad("Select a slope variable to use.", 42);
    EXPECT_EQ(d.window(), (Lines{select, "  ", " > xyz", testing::no_match("XYZ", 60), kHint,  //
                                 select, "  ", " > ABCDEFGHI", errmess_line(163), kHint,                  //
                                 select, "  ", " > $LIST", "AGE", "INCOME", "SEX", "WEIGHT", "  ",         //
                                 select, "  ", " > exit"}));
    // The log leaves out the hint and the names listed by $LIST, keeping only the blank line after
    // them.
    EXPECT_EQ(d.logged(), (Lines{select, "  > " + pad("xyz", 17), testing::no_match("XYZ", 60),  //
                                 select, "  > " + pad("ABCDEFGHI", 17), errmess_line(163),                  //
                                 select, "  > " + pad("$LIST", 17), "  ",                                    //
                                 select, "  > " + pad("exit", 17)}));
}

TEST(ChooseOne, EmptyAnswerWithNothingRemembered) {
    ChooserMemory memory;
    Dialogue d({"", "sex"});
    OneChoice c(kNames);
    c.run(d.io, memory, "time", false);
    EXPECT_EQ(c.index, 3);
    // With nothing to fall back on, the empty answer is looked up as a name of 60 blanks, fails,
    // and the question is put again.
    EXPECT_EQ(d.window()[3], " No match found for " + std::string(60, ' '));
}

TEST(ChooseOne, EightCharacterTables) {
    ChooserMemory memory;
    // Only the first 8 characters of an entry count: "INCOME  more" is found as INCOME, and
    // "LONGNAMEXYZ" by typing "longname".
    std::vector<std::string> keys = {"AGE     ", "INCOME  more", "LONGNAMEXYZ"};
    Dialogue d({"income"});
    int index = 0;
    std::int32_t istat = 5;
    // Starts true, so the call must clear it for a name typed without $LN.
    bool logged = true;
    CHOOSE1VO(d.io, memory, vec_ref(keys), index, istat, 3, "unneeded", logged, false);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(istat, 0);
    EXPECT_FALSE(logged);
    EXPECT_EQ(keys[1], "INCOME  more");  // the caller's table is left alone
    Dialogue e({"longname"});
    bool failed = true;
    // This form reports through a bool, where false means success, in place of the 0 in istat.
    CHOOSE1VO(e.io, memory, vec_ref(keys), index, failed, 3, "unneeded", logged, false);
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(failed);
}

// A name gone from the data is forgotten in whichever slot holds it (on its
// 8 significant characters, whatever its case), with its logged flag; the
// next dialogue then makes no offer. Other names stay.
TEST(ChooseOne, AForgottenNameIsNoLongerOffered) {
    // first and second fill slots false and true; the flags tell which must survive. "LAT" does
    // not remove LATITUDE, nor "SE" SEX, so the key must match the whole name. An empty key
    // removes nothing, not even a blank slot's logged flag.
    const struct {
        const char* first;
        const char* second;
        const char* key;
        bool first_kept, second_kept;
    } cases[] = {
        {"LAT", "WEIGHT", "LAT", false, true},        {"LAT", "LAT", "lat     ", false, false},
        {"LATITUDE", "LAT", "LAT", true, false},      {"INCOME", "AGE", "INCOME  more", false, true},
        {"", "AGE", "", true, true},                  {"SEX", "AGE", "SE", true, true},
    };
    for (const auto& c : cases) {
        ChooserMemory memory;
        memory.name(false) = pad(c.first, 60);
        memory.name(true) = pad(c.second, 60);
        memory.logged(false) = memory.logged(true) = true;
        memory.forget_name(c.key);
        // A forgotten slot becomes truly empty, not 60 blanks.
        EXPECT_EQ(memory.name(false), c.first_kept ? pad(c.first, 60) : "") << c.key;
        EXPECT_EQ(memory.name(true), c.second_kept ? pad(c.second, 60) : "") << c.key;
        EXPECT_EQ(memory.logged(false), c.first_kept) << c.key;
        EXPECT_EQ(memory.logged(true), c.second_kept) << c.key;
    }
    ChooserMemory memory;
    memory.name(false) = pad("AGE", 60);
    // REUSE plays no part here: with the name gone, the window must show nothing between the
    // question and the prompt but the blank line.
    memory.forget_name("AGE");
    Dialogue d({"sex"});
    OneChoice c(kNames);
    c.run(d.io, memory, "time", false);
    EXPECT_EQ(d.window(), (Lines{" " + pad("Select a time variable to use.", 42), "  ", " > sex"}));
}

}  // namespace
}  // namespace quor
