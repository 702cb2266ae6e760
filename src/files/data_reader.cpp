#include "files/data_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "console/messages.h"
#include "console/number_words.h"
#include "console/prompts.h"
#include "console/text.h"
#include "files/free_format.h"
#include "files/group_numbering.h"
#include "files/read_values.h"
#include "files/text_file.h"
#include "platform/number_text.h"

namespace quor {

namespace {

constexpr int HEADER_LENGTH = 2500;
constexpr int NAME_LENGTH = 60;
constexpr int ANSWER_LENGTH = 45;

bool is_separator(char c) { return c == ' ' || c == '\t'; }

// An id or unit number: the integer part of the value read, held within the
// 32-bit range (a value that is not a number counts as no id).
std::int32_t whole_number(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::trunc(v));
}

// True when the rest of the file holds anything but blanks.
bool more_data(TextFileReader& file) {
    std::string line;
    while (file.next(line) == TextFileReader::Line::ok)
        if (line.find_first_not_of(" \t\r") != std::string::npos) return true;
    return false;
}

// Everything GETDATA works with, so that its stages can be told one by one:
// the caller's arguments, written back when the call ends, and the state of
// the read.
struct Reader : GetDataArgs {
    Reader(Io& io_, FileSystem& fs_, const GetDataArgs& args)
        : GetDataArgs(args), io(io_), fs(fs_), rel(args.LAYOUT == 7) {}

    Io& io;
    FileSystem& fs;
    bool rel;  // layout 7: two unit numbers per record

    TextFileReader file{fs};
    FrqvrtNote note{};  // the number names below never use the width argument 0
    bool out_of_range_seen = false;
    bool count_known = false;      // the count line was read: it is passed again after a rewind
    bool capacity_limited = true;  // no smaller number of cases was asked for
    int ids = 1;

    void finish() {
        file.close();
        IDPROB = out_of_range_seen;
    }
    void end_of_file(int stored) {
        READSTATUS = READ_END_OF_FILE;
        NCASES = stored;
        finish();
    }
    void read_error(int stored) {
        PLACE = file.is_open() ? ReadErrorPlace{file.line_number(), file.last_line()} : ReadErrorPlace{};
        set_error(IERR);
        READSTATUS = READ_ERROR;
        NCASES = stored;
        finish();
    }
    void incomplete_case() { io.window_log(" The last case in the file is incomplete and was not read."); }
    void ids_too_large() {
        ERRMESS(io, 40);
        io.window_log(" Group ids must lie from 1 to 9999; this file cannot be loaded.");
    }

    std::string var_name(int k) {
        std::string digits(2, '0');
        int ndig = -1;
        FRQVRT(io, note, k, digits, ndig);
        return "Var#" + digits.substr(0, static_cast<std::size_t>(ndig + 1));
    }
    std::string generated_name(int k) {
        std::string digits(3, '0');
        int ndig = 3;
        FRQVRT(io, note, k, digits, ndig);
        return "Var" + digits;
    }
    void set_name(int k, const std::string& name) { VARNAME(k) = fixed_text(name, NAME_LENGTH); }
    void set_keys() {
        for (int k = 1; k <= NVARS; ++k) {
            std::string& key = CAPSNAME(k);
            ensure_length(key, NAME_LENGTH);
            UPCASE(VARNAME(k), key, 8);
            FIXSTRING(key, 8);
        }
    }

    void run();
    void ask_number_of_cases();
    bool count_line(const std::string& first);
    bool ask_number_of_variables();
    void names_from_header(const std::string& header);
    void read_cases(std::int32_t last_id);
};

void Reader::run() {
    ids = rel ? 2 : 1;
    // Layout 6 keeps three slots for the caller.
    int slots = rel ? MAXVARS : MAXVARS - 3;
    slots = std::max(0, std::min({slots, VARS.ld(), VARNAME.size(), CAPSNAME.size()}));

    ask_number_of_cases();

    if (!file.open(DATANAME)) return read_error(0);
    file.skip_byte_order_mark();
    std::string first;
    switch (file.next(first)) {
        case TextFileReader::Line::ok:
            break;
        case TextFileReader::Line::end:
            return end_of_file(0);
        case TextFileReader::Line::error:
            return read_error(0);
    }
    if (first.size() > HEADER_LENGTH) first.resize(HEADER_LENGTH);
    bool has_count_line = count_line(first);
    if (!has_count_line) {
        if (!file.rewind()) return read_error(0);
        if (!ask_number_of_variables()) return;
    }
    if (NVARS < 0) NVARS = 0;

    // More variables than slots: the first ones are read.
    if (NVARS > slots) {
        io.window_log(" Request exceeds maximum possible for this version of " + fmt_int(slots, 3) + " IVs");
        io.window_log(" The first " + fmt_int(slots, 3) + " will be read in and others ignored");
        NVARS = slots;
    }
    io.log(" Reading " + fmt_int(NVARS, 2) + " variables.");

    // A trial read of the first case tells a line of names from a case.
    std::vector<double> rec;
    FreeRecord trial = read_free_record(file, ids + NVARS, rec);
    if (trial == FreeRecord::end) return end_of_file(0);
    if (trial == FreeRecord::cut_short) {
        incomplete_case();
        return end_of_file(0);
    }
    if (trial == FreeRecord::io_error || trial == FreeRecord::bad_comma) return read_error(0);

    std::string skipped;
    if (!file.rewind()) return read_error(0);
    if (count_known && file.next(skipped) != TextFileReader::Line::ok) return read_error(0);

    std::int32_t last_id = -99;
    if (trial == FreeRecord::ok) {
        // No header line.
        if (!rel) {
            std::int32_t id = whole_number(rec[0]);
            if (id < 1 || id > MAXID_CAPACITY) {
                if (id > MAXID_CAPACITY) ids_too_large();
                set_error(IERR);
                READSTATUS = READ_BAD_FIRST_ID;
                NCASES = 0;
                return finish();
            }
            last_id = id;
        }
        NGROUPS = 1;
        HASNAMES = false;
        // No names in the file: Var001, Var002, ...
        for (int k = 1; k <= NVARS; ++k) set_name(k, generated_name(k));
        NNAMES = NVARS;
        set_keys();
    } else {
        // A line of names.
        HASNAMES = true;
        std::string header;
        if (file.next(header) != TextFileReader::Line::ok) return read_error(0);
        if (header.size() > HEADER_LENGTH) header.resize(HEADER_LENGTH);
        names_from_header(header);
        set_keys();
        io.window(" Reading in data...");
        NGROUPS = 0;
    }
    read_cases(last_id);
}

void Reader::ask_number_of_cases() {
    // The number of cases to read at most.
    if (SKIPCASES) {
        NCASES = MAXCASES;
        return;
    }
    io.window(" Enter number of cases if known; if not, enter <CR>");
    NCASES = MAXCASES;
    std::int32_t answer = 0;
    io.prompt(" ? ");
    std::string typed = fixed_text(io.read_line(), ANSWER_LENGTH);
    io.log(" ? " + typed);
    READINT(io, answer, typed);
    if (answer > 0) {
        NCASES = answer;
        capacity_limited = false;
    }
    if (NCASES > MAXCASES) {
        io.log_window(" Too many for this version, which can only read " + fmt_int(MAXCASES, 5) + " cases.");
        io.window(" Press <CR> to read in only that many cases; or cntl-c");
        // The Enter asked for is taken here, so that it does not answer the next question.
        (void)io.read_line();
        NCASES = MAXCASES;
    }
}

bool Reader::count_line(const std::string& first) {
    // A count line: "$NVAR:" and the count in columns 7 to 9.
    if (first.substr(0, 6) != "$NVAR:") return false;
    std::string field = first.size() > 6 ? first.substr(6, 3) : std::string();
    std::int32_t count = 0;
    // A count of no values (or fewer) cannot describe a case.
    if (parse_int(field, count) && count >= 1) {
        NVARS = count;
        count_known = true;
    } else {
        ERRMESS(io, 184, IERR);
    }
    return true;
}

bool Reader::ask_number_of_variables() {
    // No count line: the user gives the number of variables.
    if (SKIPCASES) io.log_window(" Note that number of variables was not written to file.");
    io.window(" Number of variables to read in?");
    io.prompt(" ? ");
    std::int32_t answer = 0;
    READINT(io, answer, fixed_text(io.read_line(), ANSWER_LENGTH));
    NVARS = answer;
    if (NVARS <= 0) {
        READSTATUS = READ_NO_VARIABLE_COUNT;
        set_error(IERR);
        NCASES = 0;
        finish();
        return false;
    }
    return true;
}

void Reader::names_from_header(const std::string& h) {
    // T: the last non-blank position (a TAB counts as a character here).
    const int T = trimmed_length(h, static_cast<int>(h.size()));
    auto at = [&](int p) { return char_at(h, p); };

    // The id headings: each ends before the first blank or TAB after its start.
    int start = 1;
    bool complete = true;
    for (int n = 1; n <= ids && complete; ++n) {
        int p = start + 1;
        while (p <= T && !is_separator(at(p))) ++p;
        while (p <= T && is_separator(at(p))) ++p;
        if (p > T) complete = false;
        start = p;
    }
    NNAMES = NVARS;
    if (!complete) {
        ERRMESS(io, 71);
        io.window_log(" Variable names may be corrupted or lost.");
        for (int k = 1; k <= NVARS; ++k) set_name(k, var_name(k));
        return;
    }
    int k = 1;
    for (; k <= NVARS; ++k) {
        int end = start;
        while (end <= T && !is_separator(at(end))) ++end;
        set_name(k, h.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start)));
        int p = end;
        while (p <= T && is_separator(at(p))) ++p;
        if (p > T) break;
        start = p;
    }
    if (k < NVARS) {
        ERRMESS(io, 71);
        for (int j = k + 1; j <= NVARS; ++j) set_name(j, var_name(j));
    }
}

void Reader::read_cases(std::int32_t last_id) {
    // The cases, one row each.
    IERR = false;
    NREADMISSING = 0;
    const bool idprob_in = IDPROB;
    int capacity = std::min(MAXCASES, VARS.ncd());
    capacity = std::min(capacity, rel ? std::min(EGO.size(), ALTER.size()) : GPID.size());
    const int attempts = std::max(0, std::min(NCASES, capacity));
    bool warned_id = false, warned_large = false, warned_diagonal = false;
    std::vector<double> rec;
    int K = 0;
    for (int I = 1; I <= attempts; ++I) {
        ++K;
        FreeRecord r = read_free_record(file, ids + NVARS, rec);
        if (r == FreeRecord::end) return end_of_file(K - 1);
        if (r == FreeRecord::cut_short) {
            incomplete_case();
            return end_of_file(K - 1);
        }
        if (r != FreeRecord::ok) return read_error(K - 1);

        std::int32_t unit = 0;
        if (!rel) {
            std::int32_t id = whole_number(rec[0]);
            if (id <= 0) {
                --K;
                if (!warned_id) ERRMESS(io, 198, IERR);
                warned_id = true;
                continue;
            }
            if (id > MAXID_CAPACITY) {
                // The group numbering keeps one entry per id: such an id has none.
                --K;
                if (!warned_large) ids_too_large();
                warned_large = true;
                set_error(IERR);
                continue;
            }
            GPID(K) = id;
        } else {
            std::int32_t e = whole_number(rec[0]), a = whole_number(rec[1]);
            if (e < 1 || a < 1 || e > MAXGROUPS || a > MAXGROUPS) {
                // No unit stands behind such a number: the record is not stored.
                out_of_range_seen = true;
                --K;
                if (!idprob_in) {
                    if (!IERR) ERRMESS(io, (e > MAXGROUPS || a > MAXGROUPS) ? 40 : 41);
                    set_error(IERR);
                }
                continue;
            }
            EGO(K) = e;
            ALTER(K) = a;
            if (e == a) unit = e;
        }
        // A value that is no finite number, or too large, is stored as missing.
        for (int k = 1; k <= NVARS; ++k)
            VARS(k, K) = value_as_read(rec[static_cast<std::size_t>(ids + k - 1)], NREADMISSING);
        if (unit > 0) {
            DIAGFLAG = true;
            if (!warned_diagonal) io.window_log(" Diagonals included; they will be removed for most analyses.");
            warned_diagonal = true;
            if (unit <= DIAGS.ld())
                for (int k = 1; k <= std::min(NVARS, DIAGS.ncd()); ++k) DIAGS(unit, k) = VARS(k, K);
        }
        if (I % 50 == 2) io.prompt("/");
        if (I % 50 == 27) io.prompt("\\");
        if (!rel && GPID(K) != last_id) {
            ++NGROUPS;
            last_id = GPID(K);
        }
    }
    // Every requested case read. When the cases stopped at the
    // capacity, a file holding more is said so.
    if (capacity_limited && attempts == MAXCASES && more_data(file))
        io.log_window(" Too many for this version, which can only read " + fmt_int(MAXCASES, 5) + " cases.");
    if (!rel && NGROUPS > MAXGROUPS) ERRMESS(io, 138, IERR);
    io.window(" ");
    io.window(" ");
    NCASES = K;
    finish();
}

}  // namespace

void GETDATA(Io& io, FileSystem& fs, GetDataArgs& args) {
    Reader r(io, fs, args);
    r.run();
    args = r;
}

void report_read_error_place(Io& io, const ReadErrorPlace& place) {
    if (place.line <= 0) {
        io.window_log(" The file could not be opened.");
        return;
    }
    constexpr std::size_t shown_length = 60;
    std::string shown;
    for (char c : std::string_view(place.text).substr(0, shown_length))
        shown.push_back(c == ' ' || c == '\t' ? ' ' : is_printable(c) ? c : '?');
    if (place.text.size() > shown_length) shown += "...";
    io.window_log(" Line " + free_num(static_cast<long long>(place.line)) + ": " + shown);
}

}  // namespace quor
