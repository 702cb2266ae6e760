// A file system kept in memory, for tests: files are strings, and any
// operation can be made to fail, so that a test can show what a full disk, a
// failed rename or an unreadable file does to the user's files.
//
// Writes reach a file's contents at once (there is no buffering to lose), and
// a file removed or renamed while open keeps receiving what its writer writes.
// Names are taken in their plain form ("./a//b/../c" is "a/c"), as the
// machine's file system takes them where no link stands in the way; there are
// no links. A file's identity is its own for as long as it lives: a rename
// keeps it, a file put or created anew gets a fresh one.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace quor {

class MemoryFileSystem : public FileSystem {
public:
    // The operations that can be made to fail.
    enum class Op { state, open_read, read, create, write, sync, close, rename, remove, set_permissions };

    // The nth call of op from now on fails (1: the next one), giving `error`
    // as the system's reason (last_error(); 0: no reason, as for every other
    // failure of this file system). A failed write stores the first half of
    // its bytes, as a disk that fills up does; a failed state answers
    // unknown (so does a failed entry_state; a failed identity answers
    // none: all three count as state); a failed read reports an error.
    void fail(Op op, int nth = 1, int error = 0);
    // Every open_read of this name fails: a file that cannot be read.
    void unreadable(const std::string& name);
    // The calls of op made so far.
    int calls(Op op) const;

    void put(const std::string& name, const std::string& contents, unsigned mode = 0644);
    void add_directory(const std::string& name);
    std::optional<std::string> contents(const std::string& name) const;
    std::optional<unsigned> mode(const std::string& name) const;
    // The names of all files, in order.
    std::vector<std::string> names() const;

    PathState state(const std::string& name) override;
    PathState entry_state(const std::string& name) override { return state(name); }
    std::optional<FileIdentity> identity(const std::string& name) override;
    std::unique_ptr<ReadFile> open_read(const std::string& name) override;
    std::unique_ptr<WriteFile> create_new(const std::string& name, CreateResult& result) override;
    std::unique_ptr<WriteFile> create_or_truncate(const std::string& name) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& name) override;
    std::optional<unsigned> permissions(const std::string& name) override;
    bool set_permissions(const std::string& name, unsigned mode) override;
    // The files directly in a directory: for ".", the names without a "/";
    // otherwise the names "directory/entry".
    std::vector<std::string> list(const std::string& directory) override;
    // The processes: this one (its id set by set_process_id, 1000 unless
    // told) and those a test says run; every other id has ended.
    long process_id() override { return process_id_; }
    bool process_ended(long pid) override { return pid != process_id_ && running_.count(pid) == 0; }
    void set_process_id(long pid) { process_id_ = pid; }
    void add_running_process(long pid) { running_.insert(pid); }
    // The largest process id: LARGEST_PROCESS_ID_LIMIT unless told.
    long largest_process_id() override { return largest_process_id_; }
    void set_largest_process_id(long pid) { largest_process_id_ = pid; }

    // For the open files: a file's contents, and the count of a call.
    struct Node {
        std::string bytes;
        unsigned mode = 0644;
        unsigned long long serial = 0;  // the file's identity
    };
    // Counts a call of op; true when it is to fail.
    bool failing(Op op);

private:
    std::unique_ptr<WriteFile> writer(const std::string& name);
    std::shared_ptr<Node> new_node(std::string contents, unsigned mode);
    // A failure that was not planned: the system gives no reason.
    template <class T>
    T no_reason(T result) {
        set_last_error(0);
        return result;
    }

    std::map<std::string, std::shared_ptr<Node>> files_;
    std::set<std::string> directories_;
    std::set<std::string> unreadable_;
    std::map<Op, int> calls_;
    std::map<Op, std::map<int, int>> failures_;  // the call numbers that fail, and their reasons
    long process_id_ = 1000;
    std::set<long> running_;
    long largest_process_id_ = LARGEST_PROCESS_ID_LIMIT;
    unsigned long long next_serial_ = 1;
};

}  // namespace quor
