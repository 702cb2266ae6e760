// The README's sessions: typed as the README shows them, the program shows
// exactly the README's transcripts. The indented blocks of a session's
// section, joined, are the window's text from the first line of its first
// block to the end of the run (blanks at line ends and blank lines aside),
// and the run ends with "Bye!".
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/fonts.h"
#include "session/whole_run.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(QUOR_TEST_DATA).parent_path();

std::string trim_end(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
    return s;
}

// The lines of a text, blanks at their ends taken off and blank lines left out.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!trim_end(line).empty()) lines.push_back(trim_end(line));
    return lines;
}

// The non-blank lines of the indented blocks of one section of a Markdown
// text, in order, without their indent.
std::vector<std::string> section_blocks(const std::string& markdown, const std::string& heading) {
    std::vector<std::string> out;
    bool inside = false;
    for (const std::string& line : lines_of(markdown)) {
        if (line.rfind("## ", 0) == 0) inside = line == heading;
        if (inside && line.rfind("    ", 0) == 0) out.push_back(line.substr(4));
    }
    return out;
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The window's text of a run typed with `typed` in a folder holding examples/.
std::string run_typed(const std::string& typed) {
    const fs::path dir = fs::temp_directory_path() / ("quor-readme-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "examples");
    for (const auto& e : fs::directory_iterator(kRoot / "examples")) fs::copy_file(e.path(), dir / "examples" / e.path().filename());
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    StringConsole console(typed);
    {
        Fonts fonts;
        MemoryDisplay display(1);
        testing::WholeRun run(console, display, fonts);
        run.run();
    }
    fs::current_path(previous);
    fs::remove_all(dir);
    return console.text();
}

// A section of the README and the lines typed in its session.
struct ReadmeSession {
    const char* heading;
    const char* typed;
};

constexpr const char* kLoadTowns = "examples/towns.dat\n\n";

const ReadmeSession kSessions[] = {
    // REGRESS of trust on ties in every town, distances, the likeness of the
    // slopes and the field effect with its graph.
    {"## A first session", "REGRESS\nR\nTrust\nTies\nDIST GEO\nSINGLE CORR\nTIES-1\nCAPTURE DO\n\n\nEXIT\n"},
    // 100 permutations set, then the test of trust on age and ties.
    {"## The permutation test", "DEFAULTS\n100\n\n\n\n\n\nPERMUTE\nR\nTrust\nAge Ties\n\nEXIT\n"},
};

TEST(Readme, EachSessionShowsWhatTheReadmeShows) {
    const std::string markdown = read_file(kRoot / "README.md");
    for (const ReadmeSession& c : kSessions) {
        SCOPED_TRACE(c.heading);
        const std::vector<std::string> readme = section_blocks(markdown, c.heading);
        ASSERT_FALSE(readme.empty());
        std::vector<std::string> shown = lines_of(run_typed(std::string(kLoadTowns) + c.typed));
        auto from = std::find(shown.begin(), shown.end(), readme.front());
        ASSERT_NE(from, shown.end()) << "\"" << readme.front() << "\" is not shown";
        shown.erase(shown.begin(), from);
        std::ostringstream want, got;
        for (const std::string& l : readme) want << l << '\n';
        for (const std::string& l : shown) got << l << '\n';
        EXPECT_EQ(got.str(), want.str());
        EXPECT_EQ(shown.back(), " Bye!");
    }
}

}  // namespace
}  // namespace quor
