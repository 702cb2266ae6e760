// A whole graphics setting for the graphs, kept in memory: typed lines, the
// window text and the run log as strings, the 640 x 480 surface, the machine's
// fonts (or none), a fixed clock, and a recording of every text drawn.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/graph_context.h"
#include "platform/console_window.h"
#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/io.h"
#include "platform/posix_file_system.h"
#include "platform/tone.h"

namespace quor {

// What the console shows at a graph's wait while graphs are kept in memory.
inline const std::string kMemoryWait = " Graph drawn, kept in memory (no display; CAPTURE saves it). Press Enter:";

struct GraphSetting {
    explicit GraphSetting(std::string typed = "", bool with_fonts = true)
        : con(std::move(typed)), io(con, tone), fonts(with_fonts ? std::make_unique<Fonts>() : no_fonts()) {
        io.open_log(std::make_unique<StringSink>(&log));
        g.trace_text(&texts);
    }
    static std::unique_ptr<Fonts> no_fonts() { return std::make_unique<Fonts>(std::vector<std::string>{}); }
    // The texts drawn with the given content (blanks included).
    std::vector<DrawnText> drawn(const std::string& text) const {
        std::vector<DrawnText> out;
        for (const DrawnText& t : texts)
            if (t.text == text) out.push_back(t);
        return out;
    }
    // The picture shown at the last wait or graph end.
    const Surface& shown() const { return display.frames().back(); }
    // The palette index at a window position of the frame's coordinates.
    int at(const Surface& s, double x, double y) const {
        int px, py;
        return g.to_pixel(x, y, px, py) ? s.at(px, py) : -1;
    }

    StringConsole con;
    CountingTone tone;
    Io io;
    std::string log;
    WindowConfigStore window;
    MemoryDisplay display{64};
    std::unique_ptr<Fonts> fonts;
    Graphics g{window, *fonts, display};
    FixedClock clock{ClockReading{21, 12, 2025, 16, 43, 0, 0}};
    PosixFileSystem files;
    GraphContext gc{io, g, clock, files};
    std::vector<DrawnText> texts;
};

// Runs a test inside a fresh temporary folder (captures are written to the
// current folder) and goes back afterwards.
class InTempDir {
public:
    explicit InTempDir(const std::string& name)
        : old_(std::filesystem::current_path()), dir_(std::filesystem::temp_directory_path() / name) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
    }
    ~InTempDir() {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path old_, dir_;
};

}  // namespace quor
