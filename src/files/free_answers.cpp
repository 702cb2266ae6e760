/*
 * Picks the first value out of a typed line. Both readers get their line from next_value_line,
 * which reads on until a line holds more than blanks, so the start index it hands back lies inside
 * the line. The integer reader then cuts out one token for free_number, while the text reader
 * deals with quotes itself.
 */
#include "files/free_answers.h"

#include <cmath>
#include <string_view>

#include "files/free_format.h"

namespace quor {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool ends_value(char c) { return is_blank(c) || c == ',' || c == '/'; }

// The next typed line that holds more than blanks, and where its first value begins.
std::string next_value_line(Io& io, std::size_t& start) {
    for (;;) {
        std::string line = io.read_line();
        start = 0;
        while (start < line.size() && is_blank(line[start])) ++start;
        if (start < line.size()) return line;
    }
}

}  // namespace

bool read_free_int(Io& io, std::int32_t& value) {
    std::size_t i = 0;
    const std::string line = next_value_line(io, i);
    std::size_t end = i;
    while (end < line.size() && !ends_value(line[end])) ++end;
    double v = 0;
    if (!free_number(std::string_view(line).substr(i, end - i), v)) return false;
    v = std::trunc(v);
    // Negated so that a NaN, which free_number accepts, fails too; casting it would be undefined.
    // The fraction is already cut, so 2147483647.9 passes.
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

std::string read_free_text(Io& io, std::size_t room, bool& stopped) {
    std::size_t i = 0;
    const std::string line = next_value_line(io, i);
    std::string text;
    stopped = false;
    const char quote = line[i];
    if (quote == '\'' || quote == '"') {
        for (++i; i < line.size(); ++i) {
            if (line[i] == quote) {
                if (i + 1 < line.size() && line[i + 1] == quote) {
                    ++i;
                } else {
                    break;
                }
            }
            text.push_back(line[i]);
        }
    } else {
        while (i < line.size() && !ends_value(line[i])) text.push_back(line[i++]);
        while (i < line.size() && is_blank(line[i])) ++i;
        // Typing (3I1,F4.0) without quotes gives the text (3I1 with stopped true; blanks alone
        // after the value do not count.
        stopped = i < line.size();
    }
    if (text.size() > room) text.resize(room);
    return text;
}

}  // namespace quor
