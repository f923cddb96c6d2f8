// Executes one complete ANSI control sequence that the dispatcher collected:
// the parameter bytes and the final byte after ESC "[" (or "]", "&", or a
// grave accent / 0xFA lead). It moves the text window's cursor, erases,
// inserts and deletes, sets colours, answers status requests (shown to the
// user: there is no host), switches RIP interpretation and hands music
// strings and RIP commands back to the dispatcher. A sequence it does not
// know is given back and appears as text.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/notices.h"
#include "core/shared_state.h"
#include "graphics/text_window.h"
#include "terminal/dispatcher.h"
#include "terminal/dispatcher_sinks.h"
#include "terminal/true_colour.h"

namespace tavo::terminal {

// Leaving graphics mode for the text screen (ESC "[" "1" "!").
class GraphicsLeaver {
public:
    virtual ~GraphicsLeaver() = default;
    virtual void leave_graphics() { }
};

// Reply texts.
inline constexpr std::string_view kRipscripVersionReply = "RIPSCRIP015450";
inline constexpr std::string_view kStatusReply = "\033[0n";

class AnsiHandler final : public AnsiExecutor {
public:
    // ANSI colour d (0..7) is PC colour kColourMap[d].
    static constexpr std::string_view kColourMap = "04261537";
    // At most this much of a rejected sequence is shown again.
    static constexpr std::size_t kMaxGiveBack = 80;

    AnsiHandler(Dispatcher& dispatcher, graphics::TextWindow& window, core::Settings& settings,
        core::DisplayState& display, core::Notices& notices);

    // Null members keep placeholders that do nothing.
    void connect(GraphicsStarter* graphics, GraphicsLeaver* leaver);
    // Where 24-bit colours find the palette; until set, the default one.
    void set_palette_source(PaletteSource& palette) { m_palette = &palette; }

    bool ansi_execute() override;
    void ansi_execute_string(std::string_view text) override;

    // The cursor position saved by "s", 1-based.
    int saved_column() const { return m_saved_column; }
    int saved_row() const { return m_saved_row; }
    // A line feed scrolled the window: the saved row follows the text.
    void window_scrolled_up();

private:
    bool execute(std::string_view text);
    void give_back(std::string_view text);
    void select_graphic_rendition(std::string_view text);
    void scrolling_region(std::string_view text);
    void rip_control(std::string_view text);
    bool set_mode(std::string_view text, int wrap_mode);
    bool true_colour(std::string_view text);

    Dispatcher& m_dispatcher;
    graphics::TextWindow& m_window;
    core::Settings& m_settings;
    core::DisplayState& m_display;
    core::Notices& m_notices;
    GraphicsStarter m_null_graphics;
    GraphicsLeaver m_null_leaver;
    GraphicsStarter* m_graphics = &m_null_graphics;
    GraphicsLeaver* m_leaver = &m_null_leaver;
    PaletteSource* m_palette = nullptr;
    int m_saved_column = 1;
    int m_saved_row = 1;
};

// The decimal number at the start of a text: leading spaces and a sign are
// taken, 0 when there is none; held to the 16-bit range.
int ansi_number(std::string_view text);
// The number at the start when the text starts with a digit, else 1.
int ansi_count(std::string_view text);

} // namespace tavo::terminal
