/*
 * Keeps the clickable regions of a scene in cache records and turns mouse polls and keys into
 * highlights and clicks. The table record holds one fixed-size RegionRecord per region, indexed by
 * slot. Each region's data record holds its ButtonStyle bytes followed by its text. mouse_poll
 * calls region_track while the left button is held and region_activate on release, and region_key
 * reaches the same two calls from the keyboard. These paths share the current region and
 * m_highlight_on, which every highlight redraw flips.
 */
#include "interactive/mouse_regions.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "interactive/explode_effect.h"

namespace tavo::interactive {

namespace {

    using storage::Key;

    constexpr std::size_t kRegionSize = RegionRecord::kSize;
    constexpr std::size_t kStyleSize = ButtonStyle::kSize;
    // Byte offset where the last slot of a full table begins; cutting there frees room for exactly
    // one new record.
    constexpr int kTableCut = (storage::kRegionCount - 1) * static_cast<int>(kRegionSize);

    // Region redraws: absolute coordinates on the whole screen, no label.
    constexpr int kHighlightMode = kButtonAbsolute;

    // Where the host text starts in a button's text "icon<>label<>host":
    // right after the second "<>"; npos when there are fewer than two.
    std::size_t host_text_start(std::string_view text)
    {
        const std::size_t first = text.find("<>");
        if (first == std::string_view::npos)
            return std::string_view::npos;
        const std::size_t second = text.find("<>", first + 2);
        if (second == std::string_view::npos)
            return std::string_view::npos;
        // For example, in "ic<>lb<>cmd" the first "<>" is at 2 and the second at 6, so the host
        // text starts at 8.
        return second + 2;
    }

    int ascii_lower(int c)
    {
        // Only ASCII capitals change; every other code, including those at or above 128, passes
        // through.
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    }

    bool group_in_range(int group)
    {
        return group >= 1 && group <= storage::kGroupCount;
    }

} // namespace

MouseRegions::MouseRegions(graphics::Device& device, storage::Cache& cache, platform::Mouse& mouse,
    platform::Clock& clock, core::Settings& settings, core::DisplayState& display, core::RunState& run)
    : m_device(device)
    , m_cache(cache)
    , m_clock(clock)
    , m_settings(settings)
    , m_display(display)
    , m_run(run)
    , m_driver(mouse, clock, settings, display)
{
}

// ---- reading the table ----

int MouseRegions::region_count() const
{
    // A trailing partial record is not counted: with 12-byte records, a 30-byte table gives 2
    // regions.
    return m_cache.cache_length(storage::kKeyRegionTable) / static_cast<int>(kRegionSize);
}

RegionRecord MouseRegions::region(int index) const
{
    if (index < 0 || index >= region_count())
        return RegionRecord::none();
    const storage::CacheView table = m_cache.cache_get(storage::kKeyRegionTable);
    const std::size_t at = static_cast<std::size_t>(index) * kRegionSize;
    // Checked again against the record actually returned, so a table shorter than its count
    // suggests is never read past its end.
    if (!table || at + kRegionSize > table.size())
        return RegionRecord::none();
    return RegionRecord::from_bytes(table.bytes().subspan(at, kRegionSize));
}

void MouseRegions::set_selected(int index, uint8_t selected)
{
    const storage::CacheView table = m_cache.cache_get(storage::kKeyRegionTable);
    // Writes the byte at offset 10 of that region's record straight into the cached table; an
    // index outside the table writes nothing.
    const std::size_t at = static_cast<std::size_t>(index) * kRegionSize + 10;
    if (index >= 0 && table && at < table.size())
        table[at] = selected;
}

ButtonStyle MouseRegions::region_style(int index) const
{
    const storage::CacheView data = m_cache.cache_get(storage::key_region_data(index));
    if (!data)
        return ButtonStyle {};
    // At most kStyleSize bytes are passed on, so the text stored after the style is never read as
    // style.
    return ButtonStyle::from_bytes(data.bytes().first(std::min<std::size_t>(data.size(), kStyleSize)));
}

std::string MouseRegions::region_text(int index) const
{
    const storage::CacheView data = m_cache.cache_get(storage::key_region_data(index));
    // A record that holds only a style, or less, has no text.
    if (!data || data.size() <= kStyleSize)
        return {};
    const char* text = data.chars() + kStyleSize;
    const std::size_t room = data.size() - kStyleSize;
    // The length is bounded by the record, so a text without a NUL stops at the record's end.
    return std::string(text, strnlen(text, room));
}

void MouseRegions::cut_to_string(uint8_t key)
{
    const storage::CacheView record = m_cache.cache_get(key);
    if (!record)
        return;
    const std::size_t length = strnlen(record.chars(), record.size());
    // For example, "ab\0xyz" (6 bytes) has length 2, so everything from offset 3 is cut, leaving
    // "ab\0". A record that is already exactly its string plus a NUL is left alone.
    if (length + 1 < record.size())
        m_cache.cache_cut(key, static_cast<uint16_t>(length + 1), storage::kCountToEnd);
    else if (length == record.size()) // no terminator: give it one
        m_cache.cache_get(key, nullptr, static_cast<uint16_t>(length + 1));
}

// ---- the mouse poll ----

bool MouseRegions::quiet()
{
    // While the display's quiet time runs, tracking and firing do nothing.
    return m_clock.ticks() < m_display.rip_quiet_until;
}

int MouseRegions::mouse_poll(bool track)
{
    // With no mouse, or one not yet tried, the stored bits come back untouched.
    if (m_settings.mouse_state <= 0)
        return m_driver.mouse_buttons();
    const int buttons = m_driver.poll_buttons();
    if (!track || quiet())
        return buttons;
    // While the left button is held, the highlight follows the pointer. Otherwise, a left release
    // since the last query fires the region under the pointer.
    if ((buttons & kMouseLeft) != 0)
        region_track(-1, m_driver.mouse_x(), m_driver.mouse_y());
    else if (m_driver.left_releases() > 0)
        region_activate(-1, m_driver.mouse_x(), m_driver.mouse_y());
    // The bits are read again rather than returning buttons, because a click's explode effect
    // takes a fresh reading.
    return m_driver.mouse_buttons();
}

// ---- adding and removing ----

int MouseRegions::region_add(
    const RegionRecord& region, const ButtonStyle& style, uint8_t text_key, int flags)
{
    int n = region_count();
    if (n >= storage::kRegionCount) {
        // A full table loses its last region to the new one.
        m_cache.cache_cut(storage::kKeyRegionTable, static_cast<uint16_t>(kTableCut), storage::kCountToEnd);
        // The new record goes into the freed last slot.
        n = storage::kRegionCount - 1;
    } else if (m_cache.cache_length(storage::kKeyRegionTable) % kRegionSize != 0) {
        // A table whose length is not a whole number of records is cut back to its complete
        // records, so the new one lands on a record boundary.
        m_cache.cache_cut(storage::kKeyRegionTable, static_cast<uint16_t>(n * static_cast<int>(kRegionSize)),
            storage::kCountToEnd);
    }

    // Stored in screen pixels whatever viewport was active.
    RegionRecord stored = region;
    const graphics::ViewSettings view = m_device.getviewsettings();
    // For example, with the viewport's left edge at 100, a region from x 10 to 50 is stored as 110
    // to 150.
    stored.x0 = static_cast<int16_t>(stored.x0 + view.left);
    stored.x1 = static_cast<int16_t>(stored.x1 + view.left);
    stored.y0 = static_cast<int16_t>(stored.y0 + view.top);
    stored.y1 = static_cast<int16_t>(stored.y1 + view.top);

    const std::size_t at = static_cast<std::size_t>(n) * kRegionSize;
    {
        const storage::CacheView table
            = m_cache.cache_get(storage::kKeyRegionTable, nullptr, static_cast<uint16_t>(at + kRegionSize));
        if (!table)
            return 0;
        const RegionRecord::Bytes bytes = stored.to_bytes();
        std::memcpy(table.data() + at, bytes.data(), kRegionSize);
    }
    // Only the slot index is kept, so a later region written into the same slot takes over the
    // role.
    if ((flags & kRegionDefault) != 0)
        m_default_region = n;
    if ((flags & kRegionCancel) != 0)
        m_cancel_region = n;

    const Key data_key = storage::key_region_data(n);
    // Deleted first so that nothing from an earlier region in this slot remains in the new record.
    m_cache.cache_delete(data_key);
    // The text record is trimmed to its string and its NUL before it is appended.
    cut_to_string(text_key);
    {
        const storage::CacheView data
            = m_cache.cache_get(data_key, nullptr, static_cast<uint16_t>(kStyleSize));
        if (!data)
            return 0;
        const ButtonStyle::Bytes bytes = style.to_bytes();
        std::memcpy(data.data(), bytes.data(), kStyleSize);
    }
    int result = 1;
    // Text is appended only when there is some and the text record is not the data record itself.
    if (m_cache.cache_length(text_key) > 0 && text_key != data_key)
        result = m_cache.cache_insert(data_key, text_key, storage::kOffsetAppend, false) ? 1 : 0;

    if (stored.selected != 0) {
        // A button created selected: its host text runs now.
        if (!style.flag2(kStyleRawText)) {
            const storage::CacheView text = m_cache.cache_get(text_key);
            if (text) {
                const std::string_view chars(text.chars(), strnlen(text.chars(), text.size()));
                const std::size_t start = host_text_start(chars);
                // Cuts off the icon and label, so only the host text reaches query_process. A text
                // with no host part, or an empty one, is left whole.
                if (start != std::string_view::npos && start < chars.size())
                    m_cache.cache_cut(text_key, 0, static_cast<uint16_t>(start));
            }
        }
        const int query_flags
            = style.flag2(kStyleCheckBox) ? kQuerySelectedCheckBox : kQuerySelectedAtCreation;
        // The query's answer becomes region_add's result, and the group record is not set up on
        // this path.
        return m_query->query_process(text_key, query_flags, n);
    }
    const int group = style.signed_word(ButtonStyle::group);
    if (style.flag(kStyleRadio) && group_in_range(group)) {
        const Key group_key = storage::key_group(group);
        // A group gets its state record, set to 1, from the first radio button of that group;
        // later buttons leave it as it is.
        if (m_cache.cache_length(group_key) == 0) {
            const storage::CacheView state = m_cache.cache_get(group_key, nullptr, 1);
            if (state)
                state[0] = 1;
        }
    }
    return result;
}

void MouseRegions::regions_kill(bool keep_groups)
{
    int n = region_count();
    // Data records of slots at or beyond kSavedRegionCount are not deleted here.
    if (keep_groups)
        n = std::min(n, storage::kSavedRegionCount);
    m_cache.cache_delete(storage::kKeyRegionTable);
    m_cache.cache_delete(storage::kKeyDeferredQuery);
    for (int i = 0; i < n; ++i)
        m_cache.cache_delete(storage::key_region_data(i));
    if (!keep_groups) {
        m_deferred_query_state = 0;
        for (int key = storage::kKeyGroupFirst; key <= storage::kKeyGroupLast; ++key)
            m_cache.cache_delete(static_cast<Key>(key));
        m_default_region = -1;
        m_cancel_region = -1;
    }
    // The table is gone, so no region can stay current.
    set_current_none();
}

void MouseRegions::mouse_field_define(
    int x0, int y0, int x1, int y1, bool invert, bool reset, std::string_view text)
{
    ButtonStyle style;
    style[ButtonStyle::flags] = 0x0400; // clickable
    if (invert)
        style[ButtonStyle::flags] |= 0x0002;
    if (reset)
        style[ButtonStyle::flags] |= 0x0004;
    style[ButtonStyle::flags2] = 0x8000; // the whole text is host text
    if (reset)
        style[ButtonStyle::flags2] |= 0x4004; // explode, full-screen text window

    RegionRecord region;
    region.x0 = static_cast<int16_t>(x0);
    region.y0 = static_cast<int16_t>(y0);
    region.x1 = static_cast<int16_t>(x1);
    region.y1 = static_cast<int16_t>(y1);
    region.hot_key = 0;
    region.selected = 0;
    region.group = 0;

    // The command text then begins with the text parameter. The text may
    // point into that record, so it is copied before the record is touched.
    const std::string host(text.substr(0, text.find('\0')));
    // The region is added only when the command text record can be set to the host text. The
    // dispatcher is refreshed either way, because that record may have changed.
    if (m_cache.cache_get(storage::kKeyCommandText, host.c_str()))
        region_add(region, style, storage::kKeyCommandText, 0);
    m_links->cmdbuf_refresh();
}

// ---- tracking and firing ----

void MouseRegions::set_current_none()
{
    m_current_region = -1;
    m_current_rect = RegionRecord::none();
}

void MouseRegions::redraw_highlight(int index, RegionRecord record)
{
    ButtonStyle style = region_style(index);
    const std::string text = region_text(index);
    m_buttons->button_draw(record, 0, text, kHighlightMode, style);
}

void MouseRegions::region_track(int index, int x, int y)
{
    if (quiet())
        return;
    if (index < 0 && m_current_rect.contains(x, y))
        return; // nothing changes while the pointer stays inside
    // Selecting the already current region by index redraws nothing.
    if (index >= 0 && index == m_current_region)
        return;
    if (m_current_region >= 0) {
        // This redraw takes the highlight off the old region.
        m_highlight_on = !m_highlight_on;
        redraw_highlight(m_current_region, m_current_rect);
    }
    // The highlight is gone, so the region is no longer current either:
    // otherwise the next track would draw the highlight back.
    set_current_none();
    // A negative x or y stops here, once the old highlight is gone.
    if (x < 0 || y < 0)
        return;

    const int n = region_count();
    int found = -1;
    // An index outside the table falls back to searching at (x, y).
    if (index >= 0 && index < n) {
        found = index;
    } else {
        for (int i = n - 1; i >= 0; --i) {
            if (region(i).contains(x, y)) {
                found = i; // the region added last wins where regions overlap
                break;
            }
        }
    }
    if (found < 0)
        return;
    m_current_region = found;
    // The rectangle is kept so that later tracks can tell cheaply whether the pointer is still
    // inside.
    m_current_rect = region(found);
    m_highlight_on = !m_highlight_on;
    redraw_highlight(found, m_current_rect);
}

void MouseRegions::run_deferred_query()
{
    // State 2 reads 3 while the query runs. If the query leaves it at 3, it goes back to 2; any
    // other value the query set is kept.
    const bool reads_cells = m_deferred_query_state == 2;
    if (reads_cells)
        m_deferred_query_state = 3; // mouse positions read as text cells meanwhile
    m_query->query_process(storage::kKeyDeferredQuery, kQueryClickBase, 0);
    if (reads_cells && m_deferred_query_state == 3)
        m_deferred_query_state = 2;
}

void MouseRegions::region_activate(int index, int x, int y)
{
    if (quiet())
        return;
    // A region named by its key (hot key, Esc) is the one that fires, not
    // whichever region the keys or the pointer had selected before.
    if (m_current_region == -1 || (index >= 0 && index != m_current_region))
        region_track(index, x, y);
    // When no region is under the pointer or selected, a waiting deferred query runs; otherwise
    // the click reads as Enter.
    if (m_current_region == -1) {
        if (m_deferred_query_state != 0)
            run_deferred_query();
        else
            m_run.last_key = core::kLastKeyRegion; // read as Enter
        m_links->cmdbuf_refresh();
        return;
    }

    const int c = m_current_region;
    const ButtonStyle style = region_style(c);
    if (style.flag(kStyleRadio)) {
        set_selected(c, 1);
        const int n = region_count();
        // Only the low byte of the style's group is compared with the records' one-byte group.
        const uint8_t group = static_cast<uint8_t>(style[ButtonStyle::group] & 0xFF);
        for (int i = 0; i < n; ++i) {
            RegionRecord other = region(i);
            // Buttons of other groups, and unselected ones, need no change.
            if (other.group != group || other.selected == 0)
                continue;
            if (i != c) {
                set_selected(i, 0);
                other.selected = 0;
                redraw_highlight(i, other);
            } else if (!m_highlight_on) {
                m_highlight_on = true;
                redraw_highlight(c, m_current_rect);
            }
        }
    } else if (style.flag2(kStyleCheckBox)) {
        // The press highlight stays as the checked look; each click toggles.
        set_selected(c, m_highlight_on ? 1 : 0);
    } else {
        // Plain buttons lose the press highlight before their text runs.
        m_highlight_on = false;
        redraw_highlight(c, m_current_rect);
    }

    // The host text runs before the explode effect and the screen reset.
    activate_host_text(c, style);

    if (style.flag2(kStyleExplode))
        explode_effect();
    // The click is done, so the next track starts with no current region.
    set_current_none();
    if (style.flag(kStyleResetScreen))
        screen_reset_request();
    // The query and the reset may have changed the command text record.
    m_links->cmdbuf_refresh();
}

void MouseRegions::activate_host_text(int index, const ButtonStyle& style)
{
    const Key data_key = storage::key_region_data(index);
    // Cleared first, so a click with no host text does not hand on the previous click's text.
    m_cache.cache_delete(storage::kKeyClickedHostText);
    std::size_t start = 0;
    // Raw text starts at 0, so its whole text is host text, as for mouse fields.
    if (!style.flag2(kStyleRawText))
        start = host_text_start(region_text(index));
    if (start != std::string_view::npos) {
        // The text follows the style bytes in the data record, so the offset is shifted by
        // kStyleSize.
        const std::size_t from = kStyleSize + start;
        const storage::CacheView data = m_cache.cache_get(data_key);
        if (data && from < data.size()) {
            const std::vector<uint8_t> host(
                data.bytes().begin() + static_cast<std::ptrdiff_t>(from), data.bytes().end());
            const storage::CacheView copy = m_cache.cache_get(
                storage::kKeyClickedHostText, nullptr, static_cast<uint16_t>(host.size()));
            if (copy)
                std::memcpy(copy.data(), host.data(), host.size());
        }
    }
    if (style.flag2(kStyleFullTextWindow))
        m_links->textwin_reset();

    // For example, cooked text, highlighted, not a check box: 0x7E | 0x01 | 0x80 = 0xFF.
    int flags = kQueryClickBase;
    if (!style.flag2(kStyleRawText))
        flags |= kQueryClickCooked;
    if (m_highlight_on)
        flags |= kQueryClickHighlighted;
    if (style.flag2(kStyleCheckBox))
        flags |= kQueryClickCheckBox;
    m_query->query_process(storage::kKeyClickedHostText, flags, data_key);
    // The copy is removed once the query has run, so it is never left in the cache.
    m_cache.cache_delete(storage::kKeyClickedHostText);
}

// ---- keys ----

bool MouseRegions::region_key(int32_t key)
{
    // The dialog key modes come first and take the key before any region sees it.
    const int dialog_mode = m_links->dialog_key_mode();
    if (dialog_mode == 1) {
        m_links->entry_key(key);
        return true;
    }
    if (dialog_mode == 2) {
        m_links->set_dialog_result(-1);
        m_links->modal_callback_run();
        return true;
    }

    const int n = region_count();
    if (n == 0)
        return false;
    for (int i = 0; i < n; ++i) {
        const int hot = region(i).hot_key;
        if (hot == 0)
            continue;
        // Codes below 256 match without regard to ASCII case, so a hot key 'Y' fires on 'y'; other
        // codes must match exactly.
        if (key == hot || (key >= 0 && key < 256 && hot < 256 && ascii_lower(key) == ascii_lower(hot))) {
            region_activate(i, 0, 0);
            return true; // hot keys come before navigation
        }
    }

    // Extended keys carry their code in the high byte, with a zero low byte.
    const bool extended = (key & 0xFF) == 0;
    if (extended && key >= kKeyF1 && key <= kKeyF10) {
        // For example, F3 (0x3D00): (0x3D00 - 0x3B00) >> 8 = 2, plus 1 gives program 3.
        m_links->run_app(((key - kKeyF1) >> 8) + 1, false);
        return true;
    }
    if (extended && key >= kKeyShiftF1 && key <= kKeyShiftF10) {
        m_links->run_app(((key - kKeyShiftF1) >> 8) + 1, true);
        return true;
    }

    const int c = m_current_region;
    switch (key) {
    case kKeyTab:
    case kKeyRight:
    case kKeyDown:
        // Wraps around: with no current region (-1) the first region is chosen, and the last
        // region leads back to the first.
        region_track(c < n - 1 ? c + 1 : 0, 0, 0);
        return true;
    case kKeyShiftTab:
    case kKeyUp:
    case kKeyLeft:
        // With no current region, the last region is chosen.
        region_track(c > 0 ? c - 1 : n - 1, 0, 0);
        return true;
    case kKeyHome:
    case kKeyPgUp:
        region_track(0, 0, 0);
        return true;
    case kKeyEnd:
    case kKeyPgDn:
        region_track(n - 1, 0, 0);
        return true;
    case kKeyEnter:
        // In just_view mode, Enter is left to the caller.
        if (m_settings.just_view != 0)
            return false;
        // The current region fires first; failing that, the default region fires.
        if (c >= 0 && c < n)
            region_activate(c, 0, 0);
        else if (m_default_region >= 0 && m_default_region < n)
            region_activate(m_default_region, 0, 0);
        else
            return false;
        return true;
    case kKeyEsc:
        // Esc is taken only when the cancel region is inside the table.
        if (m_cancel_region < 0 || m_cancel_region >= n)
            return false;
        region_activate(m_cancel_region, 0, 0);
        return true;
    default:
        return false;
    }
}

// ---- effects ----

void MouseRegions::explode_effect()
{
    // A fresh reading supplies the pointer position that explode_draw receives.
    m_driver.mouse_read();
    // The text cursor goes off before drawing.
    m_links->text_cursor_hide();
    explode_draw(m_device, m_clock, m_display, m_driver.mouse_x(), m_driver.mouse_y());
}

void MouseRegions::screen_reset_request()
{
    // The clipboard is dropped only once an icons part has been handed over.
    if (m_icons)
        m_icons->clipboard_forget(true);
    m_display.reset_requested = true;
    // A pending modal callback runs instead of graphics_start.
    if (m_links->modal_pending())
        m_links->modal_callback_run();
    else
        m_links->graphics_start();
}

} // namespace tavo::interactive
