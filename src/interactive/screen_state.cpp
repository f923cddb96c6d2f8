/*
 * Moves screens between the display and work files. The DOS text screen is stored as character and
 * attribute pairs with its cursor and comes back under a banner. A graphics page is stored as four
 * bit planes with its viewport and palette records under a slot. Leaving graphics shuts the driver
 * and clears the display flags, and the text window's state is kept as one record.
 */
#include "interactive/screen_state.h"

#include <algorithm>
#include <vector>

#include "graphics/graphics_start.h"
#include "storage/work_file_records.h"

namespace tavo::interactive {

namespace {

    constexpr int kTextFontSize = 2;
    constexpr uint8_t kPlainAttribute = 7;
    // Five 16-bit words: left, top, right, bottom, and the clip flag as 0 or 1.
    constexpr std::size_t kViewportBytes = 10;
    // A count byte, then the palette entries.
    constexpr std::size_t kPaletteBytes = 17;
    constexpr int kBannerFirstRow = 1; // 0-based: rows 2 and 3 on the screen
    constexpr int kBannerRows = 3; // the rows cleared above the old screen
    // Bytes per plane row. Planes are indexed as y * kRowBytes within kPlaneBytes, so this has to
    // agree with the file's 80-byte rows.
    constexpr int kRowBytes = graphics::kWidth / 8;

    using storage::put_word;
    using storage::word_at;

} // namespace

std::vector<uint8_t> page_to_planes(const graphics::Page& page)
{
    std::vector<uint8_t> planes(kScreenFileBytes, 0);
    // Plane 3 goes first in the file. A pixel of colour 5 (binary 0101) at x 10, y 0 sets mask
    // 0x20 in byte 1 of the plane 2 block, which begins at kPlaneBytes, and in byte 1 of the plane
    // 0 block, which begins at 3 * kPlaneBytes.
    for (int plane = 3; plane >= 0; --plane) {
        uint8_t* out = planes.data() + static_cast<std::size_t>(3 - plane) * kPlaneBytes;
        for (int y = 0; y < graphics::kHeight; ++y) {
            const uint8_t* row = page.row(y);
            for (int x = 0; x < graphics::kWidth; ++x) {
                if ((row[x] >> plane) & 1)
                    out[y * kRowBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    return planes;
}

void planes_to_page(std::span<const uint8_t> planes, graphics::Page& page)
{
    // Fewer bytes than a whole file leave the page untouched.
    if (planes.size() < kScreenFileBytes)
        return;
    for (int y = 0; y < graphics::kHeight; ++y) {
        uint8_t* row = page.row(y);
        for (int x = 0; x < graphics::kWidth; ++x) {
            uint8_t colour = 0;
            for (int plane = 3; plane >= 0; --plane) {
                const uint8_t byte = planes[static_cast<std::size_t>(3 - plane) * kPlaneBytes
                    + static_cast<std::size_t>(y * kRowBytes + x / 8)];
                if (byte & (0x80 >> (x % 8)))
                    colour |= static_cast<uint8_t>(1 << plane);
            }
            row[x] = colour;
        }
    }
}

ScreenState::ScreenState(graphics::Device& device, graphics::TextWindow& window,
    graphics::TextScreen& text_screen, storage::WorkFiles& work_files, core::DisplayState& display)
    : m_device(device)
    , m_window(window)
    , m_text_screen(text_screen)
    , m_work_files(work_files)
    , m_display(display)
{
}

// ---- the graphics screen under a slot ----

void ScreenState::screen_save(char slot)
{
    if (!m_display.graphics_active)
        return;
    m_links->dialog_context_leave();
    const graphics::ViewSettings view = m_device.getviewsettings();
    const platform::Palette& palette = m_device.getpalette();
    m_window.textwin_service_cursor(1);

    std::array<uint8_t, kViewportBytes> viewport {};
    put_word(viewport, 0, view.left);
    put_word(viewport, 2, view.top);
    put_word(viewport, 4, view.right);
    put_word(viewport, 6, view.bottom);
    put_word(viewport, 8, view.clip ? 1 : 0);
    std::array<uint8_t, kPaletteBytes> palette_record {};
    palette_record[0] = static_cast<uint8_t>(palette.size());
    std::copy(palette.begin(), palette.end(), palette_record.begin() + 1);
    const std::string screen_file = storage::slot_tag("TAVO$GR", slot) + ".$AV";
    // The writes run in order and stop at the first that fails; any failure falls through to
    // remove all three files.
    if (m_work_files.av_write(storage::slot_tag("VP", slot), viewport)
        && m_work_files.av_write(storage::slot_tag("PL", slot), palette_record)
        && m_work_files.write_file(screen_file, page_to_planes(m_device.pages()[0])))
        return;
    // Half a save, or an older screen under the new palette, must not come
    // back: the slot is left empty.
    for (const std::string& name : { storage::work_file_name(storage::slot_tag("VP", slot)),
             storage::work_file_name(storage::slot_tag("PL", slot)), screen_file })
        m_work_files.remove(name);
}

void ScreenState::screen_restore(char slot)
{
    if (!m_display.graphics_active)
        return;
    m_links->dialog_context_leave();
    m_window.textwin_service_cursor(1);
    std::array<uint8_t, kViewportBytes> viewport {};
    std::array<uint8_t, kPaletteBytes> palette_record {};
    // Both records must read back at full size, or nothing changes.
    if (m_work_files.av_read(storage::slot_tag("VP", slot), viewport) != viewport.size()
        || m_work_files.av_read(storage::slot_tag("PL", slot), palette_record) != palette_record.size())
        return;
    const std::string screen_file = storage::slot_tag("TAVO$GR", slot) + ".$AV";
    std::vector<uint8_t> planes(kScreenFileBytes);
    // A screen file cut short is not half shown.
    if (m_work_files.file_length(screen_file) != kScreenFileBytes
        || m_work_files.read_file(screen_file, planes) != kScreenFileBytes)
        return;

    // A viewport off the screen is damage: nothing is put back.
    if (!m_device.setviewport(word_at(viewport, 0), word_at(viewport, 2), word_at(viewport, 4),
            word_at(viewport, 6), word_at(viewport, 8) != 0))
        return;
    // As the library's palette record: an entry with its top bit set (-1)
    // leaves that colour alone.
    platform::Palette palette {};
    // The count byte at the record's front is not consulted; the entries after it are taken as
    // they stand.
    std::copy_n(palette_record.begin() + 1, palette.size(), palette.begin());
    m_device.setallpalette(palette);
    planes_to_page(planes, m_device.pages()[0]);
    m_device.page_replaced(0);
    // A saved screen comes back once; its viewport and palette stay.
    m_work_files.remove(screen_file);
}

// ---- the DOS text screen ----

void ScreenState::text_screen_save()
{
    // Only the first save counts until a restore clears m_saved.
    if (m_saved)
        return;
    m_links->mouse_hide();
    std::vector<uint8_t> cells;
    // Two bytes a cell, character then attribute, row by row; text_screen_restore reads them back
    // in the same order.
    cells.reserve(static_cast<std::size_t>(m_text_screen.columns() * m_text_screen.rows() * 2));
    for (int row = 0; row < m_text_screen.rows(); ++row) {
        for (int col = 0; col < m_text_screen.columns(); ++col) {
            cells.push_back(m_text_screen.character(col, row));
            cells.push_back(m_text_screen.attribute(col, row));
        }
    }
    // Without its file the screen cannot come back, but the cursor and
    // attribute still do.
    m_work_files.write_file(kTextScreenFileName, cells);
    const graphics::TextWindowState& state = m_window.state();
    m_saved_col = state.cursor_col;
    m_saved_row = state.cursor_row;
    m_saved = true;
    // In text mode the window is reset and cleared at once; under graphics it is not touched.
    if (!m_display.graphics_active) {
        m_window.textwin_reset();
        m_window.textwin_clear();
    }
}

void ScreenState::text_screen_restore()
{
    if (!m_saved)
        return;
    // The text mode comes back whatever mode is in force.
    if (m_display.graphics_active)
        graphics_leave();
    m_links->mouse_hide();
    m_window.textwin_service_cursor(1);
    m_window.textwin_set_attribute(kPlainAttribute);
    m_window.textwin_reset();
    m_window.textwin_clear();

    const int columns = m_text_screen.columns();
    const int rows = m_text_screen.rows();
    std::vector<uint8_t> cells(static_cast<std::size_t>(columns * rows * 2));
    const std::size_t read = m_work_files.read_file(kTextScreenFileName, cells);
    int col = m_saved_col;
    int row = m_saved_row;
    // With no file at all, the cursor goes to the top left before the clamp below.
    if (read == 0) {
        col = 0;
        row = 0;
    }
    // A file cut short gives back only the cells it holds.
    for (std::size_t i = 0; i + 1 < read; i += 2) {
        const int cell = static_cast<int>(i / 2);
        m_text_screen.set_cell(cell % columns, cell / columns, cells[i], cells[i + 1]);
    }
    m_window.textwin_set_font(kTextFontSize);
    // The banner is written after the cells, so it covers rows 0 to 2 of the saved screen.
    write_banner();
    // The cursor is kept below the banner rows and above the last row, then made 1-based for
    // textwin_goto. Saved column 85, row 0 on an 80 by 25 screen becomes column 79, row 3, so goto
    // (80, 4).
    row = std::max(row, kBannerRows);
    col = std::clamp(col, 0, columns - 1);
    row = std::min(row, rows - 2);
    m_window.textwin_goto(col + 1, row + 1);
    // The file serves one restore only.
    m_work_files.remove(kTextScreenFileName);
    m_saved = false;
}

void ScreenState::write_banner()
{
    const int columns = m_text_screen.columns();
    // Rows 0 to 2 are blanked in the plain attribute; the two banner lines then go on rows 1 and
    // 2, cut at the screen width.
    for (int row = 0; row < kBannerRows; ++row) {
        for (int col = 0; col < columns; ++col)
            m_text_screen.set_cell(col, row, ' ', kPlainAttribute);
    }
    for (std::size_t line = 0; line < m_banner.size(); ++line) {
        const std::string& text = m_banner[line];
        const int row = kBannerFirstRow + static_cast<int>(line);
        for (int col = 0; col < columns && col < static_cast<int>(text.size()); ++col)
            m_text_screen.set_cell(
                col, row, static_cast<uint8_t>(text[static_cast<std::size_t>(col)]), kPlainAttribute);
    }
}

// ---- leaving graphics ----

void ScreenState::graphics_leave()
{
    m_window.textwin_service_cursor(1);
    m_links->clipboard_forget();
    // The clipboard and pacing are reset whether or not graphics is active; only the regions and
    // the graphics driver depend on it.
    m_links->mode_switch_pace(0);
    if (m_display.graphics_active) {
        m_links->regions_remove();
        m_device.restorecrtmode();
        m_device.closegraph();
    }
    // The display flags are cleared in every case, so a second call leaves the same state.
    m_display.drawing_enabled = false;
    m_display.graphics_active = false;
    m_window.textwin_set_enabled(1);
    m_display.graphics_bottom = graphics::kTextModeBottom;
}

void ScreenState::text_mode_return()
{
    // graphics_leave runs first, so text_screen_restore finds graphics already off and does not
    // leave it again.
    graphics_leave();
    m_window.textwin_set_font(kTextFontSize);
    m_window.textwin_reset();
    text_screen_restore();
}

// ---- the text window's state ----

void ScreenState::textwin_state_save()
{
    graphics::TextWindowRecord record {};
    m_window.textwin_save_state(record);
    m_work_files.av_write(kTextWindowTag, record);
}

void ScreenState::textwin_state_restore()
{
    graphics::TextWindowRecord record {};
    // A missing or short record leaves the window's state as it is.
    if (m_work_files.av_read(kTextWindowTag, record) == record.size())
        m_window.textwin_restore_state(record);
}

} // namespace tavo::interactive
