// Writes an animated GIF of the 640 x 350 screen with giflib, one frame at a
// time. A frame is a rectangle of colour indices drawn over the frames before
// it, shown for its delay; the animation loops. The 16 colour-table entries
// carry the RGB of the EGA colour values in force: the first frame's palette
// is the global table, a frame with another palette brings a table of its own.
// The file never grows past a size bound: a frame that would pass it is left
// out, and the file closed after the frames before it is a whole GIF.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"

struct GifFileType;

namespace tavo::platform {

// The transparent index: the pixel keeps what the frames before left there.
inline constexpr uint8_t kGifUnchanged = 16;
// The largest delay one frame can carry, in hundredths of a second.
inline constexpr int kGifMaxDelayCs = 65535;

struct GifRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const GifRect&) const = default;
};

class GifWriter {
public:
    enum class Result {
        written,
        too_big, // left out: the file would pass its size bound
        failed, // giflib or the file failed; the file is no GIF
    };

    explicit GifWriter(uint64_t max_bytes);
    // Closes a file still open, so that it is a whole GIF.
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // Creates the file with its header, the palette's colour table and the
    // looping mark. False when it could not be made.
    bool open(const std::string& host_path, const Palette& palette);
    // indices: rect.width x rect.height values 0-15 or kGifUnchanged, row
    // after row. The rectangle must lie inside the screen.
    Result write_frame(
        const GifRect& rect, std::span<const uint8_t> indices, const Palette& palette, int delay_cs);
    // Ends the file; false when it could not be written whole, and then it
    // is removed rather than left to pass for a GIF.
    bool close();
    uint64_t bytes_written() const { return m_committed; }

private:
    static int collect_output(GifFileType* gif, const uint8_t* bytes, int length);
    bool put_frame(
        const GifRect& rect, std::span<const uint8_t> indices, const Palette& palette, int delay_cs);
    bool fits_with_trailer() const;
    // Moves what giflib produced since the last commit into the file.
    bool commit();
    void fail();

    uint64_t m_max_bytes;
    std::string m_path;
    std::FILE* m_file = nullptr;
    GifFileType* m_gif = nullptr;
    Palette m_global_palette {};
    // giflib's output since the last whole frame: written to the file only
    // once the frame is known to fit.
    std::vector<uint8_t> m_uncommitted;
    std::vector<uint8_t> m_row;
    uint64_t m_committed = 0;
    bool m_failed = false;
    bool m_full = false;
};

} // namespace tavo::platform
