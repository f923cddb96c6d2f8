// Buttons: the current button style set by the style command, the button
// command that draws a button in it and makes it a mouse region, and the one
// drawing routine that draws buttons, redraws regions when they are pressed or
// released and draws the buttons of dialogs.
//
// A button is a face (a filled bar, an icon file or the clipboard image)
// framed by any mix of a sunken border, a chisel line, a bevel and a recess,
// with a label beside or on it. Everything it changes in the drawing settings
// is put back afterwards, so the scene's settings survive.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/shared_state.h"
#include "graphics/device/device.h"
#include "graphics/device/text/text_drawer.h"
#include "graphics/rip_params.h"
#include "interactive/interactive_types.h"
#include "storage/cache.h"

namespace tavo::interactive {

// What drawing a button reaches outside the interactive parts. The base does
// nothing.
class ButtonLinks {
public:
    virtual ~ButtonLinks() = default;
    // Takes the blinking text cursor off the screen before pixels change.
    virtual void text_cursor_hide() { }
    // The command text record may have moved: fetch it again.
    virtual void cmdbuf_refresh() { }
};

// Drawing uses at most this much of a button's text.
inline constexpr std::size_t kButtonTextDrawn = 160;
inline constexpr int kStyleWords = 18;

// Button command flags.
inline constexpr int kButtonSelected = 1;
inline constexpr int kButtonDefault = 2;

// Style flag bits.
namespace style_bit {
    inline constexpr int clipboard = 0;
    inline constexpr int invertable = 1;
    inline constexpr int reset_screen = 2;
    inline constexpr int chisel = 3;
    inline constexpr int recessed = 4;
    inline constexpr int drop_shadow = 5;
    inline constexpr int auto_stamp = 6;
    inline constexpr int icon = 7;
    inline constexpr int plain = 8;
    inline constexpr int bevel = 9;
    inline constexpr int clickable = 10;
    inline constexpr int underline_hot_key = 11;
    inline constexpr int hot_icon = 12;
    inline constexpr int adjust_vertical = 13; // descenders lift the label
    inline constexpr int radio = 14;
    inline constexpr int sunken = 15;
    // flags2
    inline constexpr int check_box = 0;
    inline constexpr int colour_hot_key = 1;
    inline constexpr int label_left = 3;
    inline constexpr int label_right = 4;
} // namespace style_bit

class Buttons final : public ButtonDrawer, public CurrentButtonStyle {
public:
    Buttons(graphics::Device& device, graphics::TextDrawer& text, storage::Cache& cache,
        const core::DisplayState& display);
    Buttons(const Buttons&) = delete;
    Buttons& operator=(const Buttons&) = delete;

    // The clipboard, the regions and the drawing state each need the buttons
    // (or their style) themselves, so they are handed over once they exist.
    // Until then do-nothing stand-ins take their place: no icons or clipboard
    // faces, no regions, nothing saved or restored.
    void set_icons(IconsAndClipboard& icons) { m_icons = &icons; }
    void set_regions(RegionTable& regions) { m_regions = &regions; }
    void set_drawing_state(DrawingStateKeeper& keeper) { m_drawing_state = &keeper; }
    void set_links(ButtonLinks& links) { m_links = &links; }
    // Expands text variables in labels holding a "$"; null leaves labels as
    // written.
    void set_text_expander(graphics::RipTextExpander* expander) { m_expander = expander; }

    // The style command's eighteen two-digit fields. The four-digit flags
    // field arrives as two halves (words 3 and 4) and is joined here.
    void button_style_set(std::span<const int16_t, kStyleWords> values);
    void button_style_clear();
    ButtonStyle& current_style() override { return m_style; }

    // The button command: draws the button in the current style and, for a
    // clickable style, adds it as a region whose text is the command's text
    // (left at the start of command text record 0 for the region table).
    void button_define(int x0, int y0, int x1, int y1, int hot_key, int button_flags, std::string_view text);

    void button_draw(
        RegionRecord& region, int button_flags, std::string_view text, int mode, ButtonStyle& style) override;

private:
    // The button's outer rectangle and its face, viewport-relative.
    struct Frame {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        int fx0 = 0;
        int fy0 = 0;
        int fx1 = 0;
        int fy1 = 0;
    };

    void draw_face(Frame& frame, int bev, bool sel, const ButtonStyle& style, std::string_view icon_name,
        bool& icon_drawn);
    void draw_label(const Frame& frame, const RegionRecord& region, std::string_view label, int mode,
        const ButtonStyle& style);
    // Exclusive-or in colour 15, a line per row, then the scene's write mode.
    void invert_area(int x0, int y0, int x1, int y1);
    // Puts back the saved drawing state, keeping an auto-stamp's change to
    // the current style.
    void finish(DrawingStateRecord& saved);

    graphics::Device& m_device;
    graphics::TextDrawer& m_text;
    storage::Cache& m_cache;
    const core::DisplayState& m_display;

    // Silent until the real parts are handed over.
    IconsAndClipboard m_no_icons;
    RegionTable m_no_regions;
    DrawingStateKeeper m_no_drawing_state;
    ButtonLinks m_no_links;

    IconsAndClipboard* m_icons = &m_no_icons;
    RegionTable* m_regions = &m_no_regions;
    DrawingStateKeeper* m_drawing_state = &m_no_drawing_state;
    ButtonLinks* m_links = &m_no_links;
    graphics::RipTextExpander* m_expander = nullptr;

    ButtonStyle m_style {};
};

} // namespace tavo::interactive
