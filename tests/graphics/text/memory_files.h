// An in-memory DOS file layer for tests: files by upper-cased DOS path
// ("\" separators), read only.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"

namespace tavo::graphics::testing {

// A read-only file over a byte vector it owns, with a cursor that starts at 0.
class MemoryFile : public platform::File {
public:
    explicit MemoryFile(std::vector<uint8_t> bytes)
        : m_bytes(std::move(bytes))
    {
    }
    long read(std::span<uint8_t> into) override
    {
        // The cursor never passes the end, because seek refuses larger offsets and a read moves it
        // by at most what is left, so the subtraction cannot wrap. For example, with 10 bytes, the
        // cursor at 8 and a 5-byte buffer, n is 2; at the end n is 0.
        const size_t n = std::min(into.size(), m_bytes.size() - m_pos);
        std::memcpy(into.data(), m_bytes.data() + m_pos, n);
        m_pos += n;
        return static_cast<long>(n);
    }
    // Every write fails with -1.
    long write(std::span<const uint8_t>) override { return -1; }
    bool seek(int64_t offset) override
    {
        // An offset equal to the size is accepted and puts the cursor at the end, so the next read
        // returns 0.
        if (offset < 0 || static_cast<size_t>(offset) > m_bytes.size())
            return false;
        m_pos = static_cast<size_t>(offset);
        return true;
    }
    int64_t tell() override { return static_cast<int64_t>(m_pos); }
    int64_t size() override { return static_cast<int64_t>(m_bytes.size()); }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_pos = 0;
};

class MemoryFileSystem : public platform::FileSystem {
public:
    // Lookups ignore case and separator style: "c:/fonts/sans.chr" becomes "C:\FONTS\SANS.CHR".
    static std::string key(std::string path)
    {
        std::replace(path.begin(), path.end(), '/', '\\');
        for (char& c : path)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return path;
    }
    // Adding a path that maps to an existing key replaces its bytes.
    void add(const std::string& path, std::vector<uint8_t> bytes) { m_files[key(path)] = std::move(bytes); }

    std::optional<std::string> resolve(const std::string& dos_path) override
    {
        // The resolved name is the upper-cased key, not the text that was passed in.
        return m_files.count(key(dos_path)) != 0 ? std::optional<std::string>(key(dos_path)) : std::nullopt;
    }
    std::optional<std::string> resolve_for_create(const std::string&) override { return std::nullopt; }
    std::unique_ptr<platform::File> open(
        const std::string& dos_path, platform::OpenMode mode, platform::Share) override
    {
        // The path is recorded before the lookup, so failed and non-read opens are counted too.
        opened.push_back(dos_path);
        const auto found = m_files.find(key(dos_path));
        if (found == m_files.end() || mode != platform::OpenMode::read)
            return nullptr;
        // The vector is passed by value, so each opened file gets its own copy of the bytes and
        // its own cursor.
        return std::make_unique<MemoryFile>(found->second);
    }
    bool remove(const std::string&) override { return false; }
    bool is_directory(const std::string&) override { return false; }
    std::vector<std::string> find(const std::string&) override { return {}; }

    std::vector<std::string> opened; // every path asked for, as given

private:
    std::map<std::string, std::vector<uint8_t>> m_files;
};

} // namespace tavo::graphics::testing
