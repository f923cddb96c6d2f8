// Directories for the files a batch run writes (--png DIR): made with their
// parents when missing, as converters do.
#pragma once

#include <string>

namespace tavo::platform {

// True when host_dir is a directory now (it was there or has been made).
bool make_output_directory(const std::string& host_dir);

} // namespace tavo::platform
