/*
 * Feeds typed answers to CHOOSE_NUM and checks the choice it makes among five numbered items. The
 * result comes back twice: stack holds the first npick choices in typed order with repeats, and
 * donum holds one flag per item. Notes about refused input go to the window, and a faulty answer
 * leads to a new question within the same call.
 */
#include "console/number_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dialogue.h"

namespace quor {
namespace {

using testing::Dialogue;
using testing::Lines;
using Ints = std::vector<std::int32_t>;

const std::string kAsk1 = " Input all items by number; separate with blanks; ";
const std::string kAsk2 = " ignore end of line (don't press <CR> until all done).";
const std::string kSerious = " Serious Input Error. Try again.";
const std::string kFourDigits = " item numbers limited to four digits in this method";

// Five items of which item 3 does not exist.
struct Choice {
    Vec<bool> numin{5, true};
    Vec<bool> donum{7, true};     // two entries past NV, which must stay untouched
    Vec<std::int32_t> stack{5, -1};
    // Starting values the call has to replace: the table test expects done and alltaken to come
    // back false.
    int npick = -1;
    bool done = true, alltaken = true;
    Choice() { numin(3) = false; }
    void run(Dialogue& d, bool allok = false) {
        CHOOSE_NUM(d.io, donum, numin, stack, npick, done, 5, "item", allok, alltaken);
    }
    // Goes by npick alone, so it is empty when all items are taken at once, although chosen() then
    // lists them.
    Ints stacked() const {
        Ints out;
        for (int k = 1; k <= npick; ++k) out.push_back(stack(k));
        return out;
    }
    Ints chosen() const {
        Ints out;
        for (int i = 1; i <= 5; ++i)
            if (donum(i)) out.push_back(i);
        return out;
    }
};

TEST(ChooseNum, NumbersAndRanges) {
    // An item typed by itself gets a note when it does not exist, while a range drops it silently.
    // The stack has five places: of 1 1 1 1 1 1 2 the sixth 1 and the 2 are lost, so item 2 is not
    // flagged either. A number of five to eight digits cancels the whole answer, even the valid 5
    // before it, and asks no more; nine digits count as a serious error and bring another
    // question.
    struct Case {
        std::vector<std::string> typed;
        Ints stack;
        Lines notes;  // window lines besides the prompts
    } cases[] = {
        {{"1 4"}, {1, 4}, {}},
        {{"1,4"}, {1, 4}, {}},
        {{"  4  1"}, {4, 1}, {}},
        {{"2-5"}, {2, 4, 5}, {}},  // item 3 of the range is passed over without a word
        {{"3"}, {}, {" item    3 not entered in data set."}},
        {{"0 6 -2 9999"}, {}, {" item    0 not entered in data set.", " item    6 not entered in data set.",
                              " item   -2 not entered in data set.", " item 9999 not entered in data set."}},
        {{"0-9999"}, {1, 2, 4, 5}, {}},
        {{"4-2"}, {}, {}},
        {{"1 1"}, {1, 1}, {}},
        {{"1 1 1 1 1 1 2"}, {1, 1, 1, 1, 1}, {" Too many item choices; only the first 5 are kept."}},
        {{"1,4,", "5"}, {1, 4, 5}, {kSerious}},  // the choices before the fault stay
        {{"1-", ""}, {}, {kSerious}},
        {{"123456789", ""}, {}, {kSerious}},
        {{"AB", ""}, {}, {kSerious}},
        {{"exit", ""}, {}, {kSerious}},
        {{"1 12345"}, {}, {kFourDigits}},  // nothing chosen at all
        {{"5 12345678"}, {}, {kFourDigits}},
    };
    for (const auto& c : cases) {
        Dialogue d(c.typed);
        Choice ch;
        ch.run(d);
        EXPECT_EQ(ch.stacked(), c.stack) << c.typed[0];
        // Repeats stay in the stack but share one flag, so 1 1 is expected as item 1 alone.
        Ints distinct = c.stack;
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        EXPECT_EQ(ch.chosen(), distinct) << c.typed[0];
        EXPECT_TRUE(ch.donum(6) && ch.donum(7));
        EXPECT_FALSE(ch.done);
        EXPECT_FALSE(ch.alltaken);
        Lines window;
        // Drops the two prompt lines and the lines that begin with " > ", which echo the answers.
        for (const auto& n : d.window())
            if (n != kAsk1 && n != kAsk2 && n.rfind(" > ", 0) != 0) window.push_back(n);
        EXPECT_EQ(window, c.notes) << c.typed[0];
        EXPECT_EQ(d.con.reads(), static_cast<int>(c.typed.size())) << c.typed[0];
    }
}

TEST(ChooseNum, PromptsAndTheLog) {
    Dialogue d({"1,4,", "2"});
    Choice ch;
    ch.run(d);
    EXPECT_EQ(d.window(), (Lines{kAsk1, kAsk2, " > 1,4,", kSerious, kAsk1, kAsk2, " > 2"}));
    EXPECT_EQ(d.logged(), (Lines{kAsk1, kAsk2, "  > 1,4,", kSerious, kAsk1, kAsk2, "  > 2"}));
    EXPECT_EQ(ch.stacked(), (Ints{1, 4, 2}));
}

TEST(ChooseNum, EmptyAnswerAndExit) {
    {
        Dialogue d({""});
        Choice ch;
        // With allok set, an empty answer takes all items that exist, so item 3 is left out. npick
        // is 0 then, and a caller has to read donum instead of the stack.
        ch.run(d, true);
        EXPECT_TRUE(ch.alltaken);
        EXPECT_EQ(ch.chosen(), (Ints{1, 2, 4, 5}));
        EXPECT_EQ(ch.npick, 0);
    }
    {
        Dialogue d({""});
        Choice ch;
        ch.run(d, false);
        EXPECT_FALSE(ch.alltaken);
        EXPECT_EQ(ch.chosen(), Ints{});
        EXPECT_EQ(d.logged(), (Lines{kAsk1, kAsk2, "  > "}));
    }
    {
        Dialogue d({"EXIT 1"});
        Choice ch;
        // EXIT wins over allok: nothing is flagged, and the text after the word is ignored.
        ch.run(d, true);
        EXPECT_TRUE(ch.done);
        EXPECT_EQ(ch.chosen(), Ints{});
        EXPECT_EQ(d.logged(), (Lines{kAsk1, kAsk2}));  // the answer is not logged
    }
}

TEST(ChooseNum, TheKindWordEndsAtItsLastPrintableCharacter) {
    Dialogue d({"9"});
    Choice ch;
    // The trailing blanks go before the plural s is added, giving "group ids"; the number in the
    // note is set to four places.
    CHOOSE_NUM(d.io, ch.donum, ch.numin, ch.stack, ch.npick, ch.done, 5, "group id            ", false, ch.alltaken);
    EXPECT_EQ(d.window(), (Lines{" Input all group ids by number; separate with blanks; ", kAsk2, " > 9",
                                 " group id    9 not entered in data set."}));
}

}  // namespace
}  // namespace quor
