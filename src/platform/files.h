// The DOS file layer: DOS names (either slash, drive prefix, any case) are
// found case-insensitively on the host, and DOS wildcards are matched the DOS
// way. Every file name the core uses passes through here.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavo::platform {

enum class OpenMode {
    read, // existing file, read only
    read_write, // existing file
    create, // create or truncate, read and write
    create_new, // fail when the file exists
};

// DOS sharing modes, kept as advisory locks.
enum class Share {
    compat,
    deny_write, // others may read but not write
    deny_all,
    deny_none,
};

class File {
public:
    virtual ~File() = default;
    // Bytes read or written, -1 on error.
    virtual long read(std::span<uint8_t> into) = 0;
    virtual long write(std::span<const uint8_t> from) = 0;
    virtual bool seek(int64_t offset) = 0;
    virtual int64_t tell() = 0;
    virtual int64_t size() = 0;
};

// When a file was last written, in local time, as a DOS directory entry
// keeps it.
struct FileTime {
    int year = 1980;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The host path a DOS path names, when it exists.
    virtual std::optional<std::string> resolve(const std::string& dos_path) = 0;
    // For creating: the host path to create, with existing directories found
    // case-insensitively and the last component spelt as given.
    virtual std::optional<std::string> resolve_for_create(const std::string& dos_path) = 0;
    virtual std::unique_ptr<File> open(const std::string& dos_path, OpenMode mode, Share share) = 0;
    virtual bool remove(const std::string& dos_path) = 0;
    // Puts the file from over the file to (replacing it) in one step, so
    // that to holds either its old or its new contents, never a mix. The
    // base cannot.
    virtual bool rename(const std::string& /*from*/, const std::string& /*to*/) { return false; }
    virtual bool is_directory(const std::string& dos_path) = 0;
    // Normal files matching a DOS pattern, sorted by name so runs repeat.
    virtual std::vector<std::string> find(const std::string& dos_pattern) = 0;
    // When the file was last written; nothing when unknown (the base knows
    // no times).
    virtual std::optional<FileTime> modified_time(const std::string& /*dos_path*/) { return std::nullopt; }
    // Whether the name is a symbolic link whose target (or lack of one)
    // lies outside the directory that holds the link: a file written
    // through it would land somewhere else.
    virtual bool links_elsewhere(const std::string& /*dos_path*/) { return false; }
    // Whether a normal file lies at exactly this host path, taken as it is
    // rather than by the DOS name rules: a hidden name (".NAME"), a
    // backslash inside a name. Such a path then opens as it is too.
    virtual bool is_file_as_given(const std::string& /*host_path*/) { return false; }
    // Makes a new directory inside parent (a host directory) that only this
    // user may enter, under a name no other directory there has; answers
    // its path. Nothing when it cannot be made (the base makes none).
    virtual std::optional<std::string> make_private_directory(const std::string& /*parent*/)
    {
        return std::nullopt;
    }
    // Removes an empty directory.
    virtual bool remove_directory(const std::string& /*dos_path*/) { return false; }
};

} // namespace tavo::platform
