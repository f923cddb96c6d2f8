/*
 * Opens a file by name. A bare name is searched in the icon directory, then beside the shown file,
 * then in the program directory, and finally the name is tried as written; all of this is repeated
 * with the default extension appended. An Opener bundles the search settings and records the path
 * that opened. In copied_to_icon_dir mode, a bare name found outside the icon directory is copied
 * into it and the copy opened. base_name drives both the extension test and the rule that created
 * files use only their bare name.
 */
#include "interactive/file_open_searched.h"

#include <array>
#include <optional>

#include "platform/dos_names.h"

namespace tavo::interactive {

namespace {

    constexpr std::size_t kCopyChunk = 256;

    // The file layer takes either slash as a separator.
    constexpr std::string_view kSeparators = "\\/:";

    // A name with any slash, backslash or colon is never looked for in the search directories,
    // only opened as written.
    bool is_bare(std::string_view name)
    {
        return name.find_first_of(kSeparators) == std::string_view::npos;
    }

    // Characters no DOS name may hold: wildcards and controls.
    bool usable(std::string_view name)
    {
        for (const char c : name) {
            if (static_cast<unsigned char>(c) < 0x20
                || std::string_view("*?\"<>|").find(c) != std::string_view::npos)
                return false;
        }
        return true;
    }

    bool has_extension(std::string_view name)
    {
        // Only the last component counts, so "a.dir\\logo" has no extension.
        return base_name(name).find('.') != std::string_view::npos;
    }

    bool creates(platform::OpenMode mode)
    {
        return mode == platform::OpenMode::create || mode == platform::OpenMode::create_new;
    }

    class Opener {
    public:
        Opener(const SearchedOpen& where, platform::OpenMode mode, platform::Share share, std::string* opened)
            : m_files(where.files)
            , m_icon_dir(where.settings.icon_dir)
            , m_program_dir(where.settings.program_dir)
            , m_shown_file_dir(creates(mode) ? std::nullopt : where.settings.shown_file_dir)
            , m_mode(mode)
            , m_share(share)
            , m_opened(opened)
        {
        }

        std::unique_ptr<platform::File> open(const std::string& path)
        {
            auto file = m_files.open(path, m_mode, m_share);
            if (file && m_opened)
                *m_opened = path;
            return file;
        }
        std::unique_ptr<platform::File> open_in(const std::string& dir, const std::string& name)
        {
            return open(platform::join_dos_path(dir, name));
        }

        // A bare name found outside the icon directory is copied there and
        // the copy opened. When the copy cannot be made whole, the file found
        // is used where it is, from its start.
        std::unique_ptr<platform::File> copy_to_icon_dir(
            std::unique_ptr<platform::File> found, const std::string& found_path, const std::string& name)
        {
            const std::string target = platform::join_dos_path(m_icon_dir, name);
            // Copying a file onto itself would empty it.
            const auto found_host = m_files.resolve(found_path);
            // If the found file's path cannot be resolved, or it is the target itself, the found
            // file is returned untouched.
            if (!found_host || found_host == m_files.resolve(target))
                return found;
            if (copy_into(*found, target)) {
                // The found handle is released before the copy is opened; if the copy will not
                // open, the original is opened again from its own path.
                found.reset();
                if (auto copy = open(target))
                    return copy;
                return open(found_path);
            }
            // A partial copy is deleted, and the reported path is the file found.
            m_files.remove(target);
            if (m_opened)
                *m_opened = found_path;
            // The copy loop moved the read position, so it is rewound; if the seek fails, nothing
            // is returned.
            return found->seek(0) ? std::move(found) : nullptr;
        }

        const std::string& icon_dir() const { return m_icon_dir; }
        const std::string& program_dir() const { return m_program_dir; }

        // A scene's icons lie beside it more often than not. Only files read
        // are looked for there: nothing is created outside the places the
        // options name.
        std::unique_ptr<platform::File> open_beside_shown_file(
            const std::string& name, std::string* found_path)
        {
            if (!m_shown_file_dir)
                return nullptr;
            const std::string path = platform::join_dos_path(*m_shown_file_dir, name);
            auto file = open(path);
            if (file && found_path)
                *found_path = path;
            return file;
        }

    private:
        bool copy_into(platform::File& from, const std::string& target)
        {
            auto to = m_files.open(target, platform::OpenMode::create, platform::Share::deny_all);
            if (!to)
                return false;
            std::array<uint8_t, kCopyChunk> chunk {};
            for (;;) {
                // A negative count is a read error and zero is the end. A short write also fails,
                // and the caller then deletes the target.
                const long count = from.read(chunk);
                if (count < 0)
                    return false;
                if (count == 0)
                    return true;
                const std::span<const uint8_t> part(chunk.data(), static_cast<std::size_t>(count));
                if (to->write(part) != count)
                    return false;
            }
        }

        platform::FileSystem& m_files;
        // These refer into where.settings, so an Opener must not outlive the SearchedOpen it was
        // built from.
        const std::string& m_icon_dir;
        const std::string& m_program_dir;
        const std::optional<std::string> m_shown_file_dir;
        platform::OpenMode m_mode;
        platform::Share m_share;
        std::string* m_opened;
    };

} // namespace

std::string_view base_name(std::string_view path)
{
    // Example: "C:\\ICONS\\a.icn" gives "a.icn", and "A:b" gives "b"; a name with no separator
    // comes back whole.
    const std::size_t cut = path.find_last_of(kSeparators);
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::unique_ptr<platform::File> file_open_searched(const SearchedOpen& where, std::string_view name,
    std::string_view ext, ExtensionMode mode, platform::OpenMode open_mode, platform::Share share,
    std::string* opened_path)
{
    std::string& icon_dir = where.settings.icon_dir;
    // The trailing separator is added to the shared settings themselves, so "C:\\ICONS" stays
    // "C:\\ICONS\\" for later calls.
    if (!icon_dir.empty() && icon_dir.back() != '\\' && icon_dir.back() != '/' && icon_dir.back() != ':')
        icon_dir += '\\';

    // Files are only ever created in the three places searched, whatever
    // path the name carries.
    if (creates(open_mode))
        name = base_name(name);
    // The name is cut to kMaxSearchedName characters before the checks; an empty name or one
    // holding a wildcard or control character opens nothing.
    std::string n(name.substr(0, kMaxSearchedName));
    if (n.empty() || !usable(n))
        return nullptr;

    // Except in after_plain mode, the default extension goes on up front. An extension without a
    // leading dot sounds the fault alarm but is still appended as given.
    if (mode != ExtensionMode::after_plain && !ext.empty() && !has_extension(n)) {
        if (ext.front() != '.' && where.faults)
            where.faults->fault_alarm();
        n += ext;
    }

    Opener opener(where, open_mode, share, opened_path);
    const bool bare = is_bare(n);
    // Only bare names are ever copied.
    const bool copying = mode == ExtensionMode::copied_to_icon_dir && bare;
    if (bare) {
        if (auto file = opener.open_in(opener.icon_dir(), n))
            return file;
        std::string beside;
        if (auto file = opener.open_beside_shown_file(n, &beside))
            return copying ? opener.copy_to_icon_dir(std::move(file), beside, n) : std::move(file);
        const std::string in_program_dir = platform::join_dos_path(opener.program_dir(), n);
        if (auto file = opener.open(in_program_dir))
            return copying ? opener.copy_to_icon_dir(std::move(file), in_program_dir, n) : std::move(file);
    }
    if (auto file = opener.open(n))
        return copying ? opener.copy_to_icon_dir(std::move(file), n, n) : std::move(file);

    // With ".icn" already appended up front, has_extension is now true and the search ends. In
    // after_plain mode, "logo" is tried in every place first and then "logo.icn".
    if (has_extension(n) || ext.empty())
        return nullptr;
    const std::string with_ext = n + std::string(ext);
    if (bare) {
        if (auto file = opener.open_in(opener.icon_dir(), with_ext))
            return file;
        // This second round never copies into the icon directory.
        if (auto file = opener.open_beside_shown_file(with_ext, nullptr))
            return file;
        if (auto file = opener.open_in(opener.program_dir(), with_ext))
            return file;
    }
    return opener.open(with_ext);
}

} // namespace tavo::interactive
