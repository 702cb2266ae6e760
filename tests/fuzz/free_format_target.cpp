// Fuzz target: the free-format record reader. The first byte of the input
// gives the numbers per record (1 to 40); the rest is the file, read record
// after record until a record does not read. A file without CRs is read
// again with CR LF and with CR line ends, which must read the same.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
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

struct Record {
    FreeRecord result;
    std::vector<double> values;
    bool operator==(const Record& o) const {
        return result == o.result && values.size() == o.values.size() &&
               (values.empty() || std::memcmp(values.data(), o.values.data(), values.size() * sizeof(double)) == 0);
    }
};

std::vector<Record> read_records(const std::string& bytes, int count) {
    const std::string& name = fuzz_file().hold(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    TextFileReader file(fuzz_file().fs());
    expect(file.open(name), "the input file opens");
    std::vector<Record> out;
    for (;;) {
        Record r;
        r.result = read_free_record(file, count, r.values);
        check_record(r.result, count, r.values);
        out.push_back(std::move(r));
        if (out.back().result != FreeRecord::ok) break;
        expect(out.size() <= bytes.size() + 1, "every record takes at least one byte");
    }
    return out;
}

std::string with_line_ends(const std::string& bytes, const std::string& end) {
    std::string out;
    for (char c : bytes) {
        if (c == '\n')
            out += end;
        else
            out.push_back(c);
    }
    return out;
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

    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<Record> lf = read_records(bytes, count);
    if (bytes.find('\r') == std::string::npos) {
        expect(read_records(with_line_ends(bytes, "\r\n"), count) == lf, "CR LF line ends read as LF ones");
        expect(read_records(with_line_ends(bytes, "\r"), count) == lf, "CR line ends read as LF ones");
    }
    return 0;
}
