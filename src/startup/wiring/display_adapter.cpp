#include "startup/wiring/display_adapter.h"

#include <algorithm>
#include <vector>

namespace tavo::startup::wiring {

namespace {

    constexpr int kTextFontSize = 2; // 8 x 14 cells
    // Blinking text and the hardware cursor change phase about every quarter
    // second, as the EGA's every 16 frames.
    constexpr uint32_t kTextBlinkTicks = 5;

} // namespace

DisplayAdapter::DisplayAdapter(core::Settings& settings, core::RunState& run, core::DisplayState& display,
    platform::Clock& clock, platform::FileSystem& files)
    : m_display(display)
    , m_text_drawer(m_device, &files)
    , m_window(m_device.pages(), m_text_screen, display, settings, clock)
    , m_visual_page(m_device)
    , m_start(m_device, m_text_drawer, m_window, settings, run, display, clock)
    , m_window_painter(m_text_screen)
    , m_clock(clock)
{
    m_window.set_visual_page_control(m_visual_page);
}

bool DisplayAdapter::text_mode_start()
{
    return m_start.text_mode_start();
}

void DisplayAdapter::graphics_start()
{
    m_start.graphics_start();
}

// Stands in for leaving graphics until the screen-state code exists: no
// clipboard or mouse regions to forget.
void DisplayAdapter::graphics_leave()
{
    m_window.textwin_service_cursor(1);
    m_start.mode_switch_pace(0);
    if (m_display.graphics_active) {
        m_device.restorecrtmode();
        m_device.closegraph();
    }
    m_display.drawing_enabled = false;
    m_display.graphics_active = false;
    m_window.textwin_set_enabled(1);
    m_display.graphics_bottom = graphics::kTextModeBottom;
}

void DisplayAdapter::text_mode_return()
{
    graphics_leave();
    m_window.textwin_set_font(kTextFontSize);
    m_window.textwin_reset();
    text_screen_restore();
}

// The DOS screen is kept in memory here; the screen-state code keeps it in
// its work file.
void DisplayAdapter::text_screen_save()
{
    if (m_text_saved)
        return;
    const auto cells = m_text_screen.cells();
    std::copy(cells.begin(), cells.end(), m_saved_text.begin());
    m_text_saved = true;
    if (!m_display.graphics_active) {
        m_window.textwin_reset();
        m_window.textwin_clear();
    }
}

void DisplayAdapter::text_screen_restore()
{
    if (!m_text_saved)
        return;
    m_text_saved = false;
    if (m_display.graphics_active)
        return;
    for (int row = 0; row < graphics::TextScreen::kRows; ++row) {
        for (int col = 0; col < graphics::TextScreen::kColumns; ++col)
            m_text_screen.set_cell_value(
                col, row, m_saved_text[static_cast<size_t>(row * graphics::TextScreen::kColumns + col)]);
    }
}

void DisplayAdapter::textwin_restart()
{
    m_window.textwin_set_font(kTextFontSize);
    m_window.textwin_reset();
}

// The icon view: the picture at the top left in copy mode, not into the
// clipboard.
void DisplayAdapter::icon_draw(platform::File& file)
{
    if (m_icons)
        m_icons->icon_stream(file, 0, 0, 0, 0);
}

void DisplayAdapter::abort_reset()
{
    if (m_display.graphics_active)
        graphics_start();
    else
        m_window.textwin_clear();
}

ScreenPicture DisplayAdapter::screen()
{
    ScreenPicture picture;
    picture.text_mode = !m_display.graphics_active;
    if (picture.text_mode) {
        picture.cells = m_text_screen.cells();
        picture.palette = graphics::kDefaultPalette;
        picture.blink_phase_on = (m_clock.ticks() / kTextBlinkTicks) % 2 == 0;
        picture.ice_colours = m_text_screen.ice_colours();
        picture.cursor_col = m_text_screen.cursor_col();
        picture.cursor_row = m_text_screen.cursor_row();
    } else {
        picture.pixels = m_device.visible().pixels;
        picture.palette = m_device.getpalette();
    }
    return picture;
}

} // namespace tavo::startup::wiring
