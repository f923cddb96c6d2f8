/*
 * Answers the RIP file query. file_query_lookup tries the icon directory, the program directory
 * and then the name as given, and takes the first match of a directory search that also opens.
 * file_query_reply turns that result into the reply text for its mode. Modes 0 to 2 search for the
 * name as given. Modes 3 and 4 search for its base name only and add the size, date and time; mode
 * 4 also adds the entry's name.
 */
#include "interactive/file_query.h"

#include <cstdio>

#include "interactive/file_open_searched.h"
#include "platform/dos_names.h"

namespace tavo::interactive {

namespace {

    std::string directory_part(const std::string& path)
    {
        // Keeps everything up to and including the last separator, so the entry name the search
        // returns can be joined back onto it: "C:\ICONS\*.ICN" gives "C:\ICONS\".
        return path.substr(0, path.size() - base_name(path).size());
    }

} // namespace

std::optional<FoundFile> file_query_lookup(
    platform::FileSystem& files, const core::Settings& settings, std::string_view name)
{
    if (name.empty())
        return std::nullopt;
    // Directories are joined to the name by plain concatenation, so each one must already end in
    // its separator; the empty string last searches the name exactly as given.
    for (const std::string& dir : { settings.icon_dir, settings.program_dir, std::string() }) {
        const std::string pattern = dir + std::string(name);
        const std::vector<std::string> found = files.find(pattern);
        if (found.empty())
            continue;
        FoundFile file;
        file.path = directory_part(pattern) + found.front();
        file.name = platform::dos_upper(found.front());
        const auto opened = files.open(file.path, platform::OpenMode::read, platform::Share::deny_none);
        // A match that will not open does not end the search; the next place is tried.
        if (!opened)
            continue;
        // The size is cut to 32 bits.
        file.size = static_cast<int32_t>(opened->size());
        return file;
    }
    return std::nullopt;
}

std::optional<std::string> file_query_reply(
    platform::FileSystem& files, const core::Settings& settings, int mode, std::string_view name)
{
    if (mode < 0 || mode > 4)
        return std::nullopt;
    if (mode <= 2) {
        const auto found = file_query_lookup(files, settings, name);
        if (mode == 0)
            return std::string(found ? "1" : "0");
        if (!found)
            return std::string("0\r");
        if (mode == 1)
            return std::string("1\r");
        // A 1234-byte file gives "1.1234\r".
        return "1." + std::to_string(found->size) + "\r";
    }
    // Any directory the host put in the name is dropped, so these modes search only the three
    // places.
    const auto found = file_query_lookup(files, settings, base_name(name));
    if (!found)
        return std::string("0\r");
    std::string shown;
    if (mode == 4) {
        shown = found->name;
        // "ICON" becomes "ICON.." and "A.ICN" becomes "A.ICN.", so a dot always parts the name
        // from the size that follows.
        if (shown.find('.') == std::string::npos)
            shown += '.';
        shown += '.';
    }
    // A time that cannot be read prints the fields of a default-built FileTime.
    const platform::FileTime time = files.modified_time(found->path).value_or(platform::FileTime {});
    // The year is printed as years since 1900, so years from 2000 on print three digits.
    char stamp[64];
    // Directory entries keep the seconds in units of two.
    std::snprintf(stamp, sizeof stamp, "%ld.%02d/%02d/%02d.%02d:%02d:%02d\r", static_cast<long>(found->size),
        time.month, time.day, time.year - 1900, time.hour, time.minute, time.second / 2 * 2);
    return "1." + shown + stamp;
}

} // namespace tavo::interactive
