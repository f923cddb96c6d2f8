/*
 * Gathers the run's screen parts and answers the start-up ports by forwarding to graphics
 * start-up, the text window and the screen state. The shared display state's graphics flag decides
 * both what abort_reset does and what screen() reports.
 */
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
    platform::Clock& clock, platform::FileSystem& files, storage::WorkFiles& work_files)
    : m_display(display)
    , m_text_drawer(m_device, &files)
    , m_window(m_device.pages(), m_text_screen, display, settings, clock)
    , m_visual_page(m_device)
    , m_start(m_device, m_text_drawer, m_window, settings, run, display, clock)
    , m_window_painter(m_text_screen)
    , m_clock(clock)
    , m_screen_state(m_device, m_window, m_text_screen, work_files, display)
{
    // Attached here rather than in the initializer list because m_visual_page is declared, and so
    // built, after m_window.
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

// After an abort, graphics mode is started again in full, while text mode only has its window
// cleared.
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
        // Five ticks per phase: ticks 0 to 4 give on, 5 to 9 off, and 10 to 14 on again.
        picture.blink_phase_on = (m_clock.ticks() / kTextBlinkTicks) % 2 == 0;
        picture.ice_colours = m_text_screen.ice_colours();
        picture.cursor_col = m_text_screen.cursor_col();
        picture.cursor_row = m_text_screen.cursor_row();
    } else {
        // Cells and cursor keep their defaults in graphics mode, and the palette is the device's
        // current one rather than the default.
        picture.pixels = m_device.visible().pixels;
        picture.palette = m_device.getpalette();
    }
    return picture;
}

} // namespace tavo::startup::wiring
