#include "files/file_utilities.h"

#include <algorithm>

#include "console/messages.h"
#include "platform/files.h"

namespace quor {

using Line = TextFileReader::Line;

bool TextUnit::open(const std::string& name) {
    close();
    if (!reader_.open(name)) return false;
    name_ = name;
    open_ = true;
    return true;
}

Line TextUnit::read_line(std::string& line) {
    if (!open_) return Line::error;
    if (at_end_) return Line::end;
    if (reopen_) {
        if (!reader_.open(name_)) return Line::error;
        reopen_ = false;
    }
    const Line got = reader_.next(line);
    if (got == Line::ok) ++position_;
    return got;
}

bool TextUnit::write_line(std::string_view text) {
    bool given = false;
    return write_lines([&](std::string& line) {
        if (given) return Line::end;
        given = true;
        line = text;
        return Line::ok;
    });
}

bool TextUnit::write_lines(const std::function<Line(std::string&)>& more) {
    if (!open_) return false;
    ReplacementFile out(fs_, name_);
    if (!out.ok()) return false;
    // `more` may read this very unit, which moves the position on.
    const long before = position_;
    std::string line;
    if (before > 0) {
        TextFileReader old(fs_);
        if (!old.open(name_)) return false;
        for (long i = 0; i < before; ++i) {
            if (old.next(line) != Line::ok) return false;
            out.write_line(line);
        }
    }
    long added = 0;
    for (Line got = more(line); got != Line::end; got = more(line)) {
        if (got == Line::error) return false;
        out.write_line(line);
        ++added;
    }
    if (!out.commit()) return false;
    // The reader still holds the file as it was: from here on nothing follows.
    reader_.close();
    at_end_ = true;
    position_ = before + added;
    return true;
}

bool TextUnit::rewind() {
    if (!open_) return false;
    at_end_ = false;
    position_ = 0;
    reopen_ = true;
    return true;
}

void TextUnit::close() {
    reader_.close();
    name_.clear();
    open_ = false;
    at_end_ = false;
    reopen_ = false;
    position_ = 0;
}

void report_open_failure(Io& io, FileSystem& fs, const std::string& name, bool& IERR) {
    const bool absent = name.empty() || fs.state(name) == PathState::absent;
    ERRMESS(io, absent ? 177 : 179, IERR);
}

void OPENFILE(Io& io, TextUnit& unit, const std::string& NAME, int N, bool& IERR) {
    IERR = false;
    const std::size_t n = N <= 0 ? 0 : std::min(static_cast<std::size_t>(N), NAME.size());
    const std::string name = trim_name(std::string_view(NAME).substr(0, n));
    if (!name.empty() && unit.open(name)) return;
    report_open_failure(io, unit.file_system(), name, IERR);
}

namespace {

constexpr std::size_t COPY_ROOM = 9255;
constexpr std::size_t INSERT_ROOM = 1055;

// A line as a buffer of `room` characters holds it, without trailing blanks.
void cut_and_trim(std::string& line, std::size_t room) {
    if (line.size() > room) line.resize(room);
    const std::size_t last = line.find_last_not_of(' ');
    line.resize(last == std::string::npos ? 0 : last + 1);
}

// U1's lines from its position on, written into U2 at U2's position. When U1
// has no line left nothing is written, so U2 keeps what follows its position.
bool copy_lines(TextUnit& U1, TextUnit& U2, std::size_t room) {
    std::string first;
    const Line got = U1.read_line(first);
    if (got != Line::ok) return got == Line::end;
    bool pending = true;
    return U2.write_lines([&](std::string& line) {
        if (pending) {
            pending = false;
            line = std::move(first);
        } else if (const Line next = U1.read_line(line); next != Line::ok) {
            return next;
        }
        cut_and_trim(line, room);
        return Line::ok;
    });
}

// Message 181, with the system's reason for the failure when it gave one.
bool copy_failed(Io& io, int error) {
    unable_to_save(io, error);
    return false;
}

}  // namespace

bool COPYFILE2(Io& io, TextUnit& U1, TextUnit& U2) {
    if (!U1.is_open() || !U2.is_open()) return copy_failed(io, 0);
    FileSystem& fs = U2.file_system();
    fs.set_last_error(0);  // a reason given now is this copy's
    U1.rewind();
    U2.rewind();
    const bool good = copy_lines(U1, U2, COPY_ROOM);
    U1.rewind();
    U2.rewind();
    return good || copy_failed(io, fs.last_error());
}

bool INSERTFILE(Io& io, TextUnit& U1, TextUnit& U2) {
    if (!U1.is_open() || !U2.is_open()) return copy_failed(io, 0);
    FileSystem& fs = U2.file_system();
    fs.set_last_error(0);
    U1.rewind();
    const bool good = copy_lines(U1, U2, INSERT_ROOM);
    U1.close();
    return good || copy_failed(io, fs.last_error());
}

}  // namespace quor
