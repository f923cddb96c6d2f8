/*
 * Streams an animated GIF through giflib into a memory buffer and copies each part to the file
 * only once it is known to stay within the size bound. open writes the header, global colour table
 * and looping mark; write_frame adds one frame at a time; close adds the trailer. giflib's output
 * callback appends to m_uncommitted, and commit moves those bytes to the file and adds them to
 * m_committed, so a frame that would pass the bound is dropped whole. A failure sticks until the
 * next open, and close removes a file that failed.
 */
#include "platform/gif_writer.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <gif_lib.h>
#include <memory>

namespace tavo::platform {

namespace {

    // 16 colours and the transparent index need five bits: 32 entries.
    constexpr int kTableEntries = 32;
    // The one-byte GIF trailer that close appends: fits_with_trailer keeps room for it so that the
    // closed file stays within the bound.
    constexpr uint8_t kTrailerBytes = 1;

    struct ColourMapFree {
        void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
    };
    using ColourMap = std::unique_ptr<ColorMapObject, ColourMapFree>;

    ColourMap colour_map(const Palette& palette)
    {
        // Entries past the palette's 16 stay black, including entry 16, which serves as the
        // transparent index.
        GifColorType colours[kTableEntries] {};
        for (size_t i = 0; i < palette.size(); ++i) {
            const Rgb rgb = ega_rgb(palette[i] & 0x3F);
            colours[i] = GifColorType { rgb.r, rgb.g, rgb.b };
        }
        return ColourMap(GifMakeMapObject(kTableEntries, colours));
    }

    // The application extension that makes viewers play the frames again
    // and again rather than once.
    bool put_looping_mark(GifFileType* gif)
    {
        static const char kApplication[] = "NETSCAPE2.0";
        static const uint8_t kLoopForever[] = { 1, 0, 0 };
        // 11 is the length of the application identifier; && stops at the first call that fails,
        // and the mark counts only when all four succeed.
        return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
            && EGifPutExtensionBlock(gif, 11, kApplication) == GIF_OK
            && EGifPutExtensionBlock(gif, sizeof kLoopForever, kLoopForever) == GIF_OK
            && EGifPutExtensionTrailer(gif) == GIF_OK;
    }

    // The global table serves a frame whose pixels all have the colours the
    // first frame's palette gives their indices.
    bool global_table_serves(std::span<const uint8_t> indices, const Palette& palette, const Palette& global)
    {
        // Indices of 16 and above, such as kGifUnchanged, need no table entry and are skipped.
        std::array<bool, 16> used {};
        for (const uint8_t index : indices)
            if (index < used.size())
                used[index] = true;
        // Example: a frame using indices 0 and 5, where palette[5] is 0x3C and global[5] is 0x3F,
        // needs a table of its own; entries the frame does not use may differ freely.
        for (size_t i = 0; i < used.size(); ++i)
            if (used[i] && (palette[i] & 0x3F) != (global[i] & 0x3F))
                return false;
        return true;
    }

    bool inside_screen(const GifRect& rect)
    {
        // Zero or negative sizes are refused; left 600 with width 41 ends at 641, past the 640
        // columns.
        return rect.left >= 0 && rect.top >= 0 && rect.width > 0 && rect.height > 0
            && rect.left + rect.width <= kScreenWidth && rect.top + rect.height <= kScreenHeight;
    }

} // namespace

GifWriter::GifWriter(uint64_t max_bytes)
    : m_max_bytes(max_bytes)
{
}

GifWriter::~GifWriter()
{
    if (m_file)
        close();
}

int GifWriter::collect_output(GifFileType* gif, const uint8_t* bytes, int length)
{
    // UserData is the GifWriter handed to EGifOpen; returning length tells giflib that every byte
    // was taken.
    auto* self = static_cast<GifWriter*>(gif->UserData);
    if (length > 0)
        self->m_uncommitted.insert(self->m_uncommitted.end(), bytes, bytes + length);
    return length;
}

bool GifWriter::open(const std::string& host_path, const Palette& palette)
{
    // Reopening ends the previous animation first, then resets every per-file flag and count.
    if (m_file)
        close();
    m_path = host_path;
    m_failed = false;
    m_full = false;
    m_committed = 0;
    m_uncommitted.clear();
    m_global_palette = palette;
    m_file = std::fopen(host_path.c_str(), "wb");
    if (!m_file)
        return false;
    int error = 0;
    // Output goes to collect_output rather than to the file, so nothing reaches disk before a
    // commit.
    m_gif = EGifOpen(this, collect_output, &error);
    const ColourMap map = colour_map(palette);
    if (m_gif && map) {
        // Delays and transparency are GIF89 features.
        EGifSetGifVersion(m_gif, true);
        // The header, table and looping mark are committed together, without any check against
        // max_bytes.
        if (EGifPutScreenDesc(m_gif, kScreenWidth, kScreenHeight, 8, 0, map.get()) == GIF_OK
            && put_looping_mark(m_gif) && commit())
            return true;
    }
    // Marking the failure makes close remove the partly made file.
    fail();
    close();
    return false;
}

GifWriter::Result GifWriter::write_frame(
    const GifRect& rect, std::span<const uint8_t> indices, const Palette& palette, int delay_cs)
{
    if (!m_gif || m_failed)
        return Result::failed;
    // Once a frame has been left out, every later one is left out too, so the animation ends at
    // its first missing frame instead of skipping ahead.
    if (m_full)
        return Result::too_big;
    // A rectangle outside the screen or too few indices fails the whole file rather than leave
    // giflib part way through an image.
    if (!inside_screen(rect) || indices.size() < static_cast<size_t>(rect.width) * rect.height) {
        fail();
        return Result::failed;
    }
    if (!put_frame(rect, indices, palette, delay_cs)) {
        fail();
        return Result::failed;
    }
    if (!fits_with_trailer()) {
        // giflib has finished the frame's data, so dropping its bytes
        // leaves the file as it was after the frame before.
        m_uncommitted.clear();
        m_full = true;
        return Result::too_big;
    }
    return commit() ? Result::written : Result::failed;
}

bool GifWriter::put_frame(
    const GifRect& rect, std::span<const uint8_t> indices, const Palette& palette, int delay_cs)
{
    GraphicsControlBlock control {};
    // Each frame stays beneath the next, so transparent pixels show what the earlier frames drew.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = std::clamp(delay_cs, 0, kGifMaxDelayCs);
    control.TransparentColor = kGifUnchanged;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_OK)
        return false;
    ColourMap local;
    if (!global_table_serves(
            indices.first(static_cast<size_t>(rect.width) * rect.height), palette, m_global_palette)) {
        local = colour_map(palette);
        if (!local)
            return false;
    }
    if (EGifPutImageDesc(m_gif, rect.left, rect.top, rect.width, rect.height, false, local.get()) != GIF_OK)
        return false;
    // Rows go through a writable buffer, since EGifPutLine takes a non-const row.
    m_row.resize(static_cast<size_t>(rect.width));
    for (int y = 0; y < rect.height; ++y) {
        const auto line
            = indices.subspan(static_cast<size_t>(y) * rect.width, static_cast<size_t>(rect.width));
        std::copy(line.begin(), line.end(), m_row.begin());
        if (EGifPutLine(m_gif, m_row.data(), rect.width) != GIF_OK)
            return false;
    }
    return true;
}

bool GifWriter::fits_with_trailer() const
{
    // Example: with max_bytes 1000 and 900 committed, a frame of 100 bytes gives 1001 and is
    // refused; one of 99 bytes fits.
    return m_committed + m_uncommitted.size() + kTrailerBytes <= m_max_bytes;
}

bool GifWriter::commit()
{
    if (m_uncommitted.empty())
        return true;
    const bool written
        = std::fwrite(m_uncommitted.data(), 1, m_uncommitted.size(), m_file) == m_uncommitted.size();
    // Bytes count as committed even after a short write; m_failed then stops all further writing.
    m_committed += m_uncommitted.size();
    m_uncommitted.clear();
    if (!written)
        m_failed = true;
    return written;
}

void GifWriter::fail()
{
    m_failed = true;
}

bool GifWriter::close()
{
    // False without an open file, so a second close does nothing.
    if (!m_file)
        return false;
    if (m_gif) {
        int error = 0;
        // Writes the trailer (room for it is always kept) and frees giflib's
        // state whether or not that worked.
        if (EGifCloseFile(m_gif, &error) != GIF_OK)
            m_failed = true;
        m_gif = nullptr;
        // The trailer giflib has just produced is committed without a size check; write_frame
        // always left room for it.
        if (!m_failed)
            commit();
    }
    const bool flushed = std::fflush(m_file) == 0 && !std::ferror(m_file);
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    m_uncommitted.clear();
    if (!m_failed && flushed && closed)
        return true;
    // Only a file of our own making goes, never what a link leads to or a
    // device the path named.
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(m_path, error)))
        std::filesystem::remove(m_path, error);
    return false;
}

} // namespace tavo::platform
