// The file system of the machine, through POSIX calls.
#pragma once

#include "platform/file_system.h"

namespace quor {

// Offers the FileSystem interface on top of the machine's own files, with paths passed as strings.
// The class declares no data members, so it keeps nothing of its own between calls. Opened files
// are handed over as unique_ptr, which makes the caller their owner. Identity and permissions come
// back as optionals, so a missing answer stays distinct from a mode of 0.
class PosixFileSystem : public FileSystem {
public:
    PathState state(const std::string& name) override;
    PathState entry_state(const std::string& name) override;
    std::optional<FileIdentity> identity(const std::string& name) override;
    std::unique_ptr<ReadFile> open_read(const std::string& name) override;
    std::unique_ptr<WriteFile> create_new(const std::string& name, CreateResult& result) override;
    std::unique_ptr<WriteFile> create_or_truncate(const std::string& name) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& name) override;
    std::optional<unsigned> permissions(const std::string& name) override;
    bool set_permissions(const std::string& name, unsigned mode) override;
    std::vector<std::string> list(const std::string& directory) override;
    long process_id() override;
    bool process_ended(long pid) override;
    long largest_process_id() override;
};

}  // namespace quor
