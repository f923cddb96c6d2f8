// The entry dialog: a panel with a prompt and an edit field drawn through
// the text window, a Cancel button (or the note that an entry is required)
// under it, and the line editing of the field.
#include <algorithm>

#include "interactive/query/dialog_parts.h"
#include "interactive/query/query_dialogs.h"
#include "storage/cache_text.h"

namespace tavo::interactive {

namespace {

    using W = ButtonStyle::Word;

    using query::kDrawFull;
    using query::kLabelShadow;
    // Serves as the width when the request gives 0, and also caps both the default value's length
    // and the field width.
    constexpr int kDefaultWidth = 60;
    constexpr std::size_t kNameLimit = 32;
    constexpr int kWidestPanel = 77;
    constexpr int kNarrowestPanel = 25;
    constexpr int kPanelTop = 100;
    constexpr int kPanelBottom = 131;
    constexpr uint8_t kPromptAttribute = 0x1E;
    constexpr uint8_t kFieldAttribute = 0x0A;
    constexpr int kFieldColumn = 2;
    constexpr int kFieldRow = 4;

    constexpr int32_t kBell = 7;
    constexpr int32_t kBackspace = 8;
    constexpr int32_t kTab = 9;
    constexpr int32_t kLineFeed = 10;
    constexpr int32_t kFormFeed = 12;
    constexpr int32_t kEnter = 13;
    constexpr int32_t kCtrlY = 25;
    constexpr int32_t kEsc = 27;
    constexpr int32_t kCtrlHome = 0x7700;

    // A non-empty request prompt is used as it is. Otherwise the name replaces the single "%s"
    // found in kEntryPrompt.
    std::string prompt_for(std::string_view prompt, std::string_view name)
    {
        if (!prompt.empty())
            return std::string(prompt);
        // Split where the name goes at compile time: GCC 12 misreads a
        // replace at a found position as overlapping copies.
        constexpr size_t kNameAt = kEntryPrompt.find("%s");
        static_assert(kNameAt != std::string_view::npos);
        std::string made(kEntryPrompt.substr(0, kNameAt));
        made.append(name);
        made.append(kEntryPrompt.substr(kNameAt + 2));
        return made;
    }

} // namespace

// Returns false without drawing when the name is longer than 32, the panel would be wider than 77
// characters, or graphics are off.
bool QueryDialogs::entry_dialog_open(const EntryRequest& request)
{
    core::DisplayState& display = m_parts.display;
    graphics::TextWindow& window = m_parts.window;
    int width = request.width == 0 ? kDefaultWidth : request.width;
    const std::string prompt = prompt_for(request.prompt, request.name);
    const std::string default_value = request.default_value.substr(0, kDefaultWidth);
    // A default at least as long as the width widens the field to fit it. Example: width 10 and a
    // 15-character default give 15; a 40-character prompt then makes w 40 and panel 8 * 40 + 16 =
    // 336.
    if (static_cast<int>(default_value.size()) >= width)
        width = static_cast<int>(default_value.size());
    width = std::clamp(width, 1, kDefaultWidth);
    int w = std::max(width, static_cast<int>(prompt.size()));
    if (request.name.size() > kNameLimit || w > kWidestPanel || !display.graphics_active)
        return false;
    // The 25-character minimum is applied only after the size check, so it can never be the reason
    // the dialog refuses to open.
    w = std::max(w, kNarrowestPanel);

    dialog_context(true);
    m_parts.text.settextstyle(graphics::kDefaultFont, graphics::kHorizDir, 1);
    m_entry_max = width;
    const int panel = 8 * w + 16;
    // Rounds x0 down to a multiple of 8 so the panel lines up with the text window's 8-pixel
    // cells. Example: max_x 639, panel 336 gives (639 - 336 + 1) / 16 = 19, so x0 is 152.
    const int x0 = ((display.screen_max_x - panel + 1) / 16) * 8;
    draw_button(x0, kPanelTop, x0 + panel - 1, kPanelBottom, "", kDrawFull, dialog_style());

    ButtonStyle below = dialog_style();
    below[W::bevel_size] = 2;
    below[W::surface_color] = 4;
    below[W::label_color] = 15;
    below[W::flags] = static_cast<uint16_t>(below[W::flags] & ~kLabelShadow);
    if (request.cancellable)
        add_region(x0 - 2, 137, x0 + panel + 1, 149, 0, "<>Cancel", "", kDrawFull, below, kRegionCancel);
    else
        draw_button(x0 - 2, 137, x0 + panel + 1, 149, "<>" + std::string(kEntryRequired), kDrawFull, below);

    window.textwin_set_attribute(kPromptAttribute);
    window.textwin_set_font(0);
    window.textwin_define(x0 / 8 + 1, 13, (x0 + panel - 1) / 8 + 1, 17);
    window.textwin_goto(2, 2);
    window.textwin_put_string(prompt);
    window.textwin_set_attribute(kFieldAttribute);
    window.textwin_goto(kFieldColumn, kFieldRow);
    // A hidden field shows one dot per default character. Spaces pad it to m_entry_max so the full
    // field width is painted.
    std::string shown = request.hidden ? std::string(default_value.size(), '.') : default_value;
    shown.resize(static_cast<std::size_t>(std::max<int>(m_entry_max, static_cast<int>(shown.size()))), ' ');
    window.textwin_set_wrap_mode(0);
    window.textwin_put_string(shown);
    window.textwin_goto(kFieldColumn, kFieldRow);

    m_entry = default_value;
    // -1 marks the default as untouched: the first printable key replaces it, and Backspace wipes
    // all of it.
    m_entry_length = -1;
    display.rip_quiet_until = 0;
    m_parts.run.abort_requested = false;
    m_dialog_result = 1;
    display.cursor_suppressed = false;
    // Key mode 1 is what entry_key requires before it acts on any key.
    m_dialog_key_mode = 1;
    set_step(request.completion == EntryCompletion::define_entry ? Step::define_entry : Step::variable_entry);
    return true;
}

void QueryDialogs::entry_write(std::string_view text)
{
    m_parts.window.textwin_put_string(text);
}

void QueryDialogs::entry_clear()
{
    // With the default untouched, the cursor is still at the field start, so it moves past the
    // text before backspacing over it.
    if (m_entry_length < 0)
        m_parts.window.textwin_goto(static_cast<int>(m_entry.size()) + kFieldColumn, kFieldRow);
    entry_write(std::string(m_entry.size(), '\b'));
    m_entry.clear();
    m_entry_length = -1;
}

void QueryDialogs::entry_key(int32_t key)
{
    if (m_dialog_key_mode != 1)
        return;
    switch (key) {
    case kBell:
    case kTab:
    case kLineFeed:
    case kFormFeed:
        return;
    case kBackspace:
        // Once typing has begun, Backspace removes one character. On an untouched default it
        // clears everything. On an empty typed entry (length 0) it does nothing.
        if (m_entry_length > 0) {
            m_entry.pop_back();
            m_entry_length = static_cast<int>(m_entry.size());
            entry_write("\b");
        } else if (m_entry_length < 0) {
            entry_clear();
        }
        return;
    case kCtrlY:
    case kCtrlHome:
        entry_clear();
        return;
    case kEnter:
        // Enter ends editing only with a non-empty entry or when a cancel region exists, so a
        // required entry cannot be left empty.
        if (!m_entry.empty() || (m_regions && m_regions->cancel_region() >= 0))
            m_dialog_key_mode = 0;
        return;
    case kEsc:
        // Esc works only when there is a cancel region. It activates that region and empties the
        // entry.
        if (m_regions && m_regions->cancel_region() >= 0) {
            m_regions->region_activate(m_regions->cancel_region(), 0, 0);
            m_entry.clear();
            m_dialog_key_mode = 0;
        }
        return;
    default:
        break;
    }
    if (key < 0 || key > 255)
        return; // extended keys
    if (m_entry_length < 0) {
        // The first key replaces the default.
        m_parts.window.textwin_goto(kFieldColumn, kFieldRow);
        entry_write(std::string(m_entry.size(), ' '));
        m_parts.window.textwin_goto(kFieldColumn, kFieldRow);
        m_entry.clear();
        m_entry_length = 0;
    }
    // Characters past m_entry_max are dropped without being echoed.
    if (static_cast<int>(m_entry.size()) < m_entry_max) {
        m_entry.push_back(static_cast<char>(key));
        m_entry_length = static_cast<int>(m_entry.size());
        entry_write(std::string(1, static_cast<char>(key)));
    }
}

void QueryDialogs::entry_complete_variable()
{
    // The entry is stored as the result record before the query resumes from it.
    storage::set_record_bytes(m_parts.cache, storage::kKeyResult, m_entry);
    query_resume(storage::kKeyResult);
}

void QueryDialogs::entry_complete_define()
{
    // Hands the entry over, leaves the dialog context, then clears the modal task.
    m_links->define_entry_complete(m_entry);
    dialog_context(false);
    take_step();
}

} // namespace tavo::interactive
