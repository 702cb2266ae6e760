/*
 * Reduces a path to its lower-case file name, takes off the extension and the resolution letter,
 * and looks up the stem that remains in a small table.
 */
#include "platform/font_files.h"

#include <cctype>

namespace quor {

std::string font_file_typeface(std::string_view file) {
    const std::size_t slash = file.find_last_of("/\\");
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
    std::string name;
    for (char c : file) name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // Five characters leave at least one before the extension, so back() and pop_back() below
    // never meet an empty string.
    if (name.size() < 5 || name.compare(name.size() - 4, 4, ".fon") != 0) return "";
    name.resize(name.size() - 4);
    const char resolution = name.back();
    if (resolution < 'a' || resolution > 'f') return "";
    name.pop_back();
    static constexpr struct {
        const char* stem;
        const char* typeface;
    } sets[] = {{"helv", "Helvetica"}, {"tmsr", "Times"}, {"cour", "Courier"}};
    for (const auto& s : sets)
        if (name == s.stem) return s.typeface;
    return "";
}

}  // namespace quor
