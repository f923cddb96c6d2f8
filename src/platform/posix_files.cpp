/*
 * Maps DOS paths onto the host file system one component at a time, matching each name whatever
 * its case and preferring the exact spelling. resolve finds existing paths; resolve_for_create
 * resolves every component but the last and keeps the last as given unless some spelling of it
 * exists. open turns the DOS sharing modes into non-blocking flock locks on a PosixFile that owns
 * the descriptor. Calls that may change a directory tell m_listings to forget.
 */
#include "platform/posix_files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "platform/dos_names.h"

namespace tavo::platform {

namespace {

    bool exists(const std::string& path)
    {
        struct stat st { };
        return ::stat(path.c_str(), &st) == 0;
    }

    // Example: join("", "A.PIC") is "A.PIC", join("/", "a") is "/a" and join("pics", "a") is
    // "pics/a".
    std::string join(const std::string& dir, const std::string& name)
    {
        if (dir.empty())
            return name;
        if (dir.back() == '/')
            return dir + name;
        return dir + "/" + name;
    }

    // The entry of dir spelt like name whatever its case: the exact spelling
    // when it exists, else the first match in name order.
    std::optional<std::string> find_entry(
        DirectoryListings& listings, const std::string& dir, const std::string& name)
    {
        if (name == "." || name == "..")
            return name;
        // The exact spelling is tried first with stat, which follows links, so a dangling link
        // counts as absent here.
        if (exists(join(dir, name)))
            return name;
        return listings.first_spelt_like(dir, name);
    }

    // The host path of the first `count` components.
    std::optional<std::string> resolve_components(
        DirectoryListings& listings, const DosPath& path, size_t count)
    {
        // A relative path starts empty so that the joined names stay relative; a relative path
        // with no components gives ".".
        std::string host = path.absolute ? "/" : "";
        for (size_t i = 0; i < count; ++i) {
            const auto entry = find_entry(listings, host, path.components[i]);
            if (!entry)
                return std::nullopt;
            host = join(host, *entry);
        }
        return host.empty() ? std::string(".") : host;
    }

    class PosixFile final : public File {
    public:
        explicit PosixFile(int fd)
            : m_fd(fd)
        {
        }
        ~PosixFile() override { ::close(m_fd); }
        PosixFile(const PosixFile&) = delete;
        PosixFile& operator=(const PosixFile&) = delete;

        long read(std::span<uint8_t> into) override
        {
            for (;;) {
                // Retried when a signal interrupts; otherwise it answers the count, 0 at end of
                // file, or -1 on error.
                const ssize_t n = ::read(m_fd, into.data(), into.size());
                if (n >= 0 || errno != EINTR)
                    return static_cast<long>(n);
            }
        }
        long write(std::span<const uint8_t> from) override
        {
            size_t done = 0;
            while (done < from.size()) {
                const ssize_t n = ::write(m_fd, from.data() + done, from.size() - done);
                if (n < 0 && errno == EINTR)
                    continue;
                // A failure after a partial write reports the bytes already written, and -1 only
                // when none went out; a zero-byte write also ends the loop instead of spinning.
                if (n <= 0)
                    return done > 0 ? static_cast<long>(done) : -1;
                done += static_cast<size_t>(n);
            }
            return static_cast<long>(done);
        }
        bool seek(int64_t offset) override
        {
            // Negative offsets are refused, and success needs lseek to land exactly on the offset.
            return offset >= 0 && ::lseek(m_fd, offset, SEEK_SET) == offset;
        }
        int64_t tell() override { return ::lseek(m_fd, 0, SEEK_CUR); }
        int64_t size() override
        {
            struct stat st { };
            return ::fstat(m_fd, &st) == 0 ? st.st_size : -1;
        }

    private:
        int m_fd = -1;
    };

    int lock_operation(Share share)
    {
        // deny_all takes an exclusive lock and deny_write a shared one, which other shared holders
        // may also take; compat and deny_none take none and answer 0.
        switch (share) {
        case Share::deny_all:
            return LOCK_EX;
        case Share::deny_write:
            return LOCK_SH;
        case Share::compat:
        case Share::deny_none:
            break;
        }
        return 0;
    }

} // namespace

std::optional<std::string> PosixFileSystem::resolve(const std::string& dos_path)
{
    const DosPath path = split_dos_path(dos_path);
    // An empty path resolves to nothing; any other relative path without components is the current
    // directory.
    if (path.components.empty() && !path.absolute)
        return dos_path.empty() ? std::nullopt : std::optional<std::string>(".");
    if (auto host = resolve_components(m_listings, path, path.components.size()))
        return host;
    // A name the DOS rules cannot reach (a backslash inside it) still
    // opens when given exactly.
    if (!dos_path.empty() && exists(dos_path))
        return dos_path;
    return std::nullopt;
}

std::optional<std::string> PosixFileSystem::resolve_for_create(const std::string& dos_path)
{
    const DosPath path = split_dos_path(dos_path);
    if (path.components.empty())
        return std::nullopt;
    const auto dir = resolve_components(m_listings, path, path.components.size() - 1);
    if (!dir)
        return std::nullopt;
    const std::string& name = path.components.back();
    const auto existing = find_entry(m_listings, *dir, name);
    // A relative name in the current directory gets no "./" prefix: "NEW.TXT" stays "NEW.TXT", or
    // becomes "new.txt" when that spelling already exists.
    const std::string base = (*dir == "." && !path.absolute) ? std::string() : *dir;
    return join(base, existing ? *existing : name);
}

std::unique_ptr<File> PosixFileSystem::open(const std::string& dos_path, OpenMode mode, Share share)
{
    std::optional<std::string> host;
    // O_CLOEXEC keeps the descriptor from passing to programs that this process starts.
    int flags = O_CLOEXEC;
    switch (mode) {
    case OpenMode::read:
        host = resolve(dos_path);
        flags |= O_RDONLY;
        break;
    case OpenMode::read_write:
        host = resolve(dos_path);
        flags |= O_RDWR;
        break;
    case OpenMode::create:
        host = resolve_for_create(dos_path);
        // Truncated only once the lock is held.
        flags |= O_RDWR | O_CREAT;
        break;
    case OpenMode::create_new:
        // A file of any spelling counts as existing, as on DOS.
        if (resolve(dos_path))
            return nullptr;
        host = resolve_for_create(dos_path);
        flags |= O_RDWR | O_CREAT | O_EXCL;
        break;
    }
    if (!host)
        return nullptr;
    if (mode == OpenMode::create || mode == OpenMode::create_new)
        m_listings.forget();
    struct stat st { };
    // Directories never open as files, whatever the mode.
    if (::stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return nullptr;
    const int fd = ::open(host->c_str(), flags, 0666);
    if (fd < 0)
        return nullptr;
    // Wrapped before locking, so each early return below closes the descriptor.
    auto file = std::make_unique<PosixFile>(fd);
    // LOCK_NB makes a conflicting lock fail at once instead of waiting.
    if (const int op = lock_operation(share); op != 0 && ::flock(fd, op | LOCK_NB) != 0)
        return nullptr;
    // Truncating only now leaves a file that another holder has locked untouched when the lock is
    // refused.
    if (mode == OpenMode::create && ::ftruncate(fd, 0) != 0)
        return nullptr;
    return file;
}

bool PosixFileSystem::remove(const std::string& dos_path)
{
    const auto host = resolve(dos_path);
    m_listings.forget();
    return host && !is_directory(dos_path) && ::unlink(host->c_str()) == 0;
}

bool PosixFileSystem::rename(const std::string& from, const std::string& to)
{
    const auto host_from = resolve(from);
    // The target is resolved as for create, so an existing file of any spelling is the one that
    // ::rename replaces.
    const auto host_to = resolve_for_create(to);
    m_listings.forget();
    return host_from && host_to && !is_directory(from) && !is_directory(to)
        && ::rename(host_from->c_str(), host_to->c_str()) == 0;
}

bool PosixFileSystem::is_directory(const std::string& dos_path)
{
    const auto host = resolve(dos_path);
    struct stat st { };
    return host && ::stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> PosixFileSystem::find(const std::string& dos_pattern)
{
    std::vector<std::string> found;
    DosPath path = split_dos_path(dos_pattern);
    if (path.components.empty())
        return found;
    const std::string pattern = path.components.back();
    path.components.pop_back();
    const auto dir = resolve_components(m_listings, path, path.components.size());
    if (!dir)
        return found;
    for (const auto& name : m_listings.entries(*dir)) {
        // Hidden host files are not DOS normal files.
        if (name[0] == '.' || !dos_wildcard_match(pattern, name))
            continue;
        struct stat st { };
        // stat follows links, so a link to a regular file is found too; directories and other
        // kinds are not.
        if (::stat(join(*dir, name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            found.push_back(name);
    }
    return found;
}

std::optional<FileTime> PosixFileSystem::modified_time(const std::string& dos_path)
{
    const auto host = resolve(dos_path);
    struct stat st { };
    if (!host || ::stat(host->c_str(), &st) != 0)
        return std::nullopt;
    struct tm local { };
    if (!::localtime_r(&st.st_mtime, &local))
        return std::nullopt;
    // struct tm counts years from 1900 and months from 0, hence the additions.
    return FileTime { local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
        local.tm_sec };
}

bool PosixFileSystem::is_file_as_given(const std::string& host_path)
{
    struct stat st { };
    // The host path is taken as it stands, without DOS resolution; an empty one gives false.
    return !host_path.empty() && ::stat(host_path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PosixFileSystem::links_elsewhere(const std::string& dos_path)
{
    const auto host = resolve(dos_path);
    struct stat st { };
    // Only a symbolic link can lead elsewhere; any other file, or a path that does not resolve,
    // gives false.
    if (!host || ::lstat(host->c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return false;
    const size_t slash = host->rfind('/');
    // dir keeps its trailing slash, as "pics/" for "pics/a.pic", and a bare name uses ".";
    // realpath drops the slash.
    const std::string dir = slash == std::string::npos ? std::string(".") : host->substr(0, slash + 1);
    char target[PATH_MAX];
    char holder[PATH_MAX];
    // A target that cannot be resolved, such as that of a dangling link, counts as elsewhere.
    if (!::realpath(host->c_str(), target) || !::realpath(dir.c_str(), holder))
        return true;
    const std::string target_path = target;
    const size_t target_slash = target_path.rfind('/');
    // Example: a target "/x.pic" has its slash at 0 and lies in "/"; "/home/pics/b.pic" lies in
    // "/home/pics", which is compared with the link's own resolved directory.
    const std::string target_dir = target_slash == 0 ? std::string("/") : target_path.substr(0, target_slash);
    return target_dir != holder;
}

std::optional<std::string> PosixFileSystem::make_private_directory(const std::string& parent)
{
    if (parent.empty())
        return std::nullopt;
    m_listings.forget();
    std::string pattern = join(parent, "tavo-XXXXXX");
    // mkdtemp replaces the six X's with a unique suffix and creates the directory with owner-only
    // permissions, leaving the final name in pattern; parent is a host path and goes through no
    // DOS resolution.
    if (!::mkdtemp(pattern.data()))
        return std::nullopt;
    return pattern;
}

bool PosixFileSystem::remove_directory(const std::string& dos_path)
{
    const auto host = resolve(dos_path);
    m_listings.forget();
    return host && ::rmdir(host->c_str()) == 0;
}

} // namespace tavo::platform
