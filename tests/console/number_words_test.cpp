/*
 * Checks small conversions between numbers and text: FRQVRT and ORDVRT write a number as digits or
 * as an ordinal, CHRVRT writes flags, DIGIT takes out one decimal place and GETINT reads an
 * integer from part of a text. The text routines write into a string whose size the caller has
 * fixed, so the tests fill it with a marker first to see which characters were written. Positions
 * in GETINT count from 1.
 */
#include "console/number_words.h"

#include <gtest/gtest.h>

#include <vector>

#include "dialogue.h"

namespace quor {
namespace {

using testing::Dialogue;
using testing::Lines;

TEST(Frqvrt, DigitsIntoATextOfZeros) {
    // With width -1 the digits start at the left and zeros fill the rest, so 7 in two places reads
    // 70; with width 4, 42 is set to the right as 0042. The width comes back as the number of
    // digits less one, even for a refused value: 12345 gives 4. A negative value leaves zeros and
    // gives -1.
    struct Case {
        std::int32_t value;
        int size;
        int ndig_in;
        std::string text;
        int ndig_out;
    } cases[] = {
        {7, 2, -1, "70", 0},        {28, 2, -1, "28", 1},      {42, 4, 4, "0042", 1},
        {12345, 4, 4, "NaN ", 4},   {1234, 4, 4, "1234", 3},   {1234, 4, 3, "NaN ", 3},
        {0, 3, -1, "000", 0},       {-5, 3, -1, "000", -1},    {1005, 6, -1, "100500", 3},
        {999, 2, -1, "Na", 2},      // more digits than the text holds
        {1234567, 11, -1, "12345670000", 6},
    };
    for (const auto& c : cases) {
        Dialogue d;
        FrqvrtNote note;
        std::string text(static_cast<std::size_t>(c.size), 'x');
        int ndig = c.ndig_in;
        FRQVRT(d.io, note, c.value, text, ndig);
        EXPECT_EQ(text, c.text) << c.value;
        EXPECT_EQ(ndig, c.ndig_out) << c.value;
        EXPECT_TRUE(d.con.text().empty());
    }
}

TEST(Frqvrt, WidthZeroNotesOnceAndActsAutomatic) {
    Dialogue d;
    FrqvrtNote note;
    std::string a(3, ' '), b(3, ' ');
    // Width 0 acts like -1, so 12 becomes 120. The shared note remembers the warning, which is why
    // the second call is silent; the line goes to the window but not to the log.
    int n1 = 0, n2 = 0;
    FRQVRT(d.io, note, 12, a, n1);
    FRQVRT(d.io, note, 5, b, n2);
    EXPECT_EQ(a, "120");
    EXPECT_EQ(b, "500");
    EXPECT_TRUE(note.FRQWARNED);
    EXPECT_EQ(d.window(), Lines{" NOTE TO PROGRAMMER: UPDATE USAGE OF FRQVRT ROUTINE"});
    EXPECT_TRUE(d.log.empty());
    EXPECT_EQ(d.tone.calls.size(), 20u);  // one error tone
}

TEST(Ordvrt, WordsAndSuffixes) {
    // Zero, 3 and 12 come out as words, 13 and above as digits with a suffix. The last two digits
    // decide before the last one does: 112 takes th, though 102 takes nd.
    struct Case {
        std::int32_t n;
        std::string text;
    } cases[] = {
        {0, "zeroth"}, {12, "twelfth"}, {13, "13th"}, {102, "102nd"}, {21, "21st"}, {40, "40th"},
        {111, "111th"}, {112, "112th"}, {123, "123rd"}, {-3, "negative third"}, {-21, "negative 21st"},
    };
    for (const auto& c : cases) {
        std::string s(20, '#');
        int len = 0;
        ORDVRT(c.n, s, len);
        EXPECT_EQ(len, static_cast<int>(c.text.size())) << c.n;
        EXPECT_EQ(s, c.text + std::string(20 - c.text.size(), '#')) << c.n;
    }
}

TEST(Digit, CountsFromTheRight) {
    EXPECT_EQ(DIGIT(4711, 1), 1);
    EXPECT_EQ(DIGIT(4711, 3), 7);
    EXPECT_EQ(DIGIT(4711, 5), 0);
    EXPECT_EQ(DIGIT(2000000000, 10), 2);
}

TEST(Getint, ScansRightAndLeft) {
    const std::string text = "abc 123 def";
    // The digits stand at 5 to 7, and next is the last one reached in the direction of the scan: 7
    // going right, 5 going left. From 5, a stop at 7 fails and a stop at 8 succeeds, because the
    // blank that closes the field has to lie within the scan.
    struct Case {
        int start;
        bool forward;
        int stoppos;
        std::int32_t value;  // 0: failure expected
        int next;
    } cases[] = {
        {4, true, 11, 123, 7}, {7, false, 1, 123, 5}, {5, true, 6, 0, 0},
        {5, true, 7, 0, 0},    {5, true, 8, 123, 7},
    };
    for (const auto& c : cases) {
        Dialogue d;
        std::int32_t ival = -1, istat = 5;
        int next = -1;
        GETINT(d.io, text, 11, c.start, c.forward, ival, istat, next, c.stoppos);
        if (c.value) {
            EXPECT_EQ(istat, 0) << c.start << " " << c.stoppos;
            EXPECT_EQ(ival, c.value);
            EXPECT_EQ(next, c.next);
            EXPECT_TRUE(d.con.text().empty());
        } else {
            EXPECT_EQ(istat, -1) << c.start << " " << c.stoppos;
            // A failed call leaves the value and the position as they were, so the status has to
            // be tested first.
            EXPECT_EQ(ival, -1);
            EXPECT_EQ(next, -1);
            EXPECT_EQ(d.window(), Lines{" Unable to extract integer value"});
            EXPECT_EQ(d.logged(), d.window());
        }
    }
}

TEST(Getint, SignsAndEdges) {
    Dialogue d;
    std::int32_t ival = 0, istat = 0;
    int next = 0;
    GETINT(d.io, "x-12 ", 5, 2, true, ival, istat, next, 5);  // the sign is the one character passed over
    EXPECT_EQ(ival, 12);
    // Here the field runs up to the end of the text, which closes it without a blank.
    GETINT(d.io, "x -12", 5, 2, true, ival, istat, next, 5);  // a blank passed over, the sign leads the field
    EXPECT_EQ(ival, -12);
    EXPECT_EQ(next, 5);
    GETINT(d.io, "abc", 3, 1, true, ival, istat, next, 3);  // a letter where the field begins
    EXPECT_EQ(istat, -1);
    GETINT(d.io, "1234567890", 10, 1, true, ival, istat, next, 10);  // ten characters are too wide
    EXPECT_EQ(istat, -1);
    GETINT(d.io, "12", 2, 1, false, ival, istat, next, 1);  // scanning left from position 1
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(ival, 1);
    EXPECT_EQ(next, 1);
}

TEST(Getint, AFieldOfABlankOrASignAloneReadsZero) {
    // The start character is passed over and the blank or sign next to it forms the whole field.
    // That counts as success, so a caller cannot tell this 0 from a typed one.
    struct Case {
        std::string text;
        int start;
        bool forward;
        int next;
    } cases[] = {
        {"a b", 1, true, 2}, {"a-b", 1, true, 2}, {"a+", 1, true, 2}, {"b a", 3, false, 2}, {"-x", 2, false, 1},
    };
    for (const auto& c : cases) {
        Dialogue d;
        std::int32_t ival = 7, istat = 5;
        int next = -1;
        GETINT(d.io, c.text, static_cast<int>(c.text.size()), c.start, c.forward, ival, istat, next, c.forward ? 3 : 1);
        EXPECT_EQ(istat, 0) << c.text;
        EXPECT_EQ(ival, 0) << c.text;
        EXPECT_EQ(next, c.next) << c.text;
        EXPECT_TRUE(d.con.text().empty()) << c.text;
        EXPECT_TRUE(d.log.empty()) << c.text;
    }
}

TEST(Chrvrt, FlagsAsDigits) {
    // A flag shows as 1 when it equals 1, so 2 is written as 0. Each flag takes a digit and a
    // blank, and the last two of the eight characters stay as they were.
    std::vector<std::int32_t> flags = {1, 2, 0};
    std::string s(8, '#');
    CHRVRT(vec_ref(flags), 3, s);
    EXPECT_EQ(s, "1 0 0 ##");
}

}  // namespace
}  // namespace quor
