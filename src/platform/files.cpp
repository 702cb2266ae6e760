#include "platform/files.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/file_system.h"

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

std::string system_error_text(int error) {
    if (error == 0) return {};
    // The text of the C library's own list (not translated), or the number.
    const char* text = ::strerrordesc_np(error);
    return text ? std::string(text) : "error " + std::to_string(error);
}

}  // namespace quor
