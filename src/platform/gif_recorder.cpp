/*
 * Records the screen as an animated GIF, looking at it a fixed number of times per second. start
 * opens a GifWriter with the first capture's palette and makes that picture pending. Each look
 * captures through m_source and offers the picture. A picture with new colours writes the pending
 * one, with a delay covering its time on screen, and then becomes pending itself. A frame carries
 * only the box whose colours changed since the last written picture, with unchanged pixels marked
 * kGifUnchanged. Once the writer reports a file too big or a failure, nothing more is taken.
 * finish reports whether the file is whole, cut, or not written.
 */
#include "platform/gif_recorder.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tavo::platform {

namespace {

    // Every captured or final picture is resized to this size, so the row arithmetic over
    // kScreenWidth stays inside the buffers.
    constexpr size_t kScreenPixels = static_cast<size_t>(kScreenWidth) * kScreenHeight;
    // The pause frame: one pixel left as it is, to carry a delay.
    constexpr GifRect kPauseRect { 0, 0, 1, 1 };

    using Colours = std::array<uint8_t, 16>;

    Colours colour_values(const Palette& palette)
    {
        Colours colours {};
        for (size_t i = 0; i < colours.size(); ++i)
            colours[i] = palette[i] & 0x3F;
        return colours;
    }

    bool all_colours_differ(const Palette& palette)
    {
        const Colours colours = colour_values(palette);
        for (size_t i = 0; i < colours.size(); ++i)
            for (size_t j = i + 1; j < colours.size(); ++j)
                if (colours[i] == colours[j])
                    return false;
        return true;
    }

    bool same_colours(const ScreenImage& a, const ScreenImage& b)
    {
        if (a == b)
            return true;
        // In one palette of 16 different colours, other indices are other
        // colours.
        if (a.palette == b.palette && all_colours_differ(a.palette))
            return false;
        const Colours a_colours = colour_values(a.palette);
        const Colours b_colours = colour_values(b.palette);
        return std::equal(a.pixels.begin(), a.pixels.end(), b.pixels.begin(), b.pixels.end(),
            [&](uint8_t x, uint8_t y) { return a_colours[x & 0x0F] == b_colours[y & 0x0F]; });
    }

    // The box around the pixels for which differ(index) is true, where
    // index runs over the screen row after row; rows that are equal as
    // bytes are passed over when equal_bytes_equal_colours.
    template <typename Differ>
    GifRect box_of(const uint8_t* a, const uint8_t* b, bool equal_bytes_equal_colours, Differ differ)
    {
        // The edges start past each other so that the first differing row sets them through min
        // and max.
        int left = kScreenWidth;
        int right = -1;
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < kScreenHeight; ++y) {
            const size_t row = static_cast<size_t>(y) * kScreenWidth;
            // Equal bytes are skipped only when both pictures share a palette; under different
            // palettes, equal indices can still show different colours.
            if (equal_bytes_equal_colours && std::memcmp(a + row, b + row, kScreenWidth) == 0)
                continue;
            int first = 0;
            while (first < kScreenWidth && !differ(row + first))
                ++first;
            if (first == kScreenWidth)
                continue;
            int last = kScreenWidth - 1;
            // No bound is needed, because the scan stops at first at the latest.
            while (!differ(row + last))
                --last;
            left = std::min(left, first);
            right = std::max(right, last);
            if (top < 0)
                top = y;
            bottom = y;
        }
        if (top < 0)
            return {};
        return GifRect { left, top, right - left + 1, bottom - top + 1 };
    }

    uint64_t centiseconds(uint64_t ms)
    {
        // Rounds to the nearest value: 14 ms gives 1 and 15 ms gives 2.
        return (ms + 5) / 10;
    }

} // namespace

GifRecorder::GifRecorder(int fps, uint64_t max_bytes)
    : m_fps(std::clamp(fps, 1, kMaxFps))
    , m_max_bytes(max_bytes)
{
}

bool GifRecorder::start(const std::string& host_path, uint64_t now_ms)
{
    m_state = State::idle;
    m_has_pending = false;
    m_written_cs = 0;
    m_cut_after_ms = 0;
    m_start_ms = now_ms;
    m_look_index = 1;
    m_has_written = false;
    // The writer needs the palette to open, so the screen is captured first.
    capture(m_looked);
    m_writer = std::make_unique<GifWriter>(m_max_bytes);
    if (!m_writer->open(host_path, m_looked.palette)) {
        m_writer.reset();
        return false;
    }
    m_state = State::recording;
    take(m_looked, now_ms);
    return true;
}

uint64_t GifRecorder::next_look_ms() const
{
    return m_state == State::recording ? look_time(m_look_index) : kNever;
}

void GifRecorder::look(uint64_t now_ms)
{
    if (m_state != State::recording)
        return;
    capture(m_looked);
    offer(m_looked, now_ms);
    // Look slots that passed while the caller was late are skipped rather than looked at in a
    // burst.
    while (look_time(m_look_index) <= now_ms)
        ++m_look_index;
}

GifOutcome GifRecorder::finish(const ScreenImage& final_image, uint64_t now_ms)
{
    if (m_state == State::idle)
        return GifOutcome::not_written;
    if (m_state == State::recording) {
        m_looked = final_image;
        m_looked.pixels.resize(kScreenPixels);
        // The final picture is placed at least one look interval after the pending one, so the
        // pending picture still gets a nonzero delay.
        offer(m_looked, m_has_pending ? std::max(now_ms, m_pending_ms + min_gap_ms()) : now_ms);
    }
    // offer may have left the state full or failed.
    if (m_state == State::recording)
        write_pending(std::max(now_ms, m_pending_ms) + kFinalHoldMs);
    const bool closed = m_writer->close();
    m_writer.reset();
    const State ended = m_state;
    m_state = State::idle;
    m_has_pending = false;
    if (ended == State::failed || !closed)
        return GifOutcome::not_written;
    return ended == State::full ? GifOutcome::cut_at_size_bound : GifOutcome::whole;
}

void GifRecorder::stop()
{
    if (m_state == State::idle)
        return;
    const ScreenImage last = m_pending;
    // Finishing with the pending picture at its own time means same_colours holds, so offer only
    // swaps it back and no new picture is added.
    finish(last, m_pending_ms);
}

void GifRecorder::capture(ScreenImage& image)
{
    if (m_source)
        m_source(image);
    // A short picture is black where it ends.
    image.pixels.resize(kScreenPixels);
}

void GifRecorder::offer(ScreenImage& image, uint64_t at_ms)
{
    // New indices in the same colours (a palette entry no pixel uses was
    // set) make no frame; the pending picture takes them on.
    if (m_has_pending && same_colours(image, m_pending)) {
        // Swapped rather than copied; image receives the old pending buffer, which the next
        // capture overwrites.
        std::swap(image, m_pending);
        return;
    }
    take(image, at_ms);
}

void GifRecorder::take(ScreenImage& image, uint64_t at_ms)
{
    // A picture at the same millisecond replaces the pending one without writing it.
    if (m_has_pending && at_ms > m_pending_ms)
        write_pending(at_ms);
    // write_pending may have set the state to full or failed, in which case the picture is
    // dropped.
    if (m_state != State::recording)
        return;
    std::swap(m_pending, image);
    m_pending_ms = at_ms;
    m_has_pending = true;
}

void GifRecorder::write_pending(uint64_t until_ms)
{
    // The delay is the total from the start minus what is already written, so rounding does not
    // pile up: pictures ending at 14 and 28 ms get delays of 1 and 2.
    const uint64_t until_cs = centiseconds(until_ms - m_start_ms);
    uint64_t delay_cs = until_cs > m_written_cs ? until_cs - m_written_cs : 0;
    const GifRect rect = changed_rect(m_pending);
    if (rect.width == 0) {
        m_frame.assign(1, kGifUnchanged);
        if (!write(kPauseRect, m_pending.palette,
                static_cast<int>(std::min<uint64_t>(delay_cs, kGifMaxDelayCs))))
            return;
    } else {
        fill_frame(m_pending, rect);
        if (!write(rect, m_pending.palette, static_cast<int>(std::min<uint64_t>(delay_cs, kGifMaxDelayCs))))
            return;
        // Only content frames update m_written, which changed_rect and fill_frame compare against.
        m_written = m_pending;
        m_has_written = true;
    }
    delay_cs -= std::min<uint64_t>(delay_cs, kGifMaxDelayCs);
    // A longer stillness than one frame can carry goes on in pause frames.
    while (delay_cs > 0) {
        const auto chunk_cs = std::min<uint64_t>(delay_cs, kGifMaxDelayCs);
        m_frame.assign(1, kGifUnchanged);
        if (!write(kPauseRect, m_pending.palette, static_cast<int>(chunk_cs)))
            return;
        delay_cs -= chunk_cs;
    }
}

bool GifRecorder::write(const GifRect& rect, const Palette& palette, int delay_cs)
{
    switch (m_writer->write_frame(rect, m_frame, palette, delay_cs)) {
    case GifWriter::Result::written:
        m_written_cs += static_cast<uint64_t>(delay_cs);
        return true;
    case GifWriter::Result::too_big:
        m_state = State::full;
        // The cut point is the written time in milliseconds.
        m_cut_after_ms = m_written_cs * 10;
        return false;
    case GifWriter::Result::failed:
        break;
    }
    m_state = State::failed;
    return false;
}

GifRect GifRecorder::changed_rect(const ScreenImage& image) const
{
    if (!m_has_written)
        return GifRect { 0, 0, kScreenWidth, kScreenHeight };
    const uint8_t* now = image.pixels.data();
    const uint8_t* before = m_written.pixels.data();
    if (image.palette == m_written.palette)
        return box_of(now, before, true, [&](size_t i) { return now[i] != before[i]; });
    const Colours now_colours = colour_values(image.palette);
    const Colours before_colours = colour_values(m_written.palette);
    return box_of(now, before, false,
        [&](size_t i) { return now_colours[now[i] & 0x0F] != before_colours[before[i] & 0x0F]; });
}

void GifRecorder::fill_frame(const ScreenImage& image, const GifRect& rect)
{
    m_frame.resize(static_cast<size_t>(rect.width) * rect.height);
    const size_t width = static_cast<size_t>(rect.width);
    // Before any frame is written, unchanged is false, so every pixel carries its index.
    const bool same_palette = m_has_written && image.palette == m_written.palette;
    const Colours now_colours = colour_values(image.palette);
    const Colours before_colours = colour_values(m_written.palette);
    for (int y = 0; y < rect.height; ++y) {
        const size_t at = static_cast<size_t>(rect.top + y) * kScreenWidth + static_cast<size_t>(rect.left);
        const uint8_t* now = image.pixels.data() + at;
        const uint8_t* before = m_written.pixels.data() + at;
        uint8_t* out = m_frame.data() + static_cast<size_t>(y) * width;
        // Most rows of a box around changes far apart are untouched.
        if (same_palette && std::memcmp(now, before, width) == 0) {
            std::memset(out, kGifUnchanged, width);
            continue;
        }
        for (size_t x = 0; x < width; ++x) {
            const uint8_t index = now[x] & 0x0F;
            const bool unchanged = same_palette
                ? index == (before[x] & 0x0F)
                : m_has_written && now_colours[index] == before_colours[before[x] & 0x0F];
            out[x] = unchanged ? kGifUnchanged : index;
        }
    }
}

uint64_t GifRecorder::look_time(uint64_t index) const
{
    // Multiplying before dividing keeps rounding from drifting: at 3 fps the looks fall at 0, 333,
    // 666 and 1000 ms past the start.
    return m_start_ms + index * 1000u / static_cast<uint64_t>(m_fps);
}

uint64_t GifRecorder::min_gap_ms() const
{
    // Rounds up, so 3 fps gives 334 ms.
    return (1000u + static_cast<uint64_t>(m_fps) - 1) / static_cast<uint64_t>(m_fps);
}

} // namespace tavo::platform
