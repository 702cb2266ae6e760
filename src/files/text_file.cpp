#include "files/text_file.h"

#include "console/messages.h"

namespace quor {

namespace {
constexpr std::size_t READ_CHUNK = 1 << 16;
}  // namespace

bool TextFileReader::open(const std::string& name) {
    close();
    file_ = fs_.open_read(name);
    return file_ != nullptr;
}

int TextFileReader::get() {
    if (at_ == held_) {
        if (error_) return -1;
        buffer_.resize(READ_CHUNK);
        const long n = file_->read(buffer_.data(), buffer_.size());
        if (n <= 0) {
            error_ = n < 0;
            return -1;
        }
        at_ = 0;
        held_ = static_cast<std::size_t>(n);
    }
    return static_cast<unsigned char>(buffer_[at_++]);
}

TextFileReader::Line TextFileReader::next(std::string& line) {
    if (!file_) return Line::error;
    last_.clear();
    int c = get();
    if (c < 0 && !error_) return Line::end;
    for (; c >= 0 && c != '\n'; c = get()) {
        if (c == '\r') {
            // CR LF, or a CR alone: either ends the line.
            // A byte after a lone CR was read from the buffer: step back to it.
            const int after = get();
            if (after >= 0 && after != '\n') --at_;
            break;
        }
        last_.push_back(static_cast<char>(c));
    }
    if (skip_mark_ && line_number_ == 0 && last_.rfind("\xEF\xBB\xBF", 0) == 0) last_.erase(0, 3);
    // A line that fails to read still counts, so that the place can be told.
    ++line_number_;
    if (error_) return Line::error;
    line = last_;
    return Line::ok;
}

bool TextFileReader::rewind() {
    if (!file_) return false;
    at_ = held_ = 0;
    error_ = false;
    line_number_ = 0;
    last_.clear();
    return file_->rewind();
}

void TextFileReader::close() {
    file_.reset();
    buffer_.clear();
    buffer_.shrink_to_fit();
    at_ = held_ = 0;
    error_ = false;
    last_.clear();
    last_.shrink_to_fit();
    line_number_ = 0;
}

namespace {

// The directory part of a path with its "/" ("" for a name without one).
std::string directory_prefix(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

constexpr std::string_view TEMP_START = ".quor-";
constexpr std::string_view TEMP_END = ".tmp";
// The numbers a writer tries for its temporary file: 0 up to this one.
constexpr long LAST_ATTEMPT = 999;

// A temporary file's name: ".quor-", the id of the process writing it, "-",
// a number that makes it unique, ".tmp".
std::string temporary_name(long pid, long attempt) {
    return std::string(TEMP_START) + std::to_string(pid) + "-" + std::to_string(attempt) + std::string(TEMP_END);
}

// The number written in decimal as std::to_string writes it (no sign, no
// leading zero), if it lies in 0..largest; -1 for any other text.
long number_in(std::string_view s, long largest) {
    if (s.empty() || (s.size() > 1 && s.front() == '0')) return -1;
    long n = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
        if (n > largest) return -1;
    }
    return n;
}

// The process id in the name of a temporary file a writer can have made:
// exactly temporary_name(pid, attempt) for a process id the system can give
// and a number the writer tries. 0 for any other name (also the names without
// an id that older versions wrote: whose they are is unknown).
long owner_of(std::string_view name, long largest_pid) {
    if (name.size() <= TEMP_START.size() + TEMP_END.size() || name.substr(0, TEMP_START.size()) != TEMP_START ||
        name.substr(name.size() - TEMP_END.size()) != TEMP_END)
        return 0;
    const std::string_view middle =
        name.substr(TEMP_START.size(), name.size() - TEMP_START.size() - TEMP_END.size());
    const std::size_t dash = middle.find('-');
    if (dash == std::string_view::npos) return 0;
    const long pid = number_in(middle.substr(0, dash), largest_pid);
    if (pid < 1 || number_in(middle.substr(dash + 1), LAST_ATTEMPT) < 0) return 0;
    return pid;
}

// Removes from the directory the temporary files of processes that have
// ended: what a run killed during a save left behind. Those of running
// processes (and of this one) are theirs, and stay. Only regular files go: a
// symbolic link or a folder of such a name is none that a writer made.
void remove_left_behind(FileSystem& fs, const std::string& prefix) {
    const long self = fs.process_id();
    const long largest_pid = fs.largest_process_id();
    const std::string directory =
        prefix.empty() ? "." : prefix.size() == 1 ? prefix : prefix.substr(0, prefix.size() - 1);
    for (const std::string& entry : fs.list(directory)) {
        const long owner = owner_of(entry, largest_pid);
        if (owner <= 0 || owner == self || !fs.process_ended(owner)) continue;
        if (fs.entry_state(prefix + entry) == PathState::file) (void)fs.remove(prefix + entry);
    }
}

}  // namespace

ReplacementFile::ReplacementFile(FileSystem& fs, std::string target, std::string line_end)
    : fs_(fs), target_(std::move(target)), line_end_(std::move(line_end)) {
    if (target_.empty()) return;
    const std::string dir = directory_prefix(target_);
    // The new file keeps the permissions of the file it replaces.
    std::optional<unsigned> mode;
    if (fs_.state(target_) == PathState::file) mode = fs_.permissions(target_);
    remove_left_behind(fs_, dir);
    const long pid = fs_.process_id();
    // A short name of our own, so that a long target name does not make it too long.
    for (long attempt = 0; attempt <= LAST_ATTEMPT; ++attempt) {
        const std::string name = dir + temporary_name(pid, attempt);
        CreateResult result;
        std::unique_ptr<WriteFile> file = fs_.create_new(name, result);
        if (result == CreateResult::exists) continue;
        if (!file) {
            note_failure();
            return;
        }
        temp_ = name;
        file_ = std::move(file);
        if (mode) (void)fs_.set_permissions(temp_, *mode);
        return;
    }
}

ReplacementFile::~ReplacementFile() { discard(); }

void ReplacementFile::write_line(std::string_view line) {
    if (!file_ || failed_) return;
    if (!file_->write(line) || !file_->write(line_end_)) {
        failed_ = true;
        note_failure();
    }
}

bool ReplacementFile::commit() {
    if (!file_) return false;
    bool good = !failed_;
    if (good && !file_->sync()) {
        good = false;
        note_failure();
    }
    if (!file_->close() && good) {
        good = false;
        note_failure();
    }
    file_.reset();
    if (good && !fs_.rename(temp_, target_)) {
        good = false;
        note_failure();
    }
    if (good) {
        temp_.clear();
        return true;
    }
    discard();
    return false;
}

void ReplacementFile::note_failure() { error_ = fs_.last_error(); }

void ReplacementFile::discard() {
    file_.reset();
    if (!temp_.empty()) (void)fs_.remove(temp_);
    temp_.clear();
}

void unable_to_save(Io& io, int error, bool& IERR) {
    ERRMESS(io, 181, IERR);
    if (error != 0) io.window_log(" The system said: " + system_error_text(error) + ".");
}

void unable_to_save(Io& io, int error) {
    bool own = false;
    unable_to_save(io, error, own);
}

namespace {
constexpr std::size_t LOG_BATCH = 1 << 12;
}  // namespace

FileLineSink::~FileLineSink() { flush(); }

void FileLineSink::write_line(std::string_view line) {
    if (failed_) return;
    pending_.append(line);
    pending_.push_back('\n');
    if (pending_.size() >= LOG_BATCH) flush();
}

void FileLineSink::flush() {
    if (failed_ || !file_ || pending_.empty()) return;
    if (file_->write(pending_) && file_->flush()) {
        written_ += pending_.size();
        pending_.clear();
        return;
    }
    failed_ = true;
    pending_.clear();
    (void)file_->truncate(written_);
}

std::unique_ptr<FileLineSink> create_new_sink(FileSystem& fs, const std::string& name, CreateResult& result) {
    std::unique_ptr<WriteFile> file = fs.create_new(name, result);
    if (!file) return nullptr;
    return std::make_unique<FileLineSink>(std::move(file));
}

}  // namespace quor
