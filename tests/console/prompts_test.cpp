/*
 * Checks the number readers, the value prompts and the yes/no questions by what they store and
 * what they write. The readers are handed their text as an argument, while the prompts take theirs
 * from the answers queued in a Dialogue. After a call the test compares the caller's variable,
 * then the window lines and the log lines. The two are compared separately because a typed answer
 * looks different in each: the window shows it as typed after " ? ", the log shows it after "  ? "
 * at a fixed width.
 */
#include "console/prompts.h"

#include <gtest/gtest.h>

#include "dialogue.h"

namespace quor {
namespace {

using testing::Dialogue;
using testing::pad;
using testing::Lines;

TEST(NumberReaders, IntegerAnswers) {
    struct Case {
        std::string answer;
        std::int32_t expected;
        // True where the answer is refused with a message. An empty answer also keeps the old
        // value, but silently.
        bool note;
    } cases[] = {
        {"  42", 42, false},
        {"4 2", 42, false},
        {"-17", -17, false},
        {"+8", 8, false},
        {"", 7, false},
        {"42abc", 7, true},
        {"2.5", 7, true},
        {"2147483648", 7, true},
        {std::string(45, ' ') + "99", 7, false},  // typed from column 46: not seen
    };
    for (const auto& c : cases) {
        Dialogue d;
        // Starting from 7 makes "left alone" visible: a row that expects 7 is one where nothing
        // may be stored.
        std::int32_t v = 7;
        READINT(d.io, v, c.answer);
        EXPECT_EQ(v, c.expected) << c.answer;
        EXPECT_EQ(d.window(), c.note ? Lines{" ERROR: Value unchanged."} : Lines{}) << c.answer;
        EXPECT_TRUE(d.log.empty());
    }
}

// An exponent may be written with E, with d, or as a bare sign, so "1.5+3" is 1.5 times 1000. It
// needs a decimal point before it: "1.E5" is read and "1E5" is refused, although a plain "12"
// passes.
TEST(NumberReaders, RealAnswers) {
    struct Case {
        std::string answer;
        double expected;
        bool note;
    } cases[] = {
        {"12", 12.0, false},   {"-.5", -0.5, false},  {"1.E5", 100000.0, false}, {"2.5d-1", 0.25, false},
        {"1.5+3", 1500.0, false}, {"1E5", 3.0, true}, {"abc", 3.0, true},        {"   ", 3.0, false},
    };
    for (const auto& c : cases) {
        Dialogue d;
        double v = 3.0;
        READREAL(d.io, v, c.answer);
        // Exact comparison is sound here because doubles hold each expected value, such as 0.25 or
        // 1500, without rounding.
        EXPECT_EQ(v, c.expected) << c.answer;
        EXPECT_EQ(d.window(), c.note ? Lines{" INPUT ERROR:  value unchanged."} : Lines{}) << c.answer;
    }
}

// The argument before the status picks the check. With 1 the answer must have the given number of
// digits, so "123" fails against 4; with 2 the given number is an upper limit on the value, so 11
// fails against 10.
TEST(NumberReaders, ReadinterrChecks) {
    {
        Dialogue d;
        std::int32_t v = 5, st = 0;
        READINTERR(d.io, v, "123", 4, 1, st);
        EXPECT_EQ(st, -1);
        EXPECT_EQ(v, 5);
        EXPECT_EQ(d.window(), Lines{" ERROR:  Wrong number of digits entered."});
        EXPECT_EQ(d.logged(), d.window());
        READINTERR(d.io, v, "1234", 4, 1, st);
        // The status still holds -1 from the refused answer, so a good answer has to set it back
        // to 0.
        EXPECT_EQ(st, 0);
        EXPECT_EQ(v, 1234);
    }
    {
        Dialogue d;
        std::int32_t v = 5, st = 0;
        READINTERR(d.io, v, "11", 10, 2, st);
        EXPECT_EQ(st, -1);
        EXPECT_EQ(v, 11);  // stays stored
        EXPECT_EQ(d.logged(), Lines{" ERROR:  Value too big."});
        READINTERR(d.io, v, "", 10, 2, st);  // a blank answer is held against the value kept
        EXPECT_EQ(st, -1);
        READINTERR(d.io, v, "x", 10, 2, st);
        EXPECT_EQ(st, -1);
        EXPECT_EQ(d.logged().back(), " Input ERROR");
    }
}

TEST(ValuePrompts, ChangeintdefShowsTheValueInItsOwnWidth) {
    struct Case {
        std::int32_t value;
        std::string answer;
        std::string shown;
        std::int32_t expected;
    } cases[] = {
        {1000, "500", "1000", 500}, {0, "", "0", 0}, {-5, "abc", "-5", -5}, {7, "  12", "7", 12},
    };
    for (const auto& c : cases) {
        Dialogue d({c.answer});
        std::int32_t v = c.value;
        CHANGEINTDEF(d.io, "Number of permutations?", v);
        EXPECT_EQ(v, c.expected);
        const std::string press = "Press <CR> to keep current value of " + c.shown + "...";
        Lines window = {"Number of permutations?", press, " ? " + c.answer};
        // The refusal is a window line only, so the log expected below has no entry for it.
        if (c.answer == "abc") window.push_back(" ERROR: Value unchanged.");
        EXPECT_EQ(d.window(), window);
        EXPECT_EQ(d.logged(), (Lines{"Number of permutations?", press, "  ? " + pad(c.answer, 80)}));
    }
}

// Whole numbers end in a bare point and 0.1 stays short, but 2.37 comes out with 30 decimals of
// its stored binary value. 123456789 shows as 100000000 because the value is limited before it is
// printed.
TEST(ValuePrompts, ChangerealdefShowsTheDecimalsItsValueNeeds) {
    struct Case {
        double value;
        std::string shown;
    } cases[] = {
        {5.0, "5."},
        {0.0, "0."},
        {-99.0, "-99."},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {-0.25, "-0.25"},
        {100.0, "100."},
        {2.37, "2.370000000000000106581410364015"},
        {123456789.0, "100000000."},
    };
    for (const auto& c : cases) {
        Dialogue d({""});
        double v = c.value;
        CHANGEREALDEF(d.io, "Radius for permutation / aggregation?", v);
        const std::string press = "Press <CR> to keep current value of " + c.shown + "...";
        EXPECT_EQ(d.window(), (Lines{"Radius for permutation / aggregation?", press, " ? "})) << c.value;
        // The "Press" line goes to the log first; the order between the two
        // streams shows only in each stream's own order, which is the same here.
        EXPECT_EQ(d.logged(), (Lines{"Radius for permutation / aggregation?", press, "  ? " + std::string(80, ' ')}));
    }
}

TEST(ValuePrompts, ChangerealdefClampsTheCallersValue) {
    Dialogue d({""});
    double v = 1.0E9;
    CHANGEREALDEF(d.io, "Value of time window?", v);
    EXPECT_EQ(v, 1.0E8);  // kept clamped on an empty answer
    Dialogue e({"-3.5"});
    double w = -2.0E8;
    CHANGEREALDEF(e.io, "Value of time window?", w);
    EXPECT_EQ(w, -3.5);
    // The shown value brings its own decimal point, so four dots follow the digits: one from
    // "-100000000." and three from the prompt.
    EXPECT_EQ(e.window()[1], "Press <CR> to keep current value of -100000000....");
    Dialogue f({"x"});
    double u = 2.0;
    CHANGEREALDEF(f.io, "+/- window to use?", u);
    EXPECT_EQ(u, 2.0);
    EXPECT_EQ(f.window().back(), " INPUT ERROR:  value unchanged.");
    // The window ends with the error, the log with the typed answer: the refusal is not logged.
    EXPECT_EQ(f.logged().back(), "  ? " + pad("x", 80));
}

TEST(ValuePrompts, ChangerealdefWritesThePressLineToTheLogFirst) {
    // With one stream shared by window and log the order shows.
    std::string both;
    SilentTone tone;
    // Tags each line by its route, W for a window line and P for a prompt, and appends it to the
    // common string. Its read_line gives an empty answer each time, so both prompts below keep
    // their value of 5.
    struct Shared : ConsoleWindow {
        std::string* out;
        explicit Shared(std::string* o) : out(o) {}
        void write_line(std::string_view t) override { *out += "W:" + std::string(t) + "\n"; }
        void write_prompt(std::string_view t) override { *out += "P:" + std::string(t) + "\n"; }
        std::string read_line() override { return ""; }
    } shared(&both);
    struct Sink : TextSink {
        std::string* out;
        explicit Sink(std::string* o) : out(o) {}
        void write_line(std::string_view t) override { *out += "L:" + std::string(t) + "\n"; }
    };
    Io io(shared, tone);
    // The Io takes ownership of the sink, but the sink only points at the string. The string is
    // declared before the Io and so outlives it.
    io.open_log(std::make_unique<Sink>(&both));
    double v = 5.0;
    CHANGEREALDEF(io, "Q?", v);
    std::int32_t n = 5;
    CHANGEINTDEF(io, "Q?", n);
    const std::string real = "Press <CR> to keep current value of 5....";  // "5." and "..."
    const std::string integer = "Press <CR> to keep current value of 5...";
    const std::string answer = "L:  ? " + std::string(80, ' ') + "\n";
    // Only the "Press" line changes places: log before window for the real prompt, window before
    // log for the integer one. The question goes to the window first in both.
    EXPECT_EQ(both, "W:Q?\nL:Q?\nL:" + real + "\nW:" + real + "\nP: ? \n" + answer +  //
                        "W:Q?\nL:Q?\nW:" + integer + "\nL:" + integer + "\nP: ? \n" + answer);
}

// A leading blank counts as the first character, so " y" leaves a default of false and " n" a
// default of true. An unknown letter such as x also keeps the default.
TEST(YesNo, AskTakesTheFirstCharacter) {
    struct Case {
        bool def;
        std::string answer;
        bool expected;
    } cases[] = {
        {true, "", true},   {true, "y", true},   {true, "x", true},   {true, "no", false},
        {false, "yes", true}, {false, "", false}, {false, " y", false}, {true, " n", true},
    };
    for (const auto& c : cases) {
        Dialogue d({c.answer});
        EXPECT_EQ(ASK(d.io, c.def), c.expected) << c.answer;
        // Just one character is logged, not the 80 of the value prompts, and an empty answer is
        // logged as a blank.
        EXPECT_EQ(d.logged(), Lines{"  ? " + std::string(1, c.answer.empty() ? ' ' : c.answer[0])});
    }
}

TEST(YesNo, LinesWritesEmptyFreeFormatLines) {
    Dialogue d;
    LINES(d.io, 2);
    LINES(d.io, 0);
    LINES(d.io, -3);
    EXPECT_EQ(d.window(), (Lines{"  ", "  "}));
    EXPECT_EQ(d.logged(), (Lines{"  ", "  "}));
}

TEST(YesNo, SettingsKeepOnAnEmptyAnswer) {
    Dialogue d({"", "n", "Y"});
    std::vector<std::string> msg = {"Use weights?"};
    bool def = true;
    CHGDFLT(d.io, msg, 1, def);
    EXPECT_TRUE(def);
    CHGDFLT(d.io, msg, 1, def);
    EXPECT_FALSE(def);
    bool flag = false;
    // The last argument decides whether anything is asked. With 0 the question is put and takes
    // the queued "Y"; -1 and 1 set the flag to false and true without reading or writing.
    CHGDFLT2(d.io, flag, 0);
    EXPECT_TRUE(flag);
    CHGDFLT2(d.io, flag, -1);
    EXPECT_FALSE(flag);
    CHGDFLT2(d.io, flag, 1);
    EXPECT_TRUE(flag);
    EXPECT_EQ(d.window(), (Lines{pad("Use weights?", 80), " (default=yes)", " ? ", pad("Use weights?", 80),
                                 " (default=yes)", " ? n", " If you want to change this, go ahead.",
                                 " (current value=no)", " ? Y"}));
    // The log leaves out the lines that state the default or current value, so it is shorter than
    // the window.
    EXPECT_EQ(d.logged(), (Lines{pad("Use weights?", 80), "  ?  ", pad("Use weights?", 80), "  ? n",
                                 " If you want to change this, go ahead.", "  ? Y"}));
}

}  // namespace
}  // namespace quor
