#include "files/file_copy.h"

#include <gtest/gtest.h>

#include "console/messages.h"
#include "files_test_support.h"

namespace quor {
namespace {

using namespace testing_files;

TEST(CopyFile, LinesWithoutTrailingBlanksAndCrLfEnds) {
    TempDir dir;
    std::string long_line(12000, 'x');
    write_file(dir.file("a.dat"), "$NVAR:  2   \nGroup  A\tB \t  \n\n   \n" + long_line + "  \r\nlast");
    write_file(dir.file("a.BAK"), "older backup");
    Session s;
    EXPECT_TRUE(COPYFILE(s.io, s.fs, dir.file("a.dat"), dir.file("a.BAK")));
    // A line longer than any buffer is copied whole; a TAB is no blank.
    EXPECT_EQ(read_file(dir.file("a.BAK")), "$NVAR:  2\r\nGroup  A\tB \t\r\n\r\n\r\n" + long_line + "\r\nlast\r\n");
    EXPECT_EQ(s.con.text(), "");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.BAK", "a.dat"}));  // no temporary file left
}

TEST(CopyFile, AMissingSourceIsNotCreatedAndTheOldCopyStays) {
    TempDir dir;
    write_file(dir.file("a.BAK"), "older backup");
    Session s;
    bool ierr = false;
    EXPECT_FALSE(COPYFILE(s.io, s.fs, dir.file("a.dat"), dir.file("a.BAK")));
    EXPECT_FALSE(ierr);
    // The message, then the system's reason, in the window and the log.
    const std::vector<std::string> failed = {errmess_line(181), " The system said: No such file or directory."};
    EXPECT_EQ(s.window_lines(), failed);
    EXPECT_EQ(s.log_lines(), failed);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"a.BAK"});
    EXPECT_EQ(read_file(dir.file("a.BAK")), "older backup");
    // A copy that cannot be written leaves nothing behind.
    write_file(dir.file("a.dat"), "1 2\n");
    EXPECT_FALSE(COPYFILE(s.io, s.fs, dir.file("a.dat"), dir.file("no/such/dir/a.BAK")));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.BAK", "a.dat"}));
}

}  // namespace
}  // namespace quor
