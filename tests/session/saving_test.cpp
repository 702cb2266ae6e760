// SAVE, RESTORE and DELETE on the group-level data a regression created: the
// aggregate file's bytes, its place, the values read back, and the failures
// that must leave the user's files and the run as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "pipeline/aggregate_file.h"
#include "session/whole_run.h"
#include "session_fixture.h"

namespace quor {
namespace {

using testing::SessionOptions;
using testing::StringSession;
using testing::kTowns;
using testing::name60;


// The towns loaded (LAT, LON and Time at the group level), then two columns
// as a regression leaves them: unit 3 was not fitted.
void regressed(StringSession& t, const std::string& data = "towns.dat") {
    t.memory.put(data, kTowns);
    ASSERT_TRUE(t.load());
    quor::Run& r = t.run();
    ASSERT_EQ(r.file.NVAR2, 3);
    r.file.REGRESULTS = true;
    r.file.NVAR2 = 5;
    r.data.VAR2NAME[3] = name60("Income-1");
    r.data.VAR2NAME[4] = name60("Const-1");
    const double income[] = {0.5, -1.125, -99.0}, constant[] = {9.25, 1234567.25, -99.0};
    for (int g = 1; g <= 3; ++g) {
        r.data.VARS2(4, g) = income[g - 1];
        r.data.VARS2(5, g) = constant[g - 1];
    }
}

const std::string kSaved =
    "$NVAR:  6\r\n"
    "Group    Size     LAT      LON      Time     Income-1 Const-1   \r\n"
    "   1.     2.000       40.0000000    -83.0000000      1.0000000      0.5000000      9.2500000\r\n"
    "   2.     2.000       41.5000000    -81.7000000      1.0000000     -1.1250000 1234567.2500000\r\n";

TEST(SaveRestore, SaveWritesTheUnitsWithCreatedValuesAndRestoreReadsThemBack) {
    StringSession t("towns.dat\n\nSAVE\nRESTORE\nSAVE\n", SessionOptions{true});
    regressed(t);
    quor::Run& r = t.run();
    EXPECT_EQ(t.line(), "  \n>SAVE\n");
    EXPECT_EQ(t.memory.contents("Atowns.dat").value_or("none"), kSaved);
    EXPECT_FALSE(t.memory.contents("Atowns.BAK"));  // there was no file to keep
    EXPECT_NE(t.log.find("\n Changed file saved; old given .bak extension.\n"), std::string::npos);
    EXPECT_EQ(r.data.AGGNAME, "Atowns.dat");

    // What the restore must replace.
    r.file.NVAR2 = 3;
    r.data.VARS2(4, 1) = 0.0;
    r.file.HAVEDIST = r.file.HAVECORR = true;
    r.file.DOGROUP2(1) = true;
    r.data.NCUR = 3;
    EXPECT_EQ(t.line(), "  \n>RESTORE\n Restoring Aggregate Data....\n Reading in data...\n"
                        "/ Restoring Individual Data....\n Reading in data...\n/");
    EXPECT_EQ(r.file.NVAR2, 6);
    EXPECT_EQ(r.data.NVAR2BASE, 1);
    const char* names[] = {"Size", "LAT", "LON", "Time", "Income-1", "Const-1"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(r.data.VAR2NAME[k], name60(names[k])) << k;
    EXPECT_EQ(r.data.CAPSNAME2[4].substr(0, 9), "INCOME-1 ");
    EXPECT_EQ(r.data.VARS2(1, 1), 2.0);
    EXPECT_EQ(r.data.VARS2(3, 2), -81.7);
    EXPECT_EQ(r.data.VARS2(5, 1), 0.5);
    EXPECT_EQ(r.data.VARS2(6, 2), 1234567.25);
    // Unit 3 had no line: its size, and every other value missing.
    EXPECT_EQ(r.data.VARS2(1, 3), 1.0);
    for (int k = 2; k <= 6; ++k) EXPECT_EQ(r.data.VARS2(k, 3), -99.0) << k;
    // The cases as a load leaves them; case-level work goes on over the cases.
    EXPECT_EQ(r.data.NCASES, 5);
    EXPECT_EQ(r.data.NCUR, 5);
    EXPECT_EQ(r.data.NUNITS, 3);
    EXPECT_EQ(r.data.FIXGPID(4), 2);
    EXPECT_EQ(r.data.GPSIZE(1), 2.0);
    EXPECT_EQ(r.data.GPID2(3), 3);
    EXPECT_FALSE(r.file.HAVEDIST);
    EXPECT_FALSE(r.file.HAVECORR);
    EXPECT_FALSE(r.file.DOGROUP2(1));
    EXPECT_TRUE(r.file.REGRESULTS);
    EXPECT_EQ(t.log.substr(t.log.find(" Restoring")), " Restoring Aggregate Data....\n Reading  6 variables.\n"
                                                       " Restoring Individual Data....\n Reading  4 variables.\n");

    // A second SAVE keeps the first file as the backup (trailing blanks
    // dropped) and writes the restored columns after the size.
    EXPECT_EQ(t.line(), "  \n>SAVE\n");
    std::string backup = kSaved;
    backup.replace(backup.find("Const-1   "), 10, "Const-1");
    EXPECT_EQ(t.memory.contents("Atowns.BAK").value_or("none"), backup);
    const std::string again = t.memory.contents("Atowns.dat").value_or("");
    EXPECT_EQ(again.substr(0, again.find('\n') + 1), "$NVAR:  7\r\n");
}

// A value the reader would take as missing (not a finite number, or 1e150 or
// more in size) is saved as -99; RESTORE reads such values in either file as
// missing and says how many after each read.
TEST(SaveRestore, ValuesNoFiniteNumberOrTooLargeAreSavedAndRestoredAsMissing) {
    StringSession t("towns.dat\n\nSAVE\nRESTORE\n", SessionOptions{true});
    regressed(t);
    quor::Run& r = t.run();
    r.data.VARS2(4, 1) = std::numeric_limits<double>::quiet_NaN();
    r.data.VARS2(5, 2) = -2e150;
    EXPECT_EQ(t.line(), "  \n>SAVE\n");
    EXPECT_EQ(t.memory.contents("Atowns.dat").value_or("none"),
              "$NVAR:  6\r\n"
              "Group    Size     LAT      LON      Time     Income-1 Const-1   \r\n"
              "   1.     2.000       40.0000000    -83.0000000      1.0000000    -99.0000000      9.2500000\r\n"
              "   2.     2.000       41.5000000    -81.7000000      1.0000000     -1.1250000    -99.0000000\r\n");

    // Files other programs wrote: "nan", "inf" and "1e999" in the aggregate
    // file, "NaN" in the case data.
    t.memory.put("Atowns.dat", "$NVAR:  6\nGroup Size LAT LON Time Income-1 Const-1\n"
                               "1 2 nan -83 1 inf 9.25\n2 2 41.5 -81.7 1e999 -1.125 7\n");
    t.memory.put("towns.dat", std::string(kTowns).replace(std::string(kTowns).find("22 2"), 2, "NaN"));
    const std::string two =
        " 3 values were not finite numbers or were 1e150 or more in size, and are read as missing (-99).";
    const std::string one =
        " 1 value was not a finite number or was 1e150 or more in size, and is read as missing (-99).";
    EXPECT_EQ(t.line(), "  \n>RESTORE\n Restoring Aggregate Data....\n Reading in data...\n/" + two +
                            "\n Restoring Individual Data....\n Reading in data...\n/" + one + "\n");
    EXPECT_NE(t.log.find(" Reading  6 variables.\n" + two + "\n Restoring Individual Data....\n Reading  4 variables.\n" +
                         one + "\n"),
              std::string::npos)
        << t.log;
    EXPECT_EQ(r.data.VARS2(2, 1), -99.0);
    EXPECT_EQ(r.data.VARS2(5, 1), -99.0);
    EXPECT_EQ(r.data.VARS2(4, 2), -99.0);
    EXPECT_EQ(r.data.VARS2(6, 2), 7.0);
    EXPECT_EQ(r.data.VARS(3, 4), -99.0);
    EXPECT_EQ(r.data.VARS(4, 4), 2.0);
}

TEST(SaveRestore, TheAggregateFileGoesBesideTheDataFileAndNeverOverALoadedFile) {
    StringSession t("data/towns.dat\n\nSAVE\n", SessionOptions{true});
    regressed(t, "data/towns.dat");
    t.line();
    EXPECT_TRUE(t.memory.contents("data/Atowns.dat"));
    EXPECT_EQ(t.run().data.AGGNAME, "data/Atowns.dat");

    StringSession u("towns.dat\n\nSAVE\nRESTORE\n", SessionOptions{true});
    regressed(u);
    note_loaded_file(u.run(), u.memory, "Atowns.dat");  // read as data earlier in the run
    u.memory.put("Atowns.dat", "mine\n");
    EXPECT_EQ(u.line(), "  \n>SAVE\n Atowns.dat was loaded as data in this run and is not written over;\n"
                        " the aggregate data go to Atowns-1.dat\n");
    EXPECT_EQ(u.memory.contents("Atowns.dat").value_or(""), "mine\n");
    EXPECT_EQ(u.memory.contents("Atowns-1.dat").value_or(""), kSaved);
    // RESTORE reads it from there.
    EXPECT_EQ(u.line().substr(0, 42), "  \n>RESTORE\n Restoring Aggregate Data....\n");
    EXPECT_EQ(u.run().file.NVAR2, 6);
}

// When the plain name was loaded, the data go to the first numbered name that
// is neither present nor loaded in this run; a numbered file already there
// (say from an earlier run) keeps its bytes.
TEST(SaveRestore, TheNumberedAggregateNameIsTheFirstFreeOneAndNoFileIsWrittenOver) {
    struct Case {
        std::vector<std::string> present, loaded;
        std::string target;
    };
    const Case cases[] = {
        {{"Atowns-1.dat"}, {}, "Atowns-2.dat"},
        {{"Atowns-1.dat", "Atowns-2.dat"}, {}, "Atowns-3.dat"},
        {{"Atowns-2.dat"}, {}, "Atowns-1.dat"},
        {{}, {"Atowns-1.dat"}, "Atowns-2.dat"},  // loaded earlier, gone since
        {{"Atowns-1.dat"}, {"Atowns-2.dat"}, "Atowns-3.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        StringSession t("towns.dat\n\nSAVE\nRESTORE\n", SessionOptions{true});
        regressed(t);
        note_loaded_file(t.run(), t.memory, "Atowns.dat");
        t.memory.put("Atowns.dat", "mine\n");
        for (const std::string& name : c.present) t.memory.put(name, "kept " + name + "\n");
        for (const std::string& name : c.loaded) note_loaded_file(t.run(), t.memory, name);

        EXPECT_EQ(t.line(), "  \n>SAVE\n Atowns.dat was loaded as data in this run and is not written over;\n"
                            " the aggregate data go to " + c.target + "\n");
        EXPECT_EQ(t.memory.contents(c.target).value_or(""), kSaved);
        EXPECT_EQ(t.memory.contents("Atowns.dat").value_or(""), "mine\n");
        for (const std::string& name : c.present)
            EXPECT_EQ(t.memory.contents(name).value_or(""), "kept " + name + "\n") << name;
        EXPECT_EQ(t.run().data.AGGNAME, c.target);
        // RESTORE reads the file just written, not an older numbered one.
        t.line();
        EXPECT_EQ(t.run().file.NVAR2, 6);
        EXPECT_EQ(t.run().data.VARS2(6, 2), 1234567.25);
    }
}

TEST(SaveRestore, AFailedSaveLeavesTheOldFileAsItWas) {
    // No file before: nothing is left behind.
    StringSession t("towns.dat\n\nSAVE\n", SessionOptions{true});
    regressed(t);
    t.memory.fail(MemoryFileSystem::Op::write);
    EXPECT_EQ(t.line(), "  \n>SAVE\n" + std::string(" ERROR #181: Unable to save file; it may be in use.") +
                            std::string(42, ' ') + "\n");
    EXPECT_FALSE(t.memory.contents("Atowns.dat"));
    EXPECT_EQ(t.memory.names(), std::vector<std::string>{"towns.dat"});

    // A full disk: the message, then the system's reason on the next line,
    // both in the window and then the log, as the message goes.
    StringSession full("towns.dat\n\nSAVE\n", SessionOptions{true});
    regressed(full);
    full.memory.fail(MemoryFileSystem::Op::write, 1, ENOSPC);
    const std::string said = " ERROR #181: Unable to save file; it may be in use." + std::string(42, ' ') +
                             "\n The system said: No space left on device.\n";
    EXPECT_EQ(full.line(), "  \n>SAVE\n" + said);
    EXPECT_EQ(full.log.substr(full.log.find(" ERROR #181")), said);
    EXPECT_EQ(full.memory.names(), std::vector<std::string>{"towns.dat"});

    // An old file: the backup is made, the new contents cannot take its place.
    StringSession u("towns.dat\n\nSAVE\n", SessionOptions{true});
    regressed(u);
    u.memory.put("Atowns.dat", "old\r\n");
    u.memory.fail(MemoryFileSystem::Op::rename, 2);
    u.line();
    EXPECT_EQ(u.memory.contents("Atowns.dat").value_or(""), "old\r\n");
    EXPECT_EQ(u.memory.contents("Atowns.BAK").value_or(""), "old\r\n");
}

// With no unit to write (every created column deleted, or none holding a
// value), SAVE says so and leaves the aggregate file, its backup and the name
// RESTORE reads as they were.
TEST(SaveRestore, NothingToSaveLeavesTheFileAlone) {
    const struct {
        const char* what;
        void (*empty)(quor::Run&);
    } cases[] = {
        {"created columns deleted", [](quor::Run& r) { r.file.NVAR2 = r.data.NVAR2BASE; }},
        {"created columns all missing",
         [](quor::Run& r) {
             for (int g = 1; g <= 3; ++g) r.data.VARS2(4, g) = r.data.VARS2(5, g) = -99.0;
         }},
    };
    for (const auto& c : cases) {
        StringSession t("towns.dat\n\nSAVE\nSAVE\nRESTORE\n", SessionOptions{true});
        regressed(t);
        t.line();
        t.memory.put("Atowns.BAK", "older\r\n");
        c.empty(t.run());
        EXPECT_EQ(t.line(), "  \n>SAVE\n There is nothing to save; the aggregate file is left as it was.\n") << c.what;
        EXPECT_EQ(t.log.substr(t.log.rfind(">SAVE")),
                  ">SAVE\n  > SAVE\n There is nothing to save; the aggregate file is left as it was.\n")
            << c.what;
        EXPECT_EQ(t.memory.contents("Atowns.dat").value_or("none"), kSaved) << c.what;
        EXPECT_EQ(t.memory.contents("Atowns.BAK").value_or("none"), "older\r\n") << c.what;
        EXPECT_EQ(t.run().data.AGGNAME, "Atowns.dat") << c.what;
        // The file saved before still restores.
        t.line();
        EXPECT_EQ(t.run().file.NVAR2, 6) << c.what;
    }
}

TEST(SaveRestore, RestoreChangesNothingUnlessBothFilesReadAndMatch) {
    auto saved = [](StringSession& t) {
        regressed(t);
        t.line();
        t.run().file.HAVEDIST = true;
    };
    // The data file cannot be read.
    StringSession t("towns.dat\n\nSAVE\nRESTORE\n", SessionOptions{true});
    saved(t);
    t.memory.unreadable("towns.dat");
    const std::string shown = t.line();
    EXPECT_EQ(shown.substr(shown.find(" ERROR #183")),
              " ERROR #183: File reading error at following location:" + std::string(39, ' ') +
                  "\n The file could not be opened.\n");
    EXPECT_EQ(t.run().file.NVAR2, 5);
    EXPECT_EQ(t.run().data.VARS2(4, 1), 0.5);
    EXPECT_EQ(t.run().data.NVAR2BASE, 3);
    EXPECT_TRUE(t.run().file.HAVEDIST);

    // The aggregate file is spoilt: the line that cannot be read is shown,
    // in the window and the log, and nothing is restored.
    StringSession a("towns.dat\n\nSAVE\nRESTORE\n", SessionOptions{true});
    saved(a);
    std::string spoilt = kSaved;
    spoilt.replace(spoilt.find("-81.7"), 5, "-8I.7");
    a.memory.put("Atowns.dat", spoilt);
    const std::string place =
        " ERROR #183: File reading error at following location:" + std::string(39, ' ') +
        "\n Line 4:    2.     2.000       41.5000000    -8I.7000000      1.00000...\n";
    const std::string spoilt_shown = a.line();
    EXPECT_EQ(spoilt_shown.substr(spoilt_shown.find(" ERROR #183")), place);
    EXPECT_EQ(a.log.substr(a.log.find(" ERROR #183")), place);
    EXPECT_EQ(a.run().file.NVAR2, 5);
    EXPECT_TRUE(a.run().file.HAVEDIST);

    // The aggregate file holds a group the data file does not.
    StringSession u("towns.dat\n\nSAVE\nRESTORE DUMP\n", SessionOptions{true});
    saved(u);
    std::string other = kSaved;
    other.replace(other.find("\n   2.") + 1, 5, "   9.");
    u.memory.put("Atowns.dat", other);
    Flow flow = Flow::next;
    const std::string refused = u.line(&flow);
    EXPECT_EQ(refused.substr(refused.rfind('/') + 1),
              " The groups of Atowns.dat are not those of towns.dat; nothing restored.\n");
    EXPECT_EQ(flow, Flow::abandon);
    EXPECT_FALSE(u.run().settings.DUMP);  // the rest of the line is dropped
    EXPECT_EQ(u.run().file.NVAR2, 5);
    EXPECT_TRUE(u.run().file.HAVEDIST);

    // The aggregate file is gone and the user gives up at its name.
    StringSession v("towns.dat\n\nSAVE\nRESTORE\nEXIT\n", SessionOptions{true});
    saved(v);
    (void)v.memory.remove("Atowns.dat");
    EXPECT_EQ(v.line(), "  \n>RESTORE\n Cannot find data file--re-enter using complete path.\n"
                        " (To return to menu, enter 'EXIT' for filename.)\n > EXIT\n");
    EXPECT_EQ(v.log.substr(v.log.rfind("EXIT")), "EXIT\n Error in finding original data\n");
    EXPECT_EQ(v.run().file.NVAR2, 5);

    // Another data file has no saved aggregate data.
    StringSession w("towns.dat\n\nSAVE\nFILE\nother.dat\n\nRESTORE\n", SessionOptions{true});
    saved(w);
    w.memory.put("other.dat", kTowns);
    EXPECT_EQ(w.line(), "  \n>FILE\n");
    ASSERT_TRUE(w.session.data_file_dialogue());
    const std::string other_file = w.line();
    EXPECT_EQ(other_file.substr(other_file.find(">RESTORE")), ">RESTORE\n There is no saved aggregate data.\n");
}

// Whole runs on the machine's file system, in a folder of their own.
namespace stdfs = std::filesystem;

std::string file_text(const stdfs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Two towns of three cases each; a gain regressed on the dose or on the age
// fits in both.
const char* const kDoses =
    "$NVAR:  5\nTown Lat Lon Dose Age Gain\n"
    "1 40.0 -83.0 1 5 2\n1 40.0 -83.0 2 3 3.5\n1 40.0 -83.0 3 8 4\n"
    "2 41.5 -81.7 1 2 2\n2 41.5 -81.7 2 9 3.1\n2 41.5 -81.7 3 4 4.2\n";

struct RunFolder {
    static stdfs::path place() { return stdfs::temp_directory_path() / ("quor-saving-" + std::to_string(::getpid())); }
    RunFolder() : dir(place()) {
        stdfs::remove_all(dir);
        stdfs::create_directories(dir);
        std::ofstream(dir / "towns.dat", std::ios::binary) << kDoses;
    }
    ~RunFolder() { stdfs::remove_all(dir); }
    // The window's text of a whole run typed with `typed` in the folder.
    std::string run(const std::string& typed) {
        const stdfs::path previous = stdfs::current_path();
        stdfs::current_path(dir);
        StringConsole console(typed);
        {
            Fonts fonts(std::vector<std::string>{});
            MemoryDisplay display;
            testing::WholeRun whole(console, display, fonts);
            whole.run();
        }
        stdfs::current_path(previous);
        return console.text();
    }
    stdfs::path dir;
};

// The lines after the last SAVE up to the next prompt.
std::string after_last_save(const std::string& window) {
    const std::size_t at = window.rfind(">SAVE\n");
    if (at == std::string::npos) return "<no SAVE>";
    const std::size_t from = at + 6;
    return window.substr(from, window.find("  \n>", from) - from);
}

// The aggregate data of towns.dat saved (regressed on the dose), that file
// loaded as data, the towns loaded again by the name `spelt`, regressed on the
// age and saved: the save goes beside the file it was loaded as, whatever
// the spelling, and the file loaded as data keeps its bytes.
TEST(SaveOverLoadedFile, NoSpellingOfALoadedFilesNameLetsSaveWriteOverIt) {
    struct Case {
        std::string spelt, loaded, numbered;
    };
    const std::string absolute = RunFolder::place().string();
    const Case cases[] = {
        {"towns.dat", "Atowns.dat", "Atowns-1.dat"},
        {"./towns.dat", "./Atowns.dat", "./Atowns-1.dat"},
        {".//towns.dat", ".//Atowns.dat", ".//Atowns-1.dat"},
        {"sub/../towns.dat", "sub/../Atowns.dat", "sub/../Atowns-1.dat"},
        {"here/towns.dat", "here/Atowns.dat", "here/Atowns-1.dat"},  // here: a link to the folder
        {absolute + "/towns.dat", absolute + "/Atowns.dat", absolute + "/Atowns-1.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spelt);
        RunFolder f;
        stdfs::create_directory(f.dir / "sub");
        stdfs::create_directory_symlink(".", f.dir / "here");
        const std::string window = f.run("towns.dat\n\nREGRESS\nR\nGain\nDose\nSAVE\n"
                                         "FILE\nAtowns.dat\n\n"
                                         "FILE\n" + c.spelt + "\n\nREGRESS\nR\nGain\nAge\nSAVE\nEXIT\n");
        EXPECT_EQ(after_last_save(window), " " + c.loaded + " was loaded as data in this run and is not written over;\n"
                                           " the aggregate data go to " + c.numbered + "\n");
        const std::string kept = file_text(f.dir / "Atowns.dat");
        EXPECT_NE(kept.find("DOSE-1"), std::string::npos) << kept;
        EXPECT_EQ(kept.find("AGE-1"), std::string::npos) << kept;
        EXPECT_NE(file_text(f.dir / "Atowns-1.dat").find("AGE-1"), std::string::npos);
        EXPECT_FALSE(stdfs::exists(f.dir / "Atowns.BAK"));
    }
}

// The aggregate name of another data file is a link to the loaded file: that
// is the loaded file too, and the save goes to a numbered name; the link and
// the file stay as they were.
TEST(SaveOverLoadedFile, ALinkToTheLoadedFileIsTheLoadedFile) {
    RunFolder f;
    std::ofstream(f.dir / "other.dat", std::ios::binary) << kDoses;
    stdfs::create_symlink("Atowns.dat", f.dir / "Aother.dat");  // there once the first SAVE has written it
    const std::string window = f.run("towns.dat\n\nREGRESS\nR\nGain\nDose\nSAVE\n"
                                     "FILE\nAtowns.dat\n\n"
                                     "FILE\nother.dat\n\nREGRESS\nR\nGain\nAge\nSAVE\nEXIT\n");
    EXPECT_EQ(after_last_save(window), " Aother.dat was loaded as data in this run and is not written over;\n"
                                       " the aggregate data go to Aother-1.dat\n");
    EXPECT_TRUE(stdfs::is_symlink(f.dir / "Aother.dat"));
    EXPECT_EQ(file_text(f.dir / "Atowns.dat").find("AGE-1"), std::string::npos);
    EXPECT_NE(file_text(f.dir / "Aother-1.dat").find("AGE-1"), std::string::npos);
    EXPECT_FALSE(stdfs::exists(f.dir / "Aother.BAK"));
}

// A save over an existing aggregate file first copies it to its ".BAK" name:
// when that is a file loaded as data, the save goes to a numbered name, and
// neither file is touched.
TEST(SaveOverLoadedFile, TheBackupCopyNeverWritesOverALoadedFile) {
    RunFolder f;
    std::ofstream(f.dir / "Atowns.BAK", std::ios::binary) << kDoses;
    const std::string window = f.run("towns.dat\n\nREGRESS\nR\nGain\nDose\nSAVE\n"
                                     "FILE\nAtowns.BAK\n\n"
                                     "FILE\ntowns.dat\n\nREGRESS\nR\nGain\nAge\nSAVE\nEXIT\n");
    EXPECT_EQ(after_last_save(window), " Atowns.BAK was loaded as data in this run and is not written over;\n"
                                       " the aggregate data go to Atowns-1.dat\n");
    EXPECT_EQ(file_text(f.dir / "Atowns.BAK"), kDoses);
    EXPECT_NE(file_text(f.dir / "Atowns.dat").find("DOSE-1"), std::string::npos);
    EXPECT_NE(file_text(f.dir / "Atowns-1.dat").find("AGE-1"), std::string::npos);
}

// The loaded files are told by identity and by name: a hard link to one is
// that file; a file loaded and gone since keeps its name taken, by any
// spelling; a file never loaded is free.
TEST(SaveOverLoadedFile, LoadedFilesAreToldByIdentityAndByName) {
    RunFolder f;
    const std::string dir = f.dir.string() + "/";
    std::ofstream(f.dir / "other.dat") << "x";
    ASSERT_EQ(::link((dir + "towns.dat").c_str(), (dir + "hard.dat").c_str()), 0);
    PosixFileSystem fs;
    quor::Run r;
    note_loaded_file(r, fs, dir + "towns.dat  ");
    note_loaded_file(r, fs, dir + "gone.dat");  // no identity to take
    EXPECT_TRUE(loaded_in_run(r, fs, dir + "towns.dat"));
    EXPECT_TRUE(loaded_in_run(r, fs, dir + "hard.dat"));
    EXPECT_TRUE(loaded_in_run(r, fs, dir + "./gone.dat"));
    EXPECT_FALSE(loaded_in_run(r, fs, dir + "other.dat"));
    EXPECT_FALSE(loaded_in_run(r, fs, dir + "Atowns.dat"));
    EXPECT_EQ(r.record.LOADEDFILES.size(), 1u);
    // Loaded again by another name: one identity still.
    note_loaded_file(r, fs, dir + "hard.dat");
    EXPECT_EQ(r.record.LOADEDFILES.size(), 1u);
}

}  // namespace
}  // namespace quor
