// Turning a file specification from the command line into the files to
// show: directory forms, wildcards and the default extensions.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"

namespace tavo::startup {

struct ResolvedFiles {
    std::string pattern; // the pattern that found the files
    std::string directory; // its directory part, with the separator
    std::vector<std::string> names; // found names, sorted
};

// The specification after the directory rules (".." and "." forms, a
// trailing separator or drive), before the extension search.
std::string expand_directory_forms(std::string spec);

// The patterns tried, in order: the given pattern itself when its name has
// a dot, else NAME.RIP, NAME., NAME.ICN, NAME.ANS.
std::vector<std::string> candidate_patterns(const std::string& spec);

// Directory part of a pattern: up to and including the last separator, else
// up to and including a drive colon, else empty.
std::string directory_part(const std::string& pattern);

// spec must already be upper-cased. No names when nothing matches.
ResolvedFiles resolve_file_spec(const std::string& spec, platform::FileSystem& files);

} // namespace tavo::startup
