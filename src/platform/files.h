// File-system helpers of the platform.
#pragma once

#include <string>
#include <string_view>

namespace quor {

// The name without its trailing blanks.
std::string trim_name(std::string_view name);

// True when a file of that name (trailing blanks ignored) exists.
bool file_exists(std::string_view name);

// The current working directory; empty when it cannot be read.
std::string current_directory();

}  // namespace quor
