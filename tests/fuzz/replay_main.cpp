// Replays a fuzz corpus through its target without the fuzzer: every file of
// the folders (and every file) named on the command line, in name order, is
// one input. Fails when no input is found, so that a missing corpus is seen.
//
// "--shard K/N" before the paths replays only the inputs whose place in that
// order is K modulo N (0 <= K < N), so that N runs side by side replay the
// whole corpus, each input once. A shard that gets no input fails too.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> inputs(const std::vector<std::string>& paths) {
    std::vector<std::filesystem::path> out;
    for (const std::string& arg : paths) {
        std::filesystem::path p(arg);
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::directory_iterator(p))
                if (e.is_regular_file()) out.push_back(e.path());
        } else if (std::filesystem::is_regular_file(p)) {
            out.push_back(p);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Reads "K/N" into shard and count; false unless 0 <= K < N.
bool read_shard(const std::string& text, std::size_t& shard, std::size_t& count) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == text.size()) return false;
    const std::string k = text.substr(0, slash), n = text.substr(slash + 1);
    if (k.find_first_not_of("0123456789") != std::string::npos ||
        n.find_first_not_of("0123456789") != std::string::npos || k.size() > 6 || n.size() > 6)
        return false;
    shard = std::strtoul(k.c_str(), nullptr, 10);
    count = std::strtoul(n.c_str(), nullptr, 10);
    return count > 0 && shard < count;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t shard = 0, count = 1;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--shard") {
            if (i + 1 == argc || !read_shard(argv[i + 1], shard, count)) {
                std::fprintf(stderr, "--shard wants K/N with 0 <= K < N\n");
                return 2;
            }
            ++i;
        } else {
            paths.push_back(arg);
        }
    }
    const auto files = inputs(paths);
    if (files.empty()) {
        std::fprintf(stderr, "no corpus inputs found\n");
        return 1;
    }
    std::size_t replayed = 0;
    for (std::size_t i = shard; i < files.size(); i += count) {
        const auto& f = files[i];
        std::ifstream in(f, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "cannot read %s\n", f.c_str());
            return 1;
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++replayed;
    }
    if (replayed == 0) {
        std::fprintf(stderr, "shard %zu/%zu holds none of the %zu inputs\n", shard, count, files.size());
        return 1;
    }
    if (count == 1)
        std::printf("%zu inputs replayed\n", replayed);
    else
        std::printf("%zu of %zu inputs replayed (shard %zu/%zu)\n", replayed, files.size(), shard, count);
    return 0;
}
