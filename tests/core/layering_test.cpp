// The folders of src/ include one another in one direction only:
//   core <- platform <- console <- matrix, files <- relations, stats, graphics
//   <- state <- pipeline <- session <- main
// where folders of one level do not include one another, except that
// relations may use stats (graphics never does). Every #include "folder/..."
// of every file under src/ is checked against that order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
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

// The includes of TEXT (a file of folder FROM) that break the order, as
// "line N: folder/header".
std::vector<std::string> faults_in(const std::string& from, const std::string& text) {
    std::vector<std::string> faults;
    std::istringstream in(text);
    std::string line;
    const std::string mark = "#include \"";
    for (int n = 1; std::getline(in, line); ++n) {
        const std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, mark.size(), mark) != 0) continue;
        const std::string path = line.substr(at + mark.size(), line.find('"', at + mark.size()) - at - mark.size());
        const std::size_t slash = path.find('/');
        const std::string to = slash == std::string::npos ? from : path.substr(0, slash);
        if (!may_include(from, to)) faults.push_back("line " + std::to_string(n) + ": " + path);
    }
    return faults;
}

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

TEST(Layering, AnUpwardIncludeIsFoundWithItsLine) {
    const std::string text =
        "#include \"core/mat.h\"\n"
        "\n"
        "#include <vector>\n"
        "  #include \"platform/io.h\"\n"
        "// #include \"session/session.h\" is only mentioned here\n"
        "#include \"zeroed_storage.h\"\n";
    EXPECT_EQ(faults_in("core", text), std::vector<std::string>{"line 4: platform/io.h"});
    EXPECT_TRUE(faults_in("platform", text).empty());
}

TEST(Layering, NoFileOfTheSourceTreeIncludesUpward) {
    const fs::path src = fs::path(QUOR_TEST_DATA).parent_path() / "src";
    ASSERT_TRUE(fs::is_directory(src / "core")) << src;
    std::vector<std::string> faults;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(src)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const fs::path rel = fs::relative(e.path(), src);
        const std::string folder = rel.has_parent_path() ? rel.begin()->string() : rel.stem().string();
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        for (const std::string& f : faults_in(folder, text.str())) faults.push_back(rel.string() + " " + f);
    }
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

}  // namespace
