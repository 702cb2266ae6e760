// What the whole-process benchmarks share: where the quor program is, a
// generated data file of cases nested in groups, and one run of quor as a
// process of its own on a script of typed lines.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace quor_bench {

namespace fs = std::filesystem;

// The quor program: the first argument, or the one at the top of the build
// folder that holds this benchmark.
inline fs::path quor_program(int argc, char** argv) {
    return argc > 1 ? fs::absolute(argv[1]) : fs::canonical("/proc/self/exe").parent_path().parent_path() / "quor";
}

// Cases spread as evenly as possible over the groups, each group at its own
// place (Lat, Lon), with a Time of 1..times when times > 0, and an Income.
inline void write_nested_file(const fs::path& path, int groups, int cases, int times) {
    std::ofstream out(path, std::ios::binary);
    out << (times > 0 ? "$NVAR:  4\r\nGroup Lat Lon Time Income\r\n" : "$NVAR:  3\r\nGroup Lat Lon Income\r\n");
    int written = 0;
    for (int g = 1; g <= groups; ++g) {
        const int in_group = cases / groups + (g <= cases % groups ? 1 : 0);
        const double lat = 30.0 + (g % 97) * 0.17;
        const double lon = -120.0 + (g % 89) * 0.41;
        for (int k = 0; k < in_group; ++k, ++written) {
            out << g << ' ' << lat << ' ' << lon << ' ';
            if (times > 0) out << (1 + g % times) << ' ';
            out << (20 + (written * 37) % 61) << "\r\n";
        }
    }
}

// The quor program as quor_program finds it, or an empty path after saying
// on stderr that it is not there.
inline fs::path existing_quor_program(int argc, char** argv) {
    const fs::path quor = quor_program(argc, argv);
    if (fs::exists(quor)) return quor;
    std::fprintf(stderr, "quor not found at %s\n", quor.c_str());
    return {};
}

// A fresh working folder for the runs of one benchmark.
inline fs::path bench_folder(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("quor-bench-" + name + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

struct ProcessRun {
    bool ok = false;       // the run ended normally with exit code 0
    double elapsed = 0.0;  // seconds
    double cpu = 0.0;      // user and system seconds
    double peak_mb = 0.0;  // peak resident size
};

// One run of quor in dir on the typed lines; its window output is dropped.
inline ProcessRun run_quor(const fs::path& quor, const fs::path& dir, const std::string& typed) {
    const fs::path input = dir / "typed.txt";
    std::ofstream(input, std::ios::binary) << typed;
    ProcessRun r;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return r;
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        const int in = open(input.c_str(), O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        execl(quor.c_str(), quor.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return r;
    r.elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1.0e6;
    r.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

}  // namespace quor_bench
