// The services the viewer needs from the machine it runs on. The core reaches
// the clock, keyboard, mouse, speaker, screen, files and program launch only
// through these interfaces; the window and headless front ends implement them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/calendar.h"

namespace tavo::platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;
inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;

// BIOS ticks: 1,193,182 / 65,536 per second.
inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;

class Clock {
public:
    virtual ~Clock() = default;
    // BIOS ticks since program start.
    virtual uint32_t ticks() = 0;
    virtual uint64_t milliseconds() = 0;
    // A finer reading of the same time line, for speakers that place tones
    // between milliseconds and for the music's fine clock. Clocks that can
    // tell better than a millisecond override it.
    virtual uint64_t microseconds() { return milliseconds() * 1000; }
    // Give time away while the program waits. The window front end sleeps on
    // its event queue for at most max_ms; the headless one advances its
    // virtual clock instead.
    virtual void idle(int max_ms) = 0;
    // Time the original machine spent working rather than waiting. A real
    // clock has moved by it already; the virtual one moves now, so that work
    // repeated without end (a scene that queues itself) still reaches a time
    // limit at a bounded cost.
    virtual void spend(int /*ms*/) { }
    // The local date and time. Clocks without a calendar of their own show
    // the fixed default date, so that runs on them repeat.
    virtual LocalTime local_time() { return civil_from_seconds(kDefaultDateSeconds); }
};

class Keyboard {
public:
    virtual ~Keyboard() = default;
    virtual bool key_waiting() = 0;
    // ASCII code, or scan code x 256 for an extended key; 0 when none waits.
    virtual int read_key() = 0;
    // Brackets a wait in which the program blocks until a key comes. The
    // headless front end answers such a wait with Enter one virtual second
    // later once its scripted input is used up; polls between stream bytes
    // never get that answer.
    virtual void key_wait_begin() { }
    virtual void key_wait_end() { }
    // True when the key last read was that headless answer rather than a
    // key somebody pressed: it moves the run on and must not press buttons.
    virtual bool last_key_unattended() const { return false; }
};

struct MouseState {
    int x = 0;
    int y = 0;
    int buttons = 0; // bit 0 left, bit 1 right
};

// The operations of the PC mouse driver, in screen pixels.
class Mouse {
public:
    virtual ~Mouse() = default;
    // Number of buttons, 0 when there is no mouse.
    virtual int reset() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void set_position(int x, int y) = 0;
    virtual MouseState read() = 0;
    // Presses or releases of a button (0 left, 1 right) since the last query;
    // reading clears the count.
    virtual int press_count(int button) = 0;
    virtual int release_count(int button) = 0;
};

class Speaker {
public:
    virtual ~Speaker() = default;
    // The timer divisor's pitch: 1,193,182 / (1,193,182 / freq_hz).
    virtual void tone_on(int freq_hz) = 0;
    virtual void tone_off() = 0;
};

using Palette = std::array<uint8_t, 16>; // EGA colour values 0-63
using GraphicsPixels = std::span<const uint8_t>; // 640 x 350 colour indices
using TextCells = std::span<const uint16_t>; // 80 x 25 char | attribute << 8

// Draws an 80 x 25 text screen into 640 x 350 colour indices as the EGA
// shows it (8 x 14 cells, the text palette being the default one).
class TextPainter {
public:
    virtual ~TextPainter() = default;
    virtual void paint(TextCells cells, bool blink_phase_on, std::span<uint8_t> pixels) = 0;
};

class Presentation {
public:
    virtual ~Presentation() = default;
    virtual void show_graphics(GraphicsPixels pixels, const Palette& palette) = 0;
    virtual void show_text(TextCells cells, bool blink_phase_on) = 0;
    virtual void set_title(const std::string& file_name) = 0;
};

// RGB of an EGA colour value: bits 0-2 blue, green, red at 0xAA, bits 3-5
// the same at 0x55.
struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb ega_rgb(int value)
{
    auto channel = [value](int high_bit, int low_bit) {
        return static_cast<uint8_t>(((value >> high_bit) & 1) * 0xAA + ((value >> low_bit) & 1) * 0x55);
    };
    return Rgb { channel(2, 5), channel(1, 4), channel(0, 3) };
}

class Launcher {
public:
    virtual ~Launcher() = default;
    // Runs a program found along the search path with an argument vector, never
    // through a shell. Answers the exit status, or -1 when it could not start.
    virtual int run(const std::vector<std::string>& argv) = 0;
    // Replaces this program; returns only on failure.
    virtual void replace(const std::vector<std::string>& argv) = 0;
};

} // namespace tavo::platform
