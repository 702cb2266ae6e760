/*
 * Cuts blanks and NULs off a name's end only; leading and inner ones stay.
 */
#include "platform/file_system.h"

namespace quor {

std::string trim_name(std::string_view name) {
    std::size_t n = name.size();
    while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\0')) --n;
    return std::string(name.substr(0, n));
}

}  // namespace quor
