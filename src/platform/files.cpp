#include "platform/files.h"

#include <filesystem>
#include <system_error>

namespace quor {

std::string trim_name(std::string_view name) {
    std::size_t n = name.size();
    while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\0')) --n;
    return std::string(name.substr(0, n));
}

std::string current_directory() {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::current_path(ec);
    return ec ? std::string() : p.string();
}

}  // namespace quor
