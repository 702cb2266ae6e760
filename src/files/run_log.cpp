/*
 * Builds file names and log headers from a clock reading, and opens output files under those
 * names. The names have fixed columns, so a clash number can be written over the end of the time
 * without changing the length. Both openers count k up from 0, where 0 means the plain name, until
 * a name is free or an error ends the search. The run log's sink goes to io before its header is
 * logged, while the other opener hands its sink and name back to the caller.
 */
#include "files/run_log.h"

#include "console/messages.h"
#include "files/text_file.h"
#include "platform/number_text.h"

namespace quor {

namespace {

constexpr const char* MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Five digits fill columns 21 to 25 of a run log name: minutes, blank and marker. A sixth would
// overwrite the dash after the hour.
constexpr int MAX_CLASH = 99999;
// Where the clash number ends: the second letter of "AM"/"PM".
constexpr int LOG_CLASH_COLUMN = 25;
constexpr int STAMP_CLASH_COLUMN = 29;
constexpr const char* TOO_MANY = " Too many current files with this name!";

std::string month_of(const ClockReading& at) {
    // A month outside 1..12 becomes January, which keeps the table index in range.
    int m = at.month >= 1 && at.month <= 12 ? at.month : 1;
    return MONTHS[m - 1];
}

std::string two_digits(int v) {
    // The second remainder brings negative values into 0..99: -1 gives 99, and 105 gives "05".
    v = ((v % 100) + 100) % 100;
    return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
}

// The hour on a 12-hour clock (0 in the hour after midnight, 12 at noon) and "AM"/"PM".
void clock12(int hour, int& h, std::string& marker) {
    if (hour >= 13) {
        h = hour - 12;
        marker = "PM";
    } else if (hour == 12) {
        h = 12;
        marker = "PM";
    } else {
        h = hour;
        marker = "AM";
    }
}

// "--- 2-05 PM": the time part shared by both kinds of name.
std::string stamp_time(const ClockReading& at) {
    int h;
    std::string marker;
    clock12(at.hour, h, marker);
    // The hour takes two columns even below 10; the clash columns count on that width.
    return "---" + fmt_int(h, 2) + "-" + two_digits(at.minute) + " " + marker;
}

}  // namespace

std::string stamp_date(const ClockReading& at) {
    return two_digits(at.day) + "-" + month_of(at) + "-" + two_digits(at.year2());
}

std::string run_log_name(std::string_view root, const ClockReading& at) {
    return pad_right(root, 4) + " " + stamp_date(at) + stamp_time(at) + ".log";
}

std::string stamped_name(std::string_view root, std::string_view ext, const ClockReading& at) {
    return pad_right(root, 8) + " " + stamp_date(at) + stamp_time(at) + "." + pad_right(ext, 3);
}

std::string clash_name(const std::string& name, int column, int k) {
    std::string digits = std::to_string(k);
    std::string out = name;
    int start = column - static_cast<int>(digits.size());
    // A number that would not fit inside the name leaves it unchanged. With column 25 and k = 12,
    // start is 23, so "PM" becomes "12".
    if (start < 0 || column > static_cast<int>(out.size())) return out;
    out.replace(static_cast<std::size_t>(start), digits.size(), digits);
    return out;
}

std::string log_header_title(std::string_view root) { return ff(" Logfile for ", root, " program."); }

std::string log_header_date(const ClockReading& at) {
    return " DATE :  " + month_of(at) + " " + two_digits(at.day) + ", 20" + two_digits(at.year2());
}

std::string log_header_time(const ClockReading& at) {
    int h;
    std::string marker;
    clock12(at.hour, h, marker);
    return " TIME :      " + fmt_int(h, 2) + ":" + two_digits(at.minute) + marker;
}

void OPENLOG(Io& io, FileSystem& fs, Clock& clock, std::string_view ROOT, bool& IERR) {
    // One reading serves both name and header, so they agree even if the minute changes meanwhile.
    ClockReading at = clock.now();
    std::string base = run_log_name(ROOT, at);
    // A log of an earlier run started in the same minute keeps its name and
    // contents: the new log takes the next free name, created in one step.
    for (int k = 0; k <= MAX_CLASH; ++k) {
        std::string name = k == 0 ? base : clash_name(base, LOG_CLASH_COLUMN, k);
        CreateResult result;
        std::unique_ptr<FileLineSink> sink = create_new_sink(fs, name, result);
        if (result == CreateResult::exists) continue;
        // Only a taken name is worth another number; any other failure ends the search with
        // message 185.
        if (!sink) break;
        io.open_log(std::move(sink));
        IERR = false;
        io.log(log_header_title(ROOT));
        io.log(log_header_date(at));
        io.log(log_header_time(at));
        return;
    }
    ERRMESS(io, 185, IERR);
}

int OPENNONLOG(Io& io, FileSystem& fs, Clock& clock, std::string_view ROOT, std::string_view EXT,
               std::unique_ptr<TextSink>& UNIT, std::string& LOGNAME, bool OPENIT, bool UNIQUE) {
    std::string base = stamped_name(ROOT, EXT, clock.now());
    LOGNAME = base;
    // Without UNIQUE no clash is looked for, and opening empties a file that already has this
    // name.
    if (!UNIQUE) {
        if (!OPENIT) return 0;
        std::unique_ptr<WriteFile> file = fs.create_or_truncate(LOGNAME);
        if (!file) {
            unable_to_save(io, fs.last_error());
            return -1;
        }
        UNIT = std::make_unique<FileLineSink>(std::move(file));
        return 0;
    }
    for (int k = 0; k <= MAX_CLASH; ++k) {
        LOGNAME = k == 0 ? base : clash_name(base, STAMP_CLASH_COLUMN, k);
        PathState state = fs.state(LOGNAME);
        if (state == PathState::unknown) {
            ERRMESS(io, 189);
            return -1;
        }
        if (state != PathState::absent) continue;
        // The name was free when tested, but nothing is created here to hold it.
        if (!OPENIT) return 0;
        // Created only if still absent, so that no file is ever written over.
        CreateResult result;
        std::unique_ptr<FileLineSink> sink = create_new_sink(fs, LOGNAME, result);
        // The name was taken between the test and the creation, so the search goes on.
        if (result == CreateResult::exists) continue;
        if (!sink) {
            unable_to_save(io, fs.last_error());
            return -1;
        }
        UNIT = std::move(sink);
        return 0;
    }
    io.window_log(TOO_MANY);
    return -1;
}

}  // namespace quor
