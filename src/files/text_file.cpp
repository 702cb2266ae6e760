#include "files/text_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quor {

PathState path_state(const std::string& name) {
    if (name.empty()) return PathState::absent;
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0) return PathState::exists;
    if (errno == ENOENT || errno == ENOTDIR) return PathState::absent;
    return PathState::unknown;
}

bool TextFileReader::open(const std::string& name) {
    close();
    if (name.empty()) return false;
    struct stat st {};
    // A directory opens for reading on some systems; it is no text file.
    if (::stat(name.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    file_ = std::fopen(name.c_str(), "rb");
    return file_ != nullptr;
}

TextFileReader::Line TextFileReader::next(std::string& line) {
    if (!file_) return Line::error;
    last_.clear();
    int c = getc_unlocked(file_);
    if (c == EOF && !std::ferror(file_)) return Line::end;
    for (; c != EOF && c != '\n'; c = getc_unlocked(file_)) {
        if (c == '\r') {
            // CR LF, or a CR alone: either ends the line.
            int after = getc_unlocked(file_);
            if (after != '\n' && after != EOF) std::ungetc(after, file_);
            break;
        }
        last_.push_back(static_cast<char>(c));
    }
    // A line that fails to read still counts, so that the place can be told.
    ++line_number_;
    if (std::ferror(file_)) return Line::error;
    line = last_;
    return Line::ok;
}

bool TextFileReader::rewind() {
    if (!file_) return false;
    std::clearerr(file_);
    line_number_ = 0;
    last_.clear();
    return std::fseek(file_, 0, SEEK_SET) == 0;
}

void TextFileReader::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    last_.clear();
    last_.shrink_to_fit();
    line_number_ = 0;
}

namespace {

std::string directory_of(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

ReplacementFile::ReplacementFile(std::string target, std::string line_end)
    : target_(std::move(target)), line_end_(std::move(line_end)) {
    if (target_.empty()) return;
    std::string dir = directory_of(target_);
    struct stat old {};
    bool had_old = ::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // A short name of our own, so that a long target name does not make it too long.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string name = dir + "/.quor-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return;
        }
        // The new file keeps the permissions of the file it replaces.
        if (had_old) (void)::fchmod(fd, old.st_mode & 07777);
        file_ = ::fdopen(fd, "wb");
        if (!file_) {
            ::close(fd);
            ::unlink(name.c_str());
            return;
        }
        temp_ = name;
        return;
    }
}

ReplacementFile::~ReplacementFile() { discard(); }

void ReplacementFile::write_line(std::string_view line) {
    if (!file_ || failed_) return;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
        std::fwrite(line_end_.data(), 1, line_end_.size(), file_) != line_end_.size())
        failed_ = true;
}

bool ReplacementFile::commit() {
    if (!file_) return false;
    bool good = !failed_ && std::fflush(file_) == 0 && !std::ferror(file_) && ::fsync(::fileno(file_)) == 0;
    good = (std::fclose(file_) == 0) && good;
    file_ = nullptr;
    if (good && std::rename(temp_.c_str(), target_.c_str()) == 0) {
        temp_.clear();
        return true;
    }
    discard();
    return false;
}

void ReplacementFile::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

NewFileSink::NewFileSink(const std::string& name) {
    if (name.empty()) return;
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
        state_ = errno == EEXIST ? Open::exists : Open::failed;
        return;
    }
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        return;
    }
    state_ = Open::ok;
}

NewFileSink::~NewFileSink() {
    if (file_) std::fclose(file_);
}

void NewFileSink::write_line(std::string_view line) {
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
}

void NewFileSink::flush() {
    if (file_) std::fflush(file_);
}

}  // namespace quor
