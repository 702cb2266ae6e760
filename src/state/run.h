// All state of one run of QUOR: every setting with its start-up value, the
// data of the loaded file, the pair matrices over units and the command line.
//
// Three resets shape the settings' lives:
//   startup()        once per program start, before the run log is opened;
//   per_file_reset() each time the data-file question is asked (at start,
//                    after FILE and after every failed load);
//   per_line_reset() before each command line is matched.
// Settings that none of them names keep their values for the whole run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/text.h"
#include "core/mat.h"
#include "platform/io.h"
#include "platform/window_config.h"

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

constexpr double MISSING_VALUE = -99.0;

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

struct Run {
    Run();

    // ---- numeric settings -------------------------------------------------
    double VERSION = 0.0;
    double RADIUS = 0.0;
    bool PCTRADIUS = false;
    int NPERM = 0;
    int NCOLLAPSE = 0;
    double TWINDOW = 0.0;
    double NOWHORIZON = 0.0;
    int KERNEL = 0;
    double BOXFRAC = 0.0;
    int DISTTYPE = DIST_NONE;
    int CORRMODE = CORR_NONE;
    int VECMODE = 0;
    int TEXTURE = 0;

    // ---- choice of the distance kind --------------------------------------
    bool GEOSEL = false;
    bool DIFFSEL = false;
    bool OUTSEL = false;
    bool SOCIALSEL = false;
    bool HAMMINGSEL = false;
    bool CARTSEL = false;

    // ---- option switches ---------------------------------------------------
    bool WEIGHT = false;
    bool LOG = false;
    bool CROP = false;
    bool LOCK = false;
    bool HIDE = false;
    bool CLIP = false;
    bool SPIT = false;
    bool TRIM = false;
    bool COMPACT = false;
    bool OUTLIER = false;
    bool BOX = false;
    bool UNIDPLOT = false;
    bool STAYPLOT = false;
    bool RESULTSON = false;
    bool NORMALIZE = false;
    bool Z = false;
    bool CORRZ = false;
    bool MINIME = false;
    bool PCT = false;
    bool PRODUCT = false;
    bool SUPPRESS = false;
    bool STATS = false;
    bool COLLAPSE = false;
    bool AUTO = false;
    bool DIRECTORY = false;
    bool BOTH = false;
    bool EMPTY = false;
    bool DUMP = false;
    bool DEBUGDO = false;
    bool DEBUGPERM = false;
    bool DEBUGCORR = false;
    bool DEBUGDIST = false;
    bool DEBUGREG = false;
    bool SELF = false;
    bool RETAIN = false;
    bool SUMMARY = false;
    bool SLOW = false;
    bool RUSH = false;
    bool ATONCE = false;
    bool NOSHOW = false;
    bool TIMEON = false;
    bool MOVE = false;
    bool AGGMODE = false;

    // ---- requests for the steps after the keyword pass --------------------
    bool DOREQ = false;
    bool PERMUTEREQ = false;
    bool REGRESSREQ = false;
    bool NOWREQ = false;
    bool CREATEREQ = false;
    bool USEREQ = false;
    bool CAPTUREREQ = false;
    bool DISTREQ = false;  // cleared by the distance step, not per line
    bool CORRREQ = false;  // cleared by the correlation step, not per line
    bool PERMDIST = false;

    // ---- what the run has done ---------------------------------------------
    bool NESTED = false;
    bool RELLOADED = false;
    bool REGRESULTS = false;
    bool HAVESOCIAL = false;
    bool GROUPSMADE = false;
    bool REPLOTOK = false;
    bool SIZETAKEN = false;
    bool WDECLARED = false;
    bool CUTOUTLIERS = false;
    bool COLLAPSEAUTO = false;
    bool TIMEFLAG = false;
    bool RESFILEOPEN = false;
    bool FIRSTGRAPH = false;
    int NSAVED = 0;
    int NREGRUNS = 0;
    int NRESREC = 0;
    int NVAR2BASE = 0;
    int NSIZENAMES = 0;
    std::string STEPNAME;  // 20 characters at most

    // ---- fixed parameters handed to other subsystems -----------------------
    std::string LOGROOT;
    int NKEYS = 0;
    int DATAUNIT = 0;
    int CMDMAXLEN = 0;
    bool ABBREV = false;
    int NABBR = 0;
    int NAMELEN = 0;
    std::string DIVCHAR;  // the separators of a command line, one per character
    int NDIV = 0;
    std::string LISTDIVCHAR;  // the separators of a typed line of variable names
    int NLISTDIV = 0;
    int LISTMAXLEN = 0;
    bool BYWORDS = false;
    int MAXITER = 0;
    double LIMIT = 0.0;
    int STARTMETHOD = 0;
    bool OWNLOGIT = false;
    bool INTERCEPT = false;
    bool FIXEDEFFECTS = false;
    bool NCOLPLUS = false;
    bool PENDING = false;
    bool MENUMODE = false;
    bool MENUTLINE = false;
    std::int16_t TEXTROWS = 0;
    std::int16_t TEXTCOLS = 0;
    std::int16_t MAXX = 0;
    std::int16_t MAXY = 0;
    WindowConfig WINCONFIG;
    bool WINCONFIGOK = false;

    // ---- counts and flags shared with the other subsystems ------------------
    bool HAVEGEO = false;
    bool HAVEDIFF = false;
    bool HAVEOUT = false;
    bool HAVESINGLE = false;
    bool HAVEMULT = false;
    bool HAVEDIST = false;
    bool HAVECORR = false;
    bool SOCIALDATA = false;
    bool HASNAMES = false;
    int LAYOUT = 0;
    int MODEL = 0;
    int NCASES = 0;
    int NVARS = 0;
    int NGROUPS = 0;
    int NUNITS = 0;
    int NCUR = 0;
    int NVAR2 = 0;
    double MAXDIST = 0.0;
    double MISSING = MISSING_VALUE;
    std::string FILENAME;     // 80 characters
    std::string ROOTNAME;     // 45 characters
    std::string RELFILENAME;  // 80 characters
    std::string AGGNAME;      // 80 characters

    // The error flag of the command loop.
    bool IERR = false;

    // ---- data of the loaded file (fixed capacities) -------------------------
    Mat<double> VARS;                  // 28 x 6000, variable index first
    std::vector<std::string> VARNAME;  // 28 names of 60 characters
    std::vector<std::string> CAPSNAME;
    Vec<std::int32_t> GPID;     // 6000
    Vec<std::int32_t> FIXGPID;  // 6000
    Vec<std::int32_t> EGO;      // 6000
    Vec<std::int32_t> GPTOT;    // 2400
    Vec<std::int32_t> GPPTR;    // 2400
    Vec<std::int32_t> IDLOOKUP; // 9999

    Mat<double> VARS2;  // 28 x 2400, variable index first
    std::vector<std::string> VAR2NAME;
    std::vector<std::string> CAPSNAME2;
    Vec<std::int32_t> GPID2;  // 2400
    Vec<double> GPSIZE;       // 2400

    Vec<bool> DOGROUP;   // 2400
    Vec<bool> DOGROUP2;  // 2400

    // ---- pair matrices over units, sized at load by the number of units -----
    Mat<double> DIST;
    Mat<double> SAVEDIST;
    Mat<double> SAVEDIST3;
    Mat<bool> DIST_DONE;
    Mat<double> GAM;
    Mat<double> SAVEGAM;
    Mat<double> MASK;
    // The rows that DIST and GAM now describe (0: none): units, or cases when
    // the pairs are taken at case level (social distances, correlations of
    // the cases). The field effect pairs them only when the two agree.
    int DISTROWS = 0;
    int GAMROWS = 0;
    Vec<double> VEC_NOW;  // 2400, the per-unit values of the correlation function

    // ---- structures allocated on demand --------------------------------------
    Mat<double> WGHT;       // pair weights
    Mat<double> VRNC_PERM;  // spreads of the permutation test

    // Relational data read by RELATE.
    Mat<double> RELAT_VARS;      // 10 x NGROUPS^2
    Vec<std::int32_t> RELEGO;    // NGROUPS^2
    Vec<std::int32_t> RELALTER;  // NGROUPS^2
    Mat<double> DIAGS;           // NGROUPS x 10: the self-pair of each unit
    std::vector<std::string> RELVARNAME;   // 10 names
    std::vector<std::string> RELCAPSNAME;  // 10 keys
    int NREL = 0;
    int NRELVARS = 0;

    // ---- graph lines ----------------------------------------------------------
    Mat<double> SAVE_LINE;               // 6 x 1500, line index first
    std::vector<std::string> SAVE_NAME;  // 6 names of 8 characters

    // ---- the field effect, its curve and the time slices ----------------------
    int NPTS = 0;              // distance bins of the smoothed curve, fixed at start-up
    Mat<double> LIST;          // the pair list, 2 x pairs, sized by the pairs listed
    Vec<double> TIME;          // 6000: time of each row of the active data
    bool TIMEBYUNIT = false;   // TIME holds unit times (filled in aggregate mode)
    Vec<double> TIMES;         // the distinct times, ascending, sized from the data
    int NTIMES = 0;
    Mat<double> TIMERESULTS;   // 5 x NTIMES: the figures of each time slice
    std::unique_ptr<TextSink> RESFILE;  // the results file, once opened
    std::string RESFILENAME;            // its name (45 characters)

    // ---- the command line -----------------------------------------------------
    std::vector<std::string> KEYTABLE;  // 125 slots of 8 characters, filled by the session
    Vec<bool> COMPICK;                  // 125
    std::string BIGBUFFER;              // 1055 characters

    // Gives every setting its start-up value.
    void startup();
    // The settings of one data file, set again before its name is asked.
    void per_file_reset();
    // The requests of one command line, cleared before the line is matched.
    void per_line_reset();

    // Sizes the pair matrices for n units (declared leading dimension n),
    // reusing them when they already have that size; DIST_DONE is cleared.
    // Returns an allocation status (ALLOC_OK on success).
    int size_pair_matrices(int n);

    // True when keyword k stands on the current line.
    bool on(int k) const { return COMPICK(k); }
};

}  // namespace quor
