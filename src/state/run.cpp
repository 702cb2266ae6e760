#include "state/run.h"

#include "core/alloc_status.h"

namespace quor {

namespace {
std::vector<std::string> blank_names(int n, int len) {
    return std::vector<std::string>(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(len), ' '));
}
}  // namespace

Run::Run()
    : VARS(MAXVARS_RUN, MAXCASES_RUN),
      VARNAME(blank_names(MAXVARS_RUN, NAME_LEN)),
      CAPSNAME(blank_names(MAXVARS_RUN, NAME_LEN)),
      GPID(MAXCASES_RUN, 0),
      FIXGPID(MAXCASES_RUN, 0),
      EGO(MAXCASES_RUN, 0),
      GPTOT(MAXUNITS, 0),
      GPPTR(MAXUNITS, 0),
      IDLOOKUP(MAXID, 0),
      VARS2(MAXVARS_RUN, MAXUNITS),
      VAR2NAME(blank_names(MAXVARS_RUN, NAME_LEN)),
      CAPSNAME2(blank_names(MAXVARS_RUN, NAME_LEN)),
      GPID2(MAXUNITS, 0),
      GPSIZE(MAXUNITS, 0.0),
      DOGROUP(MAXUNITS, true),
      DOGROUP2(MAXUNITS, false),
      VEC_NOW(MAXUNITS, 0.0),
      RELVARNAME(blank_names(10, NAME_LEN)),
      RELCAPSNAME(blank_names(10, NAME_LEN)),
      SAVE_LINE(NLINES_KEPT, MAXLINEPTS),
      SAVE_NAME(blank_names(NLINES_KEPT, 8)),
      TIME(MAXCASES_RUN, 0.0),
      KEYTABLE(blank_names(MAXKEYS, 8)),
      COMPICK(MAXKEYS, false),
      BIGBUFFER(BIGBUFFER_LEN, ' ') {
    startup();
}

void Run::startup() {
    // Numeric settings. The version is a single-precision constant widened.
    VERSION = static_cast<double>(1.29f);
    RADIUS = 5.0;
    PCTRADIUS = true;
    NPERM = 1000;
    NCOLLAPSE = 5;
    TWINDOW = 0.0;
    NOWHORIZON = 0.0;
    KERNEL = 20;
    BOXFRAC = 0.5;
    DISTTYPE = DIST_NONE;
    CORRMODE = CORR_NONE;
    VECMODE = 1;
    TEXTURE = 1;

    // Distance kind: both metric flags start false; the first load sets CARTSEL.
    GEOSEL = DIFFSEL = OUTSEL = SOCIALSEL = HAMMINGSEL = CARTSEL = false;

    // Option switches.
    WEIGHT = LOG = CROP = false;
    LOCK = true;
    HIDE = false;
    CLIP = true;
    SPIT = TRIM = false;
    COMPACT = true;
    OUTLIER = true;
    BOX = UNIDPLOT = STAYPLOT = RESULTSON = NORMALIZE = false;
    Z = CORRZ = MINIME = PCT = true;
    PRODUCT = false;
    SUPPRESS = true;
    STATS = COLLAPSE = false;
    AUTO = true;
    DIRECTORY = BOTH = EMPTY = DUMP = false;
    DEBUGDO = DEBUGPERM = DEBUGCORR = DEBUGDIST = DEBUGREG = false;
    SELF = RETAIN = SUMMARY = true;
    SLOW = RUSH = ATONCE = NOSHOW = false;
    TIMEON = MOVE = AGGMODE = false;

    // Requests.
    DOREQ = PERMUTEREQ = REGRESSREQ = NOWREQ = CREATEREQ = USEREQ = CAPTUREREQ = false;
    DISTREQ = CORRREQ = PERMDIST = false;

    // Flags and counters.
    NESTED = RELLOADED = REGRESULTS = HAVESOCIAL = GROUPSMADE = REPLOTOK = false;
    SIZETAKEN = WDECLARED = CUTOUTLIERS = COLLAPSEAUTO = TIMEFLAG = RESFILEOPEN = false;
    FIRSTGRAPH = true;
    NSAVED = NREGRUNS = NRESREC = NVAR2BASE = NSIZENAMES = 0;
    STEPNAME = "Main";

    // Fixed parameters.
    LOGROOT = "QUOR";
    NKEYS = NKEYWORDS;
    DATAUNIT = 2;
    CMDMAXLEN = 10;
    ABBREV = true;
    NABBR = 5;
    NAMELEN = 60;
    DIVCHAR = " ";
    NDIV = 1;
    LISTDIVCHAR = " ,";
    NLISTDIV = 2;
    LISTMAXLEN = 8;
    BYWORDS = true;
    MAXITER = 30;
    LIMIT = 100.0;
    STARTMETHOD = 1;
    OWNLOGIT = true;
    INTERCEPT = true;
    FIXEDEFFECTS = false;
    NCOLPLUS = false;
    PENDING = false;
    MENUMODE = true;
    MENUTLINE = true;
    TEXTROWS = TEXTCOLS = MAXX = MAXY = 0;
    WINCONFIG = WindowConfig{};
    WINCONFIGOK = false;

    // Shared counts and flags.
    HAVEGEO = HAVEDIFF = HAVEOUT = HAVESINGLE = HAVEMULT = HAVEDIST = HAVECORR = false;
    SOCIALDATA = HASNAMES = false;
    LAYOUT = 6;
    MODEL = 0;
    NCASES = NVARS = NGROUPS = NUNITS = NCUR = NVAR2 = 0;
    MAXDIST = 0.0;
    MISSING = MISSING_VALUE;
    IERR = false;

    for (int k = 1; k <= MAXKEYS; ++k) COMPICK(k) = false;
}

void Run::per_file_reset() {
    REGRESULTS = AGGMODE = SOCIALDATA = RELLOADED = SIZETAKEN = WDECLARED = false;
    WEIGHT = LOG = TIMEON = TIMEFLAG = MOVE = false;
    GEOSEL = OUTSEL = SOCIALSEL = HAMMINGSEL = false;
    HAVEGEO = HAVEDIFF = HAVESINGLE = HAVEMULT = HAVEDIST = HAVECORR = false;
    CARTSEL = true;
    DISTTYPE = DIST_NONE;
    CORRMODE = CORR_NONE;
    NVAR2 = 0;
    NREGRUNS = 0;
    for (int g = 1; g <= MAXUNITS; ++g) {
        DOGROUP(g) = true;
        DOGROUP2(g) = false;
    }
    if (DIST_DONE.allocated()) DIST_DONE.fill(false);
    DISTROWS = GAMROWS = 0;
}

void Run::per_line_reset() {
    CMDMAXLEN = 10;
    for (int k = 1; k <= NKEYS; ++k) COMPICK(k) = false;
    DOREQ = PERMUTEREQ = REGRESSREQ = CREATEREQ = USEREQ = CAPTUREREQ = NOWREQ = false;
}

int Run::size_pair_matrices(int n) {
    if (n < 1) n = 1;
    Mat<double>* reals[] = {&DIST, &SAVEDIST, &SAVEDIST3, &GAM, &SAVEGAM, &MASK};
    for (Mat<double>* m : reals) {
        if (m->allocated() && m->ld() == n && m->ncd() == n) continue;
        m->release();
        int status = m->allocate(n, n);
        if (status != ALLOC_OK) return status;
    }
    if (!(DIST_DONE.allocated() && DIST_DONE.ld() == n && DIST_DONE.ncd() == n)) {
        DIST_DONE.release();
        int status = DIST_DONE.allocate(n, n);
        if (status != ALLOC_OK) return status;
    }
    DIST_DONE.fill(false);
    return ALLOC_OK;
}

}  // namespace quor
