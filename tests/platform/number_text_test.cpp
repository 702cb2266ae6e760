/*
 * Pins down how numbers become text and text becomes numbers. The fixed-width writers right-align
 * a figure and fill the field with asterisks when it does not fit, while fmt_int_whole widens the
 * field and the free writers take no width. The readers report success as a bool, and parse_int
 * and parse_real leave the caller's variable alone on failure. The three readers differ in what
 * they accept, so each has its own table or list of cases.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quor {
namespace {

// One call of fmt_fixed and its exact result; width counts the sign and the decimal point as well
// as the digits.
struct FixedCase {
    double value;
    int width, decimals;
    const char* text;
};

TEST(NumberText, FixedLayouts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The point is written even with no decimals, so 12 takes three columns. Rounding can add a
    // digit: 9.9996 with three decimals becomes 10.000 and just fills six columns. A negative
    // value that rounds to zero keeps its sign. A width of 0 still gives one asterisk for an
    // infinite value.
    const FixedCase cases[] = {
        {1.29, 5, 2, " 1.29"},
        {12.0, 4, 0, " 12."},
        {0.0, 2, 0, "0."},
        {0.05, 7, 6, ".050000"},       // lone 0 dropped when one column short
        {0.05, 8, 6, "0.050000"},
        {-0.00001, 10, 8, "-.00001000"},
        {-0.00001, 9, 8, "*********"},   // two columns short
        {-0.5, 4, 2, "-.50"},
        {-0.5, 5, 2, "-0.50"},
        {123.456, 6, 3, "******"},       // too wide
        {123.456, 7, 3, "123.456"},
        {0.125, 5, 2, " 0.13"},          // exact tie: away from zero
        {-0.125, 5, 2, "-0.13"},
        {2.5, 3, 0, " 3."},
        {0.375, 5, 2, " 0.38"},
        {1.005, 5, 2, " 1.00"},          // 1.005 is below the tie in binary
        {-0.001, 5, 2, "-0.00"},
        {99.995, 6, 2, "100.00"},
        {9.9996, 6, 3, "10.000"},
        {2.37, 32, 30, "2.370000000000000106581410364015"},
        {1.0e8, 10, 0, "100000000."},
        // A value that is not a finite number is no figure.
        {nan, 10, 5, "**********"},
        {nan, 2, 0, "**"},
        {inf, 10, 5, "**********"},
        {-inf, 7, 2, "*******"},
        {inf, 3, 0, "***"},
        {-inf, 0, 2, "*"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fmt_fixed(c.value, c.width, c.decimals), c.text) << c.value << " F" << c.width << "." << c.decimals;
}

TEST(NumberText, IntegerLayouts) {
    EXPECT_EQ(fmt_int(91, 3), " 91");
    EXPECT_EQ(fmt_int(110, 3), "110");
    // Four digits in three columns: the whole field turns to asterisks, so no cut-off number can
    // be misread.
    EXPECT_EQ(fmt_int(1000, 3), "***");
    EXPECT_EQ(fmt_int(-5, 2), "-5");
    EXPECT_EQ(fmt_int(-5, 1), "*");
    // Width 0 asks for just as many columns as the number needs.
    EXPECT_EQ(fmt_int(42, 0), "42");
}

// The layout of window and log lines: as fmt_int while the number fits, the
// whole number (and no more) when it does not.
TEST(NumberText, IntegerLayoutThatGrows) {
    const struct {
        long long value;
        int width;
        const char* text;
    } cases[] = {
        {91, 3, " 91"},     {110, 3, "110"},        {2400, 3, "2400"},     {-5, 2, "-5"},
        {-5, 1, "-5"},      {-120, 3, "-120"},      {0, 5, "    0"},       {2878800, 5, "2878800"},
        {42, 0, "42"},      {100, 2, "100"},        {7, -1, "7"},
    };
    // Where fmt_int would print asterisks, as for 2400 in three columns, this writer gives all
    // four digits. A zero or negative width means no padding.
    for (const auto& c : cases) EXPECT_EQ(fmt_int_whole(c.value, c.width), c.text) << c.value << " I" << c.width;
}

TEST(NumberText, FreeLayout) {
    EXPECT_EQ(free_num(5LL), "5");
    EXPECT_EQ(free_num(-12LL), "-12");
    EXPECT_EQ(free_num(0.1), "0.1");
    // Sixteen digits are enough here to read the same double back.
    EXPECT_EQ(free_num(1.0 / 3.0), "0.3333333333333333");
    // A value that is not a finite number is no figure.
    EXPECT_EQ(free_num(std::numeric_limits<double>::quiet_NaN()), "*");
    EXPECT_EQ(free_num(-std::numeric_limits<double>::infinity()), "*");
    // ff begins the line with one blank and joins neighbouring texts as they are. Next to a number
    // it adds a blank unless the text already has one there: "Count", 12 gains a blank, "Number of
    // pairs: ", 12 does not.
    EXPECT_EQ(ff(" "), "  ");
    EXPECT_EQ(ff("Routine ", "Main", " may be ", "skipped or impaired."), " Routine Main may be skipped or impaired.");
    EXPECT_EQ(ff("Number of pairs: ", 12), " Number of pairs: 12");
    EXPECT_EQ(ff("Count", 12, "pairs"), " Count 12 pairs");
    EXPECT_EQ(ff(3, 4.5), " 3 4.5");
    EXPECT_EQ(ff(7, " left"), " 7 left");
}

// Blanks are skipped wherever they stand, so "4 2" reads as 42. A point, an exponent, a lone sign,
// an empty text or a value outside 32 bits is refused.
TEST(NumberText, IntegerReader) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"  42", true, 42}, {"4 2", true, 42}, {"-17", true, -17}, {"+3", true, 3},
        {"1 000", true, 1000}, {"42abc", false, 0}, {"2.5", false, 0}, {"-", false, 0},
        {"", false, 0}, {"2147483647", true, 2147483647}, {"2147483648", false, 0},
        {"-2147483648", true, -2147483647 - 1}, {"1E5", false, 0},
    };
    for (const auto& c : cases) {
        // The 7 is a marker: after a refusal it must still be there.
        std::int32_t v = 7;
        EXPECT_EQ(parse_int(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 7) << c.text;
    }
}

// An exponent may follow E, D or just a sign, so "2.5-3" is 0.0025. It needs a decimal point
// before it: "1.E5" is read and "1E5" refused, though a plain "12" is fine. A value too large for
// a double is refused, but one too small becomes 0.
TEST(NumberText, RealReader) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"12", true, 12.0}, {"-.5", true, -0.5}, {"1.E5", true, 100000.0}, {"1E5", false, 0},
        {"1.5D3", true, 1500.0}, {"1.5d-3", true, 0.0015}, {"2.5-3", true, 0.0025}, {"2.5+2", true, 250.0},
        {" 3 . 25 ", true, 3.25}, {".", false, 0}, {"1.2.3", false, 0}, {"1.5E", false, 0}, {"x.5", false, 0},
        {"5.", true, 5.0}, {"1.E400", false, 0}, {"-1.5D999", false, 0}, {"1.E-400", true, 0.0},
    };
    for (const auto& c : cases) {
        double v = 7.0;
        EXPECT_EQ(parse_real(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 7.0) << c.text;
    }
}

// Unlike parse_real, this reader takes "1E5" without a point.
TEST(NumberText, DataTokens) {
    double v = 0;
    EXPECT_TRUE(parse_number_token("1E5", v));
    EXPECT_EQ(v, 100000.0);
    EXPECT_TRUE(parse_number_token("-99", v));
    EXPECT_EQ(v, -99.0);
    EXPECT_TRUE(parse_number_token("1.5D3", v));
    EXPECT_EQ(v, 1500.0);
    EXPECT_TRUE(parse_number_token("12.", v));
    EXPECT_EQ(v, 12.0);
    EXPECT_FALSE(parse_number_token("abc", v));
    EXPECT_FALSE(parse_number_token("", v));
    EXPECT_FALSE(parse_number_token("1,5", v));
    // Overflow is accepted here and gives an infinity with the sign of the token, where parse_real
    // refuses it.
    EXPECT_TRUE(parse_number_token("-1E400", v));
    EXPECT_EQ(v, -std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace quor
