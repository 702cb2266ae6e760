/*
 * Edits names purely as text, so nothing here looks up whether they exist; the current directory
 * and the error texts come from the system.
 */
#include "platform/files.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/file_system.h"

namespace quor {

std::string trim_name(std::string_view name) {
    std::size_t n = name.size();
    while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\0')) --n;
    return std::string(name.substr(0, n));
}

std::string plain_name(std::string_view name) {
    if (name.empty()) return std::string();
    const bool rooted = name.front() == '/';
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    // After the last part at is size + 1, which ends the loop; a trailing "/" gives one empty
    // part, skipped below.
    while (at <= name.size()) {
        std::size_t end = name.find('/', at);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".") continue;
        // A relative name keeps a ".." that has nothing before it to cancel: "a/../../b" drops a,
        // keeps the second ".." and gives "../b".
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
            continue;
        }
        // The folder above the root is the root.
        if (part == ".." && rooted) continue;
        parts.push_back(part);
    }
    std::string out = rooted ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '/';
        out += parts[i];
    }
    // Only a relative name can be empty here, since a rooted one starts with "/".
    return out.empty() ? "." : out;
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
    // The text is null for an unknown number, so 9999 gives "error 9999".
    return text ? std::string(text) : "error " + std::to_string(error);
}

}  // namespace quor
