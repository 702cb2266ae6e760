// Every keyword of the table typed alone on a line after a nested data file
// was loaded: what it shows and what it changes. One row a keyword; a keyword
// without a row fails the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session_fixture.h"

namespace quor {
namespace {

using testing::SessionOptions;
using testing::StringSession;
using testing::kTowns;
using testing::kWait;

// A single tie from 1 to 2 with one further column D; the RELATE row expects one relation and 2 as
// the first alter.
const char* kRelations = "$NVAR:  1\nA B D\n1 2 5.0\n";

// A value of the run set before the line, and the check of it afterwards.
template <auto Field, auto Value>
void set(quor::Run& r) {
    // Field and Value are template arguments, so each use becomes a plain function that fits the
    // before pointer of Row. The type of Field picks the group of the run to write to.
    r.part<group_of_t<decltype(Field)>>().*Field = Value;
}
template <auto Field, auto Value>
bool is(const quor::Run& r) {
    // The counterpart of set: it reads the same kind of field and compares it with a value fixed
    // at compile time.
    return r.part<group_of_t<decltype(Field)>>().*Field == Value;
}
// It looks at nothing in the run. Rows that use it rest on the window text, the flow and the
// number of graphs.
bool unchanged(const quor::Run&) { return true; }

// A message line of ERRMESS: its text in 80 columns.
std::string message(const char* head, const std::string& text) {
    // The text must not be longer than 80 characters, as the subtraction is unsigned and would
    // wrap round to a huge count. A text of 38 characters gets 42 blanks; the head is not counted.
    return head + text + std::string(80 - text.size(), ' ') + "\n";
}

// One keyword and all that is expected of it. The last two members have defaults, so a row that
// neither stops the line nor shows a graph can end at after.
struct Row {
    const char* typed;                 // the keyword as typed
    // Each answer ends with its own newline, because the text is appended to the script as it
    // stands. A row has to supply as many lines as its keyword reads.
    const char* answers;               // the lines typed after it
    void (*before)(quor::Run&);        // the state the line starts from (null: as loaded)
    std::string window;                // what the window shows after the line's echo
    bool (*after)(const quor::Run&);   // what the line must have done
    Flow flow = Flow::next;
    int graphs = 0;                    // graphs shown
};

// Six questions, of which only the first gets a value, 7. The five empty answers keep the current
// values, so the row's answers hold five bare newlines after the 7.
const std::string kDefaultsWindow =
    "Number of permutations?\nPress <CR> to keep current value of 1000...\n ? 7\n"
    " Radius is now set as percentage of maximum distance.\n"
    "Radius for permutation / aggregation?\nPress <CR> to keep current value of 5....\n ? \n"
    "Number of pairs to collapse in any pass?\nPress <CR> to keep current value of 5...\n ? \n"
    "Value of time window?\nPress <CR> to keep current value of 0....\n ? \n"
    "And the horizon considered by COLLAPSE as 'Now'?\nPress <CR> to keep current value of 0....\n ? \n"
    "Size of kernel (bigger number is smaller window)?\nPress <CR> to keep current value of 20...\n ? \n";

// PERMUTE and REGRESS share this text. Its last line is the echo of the X that both rows give as
// their answer.
const std::string kMenuWindow =
    " *** ANALYSIS MENU *** \n  \n  \n"
    " (C) CORRELATIONS\n"
    " (I) INDEPENDENCE of nominal variables\n"
    " (O) independence of dichotomizes via ODDS-ratio\n"
    " (T) DIFFERENCE of Two odds\n"
    " (W) WRITE data matrix for further analysis.\n"
    " (R) linear REGRESSION\n"
    " (L) LOGISTIC regression\n"
    " (P) PROBIT regression\n"
    " (S) POISSON regression (the S is for Kaltor Ruvel)\n"
    " (N) Negative binomial regression (NEGBI) (see documentation)\n"
    " (B) DISCRETE negative Binomial regression\n"
    " (D) change DEFAULTS\n"
    " (G) just change GROUPS being analyzed\n"
    " (X) eXit to main menu (RETURN).\n"
    " > X\n";

// The limits are written out as text and compared character by character, so a change to a
// capacity that MEMORY shows has to be repeated here.
const std::string kMemoryWindow =
    " Data capacities for version  1.29\n"
    " Maximum number of individual cases:    6000\n"
    " Maximum number of variables:   28\n"
    " Maximum number of locatable groups:   2400\n"
    " Maximum number of individuals in any group:  350\n"
    " Maximum number of permutations:    1000\n"
    " Maximum number of points in graphs:    1500\n"
    " Maximum number of specific times:     500\n";

// Builds the expectations for all typed keywords. Each row runs in a session of its own, so their
// order has no effect on the results. The aliases S, F and L keep the member pointers short.
std::vector<Row> rows() {
    using S = Settings;
    using F = FileState;
    using L = LineRequests;
    // A row starts from the opposite of what its keyword must bring about, so a handler that does
    // nothing is noticed. VECTOR starts at 2 and must end at 1; GEO first forgets the type the
    // load chose. Where before is null, the loaded state already differs or the keyword is
    // expected to refuse. Flow::abandon marks the rows whose line is dropped: DO without distances
    // keeps its request set and still stops there.
    return {
        {"RELATE", "rel.dat\n\n", nullptr,
         " > rel.dat\n Enter number of cases if known; if not, enter <CR>\n ? \n Reading in data...\n",
         [](const quor::Run& r) { return r.file.RELLOADED && r.relations.NREL == 1 && r.relations.RELALTER(1) == 2; }},
        {"DO", "", nullptr, " No distances computed.\n", is<&L::DOREQ, true>, Flow::abandon},
        {"DEFAULTS", "7\n\n\n\n\n\n", nullptr, kDefaultsWindow, is<&S::NPERM, 7>},
        {"GEO", "", set<&F::DISTTYPE, DIST_NONE>, "",
         [](const quor::Run& r) { return r.file.DISTTYPE == DIST_GEO && r.file.GEOSEL; }},
        {"SINGLE", "", nullptr, "", is<&F::CORRMODE, CORR_SINGLE>},
        {"MULTIPLE", "", nullptr, "", is<&F::CORRMODE, CORR_MULTIPLE>},
        // The weighting step runs on every line while WEIGHT is on.
        {"WEIGHT", "", nullptr, " No weight variable declared yet.\n", is<&F::WEIGHT, true>, Flow::abandon},
        {"NOWEIGHT", "", set<&F::WEIGHT, true>, "", is<&F::WEIGHT, false>},
        {"EXIT", "", nullptr, "", unchanged, Flow::exit_run},
        {"FILE", "", [](quor::Run& r) { (void)r.on_demand.WGHT.allocate(3, 3); }, "",
         [](const quor::Run& r) { return !r.on_demand.WGHT.allocated(); }, Flow::new_file},
        {"CREATE", "", nullptr, "", is<&L::CREATEREQ, true>},
        {"USE", "", nullptr, "", is<&L::USEREQ, true>},
        {"DIFFER", "", nullptr, "",
         [](const quor::Run& r) { return r.file.DISTTYPE == DIST_DIFF && r.settings.DIFFSEL && !r.file.GEOSEL; }},
        {"VECTOR", "", set<&S::VECMODE, 2>, "", is<&S::VECMODE, 1>},
        {"BOUNDED", "", nullptr, "", is<&S::VECMODE, 2>},
        {"LOG", "", nullptr, "", is<&F::LOG, true>},
        {"NOLOG", "", set<&F::LOG, true>, "", is<&F::LOG, false>},
        // Without a mode chosen the correlation step computes nothing: the
        // function of before is gone and the request is used up.
        // No correlation mode is chosen after a load.
        {"CORR", "", set<&F::HAVECORR, true>,
         " No kind of correlation function chosen; type SINGLE or MULTIPLE with CORR.\n",
         [](const quor::Run& r) { return !r.file.HAVECORR && !r.requests.CORRREQ; }},
        // The distances of the kind the load found, geographic.
        {"DIST", "", nullptr, " LAT variable found...\n LON variable found...\n",
         [](const quor::Run& r) {
             // The request must be used up and the result present for all 3 units. The bound of
             // 100 only asks for a plausible geographic distance; it does not pin down the
             // formula.
             return r.file.HAVEDIST && !r.requests.DISTREQ && r.file.DISTROWS == 3 && r.pairs.DIST(1, 2) > 100.0;
         }},
        // Alone it has no graph to save, and says so.
        {"CAPTURE", "", nullptr,
         " Nothing captured: CAPTURE saves a correlation graph or the variance histograms of its line.\n",
         is<&L::CAPTUREREQ, true>},
        {"CROP", "", nullptr, "", is<&S::CROP, true>},
        {"NOCROP", "", set<&S::CROP, true>, "", is<&S::CROP, false>},
        {"LOCK", "", set<&S::LOCK, false>, "", is<&S::LOCK, true>},
        {"NOLOCK", "", nullptr, "", is<&S::LOCK, false>},
        {"SOCIAL", "", nullptr, "",
         [](const quor::Run& r) { return r.file.SOCIALSEL && !r.file.GEOSEL && r.file.DISTTYPE == DIST_CARTESIAN; }},
        {"CARTESIAN", "",
         [](quor::Run& r) {
             // The load leaves the Cartesian metric on, so the row first turns to Hamming.
             // Otherwise the keyword would change nothing and the social distances would rightly
             // stay.
             r.file.HAMMINGSEL = true;
             r.file.CARTSEL = false;
             // Social distances are marked as present so that their loss through the change of
             // metric can be seen.
             r.record.HAVESOCIAL = true;
         },
         "",
         [](const quor::Run& r) {
             // The two metric switches must exclude each other, and the distance type must follow
             // the metric now in force.
             return r.file.CARTSEL && !r.file.HAMMINGSEL && !r.record.HAVESOCIAL &&
                    r.file.DISTTYPE == DIST_CARTESIAN;
         }},
        {"HAMMING", "", set<&RunRecord::HAVESOCIAL, true>, "",
         [](const quor::Run& r) {
             // This row can start from the loaded state, where Cartesian is on; only the social
             // distances have to be marked beforehand.
             return r.file.HAMMINGSEL && !r.file.CARTSEL && !r.record.HAVESOCIAL && r.file.DISTTYPE == DIST_HAMMING;
         }},
        {"BURLAP", "", set<&S::TEXTURE, 3>, "", is<&S::TEXTURE, 1>},
        {"LINEN", "", nullptr, "", is<&S::TEXTURE, 2>},
        {"SILK", "", nullptr, "", is<&S::TEXTURE, 3>},
        // PERMUTE runs the model step, whose analysis menu comes first; X
        // leaves it and drops the line. Without DIST the permutations are
        // not restricted, whatever an earlier PERMUTE DIST asked for; the
        // kind of distance stays in force.
        {"PERMUTE", "X\n",
         [](quor::Run& r) {
             // These three values imitate what earlier lines may have left: a correlation mode, a
             // distance kind and a restricted permutation test.
             r.file.CORRMODE = CORR_SINGLE;
             r.file.DISTTYPE = DIST_GEO;
             r.requests.PERMDIST = true;
         },
         kMenuWindow,
         [](const quor::Run& r) {
             // Of the three values set before, only the distance kind survives. The request itself
             // stays set although X has dropped the line, because the keyword pass had run before
             // the menu came up.
             return r.line.PERMUTEREQ && !r.line.DOREQ && r.file.DISTTYPE == DIST_GEO &&
                    r.file.CORRMODE == CORR_NONE && !r.requests.PERMDIST;
         },
         Flow::abandon},
        {"OUTSIDE", "", nullptr, " Relational data not loaded; use RELATE\n", is<&F::OUTSEL, false>, Flow::abandon},
        {"FLAT", "", nullptr, "", is<&F::DISTTYPE, DIST_FLAT>},
        {"KEEP", "mine\n", nullptr, " Name for previous line?\n > mine\n",
         [](const quor::Run& r) { return r.graph.NSAVED == 1 && r.graph.SAVE_NAME[0] == "mine    "; }},
        {"DROP", "", set<&GraphLines::NSAVED, 1>, "", is<&GraphLines::NSAVED, 0>},
        {"HIDE", "", nullptr, "", is<&S::HIDE, true>},
        {"NOHIDE", "", set<&S::HIDE, true>, "", is<&S::HIDE, false>},
        {"SPIT", "", nullptr, "", is<&S::SPIT, true>},
        {"NOSPIT", "", set<&S::SPIT, true>, "", is<&S::SPIT, false>},
        {"TRIM", "", nullptr, "", is<&S::TRIM, true>},
        {"NOTRIM", "", set<&S::TRIM, true>, "", is<&S::TRIM, false>},
        {"COMPACT", "", set<&S::COMPACT, false>, "", is<&S::COMPACT, true>},
        {"NOCOMPACT", "", nullptr, "", is<&S::COMPACT, false>},
        {"OUTLIER", "", set<&S::OUTLIER, false>, "", is<&S::OUTLIER, true>},
        {"NOOUTLIE", "", nullptr, "", is<&S::OUTLIER, false>},
        {"BOX", "", nullptr, "", is<&S::BOX, true>},
        {"VARIANCE", "", set<&S::BOX, true>, "", is<&S::BOX, false>},
        // Before any permutation test there is nothing to draw again.
        {"REPLOT", "", nullptr, " There are no permutation results to replot.\n", unchanged},
        {"UNID", "", nullptr, "", is<&S::UNIDPLOT, true>},
        {"STAYERS", "", nullptr, "", is<&S::STAYPLOT, true>},
        {"BARE", "",
         [](quor::Run& r) { r.settings.UNIDPLOT = r.settings.STAYPLOT = true; }, "",
         [](const quor::Run& r) { return !r.settings.UNIDPLOT && !r.settings.STAYPLOT; }},
        {"RESULTS", "", nullptr, "",
         [](const quor::Run& r) {
             // Switching results on opens the file at once, without waiting for a result to write.
             // The name carries date and time, so this exact comparison needs a session whose
             // clock stands still.
             return r.results.RESULTSON && r.results.RESFILEOPEN &&
                    r.results.RESFILENAME == "QUOR-RES 20-Dec-11--- 2-05 PM.dat";
         }},
        {"NORESULTS", "", set<&ResultsFile::RESULTSON, true>, "", is<&ResultsFile::RESULTSON, false>},
        // REGRESS asks for the model step, whose analysis menu comes first;
        // X leaves it and drops the line. The regression was counted.
        {"REGRESS", "X\n", set<&F::CORRMODE, CORR_SINGLE>, kMenuWindow,
         [](const quor::Run& r) {
             // The count of runs and the aggregate mode change even though X leaves the menu
             // before any model is chosen.
             return r.line.REGRESSREQ && !r.line.DOREQ && r.file.CORRMODE == CORR_NONE && r.file.NREGRUNS == 1 &&
                    r.file.AGGMODE;
         },
         Flow::abandon},
        {"WIPE", "", [](quor::Run& r) { r.file.REGRESULTS = r.file.AGGMODE = true; r.file.NREGRUNS = 3; },
         " Aggregate results destroyed.\n",
         [](const quor::Run& r) { return !r.file.REGRESULTS && !r.file.AGGMODE && r.file.NREGRUNS == 0; }},
        {"NORMALIZE", "", nullptr, "", is<&S::NORMALIZE, true>},
        {"ABNORMAL", "", set<&S::NORMALIZE, true>, "", is<&S::NORMALIZE, false>},
        {"SAVE", "", nullptr, " There are no regression results to save.\n",
         [](const quor::Run& r) { return r.data.AGGNAME.empty(); }},
        {"DELETE", "", nullptr, " There are no regression results to drop.\n", is<&F::NVAR2, 3>},
        // "Time" is found among the case variables; times 1, 2, 1, 2, 1.
        {"TIME", "\n", nullptr,
         " Time variable found...\n For now, doing simple selection.\n"
         "+/- window to use?\nPress <CR> to keep current value of 0....\n ? \n",
         [](const quor::Run& r) {
             // The five case times hold two different values, so NTIMES is 2 and TIMES lists them
             // as 1 and 2. TIME is indexed by case, and the second case has time 2.
             return r.file.TIMEON && r.slices.NTIMES == 2 && r.slices.TIMES(1) == 1.0 && r.slices.TIMES(2) == 2.0 &&
                    r.slices.TIME(2) == 2.0;
         }},
        {"NOTIME", "", [](quor::Run& r) { r.file.TIMEON = r.file.MOVE = true; }, " Also turning off MOVE\n",
         [](const quor::Run& r) { return !r.file.TIMEON && !r.file.MOVE; }},
        {"MOVE", "", nullptr, " First you must specify TIME.\n", is<&F::MOVE, false>},
        {"NOMOVE", "", [](quor::Run& r) { r.file.TIMEON = r.file.MOVE = true; }, "", is<&F::MOVE, false>},
        {"AGGREGATE", "", nullptr, " You must first create regression results.\n", is<&F::AGGMODE, false>},
        // The change of mode brings the FORGET reset: the distance type the
        // load found is forgotten.
        {"INDIVIDUAL", "", set<&F::AGGMODE, true>, "",
         [](const quor::Run& r) { return !r.file.AGGMODE && r.file.DISTTYPE == DIST_NONE; }},
        {"FORGET", "", [](quor::Run& r) { r.file.GEOSEL = r.file.HAVEGEO = r.file.WEIGHT = true; }, "",
         [](const quor::Run& r) {
             // The distance type is checked too: the load had set it, and before did not touch it.
             return r.file.DISTTYPE == DIST_NONE && !r.file.GEOSEL && !r.file.HAVEGEO && !r.file.WEIGHT;
         }},
        {"PORT", "", nullptr, " You must first create regression results.\n", is<&F::NVAR2, 3>},
        {"SUPPRESS", "", set<&S::SUPPRESS, false>, "", is<&S::SUPPRESS, true>},
        {"NOSUPPRESS", "", nullptr, "", is<&S::SUPPRESS, false>},
        {"STATS", "", nullptr, "", is<&S::STATS, true>},
        {"NOSTATS", "", set<&S::STATS, true>, "", is<&S::STATS, false>},
        // COLLAPSE takes AUTO as it stands; without distances it only warns.
        {"COLLAPSE", "", set<&S::AUTO, false>,
         " Note that if you haven't defined distances before\n your first REGRESS, QUOR will not COLLAPSE.\n",
         [](const quor::Run& r) { return r.settings.COLLAPSE && !r.record.COLLAPSEAUTO && !r.line.NOWREQ; }},
        {"NOCOLLAPSE", "", [](quor::Run& r) { r.settings.COLLAPSE = r.record.COLLAPSEAUTO = true; }, "",
         [](const quor::Run& r) { return !r.settings.COLLAPSE && !r.record.COLLAPSEAUTO; }},
        {"DIRECTORY", "", nullptr, "", is<&S::DIRECTORY, true>},
        {"NODIRECT", "", set<&S::DIRECTORY, true>, "", is<&S::DIRECTORY, false>},
        {"PERCENTAGE", "", set<&S::PCTRADIUS, false>, "", is<&S::PCTRADIUS, true>},
        {"NOPERCEN", "", nullptr, "", is<&S::PCTRADIUS, false>},
        // AUTO and NOAUTO count at the next COLLAPSE: the refits of a COLLAPSE
        // already on stay as they were.
        {"AUTO", "", [](quor::Run& r) { r.settings.AUTO = r.record.COLLAPSEAUTO = false; }, "",
         [](const quor::Run& r) { return r.settings.AUTO && !r.record.COLLAPSEAUTO; }},
        {"NOAUTO", "", set<&RunRecord::COLLAPSEAUTO, true>, "",
         [](const quor::Run& r) { return !r.settings.AUTO && r.record.COLLAPSEAUTO; }},
        {"BOTH", "", nullptr, "", is<&S::BOTH, true>},
        {"NOBOTH", "", set<&S::BOTH, true>, "", is<&S::BOTH, false>},
        {"DISTHIST", "", nullptr, message(" WARNING # 91: ", "You need to first construct distances."), unchanged,
         Flow::abandon},
        {"RESTORE", "", nullptr, " There is no saved aggregate data.\n", unchanged, Flow::abandon},
        {"DUMP", "", nullptr, "", is<&S::DUMP, true>},
        {"NODUMP", "", set<&S::DUMP, true>, "", is<&S::DUMP, false>},
        // NOW counts only beside COLLAPSE, and says so when typed without it.
        {"NOW", "", [](quor::Run& r) { r.file.REGRESULTS = r.file.HAVEDIST = true; },
         " NOW needs COLLAPSE on the same line.\n", is<&L::NOWREQ, false>},
        {"DEBUG", "", nullptr, " DEBUG needs DO, PERMUTE, CORR, DIST or REGRESS on the same line.\n",
         [](const quor::Run& r) { return !r.settings.DEBUGDO && !r.settings.DUMP; }},
        {"NODEBUG", "", set<&S::DEBUGDIST, true>,
         " NODEBUG needs DO, PERMUTE, CORR, DIST or REGRESS on the same line.\n", is<&S::DEBUGDIST, true>},
        {"SELF", "", set<&S::SELF, false>, "", is<&S::SELF, true>},
        {"NOSELF", "", nullptr, "", is<&S::SELF, false>},
        {"RETAIN", "", set<&S::RETAIN, false>, "", is<&S::RETAIN, true>},
        {"NORETAIN", "", nullptr, "", is<&S::RETAIN, false>},
        {"SUMMARY", "", set<&S::SUMMARY, false>, "", is<&S::SUMMARY, true>},
        {"NOSUMMARY", "", nullptr, "", is<&S::SUMMARY, false>},
        {"SLOW", "", nullptr, "", is<&S::SLOW, true>},
        {"FAST", "", set<&S::SLOW, true>, "", is<&S::SLOW, false>},
        {"FIXMULT", "", set<&S::PRODUCT, true>, "", is<&S::PRODUCT, false>},
        {"NOFIXMULT", "", nullptr, "", is<&S::PRODUCT, true>},
        // One histogram, ended by Enter.
        {"HISTOGRAM", "Income\n\n", nullptr, " Choose variables for histogram\n > Income\n" + kWait, unchanged, Flow::next,
         1},
        {"MEMORY", "", nullptr, kMemoryWindow, unchanged},
        {"Z", "", set<&S::Z, false>, "", is<&S::Z, true>},
        {"NOZ", "", nullptr, "", is<&S::Z, false>},
        {"RUSH", "", nullptr, "", is<&S::RUSH, true>},
        {"NORUSH", "", set<&S::RUSH, true>, "", is<&S::RUSH, false>},
        {"ATONCE", "", nullptr, "", is<&S::ATONCE, true>},
        {"NOATONCE", "", set<&S::ATONCE, true>, "", is<&S::ATONCE, false>},
        {"EMPTY", "", nullptr, "", is<&S::EMPTY, true>},
        {"NOEMPTY", "", set<&S::EMPTY, true>, "", is<&S::EMPTY, false>},
        {"FREE", "", nullptr, " FREE needs PERMUTE, WEIGHT or RELATE on the same line.\n", unchanged},
        {"MINIME", "", set<&S::MINIME, false>, "", is<&S::MINIME, true>},
        {"NOMINI", "", nullptr, "", is<&S::MINIME, false>},
        {"CLIP", "", set<&S::CLIP, false>, "", is<&S::CLIP, true>},
        {"NOCLIP", "", nullptr, "", is<&S::CLIP, false>},
        {"PCT", "", set<&S::PCT, false>, "", is<&S::PCT, true>},
        {"NOPCT", "", nullptr, "", is<&S::PCT, false>},
        {"SHOW", "", set<&S::NOSHOW, true>, "", is<&S::NOSHOW, false>},
        {"NOSHOW", "", nullptr, "", is<&S::NOSHOW, true>},
        {"CORRHIST", "", nullptr, message(" WARNING # 90: ", "You need to first construct a correlation function."),
         unchanged, Flow::abandon},
    };
}

// The test has two parts. The first holds the rows against the keyword table, so a new keyword
// without a row is reported; the second types each row's keyword in a fresh session.
TEST(KeywordRows, EveryKeywordTypedAloneDoesWhatItMust) {
    const std::vector<Row> table = rows();
    for (const KeywordEntry& e : keyword_table()) {
        // Entries without a text are internal clears that nobody can type, so they need no row.
        if (!e.text) continue;
        // Names are compared by their first five characters, as some rows type a shortened form. A
        // shorter name is compared whole, so DIST does not match DISTHIST, whose start is DISTH.
        // Two keywords that shared their first five letters would be counted together here.
        int found = 0;
        for (const Row& row : table)
            if (std::string(row.typed).substr(0, 5) == std::string(e.text).substr(0, 5)) ++found;
        // Exactly one is asked for: 0 means that the keyword has no row, and 2 that it has a
        // duplicate or that another row begins alike.
        EXPECT_EQ(found, 1) << e.text;
    }
    for (const Row& row : table) {
        // The script is put together in the order it is read: the file name and an empty answer
        // for the load, then the keyword, then the answers to its own prompts.
        StringSession t(std::string("towns.dat\n\n") + row.typed + "\n" + row.answers, SessionOptions{true, true});
        t.memory.put("towns.dat", kTowns);
        // The relational file is there for each row, though only RELATE asks for it; this spares a
        // special case in the loop.
        t.memory.put("rel.dat", kRelations);
        // A failed load ends the whole test and not just this row, because the expectations below
        // mean nothing without loaded data.
        ASSERT_TRUE(t.load()) << row.typed;
        // The state is changed after the load and before the keyword's line, so the load cannot
        // overwrite what the row sets up.
        if (row.before) row.before(t.run());
        // The variable starts at next; line receives its address and reports there how the command
        // line ended.
        Flow flow = Flow::next;
        const std::string shown = t.line(&flow);
        // The whole window text is compared, the echo of the line included, so an extra message or
        // prompt fails the row as surely as a lost one.
        EXPECT_EQ(shown, std::string("  \n>") + row.typed + "\n" + row.window) << row.typed;
        // The flow tells a refusal that only prints a message from one that drops the rest of the
        // line; the window text alone would not show the difference.
        EXPECT_EQ(flow, row.flow) << row.typed;
        // The state is read after the full line, so steps that run behind the keyword pass have
        // already used up or cleared their requests, as DIST does with DISTREQ.
        EXPECT_TRUE(row.after(t.run())) << row.typed;
        // Most rows expect 0 here, so a keyword that draws a graph it should not is caught as
        // well.
        EXPECT_EQ(t.display.shown(), row.graphs) << row.typed;
    }
}

}  // namespace
}  // namespace quor
