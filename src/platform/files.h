// Names of files and the current directory. Every operation on a file itself
// goes through the file system (platform/file_system.h).
#pragma once

#include <string>
#include <string_view>

namespace quor {

// The name without its trailing blanks (and NULs).
std::string trim_name(std::string_view name);

// The current working directory; empty when it cannot be read.
std::string current_directory();

}  // namespace quor
