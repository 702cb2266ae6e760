// A capture on a file system that fails: the bitmap file is written whole or
// not at all, and a file that already had the stamped name is never touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph_fixture.h"
#include "graphics/graph_frame.h"
#include "platform/memory_file_system.h"

namespace quor {
namespace {

using Op = MemoryFileSystem::Op;

const std::string kTaken = "QUOR-FIG 21-Dec-25--- 4-43 PM.bmp";
const std::string kNext = "QUOR-FIG 21-Dec-25--- 4-43 P1.bmp";

// The lines of a text, split at LF.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(at, end - at));
    }
    return out;
}

std::string error_line(int code, const std::string& text) {
    return " ERROR #" + std::to_string(code) + ": " + text + std::string(80 - text.size(), ' ');
}

TEST(CaptureFailures, AFailedCaptureLeavesNoFileAndTheUsersFileAlone) {
    struct Case {
        const char* failing;
        Op op;
        std::vector<std::string> lines;  // what the window shows
    };
    const Case cases[] = {
        {"create", Op::create, {error_line(241, "Error opening bitmap file.")}},
        {"write", Op::write, {error_line(242, "Error writing to bitmap file.")}},
        {"close", Op::close, {error_line(242, "Error writing to bitmap file.")}},
        {"state",
         Op::state,
         {error_line(189, "File with this name already exists; not created."),
          error_line(240, "Unable to save graphics file.")}},
    };
    for (const Case& c : cases) {
        GraphSetting s;
        MemoryFileSystem files;
        files.put(kTaken, "the user's own file");
        GraphContext gc{s.io, s.g, s.clock, files};
        files.fail(c.op);
        DO_CAPTURE(gc, "QUOR-FIG", 20, 20, 639, 479);
        EXPECT_EQ(lines_of(s.con.text()), c.lines) << c.failing;
        EXPECT_EQ(files.names(), std::vector<std::string>{kTaken}) << c.failing;
        EXPECT_EQ(files.contents(kTaken), "the user's own file");
    }
    // Without a failure the next free name holds the whole bitmap.
    GraphSetting s;
    MemoryFileSystem files;
    files.put(kTaken, "the user's own file");
    GraphContext gc{s.io, s.g, s.clock, files};
    DO_CAPTURE(gc, "QUOR-FIG", 20, 20, 639, 479);
    EXPECT_EQ(s.con.text(), "");
    EXPECT_EQ(files.contents(kNext).value_or("").size(), 118u + 312 * 460);
    EXPECT_EQ(files.contents(kTaken), "the user's own file");
}

}  // namespace
}  // namespace quor
