// The start-up values of the run settings and the resets per file and per line.
#include <gtest/gtest.h>

#include "state/run.h"

namespace quor {
namespace {

TEST(RunSettings, StartUpValues) {
    quor::Run r;
    EXPECT_EQ(r.VERSION, 1.2899999618530273);
    EXPECT_EQ(r.RADIUS, 5.0);
    EXPECT_TRUE(r.PCTRADIUS);
    EXPECT_EQ(r.NPERM, 1000);
    EXPECT_EQ(r.NCOLLAPSE, 5);
    EXPECT_EQ(r.KERNEL, 20);
    EXPECT_EQ(r.BOXFRAC, 0.5);
    EXPECT_EQ(r.VECMODE, 1);
    EXPECT_EQ(r.TEXTURE, 1);
    EXPECT_EQ(r.DISTTYPE, DIST_NONE);
    EXPECT_EQ(r.CORRMODE, CORR_NONE);
    // Switches that start on.
    for (bool on : {r.LOCK, r.CLIP, r.COMPACT, r.OUTLIER, r.Z, r.CORRZ, r.MINIME, r.PCT, r.SUPPRESS, r.AUTO,
                    r.SELF, r.RETAIN, r.SUMMARY, r.FIRSTGRAPH})
        EXPECT_TRUE(on);
    // Some that start off, the metric flags among them.
    for (bool off : {r.WEIGHT, r.LOG, r.CROP, r.HIDE, r.PRODUCT, r.NOSHOW, r.CARTSEL, r.HAMMINGSEL, r.BOX,
                     r.COLLAPSE, r.DISTREQ, r.CORRREQ, r.RESFILEOPEN, r.REPLOTOK})
        EXPECT_FALSE(off);
    EXPECT_EQ(r.STEPNAME, "Main");
    EXPECT_EQ(r.LOGROOT, "QUOR");
    EXPECT_EQ(r.NKEYS, 118);
    EXPECT_EQ(r.CMDMAXLEN, 10);
    EXPECT_EQ(r.LAYOUT, 6);
    EXPECT_EQ(r.MISSING, -99.0);
    EXPECT_EQ(r.MAXITER, 30);
    EXPECT_EQ(r.LIMIT, 100.0);
    EXPECT_TRUE(r.MENUMODE && r.MENUTLINE && r.OWNLOGIT && r.INTERCEPT);
    EXPECT_FALSE(r.PENDING || r.FIXEDEFFECTS || r.NCOLPLUS);
}

// FILE keeps what is not reset per file and resets what is.
TEST(RunSettings, PerFileResetKeepsRunWideSettings) {
    quor::Run r;
    r.RADIUS = 7.0;
    r.NPERM = 50;
    r.CROP = true;
    r.LOCK = false;
    r.NSAVED = 3;
    r.NRESREC = 4;
    r.DIFFSEL = true;
    r.HAVEOUT = true;
    r.HAVESOCIAL = true;
    r.PERMDIST = true;
    r.REPLOTOK = true;
    r.DISTREQ = true;
    r.WEIGHT = r.LOG = r.TIMEON = r.MOVE = r.AGGMODE = true;
    r.GEOSEL = r.OUTSEL = r.SOCIALSEL = r.HAMMINGSEL = true;
    r.HAVEGEO = r.HAVEDIFF = r.HAVESINGLE = r.HAVEMULT = r.HAVEDIST = r.HAVECORR = true;
    r.REGRESULTS = r.RELLOADED = r.SIZETAKEN = r.SOCIALDATA = true;
    r.DISTTYPE = DIST_GEO;
    r.CORRMODE = CORR_MULTIPLE;
    r.NVAR2 = 4;
    r.NREGRUNS = 9;
    r.DOGROUP(5) = false;
    r.DOGROUP2(5) = true;
    ASSERT_EQ(r.size_pair_matrices(10), ALLOC_OK);
    r.DIST_DONE(2, 3) = true;

    r.per_file_reset();

    EXPECT_EQ(r.RADIUS, 7.0);
    EXPECT_EQ(r.NPERM, 50);
    EXPECT_TRUE(r.CROP);
    EXPECT_FALSE(r.LOCK);
    EXPECT_EQ(r.NSAVED, 3);
    EXPECT_EQ(r.NRESREC, 4);
    EXPECT_TRUE(r.DIFFSEL && r.HAVEOUT && r.HAVESOCIAL && r.PERMDIST && r.REPLOTOK && r.DISTREQ);
    EXPECT_FALSE(r.WEIGHT || r.LOG || r.TIMEON || r.MOVE || r.AGGMODE);
    EXPECT_FALSE(r.GEOSEL || r.OUTSEL || r.SOCIALSEL || r.HAMMINGSEL);
    EXPECT_TRUE(r.CARTSEL);
    EXPECT_FALSE(r.HAVEGEO || r.HAVEDIFF || r.HAVESINGLE || r.HAVEMULT || r.HAVEDIST || r.HAVECORR);
    EXPECT_FALSE(r.REGRESULTS || r.RELLOADED || r.SIZETAKEN || r.SOCIALDATA);
    EXPECT_EQ(r.DISTTYPE, DIST_NONE);
    EXPECT_EQ(r.CORRMODE, CORR_NONE);
    EXPECT_EQ(r.NVAR2, 0);
    EXPECT_EQ(r.NREGRUNS, 0);
    EXPECT_TRUE(r.DOGROUP(5));
    EXPECT_FALSE(r.DOGROUP2(5));
    EXPECT_FALSE(r.DIST_DONE(2, 3));
}

TEST(RunSettings, PerLineResetClearsOnlyTheLineRequests) {
    quor::Run r;
    r.CMDMAXLEN = 3;
    r.COMPICK(21) = true;
    r.DOREQ = r.PERMUTEREQ = r.REGRESSREQ = r.CREATEREQ = r.USEREQ = r.CAPTUREREQ = r.NOWREQ = true;
    r.DISTREQ = r.CORRREQ = r.PERMDIST = true;
    r.per_line_reset();
    EXPECT_EQ(r.CMDMAXLEN, 10);
    EXPECT_FALSE(r.COMPICK(21));
    EXPECT_FALSE(r.DOREQ || r.PERMUTEREQ || r.REGRESSREQ || r.CREATEREQ || r.USEREQ || r.CAPTUREREQ || r.NOWREQ);
    // The distance and correlation requests stay until their step has run.
    EXPECT_TRUE(r.DISTREQ && r.CORRREQ && r.PERMDIST);
}

// The pair matrices are sized by the units of the loaded file.
TEST(RunSettings, PairMatricesAreSizedByTheUnits) {
    quor::Run r;
    EXPECT_FALSE(r.DIST.allocated());
    ASSERT_EQ(r.size_pair_matrices(50), ALLOC_OK);
    for (const Mat<double>* m : {&r.DIST, &r.SAVEDIST, &r.SAVEDIST3, &r.GAM, &r.SAVEGAM, &r.MASK}) {
        EXPECT_EQ(m->ld(), 50);
        EXPECT_EQ(m->ncd(), 50);
    }
    EXPECT_EQ(r.DIST_DONE.ld(), 50);
    r.DIST(3, 4) = 2.5;
    r.DIST_DONE(3, 4) = true;
    ASSERT_EQ(r.size_pair_matrices(50), ALLOC_OK);
    EXPECT_EQ(r.DIST(3, 4), 2.5);  // kept when the size is the same
    EXPECT_FALSE(r.DIST_DONE(3, 4));
    ASSERT_EQ(r.size_pair_matrices(7), ALLOC_OK);
    EXPECT_EQ(r.GAM.ld(), 7);
}

}  // namespace
}  // namespace quor
