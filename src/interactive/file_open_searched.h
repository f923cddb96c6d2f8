// Opening a file the user named: a bare name is looked for in the icon
// directory, then (reading) in the directory of the file being shown, then
// the program's directory, then the current directory, and a default
// extension is tried either after the plain name or first.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/shared_state.h"
#include "platform/files.h"
#include "terminal/dispatcher_sinks.h"

namespace tavo::interactive {

enum class ExtensionMode {
    // The plain name everywhere, then the name with the extension.
    after_plain = 0,
    // The extension added first when the name has none.
    added_first = 1,
    // As added_first, and a bare name found only in the program directory or
    // the current directory is first copied into the icon directory.
    copied_to_icon_dir = 2,
};

inline constexpr std::size_t kMaxSearchedName = 80;

struct SearchedOpen {
    platform::FileSystem& files;
    // The icon directory gains its closing backslash here; empty means the
    // current directory.
    core::Settings& settings;
    // Sounded for a default extension given without its ".".
    terminal::FaultReporter* faults = nullptr;
};

// Null when no place held (or, creating, took) the file, or when the name
// holds wildcards or control characters. Files are created only under their
// base name, so a scene cannot write outside the places searched.
// opened_path, when given, receives the DOS path of the file opened.
std::unique_ptr<platform::File> file_open_searched(const SearchedOpen& where, std::string_view name,
    std::string_view ext, ExtensionMode mode, platform::OpenMode open_mode, platform::Share share,
    std::string* opened_path = nullptr);

// The part of a path after its last backslash, slash or colon.
std::string_view base_name(std::string_view path);

} // namespace tavo::interactive
