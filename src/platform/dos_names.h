// DOS name rules that need no file system: splitting a DOS path into host
// components and matching DOS wildcards.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavo::platform {

struct DosPath {
    bool absolute = false;
    std::vector<std::string> components; // empty components dropped
};

// Either slash separates; a drive prefix ("C:") is dropped.
DosPath split_dos_path(std::string_view dos_path);

// DOS wildcard match of one file name, case-insensitive. The name and the
// extension (after the last dot) are matched separately: "*" matches the rest
// of its part, "?" one character or none at the part's end. A pattern without
// a dot, or ending in a dot, matches only names without an extension.
bool dos_wildcard_match(std::string_view pattern, std::string_view name);

bool has_wildcards(std::string_view text);

// dir + name, with a backslash between them unless dir already ends in a
// separator or a drive colon; just name when dir is empty.
std::string join_dos_path(const std::string& dir, const std::string& name);

// DOS names are upper case; letters outside ASCII stay as they are.
std::string dos_upper(std::string_view text);

} // namespace tavo::platform
