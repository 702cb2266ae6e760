#include "files/pattern_reader.h"

#include <algorithm>
#include <array>
#include <vector>

#include "console/messages.h"
#include "console/packed_codes.h"
#include "files/file_utilities.h"
#include "files/free_answers.h"
#include "files/free_format.h"
#include "files/pattern_limits.h"
#include "files/pattern_scan.h"
#include "files/read_values.h"
#include "files/record_format.h"
#include "files/text_file.h"
#include "platform/number_text.h"

namespace quor {

namespace {

constexpr std::size_t FORMAT_ROOM = 80;

// How the reading of a form ended.
enum class Reading { complete, ended, refused };

struct Stored {
    int g, k;
    double freq;
    std::int32_t code;
};

// Everything one DATAIN works with: the caller's arguments, written back when
// the call ends, and what it reads, which reaches the caller's tables only
// once the whole read is accepted.
struct PatternRead : PatternFileArgs {
    PatternRead(Io& io_, FileSystem& fs_, const PatternFileArgs& args) : PatternFileArgs(args), io(io_), fs(fs_) {}

    Io& io;
    FileSystem& fs;

    TextFileReader file{fs};
    RecordFormat layout{};
    bool formatted = false;  // form 3: records under the typed layout
    int npat = 0;            // patterns per group
    int slot_room = 0;       // patterns a group's table holds
    std::vector<Stored> stored{};
    std::array<double, PATTERN_GROUPS + 1> total{}, last{};
    std::array<int, PATTERN_GROUPS + 1> count{};
    bool descend = true;
    Vec<std::int32_t> maxj{};
    int reads = 0, expected = 0;
    std::vector<double> values{};
    std::array<std::int32_t, PATTERN_ITEMS> in{};

    void run();
    bool limits_hold();
    Reading frequencies();
    Reading user_format();
    Reading table();
    Reading crosstabs();
    Reading polytomous();
    Reading group_records(int g, int k_from, int n, int first, int freq_at, bool shift, bool cut_after_shift);
    Reading grouped_records(bool incr, int& lo, int& hi);
    int read_missing = 0;  // values read as missing (files/read_values.h)
    FreeRecord next(int n) {
        ++reads;
        const FreeRecord got = formatted ? layout.read(file, n, values) : read_free_record(file, n, values);
        if (got == FreeRecord::ok)
            for (double& v : values) v = value_as_read(v, read_missing);
        return got;
    }
    Reading failed(FreeRecord got);
    bool zero_one_items(int first, bool shift, bool cut_after_shift);
    bool group_of(double v, bool incr, int& g);
    std::int32_t code() const { return IPACK(VecRef<const std::int32_t>(in.data(), NITEMS), NITEMS); }
    void store(int g, int k, double freq, std::int32_t c);
    bool refuse(const std::string& line) {
        io.window_log(line);
        IERR = true;
        return false;
    }
    void commit();
};

void PatternRead::run() {
    if (!limits_hold()) return;
    if (!file.open(PATNAME)) {
        report_open_failure(io, fs, PATNAME, IERR);
        return;
    }
    npat = NPAT;
    Reading r = Reading::refused;
    if (FORM <= 2)
        r = frequencies();
    else if (FORM == 3)
        r = user_format();
    else
        r = POLY ? polytomous() : FORM == 4 ? table() : crosstabs();
    file.close();
    if (r == Reading::refused) return;
    commit();
    if (r == Reading::ended)
        io.window_log(" The file ended early: " + std::to_string(stored.size()) + " of " + std::to_string(expected) +
                      (FORM <= 2 ? " frequencies stored." : " records stored."));
    report_values_read_as_missing(io, read_missing);
    io.window(ff("INPUT FILE LOADED"));
    io.window(ff(" "));
    if (LOGKIND == 1 || LOGKIND == 2) {
        io.log(ff("   "));
        io.log(ff(" INPUT FILE LOADED"));
        io.log(ff("  "));
    }
}

bool PatternRead::limits_hold() {
    if (FORM < 1 || FORM > 6) return refuse(ff("Data form must be from 1 to 6."));
    const int item_room = POLY ? std::min(PATTERN_ITEMS, MAXJ.size()) : PATTERN_ITEMS;
    if (NITEMS < 1 || NITEMS > item_room) return refuse(items_limit_line(item_room));
    const int group_room = std::min({PATTERN_GROUPS, FREQ.ld(), INPAT.ld(), TOTAL.size()});
    if (NGRP < 1 || NGRP > group_room) return refuse(groups_limit_line(group_room));
    if (POLY && GROUPS) return refuse(ff("Polytymous data not currently supported for multiple groups....sorry."));
    slot_room = std::min({PATTERN_SLOTS, FREQ.ncd(), INPAT.ncd()});
    if (POLY) return true;  // the scan counts the patterns
    if (NPAT > slot_room) return refuse(patterns_limit_line(slot_room));
    if (NPAT < 1) return refuse(too_few_patterns_line());
    return true;
}

// The end of the file ends the reading; anything else that stops a record refuses the file.
Reading PatternRead::failed(FreeRecord got) {
    if (got == FreeRecord::end || got == FreeRecord::cut_short) return Reading::ended;
    io.window(ff("ERROR reading data!!!"));
    refuse(" Record " + std::to_string(reads) + " of the file cannot be read.");
    return Reading::refused;
}

void PatternRead::store(int g, int k, double freq, std::int32_t c) {
    stored.push_back({g, k, freq, c});
    total[static_cast<std::size_t>(g)] += freq;
    if ((FORM == 3 || FORM == 4) && k > 1 && last[static_cast<std::size_t>(g)] < freq) descend = false;
    last[static_cast<std::size_t>(g)] = freq;
}

// The items of a 0/1 record from values[first] on into `in`, taken one lower
// with `shift` (cut_after_shift: the value less 1 is cut, else the cut value
// less 1). Anything but 0 and 1 refuses the file.
bool PatternRead::zero_one_items(int first, bool shift, bool cut_after_shift) {
    for (int i = 1; i <= NITEMS; ++i) {
        const double v = values[static_cast<std::size_t>(first + i - 1)];
        std::int32_t item = 0;
        bool good = cut_after_shift ? item_value(v - 1.0, item) : item_value(v, item);
        if (good && shift && !cut_after_shift) item -= 1;
        if (!good || (item != 0 && item != 1)) {
            return refuse(std::string(shift ? " Item values must be 1 or 2, as in the first record: record "
                                            : " Item values must be 0 or 1: record ") +
                          std::to_string(reads) + ", item " + std::to_string(i) + " reads " + free_num(v) + ".");
        }
        in[static_cast<std::size_t>(i - 1)] = item;
    }
    return true;
}

// The group of a record (one higher with incr), within 1 to NGRP and the room of its table.
bool PatternRead::group_of(double v, bool incr, int& g) {
    std::int32_t read = 0;
    const bool good = item_value(v, read) && read + (incr ? 1 : 0) >= 1 && read + (incr ? 1 : 0) <= NGRP;
    if (!good)
        return refuse(" Group number " + free_num(v) + " in record " + std::to_string(reads) + " is outside " +
                      (incr ? "0 to " + std::to_string(NGRP - 1) : "1 to " + std::to_string(NGRP)) + ".");
    g = read + (incr ? 1 : 0);
    if (++count[static_cast<std::size_t>(g)] > slot_room)
        return refuse(" More than " + std::to_string(slot_room) + " records for group " + std::to_string(g) + ".");
    return true;
}

void PatternRead::commit() {
    for (const Stored& s : stored) {
        FREQ(s.g, s.k) = s.freq;
        INPAT(s.g, s.k) = s.code;
    }
    for (int g = 1; g <= NGRP; ++g) TOTAL(g) = total[static_cast<std::size_t>(g)];
    if (FORM == 3 || FORM == 4) DESCEND = descend;
    LEFTFAST = FORM == 2 || FORM == 5 || FORM == 6;
    ENDSLOT = NPAT + 1;
    TOPBIT = 1 << (NITEMS - 1);
    if (POLY) {
        NPAT = npat;
        for (int i = 1; i <= NITEMS; ++i) MAXJ(i) = maxj(i);
    }
}

// Forms 1 and 2: each group's frequencies in pattern order, one read a group.
Reading PatternRead::frequencies() {
    if (npat != (1 << NITEMS) || POLY) {
        io.window(ff("Error--must read in all patterns in this format,"));
        io.window(ff("and polytymous data not currently supported."));
        IERR = true;
        return Reading::refused;
    }
    expected = NGRP * npat;
    for (int g = 1; g <= NGRP; ++g) {
        const FreeRecord got = next(npat);
        if (got != FreeRecord::ok) return failed(got);
        for (int p = 1; p <= npat; ++p) {
            std::int32_t c = p - 1;
            if (FORM == 2) {
                LNPACK(p - 1, VecRef<std::int32_t>(in.data(), NITEMS), NITEMS);
                c = code();
            }
            store(g, p, values[static_cast<std::size_t>(p - 1)], c);
        }
    }
    return Reading::complete;
}


// Records of group g into its slots k_from..npat: n values each, the items
// from values[first] on, the frequency at values[freq_at].
Reading PatternRead::group_records(int g, int k_from, int n, int first, int freq_at, bool shift,
                                   bool cut_after_shift) {
    for (int k = k_from; k <= npat; ++k) {
        const FreeRecord got = next(n);
        if (got != FreeRecord::ok) return failed(got);
        if (!zero_one_items(first, shift, cut_after_shift)) return Reading::refused;
        store(g, k, values[static_cast<std::size_t>(freq_at)], code());
    }
    return Reading::complete;
}

// NGRP x npat records of the items, the group number and the frequency; each
// group's records fill its slots in the order read. lo and hi: the smallest
// and largest group met.
Reading PatternRead::grouped_records(bool incr, int& lo, int& hi) {
    expected = NGRP * npat;
    for (int r = 1; r <= NGRP * npat; ++r) {
        const FreeRecord got = next(NITEMS + 2);
        if (got != FreeRecord::ok) return failed(got);
        int g = 0;
        if (!zero_one_items(0, false, false) || !group_of(values[static_cast<std::size_t>(NITEMS)], incr, g))
            return Reading::refused;
        lo = std::min(lo, g);
        hi = std::max(hi, g);
        store(g, count[static_cast<std::size_t>(g)], values[static_cast<std::size_t>(NITEMS + 1)], code());
    }
    return Reading::complete;
}

// Form 3: the records under a layout the user types.
Reading PatternRead::user_format() {
    if (POLY) {
        refuse(ff("Polytymous data not currently supported in this format."));
        return Reading::refused;
    }
    descend = true;
    io.window(ff("INPUT DATA FORMAT SHOULD DESCRIBE PATTERN VECTOR"));
    if (GROUPS) {
        io.window(ff("(I FORMAT), THEN GROUP VARIABLE (I FORMAT), AND"));
        io.window(ff("FINALLY FREQUENCY (F FORMAT)."));
    } else {
        io.window(ff("(I FORMAT) FOLLOWED BY FREQUENCY (F FORMAT)."));
    }
    io.window(ff("INPUT FORMAT"));
    io.prompt(" ?  ");
    bool stopped = false;
    const std::string text = read_free_text(io, FORMAT_ROOM, stopped);
    io.log(" INPUT FORMAT:  " + ff(text));
    // A layout cut off at a comma, blank or slash would read the file wrongly.
    std::string why;
    if (stopped)
        why = "it was cut off at a blank, comma or slash.";
    else
        (void)layout.parse(text, why);
    if (!why.empty()) {
        refuse(ff("INPUT FORMAT cannot be used: ", why));
        if (stopped)
            io.window_log(ff("A format with blanks, commas or slashes is typed between apostrophes, as '(3I1,F4.0)'."));
        return Reading::refused;
    }
    formatted = true;
    if (!GROUPS) {
        expected = npat;
        return group_records(1, 1, NITEMS + 1, 0, NITEMS, false, false);
    }
    int lo = 1, hi = NGRP;
    return grouped_records(false, lo, hi);
}

// Form 4 with 0/1 items; with groups a first record numbered 0 makes every
// group number one higher.
Reading PatternRead::table() {
    descend = true;
    if (!GROUPS) {
        expected = npat;
        return group_records(1, 1, NITEMS + 1, 0, NITEMS, false, false);
    }
    const FreeRecord got = next(NITEMS + 2);
    if (got != FreeRecord::ok) return failed(got);
    std::int32_t first = -1;
    const bool incr = item_value(values[static_cast<std::size_t>(NITEMS)], first) && first == 0;
    if (incr) io.window_log(ff("Group numbers incremented by 1."));
    if (!file.rewind()) return failed(FreeRecord::io_error);
    reads = 0;
    int lo = 1000, hi = 0;
    const Reading r = grouped_records(incr, lo, hi);
    if (r == Reading::complete && hi - lo + 1 != NGRP) ERRMESS(io, 81);
    return r;
}

// Forms 5 and 6 with 0/1 items: a first record whose first item is 1 makes
// the file coded 1/2.
Reading PatternRead::crosstabs() {
    const int n = 3 + NITEMS + (GROUPS ? 1 : 0);
    const FreeRecord got = next(n);
    if (got != FreeRecord::ok) return failed(got);
    std::int32_t first = 0;
    const bool shift = item_value(values[3], first) && first == 1;
    // Form 6 without groups cuts the value less 1; otherwise the cut value is lowered.
    const bool cut_after_shift = shift && FORM == 6 && !GROUPS;
    if (!GROUPS) {
        expected = npat;
        if (!zero_one_items(3, shift, cut_after_shift)) return Reading::refused;
        store(1, 1, values[2], code());
        return group_records(1, 2, n, 3, 2, shift, cut_after_shift);
    }
    if (!file.rewind()) return failed(FreeRecord::io_error);
    reads = 0;
    expected = NGRP * npat;
    for (int g = 1; g <= NGRP; ++g)
        if (const Reading r = group_records(g, 1, n, 3, 2, shift, false); r != Reading::complete) return r;
    return Reading::complete;
}

// Forms 4 to 6 with polytomous items: the scan first, then every record it
// counted, coded by the largest category of each item.
Reading PatternRead::polytomous() {
    if (maxj.allocate(NITEMS) != ALLOC_OK) {
        refuse(ff("No room to scan the data."));
        return Reading::refused;
    }
    bool scan_refused = false;
    int scanned = 0, cells = 0;
    POLYSCAN(io, file, maxj, NITEMS, scan_refused, scanned, cells, FORM, GROUPS, LOGKIND);
    if (scan_refused) {
        IERR = true;
        return Reading::refused;
    }
    if (scanned > slot_room) {
        refuse(patterns_limit_line(slot_room));
        return Reading::refused;
    }
    npat = expected = scanned;
    const bool table_form = FORM == 4;
    const int n = table_form ? NITEMS + 1 : 3 + NITEMS, first = table_form ? 0 : 3, freq_at = table_form ? NITEMS : 2;
    for (int k = 1; k <= npat; ++k) {
        const FreeRecord got = next(n);
        if (got != FreeRecord::ok) return failed(got);
        for (int i = 1; i <= NITEMS; ++i) {
            std::int32_t& c = in[static_cast<std::size_t>(i - 1)];
            if (!item_value(values[static_cast<std::size_t>(first + i - 1)], c) || c < 1 || c > maxj(i)) {
                refuse(" Need to recode variable " + fmt_int(i, 3) + "--this routine not made");
                return Reading::refused;
            }
        }
        store(1, k, values[static_cast<std::size_t>(freq_at)],
              POLYPACK(VecRef<const std::int32_t>(in.data(), NITEMS), NITEMS, maxj));
    }
    return Reading::complete;
}

}  // namespace

void DATAIN(Io& io, FileSystem& fs, PatternFileArgs& args) {
    PatternRead r(io, fs, args);
    r.run();
    args = r;
}

}  // namespace quor
