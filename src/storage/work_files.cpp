/*
 * Keeps the run's work files in a private directory, made on the first create under the first
 * given parent where making it succeeds. Every name passes plain_file_name before any file
 * operation, so no name reaches outside that directory. Files made by create are recorded, and
 * av_cleanup, which the destructor runs, removes them, then anything else left there, then the
 * directory. The av_ functions turn a tag into "TAVO$tag.$AV" and go through write_file, read_file
 * and file_length. Opening, reading and removing never make the directory and fail while there is
 * none.
 */
#include "storage/work_files.h"

#include <algorithm>

#include "platform/dos_names.h"

namespace tavo::storage {

namespace {

    constexpr std::string_view kPrefix = "TAVO$";
    constexpr std::string_view kExtension = ".$AV";
    // The limit covers the whole name, prefix and extension included: with their 9 characters a
    // tag may be at most 23 long, and "TXT" gives the 12-character "TAVO$TXT.$AV".
    constexpr std::size_t kLongestName = 32;

    // A work file name never reaches outside the private directory.
    bool plain_file_name(std::string_view name)
    {
        if (name.empty() || name.size() > kLongestName || name == "." || name == "..")
            return false;
        return std::none_of(name.begin(), name.end(), [](char c) {
            // A separator or drive colon would reach another directory, so these, the wildcard and
            // quoting characters, and control bytes all refuse the name.
            return static_cast<unsigned char>(c) < 0x20
                || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
        });
    }

} // namespace

std::vector<std::string> work_directory_parents(platform::Environment& environment)
{
    std::vector<std::string> parents;
    // Parents are listed in order of preference: XDG_RUNTIME_DIR, then TMPDIR, each only when set
    // and non-empty, with /tmp always last.
    for (const char* variable : { "XDG_RUNTIME_DIR", "TMPDIR" }) {
        const auto value = environment.get(variable);
        if (value && !value->empty())
            parents.push_back(*value);
    }
    parents.emplace_back("/tmp");
    return parents;
}

std::string work_file_name(std::string_view tag)
{
    return std::string(kPrefix) + std::string(tag) + std::string(kExtension);
}

WorkFiles::WorkFiles(platform::FileSystem& files, std::vector<std::string> parents)
    : m_files(files)
    , m_parents(std::move(parents))
{
}

WorkFiles::~WorkFiles()
{
    av_cleanup();
}

bool WorkFiles::ensure_directory()
{
    if (!m_directory.empty())
        return true;
    for (const auto& parent : m_parents) {
        // When no parent works, create fails and no work file is written.
        if (auto made = m_files.make_private_directory(parent)) {
            m_directory = std::move(*made);
            return true;
        }
    }
    return false;
}

std::string WorkFiles::path_of(std::string_view file_name) const
{
    if (m_directory.empty())
        return {};
    return platform::join_dos_path(m_directory, std::string(file_name));
}

std::unique_ptr<platform::File> WorkFiles::create(std::string_view file_name, platform::Share share)
{
    if (!plain_file_name(file_name) || !ensure_directory())
        return nullptr;
    auto file = m_files.open(path_of(file_name), platform::OpenMode::create, share);
    // Each name is recorded once, compared as spelled, for av_cleanup to remove.
    if (file && std::find(m_created.begin(), m_created.end(), file_name) == m_created.end())
        m_created.emplace_back(file_name);
    return file;
}

std::unique_ptr<platform::File> WorkFiles::open(std::string_view file_name, platform::Share share)
{
    if (!plain_file_name(file_name) || m_directory.empty())
        return nullptr;
    return m_files.open(path_of(file_name), platform::OpenMode::read, share);
}

bool WorkFiles::remove(std::string_view file_name)
{
    if (!plain_file_name(file_name) || m_directory.empty())
        return false;
    return m_files.remove(path_of(file_name));
}

bool WorkFiles::write_file(std::string_view file_name, std::span<const uint8_t> data)
{
    auto file = create(file_name, platform::Share::deny_all);
    if (!file)
        return false;
    // A single write must take all the bytes, and a short one removes the file, so a tag never
    // holds a partial record. Empty data leaves an empty file and succeeds.
    const bool whole = data.empty() || file->write(data) == static_cast<long>(data.size());
    file.reset();
    if (!whole)
        remove(file_name);
    return whole;
}

std::size_t WorkFiles::read_file(std::string_view file_name, std::span<uint8_t> buffer)
{
    auto file = open(file_name, platform::Share::deny_all);
    if (!file || buffer.empty())
        return 0;
    std::size_t done = 0;
    while (done < buffer.size()) {
        const long count = file->read(buffer.subspan(done));
        // An error answers 0 even after some bytes were read, while end of file answers the count
        // so far.
        if (count < 0)
            return 0;
        if (count == 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    return done;
}

std::size_t WorkFiles::file_length(std::string_view file_name)
{
    auto file = open(file_name, platform::Share::deny_all);
    const int64_t size = file ? file->size() : 0;
    return size > 0 ? static_cast<std::size_t>(size) : 0;
}

bool WorkFiles::av_write(std::string_view tag, std::span<const uint8_t> data)
{
    return write_file(work_file_name(tag), data);
}

std::size_t WorkFiles::av_read(std::string_view tag, std::span<uint8_t> buffer)
{
    return read_file(work_file_name(tag), buffer);
}

std::size_t WorkFiles::av_length(std::string_view tag)
{
    return file_length(work_file_name(tag));
}

void WorkFiles::av_cleanup()
{
    if (m_directory.empty())
        return;
    for (const auto& name : m_created)
        m_files.remove(path_of(name));
    m_created.clear();
    // Nothing but this run can have put a file there; whatever is left
    // (a file made under another spelling) goes too, so the directory can.
    for (const auto& name : m_files.find(path_of("*.*")))
        m_files.remove(path_of(name));
    // Clearing m_directory lets a later create make a fresh directory.
    m_files.remove_directory(m_directory);
    m_directory.clear();
}

} // namespace tavo::storage
