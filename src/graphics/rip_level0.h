// The RIP command interpreter's entry and its level-0 commands.
//
// Every complete RIP command the byte dispatcher collects comes to
// rip_execute, which splits off the level, starts graphics on the first
// command, hands level-1 and level-9 commands on and carries out the level-0
// commands itself: drawing primitives, colours and styles, the graphics
// viewport, the text window, text output, reset and "no more".
//
// Parameters are two-digit MegaNums; a command whose parameters do not decode
// is dropped without a word, as is one whose gate is closed: D, drawing only
// while the graphics viewport is usable; T, text window commands only while
// the text window is not disabled.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/notices.h"
#include "core/shared_state.h"
#include "graphics/rip_params.h"
#include "platform/platform.h"

namespace tavo::graphics {

class Device;
class GraphicsStart;
class RipFonts;
class TextDrawer;
class TextWindow;

// The commands of levels 1 and 9 (mouse regions, buttons, icons, queries)
// live with the interactive parts. The base ignores them until those exist.
class RipUpperLevels {
public:
    virtual ~RipUpperLevels() = default;
    virtual void rip_level1(char /*letter*/, std::string_view /*params*/) { }
    virtual void rip_level9(char /*letter*/, std::string_view /*params*/) { }
};

// What level 0 needs from outside the graphics library. The base does
// nothing: no abort, no music.
class RipLevel0Links {
public:
    virtual ~RipLevel0Links() = default;
    // After the slow fills: a key may stop the stream. Answers stream_state.
    virtual core::StreamState abort_check() { return core::StreamState::playing; }
    // Empties the dispatcher's command text.
    virtual void cmdbuf_reset() { }
    virtual void play_music(std::string_view) { }
    // Whether the program's memory is still sound after a flood fill. The
    // device's fill works in storage of its own with every index checked,
    // so it cannot damage memory and the base answers true.
    virtual bool memory_intact() { return true; }
};

inline constexpr uint32_t kRipQuietTicks = 18;
inline constexpr std::string_view kBadFillMusic = "T120O1MNL8GEGC";
inline constexpr std::string_view kBadFillNotice
    = "WARNING!  RIP scene contains a bad floodfill.  TAVO is now unstable!!";
inline constexpr int kBadFillNoticeLength = 75;
inline constexpr int kBezierMaxSegments = 128;

class RipLevel0 {
public:
    RipLevel0(Device& device, TextDrawer& text, RipFonts& fonts, TextWindow& window, GraphicsStart& start,
        core::Settings& settings, core::DisplayState& display, platform::Clock& clock,
        core::Notices& notices);
    RipLevel0(const RipLevel0&) = delete;
    RipLevel0& operator=(const RipLevel0&) = delete;

    // Until set, silent placeholders stand in.
    void set_links(RipLevel0Links& links) { m_links = &links; }
    void set_upper_levels(RipUpperLevels& upper) { m_upper = &upper; }
    void set_text_expander(RipTextExpander* expander) { m_expander = expander; }

    // One complete command: the text after its "|".
    void rip_execute(std::string_view command);

    // The parameters of the command last run.
    const RipParams& rip_params() const { return m_params; }

private:
    void execute_level0(char letter, std::string_view params);

    // Commands with more than a line of work.
    void text_window_command(std::string_view params);
    void viewport_command(std::string_view params);
    void erase_to_end_of_line();
    void palette_command(std::string_view params);
    void fill_pattern_command(std::string_view params);
    void polygon_command(char letter, std::string_view params);
    void bezier_command(std::string_view params);
    void flood_fill_command(std::string_view params);
    void reset_command();
    void text_command(std::string_view params);
    void text_at_command(std::string_view params);

    bool parse(std::string_view params, int count) { return parse_params(params, count, m_params); }
    bool drawing() const { return m_display.drawing_enabled; }
    bool text_window_open() const;

    Device& m_device;
    TextDrawer& m_text;
    RipFonts& m_fonts;
    TextWindow& m_window;
    GraphicsStart& m_start;
    core::Settings& m_settings;
    core::DisplayState& m_display;
    platform::Clock& m_clock;
    core::Notices& m_notices;

    RipLevel0Links m_no_links;
    RipUpperLevels m_no_upper;
    RipLevel0Links* m_links = &m_no_links;
    RipUpperLevels* m_upper = &m_no_upper;
    RipTextExpander* m_expander = nullptr;

    RipParams m_params {};
};

} // namespace tavo::graphics
