// The choice dialog: a pick list as a panel of item buttons, each a region
// whose value comes back as the dialog's answer, with a Cancel button under
// it unless the list says otherwise.
#include <algorithm>

#include "interactive/query/dialog_parts.h"
#include "interactive/query/pick_list.h"
#include "interactive/query/query_dialogs.h"
#include "storage/cache_text.h"

namespace tavo::interactive {

namespace {

    using W = ButtonStyle::Word;

    using query::kDrawFull;
    using query::kDrawMarked;
    using query::kLabelShadow;
    constexpr uint16_t kClickable = 0x0400;
    constexpr uint16_t kSunken = 0x8000;
    constexpr uint16_t kRawText = 0x8000; // flags2: the whole text is host text
    // Each item row starts 15 pixels below the one before, and an item button spans 11 of them (y
    // to y + 10), so a gap of 4 pixels separates neighbouring items.
    constexpr int kItemPitch = 15;
    constexpr int kPromptColour = 14;

} // namespace

// Draws the button first, then registers it as a region. The item's value reaches region_add
// through the shared text-parameter record. Does nothing when either the button or the region
// service is absent.
void QueryDialogs::add_region(int x0, int y0, int x1, int y1, int hot_key, std::string_view label,
    std::string_view value, int mode, const ButtonStyle& style, int flags)
{
    if (!m_buttons || !m_regions)
        return;
    RegionRecord region = query::dialog_rect(x0, y0, x1, y1);
    ButtonStyle drawn = style;
    m_buttons->button_draw(region, 0, label, mode, drawn);
    region.hot_key = static_cast<uint16_t>(hot_key);
    region.selected = 0;
    // Only the stored copy gets kRawText, so the button is drawn with the style it was given.
    ButtonStyle stored = drawn;
    stored[W::flags2] = static_cast<uint16_t>(stored[W::flags2] | kRawText);
    storage::set_record_bytes(m_parts.cache, storage::kKeyTextParam, value);
    m_regions->region_add(region, stored, storage::kKeyTextParam, flags);
    // Deleting the parameter record right after region_add leaves it empty for the next caller.
    m_parts.cache.cache_delete(storage::kKeyTextParam);
}

void QueryDialogs::choice_dialog()
{
    storage::Cache& cache = m_parts.cache;
    core::DisplayState& display = m_parts.display;
    // The old dialog text is cleared before any check, so it is gone even when no dialog opens.
    cache.cache_delete(storage::kKeyDialogText);
    const std::optional<query::PickList> list = query::parse_pick_list(
        storage::record_text(cache, storage::kKeyPickList), m_parts.settings.anti_stripping != 0);
    // A list that does not parse, or text mode, returns before anything is drawn or changed.
    if (!list || !display.graphics_active)
        return;
    const std::string prompt = list->prompt.empty() ? std::string(kChoosePrompt) : list->prompt;
    // Example: a 20-character prompt and a list 12 characters wide give a width of 20, so panel_w
    // is 8 * 20 + 20 = 180. With 3 items, panel_h is 15 * 3 + 11 = 56.
    const int width = std::max(list->width_chars, static_cast<int>(prompt.size()));
    const int items = static_cast<int>(list->items.size());
    const int max_x = display.screen_max_x;
    const int max_y = display.screen_max_y;
    const int panel_w = 8 * width + 20;
    const int panel_h = kItemPitch * items + 11;
    // A list too wide for the screen opens nothing, and leaves the scene as
    // it was.
    if (panel_w > max_x)
        return;
    dialog_context(true);
    // Example: with max_x 639 and panel_w 180, x0 is (639 - 180 - 1) / 2 = 229.
    const int x0 = (max_x - panel_w - 1) / 2;
    // Without a Cancel button, the panel moves 8 pixels lower, because no room is needed under it.
    // Example: max_y 349 with 3 items and Cancel gives (349 - 45 - 28) / 2 = 138.
    const int y0 = (max_y + (list->cancel ? 0 : 16) - kItemPitch * items - 28) / 2;
    m_parts.text.settextstyle(graphics::kDefaultFont, graphics::kHorizDir, 1);
    draw_button(x0, y0, x0 + panel_w + 2, y0 + panel_h + 1, "", kDrawFull, dialog_style());

    m_parts.text.settextstyle(graphics::kDefaultFont, graphics::kHorizDir, 1);
    m_parts.text.settextjustify(graphics::kCenterText, graphics::kTopText);
    m_parts.device.setcolor(kPromptColour);
    m_parts.text.outtextxy(max_x / 2, y0 + 6, prompt);

    ButtonStyle item_style = dialog_style();
    item_style[W::bevel_size] = 2;
    // Item buttons are made clickable, and the sunken bit from the base style is cleared so they
    // stand raised.
    item_style[W::flags] = static_cast<uint16_t>((item_style[W::flags] | kClickable) & ~kSunken);
    item_style[W::surface_color] = 7;
    int y = y0 + 13;
    for (int i = 0; i < items; ++i, y += kItemPitch) {
        const query::PickItem& item = list->items[static_cast<std::size_t>(i)];
        // Only the first item carries kRegionDefault.
        add_region(x0 + 4, y, x0 + panel_w - 2, y + 10, item.hot_key, "<>" + item.label, item.value,
            kDrawMarked, item_style, i == 0 ? kRegionDefault : 0);
    }
    if (list->cancel) {
        ButtonStyle cancel = item_style;
        cancel[W::surface_color] = 4;
        cancel[W::label_color] = 15;
        cancel[W::flags] = static_cast<uint16_t>(cancel[W::flags] & ~kLabelShadow);
        // Cancel sits 5 pixels into the slot after the last item and reaches 6 pixels beyond the
        // panel on each side. Its value is empty.
        add_region(
            x0 - 2, y + 5, x0 + panel_w + 4, y + 16, 0, "<>Cancel", "", kDrawFull, cancel, kRegionCancel);
    }

    display.rip_quiet_until = 0;
    // A result of 1 keeps complete(Step::choice) waiting; once a region changes it, the query
    // resumes from the dialog text record.
    m_dialog_result = 1;
    // Cleared again after the regions are added, so the record read at completion holds nothing
    // left from building the dialog.
    cache.cache_delete(storage::kKeyDialogText);
    m_parts.run.abort_requested = false;
    display.cursor_suppressed = true;
    set_step(Step::choice);
}

} // namespace tavo::interactive
