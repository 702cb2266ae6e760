// The file system: every file operation QUOR needs, behind one interface, so
// that no routine of QUOR's own calls the operating system for a file. The
// program runs on the POSIX file system (posix_file_system.h); tests run on
// one kept in memory that can be told to fail any operation
// (memory_file_system.h).
//
// Names are used as given (relative names against the current directory);
// the callers trim them first (platform/files.h).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

// What stands at a name.
enum class PathState {
    absent,   // nothing of that name
    file,     // a regular file
    other,    // something that is no regular file (a directory, a device)
    unknown,  // the question could not be answered (no permission, an error)
};

// A file open for reading.
class ReadFile {
public:
    virtual ~ReadFile() = default;
    // Up to n bytes into buffer: the number read, 0 at the end, -1 on an error.
    virtual long read(char* buffer, std::size_t n) = 0;
    // Back to the first byte.
    virtual bool rewind() = 0;
};

// A file open for writing. Closing it (or destroying it) ends the writing.
class WriteFile {
public:
    virtual ~WriteFile() = default;
    // Appends the bytes; false when not all of them could be written.
    virtual bool write(std::string_view bytes) = 0;
    // Hands everything written so far to the system.
    virtual bool flush() = 0;
    // Flushes, and waits until the system has it on the disk.
    virtual bool sync() = 0;
    // Flushes and closes; false when something written was lost.
    virtual bool close() = 0;
    // Cuts the file back to its first `size` bytes, dropping what is still
    // waiting to be written, so that a write that failed part way leaves no
    // part of it behind; later writes go after them. False when it cannot.
    virtual bool truncate(std::size_t size) = 0;
};

enum class CreateResult { created, exists, failed };

// Which file a name reaches: two names reach the same file (through links,
// hard or symbolic, or spelt in other ways: "./a", "d/../a") exactly when
// their identities are equal.
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The largest process id Linux can give (its pid_max is at most 2^22): the
// bound taken when the system's own cannot be read.
constexpr long LARGEST_PROCESS_ID_LIMIT = (1L << 22) - 1;

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // What a name reaches, symbolic links followed.
    virtual PathState state(const std::string& name) = 0;
    // What stands at the name itself: a symbolic link is not followed and is
    // `other`, whatever it points to (or when it points nowhere).
    virtual PathState entry_state(const std::string& name) = 0;
    // The identity of the file a name reaches, symbolic links followed; none
    // when nothing is there or the system cannot tell.
    virtual std::optional<FileIdentity> identity(const std::string& name) = 0;
    // A regular file opened for reading; null when there is none to read
    // (absent, a directory, no permission).
    virtual std::unique_ptr<ReadFile> open_read(const std::string& name) = 0;
    // A new, empty file, only when nothing of that name exists: the test and
    // the creation are one step. `result` tells which; null unless created.
    virtual std::unique_ptr<WriteFile> create_new(const std::string& name, CreateResult& result) = 0;
    // A file created, or the existing one emptied; null when it cannot be.
    virtual std::unique_ptr<WriteFile> create_or_truncate(const std::string& name) = 0;
    // Puts the file `from` in the place of `to` in one step, replacing it.
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    virtual bool remove(const std::string& name) = 0;
    // The permission bits of a file (as in 0644), none when they cannot be read.
    virtual std::optional<unsigned> permissions(const std::string& name) = 0;
    virtual bool set_permissions(const std::string& name, unsigned mode) = 0;
    // The names of the entries of a directory (without the directory's name,
    // "." and ".." left out), in no set order; none when it cannot be read.
    virtual std::vector<std::string> list(const std::string& directory) = 0;

    // The temporary files of a rewrite carry the id of the process that
    // writes them, so that a later save can tell those a killed run left
    // behind: this process's id, and whether a process of that id has ended
    // (true only when the system says no such process exists, never for a
    // process that runs under another user).
    virtual long process_id() = 0;
    virtual bool process_ended(long pid) = 0;
    // The largest id the system gives a process (1 less than Linux's
    // pid_max); LARGEST_PROCESS_ID_LIMIT when it cannot be read.
    virtual long largest_process_id() = 0;

    // The system's reason for the operation that failed last, through this
    // file system or a file it opened, as an errno number (ENOSPC for a full
    // disk); 0 when the system gave none. Every failing operation sets it;
    // operations that succeed leave it alone.
    int last_error() const { return last_error_; }
    void set_last_error(int error) { last_error_ = error; }

private:
    int last_error_ = 0;
};

// The system's text for an errno number ("No space left on device"); empty
// for 0.
std::string system_error_text(int error);

}  // namespace quor
