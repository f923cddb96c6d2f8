// The screen of a run: the graphics device with its two pages, the text
// drawer, the emulated text screen, the text window with its cursor and
// blinking, and graphics start-up, presented to start-up through its
// screen-mode, text-window and picture ports.
// Leaving graphics and the saved DOS text screen are the screen state's.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/shared_state.h"
#include "graphics/device/device.h"
#include "graphics/device/text/text_drawer.h"
#include "graphics/graphics_start.h"
#include "graphics/text_screen.h"
#include "graphics/text_window.h"
#include "interactive/icons_clipboard.h"
#include "interactive/screen_state.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "startup/subsystem_ports.h"
#include "startup/wiring/caption.h"
#include "storage/work_files.h"
#include "terminal/true_colour.h"

namespace tavo::startup::wiring {

// Blink page flipping shown through the device's visual page.
class DeviceVisualPage final : public graphics::VisualPageControl {
public:
    explicit DeviceVisualPage(graphics::Device& device)
        : m_device(device)
    {
    }
    void set_visual_page(int page) override { m_device.setvisualpage(page); }

private:
    graphics::Device& m_device;
};

// The window's text painter, which is made before the viewer: it draws like
// a snapshot until it is pointed at the painter of a text screen, whose
// hardware cursor it then shows too.
class ForwardingTextPainter final : public platform::TextPainter {
public:
    void forward_to(platform::TextPainter& target) { m_target = &target; }
    void paint(platform::TextCells cells, bool blink_phase_on, std::span<uint8_t> pixels) override
    {
        (m_target ? *m_target : m_snapshot).paint(cells, blink_phase_on, pixels);
    }

private:
    graphics::TextScreenPainter m_snapshot;
    platform::TextPainter* m_target = nullptr;
};

class DisplayAdapter final : public ScreenModePort,
                             public TextWindowPort,
                             public PicturePort,
                             public terminal::PaletteSource {
public:
    DisplayAdapter(core::Settings& settings, core::RunState& run, core::DisplayState& display,
        platform::Clock& clock, platform::FileSystem& files, storage::WorkFiles& work_files);
    DisplayAdapter(const DisplayAdapter&) = delete;
    DisplayAdapter& operator=(const DisplayAdapter&) = delete;

    graphics::Device& device() { return m_device; }
    graphics::TextDrawer& text_drawer() { return m_text_drawer; }
    graphics::TextScreen& text_screen() { return m_text_screen; }
    graphics::TextWindow& text_window() { return m_window; }
    graphics::GraphicsStart& start() { return m_start; }
    interactive::ScreenState& screen_state() { return m_screen_state; }
    // Paints the text screen with its hardware cursor.
    platform::TextPainter& window_text_painter() { return m_window_painter; }

    void set_caption(Caption& caption) { m_caption = &caption; }
    // The icon view draws through the icons, which are made after the
    // display.
    void set_icons(interactive::IconsClipboard& icons) { m_icons = &icons; }
    // Switches graphics off; the text window then writes the text screen.
    void graphics_leave() { m_screen_state.graphics_leave(); }

    // ScreenModePort
    bool text_mode_start() override;
    void text_lines_43_50() override { }
    void graphics_start() override;
    void text_mode_return() override { m_screen_state.text_mode_return(); }
    void text_screen_save() override { m_screen_state.text_screen_save(); }
    void text_screen_restore() override { m_screen_state.text_screen_restore(); }
    void abort_reset() override;

    // TextWindowPort
    void textwin_restart() override;
    void textwin_clear() override { m_window.textwin_clear(); }
    void textwin_set_attribute(uint8_t attribute) override { m_window.textwin_set_attribute(attribute); }
    void textwin_clear_underline() override { m_window.textwin_set_underline(false); }
    void textwin_service_cursor(bool hide) override { m_window.textwin_service_cursor(hide ? 1 : 0); }
    bool textwin_enabled() override { return m_window.state().enabled != 0; }
    void blink_reset() override { m_window.blink_reset(); }

    // PicturePort
    void caption_show(const std::string& file_name) override
    {
        if (m_caption)
            m_caption->caption_draw(file_name);
    }
    void icon_draw(platform::File& file) override;
    ScreenPicture screen() override;

    // terminal::PaletteSource
    platform::Palette current_palette() override
    {
        return m_display.graphics_active ? m_device.getpalette() : graphics::kDefaultPalette;
    }

private:
    core::DisplayState& m_display;
    graphics::Device m_device;
    graphics::TextDrawer m_text_drawer;
    graphics::TextScreen m_text_screen;
    graphics::TextWindow m_window;
    DeviceVisualPage m_visual_page;
    graphics::GraphicsStart m_start;
    graphics::TextScreenPainter m_window_painter;
    platform::Clock& m_clock;
    Caption* m_caption = nullptr;
    interactive::IconsClipboard* m_icons = nullptr;
    interactive::ScreenState m_screen_state;
};

} // namespace tavo::startup::wiring
