// The README as a user reads it.
//
// Its sessions: typed as the README shows them, the program shows exactly the
// README's transcripts. The indented blocks of a session's section (down to
// the next heading of the same or a higher level), joined, are the window's
// text from the first line of its first block to the end of the run (blanks
// at line ends and blank lines aside), and the run ends with "Bye!". A
// section whose session loads a data file of its own holds that file as its
// first fenced text block, written as the README says to save it.
//
// Its command reference: every keyword that `$LIST` prints heads a row of
// the "Commands" section's tables, as a word in backquotes, whole where
// `$LIST` shows it cut.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/fonts.h"
#include "session/keyword_table.h"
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

// The level of a Markdown heading line ("## A" is 2), 0 for any other line.
std::size_t heading_level(const std::string& line) {
    const std::size_t hashes = line.find_first_not_of('#');
    if (hashes == 0 || hashes == std::string::npos || line[hashes] != ' ') return 0;
    return hashes;
}

// Every line of one section, blank lines included: from its heading to the
// next heading of the same or a higher level. Empty when there is no such
// heading.
std::vector<std::string> section_lines(const std::string& markdown, const std::string& heading) {
    std::vector<std::string> out;
    const std::size_t level = heading_level(heading);
    bool inside = false;
    std::istringstream in(markdown);
    for (std::string line; std::getline(in, line);) {
        line = trim_end(line);
        const std::size_t l = heading_level(line);
        if (l > 0 && l <= level) inside = line == heading;
        if (inside) out.push_back(line);
    }
    return out;
}

// The non-blank lines of the indented blocks of a section, in order, without
// their indent. Lines inside fenced blocks are not indented blocks.
std::vector<std::string> section_blocks(const std::string& markdown, const std::string& heading) {
    std::vector<std::string> out;
    bool fenced = false;
    for (const std::string& line : section_lines(markdown, heading)) {
        if (line.rfind("```", 0) == 0) fenced = !fenced;
        if (!fenced && line.rfind("    ", 0) == 0 && !trim_end(line).empty()) out.push_back(line.substr(4));
    }
    return out;
}

// The text of the first fenced block of a section, every line ended by LF.
std::string section_fenced_text(const std::string& markdown, const std::string& heading) {
    std::string text;
    bool fenced = false, seen = false;
    for (const std::string& line : section_lines(markdown, heading)) {
        if (line.rfind("```", 0) == 0) {
            if (fenced) return text;
            fenced = seen = true;
            continue;
        }
        if (fenced) text += line + "\n";
    }
    return seen ? text : std::string();
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string& readme() {
    static const std::string text = read_file(kRoot / "README.md");
    return text;
}

// A data file the README tells the user to save, by its name and text.
struct SavedFile {
    std::string name;
    std::string text;
};

// The window's text of a run typed with `typed` in a folder holding
// examples/ and the files given.
std::string run_typed(const std::string& typed, const std::vector<SavedFile>& files = {}) {
    const fs::path dir = fs::temp_directory_path() / ("quor-readme-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "examples");
    for (const auto& e : fs::directory_iterator(kRoot / "examples")) fs::copy_file(e.path(), dir / "examples" / e.path().filename());
    for (const SavedFile& f : files) std::ofstream(dir / f.name, std::ios::binary) << f.text;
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

// A section of the README and the lines typed in its session; `saved` names
// the file that the section's fenced block holds (none when empty).
struct ReadmeSession {
    const char* heading;
    const char* typed;
    const char* saved;
};

const ReadmeSession kSessions[] = {
    // REGRESS of trust on ties in every town, distances, the likeness of the
    // slopes and the field effect with its graph.
    {"## A first session",
     "examples/towns.dat\n\nREGRESS\nR\nTrust\nTies\nDIST GEO\nSINGLE CORR\nTIES-1\nCAPTURE DO\n\n\nEXIT\n", ""},
    // 100 permutations set, then the test of trust on age and ties.
    {"## The permutation test", "examples/towns.dat\n\nDEFAULTS\n100\n\n\n\n\n\nPERMUTE\nR\nTrust\nAge Ties\n\nEXIT\n",
     ""},
    // The data-file section's own file, loaded, with yield fitted on
    // fertilizer in every village.
    {"### An example", "farms.dat\n\nSTATS REGRESS\nR\nYield\nFert\nEXIT\n", "farms.dat"},
    // The survey: no count line, one case per id; two histograms, then age
    // differences against the likeness of income and trust.
    {"### The second example: examples/survey.dat",
     "examples/survey.dat\n\n4\nHISTOGRAM\nAge Income\n\n\nDIFFER DIST\nAge\nMULTIPLE CORR\nIncome Trust\nDO\n\n\nEXIT\n",
     ""},
};

TEST(Readme, EachSessionShowsWhatTheReadmeShows) {
    for (const ReadmeSession& c : kSessions) {
        SCOPED_TRACE(c.heading);
        const std::vector<std::string> shown_in_readme = section_blocks(readme(), c.heading);
        ASSERT_FALSE(shown_in_readme.empty());
        std::vector<SavedFile> files;
        if (*c.saved) {
            const std::string text = section_fenced_text(readme(), c.heading);
            ASSERT_FALSE(text.empty()) << "no data file in the section";
            files.push_back({c.saved, text});
        }
        std::vector<std::string> shown = lines_of(run_typed(c.typed, files));
        auto from = std::find(shown.begin(), shown.end(), shown_in_readme.front());
        ASSERT_NE(from, shown.end()) << "\"" << shown_in_readme.front() << "\" is not shown";
        shown.erase(shown.begin(), from);
        std::ostringstream want, got;
        for (const std::string& l : shown_in_readme) want << l << '\n';
        for (const std::string& l : shown) got << l << '\n';
        EXPECT_EQ(got.str(), want.str());
        EXPECT_EQ(shown.back(), " Bye!");
    }
}

// The words `$LIST` shows at the command prompt, in their order.
std::vector<std::string> listed_keywords() {
    // Five pauses of 20 keywords each, then the last 18.
    const std::vector<std::string> shown = lines_of(run_typed("examples/towns.dat\n\n$LIST\n\n\n\n\n\nEXIT\n"));
    auto at = std::find(shown.begin(), shown.end(), ">$LIST");
    EXPECT_NE(at, shown.end());
    std::vector<std::string> words;
    if (at == shown.end()) return words;
    for (++at; at != shown.end() && at->front() != '>'; ++at) {
        if (*at == " Press <CR> to continue...") continue;
        words.push_back(*at);
    }
    return words;
}

// The words in backquotes that head the rows of the tables of a text: the
// first cell of "| `GEO` | ... |" holds `GEO`; a cell may name several.
std::set<std::string> row_keywords(const std::vector<std::string>& lines) {
    std::set<std::string> words;
    for (const std::string& row : lines) {
        if (row.rfind("| ", 0) != 0) continue;
        const std::string line = row.substr(0, row.find(" |", 1));
        std::size_t open = line.find('`');
        while (open != std::string::npos) {
            const std::size_t close = line.find('`', open + 1);
            if (close == std::string::npos) break;
            words.insert(line.substr(open + 1, close - open - 1));
            open = line.find('`', close + 1);
        }
    }
    return words;
}

TEST(Readme, CommandReferenceNamesEveryKeywordThatListShows) {
    const std::vector<std::string> listed = listed_keywords();
    // Each shown word is the stored form of one keyword of the table: its
    // first 8 letters.
    std::vector<std::string> stored;
    for (const KeywordEntry& e : keyword_table())
        if (e.text) stored.push_back(std::string(e.text).substr(0, 8));
    std::vector<std::string> sorted_listed = listed, sorted_stored = stored;
    std::sort(sorted_listed.begin(), sorted_listed.end());
    std::sort(sorted_stored.begin(), sorted_stored.end());
    ASSERT_EQ(listed.size(), 118u);
    ASSERT_EQ(sorted_listed, sorted_stored);

    const std::vector<std::string> reference = section_lines(readme(), "## Commands");
    ASSERT_FALSE(reference.empty());
    const std::set<std::string> quoted = row_keywords(reference);
    for (const KeywordEntry& e : keyword_table()) {
        if (!e.text) continue;
        const std::string full = e.text;
        const std::string shown = full.substr(0, 8);
        // The whole keyword; where the stored form is the whole text and a
        // word of 8 letters (NOOUTLIE), the word a user reads may go on.
        bool named = quoted.count(full) > 0;
        if (!named && full.size() == 8)
            for (const std::string& q : quoted) named = named || (q.size() > 8 && q.rfind(full, 0) == 0);
        EXPECT_TRUE(named) << "`" << full << "` (shown by $LIST as " << shown << ") heads no row of the command reference";
    }
}

// The data file of "An example", saved and loaded, gives the groups and the
// names the section says: five villages of four farms, X and Y found, and no
// read error or warning on the way.
TEST(Readme, ExampleDataFileLoadsAsTheReadmeSays) {
    const std::string text = section_fenced_text(readme(), "### An example");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.rfind("$NVAR:  4\n", 0), 0u) << "the example begins with its count line";
    const std::string window =
        run_typed("farms.dat\n\nHISTOGRAM\n$LIST\nEXIT\nEXIT\n", {{"farms.dat", text}});
    const std::vector<std::string> shown = lines_of(window);
    auto has = [&](const std::string& line) { return std::find(shown.begin(), shown.end(), line) != shown.end(); };
    EXPECT_TRUE(has(" Found X variable...."));
    EXPECT_TRUE(has(" Found Y variable...."));
    EXPECT_EQ(window.find("WARNING"), std::string::npos) << window;
    EXPECT_EQ(window.find("ERROR"), std::string::npos) << window;
    // The names of the histogram's question are the four of the names line.
    auto at = std::find(shown.begin(), shown.end(), " > $LIST");
    ASSERT_NE(at, shown.end()) << window;
    const std::vector<std::string> names(at + 1, at + 5);
    EXPECT_EQ(names, (std::vector<std::string>{"X", "Y", "FERT", "YIELD"}));
}

}  // namespace
}  // namespace quor
