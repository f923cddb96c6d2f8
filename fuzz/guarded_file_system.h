// The host file layer with a guard: creating, writing or removing a file
// outside one directory stops the process with a report, so that a fuzzed
// input reaching outside the directories it may write is found like a crash.
// Every file layer operation is passed on: one left to the base's default
// would leave the fuzzed viewer without it.
//
// It can also stand in for damage to the run's own work files: given
// replacement contents, each existing work file ("TAVO$*.$AV") opened for
// reading is first overwritten with the next of them, in turn.
#pragma once

#include <string>
#include <vector>

#include "platform/posix_files.h"

namespace tavo::fuzzing {

class GuardedFileSystem final : public platform::FileSystem {
public:
    explicit GuardedFileSystem(std::string root)
        : m_root(std::move(root))
    {
    }

    std::optional<std::string> resolve(const std::string& p) override { return m_real.resolve(p); }
    std::optional<std::string> resolve_for_create(const std::string& p) override
    {
        return m_real.resolve_for_create(p);
    }
    std::unique_ptr<platform::File> open(
        const std::string& dos_path, platform::OpenMode mode, platform::Share share) override;
    bool remove(const std::string& dos_path) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool is_directory(const std::string& p) override { return m_real.is_directory(p); }
    std::vector<std::string> find(const std::string& p) override { return m_real.find(p); }
    std::optional<platform::FileTime> modified_time(const std::string& p) override
    {
        return m_real.modified_time(p);
    }
    bool links_elsewhere(const std::string& p) override { return m_real.links_elsewhere(p); }
    bool is_file_as_given(const std::string& p) override { return m_real.is_file_as_given(p); }
    std::optional<std::string> make_private_directory(const std::string& parent) override;
    bool remove_directory(const std::string& dos_path) override;

    void set_work_file_contents(std::vector<std::string> contents)
    {
        m_work_file_contents = std::move(contents);
    }

private:
    void damage_work_file(const std::string& dos_path);
    // Aborts when the host file a change would reach lies outside the root.
    void guard_change(const std::string& dos_path, bool may_create);
    void guard_host_path(const std::string& dos_path, const std::string& host_path) const;
    bool inside_root(const std::string& host_path) const;

    std::string m_root;
    platform::PosixFileSystem m_real;
    std::vector<std::string> m_work_file_contents;
    std::size_t m_next_content = 0;
};

} // namespace tavo::fuzzing
