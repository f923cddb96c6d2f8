// The text window: a rectangle of character cells with a cursor, an attribute,
// wrapping, scrolling and tab stops, where plain text, ANSI text and the
// program's own prompts appear. In graphics mode the cells are pixels of both
// video pages (glyph_drawing.h, blink.h); in text mode they are the cells of
// the emulated text screen (text_screen.h). One instance per viewer.
//
// Who calls what:
// - Byte dispatcher: textwin_put_char for every displayable byte (it checks
//   `enabled` and text_suppressed itself); textwin_set_attribute /
//   textwin_get_attribute for colour codes; textwin_tab_stops(-1) and
//   textwin_reset on the ANSI reset.
// - ANSI handler (1-based, window-relative positions): textwin_cursor_column,
//   textwin_cursor_row, textwin_goto, textwin_erase_display (J),
//   textwin_erase_line (K), textwin_shift_chars(+n) (@) and (-n) (P),
//   textwin_insert_lines(+n) (L) and (-n) (M), textwin_scroll_line (S),
//   textwin_back_tab (Z), textwin_tab_stops (g), textwin_set_attribute (m),
//   textwin_set_underline (m 4 / 0), textwin_set_wrap_mode (?7h 0, ?7l 1),
//   state() for left/top/right/bottom/screen_cols/screen_rows/enabled/
//   scroll_top/scroll_bottom, textwin_define + textwin_set_scroll_region (r).
//   The saved cursor (s/u) lives with the ANSI handler; it learns of line-feed
//   scrolls through TextWindowHooks::window_scrolled_up.
// - Level-0 RIP: textwin_define (then textwin_set_scroll_region(1, height) and
//   textwin_set_enabled(1)), textwin_goto_rip, textwin_goto(1, 1),
//   textwin_clear, textwin_set_font, textwin_reset; blink_reset before every
//   command but "no more".
// - idle_service: textwin_service_cursor(0) on every pass.
// - Graphics start: textwin_service_cursor(1), blink_reset, textwin_set_font,
//   textwin_set_attribute, textwin_reset, textwin_tab_stops(-1).
// - Dialogs and the mouse: blink_pages / set_blink_pages, blink_copy_page.
// - Text variables and the More prompt: textwin_save_state / restore_state.
// - Wiring: set_hooks (bell, page pause, ANSI saved row), set_mouse,
//   set_clipboard, set_visual_page_control(DeviceVisualPage, in
//   blink_device_pages.h). The front ends and the PNG writer draw the text
//   screen with TextScreenPainter (text_screen.h).
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

#include "core/shared_state.h"
#include "graphics/blink.h"
#include "graphics/glyph_drawing.h"
#include "graphics/pages.h"
#include "graphics/scrollback.h"
#include "graphics/text_cursor.h"
#include "graphics/text_screen.h"
#include "graphics/text_window_hooks.h"
#include "platform/platform.h"

namespace tavo::graphics {

// Cell coordinates are 0-based and absolute on the screen.
struct TextWindowState {
    int cell_width = 8;
    int cell_height = 14;
    int screen_cols = 80;
    int screen_rows = 25;
    int left = 0;
    int top = 0;
    int right = 79;
    int bottom = 24;
    int cursor_col = 0;
    int cursor_row = 0;
    uint8_t attribute = 7; // bits 0-3 foreground, 4-6 background, 7 blink
    // 0 wrap at the right edge, 1 cut there, -1 past the edge in cut mode:
    // printable characters are dropped.
    int wrap_mode = 0;
    // 1 enabled, 0 disabled (nothing is written), -1 the RIP cursor command
    // placed the cursor outside the window: characters move the cursor but
    // are not drawn.
    int enabled = 1;
    int font_size = 2;
    int scroll_top = 1; // the ANSI scroll region, 1-based window rows
    int scroll_bottom = 25;
    std::bitset<256> tab_stops; // window-relative columns
    bool underline = false;
};

// Saved window state: 16-bit little-endian words left, top, right, bottom,
// wrap_mode, cursor_col, cursor_row, cursor_suppressed, font_size, enabled,
// scroll_top, scroll_bottom, then the attribute byte.
inline constexpr std::size_t kTextWindowRecordSize = 25;
using TextWindowRecord = std::array<uint8_t, kTextWindowRecordSize>;

class TextWindow;

// Holds the page pause of a text window for as long as it lives.
class PagePauseHold {
public:
    explicit PagePauseHold(TextWindow& window);
    ~PagePauseHold();
    PagePauseHold(const PagePauseHold&) = delete;
    PagePauseHold& operator=(const PagePauseHold&) = delete;

private:
    TextWindow& m_window;
};

class TextWindow {
public:
    TextWindow(std::array<Page, 2>& pages, TextScreen& text_screen, core::DisplayState& display,
        core::Settings& settings, platform::Clock& clock);
    TextWindow(const TextWindow&) = delete;
    TextWindow& operator=(const TextWindow&) = delete;

    // The parts built elsewhere; until set, silent placeholders stand in.
    void set_hooks(TextWindowHooks& hooks) { m_hooks = &hooks; }
    void set_mouse(CursorMouse& mouse) { m_mouse = &mouse; }
    void set_clipboard(ClipboardParking& clipboard) { m_clipboard = &clipboard; }
    void set_visual_page_control(VisualPageControl& control) { m_blink.set_visual_page_control(control); }

    const TextWindowState& state() const { return m_state; }

    // --- character output ---
    // Every byte the dispatcher shows: nothing while `enabled` is 0 or
    // text_suppressed is set, else textwin_output.
    void textwin_put_char(uint8_t ch);
    // One byte with its control meaning: 7 bell, 8 backspace, 9 tab, 10 line
    // feed, 12 form feed, 13 carriage return, 0 nothing; any other byte is a
    // glyph.
    void textwin_output(uint8_t ch);
    // textwin_output for each byte, without the checks of textwin_put_char.
    void textwin_put_string(std::string_view text);

    // --- attribute and modes ---
    // A blinking attribute in graphics mode starts the page blinking.
    void textwin_set_attribute(uint8_t attribute);
    uint8_t textwin_get_attribute() const { return m_state.attribute; }
    void textwin_set_underline(bool underline) { m_state.underline = underline; }
    void textwin_set_wrap_mode(int mode) { m_state.wrap_mode = mode; }
    void textwin_set_enabled(int enabled) { m_state.enabled = enabled; }
    void textwin_set_scroll_region(int top, int bottom);
    // iCE colours: attribute bit 7 makes the background bright instead of
    // blinking (art made for screens set that way says so in its SAUCE).
    void textwin_set_ice_colours(bool on);
    bool ice_colours() const { return m_ice_colours; }
    // The background colour an attribute shows: bits 4-6, and bit 7 too
    // with iCE colours.
    uint8_t background_colour(uint8_t attribute) const
    {
        return static_cast<uint8_t>((attribute >> 4) & (m_ice_colours ? 15 : 7));
    }

    // --- cursor (1-based, window-relative) ---
    // A position outside the window is ignored.
    void textwin_goto(int col, int row);
    // The same, but a position outside the window sets `enabled` to -1.
    void textwin_goto_rip(int col, int row);
    int textwin_cursor_column() const { return m_state.cursor_col - m_state.left + 1; }
    int textwin_cursor_row() const { return m_state.cursor_row - m_state.top + 1; }

    // --- the window ---
    // Screen cells, 1-based, inclusive; (0, 0, any, any) disables the window.
    // A window that does not fit is refused; the current window again keeps
    // the cursor where it is; otherwise the cursor goes to the top left.
    void textwin_define(int x0, int y0, int x1, int y1);
    // The whole screen, scroll region 1 to screen_rows, enabled, cursor home.
    void textwin_reset();
    // Font size 0 to 4 (8x8, 7x8, 8x14, 7x14, 16x14); always 2 in text mode.
    // Corners and cursor stay: callers follow with define or reset.
    void textwin_set_font(int size);

    // --- clearing and editing ---
    void textwin_clear();
    // Absolute 0-based cells, inclusive; clip 1 stops at graphics_bottom.
    void textwin_clear_cells(int col0, int row0, int col1, int row1, int clip);
    void textwin_erase_to_eol();
    void textwin_erase_line(int mode); // 0 to end, 1 to cursor, 2 whole row
    void textwin_erase_display(int mode); // 0 to end, 1 to cursor, 2 whole window
    // Window-relative 1-based rectangle; (0, 0, any, any) is the whole window.
    // lines > 0 moves the content up, < 0 down. The cursor row moves by
    // -lines.
    void textwin_scroll(int col0, int row0, int col1, int row1, int lines);
    // Scroll the window up one line as a line feed on its last row does,
    // page pause included (ANSI S).
    void textwin_scroll_line();
    // While held (the count nests), a scroll never stops for the page
    // pause: what the prompt or a notice writes must not ask for another
    // prompt, or each prompt's own line feed would ask again without end.
    // The text window holds it itself while the page pause runs.
    void hold_page_pause() { ++m_page_pause_holds; }
    void release_page_pause() { --m_page_pause_holds; }
    void textwin_shift_chars(int n); // > 0 insert blanks, < 0 delete
    void textwin_insert_lines(int n); // > 0 insert, < 0 delete
    void textwin_reverse_index();
    void textwin_pad_to_column(int col);

    // --- tab stops (window-relative columns 0 to 255) ---
    // -1 every eighth column, 0 clear at the cursor, 3 clear all but column 0.
    void textwin_tab_stops(int op);
    void textwin_set_tab_stop();
    // -1 outside 0..255, 1 at the left edge (column 0), else the stop.
    int textwin_is_tab_stop(int col) const;
    void textwin_back_tab();

    // --- saving ---
    void textwin_save_state(TextWindowRecord& record) const;
    // Values that a damaged record could carry out of range are brought back
    // into range: the record may come from a work file.
    void textwin_restore_state(const TextWindowRecord& record);

    // --- cells, cursor and blinking ---
    // One cell with the current attribute, on every page blinking uses.
    void draw_cell(uint8_t ch, int col, int row);
    // hide 1 hides the cursor (and the mouse pointer for two ticks); hide 0
    // keeps it blinking. Also drives the blink page flipping.
    void textwin_service_cursor(int hide);
    // 0 copies page 0 into page 1, 1 the other way. Answers 1.
    int blink_copy_page(int direction);
    void blink_reset();
    int blink_pages() const { return m_blink.blink_pages(); }
    void set_blink_pages(int value) { m_blink.set_blink_pages(value); }
    int visible_page() const { return m_blink.visible_page(); }

    // The rows that line feeds scroll off the top of a window as wide as the
    // screen and starting at its top row (switched off until enabled).
    Scrollback& scrollback() { return m_scrollback; }
    const Scrollback& scrollback() const { return m_scrollback; }
    const TextCursorState& cursor_state() const { return m_cursor; }

private:
    bool graphics() const { return m_display.graphics_active; }
    int window_width() const { return m_state.right - m_state.left + 1; }
    int window_height() const { return m_state.bottom - m_state.top + 1; }
    // Last pixel row of a text row.
    int last_pixel_row(int row) const { return (row + 1) * m_state.cell_height - 1; }
    void carriage_return();
    void line_feed();
    void tab();
    void backspace();
    void printable(uint8_t ch);
    void blank_cursor_cell();
    void set_cursor(int col, int row);
    void add_to_paging_count(int rows);
    void keep_top_row();

    // Graphics cell work on every page blinking uses.
    void fill_pixel_rows(int y0, int y1, int byte0, int byte1, uint8_t colour);
    void move_pixel_rows(int y_from0, int y_from1, int y_to0, int byte0, int byte1);
    void shift_graphics_row(int row, int from_col, int to_col, int count);
    // Text-mode equivalents.
    void move_text_rows(int row_from0, int row_from1, int row_to0, int col0, int col1);

    bool cursor_must_hide(uint32_t now) const;
    void toggle_cursor();
    CellShape shape() const { return cell_shape(m_state.font_size); }

    std::array<Page, 2>& m_pages;
    TextScreen& m_text_screen;
    core::DisplayState& m_display;
    core::Settings& m_settings;
    platform::Clock& m_clock;

    NoTextWindowHooks m_no_hooks;
    NoCursorMouse m_no_mouse;
    NoClipboardParking m_no_clipboard;
    TextWindowHooks* m_hooks = &m_no_hooks;
    CursorMouse* m_mouse = &m_no_mouse;
    ClipboardParking* m_clipboard = &m_no_clipboard;

    TextWindowState m_state;
    bool m_ice_colours = false;
    TextCursorState m_cursor;
    int m_page_pause_holds = 0;
    Blink m_blink;
    Scrollback m_scrollback;
};

} // namespace tavo::graphics
