#include "terminal/ansi_handler.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

namespace tavo::terminal {

namespace {

    constexpr bool is_digit(char c)
    {
        return c >= '0' && c <= '9';
    }
    constexpr bool is_letter(char c)
    {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }

    // The byte at index, NUL past the end: the walks below read the text the
    // way a NUL-terminated string is read.
    constexpr char at(std::string_view text, std::size_t index)
    {
        return index < text.size() ? text[index] : '\0';
    }

    // The text after the first ";" when a digit follows it.
    bool number_after_semicolon(std::string_view text, int& number)
    {
        const std::size_t semicolon = text.find(';');
        if (semicolon == std::string_view::npos || !is_digit(at(text, semicolon + 1))) {
            return false;
        }
        number = ansi_number(text.substr(semicolon + 1));
        return true;
    }

    uint8_t map_colour(char digit)
    {
        return static_cast<uint8_t>(AnsiHandler::kColourMap[static_cast<std::size_t>(digit - '0')] - '0');
    }

} // namespace

int ansi_number(std::string_view text)
{
    std::size_t i = 0;
    while (at(text, i) == ' ') {
        ++i;
    }
    bool negative = false;
    if (at(text, i) == '-' || at(text, i) == '+') {
        negative = at(text, i) == '-';
        ++i;
    }
    long value = 0;
    while (is_digit(at(text, i))) {
        value = std::min<long>(value * 10 + (at(text, i) - '0'), std::numeric_limits<int16_t>::max());
        ++i;
    }
    return static_cast<int>(negative ? -value : value);
}

int ansi_count(std::string_view text)
{
    return is_digit(at(text, 0)) ? ansi_number(text) : 1;
}

AnsiHandler::AnsiHandler(Dispatcher& dispatcher, graphics::TextWindow& window, core::Settings& settings,
    core::DisplayState& display, core::Notices& notices)
    : m_dispatcher(dispatcher)
    , m_window(window)
    , m_settings(settings)
    , m_display(display)
    , m_notices(notices)
{
}

void AnsiHandler::connect(GraphicsStarter* graphics, GraphicsLeaver* leaver)
{
    m_graphics = graphics ? graphics : &m_null_graphics;
    m_leaver = leaver ? leaver : &m_null_leaver;
}

void AnsiHandler::ansi_execute_string(std::string_view text)
{
    m_dispatcher.cmdbuf_reset();
    for (const char c : text) {
        m_dispatcher.cmdbuf_append(static_cast<uint8_t>(c));
    }
    ansi_execute();
    m_dispatcher.end_sequence();
}

bool AnsiHandler::ansi_execute()
{
    // A copy: what the sequence does may use the internal cache, and giving
    // back empties the command text.
    std::array<char, CommandText::kMaxCapacity> copy;
    const std::string_view command = m_dispatcher.command_text();
    std::copy(command.begin(), command.end(), copy.begin());
    return execute({ copy.data(), command.size() });
}

bool AnsiHandler::execute(std::string_view text)
{
    const int column = m_window.textwin_cursor_column();
    const int row = m_window.textwin_cursor_row();
    if (text.empty()) {
        return false;
    }
    const char final = text.back();
    const bool rip_or_music = final == '!' || final == 'M' || final == '|' || final == '&';
    if (m_window.state().enabled == 0 && !rip_or_music) {
        return false; // dropped while the window is disabled
    }
    if (!is_letter(final) && final != '!' && final != '@' && final != '|' && final != '&') {
        give_back(text); // the command text overflowed before a final byte
        return false;
    }
    const int screen_cols = m_window.state().screen_cols;
    const int screen_rows = m_window.state().screen_rows;

    switch (final) {
    case 'A': // cursor up
        m_window.textwin_goto(column, std::max(1, row - ansi_count(text)));
        return true;
    case 'B': // cursor down
        m_window.textwin_goto(column, std::min(screen_rows, row + ansi_count(text)));
        return true;
    case 'C': // cursor right
        m_window.textwin_goto(std::min(screen_cols, column + ansi_count(text)), row);
        return true;
    case 'D': { // cursor left
        int n = ansi_number(text);
        if (n < 1) {
            n = 1;
            if (m_settings.anti_stripping) {
                m_dispatcher.set_ctrl_ab_bypass(); // a Ctrl-A or Ctrl-B right after it is text
            }
        }
        m_window.textwin_goto(std::max(1, column - n), row);
        return true;
    }
    case 'H': // cursor position
    case 'f': {
        int to_row = 1;
        int to_column = 1;
        if (is_digit(text[0])) {
            to_row = ansi_number(text);
        }
        number_after_semicolon(text, to_column);
        m_window.textwin_goto(to_column, to_row);
        return true;
    }
    case 'J': // erase in display
        m_window.textwin_erase_display(ansi_number(text));
        return true;
    case 'K': // erase in line
        m_window.textwin_erase_line(ansi_number(text));
        return true;
    case '@': // insert characters
        m_window.textwin_shift_chars(ansi_count(text));
        return true;
    case 'P': // delete characters
        if (text.find(';') == std::string_view::npos) {
            m_window.textwin_shift_chars(-ansi_count(text));
        }
        return true;
    case 'L': // insert lines
        m_window.textwin_insert_lines(ansi_count(text));
        return true;
    case 'M': // delete lines, or the start of a music string
        if (is_digit(text[0])) {
            m_window.textwin_insert_lines(-ansi_count(text));
        } else {
            m_dispatcher.begin_music();
        }
        return true;
    case 'S': // scroll up
        m_window.textwin_scroll_line();
        return true;
    case 'Z': // back tab
        for (int i = ansi_count(text); i > 0; --i) {
            m_window.textwin_back_tab();
        }
        return true;
    case 'g': // tab clear
        m_window.textwin_tab_stops(ansi_number(text));
        return true;
    case 's': // save cursor
        m_saved_column = column;
        m_saved_row = row;
        return true;
    case 'u': // restore cursor
        m_window.textwin_goto(std::min(m_saved_column, screen_cols), std::min(m_saved_row, screen_rows));
        return true;
    case 'r': // scrolling region
        scrolling_region(text);
        return true;
    case 'm': // select graphic rendition
        select_graphic_rendition(text);
        return true;
    case 'n': { // device status: shown, as there is no host to answer
        const int number = ansi_number(text);
        if (number == 6) {
            std::array<char, 32> reply {};
            std::snprintf(reply.data(), reply.size(), "\033[%d;%dR", row, column);
            m_notices.notice_text(reply.data());
            m_dispatcher.cmdbuf_refresh();
        } else if (number == 5) {
            m_notices.notice_text(kStatusReply);
            m_dispatcher.cmdbuf_refresh();
        }
        return true;
    }
    case 'h': // set mode
        set_mode(text, 0);
        return true;
    case 'l': // reset mode
        set_mode(text, 1);
        return true;
    case 'c': // device attributes
    case 'p': // key redefinition
        return true;
    case '!': // RIP control
        rip_control(text);
        return true;
    case 't': // 24-bit colour, or something else that is given back
        if (true_colour(text)) {
            return true;
        }
        give_back(text);
        return false;
    case '|': // RIP command introducer, for lines whose "|" gets stripped
    case '&':
        if (m_settings.anti_stripping && m_settings.rip_enabled) {
            m_dispatcher.begin_rip_command();
            return true;
        }
        give_back(text);
        return false;
    default:
        give_back(text);
        return false;
    }
}

bool AnsiHandler::true_colour(std::string_view text)
{
    const auto colour = parse_true_colour(text.substr(0, text.size() - 1));
    if (!colour) {
        return false;
    }
    const platform::Palette palette = m_palette ? m_palette->current_palette() : graphics::kDefaultPalette;
    const uint8_t attribute = m_window.textwin_get_attribute();
    if (colour->foreground) {
        const int index = nearest_palette_colour(colour->rgb, palette, 16);
        m_window.textwin_set_attribute(static_cast<uint8_t>((attribute & 0xF0) | index));
        return true;
    }
    // Without iCE colours bit 7 blinks: a background is one of the first
    // eight colours, and the blink bit stays as it was.
    if (m_window.ice_colours()) {
        const int index = nearest_palette_colour(colour->rgb, palette, 16);
        m_window.textwin_set_attribute(static_cast<uint8_t>((attribute & 0x0F) | index << 4));
    } else {
        const int index = nearest_palette_colour(colour->rgb, palette, 8);
        m_window.textwin_set_attribute(static_cast<uint8_t>((attribute & 0x8F) | index << 4));
    }
    return true;
}

// The sequence appears as text: the lead byte, "[", and what was collected.
void AnsiHandler::give_back(std::string_view text)
{
    const uint8_t lead = m_dispatcher.lead_char();
    if (lead != 0) {
        m_window.textwin_put_char(lead);
    }
    m_window.textwin_put_char('[');
    m_dispatcher.cmdbuf_reset();
    m_dispatcher.dispatch_string(text.substr(0, kMaxGiveBack));
}

void AnsiHandler::select_graphic_rendition(std::string_view text)
{
    uint8_t attribute = m_window.textwin_get_attribute();
    std::size_t i = 0;
    while (at(text, i) != '\0' && !is_letter(at(text, i))) {
        while (at(text, i) == '0' && is_digit(at(text, i + 1))) {
            ++i; // leading zeros
        }
        switch (at(text, i)) {
        case '0':
            attribute = 7;
            m_window.textwin_set_underline(false);
            break;
        case '1': // intensity on, blink off
            attribute = static_cast<uint8_t>((attribute | 0x08) & 0x7F);
            break;
        case '3': // foreground
            ++i;
            if (at(text, i) >= '0' && at(text, i) <= '7') {
                attribute = static_cast<uint8_t>((attribute & 0xF8) | map_colour(at(text, i)));
            }
            break;
        case '4': // background, or underline alone
            if (!is_digit(at(text, i + 1))) {
                m_window.textwin_set_underline(true);
            } else {
                ++i;
                if (at(text, i) <= '7') {
                    attribute = static_cast<uint8_t>((attribute & 0x8F) | map_colour(at(text, i)) << 4);
                }
            }
            break;
        case '5': // blink
            attribute = static_cast<uint8_t>(attribute | 0x80);
            break;
        case '7': { // reverse: the colours swap, intensity and blink stay
            const int low = attribute & 0x77;
            attribute = static_cast<uint8_t>((attribute & 0x88) | ((low * 16) & 0xFF) | (low / 16));
            break;
        }
        case '8': // concealed
            attribute = static_cast<uint8_t>(attribute & 0x88);
            break;
        default:
            break;
        }
        do {
            ++i;
        } while (at(text, i) != '\0' && at(text, i) != ';');
        if (at(text, i) == ';') {
            ++i;
        }
    }
    m_window.textwin_set_attribute(attribute);
}

// The first "r" after a window definition moves the window's top and bottom
// to rows t and b of it; later ones move them relative to the last setting.
void AnsiHandler::scrolling_region(std::string_view text)
{
    const graphics::TextWindowState& state = m_window.state();
    const int top = std::max(1, ansi_count(text));
    int bottom = state.bottom - state.top + 1;
    int after_semicolon = 0;
    if (number_after_semicolon(text, after_semicolon)) {
        bottom = std::min(after_semicolon, state.screen_rows);
    }
    const int previous_top = state.scroll_top;
    const int previous_bottom = state.scroll_bottom;
    m_window.textwin_define(state.left + 1, state.top + (top - previous_top) + 1, state.right + 1,
        state.bottom + (bottom - previous_bottom) + 1);
    m_window.textwin_set_scroll_region(top, bottom);
}

void AnsiHandler::rip_control(std::string_view text)
{
    switch (ansi_number(text)) {
    case 1:
        m_leaver->leave_graphics();
        m_settings.rip_enabled = 0;
        return;
    case 2:
        m_settings.rip_enabled = 1;
        return;
    default: // the RIPscrip query
        if (!m_display.graphics_active) {
            m_graphics->graphics_start();
        }
        m_notices.notice_text(kRipscripVersionReply);
        m_dispatcher.cmdbuf_refresh();
        return;
    }
}

// Only line wrap (mode 7 after "?" or "=") is known.
bool AnsiHandler::set_mode(std::string_view text, int wrap_mode)
{
    if ((at(text, 0) == '?' || at(text, 0) == '=') && ansi_number(text.substr(1)) == 7) {
        m_window.textwin_set_wrap_mode(wrap_mode);
        return true;
    }
    return false;
}

void AnsiHandler::window_scrolled_up()
{
    if (m_saved_row > 2) {
        --m_saved_row;
    }
}

} // namespace tavo::terminal
