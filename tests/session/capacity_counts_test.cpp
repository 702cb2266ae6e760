// Counts at the system's capacity in lines of the window and the run log: a
// whole run on 2400 groups (4800 cases, 2,878,800 pairs, merged units beyond
// 350 cases) and the count line of the descriptive statistics over every
// pair. Each count is written whole, also where it is wider than its field;
// the counts that fit keep their columns. More than 99 merging passes are
// shown by the merging tests (UnitMergingFiles.MoreThanNinetyNinePasses).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/number_text.h"
#include "session_fixture.h"
#include "stats/descriptive_stats.h"

namespace quor {
namespace {

using testing::SessionOptions;
using testing::StringSession;

constexpr int kGroups = 2400;
constexpr int kFitted = 200;  // groups 1..200 fit Gain on Dose; the others have one Dose

// Two cases a group. The fitted groups stand at places of their own and
// have flat coordinates; the others share one place, within any radius of
// each other, and have no flat coordinates, so that every pair with one of
// them has no flat distance.
std::string capacity_data() {
    std::string data = "$NVAR:  6\nTown Lat Lon X Y Dose Gain\n";
    for (int g = 1; g <= kGroups; ++g) {
        const bool fitted = g <= kFitted;
        const std::string id = std::to_string(g);
        const std::string place = fitted ? std::to_string(30.0 + g * 0.05) + " -83 " + id + " 1" : "40 -83 -99 -99";
        data += id + " " + place + " 1 " + std::to_string(g % 7) + "\n";
        data += id + " " + place + (fitted ? " 2 " : " 1 ") + std::to_string(g % 7 + 3) + "\n";
    }
    return data;
}

// Where a line must stand: the window, the run log or both.
enum class In { window, log, both };

struct Expected {
    int command;  // the command line that writes it, from 1
    const char* line;
    In in;
};

bool has_line(const std::string& text, const std::string& line) {
    return text.find("\n" + line + "\n") != std::string::npos;
}

TEST(CapacityCounts, EveryCountOfARunOnTwoThousandFourHundredGroups) {
    const std::string model = "R\nGain\nDose\n";
    const std::vector<std::string> commands = {
        "REGRESS\n" + model,
        "FLAT DIST\n",
        "SINGLE CORR\nDose-1\n",
        "DEFAULTS\n2\n\n2400\n\n\n\n",
        "PERMUTE\n" + model + "\n",
        "GEO DIST\n",
        "COLLAPSE REGRESS\n" + model,
    };
    std::string typed = "cap.dat\n\n";
    for (const std::string& c : commands) typed += c;
    StringSession t(typed, SessionOptions{true});
    t.memory.put("cap.dat", capacity_data());
    ASSERT_TRUE(t.load());
    std::vector<std::string> window, log;
    for (std::size_t c = 0; c < commands.size(); ++c) {
        const std::size_t logged = t.log.size();
        window.push_back(t.line());
        log.push_back(t.log.substr(logged));
    }
    const Expected lines[] = {
        {1, " For 2200 groups, the model could not be fit.", In::both},
        {1, " Analyses will now refer to 200 groups with some valid data.", In::both},
        {1, " So 2200 out of 2400 groups led to unidentified models in main analyses.", In::both},
        {2, " Number of pairs with missing distance: 2858900", In::both},
        {3, " 2858900 out of  2878800 possible pairs had missing values.", In::both},
        {3, " Number of pairs with missing correlation: 2858900", In::both},
        {5, " For 2200 groups, the model could not be fit.", In::both},
        {5, " So 2200 out of 2400 groups led to unidentified models in main analyses.", In::log},
        // Merging with AUTO: pass 1 merges the 2200 unfitted groups in
        // pairs, every later pass half of what is left, until one is left.
        {7, " Group  202 has been aggregated with group  201", In::both},
        {7, " In pass number  1 QUOR made 1100 collapsings. ", In::both},
        {7, " For 1100 groups, the model could not be fit.", In::both},
        {7, " Beginning pass number  2", In::both},
        {7, " In pass number  2 QUOR made 550 collapsings. ", In::both},
        {7, " Too many cases in group  201 for analysis; at most 350 can be fit.", In::log},
        {7, " For   1 groups, the model could not be fit.", In::both},
        {7, " So   1 out of 201 groups led to unidentified models in main analyses.", In::both},
    };
    for (const Expected& e : lines) {
        const std::size_t c = static_cast<std::size_t>(e.command - 1);
        if (e.in != In::log) {
            EXPECT_TRUE(has_line(window[c], e.line)) << "window of " << commands[c] << e.line;
        }
        if (e.in != In::window) {
            EXPECT_TRUE(has_line(log[c], e.line)) << "log of " << commands[c] << e.line;
        }
    }
    // No count anywhere is hidden behind asterisks.
    auto asterisks = [](std::string text) {
        for (std::size_t at; (at = text.find("*** ANALYSIS MENU ***")) != std::string::npos;) text.erase(at, 21);
        return text.find("**") != std::string::npos;
    };
    for (std::size_t c = 0; c < commands.size(); ++c) {
        EXPECT_FALSE(asterisks(window[c])) << commands[c];
        EXPECT_FALSE(asterisks(log[c])) << commands[c];
    }
}

// The count line of the descriptive statistics over every pair of 2400 units.
TEST(CapacityCounts, TheCountLineOfTheDescriptiveStatistics) {
    StringSession t;
    const int pairs = kGroups * (kGroups - 1) / 2;
    Vec<double> x(pairs, -99.0);
    for (int i = 1; i <= 19900; ++i) x(i) = i % 13;
    double mean = 0.0, sd = 0.0, var = 0.0;
    PRINT_MEANSD(t.io, x, pairs, mean, sd, var, -99.0, true);
    EXPECT_TRUE(has_line(t.console.text(),
                         " Number of valid cases:  19900; number of missing values: 2858900; total: 2878800"))
        << t.console.text();
}

}  // namespace
}  // namespace quor
