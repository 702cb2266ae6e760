// What the whole-process benchmarks share: where the quor program is, the
// generated data files of cases nested in groups, one run of quor as a
// process of its own on a script of typed lines, and the best of such runs.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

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

// Like write_nested_file, with values that hardly ever repeat: every group
// has a place and a time of its own (times 1..times spread over the groups by
// their fractions).
inline void write_continuous_file(const fs::path& path, int groups, int cases, int times) {
    std::ofstream out(path, std::ios::binary);
    out << "$NVAR:  4\r\nGroup Lat Lon Time Income\r\n";
    out.precision(10);
    int written = 0;
    unsigned state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<double>((state >> 8) & 0xFFFFFF) / 16777216.0;
    };
    for (int g = 1; g <= groups; ++g) {
        const int in_group = cases / groups + (g <= cases % groups ? 1 : 0);
        const double lat = 25.0 + 24.0 * next(), lon = -124.0 + 57.0 * next(), time = 1.0 + (times - 1) * next();
        for (int k = 0; k < in_group; ++k, ++written)
            out << g << ' ' << lat << ' ' << lon << ' ' << time << ' ' << (20 + (written * 37) % 61) << "\r\n";
    }
}

struct ProcessRun {
    bool ok = false;       // the run ended normally with exit code 0
    double elapsed = 0.0;  // seconds
    double cpu = 0.0;      // user and system seconds
    double peak_mb = 0.0;  // peak resident size
    std::string log;       // the run log it wrote (when asked for)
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

// run_quor, and the run log the run wrote in dir (then removed).
inline ProcessRun run_quor_logged(const fs::path& quor, const fs::path& dir, const std::string& typed) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".log") fs::remove(e.path());
    ProcessRun r = run_quor(quor, dir, typed);
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".log") continue;
        std::ifstream in(e.path(), std::ios::binary);
        r.log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        in.close();
        fs::remove(e.path());
    }
    return r;
}

// How many lines of text hold `line` whole.
inline int count_lines(const std::string& text, const std::string& line) {
    std::istringstream in(text);
    int n = 0;
    for (std::string l; std::getline(in, l);)
        if (l == line) ++n;
    return n;
}

inline double median(std::vector<double> v) {
    if (v.empty()) return -1.0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

// The medians of several runs of one script.
struct Medians {
    bool ok = false;  // every run ended normally and did its work
    double elapsed = 0.0, cpu = 0.0, peak_mb = 0.0;
};

// Runs the script `times` times; `did_work` checks each run's log.
template <class Check>
Medians median_runs(const fs::path& quor, const fs::path& dir, const std::string& typed, int times, Check did_work) {
    std::vector<double> elapsed, cpu, peak;
    Medians m;
    m.ok = true;
    for (int k = 0; k < times; ++k) {
        const ProcessRun r = run_quor_logged(quor, dir, typed);
        if (!r.ok || !did_work(r.log)) m.ok = false;
        elapsed.push_back(r.elapsed);
        cpu.push_back(r.cpu);
        peak.push_back(r.peak_mb);
    }
    m.elapsed = median(elapsed);
    m.cpu = median(cpu);
    m.peak_mb = median(peak);
    return m;
}

// The data file of the model benchmarks: 6000 cases in 2400 groups, 1200 of
// three cases and 1200 of two. Score = 2 + 0.5 Hours + 0.3 Effort + a small
// deviation; within a group of three cases Hours runs 1, 2, 3 and Effort
// rises by 1 and then by 2, so the three design rows are independent.
constexpr int MODEL_GROUPS = 2400;
constexpr int MODEL_CASES = 6000;

inline void write_model_file(const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    out << "$NVAR:  3\r\nGroup Hours Effort Score\r\n";
    for (int g = 1; g <= MODEL_GROUPS; ++g) {
        const int in_group = g <= MODEL_CASES - 2 * MODEL_GROUPS ? 3 : 2;
        for (int k = 0; k < in_group; ++k) {
            const int hours = k + 1;
            const int effort = g % 5 + k * (k + 1) / 2;
            const double score = 2.0 + 0.5 * hours + 0.3 * effort + ((g * 7 + k * 3) % 11 - 5) * 0.01;
            out << g << ' ' << hours << ' ' << effort << ' ' << score << "\r\n";
        }
    }
}

// The best of several runs, by elapsed and by processor time.
struct BestRun {
    double elapsed = -1.0;  // negative when no run succeeded
    double cpu = -1.0;
};

inline void keep_best(BestRun& best, const ProcessRun& r) {
    if (!r.ok) return;
    if (best.elapsed < 0.0 || r.elapsed < best.elapsed) best.elapsed = r.elapsed;
    if (best.cpu < 0.0 || r.cpu < best.cpu) best.cpu = r.cpu;
}

inline void remove_logs(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".log") fs::remove(e.path());
}

// The number of lines of the run logs in DIR that hold TEXT.
inline int log_lines_with(const fs::path& dir, const std::string& text) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".log") continue;
        std::ifstream in(e.path());
        for (std::string line; std::getline(in, line);) n += line.find(text) != std::string::npos;
    }
    return n;
}

}  // namespace quor_bench
