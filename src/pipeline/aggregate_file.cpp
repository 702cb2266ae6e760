#include "pipeline/aggregate_file.h"

#include <algorithm>

#include "files/data_writer.h"
#include "files/file_names.h"
#include "platform/files.h"
#include "platform/number_text.h"

namespace quor {

void note_loaded_file(Run& r, FileSystem& fs, const std::string& name) {
    const std::string n = trim_name(name);
    const std::string plain = plain_name(n);
    auto& names = r.record.LOADEDNAMES;
    if (std::find(names.begin(), names.end(), plain) == names.end()) names.push_back(plain);
    if (const std::optional<FileIdentity> id = fs.identity(n)) {
        auto& files = r.record.LOADEDFILES;
        if (std::find(files.begin(), files.end(), *id) == files.end()) files.push_back(*id);
    }
}

bool loaded_in_run(const Run& r, FileSystem& fs, const std::string& name) {
    const std::string n = trim_name(name);
    // The file itself, by whatever name or link it was loaded.
    if (const std::optional<FileIdentity> id = fs.identity(n)) {
        const auto& files = r.record.LOADEDFILES;
        if (std::find(files.begin(), files.end(), *id) != files.end()) return true;
    }
    // A name loaded stays taken, also when its file is gone or was replaced.
    const std::string plain = plain_name(n);
    const auto& names = r.record.LOADEDNAMES;
    return std::find(names.begin(), names.end(), plain) != names.end();
}

namespace {

// `name` with "-n" before the extension of its own last component.
std::string numbered(const std::string& name, int n) {
    const std::size_t slash = name.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot < base) dot = name.size();
    return name.substr(0, dot) + "-" + std::to_string(n) + name.substr(dot);
}

// The file loaded as data in this run that saving to `name` would write
// over: `name` itself, or the backup copy the save makes of the file there;
// empty when there is none.
std::string loaded_file_hit(StepContext& s, const std::string& name) {
    FileSystem& fs = s.platform.files;
    if (loaded_in_run(s.run, fs, name)) return name;
    if (fs.state(name) == PathState::file) {
        const std::string backup = backup_file_name(name);
        if (loaded_in_run(s.run, fs, backup)) return backup;
    }
    return "";
}

}  // namespace

std::string free_output_name(StepContext& s, const std::string& plain, const std::string& what) {
    const std::string hit = loaded_file_hit(s, plain);
    if (hit.empty()) return plain;
    // A numbered name is taken only where nothing stands, so its save makes
    // no backup copy.
    for (int n = 1; n <= 999; ++n) {
        const std::string other = numbered(plain, n);
        if (loaded_in_run(s.run, s.platform.files, other) || s.platform.files.state(other) != PathState::absent)
            continue;
        s.io.log_window(ff(hit, " was loaded as data in this run and is not written over;"));
        s.io.log_window(ff(what, " go to ", other));
        return other;
    }
    s.io.log_window(ff(hit, " was loaded as data in this run and is not written over."));
    return "";
}

void write_aggregate_file(StepContext& s, VecRef<const bool> SAVEME) {
    Run& r = s.run;
    const std::string name = free_output_name(s, aggregate_file_name(r.data.FILENAME), "the aggregate data");
    if (name.empty()) {
        r.IERR = true;
        return;
    }
    // The units with their sizes, under the names of the unit data.
    SaveFileArgs a;
    a.FILENAME = name;
    a.NG = r.data.NUNITS;
    a.V = r.file.NVAR2;
    a.GPID = r.data.GPID2;
    a.VARS = r.data.VARS2;
    a.SAVEME = SAVEME;
    a.WITHSIZE = true;
    a.GPSIZE = r.data.GPSIZE;
    a.HASNAMES = r.data.HASNAMES;
    a.VARNAME = vec_ref(r.data.VAR2NAME);
    a.IERR = false;
    SAVEFILE(s.io, s.platform.files, a);
    r.IERR = a.IERR;
    // A file that was not written names nothing.
    if (r.IERR) return;
    r.data.AGGNAME = name;
    r.data.AGGSOURCE = trim_name(r.data.FILENAME);
    r.data.AGGCASES = r.data.AGGSOURCE;
}

}  // namespace quor
