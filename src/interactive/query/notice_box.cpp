// The notice box: a message panel over the bottom of the screen with a
// Continue button under it, put up inside the dialog context and answered by
// any key or a click anywhere. Texts longer than a box are shown in boxes of
// 75 characters one after the other. In text mode nothing is drawn and a key
// answers it. Also the steps every dialog shares: its base style, entering
// and leaving the dialog context, and the pump's modal step.
#include <algorithm>
#include <utility>

#include "interactive/query/dialog_parts.h"
#include "interactive/query/query_dialogs.h"
#include "storage/cache_text.h"

namespace tavo::interactive {

namespace {

    using W = ButtonStyle::Word;

    // Labels of 208 pixels (26 characters) or wider keep their own width; every narrower label
    // gets a 200-pixel box.
    constexpr int kNoticeMinWidth = 208;
    constexpr int kNoticeNarrowWidth = 200;
    using query::kDrawFull;
    using query::kLabelShadow;

} // namespace

// The base style that every dialog copies and then adjusts.
ButtonStyle QueryDialogs::dialog_style() const
{
    ButtonStyle style;
    style[W::orientation] = 2;
    style[W::flags] = 0x8320; // sunken, bevel, plain, label shadow
    style[W::bevel_size] = 4;
    style[W::label_color] = 0;
    style[W::shadow_color] = 15;
    style[W::bright_color] = 15;
    style[W::dark_color] = 8;
    style[W::surface_color] = 1;
    style[W::underline_color] = 1;
    style[W::corner_color] = 7;
    return style;
}

void QueryDialogs::draw_button(
    int x0, int y0, int x1, int y1, std::string_view label, int mode, ButtonStyle style)
{
    if (!m_buttons)
        return;
    RegionRecord region = query::dialog_rect(x0, y0, x1, y1);
    m_buttons->button_draw(region, 0, label, mode, style);
}

// With no region service, leaving the context resets the result, key mode and notice label here
// instead.
void QueryDialogs::dialog_context(bool enter)
{
    if (m_regions)
        m_regions->dialog_context(enter);
    else if (!enter)
        dialog_state_clear();
}

void QueryDialogs::dialog_state_clear()
{
    m_dialog_result = 0;
    m_dialog_key_mode = 0;
    m_notice_label.clear();
}

// Clearing key-seen means a key pressed before this step cannot answer it. Without a modal slot,
// nothing happens.
void QueryDialogs::set_step(Step step)
{
    if (!m_modal)
        return;
    m_modal->task = &m_steps[static_cast<std::size_t>(step)];
    m_links->key_seen_clear();
}

terminal::ModalTask* QueryDialogs::take_step()
{
    if (!m_modal)
        return nullptr;
    return std::exchange(m_modal->task, nullptr);
}

// Clears the modal task only when it points at one of this object's steps; a task set by anyone
// else is left alone.
void QueryDialogs::modal_cancel()
{
    if (!m_modal)
        return;
    for (Completion& step : m_steps) {
        if (m_modal->task == &step)
            m_modal->task = nullptr;
    }
}

// Each case returns while its dialog is still waiting, and otherwise finishes it.
void QueryDialogs::complete(Step step)
{
    switch (step) {
    case Step::notice:
        // A notice waits while the result is 1 and no key has been seen; either a key or a change
        // to the result ends it.
        if (m_dialog_result == 1 && !m_links->key_seen())
            return;
        notice_finish();
        return;
    case Step::long_notice:
        if (m_dialog_result == 1)
            return;
        // While the rest record still holds text, the context is left and the next piece is shown;
        // notice_record sets the step again.
        if (m_parts.cache.cache_length(storage::kKeyNoticeRest) > 0) {
            dialog_context(false);
            notice_record(storage::kKeyNoticeRest);
        } else {
            notice_finish();
        }
        return;
    case Step::choice:
        if (m_dialog_result == 1)
            return;
        query_resume(storage::kKeyDialogText);
        return;
    case Step::variable_entry:
        // A variable entry finishes when either the key mode or the result leaves 1; a define
        // entry waits only on the key mode.
        if (m_dialog_key_mode == 1 && m_dialog_result == 1)
            return;
        entry_complete_variable();
        return;
    case Step::define_entry:
        if (m_dialog_key_mode == 1)
            return;
        entry_complete_define();
        return;
    }
}

void QueryDialogs::notice_box(std::string_view text, int length)
{
    core::DisplayState& display = m_parts.display;
    std::size_t shown = static_cast<std::size_t>(core::kNoticePieceLength);
    // A length outside 0 to kNoticePieceLength shows up to a full piece. A negative length also
    // selects the Continue-less form: the box sits 12 pixels lower and is drawn grey with a black
    // label.
    if (length >= 0 && length <= core::kNoticePieceLength)
        shown = static_cast<std::size_t>(length);
    m_notice_label = std::string(text.substr(0, std::min(shown, text.size())));
    if (display.graphics_active) {
        const std::string label = "<>" + m_notice_label;
        dialog_context(true);
        m_parts.text.settextstyle(graphics::kDefaultFont, graphics::kHorizDir, 1);
        const int label_width = 8 * static_cast<int>(label.size());
        const int w = label_width >= kNoticeMinWidth ? label_width : kNoticeNarrowWidth;
        const int max_x = display.screen_max_x;
        const int max_y = display.screen_max_y;
        const int y = length >= 0 ? max_y : max_y + 12;

        ButtonStyle panel = dialog_style();
        panel[W::bevel_size] = 2;
        panel[W::flags] = static_cast<uint16_t>(panel[W::flags] & ~kLabelShadow);
        panel[W::surface_color] = length >= 0 ? 2 : 7;
        panel[W::label_color] = length >= 0 ? 15 : 0;
        draw_button(
            (max_x - w) / 2, y - 30, (max_x + w) / 2, y - 16, label, kDrawFull | kButtonVerbatimLabel, panel);
        if (length >= 0) {
            ButtonStyle button = panel;
            button[W::surface_color] = 4;
            button[W::label_color] = 15;
            draw_button(
                (max_x - w) / 2, max_y - 12, (max_x + w) / 2, max_y - 2, "<>Continue", kDrawFull, button);
        }
        // The deferred query record is dropped, and state 1 makes a click anywhere answer the
        // notice.
        m_parts.cache.cache_delete(storage::kKeyDeferredQuery);
        if (m_regions)
            m_regions->set_deferred_query_state(1); // a click anywhere answers
    }
    // Set in text mode too, so a key still answers the notice there.
    m_dialog_key_mode = 2;
    m_dialog_result = 1;
    display.cursor_suppressed = true;
    set_step(Step::notice);
}

void QueryDialogs::notice_record(storage::Key record)
{
    storage::Cache& cache = m_parts.cache;
    const std::string text = storage::record_bytes(cache, record);
    const std::size_t piece = static_cast<std::size_t>(core::kNoticePieceLength);
    // Example with 75-character pieces: a 200-byte text is copied into the rest record, its first
    // 75 bytes are cut, they are shown, and 125 wait. The step becomes long_notice after
    // notice_box has set it to notice.
    if (text.size() > piece) {
        if (record != storage::kKeyNoticeRest)
            storage::set_record_bytes(cache, storage::kKeyNoticeRest, text);
        cache.cache_cut(storage::kKeyNoticeRest, 0, static_cast<uint16_t>(piece));
        notice_box(text.substr(0, piece), core::kNoticePieceLength);
        set_step(Step::long_notice);
    } else {
        cache.cache_delete(storage::kKeyNoticeRest);
        // A short text is shown only up to its first NUL, and no rest remains.
        const std::string shown = text.substr(0, std::min(text.size(), text.find('\0')));
        notice_box(shown, static_cast<int>(shown.size()));
    }
}

void QueryDialogs::notice_finish()
{
    take_step();
    dialog_context(false);
    // The query runs again only when leaving the context has left no step pending.
    if (!step_pending())
        query_run(-1);
}

} // namespace tavo::interactive
