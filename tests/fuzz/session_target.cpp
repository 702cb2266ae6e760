// Fuzz target: a whole typed session. The input is what the user types after
// the data file towns.dat has been named (and Enter given for its number of
// cases) and DEFAULTS has set 20 permutations: command lines, the answers of
// every question and chooser, the Enter of every graph's wait, FILE and the
// names of other files. The run
// has a fixed clock, seeded generators, its files in memory (the data files
// of the session scripts) and no display or fonts; it ends when the typed
// lines run out, as when the window is closed.
//
// After the run: every data file that was there at the start holds what it
// held (QUOR never writes over a file the user brought), and no temporary
// file of a replacement is left behind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "fuzz_file.h"
#include "pipeline/steps.h"
#include "platform/console_window.h"
#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/memory_file_system.h"
#include "platform/platform.h"
#include "platform/tone.h"
#include "session/session.h"

namespace quor::fuzzing {
namespace {

// The data files of the session scripts, read once.
const std::map<std::string, std::string>& data_files() {
    static const std::map<std::string, std::string> files = [] {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(QUOR_SESSION_DATA)) {
            if (e.path().extension() != ".dat") continue;
            std::ifstream in(e.path(), std::ios::binary);
            out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        expect(out.count("towns.dat") == 1, "the session data files are found");
        return out;
    }();
    return files;
}

struct Machine {
    explicit Machine(std::string typed)
        : console(std::move(typed)),
          io(console, tone),
          platform{io, clock, permutation_rng, start_rng, window, files},
          fonts(std::vector<std::string>{}),
          display(0),
          graphics(window, fonts, display),
          session(platform, graphics) {
        install_analysis_steps(session.steps);
    }
    StringConsole console;
    SilentTone tone;
    Io io;
    FixedClock clock{ClockReading{20, 12, 2011, 14, 5, 0, 0}};
    PermutationGenerator permutation_rng{1};
    StartValueGenerator start_rng{1};
    WindowConfigStore window;
    MemoryFileSystem files;
    Platform platform;
    Fonts fonts;
    MemoryDisplay display;
    Graphics graphics;
    Session session;
};

void check_files(MemoryFileSystem& fs) {
    for (const auto& [name, bytes] : data_files())
        expect(fs.contents(name) == bytes, "a file the user brought is never written over");
    for (const std::string& name : fs.names())
        expect(name.find(".quor-") == std::string::npos, "no temporary file is left behind");
}

}  // namespace
}  // namespace quor::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quor;
    using namespace quor::fuzzing;
    // 20 permutations instead of 1000, so that a PERMUTE line stays quick.
    const std::string typed =
        "towns.dat\n\nDEFAULTS\n20\n\n\n\n\n\n" + std::string(reinterpret_cast<const char*>(data), size);
    Machine m(typed);
    for (const auto& [name, bytes] : data_files()) m.files.put(name, bytes);
    m.session.run_program();
    // QUOR_FUZZ_SHOW set: the window's text, to see what an input does.
    if (std::getenv("QUOR_FUZZ_SHOW")) std::fputs(m.console.text().c_str(), stderr);
    check_files(m.files);
    return 0;
}
