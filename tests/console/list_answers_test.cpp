/*
 * Runs READINTSERR and READREALS against scripted consoles and checks the numbers stored, the
 * status and the lines that reach the window and the log. An integer list arrives as a finished
 * text, while reals are asked for through a Dialogue that is given the answers in the order they
 * will be read. READREALS also carries a ReadRealsMemory from call to call, so where a test reuses
 * one memory, the order of its dialogues matters.
 */
#include "console/list_answers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dialogue.h"

namespace quor {
namespace {

using testing::Dialogue;
using testing::Lines;
using Ints = std::vector<std::int32_t>;

const std::string kSerious = "Serious Input Error. Try again.";

struct IntListCase {
    std::string text;
    int mode = 0, ndigit = 0, maxval = 0;
    Ints stored;           // VECTOR(1..NVECTOR) after the call
    std::string note = ""; // the one note of a refused list
};

TEST(Readintserr, ListsRangesAndChecks) {
    // The room is six numbers, so 1-6 just fits and 1-99999999 is refused with the count set to 0.
    // A range that runs downwards, 5-3, is accepted as an empty list with status 0 and no note,
    // and in 1-3-5 the last two numbers make the range. Mode 1 compares the number of digits with
    // ndigit; mode 2 compares the value with maxval, which is itself still allowed: 10 passes and
    // 11 does not.
    const IntListCase cases[] = {
        {"1-3,7", 0, 0, 0, {1, 2, 3, 7}},
        {"5-3", 0, 0, 0, {}},
        {"1-3-5", 0, 0, 0, {3, 4, 5}},
        {"1 2", 0, 0, 0, {1, 2}},
        {"1,2", 0, 0, 0, {1, 2}},
        {"1+2", 0, 0, 0, {1, 2}},
        {"  -5 +5", 0, 0, 0, {-5, 5}},
        {"12345678", 0, 0, 0, {12345678}},
        {"99999998-99999999", 0, 0, 0, {99999998, 99999999}},
        {"123456789", 0, 0, 0, {}, kSerious},
        {"1,", 0, 0, 0, {}, kSerious},
        {"3-", 0, 0, 0, {}, kSerious},
        {"1 - 3", 0, 0, 0, {}, kSerious},  // a sign alone is no number
        {"1,,2", 0, 0, 0, {}, kSerious},
        {"1 a", 0, 0, 0, {}, kSerious},
        {"10 20 3", 1, 2, 0, {}, "Wrong number of digits"},
        {"10 20", 1, 2, 0, {10, 20}},
        {"5 11", 2, 0, 10, {}, "ERROR:  Number exceeds maximum plausible value"},
        {"5 10", 2, 0, 10, {5, 10}},
        {"1-99999999", 0, 0, 0, {}, "ERROR:  More than 6 numbers in the list."},
        {"1-6", 0, 0, 0, {1, 2, 3, 4, 5, 6}},
        {"1 2 3 4 5 6 7", 0, 0, 0, {}, "ERROR:  More than 6 numbers in the list."},
    };
    for (const auto& c : cases) {
        Dialogue d;
        Ints vector(8, -1);
        int nvector = 6;  // room for six; the last two entries must stay untouched
        // Neither 0 nor -1, so both outcomes below show that the call set the status.
        std::int32_t istat = 5;
        READINTSERR(d.io, vec_ref(vector).sub(1, 8), nvector, c.text, istat, c.ndigit, c.maxval, c.mode);
        EXPECT_EQ(istat, c.note.empty() ? 0 : -1) << c.text;
        EXPECT_EQ(nvector, static_cast<int>(c.stored.size())) << c.text;
        EXPECT_EQ(Ints(vector.begin(), vector.begin() + static_cast<long>(c.stored.size())), c.stored) << c.text;
        EXPECT_EQ(vector[6], -1) << c.text;
        EXPECT_EQ(vector[7], -1) << c.text;
        const Lines notes = c.note.empty() ? Lines{} : Lines{c.note};
        EXPECT_EQ(d.window(), notes) << c.text;
        EXPECT_EQ(d.logged(), notes) << c.text;
    }
}

TEST(Readintserr, ARefusedListKeepsWhatItStoredAndABlankTextKeepsIstat) {
    Dialogue d;
    Ints vector(4, 0);
    int nvector = 4;
    std::int32_t istat = 0;
    // 10 and 20 are stored before 3 fails the two-digit check, so the count drops to 0 while the
    // vector keeps them. A caller has to go by the count or the status, not by the contents.
    READINTSERR(d.io, vec_ref(vector), nvector, "10 20 3", istat, 2, 0, 1);
    EXPECT_EQ(nvector, 0);
    EXPECT_EQ(vector, (Ints{10, 20, 0, 0}));
    // A blank text gives an empty list without touching the status, so a caller who tests istat
    // must set it before the call.
    istat = 42;
    nvector = 4;
    READINTSERR(d.io, vec_ref(vector), nvector, std::string(100, ' '), istat, 0, 0, 0);
    EXPECT_EQ(nvector, 0);
    EXPECT_EQ(istat, 42);
}

const std::string kAsk = "Input all values separated with blanks, no more than 18 digits.";
const std::string kExitHint = "If you want to get out of here, type EXIT";
const std::string kOffer = " Press <CR> to re-use the following (or enter new):";

struct Reals {
    std::vector<double> values = std::vector<double>(6, -1.0);
    int nvals = -7;
    // Needs a count set by a read or by the test: with the initial -7 the end would lie before the
    // beginning.
    std::vector<double> held() const { return {values.begin(), values.begin() + nvals}; }
    void run(Dialogue& d, ReadRealsMemory& memory, int maxvals = 6) {
        READREALS(d.io, memory, vec_ref(values), maxvals, nvals);
    }
};

TEST(Readreals, AsksThenOffersTheLineItRead) {
    ReadRealsMemory memory;
    Reals r;
    {
        Dialogue d({"1.5 2 3"});
        r.run(d, memory);
        EXPECT_EQ(r.nvals, 3);
        EXPECT_EQ(r.held(), (std::vector<double>{1.5, 2.0, 3.0}));
        EXPECT_EQ(d.window(), (Lines{kAsk, " > 1.5 2 3"}));
        EXPECT_EQ(d.logged(), (Lines{kAsk, "  > 1.5 2 3"}));
    }
    {
        Dialogue d({""});
        // Zeroed, so that 1.5 2 3 has to come from the remembered line.
        r.values.assign(6, 0.0);
        r.run(d, memory);
        EXPECT_EQ(r.held(), (std::vector<double>{1.5, 2.0, 3.0}));
        EXPECT_EQ(d.window(), (Lines{kOffer, " 1.5 2 3", "", " > "}));
        EXPECT_EQ(d.logged(), (Lines{kOffer, " 1.5 2 3", "  > 1.5 2 3"}));
    }
    {
        // "+" keeps the caller's held values and appends the new ones only.
        Dialogue d({"+4 1E5"});
        r.values = {9.0, 8.0, 7.0, -1.0, -1.0, -1.0};
        // The count is an input here: 4 goes to the fourth place and 1E5 to the fifth. The held 9,
        // 8 and 7 differ from the remembered 1.5 2 3, so the SAVEBUF check shows that the saved
        // text is joined from the typed lines and not from the values.
        r.nvals = 3;
        r.run(d, memory);
        EXPECT_EQ(r.held(), (std::vector<double>{9.0, 8.0, 7.0, 4.0, 100000.0}));
        EXPECT_EQ(d.logged().back(), "  > 1.5 2 3 4 1E5");
        EXPECT_EQ(memory.SAVEBUF, "1.5 2 3 4 1E5");
    }
    {
        Dialogue d({"7 8"});  // any other answer is a new line
        r.run(d, memory);
        EXPECT_EQ(r.held(), (std::vector<double>{7.0, 8.0}));
        EXPECT_EQ(memory.SAVEBUF, "7 8");
    }
}

TEST(Readreals, TheFormsAFieldMayTake) {
    struct Case {
        std::string field;
        double value;  // NaN: unreadable
    } cases[] = {
        {"5", 5.0},         {"1E5", 100000.0}, {"-2.5e-1", -0.25}, {".5", 0.5},        {"+3.", 3.0},
        {"1.5D2", 150.0},   {"1,2", NAN},      {"1/2", NAN},       {"1e999", NAN},     {"-", NAN},
    };
    for (const auto& c : cases) {
        ReadRealsMemory memory;
        Reals r;
        // An unreadable field brings a second question, which EXIT ends with nvals still at -7; a
        // readable field is done after the first answer.
        Dialogue d({c.field, "EXIT"});
        r.run(d, memory);
        if (std::isnan(c.value)) {
            EXPECT_EQ(r.nvals, -7) << c.field;
            EXPECT_EQ(d.con.reads(), 2) << c.field;
        } else {
            EXPECT_EQ(r.held(), std::vector<double>{c.value}) << c.field;
        }
    }
}

TEST(Readreals, ALineOfOneCharacterIsNotOffered) {
    // HAVELINE is set, yet the plain question appears instead of the offer, because the saved line
    // is one character long.
    ReadRealsMemory memory{"7", true};
    Reals r;
    Dialogue d({"5"});
    r.run(d, memory);
    EXPECT_EQ(d.window(), (Lines{kAsk, " > 5"}));
    EXPECT_EQ(r.held(), (std::vector<double>{5.0}));
}

TEST(Readreals, ExitAndEmptyLinesLeaveEverythingAsItWas) {
    for (std::string answer : {"EXIT", "EXIT 1 2", ""}) {
        ReadRealsMemory memory;
        Reals r;
        Dialogue d({answer});
        r.run(d, memory);
        EXPECT_EQ(r.nvals, -7) << answer;
        EXPECT_EQ(r.values, std::vector<double>(6, -1.0));
        EXPECT_FALSE(memory.HAVELINE);
        EXPECT_EQ(d.con.reads(), 1);
    }
}

TEST(Readreals, AnUnreadableFieldAsksForAFreshLine) {
    ReadRealsMemory memory;
    Reals r;
    Dialogue d({"1 exit 3", "4 5"});
    r.run(d, memory);
    EXPECT_EQ(r.held(), (std::vector<double>{4.0, 5.0}));  // the count restarts with the fresh line
    // The field is shown padded to 20 characters: exit has 4, so 16 blanks follow.
    const std::string could_not = " ERROR: could not read exit" + std::string(16, ' ');
    EXPECT_EQ(d.window(), (Lines{kAsk, " > 1 exit 3", could_not, kAsk, kExitHint, " > 4 5"}));
    EXPECT_EQ(d.logged(), (Lines{kAsk, "  > 1 exit 3", could_not, kAsk, kExitHint, "  > 4 5"}));
    EXPECT_EQ(memory.SAVEBUF, "4 5");
}

TEST(Readreals, OnlyALineReadInFullIsRemembered) {
    ReadRealsMemory memory;
    Reals r;
    Dialogue d({"1 2 x", "EXIT"});
    r.run(d, memory);
    EXPECT_FALSE(memory.HAVELINE);
    EXPECT_EQ(memory.SAVEBUF, "");
    EXPECT_EQ(r.nvals, -7);
    // 1 and 2 were readable but did not reach the caller: values are handed over once the whole
    // line has been read.
    EXPECT_EQ(r.values, std::vector<double>(6, -1.0));
}

TEST(Readreals, AFieldOfMoreThanTwentyCharactersEndsTheCall) {
    ReadRealsMemory memory;
    Reals r;
    // The second field has 21 characters. Unlike an unreadable field it brings no second question,
    // so the answer 2 stays unread.
    Dialogue d({"1 123456789012345678901", "2"});
    r.run(d, memory);
    EXPECT_EQ(r.nvals, -7);
    EXPECT_EQ(d.con.reads(), 1);
    EXPECT_EQ(d.window(), (Lines{kAsk, " > 1 123456789012345678901", "Number of digits exceeds 20", kSerious}));
    EXPECT_EQ(d.logged(), (Lines{kAsk, "  > 1 123456789012345678901", "Number of digits exceeds 20.", kSerious}));
    EXPECT_FALSE(memory.HAVELINE);
}

TEST(Readreals, NeverMoreValuesThanTheRoom) {
    ReadRealsMemory memory;
    Reals r;
    Dialogue d({"1 2 3", "1e999", "1 2"});
    r.run(d, memory, 2);
    EXPECT_EQ(r.held(), (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(r.values[2], -1.0);
    EXPECT_EQ(d.window(), (Lines{kAsk, " > 1 2 3", " ERROR: room for no more than 2 values", kAsk, kExitHint,
                                 " > 1e999", " ERROR: could not read 1e999" + std::string(15, ' '), kAsk, kExitHint, " > 1 2"}));
    // A "+" answer appends no more than the room either.
    Dialogue plus({"+3", "EXIT"});
    r.run(plus, memory, 2);
    // Entries 0 to 3 are the offer, the saved 1 2, a blank line and the answer, which puts the
    // error at index 4. nvals is still 2 from the call before, so the room is full and one more
    // value is refused.
    EXPECT_EQ(plus.window()[4], " ERROR: room for no more than 2 values");
}

}  // namespace
}  // namespace quor
