/*
 * Turns a file specification into found files. Directory forms are first completed into wildcards.
 * Then up to four patterns go through the file system's find, and the first pattern with matches
 * is kept along with its directory part.
 */
#include "startup/file_spec.h"

namespace tavo::startup {

namespace {

    bool is_separator(char ch)
    {
        return ch == '\\' || ch == '/';
    }

} // namespace

std::string expand_directory_forms(std::string spec)
{
    const size_t n = spec.size();
    if (n > 2 && spec.ends_with(".."))
        spec += '\\';
    if (spec.empty())
        return spec;
    const char last = spec.back();
    const size_t len = spec.size();
    // For example, "." gives "*.*", "A:." gives "A:*.*", "C:\TAVO\.." becomes "C:\TAVO\..\*", and
    // "A:" gives "A:*".
    if (last == '.' && (len == 1 || spec[len - 2] == ':' || is_separator(spec[len - 2]))) {
        spec.pop_back();
        spec += "*.*";
    } else if (is_separator(last) || last == ':') {
        spec += '*';
    }
    return spec;
}

std::vector<std::string> candidate_patterns(const std::string& spec)
{
    const size_t separator = spec.find_last_of("\\/:");
    const std::string name = separator == std::string::npos ? spec : spec.substr(separator + 1);
    // Only the name after the last separator or colon is checked, so "V1.0\SCENE" still gets the
    // four extensions.
    if (name.find('.') != std::string::npos)
        return { spec };
    return { spec + ".RIP", spec + ".", spec + ".ICN", spec + ".ANS" };
}

std::string directory_part(const std::string& pattern)
{
    const size_t separator = pattern.find_last_of("\\/");
    if (separator != std::string::npos)
        return pattern.substr(0, separator + 1);
    const size_t colon = pattern.rfind(':');
    if (colon != std::string::npos)
        return pattern.substr(0, colon + 1);
    return {};
}

ResolvedFiles resolve_file_spec(const std::string& spec, platform::FileSystem& files)
{
    ResolvedFiles result;
    for (const auto& pattern : candidate_patterns(expand_directory_forms(spec))) {
        auto names = files.find(pattern);
        if (!names.empty()) {
            result.pattern = pattern;
            result.directory = directory_part(pattern);
            result.names = std::move(names);
            break;
        }
    }
    return result;
}

} // namespace tavo::startup
