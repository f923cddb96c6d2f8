// How start-up reaches the other subsystems. Each port is the small set of
// operations the program entry, the file loop and the stream pump need from
// one neighbour; the viewer holds one implementation of each.
#pragma once

#include <cstdint>
#include <string>

#include "core/shared_state.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "terminal/byte_sink.h"

namespace tavo::startup {

// What the screen shows now: the visible graphics page with its palette, or
// the text screen.
struct ScreenPicture {
    bool text_mode = true;
    platform::GraphicsPixels pixels;
    platform::Palette palette {};
    platform::TextCells cells;
    bool blink_phase_on = true;
    // Text mode: attribute bit 7 is a bright background (iCE colours).
    bool ice_colours = false;
    // The hardware cursor's cell in text mode, which the window draws.
    int cursor_col = 0;
    int cursor_row = 0;
};

// The screen's mode: graphics start-up and reset, the return to text mode
// and the DOS text screen saved under graphics.
class ScreenModePort {
public:
    virtual ~ScreenModePort() = default;
    virtual bool text_mode_start() = 0;
    virtual void text_lines_43_50() = 0;
    virtual void graphics_start() = 0;
    virtual void text_mode_return() = 0;
    virtual void text_screen_save() = 0;
    virtual void text_screen_restore() = 0;
    // The display reset of an abort: the graphics reset, or a cleared text
    // window in text mode.
    virtual void abort_reset() = 0;
};

// The text window with its cursor and blinking.
class TextWindowPort {
public:
    virtual ~TextWindowPort() = default;
    // Font 2 and the whole screen, for a file after the first in graphics.
    virtual void textwin_restart() = 0;
    virtual void textwin_clear() = 0;
    virtual void textwin_set_attribute(uint8_t attribute) = 0;
    virtual void textwin_clear_underline() = 0;
    virtual void textwin_service_cursor(bool hide) = 0;
    virtual bool textwin_enabled() = 0;
    virtual void blink_reset() = 0;
};

// What the file loop draws itself, and the picture the screen shows.
class PicturePort {
public:
    virtual ~PicturePort() = default;
    virtual void caption_show(const std::string& file_name) = 0;
    // Draws an icon file at (0, 0) in copy mode, not into the clipboard.
    virtual void icon_draw(platform::File& file) = 0;
    virtual ScreenPicture screen() = 0;
};

// The keyboard side of the terminal: key poll, abort check, idle work, key
// wait and the end-of-file wait.
class KeyPort {
public:
    virtual ~KeyPort() = default;
    virtual bool key_poll() = 0;
    virtual core::StreamState abort_check() = 0;
    // One pass of background work: the cursor service and the modal step.
    virtual void idle_service() = 0;
    virtual int32_t key_wait() = 0;
    virtual void end_of_file_wait() = 0;
};

// The byte dispatcher's controls besides its byte entry.
class TerminalPort {
public:
    virtual ~TerminalPort() = default;
    virtual terminal::ByteSink& byte_sink() = 0;
    virtual void dispatcher_line_start() = 0;
    virtual void cmdbuf_reset() = 0;
    // True when the command text got only its emergency size.
    virtual bool cmdbuf_emergency() = 0;
};

class MusicPort {
public:
    virtual ~MusicPort() = default;
    virtual void music_reset() = 0;
    virtual bool music_pending() = 0;
    virtual bool music_poll() = 0; // true when done or hushed
    virtual void music_play(const std::string& music) = 0;
};

class MousePort {
public:
    virtual ~MousePort() = default;
    // With track, regions follow the pointer. Answers the button bits (1
    // left, 2 right, 4 middle).
    virtual int mouse_poll(bool track) = 0;
    virtual void mouse_hide() = 0;
    virtual bool region_key(int32_t key) = 0; // true when a region took it
};

// The appended archive: fonts and the help and demo.
class ArchivePort {
public:
    virtual ~ArchivePort() = default;
    virtual void register_fonts() = 0;
    virtual void play_help() = 0;
};

class ScenePort {
public:
    virtual ~ScenePort() = default;
    virtual void scene_queue_run() = 0;
    virtual void scene_player_run() = 0;
};

} // namespace tavo::startup
