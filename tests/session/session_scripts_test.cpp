// The session tests: each tests/sessions/NAME.in is the typed input of a whole
// run of QUOR, carried out in-process in a fresh temporary directory that
// holds the data files of tests/sessions, with a fixed clock (20 December
// 2011, 14:05) and seeded generators. The window's text must equal
// NAME.window and the run log NAME.log; a difference is reported as a unified
// diff. When NAME.results exists, the run must leave one results file
// ("QUOR-RES ...") with that text, otherwise none. A NAME.setup file may hold
// directives, one a line:
//   no-directory   the working directory is gone before the run starts, so
//                  that no file (not even the run log) can be created
//   bitmaps N      the run leaves N captured bitmap files (otherwise none)
//   fonts          the graphs have the machine's fonts (otherwise none, so
//                  that every graph reports the fonts it cannot find)
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/display.h"
#include "platform/fonts.h"
#include "session/whole_run.h"
#include "unified_diff.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

const fs::path kSessions = fs::path(QUOR_TEST_DATA) / "sessions";

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool is_script_file(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".in" || ext == ".window" || ext == ".log" || ext == ".setup" || ext == ".results";
}

std::vector<std::string> session_names() {
    std::vector<std::string> names;
    if (fs::exists(kSessions))
        for (const auto& e : fs::directory_iterator(kSessions))
            if (e.path().extension() == ".in") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct RunResult {
    std::string window;
    std::string log;
    int log_files = 0;
    std::vector<std::string> results;  // the texts of the results files
    int bitmaps = 0;                   // captured bitmap files
};

// The number after the "bitmaps" directive of a setup text, 0 without one.
int expected_bitmaps(const std::string& setup) {
    const std::size_t at = setup.find("bitmaps ");
    return at == std::string::npos ? 0 : std::stoi(setup.substr(at + 8));
}

RunResult run_session(const std::string& name) {
    const std::string setup = fs::exists(kSessions / (name + ".setup")) ? read_file(kSessions / (name + ".setup")) : "";
    const fs::path dir = fs::temp_directory_path() / ("quor-session-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(kSessions))
        if (e.is_regular_file() && !is_script_file(e.path())) fs::copy_file(e.path(), dir / e.path().filename());
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    if (setup.find("no-directory") != std::string::npos) fs::remove_all(dir);

    StringConsole console(read_file(kSessions / (name + ".in")));
    {
        const bool machine_fonts = setup.find("fonts") != std::string::npos;
        auto fonts = machine_fonts ? std::make_unique<Fonts>() : std::make_unique<Fonts>(std::vector<std::string>{});
        MemoryDisplay display;
        testing::WholeRun run(console, display, *fonts);
        run.run();
    }
    RunResult result;
    result.window = console.text();
    if (fs::exists(dir)) {
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().extension() == ".log") {
                result.log = read_file(e.path());
                ++result.log_files;
            }
            if (e.path().filename().string().rfind("QUOR-RES", 0) == 0) result.results.push_back(read_file(e.path()));
            if (e.path().extension() == ".bmp") ++result.bitmaps;
        }
    }
    fs::current_path(previous);
    fs::remove_all(dir);
    return result;
}

class SessionScript : public ::testing::TestWithParam<std::string> {};

TEST_P(SessionScript, WindowAndLogAreAsExpected) {
    const std::string name = GetParam();
    RunResult r = run_session(name);
    const std::string window = read_file(kSessions / (name + ".window"));
    EXPECT_TRUE(r.window == window) << testing::unified_diff(window, r.window, name + ".window");
    const fs::path log_file = kSessions / (name + ".log");
    if (fs::exists(log_file)) {
        EXPECT_EQ(r.log_files, 1);
        const std::string log = read_file(log_file);
        EXPECT_TRUE(r.log == log) << testing::unified_diff(log, r.log, name + ".log");
    } else {
        EXPECT_EQ(r.log_files, 0) << "a run log was written";
    }
    const fs::path results_file = kSessions / (name + ".results");
    if (fs::exists(results_file)) {
        ASSERT_EQ(r.results.size(), 1u);
        const std::string results = read_file(results_file);
        EXPECT_TRUE(r.results[0] == results) << testing::unified_diff(results, r.results[0], name + ".results");
    } else {
        EXPECT_TRUE(r.results.empty()) << "a results file was written";
    }
    const std::string setup = fs::exists(kSessions / (name + ".setup")) ? read_file(kSessions / (name + ".setup")) : "";
    EXPECT_EQ(r.bitmaps, expected_bitmaps(setup));
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionScript, ::testing::ValuesIn(session_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SessionScript);

// Without scripts the suite above has no case and would pass unseen.
TEST(SessionScripts, TheFolderHoldsScripts) {
    ASSERT_TRUE(fs::is_directory(kSessions)) << kSessions << " is missing";
    EXPECT_FALSE(session_names().empty()) << "no NAME.in in " << kSessions;
}

TEST(UnifiedDiff, ShowsChangedLinesWithContext) {
    EXPECT_EQ(testing::unified_diff("a\nb\n", "a\nb\n", "x"), "");
    EXPECT_EQ(testing::unified_diff("a\nb\nc\n", "a\nB\nc\n", "x"),
              "--- expected x\n+++ actual x\n@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n");
}

}  // namespace
}  // namespace quor
