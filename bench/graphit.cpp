// The correlation-function graph at full size: 2,878,800 raw pairs (2400
// groups), a curve of 639 bins, and the capture of the plot area to a bitmap
// file, drawn on the in-memory window without waiting for Enter.
#include "benchmark_main.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/mat.h"
#include "graphics/correlation_graph.h"
#include "graphics/graph_frame.h"
#include "platform/clock.h"
#include "platform/console_window.h"
#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/io.h"
#include "platform/posix_file_system.h"
#include "platform/tone.h"

namespace {

using namespace quor;
namespace fs = std::filesystem;

// One pair for every two of the 2400 groups: 2400 * 2399 / 2 = 2,878,800.
constexpr int NPAIRS = 2878800;
constexpr int NPTS = 639;

// Member order matters: io, g and gc are built from members declared above them. Each benchmark
// makes its Setting before the timed loop, so filling the pairs is not measured.
struct Setting {
    StringConsole con;
    SilentTone tone;
    Io io{con, tone};
    WindowConfigStore window;
    MemoryDisplay display{1};
    Fonts fonts;
    Graphics g{window, fonts, display};
    FixedClock clock{ClockReading{21, 12, 2025, 16, 43, 0, 0}};
    PosixFileSystem files;
    GraphContext gc{io, g, clock, files};

    Mat<double> list{2, NPTS}, list2{2, NPAIRS}, save_line{6, 1500};
    std::vector<std::string> save_name = std::vector<std::string>(6, std::string(8, ' '));
    fs::path dir = fs::temp_directory_path() / "quor_bench_graphit";
    // Read before the constructor body changes the folder, so the destructor can go back to it.
    fs::path old = fs::current_path();

    Setting() {
        // Pairs spread over the plot like a decaying correlation with noise.
        unsigned s = 12345;
        // The fixed seed and unsigned wraparound give the same dots on every run. The shift drops
        // the low bits, which repeat quickly in a generator of this kind. x runs from 0 to 99.99
        // and noise from -1 to 0.999, so at x = 0 the height is 86 give or take 9, and near x =
        // 100 about 50 give or take 9.
        for (int j = 1; j <= NPAIRS; ++j) {
            s = s * 1103515245u + 12345u;
            double x = (s >> 8) % 10000 / 100.0;
            s = s * 1103515245u + 12345u;
            double noise = ((s >> 8) % 2000) / 1000.0 - 1.0;
            list2(1, j) = x;
            list2(2, j) = 50 + 45 * (0.8 * (1 - x / 100) + 0.2 * noise);
        }
        for (int i = 1; i <= NPTS; ++i) {
            list(1, i) = i;
            list(2, i) = 50 + 36 * (1 - static_cast<double>(i) / NPTS);
        }
        // A bitmap left by an interrupted run would make captured() report success.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // captured() searches dir, so a capture saved under a relative name has to land here.
        fs::current_path(dir);
    }
    ~Setting() {
        fs::current_path(old);
        fs::remove_all(dir);
    }
    void graph(bool capture_wanted) {
        CorrelationGraphArgs a;
        a.LIST = list;
        a.LIST2 = list2;
        a.NPTS = NPTS;
        a.NPAIRS = NPAIRS;
        a.XMIN = 0;
        a.XMAX = 1000;
        a.SAVE_LINE = save_line;
        a.SAVE_NAME = VecRef<const std::string>(save_name.data(), 6);
        a.NSAVED = 0;
        a.LOCK = true;
        a.CLIP = true;
        a.HW = 31;
        a.WAIT = false;
        a.VERSION = 1.29;
        a.CONFIGOK = true;
        a.CAPTURE = capture_wanted;
        a.FIRST = false;
        a.MAXX = 639;
        a.MAXY = 479;
        GRAPHIT(gc, a);
    }
    // Whether a whole bitmap was saved.
    bool captured() const {
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".bmp" && fs::file_size(e.path()) > 1000) return true;
        return false;
    }
    void clear_files() {
        for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    }
};

void BM_GraphitWithCapture(benchmark::State& state) {
    Setting s;
    for (auto _ : state) {
        s.graph(true);
        // The folder check and the deletion stay out of the measured time. Deleting the bitmap
        // means the next pass can only succeed with one of its own.
        state.PauseTiming();
        if (!s.captured()) state.SkipWithError("no bitmap saved");
        s.clear_files();
        state.ResumeTiming();
    }
    state.counters["dots"] = NPAIRS + NPTS;
}

void BM_GraphitDotsOnly(benchmark::State& state) {
    Setting s;
    for (auto _ : state) s.graph(false);
}

void BM_CaptureOnly(benchmark::State& state) {
    Setting s;
    // Drawn once, untimed, so that each timed capture finds the full graph on the window.
    s.graph(false);
    for (auto _ : state) {
        DO_CAPTURE(s.gc, "QUOR-FIG", 20, 20, 639, 479);
        state.PauseTiming();
        if (!s.captured()) state.SkipWithError("no bitmap saved");
        s.clear_files();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_GraphitWithCapture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphitDotsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureOnly)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
QUOR_BENCHMARK_MAIN()
