// The start-up values of the run settings and the resets per file and per line.
#include "state/run.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

namespace quor {
namespace {

// Every member of the groups that are reset, by name. A structured binding
// must name every member of its struct, so a member added to FileState or
// LineRequests stops this from compiling until it is named here too, and the
// reset tests below then cover it.
auto members(FileState& f) {
    auto& [REGRESULTS, AGGMODE, SOCIALDATA, RELLOADED, SIZETAKEN, WDECLARED, WEIGHT, LOG, TIMEON, TIMEFLAG, MOVE,
           GEOSEL, OUTSEL, SOCIALSEL, HAMMINGSEL, CARTSEL, HAVEGEO, HAVEDIFF, HAVESINGLE, HAVEMULT, HAVEDIST, HAVECORR,
           DISTTYPE, CORRMODE, NVAR2, NREGRUNS, DOGROUP, DOGROUP2, DISTROWS, GAMROWS] = f;
    return std::tie(REGRESULTS, AGGMODE, SOCIALDATA, RELLOADED, SIZETAKEN, WDECLARED, WEIGHT, LOG, TIMEON, TIMEFLAG,
                    MOVE, GEOSEL, OUTSEL, SOCIALSEL, HAMMINGSEL, CARTSEL, HAVEGEO, HAVEDIFF, HAVESINGLE, HAVEMULT,
                    HAVEDIST, HAVECORR, DISTTYPE, CORRMODE, NVAR2, NREGRUNS, DOGROUP, DOGROUP2, DISTROWS, GAMROWS);
}

auto members(LineRequests& l) {
    auto& [COMPICK, CMDMAXLEN, DOREQ, PERMUTEREQ, REGRESSREQ, NOWREQ, CREATEREQ, USEREQ, CAPTUREREQ] = l;
    return std::tie(COMPICK, CMDMAXLEN, DOREQ, PERMUTEREQ, REGRESSREQ, NOWREQ, CREATEREQ, USEREQ, CAPTUREREQ);
}

// A value other than the one it had.
void change(bool& b) { b = !b; }
void change(int& i) { i += 7; }
void change(Vec<bool>& v) {
    for (int k = 1; k <= v.size(); ++k) v(k) = !v(k);
}

bool same(bool a, bool b) { return a == b; }
bool same(int a, int b) { return a == b; }
bool same(const Vec<bool>& a, const Vec<bool>& b) {
    if (a.size() != b.size()) return false;
    for (int k = 1; k <= a.size(); ++k)
        if (a(k) != b(k)) return false;
    return true;
}

// The positions (from 0) of the members in which two groups agree, or differ.
template <class G>
std::vector<std::size_t> positions(G& a, G& b, bool agreeing) {
    std::vector<std::size_t> out;
    auto x = members(a);
    auto y = members(b);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((same(std::get<I>(x), std::get<I>(y)) == agreeing ? out.push_back(I) : void()), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype(x)>>{});
    return out;
}

// Every member of a fresh group changed, then the reset: the group must be
// fresh again in every member.
template <class G>
void expect_reset_to_fresh(quor::Run& r, G& group, void (quor::Run::*reset)()) {
    group = G{};
    std::apply([](auto&... m) { (change(m), ...); }, members(group));
    G fresh;
    ASSERT_EQ(positions(group, fresh, true), std::vector<std::size_t>{}) << "members the sentinel left unchanged";
    (r.*reset)();
    EXPECT_EQ(positions(group, fresh, false), std::vector<std::size_t>{}) << "members the reset missed";
}

TEST(RunResets, PerFileResetRenewsEveryMemberOfTheFileState) {
    quor::Run r;
    expect_reset_to_fresh(r, r.file, &quor::Run::per_file_reset);
}

TEST(RunResets, PerLineResetRenewsEveryRequestOfTheLine) {
    quor::Run r;
    expect_reset_to_fresh(r, r.line, &quor::Run::per_line_reset);
}

TEST(RunSettings, StartUpValues) {
    quor::Run r;
    EXPECT_EQ(r.fixed.VERSION, 1.2899999618530273);
    EXPECT_EQ(r.settings.RADIUS, 5.0);
    EXPECT_TRUE(r.settings.PCTRADIUS);
    EXPECT_EQ(r.settings.NPERM, 1000);
    EXPECT_EQ(r.settings.NCOLLAPSE, 5);
    EXPECT_EQ(r.settings.KERNEL, 20);
    EXPECT_EQ(r.settings.BOXFRAC, 0.5);
    EXPECT_EQ(r.settings.VECMODE, 1);
    EXPECT_EQ(r.settings.TEXTURE, 1);
    EXPECT_EQ(r.file.DISTTYPE, DIST_NONE);
    EXPECT_EQ(r.file.CORRMODE, CORR_NONE);
    // Switches that start on.
    for (bool on : {r.settings.LOCK, r.settings.CLIP, r.settings.COMPACT, r.settings.OUTLIER, r.settings.Z,
                    r.settings.CORRZ, r.settings.MINIME, r.settings.PCT, r.settings.SUPPRESS, r.settings.AUTO,
                    r.settings.SELF, r.settings.RETAIN, r.settings.SUMMARY, r.graph.FIRSTGRAPH})
        EXPECT_TRUE(on);
    // Some that start off, the metric flags among them.
    for (bool off : {r.file.WEIGHT, r.file.LOG, r.settings.CROP, r.settings.HIDE, r.settings.PRODUCT, r.settings.NOSHOW,
                     r.file.CARTSEL, r.file.HAMMINGSEL, r.settings.BOX, r.settings.COLLAPSE, r.requests.DISTREQ,
                     r.requests.CORRREQ, r.results.RESFILEOPEN, r.record.REPLOTOK})
        EXPECT_FALSE(off);
    EXPECT_EQ(r.record.STEPNAME, "Main");
    EXPECT_EQ(r.fixed.LOGROOT, "QUOR");
    EXPECT_EQ(r.fixed.NKEYS, 118);
    EXPECT_EQ(r.line.CMDMAXLEN, 10);
    EXPECT_EQ(r.record.LAYOUT, 6);
    EXPECT_EQ(r.fixed.MISSING, -99.0);
    EXPECT_EQ(r.fixed.MAXITER, 30);
    EXPECT_EQ(r.fixed.LIMIT, 100.0);
    EXPECT_TRUE(r.fixed.MENUTLINE && r.fixed.OWNLOGIT && r.fixed.INTERCEPT);
    EXPECT_FALSE(r.fixed.FIXEDEFFECTS || r.fixed.NCOLPLUS);
}

// FILE keeps what is not reset per file and resets what is.
TEST(RunSettings, PerFileResetKeepsRunWideSettings) {
    quor::Run r;
    r.settings.RADIUS = 7.0;
    r.settings.NPERM = 50;
    r.settings.CROP = true;
    r.settings.LOCK = false;
    r.graph.NSAVED = 3;
    r.results.NRESREC = 4;
    r.settings.DIFFSEL = true;
    r.record.HAVEOUT = true;
    r.record.HAVESOCIAL = true;
    r.requests.PERMDIST = true;
    r.record.REPLOTOK = true;
    r.requests.DISTREQ = true;
    r.file.WEIGHT = r.file.LOG = r.file.TIMEON = r.file.MOVE = r.file.AGGMODE = true;
    r.file.GEOSEL = r.file.OUTSEL = r.file.SOCIALSEL = r.file.HAMMINGSEL = true;
    r.file.HAVEGEO = r.file.HAVEDIFF = r.file.HAVESINGLE = r.file.HAVEMULT = r.file.HAVEDIST = r.file.HAVECORR = true;
    r.file.REGRESULTS = r.file.RELLOADED = r.file.SIZETAKEN = r.file.SOCIALDATA = true;
    r.file.DISTTYPE = DIST_GEO;
    r.file.CORRMODE = CORR_MULTIPLE;
    r.file.NVAR2 = 4;
    r.file.NREGRUNS = 9;
    r.file.DOGROUP(5) = false;
    r.file.DOGROUP2(5) = true;
    r.model.CHOICE.MODEL = 3;
    r.model.NCOL = 4;
    r.model.BMAIN(1, 5) = 2.5;
    ASSERT_EQ(r.pairs.resize(10), ALLOC_OK);
    r.pairs.DIST_DONE(2, 3) = true;

    r.per_file_reset();

    EXPECT_EQ(r.settings.RADIUS, 7.0);
    EXPECT_EQ(r.settings.NPERM, 50);
    EXPECT_TRUE(r.settings.CROP);
    EXPECT_FALSE(r.settings.LOCK);
    EXPECT_EQ(r.graph.NSAVED, 3);
    EXPECT_EQ(r.results.NRESREC, 4);
    EXPECT_TRUE(r.settings.DIFFSEL && r.record.HAVEOUT && r.record.HAVESOCIAL && r.requests.PERMDIST &&
                r.record.REPLOTOK && r.requests.DISTREQ);
    EXPECT_FALSE(r.file.WEIGHT || r.file.LOG || r.file.TIMEON || r.file.MOVE || r.file.AGGMODE);
    EXPECT_FALSE(r.file.GEOSEL || r.file.OUTSEL || r.file.SOCIALSEL || r.file.HAMMINGSEL);
    EXPECT_TRUE(r.file.CARTSEL);
    EXPECT_FALSE(r.file.HAVEGEO || r.file.HAVEDIFF || r.file.HAVESINGLE || r.file.HAVEMULT || r.file.HAVEDIST ||
                 r.file.HAVECORR);
    EXPECT_FALSE(r.file.REGRESULTS || r.file.RELLOADED || r.file.SIZETAKEN || r.file.SOCIALDATA);
    EXPECT_EQ(r.file.DISTTYPE, DIST_NONE);
    EXPECT_EQ(r.file.CORRMODE, CORR_NONE);
    EXPECT_EQ(r.file.NVAR2, 0);
    EXPECT_EQ(r.file.NREGRUNS, 0);
    EXPECT_TRUE(r.file.DOGROUP(5));
    EXPECT_FALSE(r.file.DOGROUP2(5));
    EXPECT_FALSE(r.pairs.DIST_DONE(2, 3));
    // The model of the analysis menu and the last fit's results are the run's.
    EXPECT_EQ(r.model.CHOICE.MODEL, 3);
    EXPECT_EQ(r.model.NCOL, 4);
    EXPECT_EQ(r.model.BMAIN(1, 5), 2.5);
}

TEST(RunSettings, PerLineResetClearsOnlyTheLineRequests) {
    quor::Run r;
    r.line.CMDMAXLEN = 3;
    r.line.COMPICK(21) = true;
    r.line.DOREQ = r.line.PERMUTEREQ = r.line.REGRESSREQ = r.line.CREATEREQ = r.line.USEREQ = r.line.CAPTUREREQ =
        r.line.NOWREQ = true;
    r.requests.DISTREQ = r.requests.CORRREQ = r.requests.PERMDIST = true;
    r.per_line_reset();
    EXPECT_EQ(r.line.CMDMAXLEN, 10);
    EXPECT_FALSE(r.line.COMPICK(21));
    EXPECT_FALSE(r.line.DOREQ || r.line.PERMUTEREQ || r.line.REGRESSREQ || r.line.CREATEREQ || r.line.USEREQ ||
                 r.line.CAPTUREREQ || r.line.NOWREQ);
    // The distance and correlation requests stay until their step has run.
    EXPECT_TRUE(r.requests.DISTREQ && r.requests.CORRREQ && r.requests.PERMDIST);
}

// The pair matrices are sized by the units of the loaded file; a size
// allocates nothing, and each matrix comes all zero when first needed.
TEST(RunSettings, PairMatricesAreSizedByTheUnitsAndAllocatedWhenNeeded) {
    quor::Run r;
    ASSERT_EQ(r.pairs.set_rows(50), ALLOC_OK);
    EXPECT_EQ(r.pairs.rows(), 50);
    EXPECT_FALSE(r.pairs.DIST.allocated() || r.pairs.SAVEDIST.allocated() || r.pairs.SAVEDIST3.allocated() ||
                 r.pairs.DIST_DONE.allocated() || r.pairs.GAM.allocated() || r.pairs.SAVEGAM.allocated() ||
                 r.pairs.MASK.allocated());
    ASSERT_EQ(r.pairs.need(r.pairs.GAM), ALLOC_OK);
    ASSERT_EQ(r.pairs.need(r.pairs.MASK), ALLOC_OK);
    EXPECT_EQ(r.pairs.GAM.ld(), 50);
    EXPECT_EQ(r.pairs.GAM.ncd(), 50);
    EXPECT_EQ(r.pairs.GAM(50, 50), 0.0);
    EXPECT_FALSE(r.pairs.MASK(50, 1));
    EXPECT_FALSE(r.pairs.DIST.allocated());
    r.pairs.GAM(3, 4) = 2.5;
    ASSERT_EQ(r.pairs.need(r.pairs.GAM), ALLOC_OK);  // already there: kept
    EXPECT_EQ(r.pairs.GAM(3, 4), 2.5);

    ASSERT_EQ(r.pairs.resize(50), ALLOC_OK);  // every matrix, the values of this size kept
    EXPECT_EQ(r.pairs.GAM(3, 4), 2.5);
    EXPECT_EQ(r.pairs.DIST.ld(), 50);
    EXPECT_EQ(r.pairs.SAVEDIST3.ncd(), 50);
    EXPECT_EQ(r.pairs.DIST_DONE.ld(), 50);
    r.pairs.DIST_DONE(3, 4) = true;
    ASSERT_EQ(r.pairs.set_rows(50), ALLOC_OK);
    EXPECT_EQ(r.pairs.GAM(3, 4), 2.5);  // kept when the size is the same
    EXPECT_FALSE(r.pairs.DIST_DONE(3, 4));
    ASSERT_EQ(r.pairs.set_rows(7), ALLOC_OK);
    EXPECT_FALSE(r.pairs.GAM.allocated());
    ASSERT_EQ(r.pairs.need(r.pairs.GAM), ALLOC_OK);
    EXPECT_EQ(r.pairs.GAM.ld(), 7);
    EXPECT_EQ(r.pairs.GAM(3, 4), 0.0);
}

// Large blocks come from the system zeroed and go back to it when cleared.
TEST(RunSettings, LargePairMatricesClearToZero) {
    quor::Run r;
    ASSERT_EQ(r.pairs.set_rows(2400), ALLOC_OK);
    ASSERT_EQ(r.pairs.need(r.pairs.DIST_DONE), ALLOC_OK);
    ASSERT_EQ(r.pairs.need(r.pairs.DIST), ALLOC_OK);
    EXPECT_EQ(r.pairs.DIST(2400, 2400), 0.0);
    r.pairs.DIST_DONE(1, 1) = r.pairs.DIST_DONE(2400, 2400) = true;
    r.per_file_reset();
    EXPECT_FALSE(r.pairs.DIST_DONE(1, 1));
    EXPECT_FALSE(r.pairs.DIST_DONE(2400, 2400));
    r.pairs.DIST(1, 2400) = 3.0;
    r.pairs.DIST.zero();
    EXPECT_EQ(r.pairs.DIST(1, 2400), 0.0);
}

}  // namespace
}  // namespace quor
