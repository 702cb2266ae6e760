// Peak memory and time of whole runs of quor: a generated data file is loaded
// and the run ends with EXIT. Each run is a process of its own, so its peak
// resident size is the whole program's.
//
//   bench_session_memory [path/to/quor]
//
// Without an argument the quor binary is looked for beside the build's bench
// folder (../quor). Prints one line per scenario and exits with 1 when a
// run goes over its limit or fails.
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Scenario {
    const char* name;
    int groups;
    int cases;
    double limit_mb;
};

// Cases spread as evenly as possible over the groups, each group at its own place.
void write_data_file(const fs::path& path, int groups, int cases) {
    std::ofstream out(path, std::ios::binary);
    out << "$NVAR:  3\r\nGroup Lat Lon Income\r\n";
    int written = 0;
    for (int g = 1; g <= groups; ++g) {
        const int in_group = cases / groups + (g <= cases % groups ? 1 : 0);
        const double lat = 30.0 + (g % 97) * 0.17;
        const double lon = -120.0 + (g % 89) * 0.41;
        for (int k = 0; k < in_group; ++k, ++written)
            out << g << ' ' << lat << ' ' << lon << ' ' << (20 + (written * 37) % 61) << "\r\n";
    }
}

struct Outcome {
    bool ok = false;
    double seconds = 0.0;
    double peak_mb = 0.0;
};

Outcome run_quor(const fs::path& quor, const fs::path& dir, const std::string& script) {
    const fs::path input = dir / "typed.txt";
    std::ofstream(input, std::ios::binary) << script;
    Outcome o;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid < 0) return o;
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        int in = open(input.c_str(), O_RDONLY);
        int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        execl(quor.c_str(), quor.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return o;
    o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    o.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    o.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path quor = argc > 1 ? fs::absolute(argv[1]) : fs::canonical("/proc/self/exe").parent_path().parent_path() / "quor";
    if (!fs::exists(quor)) {
        std::fprintf(stderr, "quor not found at %s\n", quor.c_str());
        return 1;
    }
    const Scenario scenarios[] = {
        {"50 groups", 50, 200, 30.0},
        {"2400 groups", 2400, 6000, 600.0},
    };
    const fs::path dir = fs::temp_directory_path() / ("quor-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    int failures = 0;
    std::printf("%-12s %6s %6s %9s %10s %9s\n", "scenario", "groups", "cases", "seconds", "peak MB", "limit MB");
    for (const Scenario& s : scenarios) {
        write_data_file(dir / "bench.dat", s.groups, s.cases);
        // The file name, no number of cases, then EXIT.
        Outcome o = run_quor(quor, dir, "bench.dat\n\nEXIT\n");
        const bool within = o.ok && o.peak_mb < s.limit_mb;
        if (!within) ++failures;
        std::printf("%-12s %6d %6d %9.3f %10.1f %9.0f %s\n", s.name, s.groups, s.cases, o.seconds, o.peak_mb, s.limit_mb,
                    !o.ok ? "run failed" : within ? "within" : "OVER");
    }
    fs::remove_all(dir);
    return failures == 0 ? 0 : 1;
}
