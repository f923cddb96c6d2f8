#include "graphics/graphics_start.h"

#include <algorithm>

#include "graphics/device/device.h"
#include "graphics/device/text/text_drawer.h"
#include "graphics/text_window.h"

namespace tavo::graphics {

namespace {

    constexpr int kColourTextMode = 3;
    constexpr int kFreshFontSize = 2; // 8 x 14 cells, as the text screen had
    constexpr uint8_t kFreshAttribute = 7;
    constexpr int kResetFontSize = 0; // 8 x 8 cells
    constexpr uint8_t kResetAttribute = 15;
    constexpr int kTextFontSize = 2;
    constexpr int kGraphicsMode = 1;
    // How long one wait slice of the mode-switch pacing gives away.
    constexpr int kPaceSliceMs = 55;

    bool usable_text_mode(int mode)
    {
        return mode == 2 || mode == 3 || mode == 7 || mode == 64;
    }

} // namespace

GraphicsStart::GraphicsStart(Device& device, TextDrawer& text, TextWindow& window, core::Settings& settings,
    core::RunState& run, core::DisplayState& display, platform::Clock& clock)
    : m_device(device)
    , m_text(text)
    , m_window(window)
    , m_settings(settings)
    , m_run(run)
    , m_display(display)
    , m_clock(clock)
{
}

bool GraphicsStart::text_mode_start()
{
    if (!usable_text_mode(m_links->video_mode())) {
        m_links->set_video_mode(kColourTextMode);
        if (!usable_text_mode(m_links->video_mode()))
            return false;
    }
    m_window.textwin_tab_stops(-1);
    // In text mode the font size only reads the text screen's geometry.
    m_window.textwin_set_font(kTextFontSize);
    return true;
}

void GraphicsStart::mode_switch_pace(int mode)
{
    if (mode == m_last_mode)
        return;
    // Tick counts wrap after 2^32 ticks; compare by difference.
    while (static_cast<int32_t>(m_clock.ticks() - m_next_switch_ticks) < 0)
        m_clock.idle(kPaceSliceMs);
    m_next_switch_ticks = m_clock.ticks() + kModeSwitchPaceTicks;
    m_last_mode = mode;
}

void GraphicsStart::graphics_start()
{
    m_display.floodfill_enabled = true;

    if (m_display.reset_requested) {
        m_display.reset_requested = false;
        if (m_run.abort_requested) {
            m_links->dispatcher_line_start();
        } else {
            // The notice asks first; its answer brings the reset back here.
            m_notices->notice_box(kResetNotice, kResetNoticeLength);
            return;
        }
    }

    m_links->modal_cancel();
    m_links->clipboard_forget();
    m_links->dialog_context(0);
    m_window.textwin_service_cursor(1);
    m_links->regions_kill(0);
    m_links->text_screen_save();
    m_window.blink_reset();
    m_links->dialog_result_clear();
    m_display.graphics_bottom = 0;

    mode_switch_pace(kGraphicsMode);

    const bool fresh = !m_display.graphics_active;
    if (fresh) {
        if (!m_driver_registered) {
            if (m_links->registerfarbgidriver() < 0) {
                start_failed();
                return;
            }
            m_driver_registered = true;
        }
        m_text.set_font_dir(m_settings.font_dir);
        m_device.initgraph();
        if (m_device.graphresult() < 0) {
            start_failed();
            return;
        }
    } else {
        m_window.textwin_service_cursor(1);
        m_device.setbkcolor(0);
        m_device.setviewport(0, 0, kMaxX, kMaxY, true);
        m_device.clearviewport();
    }

    m_display.screen_max_x = static_cast<int16_t>(m_device.getmaxx());
    m_display.screen_max_y = static_cast<int16_t>(m_device.getmaxy());
    if (m_display.graphics_bottom <= 0 || m_display.graphics_bottom > m_display.screen_max_y)
        m_display.graphics_bottom = m_display.screen_max_y;

    // The device's defaults leave the text settings alone: they are reset
    // here.
    m_device.graphdefaults();
    m_device.setactivepage(0);
    m_text.text_defaults();
    m_text.settextjustify(kLeftText, kTopText);
    m_text.settextstyle(kDefaultFont, kHorizDir, 1);
    m_device.setvisualpage(0);
    m_display.rip_write_mode = 0;
    m_device.setwritemode(0);
    m_display.graphics_active = true;
    m_display.drawing_enabled = true;

    m_links->button_style_clear();

    const bool cursor_was_suppressed = m_display.cursor_suppressed;
    m_display.cursor_suppressed = true;
    m_window.textwin_service_cursor(1);
    m_window.textwin_set_font(fresh ? kFreshFontSize : kResetFontSize);
    m_window.textwin_set_attribute(fresh ? kFreshAttribute : kResetAttribute);
    m_window.textwin_reset();
    m_window.textwin_tab_stops(-1);
    m_display.cursor_suppressed = cursor_was_suppressed;

    const ViewSettings view = m_device.getviewsettings();
    m_device.setviewport(
        view.left, view.top, view.right, std::min<int>(view.bottom, m_display.graphics_bottom), view.clip);

    if (m_settings.mouse_state == 0 || m_settings.mouse_state == 1) {
        m_links->mouse_init();
        if (m_settings.mouse_state == 1)
            m_settings.mouse_state = 2;
    }
}

// Without graphics the program goes on as a text-only terminal: RIP commands
// are no longer recognised and the DOS screen comes back.
void GraphicsStart::start_failed()
{
    m_settings.rip_enabled = 0;
    m_display.drawing_enabled = false;
    m_display.graphics_active = false;
    // The reset cleared the bottom row limit; the text screen has none.
    m_display.graphics_bottom = kTextModeBottom;
    m_links->text_screen_restore();
    m_window.textwin_set_enabled(1);
    m_links->dispatch_string(kGraphicsFailedText);
}

} // namespace tavo::graphics
