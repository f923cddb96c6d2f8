/*
 * Keeps user variables in two stores and answers lookups and stores against them. Temporary
 * entries are NUL-ended "NAME=value" strings in a cache record, matched without regard to case.
 * Permanent ones are CR-ended lines of the variable file, scanned byte by byte by LineMatcher. A
 * lookup asks memory first and the file only when memory did not answer 1. A permanent store reads
 * the whole file, disables a matching line by writing "$" over its name's first character, and
 * appends the new line; the result goes to a work-named file renamed over the target. list_pick
 * takes one line of a NAME.VAR list file from a small window read around a random offset.
 */
#include "storage/variable_files.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dos_names.h"
#include "storage/builtin_variables.h"

namespace tavo::storage {

namespace {

    // CR ends a line and LF is dropped wherever it stands, so CR and CRLF line ends read alike.
    constexpr uint8_t kCr = 13;
    constexpr uint8_t kLf = 10;
    // Bytes read per call while scanning; a line may span two chunks because the matcher keeps its
    // state between bytes.
    constexpr std::size_t kReadChunk = 64 * 1024;
    // Written beside the variable file and renamed over it; a work-file name,
    // so that one left by a crash goes with the other work files.
    constexpr char kReplacementName[] = "TAVO$VAR.$AV";
    constexpr std::size_t kListNameLength = 8;
    constexpr std::size_t kListLineLength = 80;
    // list_pick reads a 200-byte window starting up to 99 bytes before the drawn offset, so the
    // window holds the byte at the offset and 100 bytes after it.
    constexpr int64_t kListWindowBack = 99;
    constexpr std::size_t kListWindow = 200;

    // One pass over the variable file's bytes looking for the first line
    // "NAME=value" whose name equals the looked-up name exactly. Markers
    // before the name are noted; a line's end is its CR, and LF is ignored
    // wherever it stands, so lines of any length, binary bytes and damaged
    // lines only cost the time to pass over them.
    class LineMatcher {
    public:
        // Holds only a view of the name, so the caller's string must outlive the matcher; the name
        // is compared byte for byte, so case matters.
        explicit LineMatcher(std::string_view name)
            : m_name(name)
        {
        }

        // True once the value is complete.
        bool feed(uint8_t c, int64_t position)
        {
            // States are tried in this order: gathering the value after a match, skipping a failed
            // line, an optional marker at a line start, then the name's characters with an "="
            // right after them. Example with name "AB": the line "*AB=xy" CR sets the verify
            // marker, records the offset of "A", matches at "=", gathers "xy" and answers true at
            // the CR.
            if (c == kLf)
                return false;
            if (m_matched) {
                if (c == kCr)
                    return true;
                m_value += static_cast<char>(c);
                // A value stops at 75 characters even when the line goes on; the rest of that line
                // is never read.
                return m_value.size() >= kMaxFileValue;
            }
            // A negative m_m means the current line already failed, and only its CR brings the
            // next line's start.
            if (m_m < 0) {
                if (c == kCr)
                    m_m = 0;
                return false;
            }
            // Markers count only before the first name character; several in a row leave the last
            // one.
            if (m_m == 0 && (c == '*' || c == '!')) {
                m_marker = c == '*' ? kMarkerVerify : kMarkerHidden;
                return false;
            }
            // The whole name matched, and only "=" right after it counts, so looking up "AB"
            // passes over a line "ABC=1".
            if (static_cast<std::size_t>(m_m) == m_name.size()) {
                if (c == '=')
                    m_matched = true;
                else
                    mismatch(c);
                return false;
            }
            // Any other byte must be the name's next character exactly. A "$" at a line start
            // fails here because a storable name cannot begin with it, so a disabled line is never
            // matched.
            if (static_cast<char>(c) != m_name[static_cast<std::size_t>(m_m)]) {
                mismatch(c);
                return false;
            }
            // The offset of the first name character is where store_permanent writes "$" to
            // disable the line.
            if (m_m == 0)
                m_name_position = position;
            ++m_m;
            return false;
        }

        bool matched() const { return m_matched; }
        int marker() const { return m_marker; }
        int64_t name_position() const { return m_name_position; }
        const std::string& value() const { return m_value; }

    private:
        // A failure on the CR itself starts the next line at once, and any other byte makes the
        // matcher skip the rest of the line. The marker belonged to the failed line, so it is
        // dropped.
        void mismatch(uint8_t c)
        {
            m_marker = kMarkerNone;
            m_m = c == kCr ? 0 : -1;
        }

        std::string_view m_name;
        // The number of name characters matched on the current line, or -1 while skipping to its
        // end.
        int m_m = 0;
        int m_marker = kMarkerNone;
        bool m_matched = false;
        // Set whenever a line's first character matches and not reset on a mismatch, so it means
        // something only once matched() is true.
        int64_t m_name_position = -1;
        std::string m_value;
    };

    bool has_directory(std::string_view name)
    {
        // A backslash, slash or drive colon marks a name that carries its own directory; such a
        // name is used as given and not searched for.
        return name.find_first_of("\\/:") != std::string_view::npos;
    }

    // A name a line of the file can hold and give back: no line ends, no
    // "=", no NUL, and no marker or "$" where the markers and the disabled
    // mark stand.
    bool storable_name(std::string_view name)
    {
        // The NUL is included by giving an explicit length, since a plain literal would end the
        // set at it.
        return !name.empty() && name.find_first_of(std::string_view("=\r\n\0", 4)) == std::string_view::npos
            && name.front() != '*' && name.front() != '!' && name.front() != '$';
    }

    bool storable_value(std::string_view value)
    {
        return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
    }

    std::string directory_of(const std::string& path)
    {
        // The cut keeps the separator, so "C:\VARS\A.DEF" gives "C:\VARS\". A bare name gives "",
        // which places the replacement file in the current directory.
        const std::size_t cut = path.find_last_of("\\/:");
        return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    }

    bool read_all(platform::File& file, std::string& into)
    {
        const int64_t size = file.size();
        // A negative size, or one over 64 MiB, refuses the read; store_permanent then reports a
        // failure and leaves the file as it is.
        if (size < 0 || size > kMaxRewrittenFile)
            return false;
        into.resize(static_cast<std::size_t>(size));
        std::size_t done = 0;
        while (done < into.size()) {
            const long got
                = file.read(std::span(reinterpret_cast<uint8_t*>(into.data()) + done, into.size() - done));
            // Zero or negative from read, including a file that shrank after its size was taken,
            // fails the whole read, so a partly filled buffer is never used.
            if (got <= 0)
                return false;
            done += static_cast<std::size_t>(got);
        }
        return true;
    }

    bool write_all(platform::File& file, std::string_view bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const long put = file.write(
                std::span(reinterpret_cast<const uint8_t*>(bytes.data()) + done, bytes.size() - done));
            // A write that makes no progress stops the loop; a short write is continued from where
            // it stopped.
            if (put <= 0)
                return false;
            done += static_cast<std::size_t>(put);
        }
        return true;
    }

    // The list file's base name: after "<", without extension and directory,
    // at most 8 characters; empty when nothing usable is left.
    std::string list_file_name(std::string_view reference)
    {
        // Example: "<C:\LISTS\COLORS.TXT" loses the "<", then ".TXT" at the last dot, then the
        // directory, giving "COLORS.VAR". "<VERYLONGNAME" gives "VERYLONG.VAR".
        std::string_view name = reference.substr(reference.empty() || reference.front() != '<' ? 0 : 1);
        if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
            name = name.substr(0, dot);
        if (const std::size_t cut = name.find_last_of("\\/:"); cut != std::string_view::npos)
            name = name.substr(cut + 1);
        name = name.substr(0, kListNameLength);
        if (name.empty() || platform::has_wildcards(name))
            return {};
        return std::string(name) + ".VAR";
    }

    bool line_end(char c)
    {
        return c == '\r' || c == '\n';
    }

    // The line around position at of the bytes read: a position on a line
    // end belongs to the line it ends.
    std::string line_around(std::string_view bytes, std::size_t at)
    {
        if (bytes.empty())
            return {};
        // Example: for "AA\r\nBB", a position on the CR or LF backs up to the second "A" and then
        // to offset 0, giving "AA". The result stops at 80 bytes or at a CR, LF or 0xFF byte.
        at = std::min(at, bytes.size() - 1);
        while (at > 0 && line_end(bytes[at]))
            --at;
        while (at > 0 && !line_end(bytes[at - 1]))
            --at;
        std::string_view line = bytes.substr(at, kListLineLength);
        const std::size_t end = line.find_first_of(std::string_view("\r\n\xFF", 3));
        return std::string(line.substr(0, end));
    }

} // namespace

VariableFiles::VariableFiles(Cache& cache, platform::FileSystem& files, const core::Settings& settings)
    : m_cache(cache)
    , m_files(files)
    , m_settings(settings)
{
}

void VariableFiles::set_file_name(std::string name)
{
    // An empty name restores the default, so m_file_name is never empty.
    m_file_name = name.empty() ? std::string(kDefaultVariableFile) : std::move(name);
}

int VariableFiles::lookup(std::string_view name, int sources, int operation, std::string* value)
{
    // Cleared first so verify_marker never reports the marker of an earlier lookup when this one
    // finds nothing.
    m_marker = kMarkerNone;
    if (name.empty())
        return 0;
    int result = 0;
    if (sources & kSourceMemory)
        result = lookup_memory(name, operation, value);
    // Memory answers 1 only for a fetch that found the name, and a removal from memory answers 0.
    // A remove or replace therefore always reaches the file as well when sources asks for it.
    if (result == 1 || !(sources & kSourceFile))
        return result;
    return lookup_file(name, operation, value);
}

int VariableFiles::lookup_memory(std::string_view name, int operation, std::string* value)
{
    const CacheView record = m_cache.cache_get(kKeyTempVariables);
    if (!record)
        return 0;
    const std::string_view entries(record.chars(), record.size());
    std::size_t at = 0;
    while (at < entries.size()) {
        std::size_t end = entries.find('\0', at);
        if (end == std::string_view::npos)
            end = entries.size();
        const std::string_view entry = entries.substr(at, end - at);
        // The "=" must stand just past the name's length, so "AB" does not match "ABC=1"; only the
        // name part is compared without regard to case.
        if (entry.size() > name.size() && entry[name.size()] == '='
            && same_name_ignoring_case(entry.substr(0, name.size()), name)) {
            if (operation == kLookupFetch) {
                if (value)
                    *value = std::string(entry.substr(name.size() + 1));
                return 1;
            }
            // The cut takes the entry and its NUL, and min keeps a last entry without a NUL inside
            // the record. Example: removing B from "A=1\0B=2\0" cuts 4 bytes at offset 4. Only the
            // first matching entry goes.
            const std::size_t length = std::min(end + 1, entries.size()) - at;
            m_cache.cache_cut(kKeyTempVariables, static_cast<uint16_t>(at), static_cast<uint16_t>(length));
            return 0;
        }
        at = end + 1;
    }
    return 0;
}

int VariableFiles::lookup_file(std::string_view name, int operation, std::string* value)
{
    // No file in any searched place means the name is not held, which is not an error.
    const auto path = find_existing(m_file_name);
    if (!path)
        return 0;
    auto file = m_files.open(*path, platform::OpenMode::read, platform::Share::deny_write);
    if (!file)
        return 0;
    LineMatcher matcher(name);
    std::vector<uint8_t> chunk(kReadChunk);
    int64_t position = 0;
    bool complete = false;
    while (!complete) {
        const long got = file->read(chunk);
        if (got <= 0)
            break;
        // Positions count from the file's start across chunks, so name_position is a file offset.
        for (long i = 0; i < got && !complete; ++i)
            complete = matcher.feed(chunk[static_cast<std::size_t>(i)], position + i);
        position += got;
    }
    // A line matched at the file's end without a CR still counts, with the value read so far.
    m_marker = matcher.matched() ? matcher.marker() : kMarkerNone;
    if (!matcher.matched())
        return 0;
    // A replace answers 0 so store goes on and disables the line itself. A remove answers 1, which
    // makes store refuse a temporary variable whose name the file holds.
    if (operation == kLookupFetch) {
        if (value)
            *value = matcher.value();
        return 1;
    }
    // Disabling the line is left to the rewrite that stores the new one.
    return operation == kLookupReplace ? 0 : 1;
}

int VariableFiles::store(std::string_view name, std::string_view value, bool permanent)
{
    // Example: "COLOR" and "red" take 5 + 3 + 2 = 10 of the 155 allowed; the 2 covers the "=" and
    // the NUL or line end.
    if (name.size() + value.size() + 2 > kMaxVariableEntry || !storable_name(name) || !storable_value(value))
        return 0;
    // Either operation cuts a memory entry of that name. Only a remove that finds the name in the
    // file answers non-zero, and that refuses the store.
    if (lookup(name, kSourceBoth, permanent ? kLookupReplace : kLookupRemove) != 0)
        return 0;
    if (!permanent)
        return append_memory(name, value) ? 1 : 0;
    // Answers 1 even when the file could not be written; store_permanent reports that failure
    // itself.
    store_permanent(name, value);
    return 1;
}

bool VariableFiles::append_memory(std::string_view name, std::string_view value)
{
    const uint16_t old_length = m_cache.cache_length(kKeyTempVariables);
    const std::size_t entry = name.size() + value.size() + 2;
    // The record is asked for at its new length and must come back at least that long before the
    // entry is written after the old bytes.
    const CacheView record
        = m_cache.cache_get(kKeyTempVariables, nullptr, static_cast<uint16_t>(old_length + entry));
    if (!record || record.size() < old_length + entry)
        return false;
    char* at = record.chars() + old_length;
    std::memcpy(at, name.data(), name.size());
    at[name.size()] = '=';
    std::memcpy(at + name.size() + 1, value.data(), value.size());
    // The NUL ends the entry, and lookup_memory splits entries on it.
    at[entry - 1] = '\0';
    return true;
}

void VariableFiles::store_permanent(std::string_view name, std::string_view value)
{
    std::string contents;
    std::string target;
    char marker = 0;
    // When an existing file cannot be read whole, the store stops after the report, so nothing is
    // written over a file that was not fully read.
    if (const auto existing = find_existing(m_file_name)) {
        auto file = m_files.open(*existing, platform::OpenMode::read, platform::Share::deny_write);
        if (!file || !read_all(*file, contents)) {
            report_write_failure();
            return;
        }
        target = *existing;
        LineMatcher matcher(name);
        for (std::size_t i = 0; i < contents.size(); ++i) {
            if (matcher.feed(static_cast<uint8_t>(contents[i]), static_cast<int64_t>(i)))
                break;
        }
        if (matcher.matched()) {
            // Writing "$" over the first name character disables the old line without moving any
            // byte, and the old marker is carried to the new line. Example: storing COLOR=red into
            // "*COLOR=blue" CR LF gives "*$OLOR=blue" CR LF followed by "*COLOR=red" CR LF.
            contents[static_cast<std::size_t>(matcher.name_position())] = '$';
            marker = matcher.marker() == kMarkerVerify ? '*' : matcher.marker() == kMarkerHidden ? '!' : 0;
        }
    }
    // A last line without its line end keeps the new line apart.
    if (!contents.empty() && contents.back() != '\n' && contents.back() != '\r')
        contents += "\r\n";
    if (marker)
        contents += marker;
    contents.append(name);
    contents += '=';
    contents.append(value);
    contents += "\r\n";
    if (!target.empty()) {
        if (!rewrite_file(target, std::move(contents)))
            report_write_failure();
        return;
    }
    // A pathed name with no file yet is created at exactly that path.
    if (has_directory(m_file_name)) {
        if (!rewrite_file(m_file_name, std::move(contents)))
            report_write_failure();
        return;
    }
    // A new file is tried in the icon directory, then the program directory, then the current
    // directory. contents is copied inside the loop because a failed try needs it again, and only
    // the last try reports a failure.
    for (const std::string* dir : { &m_settings.icon_dir, &m_settings.program_dir }) {
        if (!dir->empty() && rewrite_file(platform::join_dos_path(*dir, m_file_name), contents))
            return;
    }
    if (!rewrite_file(m_file_name, std::move(contents)))
        report_write_failure();
}

bool VariableFiles::rewrite_file(const std::string& target, std::string contents)
{
    // A directory standing at the target is never replaced.
    if (m_files.is_directory(target))
        return false;
    // The replacement sits beside the target, so the rename stays within one directory.
    const std::string replacement = directory_of(target) + kReplacementName;
    auto file = m_files.open(replacement, platform::OpenMode::create, platform::Share::deny_all);
    if (!file)
        return false;
    const bool written = write_all(*file, contents);
    // The file is closed before the rename, so everything written is in the file that takes the
    // target's name.
    file.reset();
    if (written && m_files.rename(replacement, target))
        return true;
    // On failure the replacement file is removed; the target is changed only by the rename.
    m_files.remove(replacement);
    return false;
}

std::optional<std::string> VariableFiles::find_existing(const std::string& name)
{
    // A path is usable when it resolves and is not a directory.
    auto usable
        = [this](const std::string& path) { return m_files.resolve(path) && !m_files.is_directory(path); };
    if (has_directory(name))
        return usable(name) ? std::optional(name) : std::nullopt;
    for (const std::string* dir : { &m_settings.icon_dir, &m_settings.program_dir }) {
        if (dir->empty())
            continue;
        std::string path = platform::join_dos_path(*dir, name);
        if (usable(path))
            return path;
    }
    // The bare name, relative to the current directory, is tried last.
    return usable(name) ? std::optional(name) : std::nullopt;
}

void VariableFiles::report_write_failure()
{
    // The failure is reported once for the object's lifetime; the flag is never cleared, so later
    // failures stay silent.
    if (m_write_failure_reported)
        return;
    m_write_failure_reported = true;
    m_notices->notice_text("Unable to write the variable file " + m_file_name + ".");
}

std::optional<std::string> VariableFiles::list_pick(std::string_view reference, uint32_t random)
{
    const std::string name = list_file_name(reference);
    if (name.empty())
        return std::nullopt;
    const auto path = find_existing(name);
    if (!path)
        return std::nullopt;
    auto file = m_files.open(*path, platform::OpenMode::read, platform::Share::deny_write);
    if (!file)
        return std::nullopt;
    // The draw covers offsets 0 through the file size minus 6, and a file of 5 bytes or less
    // always gives its first line.
    const int64_t size = std::max<int64_t>(file->size() - 5, 0);
    // Too short to draw from: its first line.
    const int64_t r = size > 0 ? static_cast<int64_t>(random & 0x7FFFFFFF) % size : 0;
    // Example: a 1005-byte file and a draw of 123456 give r = 123456 % 1000 = 456, a window from
    // offset 357, and the line around byte 99 of that window. For r below 99 the window starts at
    // 0.
    const int64_t start = std::max<int64_t>(r - kListWindowBack, 0);
    std::string window(kListWindow, '\0');
    if (!file->seek(start))
        return std::nullopt;
    const long got = file->read(std::span(reinterpret_cast<uint8_t*>(window.data()), window.size()));
    // A read error gives nothing. A short read shrinks the window, and line_around clamps the
    // position to the last byte read; an empty read gives an empty line.
    if (got < 0)
        return std::nullopt;
    window.resize(static_cast<std::size_t>(got));
    return line_around(window, static_cast<std::size_t>(r - start));
}

} // namespace tavo::storage
