// Reads an animated GIF back for a test through giflib: each frame's
// rectangle, delay and disposal, whether it brings its own colour table, and
// the picture the frames leave when drawn one over the other as a viewer
// does, as 0xRRGGBB per pixel.
#pragma once

#include <cstdint>
#include <gif_lib.h>
#include <string>
#include <vector>

namespace tavo::testing {

struct GifFrameRead {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int delay_cs = 0;
    int disposal = 0;
    int transparent = NO_TRANSPARENT_COLOR;
    bool own_table = false;
};

struct GifReadBack {
    bool valid = false;
    int width = 0;
    int height = 0;
    bool loops = false; // the application extension that repeats the frames
    std::vector<GifFrameRead> frames;
    // After the frames composed; pixels no frame drew are kNotDrawn.
    std::vector<uint32_t> picture;

    static constexpr uint32_t kNotDrawn = 0xFF000000u;

    int total_delay_cs() const
    {
        int total = 0;
        for (const auto& frame : frames)
            total += frame.delay_cs;
        return total;
    }
};

inline bool has_loop_extension(const SavedImage& image)
{
    for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = image.ExtensionBlocks[i];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11
            && std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0")
            return true;
    }
    return false;
}

// frames_composed: compose only that many frames (all when negative).
inline GifReadBack read_gif(const std::string& path, int frames_composed = -1)
{
    GifReadBack out;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif)
        return out;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return out;
    }
    out.valid = true;
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    out.picture.assign(static_cast<size_t>(out.width) * out.height, GifReadBack::kNotDrawn);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        if (i == 0)
            out.loops = has_loop_extension(image);
        GifFrameRead frame;
        frame.left = image.ImageDesc.Left;
        frame.top = image.ImageDesc.Top;
        frame.width = image.ImageDesc.Width;
        frame.height = image.ImageDesc.Height;
        frame.own_table = image.ImageDesc.ColorMap != nullptr;
        GraphicsControlBlock control {};
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
            frame.delay_cs = control.DelayTime;
            frame.disposal = control.DisposalMode;
            frame.transparent = control.TransparentColor;
        }
        out.frames.push_back(frame);
        if (frames_composed >= 0 && i >= frames_composed)
            continue;
        const ColorMapObject* table = frame.own_table ? image.ImageDesc.ColorMap : gif->SColorMap;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const int index = image.RasterBits[y * frame.width + x];
                const int px = frame.left + x;
                const int py = frame.top + y;
                if (index == frame.transparent || !table || index >= table->ColorCount || px >= out.width
                    || py >= out.height)
                    continue;
                const GifColorType colour = table->Colors[index];
                out.picture[static_cast<size_t>(py) * out.width + px]
                    = static_cast<uint32_t>(colour.Red << 16 | colour.Green << 8 | colour.Blue);
            }
        }
    }
    DGifCloseFile(gif, &error);
    return out;
}

} // namespace tavo::testing
