/*
 * Splits lines into tokens and gathers the numbers into records. read_free_record draws lines from
 * the file until it holds enough numbers, giving each token to free_number, which tries the
 * ordinary number parser first and the spelled-out NaN and infinities after it. A record that
 * stops early leaves the numbers read so far in values.
 */
#include "files/free_format.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/number_text.h"

namespace quor {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Only a is folded to upper case, so b has to be given in capitals.
bool equals_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (x != b[i]) return false;
    }
    return true;
}

}  // namespace

bool free_number(std::string_view token, double& out) {
    if (token.empty()) return false;
    if (parse_number_token(token, out)) return true;
    std::string_view body = token;
    bool neg = false;
    if (body.front() == '+' || body.front() == '-') {
        neg = body.front() == '-';
        body.remove_prefix(1);
    }
    if (equals_nocase(body, "NAN")) {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (equals_nocase(body, "INF") || equals_nocase(body, "INFINITY")) {
        out = neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    return false;
}

FreeRecord read_free_record(TextFileReader& file, int count, std::vector<double>& values) {
    values.clear();
    if (count <= 0) return FreeRecord::ok;
    // A number has been read since the record began or since the last comma.
    bool value_since_comma = false;
    std::string line;
    for (;;) {
        switch (file.next(line)) {
            case TextFileReader::Line::ok:
                break;
            case TextFileReader::Line::end:
                return values.empty() ? FreeRecord::end : FreeRecord::cut_short;
            case TextFileReader::Line::error:
                return FreeRecord::io_error;
        }
        std::size_t i = 0, n = line.size();
        while (i < n) {
            char c = line[i];
            if (is_blank(c)) {
                ++i;
            } else if (c == ',') {
                // The flag outlives the line, so a line "1," followed by a line ",2" fails here,
                // while "1 , 2" passes.
                if (!value_since_comma) return FreeRecord::bad_comma;
                value_since_comma = false;
                ++i;
            } else {
                std::size_t start = i;
                while (i < n && !is_blank(line[i]) && line[i] != ',') ++i;
                double v = 0;
                if (!free_number(std::string_view(line).substr(start, i - start), v)) return FreeRecord::not_number;
                values.push_back(v);
                value_since_comma = true;
                // Tested right after each number, so nothing behind the last one is looked at:
                // with a count of 2, the line "1 2 abc" is ok.
                if (static_cast<int>(values.size()) == count) return FreeRecord::ok;
            }
        }
    }
}

}  // namespace quor
