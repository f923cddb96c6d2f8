// The RIP file query: whether a file exists, and its size, date and time,
// in the form a terminal would send back to the host. With no host line the
// reply is shown to the user instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/shared_state.h"
#include "platform/files.h"

namespace tavo::interactive {

struct FoundFile {
    std::string path; // as the file layer opens it
    std::string name; // the directory entry's name
    int32_t size = 0;
};

// Looks for the name in the icon directory, the program directory, then as
// given; the name may hold DOS wildcards, as a directory search takes them.
std::optional<FoundFile> file_query_lookup(
    platform::FileSystem& files, const core::Settings& settings, std::string_view name);

// The reply for modes 0 to 4; nothing for other modes, which answer nothing.
std::optional<std::string> file_query_reply(
    platform::FileSystem& files, const core::Settings& settings, int mode, std::string_view name);

} // namespace tavo::interactive
