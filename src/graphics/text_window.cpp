/*
 * Implements the text window. Bytes arrive through textwin_put_char or textwin_output and go
 * either to a control handler or to printable, which draws with draw_cell and advances the cursor.
 * A line feed on the last usable row calls textwin_scroll_line, which may first run the page-full
 * pause and keeps the top row in the scrollback. The window corners, cursor, wrap mode, tab stops
 * and attribute all live in m_state, and the cursor-moving operations end with
 * textwin_service_cursor(0) so the drawn cursor follows. State is packed into a 25-byte record and
 * restored with clamping.
 */
#include "graphics/text_window.h"

#include <algorithm>
#include <vector>

namespace tavo::graphics {

namespace {

    constexpr uint8_t kBlinkBit = 0x80;
    constexpr int kTabColumns = 256;
    constexpr int16_t kTextModeGraphicsBottom = 10000;
    constexpr int kTextCellHeight = kHeight / platform::kTextRows;

    void put_word(TextWindowRecord& record, std::size_t offset, int value)
    {
        // Stored as 16-bit two's complement, low byte first: -1 becomes bytes FF FF; values
        // outside the int16 range wrap.
        const auto word = static_cast<uint16_t>(static_cast<int16_t>(value));
        record[offset] = static_cast<uint8_t>(word & 0xFF);
        record[offset + 1] = static_cast<uint8_t>(word >> 8);
    }

    int get_word(const TextWindowRecord& record, std::size_t offset)
    {
        // Sign-extends the word back, so bytes FF FF read as -1.
        return static_cast<int16_t>(static_cast<uint16_t>(record[offset] | record[offset + 1] << 8));
    }

} // namespace

TextWindow::TextWindow(std::array<Page, 2>& pages, TextScreen& text_screen, core::DisplayState& display,
    core::Settings& settings, platform::Clock& clock)
    : m_pages(pages)
    , m_text_screen(text_screen)
    , m_display(display)
    , m_settings(settings)
    , m_clock(clock)
    , m_blink(pages)
{
    // Starts with a stop on every eighth column.
    textwin_tab_stops(-1);
}

// --- character output ---

void TextWindow::textwin_put_char(uint8_t ch)
{
    // Only 0 blocks output; with enabled -1 bytes still go through to textwin_output.
    if (m_state.enabled == 0 || m_settings.text_suppressed) {
        return;
    }
    textwin_output(ch);
}

void TextWindow::textwin_put_string(std::string_view text)
{
    for (char ch : text) {
        textwin_output(static_cast<uint8_t>(ch));
    }
}

void TextWindow::textwin_output(uint8_t ch)
{
    switch (ch) {
    case 0:
        break;
    case 7:
        m_hooks->bell();
        break;
    case 8:
        backspace();
        break;
    case 9:
        tab();
        break;
    case 10:
        line_feed();
        break;
    case 12:
        textwin_clear();
        break;
    case 13:
        carriage_return();
        break;
    default:
        printable(ch);
        break;
    }
}

void TextWindow::printable(uint8_t ch)
{
    // A character at the right edge pushes the cursor one past it, e.g. right 79 leaves col 80.
    // Wrap mode 0 then starts the next line; mode 1 becomes -1, and later glyphs are dropped until
    // a carriage return or goto.
    if (m_state.wrap_mode < 0) {
        return;
    }
    draw_cell(ch, m_state.cursor_col, m_state.cursor_row);
    ++m_state.cursor_col;
    if (m_state.cursor_col > m_state.right) {
        if (m_state.wrap_mode == 0) {
            carriage_return();
            line_feed();
        } else {
            m_state.wrap_mode = -1;
        }
    }
}

void TextWindow::backspace()
{
    // Never moves left of the window or out of the cut state; the cell moved onto is blanked.
    if (m_state.cursor_col > m_state.left && m_state.wrap_mode >= 0) {
        --m_state.cursor_col;
        draw_cell(' ', m_state.cursor_col, m_state.cursor_row);
    }
}

void TextWindow::tab()
{
    if (m_state.wrap_mode < 0) {
        return;
    }
    // Searches window-relative columns after the cursor up to the window's last column, capped at
    // 255. For example, left 0 and col 3 finds stop 8; with no stop left, a new line starts.
    const int last = std::min(window_width() - 1, kTabColumns - 1);
    for (int col = m_state.cursor_col - m_state.left + 1; col <= last; ++col) {
        if (col >= 0 && textwin_is_tab_stop(col) == 1) {
            m_state.cursor_col = m_state.left + col;
            return;
        }
    }
    carriage_return();
    line_feed();
}

void TextWindow::carriage_return()
{
    m_state.cursor_col = m_state.left;
    if (m_state.wrap_mode == -1) {
        // On the last row the cut stays: the line feed that follows scrolls
        // and the rest of that line is still dropped.
        const bool last_row = m_state.cursor_row >= m_state.bottom
            || last_pixel_row(m_state.cursor_row) >= m_display.graphics_bottom;
        m_state.wrap_mode = last_row ? -1 : 1;
    }
    // Keeps the drawn cursor at the new position.
    textwin_service_cursor(0);
}

void TextWindow::line_feed()
{
    // The row advances only while it is above the window bottom and fully above graphics_bottom;
    // otherwise the window scrolls. The paging count is touched only when it is not negative.
    if (m_state.cursor_row < m_state.bottom
        && last_pixel_row(m_state.cursor_row) < m_display.graphics_bottom) {
        ++m_state.cursor_row;
    } else {
        textwin_scroll_line();
    }
    if (m_settings.paging_count >= 0) {
        add_to_paging_count(1);
    }
    textwin_service_cursor(0);
}

void TextWindow::textwin_scroll_line()
{
    // The pause needs no hold, more than one window row, and a count that has reached the window
    // height. The hold ends before the count is reset to 1, so the prompt's own line feeds cannot
    // ask again.
    if (m_page_pause_holds == 0 && window_height() > 1 && m_settings.paging_count >= window_height()) {
        {
            const PagePauseHold hold(*this);
            m_hooks->page_full();
        }
        m_settings.paging_count = 1;
    }
    // Runs before the scroll because the scroll overwrites the top row.
    keep_top_row();
    textwin_scroll(0, 0, 0, 0, 1);
    // For example, graphics_bottom 349 with cell_height 14 gives 350 / 14 - 1 = 24, so the cursor
    // stays on the lowest row that fits.
    m_state.cursor_row = std::min(m_state.bottom, (m_display.graphics_bottom + 1) / m_state.cell_height - 1);
    m_hooks->window_scrolled_up();
}

// Before a scroll: the window's top row goes into the scrollback when the
// window is the screen's full width from its top, as art is shown.
void TextWindow::keep_top_row()
{
    if (!m_scrollback.enabled() || m_state.top != 0 || m_state.left != 0
        || m_state.right != m_state.screen_cols - 1) {
        return;
    }
    // Graphics mode copies the top cell row's pixels from page 0. Text mode renders screen row 0
    // with the current iCE setting, since top is 0 here.
    if (graphics()) {
        m_scrollback.keep_pixel_rows(m_pages[0], 0, m_state.cell_height);
        return;
    }
    std::array<uint16_t, platform::kTextColumns> cells {};
    for (int col = 0; col < platform::kTextColumns; ++col) {
        cells[static_cast<std::size_t>(col)] = m_text_screen.cell(col, 0);
    }
    std::vector<uint8_t> pixels(static_cast<std::size_t>(kWidth * kTextCellHeight));
    render_text_row(cells, m_ice_colours, pixels);
    m_scrollback.keep_pixels(pixels);
}

PagePauseHold::PagePauseHold(TextWindow& window)
    : m_window(window)
{
    m_window.hold_page_pause();
}

PagePauseHold::~PagePauseHold()
{
    m_window.release_page_pause();
}

void TextWindow::add_to_paging_count(int rows)
{
    // Clamped to 1..32767, so a goto up ten rows from a count of 3 gives 1.
    const int count = std::clamp(m_settings.paging_count + rows, 1, static_cast<int>(INT16_MAX));
    m_settings.paging_count = static_cast<int16_t>(count);
}

// --- attribute and modes ---

void TextWindow::textwin_set_attribute(uint8_t attribute)
{
    m_state.attribute = attribute;
    // Starts only in graphics mode, for a blink bit without iCE colours, and only when the blink
    // allows it; page 0 is copied into page 1 first so both pages start equal.
    if (graphics() && (attribute & kBlinkBit) && !m_ice_colours && m_blink.can_start()) {
        blink_copy_page(0);
        m_blink.start(m_clock.ticks());
    }
}

void TextWindow::textwin_set_ice_colours(bool on)
{
    m_ice_colours = on;
    // Keeps the TextScreen in step, since TextScreenPainter reads the setting from there.
    m_text_screen.set_ice_colours(on);
}

void TextWindow::textwin_set_scroll_region(int top, int bottom)
{
    m_state.scroll_top = top;
    m_state.scroll_bottom = bottom;
}

// --- cursor ---

void TextWindow::textwin_goto(int col, int row)
{
    // 1-based and window-relative: goto(1, 1) goes to (left, top).
    if (col < 1 || col > window_width() || row < 1 || row > window_height()) {
        return;
    }
    const int new_row = m_state.top + row - 1;
    if (m_settings.paging_count >= 0) {
        // The count follows the row change, so moving up lowers it (never below 1).
        add_to_paging_count(new_row - m_state.cursor_row);
    }
    // Leaves the cut state, because the cursor is back inside the window.
    if (m_state.wrap_mode == -1) {
        m_state.wrap_mode = 1;
    }
    set_cursor(m_state.left + col - 1, new_row);
    textwin_service_cursor(0);
}

void TextWindow::textwin_goto_rip(int col, int row)
{
    if (col < 1 || col > window_width() || row < 1 || row > window_height()) {
        // The cursor is not moved; only enabled changes.
        m_state.enabled = -1;
        return;
    }
    textwin_goto(col, row);
}

void TextWindow::set_cursor(int col, int row)
{
    m_state.cursor_col = col;
    m_state.cursor_row = row;
}

// --- the window ---

void TextWindow::textwin_define(int x0, int y0, int x1, int y1)
{
    if (x0 == 0 && y0 == 0) {
        m_state.enabled = 0;
        return;
    }
    // An inverted rectangle is refused too: it would leave a window of
    // negative size behind.
    if (x0 < 1 || y0 < 1 || x1 > m_state.screen_cols || y1 > m_state.screen_rows || x1 < x0 || y1 < y0) {
        return;
    }
    // The same window again keeps the cursor; otherwise the 1-based corners become 0-based, e.g.
    // (1, 1, 80, 25) gives 0, 0, 79, 24.
    if (m_state.left == x0 - 1 && m_state.top == y0 - 1 && m_state.right == x1 - 1
        && m_state.bottom == y1 - 1) {
        return;
    }
    m_state.left = x0 - 1;
    m_state.top = y0 - 1;
    m_state.right = x1 - 1;
    m_state.bottom = y1 - 1;
    set_cursor(m_state.left, m_state.top);
}

void TextWindow::textwin_reset()
{
    m_state.left = 0;
    m_state.top = 0;
    m_state.right = m_state.screen_cols - 1;
    m_state.bottom = m_state.screen_rows - 1;
    m_state.scroll_top = 1;
    m_state.scroll_bottom = m_state.screen_rows;
    m_state.enabled = 1;
    set_cursor(m_state.left, m_state.top);
    textwin_service_cursor(0);
}

void TextWindow::textwin_set_font(int size)
{
    // The size argument is ignored in text mode; graphics_bottom is set far below row 24's last
    // pixel, 349, so row checks never stop at it.
    if (!graphics()) {
        const CellShape text_cell = cell_shape(2);
        m_state.font_size = 2;
        m_state.cell_width = text_cell.width;
        m_state.cell_height = text_cell.height;
        m_state.screen_cols = m_text_screen.columns();
        m_state.screen_rows = m_text_screen.rows();
        m_display.graphics_bottom = kTextModeGraphicsBottom;
        return;
    }
    if (size < 0 || size >= kFontSizeCount) {
        return;
    }
    // The cursor is erased before the cell size changes, since toggle_cursor XORs with the current
    // shape and a later erase with the new shape would miss the old pixels.
    textwin_service_cursor(1);
    const CellShape cell = cell_shape(size);
    m_state.font_size = size;
    m_state.cell_width = cell.width;
    m_state.cell_height = cell.height;
    // For example, screen_max_x 639 with cells 8 wide gives 80 columns.
    m_state.screen_cols = (m_display.screen_max_x + 1) / cell.width;
    m_state.screen_rows = (m_display.screen_max_y + 1) / cell.height;
}

// --- tab stops ---

void TextWindow::textwin_tab_stops(int op)
{
    switch (op) {
    case -1:
        m_state.tab_stops.reset();
        // Sets stops at 0, 8, …, 248.
        for (int col = 0; col < kTabColumns; col += 8) {
            m_state.tab_stops.set(static_cast<std::size_t>(col));
        }
        break;
    case 0: {
        const int col = m_state.cursor_col - m_state.left;
        if (col >= 0 && col < kTabColumns) {
            m_state.tab_stops.reset(static_cast<std::size_t>(col));
        }
        break;
    }
    case 3: {
        // Keeps column 0 as it was, although textwin_is_tab_stop reports column 0 as a stop
        // anyway.
        const bool first = m_state.tab_stops.test(0);
        m_state.tab_stops.reset();
        m_state.tab_stops.set(0, first);
        break;
    }
    default:
        break;
    }
}

void TextWindow::textwin_set_tab_stop()
{
    const int col = m_state.cursor_col - m_state.left;
    if (col >= 0 && col < kTabColumns) {
        m_state.tab_stops.set(static_cast<std::size_t>(col));
    }
}

int TextWindow::textwin_is_tab_stop(int col) const
{
    if (col < 0 || col >= kTabColumns) {
        return -1;
    }
    if (col == 0) {
        return 1;
    }
    return m_state.tab_stops.test(static_cast<std::size_t>(col)) ? 1 : 0;
}

void TextWindow::textwin_back_tab()
{
    // At the left edge the cursor moves up a row, never above top, and stays at the left edge.
    if (m_state.cursor_col <= m_state.left) {
        m_state.cursor_col = m_state.left;
        if (m_state.cursor_row > m_state.top) {
            --m_state.cursor_row;
        }
    } else {
        // The search starts at least at column 0 because cursor_col > left here, and column 0
        // always counts as a stop, so a stop is always found.
        for (int col = std::min(m_state.cursor_col - m_state.left - 1, kTabColumns - 1); col >= 0; --col) {
            if (textwin_is_tab_stop(col) == 1) {
                m_state.cursor_col = m_state.left + col;
                break;
            }
        }
    }
    textwin_service_cursor(0);
}

// --- saving ---

void TextWindow::textwin_save_state(TextWindowRecord& record) const
{
    put_word(record, 0, m_state.left);
    put_word(record, 2, m_state.top);
    put_word(record, 4, m_state.right);
    put_word(record, 6, m_state.bottom);
    put_word(record, 8, m_state.wrap_mode);
    put_word(record, 10, m_state.cursor_col);
    put_word(record, 12, m_state.cursor_row);
    put_word(record, 14, m_display.cursor_suppressed ? 1 : 0);
    put_word(record, 16, m_state.font_size);
    put_word(record, 18, m_state.enabled);
    put_word(record, 20, m_state.scroll_top);
    put_word(record, 22, m_state.scroll_bottom);
    record[24] = m_state.attribute;
}

void TextWindow::textwin_restore_state(const TextWindowRecord& record)
{
    // Font first, because it sets screen_cols and screen_rows, which textwin_define checks
    // against. A refused window keeps the current one, and the clamps below use whichever window
    // is in place.
    textwin_set_font(get_word(record, 16));
    textwin_define(
        get_word(record, 0) + 1, get_word(record, 2) + 1, get_word(record, 4) + 1, get_word(record, 6) + 1);
    textwin_set_scroll_region(get_word(record, 20), get_word(record, 22));
    m_state.wrap_mode = std::clamp(get_word(record, 8), -1, 1);
    textwin_set_attribute(record[24]);
    m_display.cursor_suppressed = get_word(record, 14) != 0;
    // The cursor stays inside the window whatever the record says; a cut
    // line's cursor sits one column past the right edge.
    const int right_limit = m_state.wrap_mode == -1 ? m_state.right + 1 : m_state.right;
    set_cursor(std::clamp(get_word(record, 10), m_state.left, right_limit),
        std::clamp(get_word(record, 12), m_state.top, m_state.bottom));
    // Restored last, so the record's value wins over anything textwin_define set.
    m_state.enabled = std::clamp(get_word(record, 18), -1, 1);
}

} // namespace tavo::graphics
