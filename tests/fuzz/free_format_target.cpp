// Fuzz target: the free-format record reader. The first byte of the input
// gives the numbers per record (1 to 40); the rest is the file, read record
// after record until a record does not read.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "files/free_format.h"
#include "files/text_file.h"
#include "fuzz_file.h"

namespace quor::fuzzing {
namespace {

// Every value read comes back from its shortest text unchanged: the files
// QUOR writes read back to the same numbers.
void check_reads_back(double v) {
    char text[64];
    auto r = std::to_chars(text, text + sizeof text, v);
    expect(r.ec == std::errc(), "a value has a text");
    double back = 0;
    expect(free_number(std::string_view(text, static_cast<std::size_t>(r.ptr - text)), back), "its text reads");
    if (std::isnan(v)) {
        expect(std::isnan(back), "NaN reads back as NaN");
    } else {
        expect(std::memcmp(&v, &back, sizeof v) == 0, "a value reads back to the same bits");
    }
}

void check_record(FreeRecord r, int count, const std::vector<double>& values) {
    const int n = static_cast<int>(values.size());
    switch (r) {
        case FreeRecord::ok:
            expect(n == count, "a complete record holds every number");
            break;
        case FreeRecord::end:
            expect(n == 0, "a record at the end of the file holds nothing");
            break;
        case FreeRecord::cut_short:
            expect(n > 0 && n < count, "a record cut short holds some numbers");
            break;
        case FreeRecord::not_number:
        case FreeRecord::bad_comma:
        case FreeRecord::io_error:
            expect(n < count, "a failed record is not complete");
            break;
    }
    for (double v : values) check_reads_back(v);
}

}  // namespace
}  // namespace quor::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quor;
    using namespace quor::fuzzing;
    if (size == 0) return 0;
    const int count = 1 + data[0] % 40;
    // The whole input as one token, too.
    double whole = 0;
    if (free_number(std::string_view(reinterpret_cast<const char*>(data), size), whole)) check_reads_back(whole);

    TextFileReader file;
    expect(file.open(fuzz_file().hold(data + 1, size - 1)), "the input file opens");
    std::vector<double> values;
    for (std::size_t records = 0;; ++records) {
        FreeRecord r = read_free_record(file, count, values);
        check_record(r, count, values);
        if (r != FreeRecord::ok) break;
        expect(records <= size, "every record takes at least one byte");
    }
    return 0;
}
