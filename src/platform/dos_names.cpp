/*
 * String rules for DOS names, with no file system access. split_dos_path drops a drive prefix and
 * breaks the path at either slash. dos_wildcard_match splits both the pattern and the name at
 * their last dot and matches the base and the extension separately with part_match. dos_upper
 * builds comparison keys, and join_dos_path builds paths.
 */
#include "platform/dos_names.h"

#include <cctype>

namespace tavo::platform {

namespace {

    struct NameParts {
        std::string_view base;
        std::string_view extension;
    };

    NameParts split_name(std::string_view name)
    {
        // The last dot counts, so "A.B.TXT" splits into base "A.B" and extension "TXT".
        const size_t dot = name.rfind('.');
        // A leading dot starts a name, not an extension (".." and hidden files).
        if (dot == std::string_view::npos || dot == 0)
            return { name, {} };
        return { name.substr(0, dot), name.substr(dot + 1) };
    }

    bool part_match(std::string_view pattern, std::string_view text)
    {
        size_t t = 0;
        for (size_t p = 0; p < pattern.size(); ++p) {
            const char pc = pattern[p];
            // A star ends the match as a success and ignores whatever follows it in the pattern,
            // so "A*B" also matches "AXY".
            if (pc == '*')
                return true;
            if (pc == '?') {
                if (t < text.size())
                    ++t;
                continue;
            }
            if (t >= text.size()
                || std::toupper(static_cast<unsigned char>(pc))
                    != std::toupper(static_cast<unsigned char>(text[t])))
                return false;
            ++t;
        }
        // Without a star, the text must be used up: "AB" does not match "ABC".
        return t == text.size();
    }

} // namespace

DosPath split_dos_path(std::string_view dos_path)
{
    DosPath result;
    // "C:\X" becomes absolute with the component "X", while "C:X" stays relative.
    if (dos_path.size() >= 2 && dos_path[1] == ':' && std::isalpha(static_cast<unsigned char>(dos_path[0])))
        dos_path.remove_prefix(2);
    result.absolute = !dos_path.empty() && (dos_path[0] == '/' || dos_path[0] == '\\');
    std::string current;
    for (const char c : dos_path) {
        if (c == '/' || c == '\\') {
            if (!current.empty())
                result.components.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty())
        result.components.push_back(std::move(current));
    return result;
}

bool dos_wildcard_match(std::string_view pattern, std::string_view name)
{
    const NameParts p = split_name(pattern);
    const NameParts n = split_name(name);
    return part_match(p.base, n.base) && part_match(p.extension, n.extension);
}

bool has_wildcards(std::string_view text)
{
    return text.find_first_of("*?") != std::string_view::npos;
}

std::string dos_upper(std::string_view text)
{
    std::string upper(text);
    // The unsigned char cast keeps toupper defined for bytes above 127.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

std::string join_dos_path(const std::string& dir, const std::string& name)
{
    if (dir.empty())
        return name;
    const char last = dir.back();
    // "C:" and "A.TXT" give "C:A.TXT", with no backslash added.
    if (last == '\\' || last == '/' || last == ':')
        return dir + name;
    return dir + '\\' + name;
}

} // namespace tavo::platform
