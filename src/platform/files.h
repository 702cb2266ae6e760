// Names of files and the current directory. Every operation on a file itself
// goes through the file system (platform/file_system.h).
#pragma once

#include <string>
#include <string_view>

namespace quor {

// The name without its trailing blanks (and NULs).
std::string trim_name(std::string_view name);

// The name in its plain form: "." parts and repeated or trailing "/"
// dropped, and each ".." with the part before it ("./a//b/../c" -> "a/c",
// "/.." -> "/"); "." for a name that comes to nothing ("a/.."), "" for "".
// It names the same entry as the name itself wherever no symbolic link to a
// folder stands before a "..".
std::string plain_name(std::string_view name);

// The current working directory; empty when it cannot be read.
std::string current_directory();

}  // namespace quor
