// The window front end: an SDL2 window showing the screen stretched to the
// 4:3 picture an EGA monitor showed, sharp (nearest neighbour) and
// resizable, full screen on Alt+Enter; keyboard and mouse mapped to BIOS
// codes and mouse-driver operations on the 640 x 350 screen; real time; the
// close button is Ctrl-Break.
#pragma once

#include <SDL.h>

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix_files.h"
#include "platform/posix_process.h"
#include "platform/real_clock.h"
#include "platform/scrollback_view.h"
#include "platform/sdl/sdl_audio_speaker.h"
#include "platform/sdl/window_picture.h"
#include "platform/services.h"
#include "platform/window_front_end.h"

namespace tavo::platform {

class SdlFrontEnd final : public WindowFrontEnd,
                          public RealClock,
                          public Keyboard,
                          public Mouse,
                          public Presentation {
public:
    // Null when no display can be opened; failure then says why.
    // text_painter draws text mode.
    static std::unique_ptr<SdlFrontEnd> open(TextPainter& text_painter, std::string* failure = nullptr);
    ~SdlFrontEnd() override;
    SdlFrontEnd(const SdlFrontEnd&) = delete;
    SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

    PlatformServices& services() override { return m_services; }
    SDL_Window* sdl_window() const { return m_window; }

    // What scrolled off the screen: the mouse wheel and Shift+PgUp /
    // Shift+PgDn show it above the live screen; the next other key or click
    // only brings the live screen back.
    void set_scrollback(const ScrollbackSource& source) override { m_scrollback_view.set_source(source); }
    const ScrollbackView& scrollback_view() const { return m_scrollback_view; }

    // Clock: waits on the window's events.
    void idle(int max_ms) override;

    bool key_waiting() override;
    int read_key() override;

    int reset() override;
    void show() override;
    void hide() override;
    void set_position(int x, int y) override;
    MouseState read() override;
    int press_count(int button) override;
    int release_count(int button) override;

    void show_graphics(GraphicsPixels pixels, const Palette& palette) override;
    void show_text(TextCells cells, bool blink_phase_on) override;
    void set_title(const std::string& file_name) override;

private:
    SdlFrontEnd(SDL_Window* window, TextPainter& text_painter);
    void pump_events();
    void handle(const SDL_Event& event);
    // The whole window again: bars and picture.
    void repaint();
    // Full screen on the desktop's resolution, the picture kept 4:3 between
    // black bars; back to the window on the second call.
    void toggle_full_screen();
    // Colour indices through a palette into the window: the part that
    // changed since the last picture.
    void paint(GraphicsPixels pixels, const Palette& palette);
    // The scrollback's events (sdl_scrollback_events.cpp): true when the
    // event was the view's and must not reach the program.
    bool handle_scrollback(const SDL_Event& event);
    void show_view();
    // Window coordinates to screen pixels.
    void map_to_screen(int wx, int wy, int& x, int& y) const;

    SDL_Window* m_window = nullptr;
    TextPainter& m_text_painter;
    WindowPicture m_picture;
    std::vector<uint8_t> m_text_pixels;
    // The live screen last shown, kept while the view looks back.
    std::vector<uint8_t> m_live;
    Palette m_live_palette {};
    std::vector<uint8_t> m_view;
    ScrollbackView m_scrollback_view;
    // Buttons whose press brought the live screen back: their release is
    // the view's too.
    int m_swallowed_buttons = 0;
    std::deque<int> m_keys;
    MouseState m_mouse;
    std::array<int, 2> m_presses {};
    std::array<int, 2> m_releases {};
    bool m_pointer_shown = false;
    // Whether the video driver can wait for events rather than poll.
    bool m_event_wait = true;

    SdlAudioSpeaker m_speaker;
    PosixFileSystem m_files;
    PosixLauncher m_launcher;
    PosixEnvironment m_environment;
    StdConsole m_console;
    PosixProcess m_process;
    PlatformServices m_services;
};

} // namespace tavo::platform
