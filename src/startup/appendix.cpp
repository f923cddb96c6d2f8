#include "startup/appendix.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tavo::startup {

namespace {

    constexpr size_t kCopyPieceBytes = 4096;

    // One record of the program file seen as a file of its own, so that the help
    // stream ends with its record even if its closing Ctrl-Z were missing, and
    // never plays font data as text.
    class RecordView final : public platform::File {
    public:
        RecordView(platform::File& file, int64_t start, int64_t length)
            : m_file(file)
            , m_start(start)
            , m_length(length)
        {
        }

        long read(std::span<uint8_t> into) override
        {
            const int64_t left = m_length - m_pos;
            if (left <= 0 || into.empty())
                return 0;
            const size_t n = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(into.size())));
            if (!m_file.seek(m_start + m_pos))
                return -1;
            const long got = m_file.read(into.first(n));
            if (got > 0)
                m_pos += got;
            return got;
        }
        long write(std::span<const uint8_t>) override { return -1; }
        bool seek(int64_t offset) override
        {
            if (offset < 0 || offset > m_length)
                return false;
            m_pos = offset;
            return true;
        }
        int64_t tell() override { return m_pos; }
        int64_t size() override { return m_length; }

    private:
        platform::File& m_file;
        int64_t m_start = 0;
        int64_t m_length = 0;
        int64_t m_pos = 0;
    };

    bool read_exact(platform::File& file, std::span<uint8_t> into)
    {
        return file.read(into) == static_cast<long>(into.size());
    }

} // namespace

void copy_bytes(platform::File& output, platform::File& input, int64_t count)
{
    std::vector<uint8_t> buffer(kCopyPieceBytes);
    while (count > 0) {
        const size_t want
            = static_cast<size_t>(std::min<int64_t>(count, static_cast<int64_t>(buffer.size())));
        const long got = input.read(std::span<uint8_t>(buffer.data(), want));
        if (got <= 0)
            return;
        if (output.write(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(got))) != got)
            return;
        count -= got;
    }
}

Appendix::Appendix(platform::FileSystem& files, std::string program_file, const core::Settings& settings,
    const core::RunState& run, AppendixHooks& hooks, core::Notices& notices)
    : m_files(files)
    , m_program_file(std::move(program_file))
    , m_settings(settings)
    , m_run(run)
    , m_hooks(hooks)
    , m_notices(notices)
{
}

std::unique_ptr<platform::File> Appendix::appendix_open()
{
    if (m_program_file.empty())
        return nullptr;
    auto file = m_files.open(m_program_file, platform::OpenMode::read, platform::Share::deny_write);
    if (!file || !file->seek(0))
        return nullptr;
    std::array<uint8_t, kElfHeaderBytes> header {};
    const long got = file->read(header);
    if (got < 0)
        return nullptr;
    const auto image_end = elf_image_end(std::span<const uint8_t>(header.data(), static_cast<size_t>(got)));
    if (!image_end)
        return nullptr;
    // The chain starts one byte after the image. A file that ends before a
    // whole header fits there carries no archive (a program file cut at its
    // image end), which is not an error.
    const int64_t first = static_cast<int64_t>(*image_end) + 1;
    if (file->size() < first + static_cast<int64_t>(kRecordHeaderBytes) || !file->seek(first))
        return nullptr;
    return file;
}

void Appendix::help_play()
{
    auto file = appendix_open();
    if (!file)
        return;
    const int64_t header_at = file->tell();
    std::array<uint8_t, kRecordHeaderBytes> bytes {};
    if (!read_exact(*file, bytes))
        return;
    const RecordHeader header = decode_record_header(bytes);
    const int64_t data_at = header_at + static_cast<int64_t>(kRecordHeaderBytes);
    const int64_t length = std::min<int64_t>(header.length, std::max<int64_t>(0, file->size() - data_at));
    RecordView record(*file, data_at, length);
    m_hooks.stream_play(&record);
    file.reset();
    if (m_run.stream_state != core::StreamState::aborted)
        m_hooks.end_of_file_wait();
}

std::string Appendix::font_path(const std::string& name) const
{
    const std::string& dir = m_settings.font_dir;
    // An empty directory means the current one; joined with a backslash it
    // would name the root of the drive instead.
    if (dir.empty())
        return name;
    if (dir.back() == '\\' || dir.back() == '/')
        return dir + name;
    return dir + "\\" + name;
}

void Appendix::fonts_register()
{
    // Memory is not scarce here, so the fonts are always read when present.
    int registered = 0;
    for (const char* name : kFontFileNames) {
        auto file = m_files.open(
            font_path(std::string(name) + ".CHR"), platform::OpenMode::read, platform::Share::deny_write);
        if (!file)
            break;
        const int64_t size = file->size();
        if (size <= 0 || size > kMaxFontFileBytes || !file->seek(0))
            break;
        std::vector<uint8_t> image(static_cast<size_t>(size));
        if (!read_exact(*file, image))
            break;
        file.reset();
        if (!m_hooks.register_font(image))
            break;
        ++registered;
    }
    if (registered == static_cast<int>(kFontFileNames.size()))
        m_fonts_preloaded = true;
}

bool Appendix::fonts_extract()
{
    if (m_extraction_tried)
        return false;
    m_extraction_tried = true;
    auto file = appendix_open();
    if (!file)
        return false;
    const int64_t first = file->tell();
    std::array<uint8_t, 4> first_next {};
    if (!read_exact(*file, first_next))
        return false;
    int64_t current = first_next[0] | (first_next[1] << 8) | (first_next[2] << 16)
        | (static_cast<int64_t>(first_next[3]) << 24);
    // A chain that does not move forward from the help record is no archive.
    if (current <= first || !file->seek(current))
        return false;

    m_notices.notice_box(kCreatingFontsNotice, -1);
    const int64_t file_size = file->size();
    for (;;) {
        std::array<uint8_t, kRecordHeaderBytes> bytes {};
        if (!read_exact(*file, bytes))
            break;
        const RecordHeader header = decode_record_header(bytes);
        const int64_t next = header.next;
        // A record name is a file name in the font directory: anything that
        // could lead out of it is skipped, and an existing file, whatever the
        // case of its name, is left alone.
        if (record_name_is_plain(header.name)) {
            const std::string path = font_path(header.name);
            if (!m_files.resolve(path)) {
                auto out = m_files.open(path, platform::OpenMode::create_new, platform::Share::deny_all);
                if (out) {
                    // Never more than lies between this header and the next.
                    int64_t count = header.length;
                    const int64_t end = next > current ? next : file_size;
                    count = std::min(count, end - current - static_cast<int64_t>(kRecordHeaderBytes));
                    copy_bytes(*out, *file, count);
                }
            }
        }
        if (next <= current || !file->seek(next))
            break;
        current = next;
    }
    file.reset();
    m_notices.notice_finish();
    fonts_register();
    return true;
}

} // namespace tavo::startup
