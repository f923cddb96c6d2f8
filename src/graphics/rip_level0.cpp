/*
 * Carries out one RIP command text at a time. rip_execute splits the text with split_rip_command,
 * starts graphics and sets the quiet deadline as needed, then runs level 0 itself through
 * execute_level0 and hands levels 1 and 9 to the upper-level handler. Each level-0 command decodes
 * its parameters into m_params, which rip_params() shows afterwards, and then calls the device,
 * text window, text drawer or fonts. Commands marked slow end with the links' abort check, and a
 * flood fill that reports damaged memory switches fills off through the shared display state.
 */
#include "graphics/rip_level0.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "graphics/device/device.h"
#include "graphics/device/text/text_drawer.h"
#include "graphics/graphics_start.h"
#include "graphics/rip_fonts.h"
#include "graphics/text_window.h"

namespace tavo::graphics {

namespace {

    // Letters outside '#' to 'w' in ASCII order are dropped before the switch; '*', '#' and '@'
    // all fall inside that range.
    constexpr char kFirstLetter = '#';
    constexpr char kLastLetter = 'w';
    // Text window sizes 0-4 are taken; a larger size decoded by "w" leaves the window's font as it
    // was.
    constexpr int kLargestFontSize = 4;
    constexpr int kPaletteEntries = 16;
    // An "s" command carries these eight rows and then the fill colour, nine parameters in all.
    constexpr int kPatternRows = 8;

    // 32-bit two's-complement arithmetic, as the curve was computed: the
    // products wrap instead of overflowing.
    int32_t wrap_mul(int32_t a, int32_t b)
    {
        // Unsigned arithmetic wraps modulo 2^32 by the language rules and the cast back reads the
        // low 32 bits as signed, so 65536 * 65536 gives 0 instead of signed overflow.
        return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
    }
    int32_t wrap_add(int32_t a, int32_t b)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    }
    // Keeps the low 16 bits as a signed value, so 40000 becomes -25536 and 70000 becomes 4464.
    int16_t to16(int value)
    {
        return static_cast<int16_t>(static_cast<uint16_t>(value));
    }

    // Copies at most count points and never reads past the list, so a caller can leave off the
    // closing point that parse_point_list repeats at the end.
    std::vector<Point> to_points(const std::vector<RipPoint>& points, size_t count)
    {
        std::vector<Point> out;
        out.reserve(count);
        for (size_t i = 0; i < count && i < points.size(); ++i)
            out.push_back(Point { points[i].x, points[i].y });
        return out;
    }

} // namespace

RipLevel0::RipLevel0(Device& device, TextDrawer& text, RipFonts& fonts, TextWindow& window,
    GraphicsStart& start, core::Settings& settings, core::DisplayState& display, platform::Clock& clock,
    core::Notices& notices)
    : m_device(device)
    , m_text(text)
    , m_fonts(fonts)
    , m_window(window)
    , m_start(start)
    , m_settings(settings)
    , m_display(display)
    , m_clock(clock)
    , m_notices(notices)
{
}

bool RipLevel0::text_window_open() const
{
    return m_window.state().enabled != 0;
}

void RipLevel0::rip_execute(std::string_view command)
{
    // A text of level digits only gives no command and is dropped with no other effect.
    const std::optional<RipCommand> split = split_rip_command(command);
    if (!split)
        return;
    char letter = split->letter;
    const std::string_view params = split->params;

    // Text stripped of its "@" by a host arrives as "#" with its parameters.
    if (m_settings.anti_stripping && split->level == 0 && letter == '#' && !params.empty())
        letter = '@';

    // Reset starts graphics itself in reset_command and "#" draws nothing, so those two are the
    // letters that skip this start.
    if (letter != '*' && letter != '#' && !m_display.graphics_active)
        m_start.graphics_start();

    // Every command but "#" pushes the quiet deadline kRipQuietTicks ticks past the current clock;
    // "#" instead clears it in execute_level0.
    if (letter != '#') {
        m_display.rip_quiet_until = m_clock.ticks() + kRipQuietTicks;
        m_window.blink_reset();
    }

    // For a text that held only a level, graphics may already have started and the deadline moved;
    // nothing more is done for it.
    if (letter == '\0')
        return;
    m_window.textwin_service_cursor(1);
    // A leading 0 is level 10, so it falls to default with levels 2-8 and is ignored; with no
    // leading digit the level is 0.
    switch (split->level) {
    case 0:
        execute_level0(letter, params);
        break;
    case 1:
        m_upper->rip_level1(letter, params);
        break;
    case 9:
        m_upper->rip_level9(letter, params);
        break;
    default:
        break;
    }
}

void RipLevel0::execute_level0(char letter, std::string_view params)
{
    if (letter < kFirstLetter || letter > kLastLetter)
        return;
    RipParams& p = m_params;
    // Set for the palette, bar and fills whether or not the command ran, so a dropped one still
    // gets the abort check.
    bool slow = false;
    switch (letter) {
    case 'w':
        text_window_command(params);
        break;
    case 'v':
        viewport_command(params);
        break;
    case '*':
        reset_command();
        break;
    case 'e':
        if (text_window_open())
            m_window.textwin_clear();
        break;
    case 'E':
        if (drawing())
            m_device.clearviewport();
        break;
    case 'g':
        // RIP cells count from 0 and the window from 1, so "0000" moves to cell 1,1.
        if (parse(params, 2) && text_window_open())
            m_window.textwin_goto_rip(p[0] + 1, p[1] + 1);
        break;
    case 'H':
        if (text_window_open())
            m_window.textwin_goto(1, 1);
        break;
    case '>':
        if (text_window_open())
            erase_to_end_of_line();
        break;
    case 'c':
        if (parse(params, 1))
            m_device.setcolor(p[0]);
        break;
    case 'Q':
        palette_command(params);
        slow = true;
        break;
    case 'a':
        if (parse(params, 2))
            m_device.setpalette(p[0], p[1]);
        break;
    case 'W':
        if (parse(params, 1)) {
            // The write mode is kept in the shared display state as well as set on the device.
            m_display.rip_write_mode = p[0];
            m_device.setwritemode(p[0]);
        }
        break;
    case 'm':
        if (parse(params, 2))
            m_device.moveto(p[0], p[1]);
        break;
    case 'T':
        if (drawing())
            text_command(params);
        break;
    case '@':
        if (drawing())
            text_at_command(params);
        break;
    case 'Y':
        // Four parameters are decoded, so the size must be two full digits even though only three
        // values reach set_rip_font.
        if (parse(params, 4) && drawing())
            m_fonts.set_rip_font(p[0], p[1], p[2]);
        break;
    case 'X':
        // The pixel takes the device's current drawing colour.
        if (parse(params, 2) && drawing())
            m_device.putpixel(p[0], p[1], m_device.getcolor());
        break;
    case 'L':
        if (parse(params, 4) && drawing())
            m_device.line(p[0], p[1], p[2], p[3]);
        break;
    case 'R':
        if (parse(params, 4) && drawing())
            m_device.rectangle(p[0], p[1], p[2], p[3]);
        break;
    case 'B':
        if (parse(params, 4) && drawing())
            m_device.bar(p[0], p[1], p[2], p[3]);
        slow = true;
        break;
    case 'C':
        if (parse(params, 3) && drawing())
            m_device.circle(p[0], p[1], p[2]);
        break;
    case 'O':
    case 'V':
        // "O" and "V" go to the same six-parameter ellipse call.
        if (parse(params, 6) && drawing())
            m_device.ellipse(p[0], p[1], p[2], p[3], p[4], p[5]);
        break;
    case 'o':
        if (parse(params, 4) && drawing())
            m_device.fillellipse(p[0], p[1], p[2], p[3]);
        slow = true;
        break;
    case 'A':
        if (parse(params, 5) && drawing())
            m_device.arc(p[0], p[1], p[2], p[3], p[4]);
        break;
    case 'I':
        if (parse(params, 5) && drawing())
            m_device.pieslice(p[0], p[1], p[2], p[3], p[4]);
        slow = true;
        break;
    case 'i':
        if (parse(params, 6) && drawing())
            m_device.sector(p[0], p[1], p[2], p[3], p[4], p[5]);
        slow = true;
        break;
    case 'Z':
        if (drawing())
            bezier_command(params);
        break;
    case 'P':
    case 'p':
    case 'l':
        if (drawing())
            polygon_command(letter, params);
        break;
    case 'F':
        if (drawing())
            flood_fill_command(params);
        slow = true;
        break;
    case '=':
        // The line pattern is a four-digit field read as two two-digit halves and joined: "0100"
        // gives 1 * 36 * 36 + 0 = 1296 and "0001" gives 1; the fourth parameter follows it.
        if (parse(params, 4))
            m_device.setlinestyle(p[0], meganum_join(p[1], p[2]), p[3]);
        break;
    case 'S':
        if (parse(params, 2))
            m_device.setfillstyle(p[0], p[1]);
        break;
    case 's':
        fill_pattern_command(params);
        break;
    case '#':
        // "#" ends the quiet period at once and empties the dispatcher's command text.
        m_display.rip_quiet_until = 0;
        m_links->cmdbuf_reset();
        break;
    default:
        break;
    }
    // The slow commands end with the links' abort check, which the base answers with playing.
    if (slow)
        m_links->abort_check();
}

// "w": the text window and its font size.
void RipLevel0::text_window_command(std::string_view params)
{
    // Four two-digit corners, a one-digit wrap flag and a one-digit font size.
    std::array<FormatField, 6> f {};
    if (!parse_format(params, "222211", f))
        return;
    // Copies the six values into m_params so that rip_params() reports them as for any other
    // command.
    for (size_t i = 0; i < f.size(); ++i)
        m_params[i] = f[i].number;
    const int x0 = f[0].number;
    const int y0 = f[1].number;
    const int x1 = f[2].number;
    const int y1 = f[3].number;
    const int wrap = f[4].number;
    const int size = f[5].number;

    // The size takes effect even when the window is then disabled.
    if (size <= kLargestFontSize)
        m_window.textwin_set_font(size);
    m_window.textwin_set_wrap_mode(wrap == 0 ? 1 : 0);
    // All four corners zero disables the window and clears the wrap mode just set.
    if (x0 == 0 && y0 == 0 && x1 == 0 && y1 == 0) {
        m_window.textwin_set_enabled(0);
        m_window.textwin_set_wrap_mode(0);
        return;
    }
    // Corners are 0-based in RIP and 1-based in the window: corners 0,0,79,24 define 1,1,80,25
    // with a scroll region of 25 rows.
    m_window.textwin_define(x0 + 1, y0 + 1, x1 + 1, y1 + 1);
    m_window.textwin_set_scroll_region(1, y1 - y0 + 1);
    m_window.textwin_set_enabled(1);

    // A window in the status-bar places of the screen leaves messages
    // suppressed; any other window brings them back.
    const TextWindowState& s = m_window.state();
    // On an 80 x 25 screen, a window 0,0,79,0 starts at column 0 and row 0 and reaches the last
    // column, so suppression stays; 10,0,79,5 neither starts at column 0 nor reaches row 24, so
    // with message handling on, text_suppressed is cleared.
    const bool last_row = y1 >= s.screen_rows - 1;
    const bool last_col = x1 >= s.screen_cols - 1;
    if (!((x0 == 0 || last_row) && y0 == 0 && last_col) && m_settings.message_handling)
        m_settings.text_suppressed = 0;
}

// "v": the graphics viewport; an empty one turns drawing off.
void RipLevel0::viewport_command(std::string_view params)
{
    if (!parse(params, 4))
        return;
    const RipParams& p = m_params;
    // All zero turns drawing off without touching the device's viewport.
    if (p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0) {
        m_display.drawing_enabled = false;
        return;
    }
    // A top below graphics_bottom turns drawing off, yet the viewport is still set with its bottom
    // clipped: with graphics_bottom at 300, a bottom of 350 becomes 300.
    m_display.drawing_enabled = p[1] <= m_display.graphics_bottom;
    m_device.setviewport(p[0], p[1], p[2], std::min<int>(p[3], m_display.graphics_bottom), true);
}

// ">": the erased cells are black whatever the current background.
void RipLevel0::erase_to_end_of_line()
{
    // The attribute is restored afterwards, else later window output would keep attribute 0.
    const uint8_t attribute = m_window.textwin_get_attribute();
    m_window.textwin_set_attribute(0);
    m_window.textwin_erase_to_eol();
    m_window.textwin_set_attribute(attribute);
}

// "Q": an entry of 128 or more in its low byte keeps that palette entry.
void RipLevel0::palette_command(std::string_view params)
{
    std::array<int16_t, kPaletteEntries> values {};
    // Sixteen two-digit values; every one but the last must have both digits, else nothing
    // changes.
    if (!parse_params_to(params, values))
        return;
    std::array<uint8_t, kPaletteEntries> entries {};
    // Only the low byte of each decoded value is passed on: 200 stays 200, while 1295 ("ZZ")
    // becomes 15.
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = static_cast<uint8_t>(values[i] & 0xFF);
    m_device.setallpalette(entries);
}

// "s": eight pattern rows and the fill colour.
void RipLevel0::fill_pattern_command(std::string_view params)
{
    std::array<int16_t, kPatternRows + 1> values {};
    if (!parse_params_to(params, values))
        return;
    FillPattern pattern {};
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<uint8_t>(values[i] & 0xFF);
    // m_params has nine slots, matching the eight rows and the colour, so rip_params() shows the
    // whole command.
    for (size_t i = 0; i < m_params.size(); ++i)
        m_params[i] = values[i];
    m_device.setfillpattern(pattern, values[kPatternRows]);
}

// "l" open polyline, "P" closed outline, "p" filled polygon.
void RipLevel0::polygon_command(char letter, std::string_view params)
{
    // The list holds the n given points plus the first repeated at the end; n is left in
    // m_params[0].
    const std::optional<std::vector<RipPoint>> points = parse_point_list(params, m_params);
    if (!points || points->size() < 2)
        return;
    // With three points, "l" draws the three as an open line, "P" draws four so the outline
    // returns to its start, and "p" passes the three to fillpoly.
    const size_t n = points->size() - 1;
    if (letter == 'l')
        m_device.drawpoly(to_points(*points, n));
    else if (letter == 'P')
        m_device.drawpoly(to_points(*points, n + 1));
    else
        m_device.fillpoly(to_points(*points, n));
}

// "Z": n segments of a cubic curve through its four control points, always
// ending exactly on the last.
void RipLevel0::bezier_command(std::string_view params)
{
    if (!parse(params, 9))
        return;
    const RipParams& p = m_params;
    // The ninth parameter is the segment count; counts below 1 draw nothing and larger ones stop
    // at kBezierMaxSegments.
    int32_t n = p[8];
    if (n < 1)
        return;
    n = std::min(n, kBezierMaxSegments);

    struct Axis {
        int32_t v1, a, b, c;
    };
    // Power-basis coefficients of the cubic for one axis, each cut to 16 bits: B(t) = v1 + c t + b
    // t^2 + a t^3 with c = 3(v2 - v1), b = 3(v1 - 2 v2 + v3), a = v4 - v1 + 3(v2 - v3).
    const auto axis = [](int v1, int v2, int v3, int v4) {
        return Axis { v1, to16(3 * (v2 - v3) + v4 - v1), to16(3 * (v1 + v3 - 2 * v2)), to16(3 * (v2 - v1)) };
    };
    const Axis ax = axis(p[0], p[2], p[4], p[6]);
    const Axis ay = axis(p[1], p[3], p[5], p[7]);
    // Horner's rule in integers: with t = i / n, the point times n^3 is ((v1 n + c i) n + b i^2) n
    // + a i^3, so no division happens until the end.
    const auto at = [n](const Axis& k, int32_t i) {
        int32_t v = wrap_add(wrap_mul(k.v1, n), wrap_mul(k.c, i));
        v = wrap_add(wrap_mul(v, n), wrap_mul(k.b, i * i));
        v = wrap_add(wrap_mul(v, n), wrap_mul(k.a, i * i * i));
        return v;
    };
    // At most 128^3 = 2097152, well within 32 bits.
    const int32_t n3 = n * n * n;
    m_device.moveto(p[0], p[1]);
    // Interior points only, each divided by n^3 with truncation toward zero: controls 0,0,0,8 with
    // n = 2 give a = 8 and b = c = 0, and i = 1 gives 8 / 8 = 1, the curve at t = 1/2.
    for (int32_t i = 1; i < n; ++i)
        m_device.lineto(at(ax, i) / n3, at(ay, i) / n3);
    // The end is drawn from the control point itself, so truncation cannot leave the curve short
    // of it.
    m_device.lineto(p[6], p[7]);
}

// "F": a fill on its own border colour does nothing; a fill that damaged
// memory switches fills off until the next graphics start.
void RipLevel0::flood_fill_command(std::string_view params)
{
    // Also skipped once fills are switched off.
    if (!parse(params, 3) || !m_display.floodfill_enabled)
        return;
    const RipParams& p = m_params;
    // The seed pixel already has the border colour.
    if (m_device.getpixel(p[0], p[1]) == p[2])
        return;
    m_device.floodfill(p[0], p[1], p[2]);
    // With the base links this is always true, so the warning runs only with links that can report
    // damage.
    if (m_links->memory_intact())
        return;
    m_links->play_music(kBadFillMusic);
    m_notices.notice_box(kBadFillNotice, kBadFillNoticeLength);
    m_display.floodfill_enabled = false;
}

// "*": the whole RIP state back to its start, text window in 8 x 8 cells.
void RipLevel0::reset_command()
{
    m_links->cmdbuf_reset();
    m_start.graphics_start();
    m_window.textwin_set_font(0);
    m_window.textwin_reset();
}

void RipLevel0::text_command(std::string_view params)
{
    // The whole parameter text is the string; it reaches the expander only when it holds a "$".
    m_text.outtext(expand_rip_text(params, m_expander));
}

void RipLevel0::text_at_command(std::string_view params)
{
    std::array<FormatField, 3> f {};
    // Two-digit x and y, then the rest of the text; a missing text gives an empty string, a
    // missing coordinate fails.
    if (!parse_format(params, "22s", f))
        return;
    // Only x and y go into m_params; the text has no numeric slot.
    m_params[0] = f[0].number;
    m_params[1] = f[1].number;
    m_text.outtextxy(f[0].number, f[1].number, expand_rip_text(f[2].text, m_expander));
}

} // namespace tavo::graphics
