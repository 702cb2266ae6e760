#include "console/text.h"

#include <gtest/gtest.h>

#include <string>

namespace quor {
namespace {

using namespace std::string_literals;

TEST(TextLengths, TruelenIsTheLeadingPrintableRun) {
    struct Case {
        std::string text;
        int n;
        int expected;
    } cases[] = {
        {"AGE" + std::string(57, ' '), 60, 3},
        {" AGE" + std::string(56, ' '), 60, 0},
        {"AGE\xC8XY", 6, 3},    // code 200 is not printable
        {"ABCDEFGH", 8, 8},
        {"AGE GROUP", 60, 3},  // a name ends at its first blank
        {"AB\tC", 4, 2},       // TAB is not printable
        {"AB", 60, 2},         // beyond the string reads as blanks
        {"ABC", 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TRUELEN(c.text, c.n), c.expected) << c.text;
}

TEST(TextLengths, RtruelenNeverExaminesPositionN) {
    struct Case {
        std::string text;
        int n;
        int expected;
    } cases[] = {
        {"A B       ", 10, 3},
        {"A B", 3, 1},
        {"A B", 1, 0},
        {"AB\0DE"s, 6, 2},  // cut before the first NUL
        {"\0AB"s, 4, 3},    // a NUL in position 1 does not cut
        {"          ", 10, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RTRUELEN(c.text, c.n), c.expected) << c.n;
}

TEST(TextLengths, FirstcharComparesCodeForCode) {
    EXPECT_EQ(FIRSTCHAR("DATA.DAT.X", 10, '.'), 5);
    EXPECT_EQ(FIRSTCHAR("DATA.DAT", 8, 'a'), 0);
    EXPECT_EQ(FIRSTCHAR("DATA.DAT", 4, '.'), 0);  // only 1..N are looked at
}

TEST(TextEdits, CleanersTouchOnlyTheFirstNCharacters) {
    std::string s = "A\0B\0"s;
    FIXSTRING(s, 3);
    EXPECT_EQ(s, "A B\0"s);
    std::string d = "a-b-c";
    DASHOUT(d, 4);
    EXPECT_EQ(d, "a b c");
    std::string b = "x,y,z";
    BLANKOUT(b, 5, ',');
    EXPECT_EQ(b, "x y z");
}

TEST(TextEdits, UpcaseChangesOnlySmallLetters) {
    std::string in = "az{}AZ09\xE4m";
    std::string out = "..........XYZ";
    UPCASE(in, out, 9);
    EXPECT_EQ(out, "AZ{}AZ09\xE4.XYZ");
    // Input and output the same text: upper-cased in place.
    std::string same = "lat lon";
    UPCASE(same, same, 3);
    EXPECT_EQ(same, "LAT lon");
}

TEST(TextEdits, UpsomecaseLowersTheCallersEnd) {
    std::string s = "abcdefghij";
    int iend = 9;
    UPSOMECASE(s, s, 5, 2, iend);
    EXPECT_EQ(iend, 5);
    EXPECT_EQ(s, "aBCDEfghij");
    int back = 1;
    UPSOMECASE(s, s, 5, 3, back);  // ISTART beyond IEND: nothing
    EXPECT_EQ(s, "aBCDEfghij");
}

TEST(TextEdits, ShifttextLeftJustifies) {
    std::string s = "   AB";
    int n = 5;
    SHIFTTEXT(s, n, n);  // N and NEWLEN one variable
    EXPECT_EQ(s, "AB   ");
    EXPECT_EQ(n, 2);
    std::string blanks = "     X";
    int len;
    SHIFTTEXT(blanks, 5, len);
    EXPECT_EQ(blanks, "     X");  // past N untouched
    EXPECT_EQ(len, 0);
}

TEST(TextEdits, NospaceAndJoinstring) {
    std::string s = " A B  E";
    int len;
    NOSPACE(s, 7, len);
    EXPECT_EQ(s, "ABE    ");
    EXPECT_EQ(len, 3);

    std::string out = "XXXXXXXX";
    int nout;
    JOINSTRING("AB", "CDE", out, 2, 3, nout);
    EXPECT_EQ(out, "ABCDEXXX");
    EXPECT_EQ(nout, 5);
    // The output may be the first input.
    std::string list = "age\\";
    JOINSTRING(list, "income", list, 3, 6, nout);
    EXPECT_EQ(list.substr(0, 9), "ageincome");
}

TEST(TextEdits, GrabwordCutsWordsOffTheFront) {
    std::string s = "  AB DE";
    int n = 7, nrest = 0, nword = 8;
    std::string word(8, '.');
    GRABWORD(s, n, nrest, word, nword);
    EXPECT_EQ(word, "AB      ");
    EXPECT_EQ(nword, 2);
    EXPECT_EQ(nrest, 3);
    EXPECT_EQ(s.substr(0, 2), "DE");
    nword = 8;
    GRABWORD(s, nrest, nrest, word, nword);
    EXPECT_EQ(word, "DE      ");
    EXPECT_EQ(nword, 3);  // the rest carries one trailing blank
    EXPECT_EQ(nrest, 0);

    std::string t = "AB E";
    n = 4;
    nword = 8;
    GRABWORD(t, n, nrest, word, nword);
    nword = 8;
    GRABWORD(t, nrest, nrest, word, nword);
    EXPECT_EQ(nword, 2);

    std::string longword = "ABCDEFGHIJKL";
    n = 12;
    nword = 8;
    GRABWORD(longword, n, nrest, word, nword);
    EXPECT_EQ(nword, -1);
    EXPECT_EQ(nrest, 12);
    EXPECT_EQ(longword, "ABCDEFGHIJKL");
}

TEST(TextEdits, GrabwordEndsOnTextsOfOneCharacterOrNone) {
    std::string s = "   X";
    int n = 4, nrest = -5, nword = 8;
    std::string word(3, '.');
    GRABWORD(s, n, nrest, word, nword);
    EXPECT_EQ(nword, 1);
    EXPECT_EQ(word, "X  ");
    EXPECT_EQ(nrest, 0);
    std::string empty = "    ";
    n = 4;
    nword = 8;
    GRABWORD(empty, n, nrest, word, nword);
    EXPECT_EQ(nword, 0);
    EXPECT_EQ(nrest, 0);
}

TEST(TextEdits, SwapstringReplacesCharacterRuns) {
    struct Case {
        std::string text;
        int len;
        std::string outie, innie;
        std::string expected;
        int expected_len;
    } cases[] = {
        // The final Age has no blank after it within LEN.
        {"age INCOME Age", 14, "AGE ", "", "INCOME Age    ", 10},
        // The X that moved into the place of a removed X is not tried.
        {"XXAX", 4, "X", "", "XA  ", 2},
        {"DAB", 3, "AB", "Q", "DQ ", 2},
        // A replacement that holds the sought text again: the scan goes on after it.
        {"aXb", 3, "X", "YX", "aYXb", 4},
        {"abc", 3, "", "", "abc", 3},
    };
    for (const auto& c : cases) {
        std::string s = c.text;
        int len = c.len;
        SWAPSTRING(s, len, c.outie, static_cast<int>(c.outie.size()), c.innie, static_cast<int>(c.innie.size()));
        EXPECT_EQ(s, c.expected) << c.text;
        EXPECT_EQ(len, c.expected_len) << c.text;
    }
}

TEST(TextEdits, SwapstringNeverGrowsPast1055Characters) {
    std::string s(1050, 'a');
    int len = 1050;
    SWAPSTRING(s, len, "a", 1, "bb", 2);
    EXPECT_EQ(len, 1055);
    EXPECT_EQ(s.substr(0, 10), "bbbbbbbbbb");
    EXPECT_EQ(s.size(), 1055u);
}

}  // namespace
}  // namespace quor
