// The records and seams the interactive parts share: mouse regions, button
// styles, the saved drawing state, and the operations one part asks of
// another (buttons draw regions, regions are added by buttons, both load
// icons and use the clipboard). Each part implements its interface; the
// level-1 commands and the viewer's wiring connect them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/device/device.h"
#include "graphics/device/text/text_drawer.h"
#include "graphics/text_window.h"

namespace tavo::interactive {

inline uint16_t read_le16(std::span<const uint8_t> bytes, std::size_t at)
{
    return at + 1 < bytes.size() ? static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8) : 0;
}

inline void write_le16(std::span<uint8_t> bytes, std::size_t at, uint16_t value)
{
    if (at + 1 < bytes.size()) {
        bytes[at] = static_cast<uint8_t>(value & 0xFF);
        bytes[at + 1] = static_cast<uint8_t>(value >> 8);
    }
}

// A clickable rectangle in absolute screen pixels, bounds inclusive; stored
// as 12 little-endian bytes in the region table.
struct RegionRecord {
    static constexpr std::size_t kSize = 12;
    using Bytes = std::array<uint8_t, kSize>;

    int16_t x0 = -1;
    int16_t y0 = -1;
    int16_t x1 = -1;
    int16_t y1 = -1;
    uint16_t hot_key = 0; // ASCII, or scan code x 256; 0 none
    uint8_t selected = 0;
    uint8_t group = 0; // the style's group word's low byte; 0 no group

    // The "none" record: coordinates -1, the rest 0.
    static RegionRecord none() { return RegionRecord {}; }

    bool contains(int x, int y) const { return x0 <= x && x <= x1 && y0 <= y && y <= y1; }

    Bytes to_bytes() const
    {
        Bytes bytes {};
        write_le16(bytes, 0, static_cast<uint16_t>(x0));
        write_le16(bytes, 2, static_cast<uint16_t>(y0));
        write_le16(bytes, 4, static_cast<uint16_t>(x1));
        write_le16(bytes, 6, static_cast<uint16_t>(y1));
        write_le16(bytes, 8, hot_key);
        bytes[10] = selected;
        bytes[11] = group;
        return bytes;
    }

    // Short input reads as zeros past its end.
    static RegionRecord from_bytes(std::span<const uint8_t> bytes)
    {
        RegionRecord r;
        r.x0 = static_cast<int16_t>(read_le16(bytes, 0));
        r.y0 = static_cast<int16_t>(read_le16(bytes, 2));
        r.x1 = static_cast<int16_t>(read_le16(bytes, 4));
        r.y1 = static_cast<int16_t>(read_le16(bytes, 6));
        r.hot_key = read_le16(bytes, 8);
        r.selected = bytes.size() > 10 ? bytes[10] : 0;
        r.group = bytes.size() > 11 ? bytes[11] : 0;
        return r;
    }
};

// Eighteen 16-bit words; regions keep a copy of the style they were made
// with, as 36 little-endian bytes ahead of their text.
struct ButtonStyle {
    static constexpr std::size_t kSize = 36;
    using Bytes = std::array<uint8_t, kSize>;

    enum Word : std::size_t {
        width = 0,
        height,
        orientation,
        flags,
        flags_low,
        bevel_size,
        label_color,
        shadow_color,
        bright_color,
        dark_color,
        surface_color,
        group,
        flags2,
        underline_color,
        corner_color,
        reserved0,
        reserved1,
        reserved2,
    };

    std::array<uint16_t, 18> words {};

    uint16_t& operator[](Word w) { return words[w]; }
    uint16_t operator[](Word w) const { return words[w]; }
    // Words read as signed where negative values mean something.
    int16_t signed_word(Word w) const { return static_cast<int16_t>(words[w]); }
    bool flag(int bit) const { return (words[flags] >> bit & 1) != 0; }
    bool flag2(int bit) const { return (words[flags2] >> bit & 1) != 0; }

    Bytes to_bytes() const
    {
        Bytes bytes {};
        for (std::size_t i = 0; i < words.size(); ++i)
            write_le16(bytes, 2 * i, words[i]);
        return bytes;
    }

    static ButtonStyle from_bytes(std::span<const uint8_t> bytes)
    {
        ButtonStyle style;
        for (std::size_t i = 0; i < style.words.size(); ++i)
            style.words[i] = read_le16(bytes, 2 * i);
        return style;
    }
};

// The graphics settings something the system draws on its own saves before
// and puts back after, so that the scene's settings survive.
struct DrawingStateRecord {
    graphics::ViewSettings view {};
    graphics::TextSettings text {}; // font: the RIP font number when kept
    graphics::FillSettings fill {};
    graphics::LineSettings line {};
    graphics::FillPattern user_pattern {};
    int colour = 15;
    int x = 0;
    int y = 0;
    graphics::TextWindowRecord text_window {};
    ButtonStyle button_style {};
};

// The button style the button commands last set. The drawing state keeps a
// copy of it and puts it back on restore.
class CurrentButtonStyle {
public:
    virtual ~CurrentButtonStyle() = default;
    virtual ButtonStyle& current_style() = 0;
};

// drawing_state_restore flags.
inline constexpr int kRestoreRipFont = 1;
inline constexpr int kRestoreTextWindow = 2;

// Each seam's base does nothing, so a part works alone until its
// neighbours are handed to it.
class DrawingStateKeeper {
public:
    virtual ~DrawingStateKeeper() = default;
    virtual void drawing_state_save(DrawingStateRecord& /*record*/, bool /*keep_font*/) { }
    virtual void drawing_state_restore(const DrawingStateRecord& /*record*/, int /*flags*/) { }
};

// putimage modes of icon loads and pastes: 0 copy, 1 xor, 2 or, 3 and,
// 4 copy inverted.
class IconsAndClipboard {
public:
    virtual ~IconsAndClipboard() = default;
    // to_clipboard < 0: clipboard only; 0: screen only; > 0: both.
    virtual void icon_load(
        int /*x*/, int /*y*/, int /*mode*/, int /*to_clipboard*/, std::string_view /*name*/)
    {
    }
    // Width - 1 and height - 1 of the last icon loaded (or of the
    // icon-missing box).
    virtual int icon_w1() const { return 0; }
    virtual int icon_h1() const { return 0; }
    virtual void clipboard_get(int /*x0*/, int /*y0*/, int /*x1*/, int /*y1*/, bool /*forget_parked*/) { }
    virtual void clipboard_put(int /*x*/, int /*y*/, int /*mode*/) { }
    virtual int clip_width() const { return 0; }
    virtual int clip_height() const { return 0; }
    virtual void clipboard_write_icon(std::string_view /*name*/) { }
    virtual void clipboard_forget(bool /*forget_parked*/) { }
    virtual void clipboard_park() { }
    virtual void clipboard_unpark() { }
};

// button_draw mode bits.
inline constexpr int kButtonAutoStamp = 1;
inline constexpr int kButtonRectIsFace = 2;
inline constexpr int kButtonFull = 4;
inline constexpr int kButtonAbsolute = 8;
inline constexpr int kButtonMarkHotKey = 16;
// The label is drawn as given, its "$" references not expanded: a notice
// shows a text that has been expanded once already, and must not run its
// actions again.
inline constexpr int kButtonVerbatimLabel = 32;

class ButtonDrawer {
public:
    virtual ~ButtonDrawer() = default;
    // Draws a button or redraws a region; rewrites the record's rectangle,
    // selected byte and group byte.
    virtual void button_draw(RegionRecord& /*region*/, int /*button_flags*/, std::string_view /*text*/,
        int /*mode*/, ButtonStyle& /*style*/)
    {
    }
};

// region_add flags.
inline constexpr int kRegionDefault = 1;
inline constexpr int kRegionCancel = 2;

class RegionTable {
public:
    virtual ~RegionTable() = default;
    // text_key: the cache record holding the region's text (cut to its
    // string). Non-zero on success.
    virtual int region_add(
        const RegionRecord& /*region*/, const ButtonStyle& /*style*/, uint8_t /*text_key*/, int /*flags*/)
    {
        return 0;
    }
    virtual void regions_kill(bool /*keep_groups*/) { }
};

// Runs a host text locally (text variables, dialogs). The base stands in
// for the query processor, which comes later: every host text is taken and
// nothing is done with it.
class QueryProcessor {
public:
    virtual ~QueryProcessor() = default;
    virtual int query_process(uint8_t /*key*/, int /*flags*/, int /*argument*/) { return 1; }
};

} // namespace tavo::interactive
