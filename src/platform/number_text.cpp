#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace quor {

std::string pad_left(std::string_view text, int n) {
    if (n <= 0) return {};
    std::size_t w = static_cast<std::size_t>(n);
    if (text.size() >= w) return std::string(text.substr(0, w));
    return std::string(w - text.size(), ' ') + std::string(text);
}

std::string pad_right(std::string_view text, int n) {
    if (n <= 0) return {};
    std::size_t w = static_cast<std::size_t>(n);
    if (text.size() >= w) return std::string(text.substr(0, w));
    return std::string(text) + std::string(w - text.size(), ' ');
}

namespace {

std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*'); }

std::string justify(const std::string& s, int w) {
    if (w <= 0) return s;
    if (static_cast<int>(s.size()) > w) return stars(w);
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// Number of binary digits after the point in the exact value of a finite x.
int fraction_bits(double x) {
    if (x == 0.0) return 0;
    int e;
    double m = std::frexp(std::fabs(x), &e);  // x = m * 2^e, 0.5 <= m < 1
    // m * 2^53 is an integer; strip its trailing zero bits.
    auto mant = static_cast<std::uint64_t>(std::ldexp(m, 53));
    int exp2 = e - 53;
    while ((mant & 1u) == 0) {
        mant >>= 1;
        ++exp2;
    }
    return exp2 < 0 ? -exp2 : 0;
}

// Digits of |x| rounded to d decimals, "123.45" ("123." for d = 0).
std::string fixed_digits(double ax, int d) {
    char buf[512];
    int fb = fraction_bits(ax);
    std::string s;
    if (fb == d + 1) {
        // The exact decimal expansion ends with a 5 just after the last kept
        // digit: an exact tie, rounded away from zero.
        auto r = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::fixed, d + 1);
        s.assign(buf, r.ptr);
        s.pop_back();  // the 5
        int i = static_cast<int>(s.size()) - 1;
        for (; i >= 0; --i) {
            if (s[static_cast<std::size_t>(i)] == '.') continue;
            if (s[static_cast<std::size_t>(i)] == '9') {
                s[static_cast<std::size_t>(i)] = '0';
            } else {
                ++s[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0) s.insert(s.begin(), '1');
    } else {
        auto r = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::fixed, d);
        s.assign(buf, r.ptr);
    }
    if (d == 0 && (s.empty() || s.back() != '.')) s.push_back('.');
    return s;
}

}  // namespace

std::string fmt_int(long long value, int width) {
    return justify(std::to_string(value), width);
}

std::string fmt_int_whole(long long value, int width) {
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) >= width) return digits;
    return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

std::string fmt_fixed(double value, int width, int decimals) {
    if (decimals < 0) decimals = 0;
    // A value that is not a finite number is no figure: asterisks, as for a
    // figure that does not fit.
    if (!std::isfinite(value)) return stars(width > 0 ? width : 1);
    bool neg = value < 0;  // a negative value keeps its sign even when it rounds to zero
    std::string s = fixed_digits(std::fabs(value), decimals);
    if (neg) s.insert(s.begin(), '-');
    if (width > 0 && static_cast<int>(s.size()) == width + 1) {
        // Drop the lone leading 0 ("0.5" -> ".5", "-0.5" -> "-.5").
        std::size_t zero = neg ? 1 : 0;
        if (s.size() > zero + 1 && s[zero] == '0' && s[zero + 1] == '.') s.erase(zero, 1);
    }
    return justify(s, width);
}

std::string free_num(long long value) { return std::to_string(value); }

std::string free_num(double value) {
    if (!std::isfinite(value)) return "*";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

namespace {

std::string without_blanks(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ') s.push_back(c);
    return s;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads an optionally signed decimal integer filling all of s.
bool read_int_text(const std::string& s, std::int32_t& out) {
    if (s.empty()) return false;
    std::size_t i = 0;
    bool neg = false;
    if (s[0] == '+' || s[0] == '-') {
        neg = s[0] == '-';
        i = 1;
    }
    if (i == s.size()) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (!is_digit(s[i])) return false;
        v = v * 10 + (s[i] - '0');
        if (v > 2147483648LL) return false;
    }
    if (neg) v = -v;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

// Reads a decimal number filling all of s: sign, digits with an optional
// point (at least one digit), an optional exponent. point_required: the
// mantissa must hold a point. overflow_ok: a number beyond the double range
// reads as an infinity (otherwise it is unreadable).
bool read_real_text(const std::string& s, double& out, bool point_required, bool overflow_ok) {
    std::size_t i = 0, n = s.size();
    std::string canon;
    if (i < n && (s[i] == '+' || s[i] == '-')) canon.push_back(s[i++]);
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        if (is_digit(s[i])) {
            canon.push_back(s[i]);
            ++digits;
        } else if (s[i] == '.' && !point) {
            point = true;
            canon.push_back('.');
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (point_required && !point) return false;
    if (i < n) {
        // Exponent: a letter E or D and a signed integer, or a sign and an integer.
        if (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D') ++i;
        else if (s[i] != '+' && s[i] != '-') return false;
        canon.push_back('e');
        if (i < n && (s[i] == '+' || s[i] == '-')) canon.push_back(s[i++]);
        int ed = 0;
        for (; i < n; ++i) {
            if (!is_digit(s[i])) return false;
            canon.push_back(s[i]);
            ++ed;
        }
        if (ed == 0) return false;
    }
    const char* b = canon.c_str();
    if (*b == '+') ++b;
    double v = 0;
    auto r = std::from_chars(b, canon.c_str() + canon.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: strtod gives an infinity or a
        // zero of the right sign.
        v = std::strtod(b, nullptr);
        if (std::isinf(v) && !overflow_ok) return false;
    } else if (r.ec != std::errc() || r.ptr != canon.c_str() + canon.size()) {
        return false;
    }
    out = v;
    return true;
}

}  // namespace

bool parse_int(std::string_view text, std::int32_t& out) {
    return read_int_text(without_blanks(text), out);
}

bool parse_real(std::string_view text, double& out) {
    std::string s = without_blanks(text);
    if (s.find('.') == std::string::npos) {
        std::int32_t iv;
        if (!read_int_text(s, iv)) return false;
        out = static_cast<double>(iv);
        return true;
    }
    return read_real_text(s, out, true, false);
}

bool parse_number_token(std::string_view token, double& out) {
    return read_real_text(std::string(token), out, false, true);
}

}  // namespace quor
