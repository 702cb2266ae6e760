/*
 * Turns a typed or given name into the file name a caller uses. One loop takes an answer, settles
 * its extension, checks its length and then looks for the file; an answer refused at a check sends
 * the loop round again, and the finished name is stored after it. Further helpers put a prefix
 * before the last part of a path, without looking at the file system.
 */
#include "files/file_names.h"

#include "console/text.h"
#include "files/file_copy.h"
#include "files/text_file.h"
#include "platform/files.h"
#include "platform/number_text.h"

namespace quor {

namespace {

// The default names of a log asked for with an empty answer, by LOGKIND.
std::string default_log_name(int LOGKIND) {
    if (LOGKIND == 1) return "QUOR1.LOG";
    if (LOGKIND == 2) return "QUOR2.LOG";
    return "QUOR.LOG";
}

}  // namespace

void EXTEND(Io& io, FileSystem& fs, FileNameArgs& a) {
    a.NONE = false;
    std::string ext = fixed_text(a.EXT, 3);
    std::string caps = ext;
    UPCASE(ext, caps, 3);
    // For a log only a "Y" to the append question below can set APPEND; for other extensions the
    // caller's value stands and is tested when the file exists.
    if (caps == "LOG") a.APPEND = false;

    bool ask = !a.GIVEN;
    std::string name, shortname;
    for (;;) {
        std::string answer;
        if (ask) {
            io.prompt(" > ");
            std::string typed = io.read_line();
            answer = trim_name(typed);
            io.log(" > " + answer);
            if (text_begins_with(typed, "EXIT")) {
                a.IERR = true;
                return;
            }
            if (text_begins_with(typed, "$NONE")) {
                a.NONE = true;
                return;
            }
            if (answer.empty()) {
                if (caps == "LOG") {
                    // The default log name goes back at once, without the existence check or the
                    // append question; SHORTNAME and IERR keep what they held.
                    a.FILENAME = default_log_name(a.LOGKIND);
                    return;
                }
                if (a.BLANKOK) {
                    answer = trim_name(a.FILENAME);
                } else {
                    io.window_log(" You must enter something.");
                    io.window(" Re-enter.");
                    continue;
                }
            }
        } else {
            answer = trim_name(a.FILENAME);
        }
        // A given name is tried once; if it is refused, the next round prompts, since trying the
        // same name again would repeat the refusal.
        ask = true;

        // Only the last "." counts, also when it stands in a directory part;
        // but a forced extension replaces only the file's own one, so that a
        // backup stays beside its file ("d.v2/data" -> "d.v2/data.BAK", not
        // "d.BAK" outside the folder).
        std::size_t dot = answer.rfind('.');
        if (a.FORCEEXT) {
            const std::size_t slash = answer.rfind('/');
            const bool own = dot != std::string::npos && (slash == std::string::npos || dot > slash);
            shortname = own ? answer.substr(0, dot) : answer;
            name = shortname + "." + ext;
        } else if (dot != std::string::npos) {
            // With EXT "DAT", "towns.txt" stays as it is and SHORTNAME is "towns"; a plain "towns"
            // becomes "towns.DAT" below.
            shortname = answer.substr(0, dot);
            name = answer;
        } else {
            shortname = answer;
            name = answer + "." + ext;
        }
        // A name is never cut (that would name another file): one the system
        // cannot hold is refused.
        if (static_cast<int>(name.size()) > MAX_FILE_NAME) {
            io.window_log(" File name too long; at most " + std::to_string(MAX_FILE_NAME) + " characters.");
            io.window(" Re-enter.");
            continue;
        }

        // Only PathState::file counts, so under MUSTEXIST a name in any other state, unknown
        // included, is asked for again.
        bool exists = fs.state(name) == PathState::file;
        if (a.MUSTEXIST) {
            if (exists) break;
            io.window(" Cannot find data file--re-enter using complete path.");
            io.window(" (To return to menu, enter 'EXIT' for filename.)");
            continue;
        }
        if (caps == "LOG" && exists) {
            io.window(" File already exists....Append current to old?");
            io.prompt(" ? ");
            std::string reply = trim_name(io.read_line());
            if (reply == "Y" || reply == "y") a.APPEND = true;
            break;
        }
        if (!exists) break;
        // For a name ending in ".BAK", shortname + ".BAK" is that name again and the copy would
        // run onto its own source. BAK therefore goes on to the next test, where OVERWRITE accepts
        // it without a copy.
        if ((a.APPEND || a.OVERWRITE) && caps != "BAK") {
            io.log(" Writing over existing file by that name.");
            io.log(" Original changed to .bak extension.");
            (void)COPYFILE(io, fs, name, shortname + ".BAK");
            break;
        }
        if (a.OVERWRITE) break;
        io.window(" ");
        io.window(" " + name + " ALREADY EXISTS");
        io.window(" PLEASE CHOOSE ANOTHER NAME");
    }
    a.FILENAME = name;
    a.SHORTNAME = shortname;
    a.IERR = false;
}

std::string name_beside(std::string_view data_file, std::string_view prefix) {
    const std::string name = trim_name(data_file);
    const std::size_t slash = name.rfind('/');
    // In "data/towns.dat" the slash is at 4, so base is 5 and "data/" stays in front of the
    // prefix; without a slash base is 0 and the prefix comes first.
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    return name.substr(0, base) + std::string(prefix) + name.substr(base);
}

std::string aggregate_file_name(std::string_view data_file) { return name_beside(data_file, "A"); }

std::string case_copy_file_name(std::string_view data_file) { return name_beside(data_file, "M"); }

}  // namespace quor
