// A unified diff of two texts, line by line, for the failure reports of the
// session tests.
#pragma once

#include <string>
#include <vector>

namespace quor::testing {

std::vector<std::string> split_lines(const std::string& text);

// "--- expected" / "+++ actual" and hunks with three lines of context; empty
// when the texts are equal.
std::string unified_diff(const std::string& expected, const std::string& actual, const std::string& label);

}  // namespace quor::testing
