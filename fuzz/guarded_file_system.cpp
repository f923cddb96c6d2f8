/*
 * Each call that could change the host file system resolves its DOS path through the wrapped
 * PosixFileSystem and checks the resulting host path against the root before passing the call on.
 * A path that resolves to nothing is not checked and goes straight to the real call. Reads pass
 * through untouched unless replacement work-file contents were set, in which case a matching work
 * file is overwritten first. m_next_content is shared across all opens of a run, so the order of
 * reads decides which replacement each file gets.
 */
#include "guarded_file_system.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/dos_names.h"

namespace tavo::fuzzing {

namespace fs = std::filesystem;

namespace {

    // "TAVO$" + tag + ".$AV" as the last part of a DOS or host path, in any case.
    bool names_work_file(const std::string& path)
    {
        // The name starts after the last slash, backslash or drive colon; with none of these, the
        // whole path is the name. For example, "C:\TMP\tavo$1.$av" gives "TAVO$1.$AV".
        const size_t slash = path.find_last_of("/\\:");
        const std::string name = platform::dos_upper(path.substr(slash == std::string::npos ? 0 : slash + 1));
        // A size above 9 needs at least one tag character between the five-character prefix and
        // the four-character suffix, so "TAVO$.$AV" (size 9) does not match.
        return name.size() > 9 && name.starts_with("TAVO$") && name.ends_with(".$AV");
    }

} // namespace

std::unique_ptr<platform::File> GuardedFileSystem::open(
    const std::string& dos_path, platform::OpenMode mode, platform::Share share)
{
    // For read_write, only a path that already resolves is checked. Other writing modes may create
    // the file, so a path that resolves only for creation is checked too.
    if (mode != platform::OpenMode::read)
        guard_change(dos_path, mode != platform::OpenMode::read_write);
    else if (!m_work_file_contents.empty())
        damage_work_file(dos_path);
    // The damage is done before the real open, so the file handed back already holds the
    // replacement.
    return m_real.open(dos_path, mode, share);
}

bool GuardedFileSystem::rename(const std::string& from, const std::string& to)
{
    // The source must already exist, while the target may be new.
    guard_change(from, false);
    guard_change(to, true);
    return m_real.rename(from, to);
}

void GuardedFileSystem::damage_work_file(const std::string& dos_path)
{
    if (!names_work_file(dos_path))
        return;
    const std::optional<std::string> host = m_real.resolve(dos_path);
    // An unresolved path has nothing to overwrite; the real open decides what happens.
    if (!host)
        return;
    // The overwrite is itself a write, so it is guarded like one.
    guard_host_path(dos_path, *host);
    // The modulo cycles through the pieces: with 3 pieces, the fourth read gets the first piece
    // again.
    const std::string& bytes = m_work_file_contents[m_next_content++ % m_work_file_contents.size()];
    std::ofstream(*host, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool GuardedFileSystem::remove(const std::string& dos_path)
{
    guard_change(dos_path, false);
    return m_real.remove(dos_path);
}

std::optional<std::string> GuardedFileSystem::make_private_directory(const std::string& parent)
{
    // The parent is already a host path, so it stands as both the shown path and the checked path.
    guard_host_path(parent, parent);
    return m_real.make_private_directory(parent);
}

bool GuardedFileSystem::remove_directory(const std::string& dos_path)
{
    guard_change(dos_path, false);
    return m_real.remove_directory(dos_path);
}

void GuardedFileSystem::guard_change(const std::string& dos_path, bool may_create)
{
    std::optional<std::string> host = m_real.resolve(dos_path);
    if (!host && may_create)
        host = m_real.resolve_for_create(dos_path);
    if (host)
        guard_host_path(dos_path, *host);
}

void GuardedFileSystem::guard_host_path(const std::string& dos_path, const std::string& host_path) const
{
    if (inside_root(host_path))
        return;
    std::fprintf(stderr, "tavo fuzz: a change outside %s: \"%s\" reaches %s\n", m_root.c_str(),
        dos_path.c_str(), host_path.c_str());
    std::abort();
}

bool GuardedFileSystem::inside_root(const std::string& host_path) const
{
    std::error_code error;
    // Links are followed: a write through one lands where it leads.
    const fs::path full = fs::weakly_canonical(fs::absolute(host_path, error), error);
    // A path that cannot be resolved counts as outside, so the guard aborts.
    if (error)
        return false;
    const fs::path relative = full.lexically_relative(m_root);
    // An empty result means no relative path could be formed, and a leading ".." means the path
    // climbs out of the root. The root itself gives "." and passes.
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace tavo::fuzzing
