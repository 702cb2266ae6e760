// The backup copy of a text file.
#pragma once

#include <string>

#include "platform/file_system.h"
#include "platform/io.h"

namespace quor {

// Copies the text file FROM to TO line by line, each line without its trailing
// blanks, with CR LF line ends. TO is replaced only by a complete copy: when
// FROM cannot be opened or read, or TO cannot be written, message 181 is shown
// (the caller's indicator is not touched), TO stays as it was, and the result
// is false. A missing FROM is never created.
bool COPYFILE(Io& io, FileSystem& fs, const std::string& FROM, const std::string& TO);

}  // namespace quor
