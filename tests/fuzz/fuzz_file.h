// The bytes of one fuzz input as a file that a reader opens by name.
//
// One file of an in-memory file system, put there for every input: no disk
// is touched, however many inputs run. The targets see the file system and
// the name only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/memory_file_system.h"

namespace quor::fuzzing {

class FuzzFile {
public:
    // Puts the bytes into the file and gives its name.
    const std::string& hold(const std::uint8_t* data, std::size_t size) {
        fs_ = MemoryFileSystem();
        fs_.put(name_, std::string(reinterpret_cast<const char*>(data), size));
        return name_;
    }
    MemoryFileSystem& fs() { return fs_; }

private:
    MemoryFileSystem fs_;
    std::string name_ = "fuzz.dat";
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
