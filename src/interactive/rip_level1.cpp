/*
 * Runs RIP level-1 commands and the level-9 transfer request. rip_level1 hands one command letter
 * to run_command, then runs the scene queue unless a dialog step is pending, and refreshes the
 * command buffer. Format-driven commands decode their parameters through parse_fields. Their text
 * parameters end at the first NUL. Queries, mouse fields and buttons first stage their text in the
 * command-text record, and a query with a mode can be kept as the deferred query.
 */
#include "interactive/rip_level1.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

#include "interactive/copy_region.h"
#include "interactive/file_open_searched.h"
#include "interactive/file_query.h"

namespace tavo::interactive {

namespace {

    constexpr char kLevel9Transfer = 27;
    // Added to the first byte of a transfer request when its first field is nonzero.
    constexpr uint8_t kTransferModeFlag = 8;

    // The decoded fields of a format-driven command.
    struct Fields {
        // A field's index is its character's position in the format: in "22222115s", the text is
        // field 8.
        std::array<graphics::FormatField, 9> out {};
        int number(size_t i) const { return out[i].number; }
        std::string_view text(size_t i) const { return out[i].text; }
    };

    // Gives none when the parameters do not fit the format.
    std::optional<Fields> parse_fields(std::string_view params, std::string_view format)
    {
        Fields fields;
        if (!graphics::parse_format(params, format, fields.out))
            return std::nullopt;
        return fields;
    }

    // A NUL inside a text parameter ends it, as it ended the C string.
    std::string_view up_to_nul(std::string_view text)
    {
        return text.substr(0, text.find('\0'));
    }

} // namespace

// Reads "name[,width]:prompt" under flags. Bit 0 makes the variable permanent, a clear bit 1 makes
// an entry required, and bit 2 sets store-if-known. With flags 2, "CITY,20:?Your city?Oslo" gives
// name "CITY", width 20, question "Your city?", default "Oslo" and no required entry. The width
// comes from atoi, so non-digits give 0.
std::optional<VariableDefinition> parse_variable_definition(int flags, std::string_view text)
{
    text = up_to_nul(text);
    text = text.substr(0, std::min(text.size(), kDefinitionMax));
    const size_t colon = text.find(':');
    // A definition without ":" names no prompt; it is left alone.
    if (text.empty() || colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    VariableDefinition definition;
    std::string_view name = text.substr(0, colon);
    const std::string_view prompt = text.substr(colon + 1);
    if (const size_t comma = name.find(','); comma != std::string_view::npos) {
        definition.width = std::atoi(std::string(name.substr(comma + 1)).c_str());
        name = name.substr(0, comma);
    }
    // A definition such as ",5:Hi" has a width but no name.
    if (name.empty())
        return std::nullopt;
    definition.name = std::string(name);
    // A prompt starting with "?" is a question up to and including its second "?", and the rest is
    // the default. Without a second "?", all of it is the question. A prompt without "?" is only a
    // default.
    if (!prompt.empty() && prompt.front() == '?') {
        const std::string_view rest = prompt.substr(1);
        const size_t second = rest.find('?');
        if (second == std::string_view::npos) {
            definition.question = std::string(rest);
        } else {
            definition.question = std::string(rest.substr(0, second + 1));
            definition.default_value = std::string(rest.substr(second + 1));
        }
    } else {
        definition.default_value = std::string(prompt);
    }
    definition.permanent = (flags & 1) != 0;
    definition.entry_required = (flags & 2) == 0;
    definition.store_if_known = (flags & 4) != 0;
    return definition;
}

RipLevel1::RipLevel1(RipLevel1Parts parts)
    : m_parts(parts)
    , m_block(parts.text)
{
}

void RipLevel1::rip_level1(char letter, std::string_view params)
{
    run_command(letter, params);
    if (!m_parts.scenes.modal_pending())
        m_parts.scenes.scene_queue_run();
    m_links->cmdbuf_refresh();
}

void RipLevel1::run_command(char letter, std::string_view params)
{
    graphics::RipParams& p = m_params;
    switch (letter) {
    case kQueryEscape:
    case kQueryGrave:
    case kQuery250:
        // Each of the three query letters reads a mode and a text, skipping the field between
        // them.
        if (const auto f = parse_fields(params, "13s"))
            query(f->number(0), f->text(2));
        break;
    case 'B': {
        std::array<int16_t, kButtonStyleWords> words {};
        if (graphics::parse_params_to(params, words))
            m_links->button_style_set(words);
        break;
    }
    case 'C':
        // A fresh copy: a clipboard parked before it is out of date.
        if (graphics::parse_params(params, 4, p))
            m_parts.clipboard.clipboard_get(p[0], p[1], p[2], p[3], true);
        // The abort check runs even when the parameters fail to parse.
        m_links->abort_check();
        break;
    case 'D':
        if (const auto f = parse_fields(params, "32s")) {
            if (const auto definition = parse_variable_definition(f->number(0), f->text(2)))
                m_links->variable_define(*definition);
        }
        break;
    case 'E':
        m_block.end();
        break;
    case 'F':
        if (const auto f = parse_fields(params, "24s"))
            file_query(f->number(0), f->text(2));
        break;
    case 'G':
        copy_region_command(params);
        m_links->abort_check();
        break;
    case 'I':
        if (const auto f = parse_fields(params, "22212s"))
            m_parts.clipboard.icon_load(
                f->number(0), f->number(1), f->number(2), f->number(3) != 0 ? 1 : 0, up_to_nul(f->text(5)));
        break;
    case 'K':
        m_parts.regions.regions_kill(false);
        break;
    case 'M':
        if (const auto f = parse_fields(params, "22222115s")) {
            // The text is staged in the command-text record before the field is defined. The first
            // decoded number is not passed on.
            command_text_from(f->text(8));
            m_links->mouse_field_define(f->number(1), f->number(2), f->number(3), f->number(4), f->number(5),
                f->number(6), f->text(8));
        }
        break;
    case 'P':
        if (graphics::parse_params(params, 3, p))
            m_parts.clipboard.clipboard_put(p[0], p[1], p[2]);
        m_links->abort_check();
        break;
    case 'R':
        // A bare "R" queues no scene but still checks for an abort.
        if (!params.empty()) {
            if (const auto f = parse_fields(params, "8s"))
                m_parts.scenes.scene_queue_add(f->text(1));
        }
        m_links->abort_check();
        break;
    case 'T':
        // Five parameters must parse, but only the first four are used.
        if (graphics::parse_params(params, 5, p))
            m_block.begin(p[0], p[1], p[2], p[3]);
        break;
    case 't':
        if (const auto f = parse_fields(params, "1s"))
            m_block.line(f->number(0), up_to_nul(f->text(1)));
        break;
    case 'U':
        if (const auto f = parse_fields(params, "2222211s")) {
            command_text_from(f->text(7));
            m_links->button_define(f->number(0), f->number(1), f->number(2), f->number(3), f->number(4),
                f->number(5), f->text(7));
        }
        break;
    case 'W':
        if (const auto f = parse_fields(params, "1s"))
            m_parts.clipboard.clipboard_write_icon(base_name(up_to_nul(f->text(1))));
        break;
    default:
        break;
    }
}

void RipLevel1::command_text_from(std::string_view text)
{
    const std::string copy(up_to_nul(text));
    // The copy gives cache_get a NUL-terminated string, which a string_view need not provide.
    m_parts.cache.cache_get(storage::kKeyCommandText, copy.c_str());
}

// A query with a mode waits for a click outside every region, unless the
// text variables asked for queries to run at once.
void RipLevel1::query(int mode, std::string_view text)
{
    command_text_from(text);
    // A deferred state of -1 means queries run at once. Otherwise a query with a mode replaces the
    // deferred query's text, records its mode and runs nothing now.
    if (mode != 0 && m_links->deferred_query_state() >= 0) {
        m_parts.cache.cache_delete(storage::kKeyDeferredQuery);
        m_parts.cache.cache_insert(
            storage::kKeyDeferredQuery, storage::kKeyCommandText, storage::kOffsetAppend, true);
        m_links->set_deferred_query_state(mode);
        return;
    }
    // Modeless queries, and all queries while the state is -1, run at once.
    m_parts.queries.query_process(storage::kKeyCommandText, kQueryFlags, kQueryArgument);
}

void RipLevel1::copy_region_command(std::string_view params)
{
    graphics::RipParams& p = m_params;
    // Six parameters are needed. The fifth is not read.
    if (!graphics::parse_params(params, 6, p))
        return;
    const core::DisplayState& display = m_parts.display;
    // The copy is refused when graphics are off, when x0 is negative or when x1 is past the screen
    // edge. The y range is clamped instead.
    if (!display.graphics_active || p[0] < 0 || p[2] > display.screen_max_x)
        return;
    CopyRegion region;
    region.x0 = p[0];
    region.y0 = std::max<int>(p[1], 0);
    region.x1 = p[2];
    region.y1 = std::min<int>(p[3], display.graphics_bottom);
    region.destination = p[5];
    m_parts.window.textwin_service_cursor(1);
    auto& pages = m_parts.device.pages();
    const int visible = m_parts.device.visual_page();
    std::vector<graphics::Page*> targets { &pages[static_cast<size_t>(visible)] };
    // With blinking pages, the page other than the visible one is copied as well. The index 1 -
    // visible picks between pages 0 and 1.
    if (m_parts.window.blink_pages() == 1)
        targets.push_back(&pages[static_cast<size_t>(1 - visible)]);
    copy_region(targets, region);
}

void RipLevel1::file_query(int mode, std::string_view name)
{
    const auto reply = file_query_reply(m_parts.files, m_parts.settings, mode, up_to_nul(name));
    // A query that yields no reply shows nothing.
    if (reply)
        m_parts.notices.notice_text(*reply);
}

void RipLevel1::rip_level9(char letter, std::string_view params)
{
    if (letter != kLevel9Transfer)
        return;
    // The request record is a first byte, a second byte, the name and a NUL. Fields 1, 2 and 300
    // give a first byte of 8 + 2 = 10 and a second byte of 300 & 0xFF = 44.
    const auto f = parse_fields(params, "1124s");
    if (!f)
        return;
    std::string_view name = up_to_nul(f->text(4));
    name = name.substr(0, std::min(name.size(), kTransferNameMax));
    // The name is cut at kTransferNameMax and then at the first "<>".
    name = name.substr(0, name.find("<>"));
    std::vector<uint8_t> record;
    record.push_back(
        static_cast<uint8_t>((f->number(0) != 0 ? kTransferModeFlag : 0) + (f->number(1) & 0xFF)));
    record.push_back(static_cast<uint8_t>(f->number(2) & 0xFF));
    record.insert(record.end(), name.begin(), name.end());
    record.push_back(0);
    storage::Cache& cache = m_parts.cache;
    cache.cache_delete(storage::kKeyTransferRequest);
    const storage::CacheView view
        = cache.cache_get(storage::kKeyTransferRequest, nullptr, static_cast<uint16_t>(record.size()));
    // The bytes are copied only when the cache gave a view at least as long as the record.
    if (view && view.size() >= record.size())
        std::copy(record.begin(), record.end(), view.data());
    m_links->dispatcher_line_start();
}

} // namespace tavo::interactive
