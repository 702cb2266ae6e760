// Fuzz target: the pattern-file reader. The first four bytes of the input
// give what the reader is told (the form, the number of items, the number of
// patterns, the groups and switches); with form 3 the next line is the layout
// the user types; the rest is the file.
//
// A read either loads the file (the error flag clear, every stored code a
// pattern of the items, each group's total the sum of its frequencies, the
// slots after the last pattern untouched) or refuses it and changes nothing
// but the error flag.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/mat.h"
#include "files/pattern_reader.h"
#include "fuzz_file.h"
#include "platform/console_window.h"
#include "platform/io.h"
#include "platform/tone.h"

namespace quor::fuzzing {
namespace {

constexpr double kOldFreq = -5.5e55;
constexpr std::int32_t kOldCode = -7777;
constexpr double kOldTotal = 4.25e44;
constexpr std::int32_t kOldMaxj = 4242;
constexpr int kGroups = 3, kSlots = 3072, kItems = 10;

struct Told {
    int form, nitems, npat, ngrp, logkind;
    bool poly, groups;
};

Told told_by(const std::uint8_t* h) {
    Told t{};
    t.form = h[0] % 8;  // 0 and 7 are refused
    t.nitems = h[1] % 12;
    // Mostly every pattern of the items; otherwise any count near the room.
    const int all = t.nitems >= 1 && t.nitems <= kItems ? 1 << t.nitems : 4;
    t.npat = h[2] < 128 ? all : h[2] < 250 ? h[2] - 128 : kSlots - 252 + h[2];
    t.ngrp = (h[3] & 7) % 5;
    t.poly = h[3] & 8;
    t.groups = h[3] & 16;
    t.logkind = (h[3] >> 5) & 3;
    return t;
}

struct Tables {
    Mat<double> freq{kGroups, kSlots};
    Mat<std::int32_t> inpat{kGroups, kSlots};
    Vec<double> total{kGroups, kOldTotal};
    Vec<std::int32_t> maxj{kItems, kOldMaxj};
    bool descend = true, leftfast = true, ierr = false;
    int endslot = -3, topbit = -3;
    Tables() {
        freq.fill(kOldFreq);
        inpat.fill(kOldCode);
    }
    void reset(const Tables& fresh) {
        std::memcpy(static_cast<void*>(freq.data()), fresh.freq.data(), sizeof(double) * freq.ld() * kSlots);
        std::memcpy(static_cast<void*>(inpat.data()), fresh.inpat.data(), sizeof(std::int32_t) * inpat.ld() * kSlots);
        total.fill(kOldTotal);
        maxj.fill(kOldMaxj);
        descend = leftfast = true;
        ierr = false;
        endslot = topbit = -3;
    }
};

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The closing line stands alone on the window (a typed layout may hold its words).
bool says_loaded(const std::string& window) {
    const std::string line = " INPUT FILE LOADED\n";
    return window.starts_with(line) || window.find("\n" + line) != std::string::npos;
}

void check_refused(const Tables& t, const Told& told, int npat, const std::string& window) {
    for (int g = 1; g <= kGroups; ++g) {
        expect(same_bits(t.total(g), kOldTotal), "a refused read leaves the totals");
        for (int k = 1; k <= kSlots; ++k) {
            expect(same_bits(t.freq(g, k), kOldFreq), "a refused read leaves the frequencies");
            expect(t.inpat(g, k) == kOldCode, "a refused read leaves the codes");
        }
    }
    for (int i = 1; i <= kItems; ++i) expect(t.maxj(i) == kOldMaxj, "a refused read leaves the categories");
    expect(npat == told.npat && t.endslot == -3 && t.topbit == -3, "a refused read leaves the counts");
    expect(t.descend && t.leftfast, "a refused read leaves the switches");
    expect(!says_loaded(window), "a refused read does not say it loaded");
}

// The number of codes the items can take: 2^NITEMS, or the product of the
// largest categories of polytomous items.
long long codes_of(const Tables& t, const Told& told) {
    if (!told.poly) return 1LL << told.nitems;
    long long n = 1;
    for (int i = 1; i <= told.nitems; ++i) {
        expect(t.maxj(i) >= 1 && t.maxj(i) <= 3, "a polytomous item has 1 to 3 categories");
        n *= t.maxj(i);
    }
    return n;
}

void check_loaded(const Tables& t, const Told& told, int npat, const std::string& window) {
    expect(says_loaded(window), "a loaded file says so");
    expect(t.endslot == told.npat + 1, "ENDSLOT follows the patterns");
    expect(t.topbit == 1 << (told.nitems - 1), "TOPBIT weighs the first item");
    expect(npat >= 1 && npat <= kSlots, "the patterns fit the table");
    const long long codes = codes_of(t, told);
    // Polytomous cells count from 1, 0/1 codes from 0.
    const long long low = told.poly ? 1 : 0, high = told.poly ? codes : codes - 1;
    // Grouped records (forms 3 and 4) fill each group's slots in the order
    // read, whatever the group: one group may take more than NPAT of them.
    const bool by_group_number = told.groups && (told.form == 3 || told.form == 4);
    const int last_slot = by_group_number ? told.ngrp * npat : npat;
    for (int g = 1; g <= kGroups; ++g) {
        double sum = 0;
        bool stored_any = false;
        for (int k = 1; k <= kSlots; ++k) {
            if (t.inpat(g, k) == kOldCode) {
                expect(same_bits(t.freq(g, k), kOldFreq), "a slot without a code has no frequency");
                continue;
            }
            expect(g <= told.ngrp && k <= last_slot, "only the groups' patterns are stored");
            expect(t.inpat(g, k) >= low && t.inpat(g, k) <= high, "a code is a pattern of the items");
            sum += t.freq(g, k);
            stored_any = true;
        }
        if (g > told.ngrp) {
            expect(same_bits(t.total(g), kOldTotal), "the total of a group not read is left");
        } else if (stored_any && std::isfinite(sum)) {
            // Summed in the order read, which may differ from slot order.
            expect(std::fabs(t.total(g) - sum) <= 1e-9 * (1 + std::fabs(sum)) || !std::isfinite(t.total(g)),
                   "a group's total is the sum of its frequencies");
        }
    }
}

}  // namespace
}  // namespace quor::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quor;
    using namespace quor::fuzzing;
    if (size < 4) return 0;
    const Told told = told_by(data);
    std::string rest(reinterpret_cast<const char*>(data + 4), size - 4);
    std::string typed;
    if (told.form == 3) {
        const std::size_t end = rest.find('\n');
        typed = rest.substr(0, end) + "\n";
        rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
    }
    const std::string& name = fuzz_file().hold(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size());
    StringConsole console(typed);
    SilentTone tone;
    Io io(console, tone);
    std::string log;
    io.open_log(std::make_unique<StringSink>(&log));

    // Allocated once and set back to the old values for every input, in bulk
    // (the fuzzer counts every comparison of a loop of its own).
    static const Tables fresh;
    static Tables t;
    t.reset(fresh);
    PatternFileArgs a;
    a.PATNAME = name;
    a.FORM = told.form;
    a.NITEMS = told.nitems;
    a.NGRP = told.ngrp;
    a.GROUPS = told.groups;
    a.POLY = told.poly;
    a.LOGKIND = told.logkind;
    a.NPAT = told.npat;
    a.DESCEND = t.descend;
    a.LEFTFAST = t.leftfast;
    a.TOTAL = t.total;
    a.ENDSLOT = t.endslot;
    a.TOPBIT = t.topbit;
    a.FREQ = t.freq;
    a.INPAT = t.inpat;
    a.MAXJ = t.maxj;
    a.IERR = t.ierr;
    try {
        DATAIN(io, fuzz_file().fs(), a);
    } catch (const WindowClosed&) {
        return 0;  // the layout question met the end of what was typed
    }
    const int npat = a.NPAT;
    t.descend = a.DESCEND;
    t.leftfast = a.LEFTFAST;
    t.endslot = a.ENDSLOT;
    t.topbit = a.TOPBIT;
    t.ierr = a.IERR;
    if (t.ierr)
        check_refused(t, told, npat, console.text());
    else
        check_loaded(t, told, npat, console.text());
    return 0;
}
