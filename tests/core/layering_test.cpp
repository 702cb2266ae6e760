// The folders of src/ include one another in one direction only:
//   core <- platform <- console <- matrix, files <- relations, stats, graphics
//   <- state <- pipeline <- session <- main
// where folders of one level do not include one another, except that
// relations may use stats (graphics never does). Every include directive of
// every file under src/ is checked against that order, in whatever form the
// preprocessor takes it: quoted or in angle brackets, with blanks or comments
// around the '#', with "." and ".." in the path, or spliced over lines. Every
// library exports src/ as its include path, so the compiler would not stop an
// upward include of any of these forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The level of each folder; main stands for src/main.cpp.
const std::map<std::string, int>& levels() {
    static const std::map<std::string, int> l{
        {"core", 0},      {"platform", 1}, {"console", 2}, {"matrix", 3}, {"files", 3},    {"relations", 4},
        {"stats", 4},     {"graphics", 4}, {"state", 5},   {"pipeline", 6}, {"session", 7}, {"main", 8},
    };
    return l;
}

// Whether a file of folder FROM may include a header of folder TO. A folder
// missing from the order may neither include nor be included.
bool may_include(const std::string& from, const std::string& to) {
    const auto f = levels().find(from), t = levels().find(to);
    if (f == levels().end() || t == levels().end()) return false;
    if (from == to) return true;
    if (from == "relations" && to == "stats") return true;
    return t->second < f->second;
}

// The text as the preprocessor's directives see it: lines spliced at a
// backslash before the line end (the line count kept by an empty line for
// each one spliced) and every comment replaced by one blank, string and
// character literals passed over whole.
std::string without_comments(const std::string& text) {
    std::string spliced;
    int owed = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            ++owed;
            continue;
        }
        spliced.push_back(text[i]);
        if (text[i] == '\n') spliced.append(static_cast<std::size_t>(owed), '\n'), owed = 0;
    }
    std::string out;
    for (std::size_t i = 0; i < spliced.size();) {
        const char c = spliced[i];
        if (c == '/' && i + 1 < spliced.size() && spliced[i + 1] == '/') {
            while (i < spliced.size() && spliced[i] != '\n') ++i;
            out.push_back(' ');
        } else if (c == '/' && i + 1 < spliced.size() && spliced[i + 1] == '*') {
            i += 2;
            while (i < spliced.size() && !(spliced[i] == '*' && i + 1 < spliced.size() && spliced[i + 1] == '/')) {
                if (spliced[i] == '\n') out.push_back('\n');  // keeps the line numbers
                ++i;
            }
            i = std::min(i + 2, spliced.size());
            out.push_back(' ');
        } else if (c == '"' || c == '\'') {
            // A literal, up to its closing quote or the line end. The path of
            // an include passes through here too, unchanged.
            out.push_back(c);
            ++i;
            while (i < spliced.size() && spliced[i] != c && spliced[i] != '\n') {
                if (spliced[i] == '\\' && i + 1 < spliced.size()) out.push_back(spliced[i++]);
                out.push_back(spliced[i++]);
            }
            if (i < spliced.size() && spliced[i] == c) out.push_back(spliced[i++]);
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

// One include directive: its path and whether it was quoted.
struct Include {
    int line;
    std::string path;
    bool quoted;
};

// The include directives of TEXT: '#' first on its line (after blanks), then
// "include" and a path in quotes or angle brackets. An include of a macro's
// value (#include FT_FREETYPE_H) names a library header and is not checked.
std::vector<Include> includes_of(const std::string& text) {
    std::vector<Include> found;
    std::istringstream in(without_comments(text));
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line[at] != '#') continue;
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || line.compare(at, 7, "include") != 0) continue;
        at = line.find_first_not_of(" \t", at + 7);
        if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) continue;
        const char close = line[at] == '"' ? '"' : '>';
        const std::size_t end = line.find(close, at + 1);
        if (end == std::string::npos) continue;
        found.push_back({n, line.substr(at + 1, end - at - 1), close == '"'});
    }
    return found;
}

// The folder of src/ that an include of FILE (a path relative to src/) names,
// the way the compiler finds it: a quoted path first beside the including
// file, then (quoted or not) under src/; ".." and "." resolved. Empty for a
// header that is not QUOR's own (a system or library header); "(outside
// src)" for a path that climbs out of src/.
std::optional<std::string> folder_named(const fs::path& src, const fs::path& file, const Include& inc) {
    const fs::path path(inc.path);
    std::vector<fs::path> candidates;
    if (inc.quoted) candidates.push_back((file.parent_path() / path).lexically_normal());
    candidates.push_back(path.lexically_normal());
    auto folder_of = [](const fs::path& rel) -> std::string {
        if (rel.empty() || *rel.begin() == "..") return "(outside src)";
        return rel.has_parent_path() ? rel.begin()->string() : "main";
    };
    // A header of the tree, beside the file or under src/.
    for (const fs::path& c : candidates)
        if (!src.empty() && fs::is_regular_file(src / c)) return folder_of(c);
    // A path that names a folder of the tree counts as that folder's even
    // when no such header exists yet; one that climbs out of src/ counts
    // as outside it.
    for (const fs::path& c : candidates) {
        if (c.empty()) continue;
        if (*c.begin() == "..") return folder_of(c);
        if (c.has_parent_path() && levels().count(c.begin()->string())) return c.begin()->string();
    }
    return std::nullopt;
}

// The includes of TEXT (the file FILE, relative to src/) that break the
// order, as "line N: path".
std::vector<std::string> faults_in(const fs::path& src, const fs::path& file, const std::string& text) {
    const std::string from = file.has_parent_path() ? file.begin()->string() : file.stem().string();
    std::vector<std::string> faults;
    for (const Include& inc : includes_of(text)) {
        const std::optional<std::string> to = folder_named(src, file, inc);
        if (to && !may_include(from, *to)) faults.push_back("line " + std::to_string(inc.line) + ": " + inc.path);
    }
    return faults;
}

fs::path source_tree() { return fs::path(QUOR_TEST_DATA).parent_path() / "src"; }

TEST(Layering, TheOrderOfTheFolders) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"core", "core", true},          {"core", "platform", false},     {"platform", "core", true},
        {"platform", "console", false},  {"console", "platform", true},   {"console", "matrix", false},
        {"matrix", "console", true},     {"matrix", "files", false},      {"files", "matrix", false},
        {"graphics", "files", true},     {"relations", "stats", true},    {"stats", "relations", false},
        {"graphics", "stats", false},    {"stats", "graphics", false},    {"relations", "graphics", false},
        {"state", "stats", true},        {"state", "pipeline", false},    {"pipeline", "state", true},
        {"pipeline", "session", false},  {"session", "pipeline", true},   {"main", "session", true},
        {"session", "main", false},      {"core", "tools", false},        {"tools", "core", false},
    };
    for (const Case& c : cases) EXPECT_EQ(may_include(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

TEST(Layering, EveryFormOfAnUpwardIncludeIsFoundWithItsLine) {
    const fs::path src = source_tree();
    ASSERT_TRUE(fs::is_regular_file(src / "pipeline" / "steps.h")) << src;
    const fs::path file = fs::path("core") / "mat.h";
    const std::string text =
        "#include \"core/mat.h\"\n"                        // 1: its own folder
        "\n"                                               // 2
        "#include <vector>\n"                              // 3: a system header
        "  #include \"platform/io.h\"\n"                   // 4: upward, indented
        "// #include \"session/session.h\" is only mentioned here\n"  // 5
        "#include \"zeroed_storage.h\"\n"                  // 6: beside the file
        "#include <pipeline/steps.h>\n"                    // 7: angle brackets
        "#  include \"state/run.h\"\n"                     // 8: blanks after '#'
        "#include \"core/../pipeline/steps.h\"\n"          // 9: climbing back
        "#include \"../session/session.h\"\n"              // 10: beside the file
        "/* a comment */ # include <stats/poisson.h>\n"    // 11: after a comment
        "#\\\ninclude \"graphics/histogram.h\"\n"          // 12-13: spliced
        "/* #include \"pipeline/steps.h\"\n"               // 14: in a comment
        "   #include \"pipeline/steps.h\" */\n"            // 15
        "#include <pipeline/not_yet_written.h>\n"          // 16: a folder's name
        "#include \"../../tests/core/x.h\"\n"              // 17: out of src/
        "#include <gtest/gtest.h>\n"                       // 18: a library
        "#include FT_FREETYPE_H\n"                         // 19: a macro
        "#include <./core/zeroed_storage.h>\n";            // 20: its own folder
    EXPECT_EQ(faults_in(src, file, text),
              (std::vector<std::string>{"line 4: platform/io.h", "line 7: pipeline/steps.h", "line 8: state/run.h",
                                        "line 9: core/../pipeline/steps.h", "line 10: ../session/session.h",
                                        "line 11: stats/poisson.h", "line 12: graphics/histogram.h",
                                        "line 16: pipeline/not_yet_written.h", "line 17: ../../tests/core/x.h"}));
    // The same lines in a file of session: only what lies above it, or
    // outside the tree, is refused.
    EXPECT_EQ(faults_in(src, fs::path("session") / "program.cpp", text),
              (std::vector<std::string>{"line 17: ../../tests/core/x.h"}));
}

TEST(Layering, NoFileOfTheSourceTreeIncludesUpward) {
    const fs::path src = source_tree();
    ASSERT_TRUE(fs::is_directory(src / "core")) << src;
    std::vector<std::string> faults;
    int checked = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(src)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const fs::path rel = fs::relative(e.path(), src);
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        checked += !includes_of(text.str()).empty();
        for (const std::string& f : faults_in(src, rel, text.str())) faults.push_back(rel.string() + " " + f);
    }
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

}  // namespace
