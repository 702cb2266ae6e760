/*
 * Asks for item numbers typed on one line, singly or as ranges such as "2-5", and records the
 * chosen items both as marks in DONUM and in typed order on STACK. CHOOSE_NUM prepares the
 * arguments, handles EXIT and the empty line, and passes other lines to scan, which cuts out the
 * numbers and has them chosen one by one. The choices go straight into the caller's arrays and
 * NPICK while the line is being read. A line that can't be read brings the question again.
 */
#include "console/number_choice.h"

#include <algorithm>
#include <string>

#include "console/text.h"
#include "platform/number_text.h"

namespace quor {

namespace {

constexpr int kLineLength = 1055;
constexpr int kKindLength = 20;
// Longer than the four digits allowed, so that "12345" gets its own note and ends the call, while
// "123456789" shows no end in reach and is an input error.
constexpr int kLongestNumber = 8;  // characters looked at for the end of a number

// Only InputError repeats the question. Done also covers a full STACK, and Ended means the choices
// were cleared.
enum class Scan { Done, InputError, Ended };

// One call of CHOOSE_NUM: the arguments, the items within reach, the kind word.
struct NumberChoice {
    Io& io;
    VecRef<bool> DONUM;
    VecRef<const bool> NUMIN;
    VecRef<std::int32_t> STACK;
    int& NPICK;
    // No larger than DONUM or NUMIN, so indexes up to it are valid in both.
    int items;       // items 1..items can be looked at
    int stack_room;  // entries of STACK that can be written
    std::string kind;

    // The bounds are tested first, so NUMIN is never read outside 1..items.
    bool exists(long long item) const { return item >= 1 && item <= items && NUMIN(static_cast<int>(item)); }
    // False when STACK is full: the call then ends with the choices it holds.
    bool choose(int item) {
        // Tested before anything is written, so an item without room on STACK isn't marked in
        // DONUM either. A number typed twice takes two entries.
        if (NPICK >= stack_room) {
            io.window_log(ff("Too many ", kind, " choices; only the first ", stack_room, " are kept."));
            return false;
        }
        DONUM(item) = true;
        STACK(++NPICK) = item;
        return true;
    }
    // Items absent from the data are passed over silently, unlike in choose_one. With item 3
    // absent, "2-4" chooses 2 and 4; "4-2" chooses none.
    bool choose_range(long long low, long long high) {
        for (long long item = std::max(low, 1LL); item <= std::min<long long>(high, items); ++item)
            if (exists(item) && !choose(static_cast<int>(item))) return false;
        return true;
    }
    // An absent item is reported but still returns true, so the rest of the line is read.
    bool choose_one(std::int32_t number) {
        if (exists(number)) return choose(number);
        io.window_log(" " + kind + " " + fmt_int(number, 4) + " not entered in data set.");
        return true;
    }
    void clear_choices() {
        for (int i = 1; i <= items; ++i) DONUM(i) = false;
        NPICK = 0;
    }
    Scan scan(const std::string& line, int L);
};

bool ends_number(char c) { return c == ' ' || c == ',' || c == '-'; }

// For "1-3,7", 1 ends at "-" and becomes low, 3 closes the range, and 7 is chosen alone. In
// "1-3-5" the second dash replaces low with 3, giving 3, 4, 5.
Scan NumberChoice::scan(const std::string& line, int L) {
    bool pending = false;
    std::int32_t low = 0;
    for (int pos = 1;; ++pos) {
        while (pos <= L && char_at(line, pos) == ' ') ++pos;
        if (pos > L) return Scan::InputError;  // the line ended without its last item
        int end = 0;
        // Starts one past pos, so the first character belongs to the number whatever it is, even a
        // "-".
        for (int p = pos + 1; p <= pos + kLongestNumber && end == 0; ++p)
            if (ends_number(char_at(line, p))) end = p;
        if (end == 0) return Scan::InputError;
        if (end - pos >= 5) {
            io.window_log(ff(kind, " numbers limited to four digits in this method"));
            clear_choices();
            return Scan::Ended;
        }
        std::int32_t number;
        if (!parse_int(std::string_view(line).substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(end - pos)),
                       number))
            return Scan::InputError;
        bool room = true;
        if (char_at(line, end) == '-') {
            pending = true;
            low = number;
        } else if (pending) {
            room = choose_range(low, number);
            pending = false;
        } else {
            room = choose_one(number);
        }
        // The number's last character is at or beyond L, so nothing is left to read.
        if (!room || end - 1 >= L) return Scan::Done;
        pos = end;  // the character that ended the number is passed over
    }
}

}  // namespace

void CHOOSE_NUM(Io& io, VecRef<bool> DONUM, VecRef<const bool> NUMIN, VecRef<std::int32_t> STACK, int& NPICK,
                bool& DONE, int NV, std::string_view NTYPE, bool ALLOK, bool& ALLTAKEN) {
    const std::string ntype = fixed_text(NTYPE, kKindLength);
    // The values must follow the order of NumberChoice's members.
    NumberChoice choice{io,
                        DONUM,
                        NUMIN,
                        STACK,
                        NPICK,
                        std::clamp(NV, 0, std::min(DONUM.size(), NUMIN.size())),
                        std::clamp(NV, 0, STACK.size()),
                        ntype.substr(0, static_cast<std::size_t>(RTRUELEN(ntype, kKindLength)))};
    DONE = false;
    ALLTAKEN = false;
    choice.clear_choices();
    for (;;) {
        const std::string first = ff("Input all ", choice.kind, "s by number; separate with blanks; ");
        const std::string second = ff("ignore end of line (don't press <CR> until all done).");
        io.window(first);
        io.window(second);
        io.log(first);
        io.log(second);
        io.prompt(" > ");
        const std::string line = fixed_text(io.read_line(), kLineLength);
        if (text_begins_with(line, "EXIT")) {
            DONE = true;
            return;
        }
        const int L = trimmed_length(line, kLineLength);
        io.log(ff(" > ", line.substr(0, static_cast<std::size_t>(L))));
        if (L == 0) {
            if (ALLOK) {
                // Only the marks are set: STACK and NPICK get nothing, so ALLTAKEN tells the
                // caller to go by DONUM.
                for (int i = 1; i <= choice.items; ++i) DONUM(i) = NUMIN(i);
                ALLTAKEN = true;
            }
            return;
        }
        if (choice.scan(line, L) != Scan::InputError) return;
        io.window_log(ff("Serious Input Error. Try again."));
    }
}

}  // namespace quor
