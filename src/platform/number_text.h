// Numbers as text, and text as numbers.
//
// Fixed layouts:
//   fmt_int(v, w)      the integer right-justified in w columns; w asterisks
//                      when it does not fit. w <= 0 gives the shortest form.
//   fmt_int_whole(v, w) the integer right-justified in w columns; when it is
//                      wider, written whole (the field grows just enough).
//                      For counts and numbers in lines of the window and the
//                      run log; files that others read keep fmt_int.
//   fmt_fixed(v, w, d) v rounded to d decimals (from its exact binary value,
//                      exact ties away from zero), right-justified in w
//                      columns, the point always shown; when the only digit
//                      before the point is 0 and the field is one column too
//                      narrow, the 0 is left out; w asterisks when it still
//                      does not fit. A value that is not a finite number
//                      (NaN, an infinity) is no figure: w asterisks (one
//                      for w <= 0).
// Free layout:
//   free_num(v)        integers in their shortest form; reals as the shortest
//                      text that reads back to the same double; a value that
//                      is not a finite number as "*".
//   FreeLine           one leading blank, then the items: texts unchanged,
//                      numbers in the free layout; a number is separated by
//                      one blank from a neighbouring item unless a blank
//                      already stands between them.
// Readers:
//   parse_int          blanks anywhere ignored; an optional sign and decimal
//                      digits; nothing else; within the 32-bit range.
//   parse_real         an answer with a "." is a decimal number (optional
//                      sign, digits with the point, an optional exponent: E or
//                      D in either case and an optionally signed integer, or a
//                      sign and an integer), blanks ignored; an answer without
//                      a "." is read as an integer. A number beyond the
//                      range of a double is unreadable.
//   parse_number_token one token of a free-format data record: an optional
//                      sign, digits with or without a point, an optional
//                      exponent as above; beyond the range of a double it
//                      reads as an infinity of its sign.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace quor {

std::string fmt_int(long long value, int width);
std::string fmt_int_whole(long long value, int width);
std::string fmt_fixed(double value, int width, int decimals);

std::string free_num(long long value);
std::string free_num(double value);

bool parse_int(std::string_view text, std::int32_t& out);
bool parse_real(std::string_view text, double& out);
bool parse_number_token(std::string_view token, double& out);

// Right-justifies (pads on the left) or cuts a text to exactly n characters;
// left-justified padding is pad_right.
std::string pad_left(std::string_view text, int n);
std::string pad_right(std::string_view text, int n);

class FreeLine {
public:
    FreeLine() : text_(" ") {}
    FreeLine& operator<<(std::string_view text) {
        if (last_was_number_ && !text.empty() && text.front() != ' ' && text_.back() != ' ') text_.push_back(' ');
        text_.append(text);
        last_was_number_ = false;
        return *this;
    }
    FreeLine& operator<<(const char* text) { return *this << std::string_view(text); }
    FreeLine& operator<<(const std::string& text) { return *this << std::string_view(text); }
    FreeLine& operator<<(char c) { return *this << std::string_view(&c, 1); }
    template <class N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, char> && !std::is_same_v<N, bool>, int> = 0>
    FreeLine& operator<<(N value) {
        if (text_.back() != ' ') text_.push_back(' ');
        if constexpr (std::is_floating_point_v<N>)
            text_.append(free_num(static_cast<double>(value)));
        else
            text_.append(free_num(static_cast<long long>(value)));
        last_was_number_ = true;
        return *this;
    }
    const std::string& str() const { return text_; }
    operator std::string() const { return text_; }

private:
    std::string text_;
    bool last_was_number_ = false;
};

// A free-format line of the given items: ff("Found ", n, " pairs").
template <class... Items>
std::string ff(const Items&... items) {
    FreeLine line;
    (line << ... << items);
    return line.str();
}

}  // namespace quor
