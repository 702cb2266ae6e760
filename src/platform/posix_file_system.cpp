/*
 * Carries out file operations through POSIX calls and the C stream library. Opening a name yields
 * a descriptor, which passes to a reader or writer object that closes it on destruction. Those
 * objects hold a reference to the file system that made them, so it must outlive them. A failed
 * system call usually shows as false, null or an empty optional, with its errno stored at once,
 * before a later call can overwrite it.
 */
#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <stdio_ext.h>

namespace quor {

namespace {

// False, with errno noted as the file system's last error.
bool failed(FileSystem& fs) {
    // Must run directly after the failing call, while errno is still its own. The constant false
    // lets callers write "call succeeded || failed(fs)".
    fs.set_last_error(errno);
    return false;
}

class PosixReadFile : public ReadFile {
public:
    PosixReadFile(FileSystem& fs, int fd) : fs_(fs), fd_(fd) {}
    ~PosixReadFile() override { ::close(fd_); }
    long read(char* buffer, std::size_t n) override {
        for (;;) {
            ssize_t got = ::read(fd_, buffer, n);
            // A signal that arrives before any byte is read is no error, so the read is repeated.
            // Otherwise the caller gets the byte count, 0 at the end of the file or -1.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) fs_.set_last_error(errno);
            return static_cast<long>(got);
        }
    }
    bool rewind() override { return ::lseek(fd_, 0, SEEK_SET) == 0 || failed(fs_); }

private:
    FileSystem& fs_;
    int fd_;
};

// Writes are buffered by the C library; sync() and close() report what the
// buffering may have hidden, with the reason of the write that failed.
class PosixWriteFile : public WriteFile {
public:
    PosixWriteFile(FileSystem& fs, std::FILE* file) : fs_(fs), file_(file) {}
    ~PosixWriteFile() override { close(); }
    bool write(std::string_view bytes) override {
        return file_ && (std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() || note());
    }
    bool flush() override { return file_ && (std::fflush(file_) == 0 || note()); }
    bool sync() override {
        // The order matters: the flush hands the stream's buffer to the kernel, and fsync then
        // pushes it to the device. The ferror test catches an earlier write that failed even if
        // this flush succeeds.
        return flush() && !std::ferror(file_) && (::fsync(::fileno(file_)) == 0 || note());
    }
    bool close() override {
        if (!file_) return false;
        // Read before fclose, after which the stream may no longer be touched.
        bool good = !std::ferror(file_);
        // fclose stands left of && so that it runs even when an earlier write has failed.
        good = (std::fclose(file_) == 0 || note()) && good;
        // Cleared even after a failed fclose, so a second close, such as the destructor's, does
        // nothing and returns false.
        file_ = nullptr;
        // Other operations may have replaced the file system's last error since the write failed,
        // so this file's own reason is put back.
        if (!good && error_ != 0) fs_.set_last_error(error_);
        return good;
    }
    bool truncate(std::size_t size) override {
        if (!file_) return false;
        // What the stream still holds would otherwise be written at the close.
        __fpurge(file_);
        // Forgets earlier write errors, so that a later sync() or close() judges what follows the
        // truncation.
        std::clearerr(file_);
        // ftruncate leaves the file position alone: after 100 bytes cut to 40, the next write
        // without the seek would start at 100 and leave 60 zero bytes between.
        return (::ftruncate(::fileno(file_), static_cast<off_t>(size)) == 0 &&
                std::fseek(file_, static_cast<long>(size), SEEK_SET) == 0) ||
               note();
    }

private:
    // False, with the reason kept for this file and the file system.
    bool note() {
        error_ = errno;
        return failed(fs_);
    }

    FileSystem& fs_;
    std::FILE* file_;
    int error_ = 0;
};

// Takes over fd: the writer closes it later, or it is closed here when no stream can be made.
std::unique_ptr<WriteFile> writer_of(FileSystem& fs, int fd) {
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        fs.set_last_error(errno);
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixWriteFile>(fs, file);
}

}  // namespace

namespace {

// The state of a name from stat (links followed) or lstat (not followed).
PathState state_by(FileSystem& fs, const std::string& name, int (*query)(const char*, struct stat*)) {
    if (name.empty()) return PathState::absent;
    struct stat st {};
    if (query(name.c_str(), &st) == 0) return S_ISREG(st.st_mode) ? PathState::file : PathState::other;
    // ENOTDIR means that a leading part of the path is no directory, so the name cannot exist.
    // Other errors, such as a denied search, leave the question open.
    if (errno == ENOENT || errno == ENOTDIR) return PathState::absent;
    fs.set_last_error(errno);
    return PathState::unknown;
}

}  // namespace

PathState PosixFileSystem::state(const std::string& name) { return state_by(*this, name, ::stat); }

// A link whose target is missing is absent for state() but other here.
PathState PosixFileSystem::entry_state(const std::string& name) { return state_by(*this, name, ::lstat); }

std::optional<FileIdentity> PosixFileSystem::identity(const std::string& name) {
    struct stat st {};
    if (name.empty()) return std::nullopt;
    if (::stat(name.c_str(), &st) != 0) {
        set_last_error(errno);
        return std::nullopt;
    }
    // Device and inode together identify a file, so two hard links to it compare alike.
    return FileIdentity{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

std::unique_ptr<ReadFile> PosixFileSystem::open_read(const std::string& name) {
    if (name.empty()) return nullptr;
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        set_last_error(errno);
        return nullptr;
    }
    // A directory opens for reading on some systems; it is no file to read.
    struct stat st {};
    // Asking the descriptor rather than the name checks the very object that was opened.
    const bool stated = ::fstat(fd, &st) == 0;
    if (!stated || !S_ISREG(st.st_mode)) {
        set_last_error(!stated ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixReadFile>(*this, fd);
}

std::unique_ptr<WriteFile> PosixFileSystem::create_new(const std::string& name, CreateResult& result) {
    // Stands until the writer exists, so the early returns below report a failure.
    result = CreateResult::failed;
    if (name.empty()) return nullptr;
    // O_EXCL makes the existence test and the creation one step, so two processes cannot both
    // create the name.
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            result = CreateResult::exists;
        else
            set_last_error(errno);
        return nullptr;
    }
    std::unique_ptr<WriteFile> file = writer_of(*this, fd);
    // The empty file just created is removed again, so the failure leaves nothing behind.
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
    if (fd < 0) {
        set_last_error(errno);
        return nullptr;
    }
    return writer_of(*this, fd);
}

bool PosixFileSystem::rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 || failed(*this);
}

// unlink removes a symbolic link itself, not its target.
bool PosixFileSystem::remove(const std::string& name) { return ::unlink(name.c_str()) == 0 || failed(*this); }

std::optional<unsigned> PosixFileSystem::permissions(const std::string& name) {
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) {
        set_last_error(errno);
        return std::nullopt;
    }
    // Drops the file type bits: 0100644 becomes 0644.
    return static_cast<unsigned>(st.st_mode & 07777);
}

bool PosixFileSystem::set_permissions(const std::string& name, unsigned mode) {
    return ::chmod(name.c_str(), static_cast<mode_t>(mode)) == 0 || failed(*this);
}

std::vector<std::string> PosixFileSystem::list(const std::string& directory) {
    std::vector<std::string> names;
    DIR* d = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!d) {
        set_last_error(errno);
        return names;
    }
    while (const dirent* e = ::readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
    ::closedir(d);
    return names;
}

long PosixFileSystem::process_id() { return static_cast<long>(::getpid()); }

bool PosixFileSystem::process_ended(long pid) {
    // 0 and negative ids name process groups, never one process.
    if (pid <= 0 || pid > INT_MAX) return false;
    // Signal 0 delivers nothing and just tests for the process. EPERM means it exists but belongs
    // to someone else, so ESRCH alone counts as ended.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

long PosixFileSystem::largest_process_id() {
    // Linux gives ids below pid_max.
    std::FILE* f = std::fopen("/proc/sys/kernel/pid_max", "re");
    if (!f) return LARGEST_PROCESS_ID_LIMIT;
    long pid_max = 0;
    const bool read = std::fscanf(f, "%ld", &pid_max) == 1;
    std::fclose(f);
    // An unreadable or implausible limit falls back to the constant. Otherwise the bound is
    // exclusive: 32768 gives 32767.
    if (!read || pid_max < 2 || pid_max - 1 > INT_MAX) return LARGEST_PROCESS_ID_LIMIT;
    return pid_max - 1;
}

}  // namespace quor
