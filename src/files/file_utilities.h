// Small file utilities of the routine library: opening an existing file on a
// unit, copying the text of one unit's file to another, and inserting one
// file into another at the place where it stands.
//
// A unit is a text file held open for reading and writing line by line from
// a position, as sequential files are: reading moves the position on, and a
// write replaces everything from the position to the end of the file. The
// file on the disk always holds what the unit shows: a write goes to a
// temporary file (the lines before the position, then the new lines) that
// takes the file's place in one step, so a write that fails (a full disk, a
// failed rename) leaves the file and the position as they were. Lines are
// written with CR LF ends; reading takes LF and CR LF.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "files/text_file.h"
#include "platform/file_system.h"
#include "platform/io.h"

namespace quor {

class TextUnit {
public:
    explicit TextUnit(FileSystem& fs) : fs_(fs), reader_(fs) {}
    TextUnit(const TextUnit&) = delete;
    TextUnit& operator=(const TextUnit&) = delete;

    // Opens the existing file `name` at its first line (closing any other).
    bool open(const std::string& name);
    bool is_open() const { return open_; }
    const std::string& name() const { return name_; }
    FileSystem& file_system() { return fs_; }
    // Lines read or written since the first line.
    long position() const { return position_; }

    // The next line without its line end; at the end of the file after a write.
    TextFileReader::Line read_line(std::string& line);
    // Writes the line at the position: the file then ends with it.
    bool write_line(std::string_view line);
    // Writes, from the position on, the lines `more` gives until it answers
    // end; the position then stands after them. An error from `more`, or a
    // file that cannot be written, leaves the file and the position as they
    // were (false).
    bool write_lines(const std::function<TextFileReader::Line(std::string&)>& more);
    // Back to the first line (the file is opened again at the next read, so
    // that it shows what was written).
    bool rewind();
    void close();

private:
    FileSystem& fs_;
    TextFileReader reader_;
    std::string name_;
    bool open_ = false;
    bool at_end_ = false;  // after a write: nothing follows the position
    bool reopen_ = false;  // rewound: the next read opens the file afresh
    long position_ = 0;
};

// OPENFILE(io, unit, NAME, N, IERR): opens on the unit the existing file named
// by the first N characters of NAME (trailing blanks ignored); the same name
// is tested and opened. A missing file: error 177 ("File not found."), IERR
// set, nothing opened; a file that exists but cannot be opened (a directory,
// no permission): error 179. IERR is cleared first.
void OPENFILE(Io& io, TextUnit& unit, const std::string& NAME, int N, bool& IERR);

// COPYFILE2(io, U1, U2): rewinds both units and copies U1's lines to U2, each
// cut to 9255 characters and without its trailing blanks, so that U2 then
// holds U1's text and nothing else; both are rewound again and stay open. An
// empty U1 writes nothing: U2 keeps its text, and its next write replaces it.
// INSERTFILE(io, U1, U2): rewinds U1 and copies its lines (cut to 1055
// characters, without trailing blanks) into U2 at U2's position, which then
// stands after them (the rest of U2 is replaced, as by any write); U1 is
// closed.
// Both are false, with message 181, when a unit is not open, a line of U1
// cannot be read or U2 cannot be written; U2 is then as it was.
bool COPYFILE2(Io& io, TextUnit& U1, TextUnit& U2);
bool INSERTFILE(Io& io, TextUnit& U1, TextUnit& U2);

// The report of a file that could not be opened for reading: error 177 when
// nothing of that name exists, 179 otherwise; IERR set.
void report_open_failure(Io& io, FileSystem& fs, const std::string& name, bool& IERR);

}  // namespace quor
