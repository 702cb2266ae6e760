/*
 * Stores files as shared nodes in a map keyed by plain name, and makes chosen calls fail on
 * schedule. Operations that can be made to fail ask failing first, which counts the call and uses
 * up a planned failure; other refusals mostly pass through no_reason, which clears the system's
 * reason. A writer shares its node with the map, so its bytes show at once and the node outlives
 * removal of the name. A reader works on a copy taken when it was opened.
 */
#include "platform/memory_file_system.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace quor {

namespace {

// The key a name is kept under.
std::string key(const std::string& name) { return plain_name(name); }

// Later writes, truncations or removals do not affect an open reader. It keeps a reference to the
// file system for failing, so the file system must outlive it.
class MemoryReadFile : public ReadFile {
public:
    MemoryReadFile(MemoryFileSystem& fs, std::string bytes) : fs_(fs), bytes_(std::move(bytes)) {}
    long read(char* buffer, std::size_t n) override {
        // A planned failure leaves at_ alone, so a repeated read continues from the same byte.
        if (fs_.failing(MemoryFileSystem::Op::read)) return -1;
        // at_ never passes the end, so the subtraction cannot wrap. With 10 bytes and at_ at 8, a
        // request for 4 returns 2, and the next returns 0.
        const std::size_t count = std::min(n, bytes_.size() - at_);
        std::memcpy(buffer, bytes_.data() + at_, count);
        at_ += count;
        return static_cast<long>(count);
    }
    bool rewind() override {
        at_ = 0;
        return true;
    }

private:
    MemoryFileSystem& fs_;
    std::string bytes_;
    std::size_t at_ = 0;
};

// A null node_ marks a closed file: every operation then returns false without being counted.
// Writes always append.
class MemoryWriteFile : public WriteFile {
public:
    MemoryWriteFile(MemoryFileSystem& fs, std::shared_ptr<MemoryFileSystem::Node> node)
        : fs_(fs), node_(std::move(node)) {}
    bool write(std::string_view bytes) override {
        if (!node_) return false;
        if (fs_.failing(MemoryFileSystem::Op::write)) {
            // The half is rounded down: of 7 bytes, 3 are stored.
            node_->bytes.append(bytes.substr(0, bytes.size() / 2));
            return false;
        }
        node_->bytes.append(bytes);
        return true;
    }
    bool flush() override { return static_cast<bool>(node_); }
    bool sync() override { return node_ && !fs_.failing(MemoryFileSystem::Op::sync); }
    bool close() override {
        if (!node_) return false;
        // The node is released before the failure is decided, so a close that reports failure has
        // still closed the file, and the bytes written remain.
        node_.reset();
        return !fs_.failing(MemoryFileSystem::Op::close);
    }
    bool truncate(std::size_t size) override {
        if (!node_) return false;
        // Only shortens: a size at or past the end changes nothing and still returns true.
        if (size < node_->bytes.size()) node_->bytes.resize(size);
        return true;
    }

private:
    MemoryFileSystem& fs_;
    std::shared_ptr<MemoryFileSystem::Node> node_;
};

}  // namespace

// Turns the relative nth into an absolute call number: after 3 writes, nth = 2 plans the failure
// of write 5. Several failures can be planned for one op; planning the same number again replaces
// its reason.
void MemoryFileSystem::fail(Op op, int nth, int error) { failures_[op][calls_[op] + nth] = error; }

void MemoryFileSystem::unreadable(const std::string& name) { unreadable_.insert(key(name)); }

int MemoryFileSystem::calls(Op op) const {
    auto it = calls_.find(op);
    return it == calls_.end() ? 0 : it->second;
}

// Must run exactly once per operation, since an extra call would shift the numbers that fail plans
// against. The count rises whether or not the call fails, and a planned failure is erased once
// used, so a retry can succeed.
bool MemoryFileSystem::failing(Op op) {
    const int n = ++calls_[op];
    auto& planned = failures_[op];
    auto it = planned.find(n);
    if (it == planned.end()) return false;
    set_last_error(it->second);
    planned.erase(it);
    return true;
}

// Every new node takes the next serial, which identity reports.
std::shared_ptr<MemoryFileSystem::Node> MemoryFileSystem::new_node(std::string contents, unsigned mode) {
    return std::make_shared<Node>(Node{std::move(contents), mode, next_serial_++});
}

void MemoryFileSystem::put(const std::string& name, const std::string& contents, unsigned mode) {
    // Replaces the node, not its bytes, so a writer still open on the former file no longer
    // reaches this name.
    files_[key(name)] = new_node(contents, mode);
}

void MemoryFileSystem::add_directory(const std::string& name) { directories_.insert(key(name)); }

// Does not go through failing, so a test can inspect a file without disturbing planned call
// numbers.
std::optional<std::string> MemoryFileSystem::contents(const std::string& name) const {
    auto it = files_.find(key(name));
    if (it == files_.end()) return std::nullopt;
    return it->second->bytes;
}

std::optional<unsigned> MemoryFileSystem::mode(const std::string& name) const {
    auto it = files_.find(key(name));
    if (it == files_.end()) return std::nullopt;
    return it->second->mode;
}

std::vector<std::string> MemoryFileSystem::names() const {
    std::vector<std::string> out;
    for (const auto& [name, node] : files_) out.push_back(name);
    return out;
}

// A name marked unreadable is still reported as a file; only open_read refuses it.
PathState MemoryFileSystem::state(const std::string& name) {
    if (failing(Op::state)) return PathState::unknown;
    if (name.empty()) return PathState::absent;
    if (files_.count(key(name))) return PathState::file;
    if (directories_.count(key(name))) return PathState::other;
    return PathState::absent;
}

std::optional<FileIdentity> MemoryFileSystem::identity(const std::string& name) {
    // Shares the state counter, so a failure planned for the nth state call may fall on an
    // identity call.
    if (failing(Op::state)) return std::nullopt;
    auto it = files_.find(key(name));
    if (name.empty() || it == files_.end()) return no_reason(std::nullopt);
    return FileIdentity{0, it->second->serial};
}

std::unique_ptr<ReadFile> MemoryFileSystem::open_read(const std::string& name) {
    if (failing(Op::open_read)) return nullptr;
    auto it = files_.find(key(name));
    if (it == files_.end() || unreadable_.count(key(name))) return no_reason(nullptr);
    return std::make_unique<MemoryReadFile>(*this, it->second->bytes);
}

// Puts a fresh, empty node under the name whatever stood there, so callers check for existing
// entries first. They have also already counted the call.
std::unique_ptr<WriteFile> MemoryFileSystem::writer(const std::string& name) {
    auto node = new_node("", 0644);
    files_[key(name)] = node;
    return std::make_unique<MemoryWriteFile>(*this, node);
}

std::unique_ptr<WriteFile> MemoryFileSystem::create_new(const std::string& name, CreateResult& result) {
    // Set first so that the early returns below report a failure. The exists case leaves the last
    // error untouched; callers tell it apart by result.
    result = CreateResult::failed;
    if (failing(Op::create)) return nullptr;
    if (name.empty()) return no_reason(nullptr);
    if (files_.count(key(name)) || directories_.count(key(name))) {
        result = CreateResult::exists;
        return nullptr;
    }
    result = CreateResult::created;
    return writer(name);
}

std::unique_ptr<WriteFile> MemoryFileSystem::create_or_truncate(const std::string& name) {
    if (failing(Op::create)) return nullptr;
    if (name.empty() || directories_.count(key(name))) return no_reason(nullptr);
    auto it = files_.find(key(name));
    if (it == files_.end()) return writer(name);
    // Emptying the existing node keeps its mode and serial, and writers already open on it still
    // share it. Going through writer would give the file a new identity.
    it->second->bytes.clear();
    return std::make_unique<MemoryWriteFile>(*this, it->second);
}

bool MemoryFileSystem::rename(const std::string& from, const std::string& to) {
    if (failing(Op::rename)) return false;
    auto it = files_.find(key(from));
    if (it == files_.end() || directories_.count(key(to))) return no_reason(false);
    // The node is held here because erase destroys the map's own pointer. Erasing before inserting
    // also lets a file be renamed to itself; the reverse order would lose it. A file already under
    // the target name is replaced.
    std::shared_ptr<Node> node = it->second;
    files_.erase(it);
    files_[key(to)] = node;
    return true;
}

bool MemoryFileSystem::remove(const std::string& name) {
    if (failing(Op::remove)) return false;
    // no_reason runs only when nothing was erased, so a successful removal leaves the last error
    // as it was. Directories are not in files_, so removing one fails.
    return files_.erase(key(name)) > 0 || no_reason(false);
}

std::optional<unsigned> MemoryFileSystem::permissions(const std::string& name) { return mode(name); }

bool MemoryFileSystem::set_permissions(const std::string& name, unsigned mode) {
    if (failing(Op::set_permissions)) return false;
    auto it = files_.find(key(name));
    if (it == files_.end()) return no_reason(false);
    it->second->mode = mode;
    return true;
}

std::vector<std::string> MemoryFileSystem::list(const std::string& directory) {
    std::vector<std::string> out;
    const std::string folder = key(directory);
    const bool here = folder.empty() || folder == ".";
    // The root keeps its single slash, as "//" would match nothing. For "logs" the prefix is
    // "logs/", so "logs2/x" does not match.
    const std::string prefix = here ? std::string() : folder == "/" ? folder : folder + "/";
    for (const auto& [name, node] : files_) {
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string entry = name.substr(prefix.size());
        // A remaining slash means the file lies deeper: under "logs", "logs/a.txt" gives "a.txt",
        // while "logs/old/b.txt" is left out. Directories are not listed, and an unknown one gives
        // an empty list.
        if (!entry.empty() && entry.find('/') == std::string::npos) out.push_back(entry);
    }
    return out;
}

}  // namespace quor
