/*
 * Turns a typed layout into a flat list of edits and reads records by walking that list over the
 * lines of a file. parse strips blanks, raises letters to capitals and lets LayoutParser expand
 * every repeated group, so read needs no nesting, only a position in the list and a column in the
 * line. The two share edits_ and reversion_, the index where the list starts again when a record
 * needs more values. parse must have succeeded before read is used.
 */
#include "files/record_format.h"

#include <charconv>

namespace quor {

namespace {

constexpr int MOST_NUMBER = 9999;     // a count, width or number of decimals
// Counted after repeats are expanded: 100(100(I1)) just fits, and one more item is refused.
constexpr std::size_t MOST_EDITS = 10000;
// Bounds the recursion between list and item.
constexpr int MOST_DEPTH = 20;

using Edit = RecordFormat::Edit;

struct LayoutParser {
    std::string s;
    std::size_t at = 0;
    std::vector<Edit>& out;
    std::size_t reversion = 0;
    std::string error;

    // Returns false so that callers can pass it straight on. The first message is kept, being the
    // one set where parsing stopped.
    bool fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
    // The text from `from` to the next comma or parenthesis, for a message.
    std::string item_text(std::size_t from) const {
        std::size_t to = from;
        while (to < s.size() && s[to] != ',' && s[to] != '(' && s[to] != ')') ++to;
        return s.substr(from, to == from ? 1 : to - from);
    }
    // False has two meanings: no digit stands here (n untouched, error empty) or the number is too
    // large (error set). Callers look at error to tell them apart. Stopping above 9999 also keeps
    // n from overflowing.
    bool number(int& n) {
        if (at >= s.size() || s[at] < '0' || s[at] > '9') return false;
        n = 0;
        for (; at < s.size() && s[at] >= '0' && s[at] <= '9'; ++at) {
            n = n * 10 + (s[at] - '0');
            if (n > MOST_NUMBER) return fail("a number in it is larger than " + std::to_string(MOST_NUMBER) + ".");
        }
        return true;
    }
    bool push(Edit e, int times) {
        for (int k = 0; k < times; ++k) {
            if (out.size() >= MOST_EDITS) return fail("it is too long.");
            out.push_back(e);
        }
        return true;
    }
    bool list(int depth);
    bool item(int depth);
    bool field(char kind, int times, std::size_t start);
};

// Stops at a ")" without stepping over it; item does that for the group it opened. Commas are
// merely skipped, so doubled or leading ones do no harm.
bool LayoutParser::list(int depth) {
    if (depth > MOST_DEPTH) return fail("its groups stand too deep.");
    while (at < s.size() && s[at] != ')') {
        if (s[at] == ',') {
            ++at;
            continue;
        }
        if (!item(depth)) return false;
    }
    if (depth > 0 && at >= s.size()) return fail("a \")\" is missing.");
    if (depth == 0 && at < s.size()) return fail("a \")\" stands without its \"(\".");
    return true;
}

bool LayoutParser::item(int depth) {
    const std::size_t start = at;
    int count = 1;
    const bool counted = number(count);
    if (!error.empty()) return false;
    if (counted && count == 0) return fail("a count of 0 stands in it.");
    const char c = at < s.size() ? s[at] : ' ';
    if (c == '(') {
        ++at;
        // The group is parsed once and its edits are then copied count - 1 times: 2(I1,X) becomes
        // I, X, I, X.
        const std::size_t first = out.size();
        if (!list(depth + 1)) return false;
        ++at;  // the ")"
        const std::size_t last = out.size();
        for (int k = 1; k < count; ++k)
            for (std::size_t e = first; e < last; ++e)
                if (!push(out[e], 1)) return false;
        // Each later top-level group overwrites this, so the last one wins. It marks the group's
        // first copy: in I1,2(I2) it is 1, and both copies are read again.
        if (depth == 0) reversion = first;
        return true;
    }
    if (c == 'I' || c == 'F') return field(c, count, start);
    if (c == 'X') {
        ++at;
        // For X the count is the width, so 3X is one edit of 3 columns, whereas 3/ becomes three
        // edits.
        return push({'X', count, 0}, 1);
    }
    if (c == '/') {
        ++at;
        return push({'/', 0, 0}, count);
    }
    return fail("\"" + item_text(start) + "\" is not an item it can read; use Iw, Fw.d, nX, / and counts.");
}

bool LayoutParser::field(char kind, int times, std::size_t start) {
    ++at;
    int width = 0, decimals = 0;
    // The width takes every digit that follows, so the comma in I1,2X matters: I12X is a field of
    // 12 columns and one X.
    const bool wide = number(width);
    if (!error.empty()) return false;
    if (!wide || width == 0)
        return fail("\"" + item_text(start) + "\" needs a width, as in " + (kind == 'I' ? "I3." : "F5.2."));
    if (kind == 'F') {
        if (at >= s.size() || s[at] != '.')
            return fail("\"" + item_text(start) + "\" needs its decimals, as in F" + std::to_string(width) + ".0.");
        ++at;
        if (!number(decimals))
            return error.empty() ? fail("\"" + item_text(start) + "\" needs its decimals, as in F" +
                                        std::to_string(width) + ".0.")
                                 : false;
    }
    return push({kind, width, decimals}, times);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// An integer field: blanks ignored, an optional sign and digits; blank reads 0.
bool integer_field(const std::string& f, double& v) {
    std::size_t i = 0;
    bool negative = false;
    if (i < f.size() && (f[i] == '+' || f[i] == '-')) negative = f[i++] == '-';
    long long n = 0;
    for (; i < f.size(); ++i) {
        if (!is_digit(f[i])) return false;
        n = n * 10 + (f[i] - '0');
        // Stops long before a long long could overflow; a value beyond 11 digits is refused, not
        // cut.
        if (n > 99999999999LL) return false;
    }
    v = static_cast<double>(negative ? -n : n);
    return true;
}

// A number field: blanks ignored; without a point the last `decimals` digits
// are decimals; blank reads 0.
bool number_field(const std::string& f, int decimals, double& v) {
    v = 0;
    std::size_t i = 0;
    std::string text;
    if (i < f.size() && (f[i] == '+' || f[i] == '-')) text.push_back(f[i++]);
    bool point = false, digits = false;
    for (; i < f.size(); ++i) {
        if (is_digit(f[i])) {
            digits = true;
        } else if (f[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
        text.push_back(f[i]);
    }
    if (!digits) return f.size() == text.size() && !point;  // blank, or a sign alone
    long exponent = 0;
    if (i < f.size()) {
        // The letter is optional, so 15-2 reads as 15e-2. Any other character left here, such as a
        // second point, fails the digit test below.
        if (f[i] == 'E' || f[i] == 'e' || f[i] == 'D' || f[i] == 'd') ++i;
        bool negative = false;
        if (i < f.size() && (f[i] == '+' || f[i] == '-')) negative = f[i++] == '-';
        if (i >= f.size()) return false;
        for (; i < f.size(); ++i) {
            if (!is_digit(f[i])) return false;
            // Growth stops at six digits to avoid overflow, while the remaining characters are
            // still checked.
            if (exponent < 100000) exponent = exponent * 10 + (f[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    // The implied decimals are taken off the exponent: under F4.1, 15 becomes 15e-1 = 1.5 and 15E2
    // becomes 15e1 = 150.
    if (!point) exponent -= decimals;
    text += "e" + std::to_string(exponent);
    // from_chars does not accept a leading plus sign, so it is stepped over.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), v);
    if (ec == std::errc::result_out_of_range) return false;
    return ec == std::errc() && end == text.data() + text.size();
}

// The columns from..from+width-1 of the line without their blanks (beyond
// its end the line reads blanks).
std::string field_text(const std::string& line, std::size_t from, int width) {
    std::string out;
    // Blanks inside a field vanish too: "1 5" reads as 15.
    for (std::size_t c = from; c < from + static_cast<std::size_t>(width) && c < line.size(); ++c)
        if (line[c] != ' ') out.push_back(line[c]);
    return out;
}

}  // namespace

bool RecordFormat::parse(std::string_view text, std::string& error) {
    std::vector<Edit> edits;
    std::string s;
    for (char c : text)
        if (c != ' ') s.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    // Parentheses around the whole are the usual dress of a layout.
    if (s.size() >= 2 && s.front() == '(') {
        int depth = 0;
        std::size_t close = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '(') ++depth;
            if (s[i] == ')' && --depth == 0) {
                close = i;
                break;
            }
        }
        // Stripping the outer pair makes inner groups top-level, which sets the restart point:
        // (I1,(I2)) restarts at I2. In (I1),(I2) the first parenthesis closes early, so nothing is
        // stripped.
        if (close == s.size() - 1) s = s.substr(1, s.size() - 2);
    }
    LayoutParser p{s, 0, edits, 0, {}};
    if (!p.list(0)) {
        error = p.error;
        return false;
    }
    auto reads_value = [&](std::size_t from) {
        for (std::size_t e = from; e < edits.size(); ++e)
            if (edits[e].kind == 'I' || edits[e].kind == 'F') return true;
        return false;
    };
    if (!reads_value(0)) {
        error = "it reads no value.";
        return false;
    }
    // Without this check a layout such as I1,(X) would make read run through the file to its end
    // when a second value is wanted.
    if (!reads_value(p.reversion)) {
        error = "its last group reads no value.";
        return false;
    }
    // Stored only now, so a refused text leaves the earlier layout in force.
    edits_ = std::move(edits);
    reversion_ = p.reversion;
    return true;
}

FreeRecord RecordFormat::read(TextFileReader& file, int count, std::vector<double>& values) const {
    values.clear();
    if (count <= 0) return FreeRecord::ok;
    std::string line;
    auto next_line = [&](FreeRecord& why) {
        switch (file.next(line)) {
            case TextFileReader::Line::ok:
                return true;
            case TextFileReader::Line::end:
                why = FreeRecord::cut_short;
                return false;
            case TextFileReader::Line::error:
                why = FreeRecord::io_error;
                return false;
        }
        return false;
    };
    FreeRecord why = FreeRecord::ok;
    // No line at the very start means a normal end; the same result later means the record was cut
    // short.
    if (!next_line(why)) return why == FreeRecord::cut_short ? FreeRecord::end : why;
    std::size_t column = 0;
    for (std::size_t e = 0;;) {
        // With I1,2(I2) and four values, the first line gives three and the fourth comes from
        // columns 1 and 2 of the next line.
        if (e == edits_.size()) {
            // The layout is used up: on at the next line from the reversion point.
            if (!next_line(why)) return why;
            column = 0;
            e = reversion_;
            continue;
        }
        const Edit& ed = edits_[e++];
        if (ed.kind == '/') {
            if (!next_line(why)) return why;
            column = 0;
            continue;
        }
        if (ed.kind == 'X') {
            column += static_cast<std::size_t>(ed.width);
            continue;
        }
        const std::string f = field_text(line, column, ed.width);
        column += static_cast<std::size_t>(ed.width);
        double v = 0;
        if (!(ed.kind == 'I' ? integer_field(f, v) : number_field(f, ed.decimals, v))) return FreeRecord::not_number;
        values.push_back(v);
        // Returns as soon as the record is full, so edits left over are not applied and no extra
        // line is consumed.
        if (static_cast<int>(values.size()) == count) return FreeRecord::ok;
    }
}

}  // namespace quor
