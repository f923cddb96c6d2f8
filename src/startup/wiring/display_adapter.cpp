#include "startup/wiring/display_adapter.h"

#include <algorithm>
#include <vector>

namespace tavo::startup::wiring {

namespace {

    constexpr int16_t kTextModeGraphicsBottom = 10000;
    constexpr int kGraphicsFontSize = 0; // 8 x 8 cells after a reset in graphics
    constexpr int kTextFontSize = 2; // 8 x 14 cells
    constexpr uint8_t kResetAttribute = 15;
    constexpr uint8_t kStartAttribute = 7;

    // The largest image record: 350 rows of four planes of 80 bytes, after
    // the two size words. An icon file longer than that is read only so far.
    constexpr size_t kMaxImageBytes = 4 + static_cast<size_t>(graphics::kHeight) * 4 * (graphics::kWidth / 8);

} // namespace

DisplayAdapter::DisplayAdapter(core::Settings& settings, core::DisplayState& display, platform::Clock& clock,
    platform::FileSystem& files)
    : m_settings(settings)
    , m_display(display)
    , m_text_drawer(m_device, &files)
    , m_window(m_device.pages(), m_text_screen, display, settings, clock)
    , m_visual_page(m_device)
{
    m_window.set_visual_page_control(m_visual_page);
}

bool DisplayAdapter::text_mode_start()
{
    // The emulated screen is always in a usable 80 x 25 colour text mode.
    m_window.textwin_tab_stops(-1);
    m_window.textwin_set_font(kTextFontSize);
    m_window.textwin_reset();
    return true;
}

// Stands in for the graphics start-up and reset until it exists: the steps
// of the reset that the device and the text window carry out, without mode
// switch pacing, mouse regions, button style, clipboard or dialogs.
void DisplayAdapter::graphics_start()
{
    m_display.floodfill_enabled = true;
    m_display.reset_requested = false;
    m_window.textwin_service_cursor(1);
    text_screen_save();
    m_window.blink_reset();
    m_display.graphics_bottom = 0;

    const bool fresh = !m_display.graphics_active;
    if (fresh) {
        m_device.initgraph();
        m_text_drawer.set_font_dir(m_settings.font_dir);
    } else {
        m_device.setbkcolor(0);
        m_device.setviewport(0, 0, graphics::kMaxX, graphics::kMaxY, true);
        m_device.clearviewport();
    }
    m_display.screen_max_x = static_cast<int16_t>(m_device.getmaxx());
    m_display.screen_max_y = static_cast<int16_t>(m_device.getmaxy());
    m_display.graphics_bottom = m_display.screen_max_y;

    m_device.graphdefaults();
    m_device.setactivepage(0);
    m_text_drawer.settextjustify(graphics::kLeftText, graphics::kTopText);
    m_text_drawer.settextstyle(graphics::kDefaultFont, graphics::kHorizDir, 1);
    m_device.setvisualpage(0);
    m_display.rip_write_mode = 0;
    m_device.setwritemode(0);
    m_display.graphics_active = true;
    m_display.drawing_enabled = true;

    const bool cursor_was_suppressed = m_display.cursor_suppressed;
    m_display.cursor_suppressed = true;
    m_window.textwin_service_cursor(1);
    m_window.textwin_set_font(fresh ? kTextFontSize : kGraphicsFontSize);
    m_window.textwin_set_attribute(fresh ? kStartAttribute : kResetAttribute);
    m_window.textwin_reset();
    m_window.textwin_tab_stops(-1);
    m_display.cursor_suppressed = cursor_was_suppressed;

    const graphics::ViewSettings view = m_device.getviewsettings();
    m_device.setviewport(view.left, view.top, view.right,
        std::min(view.bottom, static_cast<int>(m_display.graphics_bottom)), view.clip);
}

// Stands in for leaving graphics until the screen-state code exists: no
// mode switch pacing, clipboard or mouse regions to forget.
void DisplayAdapter::graphics_leave()
{
    m_window.textwin_service_cursor(1);
    if (m_display.graphics_active) {
        m_device.restorecrtmode();
        m_device.closegraph();
    }
    m_display.drawing_enabled = false;
    m_display.graphics_active = false;
    m_window.textwin_set_enabled(1);
    m_display.graphics_bottom = kTextModeGraphicsBottom;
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

// Stands in for the icon view: the image record at the top left in copy
// mode, without the clipboard.
void DisplayAdapter::icon_draw(platform::File& file)
{
    std::vector<uint8_t> image(kMaxImageBytes);
    const long count = file.read(image);
    if (count <= 0)
        return;
    image.resize(static_cast<size_t>(count));
    m_device.putimage(0, 0, image, graphics::PutOp::copy);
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
    } else {
        picture.pixels = m_device.visible().pixels;
        picture.palette = m_device.getpalette();
    }
    return picture;
}

} // namespace tavo::startup::wiring
