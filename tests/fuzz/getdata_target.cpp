// Fuzz target: the data-file reader, the bytes of the input as the file.
//
// QUOR_GETDATA_PROFILE picks one of the reader's callers: its capacities, its
// layout, whether it asks for the number of cases, and the arrays it hands
// over, sized as that caller sizes them. The typed answers are fixed: Enter
// for the number of cases, a small number of variables when the file has no
// count line.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/mat.h"
#include "files/data_reader.h"
#include "files/read_values.h"
#include "fuzz_file.h"
#include "platform/console_window.h"
#include "platform/io.h"
#include "platform/tone.h"

namespace quor::fuzzing {
namespace {

struct Profile {
    int MAXCASES, MAXVARS, MAXGROUPS, LAYOUT;
    bool SKIPCASES;
    const char* typed;
};

enum ProfileName { main_load, relation, aggregate_restore, case_restore };
constexpr Profile kProfiles[] = {
    // The data file of the data-file dialogue.
    {6000, 28, 2400, 6, false, "\n3\n"},
    // A relation file after RELATE, on a loaded file of 5 units.
    {25, 10, 5, 7, false, "\n2\n"},
    // The saved group data reloaded by RESTORE.
    {2400, 28, 2400, 6, true, "3\n"},
    // The case data reloaded by RESTORE.
    {6000, 28, 2400, 6, true, "3\n"},
};
constexpr Profile kProfile = kProfiles[QUOR_GETDATA_PROFILE];
constexpr bool kRelation = kProfile.LAYOUT == 7;
constexpr std::int32_t kMark = -7777;
constexpr double kValueMark = -5.5e55;

struct Arrays {
    Vec<std::int32_t> gpid{kRelation ? 0 : kProfile.MAXCASES, kMark};
    Vec<std::int32_t> ego{kRelation ? kProfile.MAXCASES : 0, kMark};
    Vec<std::int32_t> alter{kRelation ? kProfile.MAXCASES : 0, kMark};
    Mat<double> vars{kProfile.MAXVARS, kProfile.MAXCASES};
    Mat<double> diags{kRelation ? kProfile.MAXGROUPS : 0, kRelation ? kProfile.MAXVARS : 0};
    std::vector<std::string> varname = std::vector<std::string>(kProfile.MAXVARS, std::string(60, ' '));
    std::vector<std::string> capsname = std::vector<std::string>(kProfile.MAXVARS, std::string(60, ' '));
    Arrays() { vars.fill(kValueMark); }
    // Back to the marks of a fresh set (copied in bulk: the fuzzer counts
    // every comparison of a loop of its own, which would dwarf the reader).
    void reset(const Arrays& fresh) {
        copy(gpid, fresh.gpid);
        copy(ego, fresh.ego);
        copy(alter, fresh.alter);
        copy(vars, fresh.vars);
        copy(diags, fresh.diags);
        varname = fresh.varname;
        capsname = fresh.capsname;
    }
    template <class M>
    static void copy(M& to, const M& from) {
        std::memcpy(static_cast<void*>(to.data()), from.data(), block_bytes(from));
    }
    template <class T>
    static std::size_t block_bytes(const Vec<T>& v) { return sizeof(T) * static_cast<std::size_t>(v.size()); }
    static std::size_t block_bytes(const Mat<double>& m) {
        return sizeof(double) * static_cast<std::size_t>(m.ld()) * static_cast<std::size_t>(m.ncd());
    }
};

// The reader's arguments for the arrays, its outputs marked so that those a
// read does not reach show.
GetDataArgs args_for(Arrays& a, const std::string& name) {
    GetDataArgs o;
    o.DATANAME = name;
    o.LAYOUT = kProfile.LAYOUT;
    o.SKIPCASES = kProfile.SKIPCASES;
    o.MAXCASES = kProfile.MAXCASES;
    o.MAXVARS = kProfile.MAXVARS;
    o.MAXGROUPS = kProfile.MAXGROUPS;
    o.NCASES = -1;
    o.NNAMES = -1;
    o.NGROUPS = -1;
    o.READSTATUS = 77;
    o.GPID = a.gpid;
    o.EGO = a.ego;
    o.ALTER = a.alter;
    o.VARS = a.vars;
    o.VARNAME = vec_ref(a.varname);
    o.CAPSNAME = vec_ref(a.capsname);
    o.DIAGS = a.diags;
    return o;
}

void check_rows(const Arrays& a, const GetDataArgs& o) {
    for (int i = 1; i <= o.NCASES; ++i) {
        if (kRelation) {
            expect(a.ego(i) >= 1 && a.ego(i) <= kProfile.MAXGROUPS, "a stored first unit lies among the units");
            expect(a.alter(i) >= 1 && a.alter(i) <= kProfile.MAXGROUPS, "a stored second unit lies among the units");
        } else {
            expect(a.gpid(i) >= 1 && a.gpid(i) <= 9999, "a stored group id lies in 1..9999");
        }
        for (int k = 1; k <= o.NVARS; ++k)
            expect(value_in_bound(a.vars(k, i)), "a stored value is a finite number below 1e150 in size");
    }
    // Rows after the last stored one are untouched.
    if (o.NCASES < kProfile.MAXCASES) {
        const int next = o.NCASES + 1;
        expect((kRelation ? a.ego(next) : a.gpid(next)) == kMark, "the row after the last is untouched");
        for (int k = 1; k <= kProfile.MAXVARS; ++k)
            expect(a.vars(k, next) == kValueMark, "the values after the last row are untouched");
    }
}

void check(const Arrays& a, const GetDataArgs& o) {
    const int slots = kRelation ? kProfile.MAXVARS : kProfile.MAXVARS - 3;
    const int s = o.READSTATUS;
    expect(s == 77 || s == READ_NO_VARIABLE_COUNT || s == READ_END_OF_FILE || s == READ_ERROR ||
               s == READ_BAD_FIRST_ID,
           "the read status is one of the known values");
    expect(o.NCASES >= 0 && o.NCASES <= kProfile.MAXCASES, "the cases read lie within the capacity");
    if (s == READ_NO_VARIABLE_COUNT || s == READ_ERROR || s == READ_BAD_FIRST_ID)
        expect(o.IERR, "a failed read sets the error flag");
    if (s == READ_NO_VARIABLE_COUNT || s == READ_BAD_FIRST_ID) {
        expect(o.NCASES == 0, "a refused file stores no case");
        check_rows(a, o);
        return;
    }
    expect(o.NVARS >= 0 && o.NVARS <= slots, "the variables read fit the slots");
    if (!kRelation && o.NCASES > 0) expect(o.NGROUPS >= 1 && o.NGROUPS <= o.NCASES, "groups are runs of cases");
    if (o.NCASES > 0)
        for (int k = 0; k < o.NVARS; ++k) {
            expect(a.varname[static_cast<std::size_t>(k)].size() == 60, "a name has 60 characters");
            expect(a.capsname[static_cast<std::size_t>(k)].size() >= 8, "a key has its 8 characters");
        }
    check_rows(a, o);
}

}  // namespace
}  // namespace quor::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quor;
    using namespace quor::fuzzing;
    const std::string& name = fuzz_file().hold(data, size);
    StringConsole console(kProfile.typed);
    SilentTone tone;
    Io io(console, tone);
    std::string log;
    io.open_log(std::make_unique<StringSink>(&log));

    // Allocated once: the capacities are large, the inputs many.
    static const Arrays fresh;
    static Arrays a;
    a.reset(fresh);
    GetDataArgs o = args_for(a, name);
    GETDATA(io, fuzz_file().fs(), o);
    check(a, o);
    if (o.READSTATUS == READ_ERROR) {
        // The file opened: the place is a line of it.
        expect(o.PLACE.line >= 1, "a read error names its line");
        report_read_error_place(io, o.PLACE);
    }
    return 0;
}
