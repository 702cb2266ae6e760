#include "console/list_answers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "console/text.h"
#include "platform/number_text.h"

namespace quor {

namespace {

constexpr int kIntListLength = 100;   // the text READINTSERR takes apart
constexpr int kIntNumberLength = 8;   // the longest integer of such a list
constexpr int kRealLineLength = 1055; // the line READREALS reads
constexpr int kRealFieldLength = 20;  // the longest real of such a line

const char* const kSerious = "Serious Input Error. Try again.";

bool ends_integer(char c) { return c == ' ' || c == ',' || c == '+' || c == '-'; }

// The integers of one READINTSERR list as they are stored.
class IntList {
public:
    IntList(VecRef<std::int32_t> vector, int room) : vector_(vector), room_(room) {}
    // False when the room is full.
    bool append(std::int32_t v) {
        if (count_ >= room_) return false;
        vector_(++count_) = v;
        return true;
    }
    // The integers from low up to high, one by one (none when high < low).
    bool append_range(std::int32_t low, std::int32_t high) {
        for (long long v = low; v <= high; ++v)
            if (!append(static_cast<std::int32_t>(v))) return false;
        return true;
    }
    int count() const { return count_; }
    int room() const { return room_; }

private:
    VecRef<std::int32_t> vector_;
    int room_;
    int count_ = 0;
};

}  // namespace

void READINTSERR(Io& io, VecRef<std::int32_t> VECTOR, int& NVECTOR, std::string_view BUFFER, std::int32_t& ISTAT,
                 int NDIGIT, int MAXVAL, int MODE) {
    const std::string text = fixed_text(BUFFER, kIntListLength);
    const int L = trimmed_length(text, kIntListLength);
    if (L == 0) {
        NVECTOR = 0;
        return;
    }
    IntList list(VECTOR, std::clamp(NVECTOR, 0, VECTOR.size()));
    ISTAT = 0;
    auto reject = [&](const std::string& note) {
        io.window_log(note);
        ISTAT = -1;
        NVECTOR = 0;
    };
    const std::string too_many = "ERROR:  More than " + free_num(static_cast<long long>(list.room())) +
                                 " numbers in the list.";
    bool pending = false;
    std::int32_t low = 0;
    for (int pos = 1;;) {
        while (pos <= L && char_at(text, pos) == ' ') ++pos;
        if (pos > L) return reject(kSerious);
        int end = 0;  // the character that ends the number (a blank past the text)
        for (int p = pos + 1; p <= pos + kIntNumberLength && end == 0; ++p)
            if (ends_integer(char_at(text, p))) end = p;
        if (end == 0) return reject(kSerious);
        const std::string_view number = std::string_view(text).substr(static_cast<std::size_t>(pos - 1),
                                                                     static_cast<std::size_t>(end - pos));
        if (MODE == 1 && end - pos != NDIGIT) return reject("Wrong number of digits");
        std::int32_t v;
        if (!parse_int(number, v)) return reject(kSerious);
        if (MODE == 2 && v > MAXVAL) return reject("ERROR:  Number exceeds maximum plausible value");
        bool stored = true;
        if (char_at(text, end) == '-') {
            pending = true;  // replaces a start that was pending
            low = v;
        } else if (pending) {
            stored = list.append_range(low, v);
            pending = false;
        } else {
            stored = list.append(v);
        }
        if (!stored) return reject(too_many);
        if (end - 1 >= L) break;
        pos = end + 1;  // the character that ended the number is used up with it
    }
    NVECTOR = list.count();
}

namespace {

// One READREALS line being taken apart.
enum class LineResult { Read, Reask, Stop };

struct RealLine {
    std::string text;  // the list line, 1055 characters
    int length = 0;    // its significant length
    int first = 1;     // where the values to take begin
};

// Takes the fields of line.text(first..length) into values, behind the held
// values of the room; the notes of a field too long or unreadable, or of a
// full room, are written here.
LineResult take_fields(Io& io, const RealLine& line, int held, int room, std::vector<double>& values) {
    for (int pos = line.first;;) {
        while (pos <= line.length && char_at(line.text, pos) == ' ') ++pos;
        if (pos > line.length) return LineResult::Read;
        int end = pos;
        while (end <= kRealLineLength && char_at(line.text, end) != ' ') ++end;
        const std::string field = line.text.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(end - pos));
        if (end - pos > kRealFieldLength) {
            io.window("Number of digits exceeds 20");
            io.log("Number of digits exceeds 20.");
            io.window_log(kSerious);
            return LineResult::Stop;
        }
        double v;
        // A field beyond the range of a double is as unreadable as any other.
        if (!parse_number_token(field, v) || !std::isfinite(v)) {
            io.window_log(ff("ERROR: could not read ", pad_right(field, kRealFieldLength)));
            return LineResult::Reask;
        }
        if (held + static_cast<int>(values.size()) >= room) {
            io.window_log(ff("ERROR: room for no more than ", room, " values"));
            return LineResult::Reask;
        }
        values.push_back(v);
        pos = end;
    }
}

// The offer of the remembered line; true when it was made, line then holding
// the list line (and where its new values begin after a "+" answer).
bool offer_remembered(Io& io, const ReadRealsMemory& memory, RealLine& line) {
    std::string saved = fixed_text(memory.SAVEBUF, kRealLineLength);
    FIXSTRING(saved, kRealLineLength);
    const int ls = trimmed_length(saved, kRealLineLength);
    if (!memory.HAVELINE || ls < 2) return false;
    io.log_window(ff("Press <CR> to re-use the following (or enter new):"));
    io.log_window(ff(saved.substr(0, static_cast<std::size_t>(ls))));
    io.window("");
    io.prompt(" > ");
    const std::string answer = fixed_text(io.read_line(), kRealLineLength);
    if (trimmed_length(answer, kRealLineLength) == 0) {
        line.text = saved;
    } else if (answer[0] == '+') {
        line.text = fixed_text(saved.substr(0, static_cast<std::size_t>(ls)) + " " + answer.substr(1), kRealLineLength);
        line.first = ls + 2;
    } else {
        line.text = answer;
    }
    return true;
}

void ask_line(Io& io, bool hint, RealLine& line) {
    io.window_log("Input all values separated with blanks, no more than 18 digits.");
    if (hint) io.log_window("If you want to get out of here, type EXIT");
    io.prompt(" > ");
    line.text = fixed_text(io.read_line(), kRealLineLength);
    line.first = 1;
}

}  // namespace

void READREALS(Io& io, ReadRealsMemory& memory, VecRef<double> VALUES, int MAXVALS, int& NVALS) {
    const int room = std::clamp(MAXVALS, 0, VALUES.size());
    bool hint = false;
    RealLine line;
    bool offered = offer_remembered(io, memory, line);
    for (;;) {
        if (!offered) ask_line(io, hint, line);
        offered = false;
        line.length = trimmed_length(line.text, kRealLineLength);
        io.log(ff(" > ", line.text.substr(0, static_cast<std::size_t>(line.length))));
        if (line.length == 0 || text_begins_with(line.text, "EXIT")) return;
        // A "+" line keeps the values the caller holds and adds the new ones.
        const int held = line.first > 1 ? std::clamp(NVALS, 0, room) : 0;
        std::vector<double> values;
        const LineResult r = take_fields(io, line, held, room, values);
        if (r == LineResult::Stop) return;
        if (r == LineResult::Reask) {
            hint = true;
            continue;
        }
        for (std::size_t k = 0; k < values.size(); ++k) VALUES(held + 1 + static_cast<int>(k)) = values[k];
        NVALS = held + static_cast<int>(values.size());
        memory.SAVEBUF = line.text.substr(0, static_cast<std::size_t>(line.length));
        memory.HAVELINE = true;
        return;
    }
}

}  // namespace quor
