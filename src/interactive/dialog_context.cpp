// The dialog context: while a query dialog is up, the page's regions,
// deferred query, command text and dialog-time records are parked under other
// cache keys (nothing moves, the keys are exchanged), the page's drawing state
// is kept, the screen under the dialog waits in the second video page and the
// clipboard is parked. Leaving puts it all back.
#include <array>

#include "interactive/mouse_regions.h"

namespace tavo::interactive {

namespace {

    using storage::Key;

    struct KeyPair {
        Key page;
        Key parked;
    };

    constexpr std::array<KeyPair, 3> kSingleKeys { {
        { storage::kKeyRegionTable, storage::kKeySavedRegionTable },
        { storage::kKeyDeferredQuery, storage::kKeySavedDeferredQuery },
        { storage::kKeyCommandText, storage::kKeySavedCommandText },
    } };
    // Records 186..189 park at 172..175.
    constexpr int kDialogTextRecords = 4;

} // namespace

void MouseRegions::dialog_context(bool enter)
{
    if (!enter)
        m_links->dialog_state_clear();
    if (!m_display.graphics_active || m_in_dialog == enter)
        return;
    m_in_dialog = enter;
    m_links->text_cursor_hide();
    m_links->blink_reset();

    if (!enter) {
        if (m_keeper)
            m_keeper->drawing_state_restore(m_page_state, kRestoreRipFont | kRestoreTextWindow);
        m_links->set_blink_pages(m_page_blink_pages);
        m_settings.abort_keys_enabled = m_page_abort_keys;
        m_deferred_query_state = m_page_deferred_query_state;
        m_default_region = m_page_default_region;
        m_cancel_region = -1;
        m_links->blink_copy_page(1); // the screen as it was under the dialog
        if (m_icons)
            m_icons->clipboard_unpark();
        for (int i = 0; i < kDialogTextRecords; ++i)
            m_cache.cache_delete(static_cast<Key>(storage::kKeyExpandText + i));
        regions_kill(true); // the dialog's own regions
    }

    for (int i = 0; i < storage::kSavedRegionCount; ++i)
        m_cache.cache_swap(storage::key_region_data(i), storage::key_saved_region_data(i));
    for (int i = 0; i < kDialogTextRecords; ++i)
        m_cache.cache_swap(static_cast<Key>(storage::kKeyExpandText + i),
            static_cast<Key>(storage::kKeySavedExpandText + i));
    for (const KeyPair& pair : kSingleKeys)
        m_cache.cache_swap(pair.page, pair.parked);

    if (enter) {
        if (m_keeper)
            m_keeper->drawing_state_save(m_page_state, true);
        if (m_settings.paging_count > 0)
            m_settings.paging_count = 1;
        m_page_blink_pages = m_links->blink_pages();
        m_page_abort_keys = m_settings.abort_keys_enabled;
        m_page_deferred_query_state = m_deferred_query_state;
        m_page_default_region = m_default_region;
        m_links->set_blink_pages(-1); // locked off while the dialog is up
        m_settings.abort_keys_enabled = 0;
        m_deferred_query_state = 0;
        m_default_region = 0; // the dialog's first region is its Enter default
        m_cancel_region = -1;
        m_device.setviewport(0, 0, m_display.screen_max_x, m_display.screen_max_y, true);
        if (m_icons)
            m_icons->clipboard_park();
        m_links->blink_copy_page(0); // keeps the screen under the dialog
        regions_kill(true);
        m_links->cmdbuf_reset();
    }

    if (!enter && m_display.reset_requested)
        m_links->graphics_start();
}

} // namespace tavo::interactive
