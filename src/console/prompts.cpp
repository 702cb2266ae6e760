#include "console/prompts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "console/text.h"
#include "platform/number_text.h"

namespace quor {

namespace {

constexpr int kAnswerLength = 80;  // a value prompt's answer line
constexpr int kReadLength = 45;    // what the number readers look at

// Digits of |v| (1 for 0).
int digit_count(long long v) {
    unsigned long long m = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    int n = 1;
    while (m >= 10) {
        m /= 10;
        ++n;
    }
    return n;
}

// The significant part of an answer: its first 45 characters up to the last non-blank.
std::string_view significant(std::string_view buffer) {
    buffer = buffer.substr(0, std::min<std::size_t>(buffer.size(), kReadLength));
    return buffer.substr(0, static_cast<std::size_t>(trimmed_length(buffer, kReadLength)));
}

void write_question(Io& io, std::string_view message) {
    std::string m = fixed_text(message, kAnswerLength);
    io.window_log(m.substr(0, static_cast<std::size_t>(trimmed_length(m, kAnswerLength))));
}

// " ? ", one answer line of 80 characters, and its copy in the log.
std::string read_answer(Io& io) {
    io.prompt(" ? ");
    std::string answer = fixed_text(io.read_line(), kAnswerLength);
    io.log(ff(" ? ", answer));
    return answer;
}

// " ? ", the first character of one typed line (a blank for an empty line),
// and its copy in the log.
char read_one_character(Io& io) {
    io.prompt(" ? ");
    std::string line = io.read_line();
    char c = line.empty() ? ' ' : line.front();
    io.log(ff(" ? ", c));
    return c;
}

char upper(char c) {
    std::string s(1, c);
    UPCASE(s, s, 1);
    return s[0];
}

}  // namespace

void READINT(Io& io, std::int32_t& IVALUE, std::string_view BUFFER) {
    std::string_view answer = significant(BUFFER);
    if (answer.empty()) return;
    std::int32_t v;
    if (parse_int(answer, v))
        IVALUE = v;
    else
        io.window(ff("ERROR: Value unchanged."));
}

void READREAL(Io& io, double& VALUE, std::string_view BUFFER) {
    std::string_view answer = significant(BUFFER);
    if (answer.empty()) return;
    double v;
    if (parse_real(answer, v))
        VALUE = v;
    else
        io.window(ff("INPUT ERROR:  value unchanged."));
}

void READINTERR(Io& io, std::int32_t& IVALUE, std::string_view BUFFER, int ILIMIT, int MODE, std::int32_t& ISTAT) {
    ISTAT = 0;
    std::string_view answer = significant(BUFFER);
    const int len = static_cast<int>(answer.size());
    if (MODE == 1 && len != ILIMIT) {
        io.window_log(ff("ERROR:  Wrong number of digits entered."));
        ISTAT = -1;
        return;
    }
    if (len > 0) {
        std::int32_t v;
        if (!parse_int(answer, v)) {
            io.window_log(ff("Input ERROR"));
            ISTAT = -1;
            return;
        }
        IVALUE = v;
    }
    if (MODE == 2 && IVALUE > ILIMIT) {
        io.window_log(ff("ERROR:  Value too big."));
        ISTAT = -1;
    }
}

void CHANGEINTDEF(Io& io, std::string_view MESSAGE, std::int32_t& IVALUE) {
    write_question(io, MESSAGE);
    const int width = digit_count(IVALUE) + (IVALUE < 0 ? 1 : 0);
    io.window_log("Press <CR> to keep current value of " + fmt_int(IVALUE, width) + "...");
    std::string answer = read_answer(io);
    READINT(io, IVALUE, answer);
}

void CHANGEREALDEF(Io& io, std::string_view MESSAGE, double& VALUE) {
    write_question(io, MESSAGE);
    if (VALUE > 1.0E8) VALUE = 1.0E8;
    if (VALUE < -1.0E8) VALUE = -1.0E8;
    // A value that is not a number has no integer part or decimals to show.
    const bool finite = std::isfinite(VALUE);
    const std::int32_t ip = finite ? static_cast<std::int32_t>(std::trunc(VALUE)) : 0;
    int width = ip == 0 ? 2 : digit_count(ip) + 1;
    if (VALUE < 0) ++width;
    // Decimals: the position of the last non-zero digit among 30 generated.
    int ndec = 0;
    if (finite) {
        double f = VALUE - ip;
        for (int i = 1; i <= 30; ++i) {
            double x = f * 10.0;
            double d = std::trunc(x);
            if (d != 0.0) ndec = i;
            f = x - d;
        }
    }
    width += ndec;
    io.log_window("Press <CR> to keep current value of " + fmt_fixed(VALUE, width, ndec) + "...");
    std::string answer = read_answer(io);
    READREAL(io, VALUE, answer);
}

bool ASK(Io& io, bool DEFAULT) {
    char c = upper(read_one_character(io));
    if (DEFAULT) return c != 'N';
    return c == 'Y';
}

void LINES(Io& io, int NBLANK) {
    for (int i = 0; i < NBLANK; ++i) io.window_log(ff(" "));
}

namespace {
// "Y"/"y" sets the setting, "N"/"n" clears it, anything else keeps it.
void ask_setting(Io& io, bool& setting) {
    char c = upper(read_one_character(io));
    if (c == 'Y') setting = true;
    if (c == 'N') setting = false;
}
}  // namespace

void CHGDFLT(Io& io, std::span<const std::string> MESSAGE, int NMESS, bool& DEFAULT) {
    const int n = std::clamp(NMESS, 0, static_cast<int>(std::min<std::size_t>(MESSAGE.size(), 10)));
    for (int i = 0; i < n; ++i) io.log_window(fixed_text(MESSAGE[static_cast<std::size_t>(i)], kAnswerLength));
    io.window(ff(DEFAULT ? "(default=yes)" : "(default=no)"));
    ask_setting(io, DEFAULT);
}

void CHGDFLT2(Io& io, bool& FLAG, int SETTING) {
    if (SETTING == 1) {
        FLAG = true;
        return;
    }
    if (SETTING == -1) {
        FLAG = false;
        return;
    }
    io.log_window(ff("If you want to change this, go ahead."));
    io.window(ff(FLAG ? "(current value=yes)" : "(current value=no)"));
    ask_setting(io, FLAG);
}

}  // namespace quor
