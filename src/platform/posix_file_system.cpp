#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdio_ext.h>

namespace quor {

namespace {

class PosixReadFile : public ReadFile {
public:
    explicit PosixReadFile(int fd) : fd_(fd) {}
    ~PosixReadFile() override { ::close(fd_); }
    long read(char* buffer, std::size_t n) override {
        for (;;) {
            ssize_t got = ::read(fd_, buffer, n);
            if (got < 0 && errno == EINTR) continue;
            return static_cast<long>(got);
        }
    }
    bool rewind() override { return ::lseek(fd_, 0, SEEK_SET) == 0; }

private:
    int fd_;
};

// Writes are buffered by the C library; sync() and close() report what the
// buffering may have hidden.
class PosixWriteFile : public WriteFile {
public:
    explicit PosixWriteFile(std::FILE* file) : file_(file) {}
    ~PosixWriteFile() override { close(); }
    bool write(std::string_view bytes) override {
        return file_ && std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
    }
    bool flush() override { return file_ && std::fflush(file_) == 0; }
    bool sync() override { return flush() && !std::ferror(file_) && ::fsync(::fileno(file_)) == 0; }
    bool close() override {
        if (!file_) return false;
        bool good = !std::ferror(file_);
        good = std::fclose(file_) == 0 && good;
        file_ = nullptr;
        return good;
    }
    bool truncate(std::size_t size) override {
        if (!file_) return false;
        // What the stream still holds would otherwise be written at the close.
        __fpurge(file_);
        std::clearerr(file_);
        return ::ftruncate(::fileno(file_), static_cast<off_t>(size)) == 0 &&
               std::fseek(file_, static_cast<long>(size), SEEK_SET) == 0;
    }

private:
    std::FILE* file_;
};

std::unique_ptr<WriteFile> writer_of(int fd) {
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixWriteFile>(file);
}

}  // namespace

PathState PosixFileSystem::state(const std::string& name) {
    if (name.empty()) return PathState::absent;
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0) return S_ISREG(st.st_mode) ? PathState::file : PathState::other;
    if (errno == ENOENT || errno == ENOTDIR) return PathState::absent;
    return PathState::unknown;
}

std::unique_ptr<ReadFile> PosixFileSystem::open_read(const std::string& name) {
    if (name.empty()) return nullptr;
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // A directory opens for reading on some systems; it is no file to read.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixReadFile>(fd);
}

std::unique_ptr<WriteFile> PosixFileSystem::create_new(const std::string& name, CreateResult& result) {
    result = CreateResult::failed;
    if (name.empty()) return nullptr;
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) result = CreateResult::exists;
        return nullptr;
    }
    std::unique_ptr<WriteFile> file = writer_of(fd);
    if (!file) {
        ::unlink(name.c_str());
        return nullptr;
    }
    result = CreateResult::created;
    return file;
}

std::unique_ptr<WriteFile> PosixFileSystem::create_or_truncate(const std::string& name) {
    if (name.empty()) return nullptr;
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    return writer_of(fd);
}

bool PosixFileSystem::rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixFileSystem::remove(const std::string& name) { return ::unlink(name.c_str()) == 0; }

std::optional<unsigned> PosixFileSystem::permissions(const std::string& name) {
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) return std::nullopt;
    return static_cast<unsigned>(st.st_mode & 07777);
}

bool PosixFileSystem::set_permissions(const std::string& name, unsigned mode) {
    return ::chmod(name.c_str(), static_cast<mode_t>(mode)) == 0;
}

}  // namespace quor
