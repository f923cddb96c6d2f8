// Graphics start-up and the full RIP reset.
//
// The program begins in text mode and switches to the 640 x 350 x 16 graphics
// mode when RIP output needs it. One routine, graphics_start, both switches
// graphics on and resets a screen that is already in graphics: the RIP reset
// command, the abort check after slow fills, each file shown while graphics
// is on and a reset asked for by a clicked mouse region all come here.
// text_mode_start makes sure a usable text mode is set when the program
// begins.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/notices.h"
#include "core/shared_state.h"
#include "platform/platform.h"

namespace tavo::graphics {

class Device;
class TextDrawer;
class TextWindow;

// What a graphics start needs from the parts outside the graphics library:
// dialogs, mouse regions, buttons, the clipboard, the saved DOS screen and the
// byte dispatcher. Every operation of the base does nothing, so the start
// works before those parts exist and a test overrides only what it watches.
class GraphicsStartLinks {
public:
    virtual ~GraphicsStartLinks() = default;

    // The video BIOS's text mode: 2, 3, 7 and 64 are usable. The emulated
    // screen is always in mode 3.
    virtual int video_mode() { return 3; }
    virtual void set_video_mode(int) { }
    // Registers the graphics driver held in the program; negative when it
    // cannot be had. The software device is built in, so the base answers 0;
    // a front end that cannot show graphics answers negative.
    virtual int registerfarbgidriver() { return 0; }

    // Start-of-line state, colour 7, empty command text.
    virtual void dispatcher_line_start() { }
    // Shows a text in the text window through the byte dispatcher.
    virtual void dispatch_string(std::string_view) { }

    virtual void modal_cancel() { }
    virtual void clipboard_forget() { }
    virtual void dialog_context(int) { }
    virtual void regions_kill(int) { }
    virtual void dialog_result_clear() { }
    virtual void button_style_clear() { }
    // May change Settings::mouse_state (no mouse found).
    virtual void mouse_init() { }

    // The DOS text screen: saved once before graphics covers it, put back
    // when graphics cannot start.
    virtual void text_screen_save() { }
    virtual void text_screen_restore() { }
};

inline constexpr int kModeSwitchPaceTicks = 18;
inline constexpr int16_t kTextModeBottom = 10000;
inline constexpr std::string_view kResetNotice = "$RESET$";
inline constexpr int kResetNoticeLength = 7;
inline constexpr std::string_view kGraphicsFailedText = "\r\nUnable to switch to EGA 640x350x16 mode.";

class GraphicsStart {
public:
    GraphicsStart(Device& device, TextDrawer& text, TextWindow& window, core::Settings& settings,
        core::RunState& run, core::DisplayState& display, platform::Clock& clock);
    GraphicsStart(const GraphicsStart&) = delete;
    GraphicsStart& operator=(const GraphicsStart&) = delete;

    // Until set, the silent base stands in.
    void set_links(GraphicsStartLinks& links) { m_links = &links; }
    // A clicked region asked for the reset: the notice asks the user first.
    void set_notices(core::Notices& notices) { m_notices = &notices; }

    // Once, first thing at program start. False when no usable text mode
    // could be set.
    bool text_mode_start();

    // Switches graphics on, or resets a screen already in graphics. Callers
    // read DisplayState::graphics_active afterwards. When graphics cannot
    // start, RIP is switched off and the program goes on as a text terminal.
    void graphics_start();

    // Called with 1 before every switch to graphics and 0 before every
    // return to text mode: two switches are at least 18 ticks apart. The wait
    // gives its time to the clock's idle, so a virtual clock only moves on.
    void mode_switch_pace(int mode);

    bool driver_registered() const { return m_driver_registered; }
    int last_mode() const { return m_last_mode; }
    uint32_t next_switch_ticks() const { return m_next_switch_ticks; }

private:
    void start_failed();

    Device& m_device;
    TextDrawer& m_text;
    TextWindow& m_window;
    core::Settings& m_settings;
    core::RunState& m_run;
    core::DisplayState& m_display;
    platform::Clock& m_clock;

    GraphicsStartLinks m_no_links;
    GraphicsStartLinks* m_links = &m_no_links;
    core::Notices m_no_notices;
    core::Notices* m_notices = &m_no_notices;

    bool m_driver_registered = false;
    int m_last_mode = 0; // 0 text, 1 graphics
    uint32_t m_next_switch_ticks = 0;
};

} // namespace tavo::graphics
