// The bytes of one fuzz input as a file that a reader opens by name.
//
// One file per process, in the temporary directory, rewritten for every input
// and removed at exit. The targets only ever see its name, so that the route
// to the bytes can change without touching them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace quor::fuzzing {

class FuzzFile {
public:
    FuzzFile() {
        name_ = (std::filesystem::temp_directory_path() / ("quor-fuzz-" + std::to_string(::getpid()) + ".dat")).string();
    }
    FuzzFile(const FuzzFile&) = delete;
    FuzzFile& operator=(const FuzzFile&) = delete;
    ~FuzzFile() { std::remove(name_.c_str()); }

    // Puts the bytes into the file and gives its name.
    const std::string& hold(const std::uint8_t* data, std::size_t size) {
        std::FILE* f = std::fopen(name_.c_str(), "wb");
        if (!f || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
            std::perror(name_.c_str());
            std::abort();
        }
        return name_;
    }

private:
    std::string name_;
};

inline FuzzFile& fuzz_file() {
    static FuzzFile file;
    return file;
}

// A property every input must keep: a broken one ends the run as a crash, so
// that the fuzzer keeps the input.
inline void expect(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

}  // namespace quor::fuzzing
