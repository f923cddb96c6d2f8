// Creating a work file under a bare name the way the viewer looks files up:
// in the icon directory, then in the program's directory, then in the current
// directory, so that the file lands in the first of them that is writable.
#pragma once

#include <memory>
#include <string>

#include "platform/files.h"

namespace tavo::storage {

struct CreatedFile {
    std::unique_ptr<platform::File> file; // null when no directory took it
    std::string path; // the DOS path it was created under
};

// Creates (or truncates) name, a bare DOS file name, opened for reading and
// writing. Empty directories are skipped; the current directory comes last.
CreatedFile create_searched(platform::FileSystem& files, const std::string& icon_dir,
    const std::string& program_dir, const std::string& name, platform::Share share);

// dir + name, with a backslash between them unless dir already ends in a
// separator or a drive colon; just name when dir is empty.
std::string join_dos_path(const std::string& dir, const std::string& name);

} // namespace tavo::storage
