// An in-memory DOS file layer for tests: names are compared case-blind with
// either slash, directories can be made read-only, and every read and write
// can be made to fail on demand.
#pragma once

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/dos_names.h"
#include "platform/files.h"

namespace tavo::storage::testing {

// Files live in a map from normalised path to a shared byte buffer, and open handles hold that
// same buffer. Writes made through a handle therefore show in contents(), and a rename keeps them
// attached to the file.
class MemoryFileSystem final : public platform::FileSystem {
public:
    // Tells fail_io which kind of call it is being asked about.
    enum class Io {
        read,
        write,
        seek,
    };

    // Registers the root as "", the value dir_of returns for a bare name, so files with no
    // directory part can be created.
    MemoryFileSystem() { m_directories.insert(""); }

    // A directory named "ICONS" or "C:\\TAVO\\"; "" is the current directory.
    void add_directory(const std::string& dos_dir, bool writable = true)
    {
        const std::string dir = normal_dir(dos_dir);
        m_directories.insert(dir);
        // Adding an existing directory again only changes its read-only state; set_writable relies
        // on this.
        if (writable)
            m_read_only.erase(dir);
        else
            m_read_only.insert(dir);
    }
    void set_writable(const std::string& dos_dir, bool writable) { add_directory(dos_dir, writable); }

    // Called before every read, write and seek of an open file; answering
    // true makes that call fail.
    std::function<bool(Io)> fail_io;
    // Capacity given to every new file's buffer, so that writes within it
    // never allocate.
    size_t reserve_bytes = 0;

    // reads and writes count only calls that got past fail_io, and failures counts the calls it
    // refused.
    long reads = 0;
    long writes = 0;
    long failures = 0;

    bool exists(const std::string& dos_path) const { return m_files.count(normal(dos_path)) != 0; }
    std::vector<std::string> file_names() const
    {
        std::vector<std::string> names;
        // Names come back as normalised full paths in the map's sorted order.
        for (const auto& [name, bytes] : m_files)
            names.push_back(name);
        return names;
    }
    const std::vector<uint8_t>* contents(const std::string& dos_path) const
    {
        auto it = m_files.find(normal(dos_path));
        // Returns nullptr for a missing file; otherwise the buffer returned is the one that open
        // handles write into.
        return it == m_files.end() ? nullptr : it->second.get();
    }

    std::optional<std::string> resolve(const std::string& dos_path) override
    {
        if (!exists(dos_path))
            return std::nullopt;
        return normal(dos_path);
    }
    // Needs only the directory to exist; read-only is not checked here, only when open creates the
    // file.
    std::optional<std::string> resolve_for_create(const std::string& dos_path) override
    {
        if (!m_directories.count(dir_of(normal(dos_path))))
            return std::nullopt;
        return normal(dos_path);
    }
    std::unique_ptr<platform::File> open(
        const std::string& dos_path, platform::OpenMode mode, platform::Share) override
    {
        const std::string path = normal(dos_path);
        const std::string dir = dir_of(path);
        const bool creating = mode == platform::OpenMode::create || mode == platform::OpenMode::create_new;
        auto it = m_files.find(path);
        // Opening an existing file ignores read-only and the share mode, and yields a handle on
        // the existing buffer.
        if (!creating) {
            if (it == m_files.end())
                return nullptr;
            return std::make_unique<MemoryFile>(*this, it->second);
        }
        if (!m_directories.count(dir) || m_read_only.count(dir))
            return nullptr;
        if (it != m_files.end() && mode == platform::OpenMode::create_new)
            return nullptr;
        // create swaps in a new empty buffer even when the file exists, so handles opened earlier
        // keep the old buffer and their writes no longer reach the map.
        auto bytes = std::make_shared<std::vector<uint8_t>>();
        bytes->reserve(reserve_bytes);
        m_files[path] = bytes;
        return std::make_unique<MemoryFile>(*this, bytes);
    }
    bool remove(const std::string& dos_path) override
    {
        const std::string path = normal(dos_path);
        // Returns false both in a read-only directory and when the file is absent.
        if (m_read_only.count(dir_of(path)))
            return false;
        return m_files.erase(path) != 0;
    }
    bool rename(const std::string& from, const std::string& to) override
    {
        const std::string source = normal(from);
        const std::string target = normal(to);
        const auto it = m_files.find(source);
        // Both directories must be writable and the target's directory must exist. An existing
        // target is overwritten.
        if (it == m_files.end() || !m_directories.count(dir_of(target)) || m_read_only.count(dir_of(target))
            || m_read_only.count(dir_of(source)))
            return false;
        auto bytes = it->second;
        m_files.erase(it);
        m_files[target] = std::move(bytes);
        return true;
    }
    bool is_directory(const std::string& dos_path) override
    {
        // Normalising with a trailing backslash lets "icons" and "ICONS\\" both match.
        return m_directories.count(normal_dir(dos_path)) != 0;
    }
    std::vector<std::string> find(const std::string& dos_pattern) override
    {
        const std::string pattern = normal(dos_pattern);
        const std::string dir = dir_of(pattern);
        std::vector<std::string> names;
        for (const auto& [path, bytes] : m_files) {
            if (dir_of(path) != dir)
                continue;
            const std::string name = path.substr(dir.size());
            if (platform::dos_wildcard_match(pattern.substr(dir.size()), name))
                names.push_back(name);
        }
        return names;
    }
    // Private directories are numbered: PARENT\TAVO-1, PARENT\TAVO-2, ...
    std::optional<std::string> make_private_directory(const std::string& parent) override
    {
        const std::string dir = normal_dir(parent);
        if (!m_directories.count(dir) || m_read_only.count(dir))
            return std::nullopt;
        // The counter is shared by all parents. The returned name has no trailing backslash while
        // the stored entry has one: parent "RUN" gives "RUN\\TAVO-1".
        std::string made = dir + "TAVO-" + std::to_string(++m_private_directories);
        m_directories.insert(made + "\\");
        return made;
    }
    bool remove_directory(const std::string& dos_path) override
    {
        const std::string dir = normal_dir(dos_path);
        for (const auto& [path, bytes] : m_files) {
            // Any file whose path starts with the directory, at any depth, blocks removal;
            // read-only is not checked.
            if (path.compare(0, dir.size(), dir) == 0)
                return false;
        }
        return m_directories.erase(dir) != 0;
    }

private:
    class MemoryFile final : public platform::File {
    public:
        MemoryFile(MemoryFileSystem& owner, std::shared_ptr<std::vector<uint8_t>> bytes)
            : m_owner(owner)
            , m_bytes(std::move(bytes))
        {
        }
        long read(std::span<uint8_t> into) override
        {
            // fail_io is asked before the counter moves, so a refused read is not counted in
            // reads.
            if (m_owner.fails(Io::read))
                return -1;
            ++m_owner.reads;
            // A position at or past the end yields 0 bytes rather than an error.
            const size_t available = m_position < m_bytes->size() ? m_bytes->size() - m_position : 0;
            const size_t count = std::min(available, into.size());
            std::copy_n(m_bytes->begin() + static_cast<long>(m_position), count, into.begin());
            m_position += count;
            return static_cast<long>(count);
        }
        long write(std::span<const uint8_t> from) override
        {
            if (m_owner.fails(Io::write))
                return -1;
            ++m_owner.writes;
            // Writing past the end grows the buffer and fills the gap with zeros; within
            // reserve_bytes this does not allocate.
            if (m_bytes->size() < m_position + from.size())
                m_bytes->resize(m_position + from.size());
            std::copy(from.begin(), from.end(), m_bytes->begin() + static_cast<long>(m_position));
            m_position += from.size();
            return static_cast<long>(from.size());
        }
        bool seek(int64_t offset) override
        {
            // A negative offset fails without asking fail_io. Seeking past the end is allowed, and
            // the next write fills the gap.
            if (offset < 0 || m_owner.fails(Io::seek))
                return false;
            m_position = static_cast<size_t>(offset);
            return true;
        }
        int64_t tell() override { return static_cast<int64_t>(m_position); }
        int64_t size() override { return static_cast<int64_t>(m_bytes->size()); }

    private:
        MemoryFileSystem& m_owner;
        std::shared_ptr<std::vector<uint8_t>> m_bytes;
        size_t m_position = 0;
    };

    bool fails(Io io)
    {
        // With no fail_io set, nothing fails.
        if (fail_io && fail_io(io)) {
            ++failures;
            return true;
        }
        return false;
    }
    static std::string normal(const std::string& dos_path)
    {
        std::string path = dos_path;
        // Upper-cases and turns '/' into '\\': "icons/a.ico" becomes "ICONS\\A.ICO".
        for (char& c : path)
            c = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return path;
    }
    static std::string normal_dir(const std::string& dos_dir)
    {
        std::string dir = normal(dos_dir);
        // A trailing ':' is left alone, so "C:" stays a bare drive rather than becoming "C:\\".
        if (!dir.empty() && dir.back() != '\\' && dir.back() != ':')
            dir += '\\';
        return dir;
    }
    static std::string dir_of(const std::string& path)
    {
        // Keeps the separator: "ICONS\\A.ICO" gives "ICONS\\", and "A.ICO" gives "", the root.
        const auto cut = path.find_last_of("\\:");
        return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    }

    // Directory entries always end in a separator, or are "" for the root; file keys are full
    // normalised paths.
    std::map<std::string, std::shared_ptr<std::vector<uint8_t>>> m_files;
    std::set<std::string> m_directories;
    std::set<std::string> m_read_only;
    int m_private_directories = 0;
};

} // namespace tavo::storage::testing
