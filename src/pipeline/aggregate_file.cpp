#include "pipeline/aggregate_file.h"

#include <algorithm>

#include "files/data_writer.h"
#include "files/file_names.h"
#include "platform/files.h"
#include "platform/number_text.h"

namespace quor {

void note_loaded_file(Run& r, const std::string& name) {
    const std::string n = trim_name(name);
    if (!loaded_in_run(r, n)) r.record.LOADEDNAMES.push_back(n);
}

bool loaded_in_run(const Run& r, const std::string& name) {
    const std::string n = trim_name(name);
    const auto& names = r.record.LOADEDNAMES;
    return std::find(names.begin(), names.end(), n) != names.end();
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

}  // namespace

std::string free_output_name(StepContext& s, const std::string& plain, const std::string& what) {
    if (!loaded_in_run(s.run, plain)) return plain;
    for (int n = 1; n <= 999; ++n) {
        const std::string other = numbered(plain, n);
        if (loaded_in_run(s.run, other) || s.platform.files.state(other) != PathState::absent) continue;
        s.io.log_window(ff(plain, " was loaded as data in this run and is not written over;"));
        s.io.log_window(ff(what, " go to ", other));
        return other;
    }
    s.io.log_window(ff(plain, " was loaded as data in this run and is not written over."));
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
