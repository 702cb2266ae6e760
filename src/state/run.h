// All state of one run of QUOR, grouped by how long each value lives and,
// among the values of the whole run, by what it means:
//
//   fixed      parameters set at start-up that no command changes
//   window     the window's size and configuration: read at start-up, written
//              again by the graph steps
//   settings   what the user sets: numbers, option switches, the difference
//              kind of distance; for the whole run
//   requests   requests that outlive their line (DISTREQ, CORRREQ, PERMDIST):
//              each stands until its step has run or a later line takes it
//              back
//   record     what the run has done and is doing (HAVEOUT, REPLOTOK,
//              COLLAPSEAUTO, STEPNAME, ...), for the whole run
//   file       the state of one data file, fresh each time the data-file
//              question is asked (at start, after FILE, after a failed load)
//   line       the requests of one command line, fresh before it is matched
//   data       the data of the loaded file, replaced by the next load
//   pairs      the pair matrices over units, sized at load
//   on_demand  structures allocated on demand and released again
//   relations  the relational data read by RELATE
//   model      the model step's choices and results, kept from one model
//              step to the next
//   graph      the graph lines kept for later graphs
//   slices     the time variable and the time slices
//   results    the results file
//
// Each member's default value is its value at the start of its life, so a
// reset assigns a fresh group (file = {}) and cannot miss a member; where a
// group starts the run other than it starts each later life, Run's member
// says so (file: CARTSEL is off until the first data-file question). A value
// goes into the group whose life it has, and among the run-long groups into
// the one of its meaning: DISTREQ and CORRREQ are requests but outlive the
// line, so they are standing requests, not line requests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/mat.h"
#include "core/missing_value.h"
#include "platform/file_system.h"
#include "platform/io.h"
#include "platform/window_config.h"
#include "stats/analysis_menu.h"

namespace quor {

// Capacities of the run.
constexpr int MAXCASES_RUN = 6000;   // cases
constexpr int MAXVARS_RUN = 28;      // variables per case or unit
constexpr int MAXUNITS = 2400;       // groups (units)
constexpr int MAXID = 9999;          // highest group id
constexpr int MAXKEYS = 125;         // slots of the keyword table
constexpr int NKEYWORDS = 118;       // command keywords in it
constexpr int BIGBUFFER_LEN = 1055;  // characters of a command line
constexpr int NAME_LEN = 60;         // characters of a variable name
constexpr int MAXLINEPTS = 1500;     // points of a graph line
constexpr int NLINES_KEPT = 6;       // rows of SAVE_LINE (row 6 the current curve)
constexpr int MAXREGRUNS = 100;      // regressions between two WIPEs
// Columns of a model's design: the chosen variables (all but the dependent
// one), the constant, the response and the parameter column.
constexpr int MAXDESIGNCOLS = MAXVARS_RUN + 2;
constexpr int MAXPERM_RUN = 1000;    // permutations of a permutation test

// The distance types and correlation modes.
enum DistType : int {
    DIST_NONE = 0,
    DIST_FLAT = 1,
    DIST_GEO = 2,
    DIST_DIFF = 3,
    DIST_OUT = 4,
    DIST_HAMMING = 5,
    DIST_CARTESIAN = 6,
};
enum CorrMode : int {
    CORR_NONE = 0,
    CORR_SINGLE = 1,
    CORR_MULTIPLE = 2,
};

// Blank-padded names: n slots of len characters.
inline std::vector<std::string> blank_names(int n, int len) {
    return std::vector<std::string>(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(len), ' '));
}

// Set at start-up; no command changes them.
struct FixedParameters {
    // The version is a single-precision constant widened.
    double VERSION = static_cast<double>(1.29f);
    std::string LOGROOT = "QUOR";
    int NKEYS = NKEYWORDS;
    bool ABBREV = true;
    int NABBR = 5;
    int NAMELEN = 60;
    std::string DIVCHAR = " ";  // the separators of a command line, one per character
    int NDIV = 1;
    std::string LISTDIVCHAR = " ,";  // the separators of a typed line of variable names
    int NLISTDIV = 2;
    int LISTMAXLEN = 8;
    bool BYWORDS = true;
    int MAXITER = 30;
    double LIMIT = 100.0;
    int STARTMETHOD = 1;
    bool OWNLOGIT = true;
    bool INTERCEPT = true;
    bool FIXEDEFFECTS = false;
    bool NCOLPLUS = false;
    bool MENUTLINE = true;  // the analysis menu shows its line "(T) DIFFERENCE of Two odds"
    double MISSING = MISSING_VALUE;
    int NPTS = 0;  // distance bins of the smoothed curve, from the window's width at start-up
};

// The window: its size (text rows and columns, last pixel column and row) and
// its configuration, read at start-up by the session (the four sizes stay 0
// when the query fails). The smoothing step writes MAXX, MAXY and WINCONFIG
// back after its correlation graph, which reads the window's size again for
// the first graph of the run and sets the configuration (its title among it)
// at the end of every graph; the time-slice step writes WINCONFIG back after
// its trend plot in the same way. TEXTROWS, TEXTCOLS and WINCONFIGOK stay as
// read; the text rows and columns are kept as the window reported them,
// though no step lays out text by them.
struct WindowState {
    std::int16_t TEXTROWS = 0;
    std::int16_t TEXTCOLS = 0;
    std::int16_t MAXX = 0;
    std::int16_t MAXY = 0;
    WindowConfig WINCONFIG;
    bool WINCONFIGOK = false;  // the configuration could be read, and so can be set
};

// What the user sets: the numbers, the kind of difference distance and the
// option switches. They keep their values for the whole run; where a step
// changes one, its comment says so.
struct Settings {
    // ---- numeric settings -------------------------------------------------
    double RADIUS = 5.0;
    bool PCTRADIUS = true;
    int NPERM = 1000;
    int NCOLLAPSE = 5;
    double TWINDOW = 0.0;
    double NOWHORIZON = 0.0;
    int KERNEL = 20;
    double BOXFRAC = 0.5;
    int VECMODE = 1;
    int TEXTURE = 1;

    // The difference kind of distance; unlike the other kinds it is kept
    // from one data file to the next.
    bool DIFFSEL = false;

    // ---- option switches ---------------------------------------------------
    bool CROP = false;
    bool LOCK = true;
    bool HIDE = false;
    bool CLIP = true;
    bool SPIT = false;
    bool TRIM = false;
    bool COMPACT = true;
    bool OUTLIER = true;
    bool BOX = false;
    bool UNIDPLOT = false;
    bool STAYPLOT = false;
    bool NORMALIZE = false;
    bool Z = true;
    bool CORRZ = true;
    bool MINIME = true;
    bool PCT = true;
    bool PRODUCT = false;
    bool SUPPRESS = true;
    bool STATS = false;
    bool COLLAPSE = false;  // turned off by the model step when merging lacks the distances it needs
    bool AUTO = true;
    bool DIRECTORY = false;
    bool BOTH = false;
    bool EMPTY = false;
    bool DUMP = false;
    bool DEBUGDO = false;  // turned off by the field-effect step once its slices have run
    bool DEBUGPERM = false;
    bool DEBUGCORR = false;
    bool DEBUGDIST = false;
    bool DEBUGREG = false;
    bool SELF = true;
    bool RETAIN = true;
    bool SUMMARY = true;
    bool SLOW = false;
    bool RUSH = false;
    bool ATONCE = false;
    bool NOSHOW = false;
};

// Requests that outlive the line that made them: each stands until its step
// has run, or until a later line takes it back.
struct StandingRequests {
    bool DISTREQ = false;   // the distances; cleared by the distance step
    bool CORRREQ = false;   // the correlation function; cleared by the correlation step
    bool PERMDIST = false;  // the permutations restricted by distance (PERMUTE DIST)
};

// What the run has done, and what it is doing: the kinds of pairs and the
// results ready to be used again, the values a command derived from the
// settings for the steps it runs, the step running and the layout of the
// file being read, and every file read.
struct RunRecord {
    bool HAVEOUT = false;           // the relation distances are computed
    bool HAVESOCIAL = false;        // the social distances are computed
    bool REPLOTOK = false;          // a permutation test left spreads to draw again
    bool CUTOUTLIERS = false;       // OUTLIER as it stood when model 3 was last chosen
    bool COLLAPSEAUTO = false;      // AUTO as COLLAPSE took it
    std::string STEPNAME = "Main";  // the step running, for the messages; 20 characters at most
    int LAYOUT = 6;                 // the file layout: 7 while RELATE reads relations, else 6
    // Every data or relational file read in this run, never written over:
    // the names it was read by, in plain form (platform/files.h), and the
    // files themselves (their identities, where the file system could tell
    // them).
    std::vector<std::string> LOADEDNAMES;
    std::vector<FileIdentity> LOADEDFILES;
};

// The state of one data file.
struct FileState {
    bool REGRESULTS = false;
    bool AGGMODE = false;
    bool SOCIALDATA = false;
    bool RELLOADED = false;
    bool SIZETAKEN = false;
    bool WDECLARED = false;
    bool WEIGHT = false;
    bool LOG = false;
    bool TIMEON = false;
    bool TIMEFLAG = false;
    bool MOVE = false;
    // The kind of distance chosen last, and the metric of the social kind.
    bool GEOSEL = false;
    bool OUTSEL = false;
    bool SOCIALSEL = false;
    bool HAMMINGSEL = false;
    bool CARTSEL = true;
    // What has been computed for this file.
    bool HAVEGEO = false;
    bool HAVEDIFF = false;
    bool HAVESINGLE = false;
    bool HAVEMULT = false;
    bool HAVEDIST = false;
    bool HAVECORR = false;
    int DISTTYPE = DIST_NONE;
    int CORRMODE = CORR_NONE;
    int NVAR2 = 0;
    int NREGRUNS = 0;
    Vec<bool> DOGROUP{MAXUNITS, true};
    Vec<bool> DOGROUP2{MAXUNITS, false};
    // The rows that DIST and GAM now describe (0: none): units, or cases when
    // the pairs are taken at case level (social distances, correlations of
    // the cases). The field effect pairs them only when the two agree.
    int DISTROWS = 0;
    int GAMROWS = 0;
};

// The requests of one command line.
struct LineRequests {
    Vec<bool> COMPICK{MAXKEYS, false};  // keyword k stands on the line
    int CMDMAXLEN = 10;
    bool DOREQ = false;
    bool PERMUTEREQ = false;
    bool REGRESSREQ = false;
    bool NOWREQ = false;
    bool CREATEREQ = false;
    bool USEREQ = false;
    bool CAPTUREREQ = false;
};

// The data of the loaded file (fixed capacities). A load overwrites what it
// reads; the rest stays from the file before.
struct LoadedData {
    int NCASES = 0;
    int NVARS = 0;
    int NGROUPS = 0;
    int NUNITS = 0;
    int NCUR = 0;
    bool HASNAMES = false;
    bool NESTED = false;
    bool GROUPSMADE = false;
    int NVAR2BASE = 0;
    int NSIZENAMES = 0;
    std::string FILENAME;  // 80 characters
    std::string ROOTNAME;  // 45 characters
    std::string AGGNAME;   // 80 characters
    std::string AGGSOURCE;  // the data file whose group-level data AGGNAME holds
    std::string AGGCASES;   // the case data that go with AGGNAME: the data file, or a merging pass's copy

    Mat<double> VARS{MAXVARS_RUN, MAXCASES_RUN};  // variable index first
    std::vector<std::string> VARNAME = blank_names(MAXVARS_RUN, NAME_LEN);
    std::vector<std::string> CAPSNAME = blank_names(MAXVARS_RUN, NAME_LEN);
    Vec<std::int32_t> GPID{MAXCASES_RUN, 0};
    Vec<std::int32_t> FIXGPID{MAXCASES_RUN, 0};
    Vec<std::int32_t> EGO{MAXCASES_RUN, 0};
    Vec<std::int32_t> GPTOT{MAXUNITS, 0};
    Vec<std::int32_t> GPPTR{MAXUNITS, 0};
    Vec<std::int32_t> IDLOOKUP{MAXID, 0};

    Mat<double> VARS2{MAXVARS_RUN, MAXUNITS};  // variable index first
    std::vector<std::string> VAR2NAME = blank_names(MAXVARS_RUN, NAME_LEN);
    std::vector<std::string> CAPSNAME2 = blank_names(MAXVARS_RUN, NAME_LEN);
    Vec<std::int32_t> GPID2{MAXUNITS, 0};
    Vec<double> GPSIZE{MAXUNITS, 0.0};
};

// The pair matrices over units. A load sets their size (rows x rows, the
// declared leading dimension rows); each matrix is allocated, all zero, only
// when the first step that needs it asks for it (need), so a load allocates
// none of them and a run that never pairs units none at all.
struct PairMatrices {
    Mat<double> DIST;
    Mat<double> SAVEDIST;
    Mat<double> SAVEDIST3;
    Mat<bool> DIST_DONE;
    Mat<double> GAM;
    Mat<double> SAVEGAM;
    // The pair selector: true where the pair counts. It records only whether
    // an entry differs from 0.0, which is all that the line forms test.
    Mat<bool> MASK;
    Vec<double> VEC_NOW{MAXUNITS, 0.0};  // the per-unit values of the correlation function
    double MAXDIST = 0.0;
    Mat<double> LIST;  // the pair list, 2 x pairs, sized by the pairs listed

    // The rows (and columns) of the pair matrices; 0 before the first load.
    int rows() const { return rows_; }
    // Sets the size for n rows and allocates nothing: matrices of another
    // size are released (what they held is gone); those of this size keep
    // their values, except DIST_DONE, which is cleared. Each matrix is then
    // allocated when a step first needs it. Returns an allocation status.
    int set_rows(int n);
    // set_rows(n), and every pair matrix allocated.
    int resize(int n);
    // Allocates m, one of the pair matrices above, at the size, all zero,
    // unless it is allocated already. Returns an allocation status.
    template <class T>
    int need(Mat<T>& m) {
        if (m.allocated()) return ALLOC_OK;
        return m.allocate(rows_, rows_);
    }

private:
    int rows_ = 0;
};

// Structures allocated on demand.
struct OnDemand {
    Mat<double> WGHT;       // pair weights
    Mat<double> VRNC_PERM;  // spreads of the permutation test
    // What REPLOT draws of VRNC_PERM: its rows 1..VRNC_ROWS, each titled and
    // marked as the test that filled them drew it, whatever was chosen since.
    int VRNC_ROWS = 0;
    std::vector<std::string> VRNC_NAMES;
    std::vector<double> VRNC_OBSERVED;
};

// Relational data read by RELATE.
struct RelationalData {
    Mat<double> RELAT_VARS;      // 10 x NGROUPS^2
    Vec<std::int32_t> RELEGO;    // NGROUPS^2
    Vec<std::int32_t> RELALTER;  // NGROUPS^2
    Mat<double> DIAGS;           // NGROUPS x 10: the self-pair of each unit
    std::vector<std::string> RELVARNAME = blank_names(10, NAME_LEN);
    std::vector<std::string> RELCAPSNAME = blank_names(10, NAME_LEN);
    int NREL = 0;
    int NRELVARS = 0;
    std::string RELFILENAME;  // 80 characters
};

// The model step's choices and results. They live for the whole run: each
// model step replaces what the one before left, and what comes after a fit
// (merging, COLLAPSE NOW, the slope statistics, the permutation test, REPLOT)
// reads them.
struct ModelState {
    // The model of the analysis menu, with its switches; kept between steps.
    ModelChoice CHOICE;
    int PASSNO = 0;  // merging pass of the current model step
    // The dependent variable: its position among the case variables, whether
    // it was chosen in logged form, and the response of every case.
    int IDV = 0;
    bool LOGGED = false;
    Vec<double> DV{MAXCASES_RUN, 0.0};
    // The independent variables chosen (the permutation test marks three
    // more entries behind the case variables: the constant and its two extra
    // rows), their number and the design column count of the last fit.
    Vec<bool> IVDO{MAXVARS_RUN + 3, false};
    Vec<bool> REVERSE{MAXVARS_RUN + 3, false};
    int NPICK = 0;
    int NCOL = 0;
    // Coefficients of every unit, column J unit J: the chosen variables in
    // index order, the constant, then the design's further columns.
    Mat<double> BMAIN{MAXDESIGNCOLS, MAXUNITS};
    // The unit may still merge in the current merging pass.
    Vec<bool> DOGROUP3{MAXUNITS, true};
    // UNID[0]: units the latest fitting pass left unfitted; UNID[p]: those of
    // permutation p.
    std::vector<double> UNID = std::vector<double>(MAXPERM_RUN + 1, 0.0);
    // STAYERS[p]: the fraction of the cases that permutation p left in their
    // own unit (MISSING for a permutation that failed).
    std::vector<double> STAYERS = std::vector<double>(MAXPERM_RUN + 1, 0.0);
    // The permutation test of each coefficient row k: PNUM(k) permutations
    // gave a spread below the observed one, NSPREAD(k) gave a spread at all,
    // and PVAL(k) = PNUM(k) / NSPREAD(k) (MISSING when none did).
    Vec<double> PNUM{MAXVARS_RUN, 0.0};
    Vec<int> NSPREAD{MAXVARS_RUN, 0};
    Vec<double> PVAL{MAXVARS_RUN, 0.0};
    // The slope statistics of each coefficient row, rows 1..NSLOPES.
    Vec<double> VARIANCE{MAXVARS_RUN, 0.0};
    Vec<double> LOWBOUND{MAXVARS_RUN, 0.0};
    Vec<double> HIGHBOUND{MAXVARS_RUN, 0.0};
    Vec<double> MIDPOINT{MAXVARS_RUN, 0.0};
    std::int32_t NSLOPES = 0;
};

// The graph lines: rows 1..NSAVED of SAVE_LINE are the kept curves, row 6 the
// current one.
struct GraphLines {
    Mat<double> SAVE_LINE{NLINES_KEPT, MAXLINEPTS};  // line index first
    std::vector<std::string> SAVE_NAME = blank_names(NLINES_KEPT, 8);
    int NSAVED = 0;
    bool FIRSTGRAPH = true;  // no graph drawn yet in this run
};

// The time variable and the time slices.
struct TimeSlices {
    Vec<double> TIME{MAXCASES_RUN, 0.0};  // time of each row of the active data
    bool TIMEBYUNIT = false;              // TIME holds unit times (filled in aggregate mode)
    Vec<double> TIMES;                    // the distinct times, ascending, sized from the data
    int NTIMES = 0;
    Mat<double> TIMERESULTS;  // 5 x NTIMES: the figures of each time slice
};

// The results file, opened by the first RESULTS of the run.
struct ResultsFile {
    bool RESULTSON = false;  // records are written
    bool RESFILEOPEN = false;
    int NRESREC = 0;                    // number of the last record
    std::unique_ptr<TextSink> RESFILE;  // the file, once opened
    std::string RESFILENAME;            // its name (45 characters)
};

struct Run {
    FixedParameters fixed;
    WindowState window;
    Settings settings;
    StandingRequests requests;
    RunRecord record;
    // Both metric flags start false; each data-file question turns CARTSEL on.
    FileState file{.CARTSEL = false};
    LineRequests line;
    LoadedData data;
    PairMatrices pairs;
    OnDemand on_demand;
    RelationalData relations;
    ModelState model;
    GraphLines graph;
    TimeSlices slices;
    ResultsFile results;

    // The error flag of the command loop.
    bool IERR = false;
    // The command line as typed and the keyword table it is matched against.
    std::string BIGBUFFER = std::string(BIGBUFFER_LEN, ' ');      // 1055 characters
    std::vector<std::string> KEYTABLE = blank_names(MAXKEYS, 8);  // filled by the session

    // Gives every value its start-up value.
    void startup();
    // A fresh state for the data file whose name is asked next.
    void per_file_reset();
    // Fresh requests for the command line about to be matched.
    void per_line_reset();

    // True when keyword k stands on the current line.
    bool on(int k) const { return line.COMPICK(k); }

    // The group of type G: part<Settings>() is settings.
    template <class G>
    G& part();
    template <class G>
    const G& part() const {
        return const_cast<Run*>(this)->part<G>();
    }
};

template <class G>
G& Run::part() {
    if constexpr (std::is_same_v<G, FixedParameters>)
        return fixed;
    else if constexpr (std::is_same_v<G, WindowState>)
        return window;
    else if constexpr (std::is_same_v<G, Settings>)
        return settings;
    else if constexpr (std::is_same_v<G, StandingRequests>)
        return requests;
    else if constexpr (std::is_same_v<G, RunRecord>)
        return record;
    else if constexpr (std::is_same_v<G, FileState>)
        return file;
    else if constexpr (std::is_same_v<G, LineRequests>)
        return line;
    else if constexpr (std::is_same_v<G, LoadedData>)
        return data;
    else if constexpr (std::is_same_v<G, PairMatrices>)
        return pairs;
    else if constexpr (std::is_same_v<G, OnDemand>)
        return on_demand;
    else if constexpr (std::is_same_v<G, RelationalData>)
        return relations;
    else if constexpr (std::is_same_v<G, ModelState>)
        return model;
    else if constexpr (std::is_same_v<G, GraphLines>)
        return graph;
    else if constexpr (std::is_same_v<G, TimeSlices>)
        return slices;
    else {
        static_assert(std::is_same_v<G, ResultsFile>, "not a group of the run");
        return results;
    }
}

// The group a pointer to one of its members belongs to:
// group_of_t<decltype(&Settings::CROP)> is Settings.
template <class M>
struct group_of;
template <class G, class T>
struct group_of<T G::*> {
    using type = G;
};
template <class M>
using group_of_t = typename group_of<M>::type;

}  // namespace quor
