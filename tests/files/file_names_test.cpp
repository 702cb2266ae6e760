#include "files/file_names.h"

#include <gtest/gtest.h>

#include "files_test_support.h"
#include "platform/files.h"

namespace quor {
namespace {

using namespace testing_files;

// One call of the data-file question: default "DAT", the file must exist.
struct Asked {
    std::string filename, shortname;
    bool ierr = true, none = true, append = false;
};

Asked ask_data_file(Session& s, std::string given = "", bool is_given = false) {
    FileNameArgs n = existing_data_file(given, "", is_given);
    n.IERR = true;
    EXTEND(s.io, s.fs, n);
    return Asked{n.FILENAME, n.SHORTNAME, n.IERR, n.NONE, n.APPEND};
}

// The question for the name of a file to write, of the extension `ext`: an
// empty answer not taken (but a log's default name), the file need not exist.
FileNameArgs output_name(const char* ext, int logkind = 0) {
    FileNameArgs n;
    n.EXT = ext;
    n.LOGKIND = logkind;
    return n;
}

class ExtendTest : public ::testing::Test {
protected:
    ExtendTest() {
        for (const char* f : {"mydata.DAT", "mydata.txt", "a.b.c", "exit.DAT", "EXITS.DAT"}) write_file(f, "1 2\n");
    }
    TempDir dir;
    InDirectory here{dir.path()};
};

TEST_F(ExtendTest, ExtensionIsAddedOnlyWithoutALastDot) {
    struct Case {
        const char* typed;
        const char* filename;
        const char* shortname;
    } cases[] = {
        {"mydata", "mydata.DAT", "mydata"},
        {"mydata.txt", "mydata.txt", "mydata"},
        {"a.b.c", "a.b.c", "a.b"},
        {"mydata   ", "mydata.DAT", "mydata"},
        {"exit", "exit.DAT", "exit"},  // in lower case it is a name
    };
    for (const auto& c : cases) {
        Session s(std::string(c.typed) + "\n");
        Asked a = ask_data_file(s);
        EXPECT_EQ(a.filename, c.filename);
        EXPECT_EQ(a.shortname, c.shortname);
        EXPECT_FALSE(a.ierr);
        EXPECT_FALSE(a.none);
        EXPECT_EQ(s.con.text(), std::string(" > ") + c.typed + "\n");
        EXPECT_EQ(s.log, " > " + trim_name(c.typed) + "\n");
    }
}

TEST_F(ExtendTest, ExitNoneAndEmptyAnswers) {
    for (const char* typed : {"EXIT", "EXITS", "EXIT now"}) {
        Session s(std::string(typed) + "\n");
        Asked a = ask_data_file(s);
        EXPECT_TRUE(a.ierr) << typed;
        EXPECT_FALSE(a.none);
    }
    Session n("$NONE of these\n");
    Asked a = ask_data_file(n);
    EXPECT_TRUE(a.none);
    // An empty answer is asked again.
    Session e("\n  \nmydata\n");
    a = ask_data_file(e);
    EXPECT_EQ(a.filename, "mydata.DAT");
    EXPECT_EQ(e.window_lines(), (std::vector<std::string>{" > ", " You must enter something.", " Re-enter.", " >   ",
                                                          " You must enter something.", " Re-enter.", " > mydata"}));
    EXPECT_EQ(e.log_lines(), (std::vector<std::string>{" > ", " You must enter something.", " > ",
                                                       " You must enter something.", " > mydata"}));
}

TEST_F(ExtendTest, AMissingFileIsAskedForAgainAlsoWhenTheNameWasGiven) {
    Session s("nothere\nmydata.txt\n");
    Asked a = ask_data_file(s, "gone.DAT", true);
    EXPECT_EQ(a.filename, "mydata.txt");
    EXPECT_EQ(s.window_lines(),
              (std::vector<std::string>{" Cannot find data file--re-enter using complete path.",
                                        " (To return to menu, enter 'EXIT' for filename.)", " > nothere",
                                        " Cannot find data file--re-enter using complete path.",
                                        " (To return to menu, enter 'EXIT' for filename.)", " > mydata.txt"}));
    EXPECT_EQ(s.log_lines(), (std::vector<std::string>{" > nothere", " > mydata.txt"}));
    // A given name that exists is taken silently.
    Session g;
    a = ask_data_file(g, "mydata.DAT", true);
    EXPECT_EQ(a.filename, "mydata.DAT");
    EXPECT_EQ(g.con.text() + g.log, "");
}

TEST_F(ExtendTest, LongNamesAndDotsInDirectoriesKeepTheWholeName) {
    std::string deep = "a-directory-with-a-long-name/and.another.one/" + std::string(150, 'n');
    std::filesystem::create_directories("a-directory-with-a-long-name/and.another.one");
    write_file(deep, "1 2\n");
    write_file(deep + ".DAT", "1 2\n");
    // The last "." stands in a directory part: the name is kept as typed.
    Session s(deep + "\n");
    Asked a = ask_data_file(s);
    EXPECT_EQ(a.filename, deep);
    EXPECT_EQ(a.shortname, "a-directory-with-a-long-name/and.another");
    Session t("x/" + deep.substr(0, 10) + "\nEXIT\n");
    a = ask_data_file(t);
    EXPECT_TRUE(a.ierr);
    // A name the system cannot hold is refused, never cut.
    Session u(std::string(5000, 'z') + "\nEXIT\n");
    a = ask_data_file(u);
    EXPECT_TRUE(a.ierr);
    EXPECT_EQ(u.window_lines()[1], " File name too long; at most 4096 characters.");
    EXPECT_EQ(u.window_lines()[2], " Re-enter.");
}

TEST_F(ExtendTest, BackupNamesOfSavedFiles) {
    struct Case {
        const char* name;
        const char* backup;
    } cases[] = {{"data.DAT", "data.BAK"},         {"results", "results.BAK"}, {"A.data.DAT", "A.data.BAK"},
                 {"mydata.DAT", "mydata.BAK"},     {"d.v2/Adata", "d.v2/Adata.BAK"},
                 {"d.v2/Adata.DAT", "d.v2/Adata.BAK"}};
    for (const auto& c : cases) {
        Session s;
        FileNameArgs n = output_name("BAK");
        n.FILENAME = c.name;
        n.BLANKOK = n.GIVEN = n.OVERWRITE = n.FORCEEXT = true;
        n.IERR = true;
        EXTEND(s.io, s.fs, n);
        EXPECT_EQ(n.FILENAME, c.backup);
        EXPECT_FALSE(n.IERR);
        EXPECT_EQ(s.con.text() + s.log, "");
    }
}

TEST_F(ExtendTest, OutputNamesThatExist) {
    // Not to be replaced: another name is asked for.
    Session s("mydata\nnew\n");
    FileNameArgs n = output_name("DAT");
    EXTEND(s.io, s.fs, n);
    EXPECT_EQ(n.FILENAME, "new.DAT");
    EXPECT_EQ(s.window_lines(), (std::vector<std::string>{" > mydata", " ", " mydata.DAT ALREADY EXISTS",
                                                          " PLEASE CHOOSE ANOTHER NAME", " > new"}));
    // To be replaced: the old file is copied to its ".BAK" name first.
    Session o("mydata\n");
    FileNameArgs over = output_name("DAT");
    over.OVERWRITE = true;
    EXTEND(o.io, o.fs, over);
    EXPECT_EQ(over.FILENAME, "mydata.DAT");
    EXPECT_EQ(read_file("mydata.BAK"), "1 2\r\n");
    EXPECT_EQ(o.log_lines(), (std::vector<std::string>{" > mydata", " Writing over existing file by that name.",
                                                       " Original changed to .bak extension."}));
    // A log that exists: append when the answer is Y or y alone.
    write_file("run.log", "old\n");
    for (auto [reply, appended] : {std::pair{"y", true}, std::pair{"Y", true}, std::pair{"yes", false}}) {
        Session l(std::string("run\n") + reply + "\n");
        FileNameArgs run_log = output_name("log", 1);
        run_log.APPEND = true;
        EXTEND(l.io, l.fs, run_log);
        EXPECT_EQ(run_log.FILENAME, "run.log");
        EXPECT_EQ(run_log.APPEND, appended) << reply;
        EXPECT_EQ(l.window_lines()[1], " File already exists....Append current to old?");
    }
    // An empty answer for a log takes its default name.
    Session d("\n");
    FileNameArgs default_log = output_name("LOG", 2);
    EXTEND(d.io, d.fs, default_log);
    EXPECT_EQ(default_log.FILENAME, "QUOR2.LOG");
}

// The aggregate file stands beside its data file: "A" goes in front of the
// file's own name, never in front of a folder of the typed path.
TEST(AggregateFileName, AGoesBeforeTheLastComponent) {
    const std::pair<const char*, const char*> cases[] = {
        {"towns.dat", "Atowns.dat"},
        {"data/towns.dat", "data/Atowns.dat"},
        {"/home/u/d.DAT", "/home/u/Ad.DAT"},
        {"../x.DAT", "../Ax.DAT"},
        {"dir.v2/data", "dir.v2/Adata"},
        {"towns.dat   ", "Atowns.dat"},
    };
    for (const auto& [data, aggregate] : cases) EXPECT_EQ(aggregate_file_name(data), aggregate) << data;
    // The case copy of merging stands beside it the same way.
    EXPECT_EQ(case_copy_file_name("data/towns.dat"), "data/Mtowns.dat");
    EXPECT_EQ(case_copy_file_name("/home/u/d.DAT"), "/home/u/Md.DAT");
}

}  // namespace
}  // namespace quor
