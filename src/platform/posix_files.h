// The DOS file layer on a POSIX file system: every component of a DOS path is
// found case-insensitively, directory searches come back sorted by name, and
// the DOS sharing modes become advisory locks (flock) that other opens of the
// same file, in this process or another, respect.
#pragma once

#include "platform/directory_listings.h"
#include "platform/files.h"

namespace tavo::platform {

class PosixFileSystem final : public FileSystem {
public:
    std::optional<std::string> resolve(const std::string& dos_path) override;
    std::optional<std::string> resolve_for_create(const std::string& dos_path) override;
    std::unique_ptr<File> open(const std::string& dos_path, OpenMode mode, Share share) override;
    bool remove(const std::string& dos_path) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool is_directory(const std::string& dos_path) override;
    std::vector<std::string> find(const std::string& dos_pattern) override;
    std::optional<FileTime> modified_time(const std::string& dos_path) override;
    bool links_elsewhere(const std::string& dos_path) override;
    bool is_file_as_given(const std::string& host_path) override;
    // mkdtemp: mode 0700, "tavo-" and six random characters.
    std::optional<std::string> make_private_directory(const std::string& parent) override;
    bool remove_directory(const std::string& dos_path) override;

private:
    DirectoryListings m_listings;
};

} // namespace tavo::platform
