/*
 * Lines pass one at a time from a reader, through a trim, to a ReplacementFile whose commit is the
 * last step, so a failed open or read returns before TO can be replaced.
 */
#include "files/file_copy.h"

#include "files/text_file.h"

namespace quor {

bool COPYFILE(Io& io, FileSystem& fs, const std::string& FROM, const std::string& TO) {
    TextFileReader in(fs);
    if (!in.open(FROM)) {
        unable_to_save(io, fs.last_error());
        return false;
    }
    ReplacementFile out(fs, TO);
    if (!out.ok()) {
        unable_to_save(io, out.error());
        return false;
    }
    std::string line;
    for (;;) {
        TextFileReader::Line got = in.next(line);
        if (got == TextFileReader::Line::end) break;
        if (got == TextFileReader::Line::error) {
            unable_to_save(io, fs.last_error());
            return false;
        }
        // A line of blanks alone gives npos and becomes empty; "AB  " gives n = 1 and is cut to 2
        // characters.
        std::size_t n = line.find_last_not_of(' ');
        line.resize(n == std::string::npos ? 0 : n + 1);
        out.write_line(line);
    }
    if (!out.commit()) {
        unable_to_save(io, out.error());
        return false;
    }
    return true;
}

}  // namespace quor
