/*
 * Creates host_dir with any missing parents and reports whether a directory stands there
 * afterwards.
 */
#include "platform/output_directory.h"

#include <filesystem>
#include <system_error>

namespace tavo::platform {

bool make_output_directory(const std::string& host_dir)
{
    if (host_dir.empty())
        return true;
    std::error_code error;
    std::filesystem::create_directories(host_dir, error);
    return std::filesystem::is_directory(host_dir, error);
}

} // namespace tavo::platform
