// The run's work files: the small files named "TAVO$" + tag + ".$AV" in which
// the viewer keeps state between operations (saved screens, palettes and
// viewports, mouse regions, the clipboard, the DOS text screen) and the
// cache's spill file.
//
// They all live in one directory private to the run: made on first use with
// a name no other run has, that only this user may enter, under
// $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp. So two viewers never share a
// work file, a user file that happens to be named like one is never
// touched, and the viewer runs where neither its own directory nor the
// current one is writable. av_cleanup removes the directory with everything
// in it; the next work file makes a fresh one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/services.h"

namespace tavo::storage {

// Where the private directory may be made, in order of preference: the
// environment's XDG_RUNTIME_DIR and TMPDIR when set, then /tmp.
std::vector<std::string> work_directory_parents(platform::Environment& environment);

// "TAVO$" + tag + ".$AV".
std::string work_file_name(std::string_view tag);

class WorkFiles {
public:
    WorkFiles(platform::FileSystem& files, std::vector<std::string> parents);
    ~WorkFiles();
    WorkFiles(const WorkFiles&) = delete;
    WorkFiles& operator=(const WorkFiles&) = delete;

    // av_write: the data under the tag's work file, replacing it. False when
    // the file could not be made or written whole; a partly written file is
    // removed.
    bool av_write(std::string_view tag, std::span<const uint8_t> data);
    // av_read: up to buffer.size() bytes of the tag's work file; the count
    // read, 0 when it is missing or cannot be read.
    std::size_t av_read(std::string_view tag, std::span<uint8_t> buffer);
    // The tag's work file length, 0 when it is missing.
    std::size_t av_length(std::string_view tag);
    // Removes every work file of the run and the directory holding them.
    void av_cleanup();

    // The same by a work file's full name (such as "TAVO$GR5.$AV").
    bool write_file(std::string_view file_name, std::span<const uint8_t> data);
    std::size_t read_file(std::string_view file_name, std::span<uint8_t> buffer);
    std::size_t file_length(std::string_view file_name);
    bool remove(std::string_view file_name);

    // Creates (or truncates) a work file, read and write; null when no
    // private directory can be had or the name is not a plain file name.
    std::unique_ptr<platform::File> create(std::string_view file_name, platform::Share share);
    // Opens an existing work file for reading.
    std::unique_ptr<platform::File> open(std::string_view file_name, platform::Share share);
    // The DOS path a work file has, or would have; empty while there is no
    // private directory.
    std::string path_of(std::string_view file_name) const;
    // The private directory, empty while none is made.
    const std::string& directory() const { return m_directory; }

private:
    bool ensure_directory();

    platform::FileSystem& m_files;
    std::vector<std::string> m_parents;
    std::string m_directory;
    // Every name the run created, so that cleanup needs no directory search.
    std::vector<std::string> m_created;
};

} // namespace tavo::storage
