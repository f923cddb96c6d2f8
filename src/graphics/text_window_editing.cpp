// Clearing, erasing, scrolling, inserting and deleting in the text window.
#include <algorithm>
#include <cstdlib>

#include "graphics/text_window.h"

namespace tavo::graphics {

namespace {

    // The row length in 8-pixel bytes; byte indices below are clamped to it and multiplied by 8 to
    // get pixel columns.
    constexpr int kBytesPerRow = kWidth / 8;

} // namespace

// Takes absolute, inclusive cell coordinates; an inverted or off-screen range is ignored whole
// rather than clipped. Text mode writes spaces in the current attribute; graphics mode fills the
// cells' pixels with the attribute's background colour.
void TextWindow::textwin_clear_cells(int col0, int row0, int col1, int row1, int clip)
{
    if (col0 > col1 || row0 > row1 || col0 < 0 || row0 < 0 || col1 >= m_state.screen_cols
        || row1 >= m_state.screen_rows) {
        return;
    }
    textwin_service_cursor(1);
    if (!graphics()) {
        for (int row = row0; row <= row1; ++row) {
            for (int col = col0; col <= col1; ++col) {
                m_text_screen.set_cell(col, row, ' ', m_state.attribute);
            }
        }
        return;
    }
    const int width = m_state.cell_width;
    int y1 = last_pixel_row(row1);
    // A clip of 1 keeps the fill from reaching below graphics_bottom.
    if (clip == 1) {
        y1 = std::min(y1, static_cast<int>(m_display.graphics_bottom));
    }
    // Whole 8-pixel bytes: seven-pixel cells clear the partly covered bytes at
    // both ends entirely.
    const int byte0 = col0 * width / 8;
    // Rounds the last cell's right edge up to a byte: with 7-pixel cells and col1 9 the cell spans
    // pixels 63 to 69, (63 + 7) / 8 is byte 8, covering 64 to 71. With 16-pixel cells and col1 3,
    // (48 + 15) / 8 is byte 7, ending exactly at pixel 63.
    const int byte1 = (col1 * width + (width == 16 ? 15 : 7)) / 8;
    // byte1 + 1 because fill_pixel_rows takes an exclusive end byte.
    fill_pixel_rows(row0 * m_state.cell_height, y1, byte0, byte1 + 1, background_colour(m_state.attribute));
}

void TextWindow::textwin_clear()
{
    // A clear restarts the page count at 1, but only while paging is on; a zero count stays zero.
    if (m_settings.paging_count > 0) {
        m_settings.paging_count = 1;
    }
    textwin_clear_cells(m_state.left, m_state.top, m_state.right, m_state.bottom, 1);
    set_cursor(m_state.left, m_state.top);
}

// Clears the cursor cell without moving the cursor: the effect of a space and
// a backspace, also at the right edge, where a real space would wrap or cut
// the line.
void TextWindow::blank_cursor_cell()
{
    // With wrap_mode negative or the cursor outside the window's columns the cell is left as it
    // is; draw_cell itself never moves the cursor.
    if (m_state.wrap_mode >= 0 && m_state.cursor_col >= m_state.left && m_state.cursor_col <= m_state.right) {
        draw_cell(' ', m_state.cursor_col, m_state.cursor_row);
    }
}

void TextWindow::textwin_erase_to_eol()
{
    blank_cursor_cell();
    // With the cursor on the right edge the range starts past it, so the clear does nothing and
    // only the cursor cell is blanked.
    textwin_clear_cells(m_state.cursor_col + 1, m_state.cursor_row, m_state.right, m_state.cursor_row, 1);
}

void TextWindow::textwin_erase_line(int mode)
{
    switch (mode) {
    case 0:
        textwin_erase_to_eol();
        break;
    case 1:
        // Start of line through the cursor: cells left of it, then the cursor cell; at the left
        // edge the first range is empty.
        textwin_clear_cells(m_state.left, m_state.cursor_row, m_state.cursor_col - 1, m_state.cursor_row, 1);
        blank_cursor_cell();
        break;
    case 2:
        // The whole line inside the window; the cursor stays where it is, and unknown modes change
        // nothing.
        textwin_clear_cells(m_state.left, m_state.cursor_row, m_state.right, m_state.cursor_row, 1);
        break;
    default:
        break;
    }
}

void TextWindow::textwin_erase_display(int mode)
{
    switch (mode) {
    case 0:
        textwin_erase_to_eol();
        // Mode 0 goes on from the cursor line to the window's bottom; on the bottom row that range
        // is empty.
        textwin_clear_cells(m_state.left, m_state.cursor_row + 1, m_state.right, m_state.bottom, 1);
        break;
    case 1:
        textwin_erase_line(1);
        // Mode 1 covers the window's top down to the cursor; on the top row the rows-above range
        // is empty.
        textwin_clear_cells(m_state.left, m_state.top, m_state.right, m_state.cursor_row - 1, 1);
        break;
    case 2:
        // Mode 2 also homes the cursor and restarts paging.
        textwin_clear();
        break;
    default:
        break;
    }
}

// Window-relative, 1-based cells; positive lines move the contents up, negative down, and the
// vacated rows are cleared. The cursor row always moves by lines, so callers that want it fixed
// restore it afterwards.
void TextWindow::textwin_scroll(int col0, int row0, int col1, int row1, int lines)
{
    if (lines == 0) {
        return;
    }
    const int height = m_state.cell_height;
    bool to_graphics_bottom = false;
    // Zero for both start coordinates selects the whole window.
    if (col0 == 0 && row0 == 0) {
        col0 = 1;
        row0 = 1;
        col1 = window_width();
        row1 = window_height();
        // Scrolling the whole window down moves every pixel row below it too,
        // down to graphics_bottom, within the window's columns.
        to_graphics_bottom = graphics() && lines < 0;
    }
    if (!to_graphics_bottom) {
        // Caps the last row at the whole cell rows above graphics_bottom: with graphics_bottom 349
        // and 14-pixel cells, (349 + 1) / 14 gives 25.
        row1 = std::min(row1, (m_display.graphics_bottom + 1) / height);
    }
    // A rejected range returns before the cursor row is touched.
    if (col0 < 1 || row0 < 1 || row1 < row0 || col1 > window_width() || col1 < col0) {
        return;
    }
    textwin_service_cursor(1);
    // Absolute cells from here on; rows beyond the screen are left alone.
    const int abs_col0 = m_state.left + col0 - 1;
    const int abs_col1 = m_state.left + col1 - 1;
    const int abs_row0 = m_state.top + row0 - 1;
    // Rows past the screen's last row are cut off here.
    const int abs_row1 = std::min(m_state.top + row1 - 1, m_state.screen_rows - 1);
    const int count = std::abs(lines);
    if (abs_row1 >= abs_row0) {
        if (graphics()) {
            const int width = m_state.cell_width;
            const int byte0 = abs_col0 * width / 8;
            // Exclusive end byte, rounding the last cell's right edge up: 7-pixel cells with
            // abs_col1 9 give (70 + 6) / 8 = 9, covering pixels to 71; 8-pixel cells end exactly.
            const int byte_end = std::min(((abs_col1 + 1) * width + 6) / 8, kBytesPerRow);
            const int y0 = abs_row0 * height;
            int y1
                = to_graphics_bottom ? static_cast<int>(m_display.graphics_bottom) : last_pixel_row(abs_row1);
            y1 = std::min(y1, kHeight - 1);
            const int shift = count * height;
            // A shift as tall as the region or taller copies nothing; the clear below then blanks
            // the whole region.
            if (lines > 0 && y0 + shift <= y1) {
                move_pixel_rows(y0 + shift, y1, y0, byte0, byte_end);
            } else if (lines < 0 && y1 - shift >= y0) {
                move_pixel_rows(y0, y1 - shift, y0 + shift, byte0, byte_end);
            }
        } else if (lines > 0 && abs_row0 + count <= abs_row1) {
            move_text_rows(abs_row0 + count, abs_row1, abs_row0, abs_col0, abs_col1);
        } else if (lines < 0 && abs_row1 - count >= abs_row0) {
            move_text_rows(abs_row0, abs_row1 - count, abs_row0 + count, abs_col0, abs_col1);
        }
        // max and min keep the clear inside the region: rows 2 to 5 scrolled by 10 clear rows 2 to
        // 5.
        if (lines > 0) {
            textwin_clear_cells(abs_col0, std::max(abs_row1 - count + 1, abs_row0), abs_col1, abs_row1, 1);
        } else {
            textwin_clear_cells(abs_col0, abs_row0, abs_col1, std::min(abs_row0 + count - 1, abs_row1), 1);
        }
    }
    // The cursor row follows the contents, up for positive lines and down for negative ones.
    m_state.cursor_row -= lines;
}

void TextWindow::textwin_shift_chars(int n)
{
    const int col = m_state.cursor_col;
    const int row = m_state.cursor_row;
    // A cursor outside the window leaves the line as it is.
    if (n == 0 || col < m_state.left || col > m_state.right || row < m_state.top || row > m_state.bottom) {
        return;
    }
    textwin_service_cursor(1);
    const int k = std::abs(n);
    const int right = m_state.right;
    // When the shift reaches past the right edge nothing survives, so the cursor through the right
    // edge is cleared: column 10, right edge 79, k 70 gives 80 > 79.
    if (col + k > right) {
        textwin_clear_cells(col, row, right, row, 1);
        return;
    }
    // Cells that survive the shift: column 10, right edge 79, k 5 gives 65, so an insert moves
    // 10..74 to 15..79 and the last five cells are lost.
    const int moved = right - col - k + 1;
    if (n > 0) {
        if (graphics()) {
            shift_graphics_row(row, col, col + k, moved);
        } else {
            // Backwards, because the destination lies to the right of an overlapping source.
            for (int i = moved - 1; i >= 0; --i) {
                m_text_screen.set_cell_value(col + k + i, row, m_text_screen.cell(col + i, row));
            }
        }
        textwin_clear_cells(col, row, col + k - 1, row, 1);
    } else {
        if (graphics()) {
            shift_graphics_row(row, col + k, col, moved);
        } else {
            for (int i = 0; i < moved; ++i) {
                m_text_screen.set_cell_value(col + i, row, m_text_screen.cell(col + k + i, row));
            }
        }
        // A delete pulls cells left and blanks the last k cells of the window line.
        textwin_clear_cells(right - k + 1, row, right, row, 1);
    }
}

void TextWindow::textwin_insert_lines(int n)
{
    if (n == 0) {
        return;
    }
    const int row = m_state.cursor_row;
    // Scrolls the window from the cursor's window-relative row to its bottom down by n; the saved
    // row undoes the cursor shift that textwin_scroll makes.
    textwin_scroll(1, row - m_state.top + 1, window_width(), window_height(), -n);
    m_state.cursor_row = row;
}

void TextWindow::textwin_reverse_index()
{
    // Below the top row the cursor simply moves up; on the top row the whole window scrolls down
    // one line while the cursor row is kept.
    if (m_state.cursor_row > m_state.top) {
        --m_state.cursor_row;
    } else {
        const int row = m_state.cursor_row;
        textwin_scroll(0, 0, 0, 0, -1);
        m_state.cursor_row = row;
    }
    textwin_service_cursor(0);
}

void TextWindow::textwin_pad_to_column(int col)
{
    // col is a 1-based window column, matched against textwin_cursor_column.
    if (m_settings.text_suppressed || m_state.enabled == 0 || col < 1 || col > window_width()) {
        return;
    }
    // Each space moves the cursor one column on; stop if one does not (a cut
    // line), so that a damaged state cannot loop.
    while (textwin_cursor_column() < col) {
        const int before = m_state.cursor_col;
        textwin_output(' ');
        if (m_state.cursor_col == before) {
            break;
        }
    }
}

// --- the cell stores ---

void TextWindow::fill_pixel_rows(int y0, int y1, int byte0, int byte1, uint8_t colour)
{
    // Clamps to the page; byte1 is exclusive. Every blink page gets the fill so the pages stay
    // alike.
    y0 = std::max(y0, 0);
    y1 = std::min(y1, kHeight - 1);
    const int x0 = std::max(byte0, 0) * 8;
    const int x1 = std::min(byte1, kBytesPerRow) * 8;
    if (y0 > y1 || x0 >= x1) {
        return;
    }
    for (int page = 0; page < m_blink.page_count(); ++page) {
        for (int y = y0; y <= y1; ++y) {
            uint8_t* pixels = m_pages[page].row(y);
            std::fill(pixels + x0, pixels + x1, colour);
        }
    }
}

void TextWindow::move_pixel_rows(int y_from0, int y_from1, int y_to0, int byte0, int byte1)
{
    const int x0 = std::max(byte0, 0) * 8;
    const int x1 = std::min(byte1, kBytesPerRow) * 8;
    const int rows = y_from1 - y_from0 + 1;
    // A move that would leave the page is dropped whole rather than clipped.
    if (x0 >= x1 || rows <= 0 || y_from0 < 0 || y_to0 < 0 || y_from1 >= kHeight || y_to0 + rows > kHeight) {
        return;
    }
    for (int page = 0; page < m_blink.page_count(); ++page) {
        Page& target = m_pages[page];
        // Top-down when moving up, bottom-up when moving down, so that
        // overlapping rows are read before they are overwritten.
        if (y_to0 < y_from0) {
            for (int i = 0; i < rows; ++i) {
                std::copy(
                    target.row(y_from0 + i) + x0, target.row(y_from0 + i) + x1, target.row(y_to0 + i) + x0);
            }
        } else {
            for (int i = rows - 1; i >= 0; --i) {
                std::copy(
                    target.row(y_from0 + i) + x0, target.row(y_from0 + i) + x1, target.row(y_to0 + i) + x0);
            }
        }
    }
}

void TextWindow::shift_graphics_row(int row, int from_col, int to_col, int count)
{
    const int width = m_state.cell_width;
    const int x_from = from_col * width;
    const int x_to = to_col * width;
    const int pixels = count * width;
    // Out-of-page shifts are dropped whole; a rightward shift copies from the far end so
    // overlapping pixels are read before being overwritten.
    if (x_from < 0 || x_to < 0 || x_from + pixels > kWidth || x_to + pixels > kWidth || pixels <= 0) {
        return;
    }
    const int y0 = row * m_state.cell_height;
    const int y1 = std::min(last_pixel_row(row), kHeight - 1);
    for (int page = 0; page < m_blink.page_count(); ++page) {
        for (int y = std::max(y0, 0); y <= y1; ++y) {
            uint8_t* line = m_pages[page].row(y);
            // The ranges overlap: copy away from the side being written.
            if (x_to > x_from) {
                std::copy_backward(line + x_from, line + x_from + pixels, line + x_to + pixels);
            } else {
                std::copy(line + x_from, line + x_from + pixels, line + x_to);
            }
        }
    }
}

void TextWindow::move_text_rows(int row_from0, int row_from1, int row_to0, int col0, int col1)
{
    const int rows = row_from1 - row_from0 + 1;
    auto move_row = [&](int i) {
        for (int col = col0; col <= col1; ++col) {
            m_text_screen.set_cell_value(col, row_to0 + i, m_text_screen.cell(col, row_from0 + i));
        }
    };
    // Same overlap order as move_pixel_rows: top-down when moving up, bottom-up when moving down,
    // over columns col0 to col1 inclusive.
    if (row_to0 < row_from0) {
        for (int i = 0; i < rows; ++i) {
            move_row(i);
        }
    } else {
        for (int i = rows - 1; i >= 0; --i) {
            move_row(i);
        }
    }
}

} // namespace tavo::graphics
