// Mouse regions: the clickable rectangles of a RIP scene (mouse fields,
// buttons, the buttons of query dialogs). The region table lives in the
// internal cache: record 7 holds 12 bytes per region (RegionRecord), record
// 44 + i the style the region was made with followed by its text, records
// 8..43 the state of button groups 1..36.
//
// A region follows the pointer while the left button is held (it is
// highlighted through ButtonDrawer::button_draw in mode 8) and fires when the
// button is released over it, or when its hot key, Enter (the current or
// default region) or Esc (the cancel region) is typed. Firing does the radio
// and check-box bookkeeping and hands the region's host text to
// QueryProcessor::query_process.
//
// Who calls what:
// - The idle and input loops: mouse_poll(true) between bytes and in waits,
//   mouse_poll(false) in timed pauses, region_key for every key before it is
//   used otherwise; shutdown: mouse_hide.
// - Graphics start: dialog_context(false), regions_kill(false), mouse_init
//   (graphics::GraphicsStartLinks).
// - Leaving graphics: region_track(-1, -1, -1), regions_kill(false).
// - Level-1 commands: mouse_field_define, regions_kill, and the deferred
//   query (record 2 plus set_deferred_query_state).
// - Buttons: region_add (RegionTable).
// - Text window: cursor_mouse() (graphics::TextWindow::set_mouse).
// - Text variables: mouse_read, mouse_x/y/buttons, deferred_query_state,
//   screen_reset_request, regions_kill.
// - Query dialogs: dialog_context, region_add.
// - Text variables: regions_save and regions_restore (regions_saving.cpp),
//   through the run's work files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/shared_state.h"
#include "graphics/device/device.h"
#include "interactive/interactive_types.h"
#include "interactive/mouse_driver.h"
#include "platform/platform.h"
#include "storage/cache.h"
#include "storage/work_files.h"

namespace tavo::interactive {

// What the regions reach outside the interactive parts. The base does
// nothing: no text window, no programs to run, no dialogs.
class MouseRegionLinks {
public:
    virtual ~MouseRegionLinks() = default;
    // textwin_service_cursor(1): the text cursor off before drawing.
    virtual void text_cursor_hide() { }
    // The text window back to the whole screen.
    virtual void textwin_reset() { }
    // F1-F10 (shifted false) and Shift-F1-F10 (true): number 1 to 10.
    virtual void run_app(int /*number*/, bool /*shifted*/) { }
    // Performs a pending screen reset.
    virtual void graphics_start() { }
    virtual bool modal_pending() { return false; }
    virtual void modal_callback_run() { }
    // The dispatcher fetches its command text again (record 0 may have been
    // cut or moved).
    virtual void cmdbuf_refresh() { }
    virtual void cmdbuf_reset() { }
    // The dialogs' key handling: 0 none, 1 an entry dialog takes every key,
    // 2 any key ends the dialog with result -1.
    virtual int dialog_key_mode() { return 0; }
    virtual void entry_key(int32_t /*key*/) { }
    virtual void set_dialog_result(int /*result*/) { }
    // dialog_result and dialog_key_mode back to 0.
    virtual void dialog_state_clear() { }
    // Blinking text: the page lock and the copy of the screen under a dialog.
    virtual void blink_reset() { }
    virtual int blink_pages() { return 0; }
    virtual void set_blink_pages(int /*value*/) { }
    virtual void blink_copy_page(int /*direction*/) { }
};

// query_process flags of a clicked region's host text.
inline constexpr int kQueryClickBase = 0x7E;
inline constexpr int kQueryClickCooked = 0x01; // the text is not raw
inline constexpr int kQueryClickHighlighted = 0x80;
inline constexpr int kQueryClickCheckBox = 0x100;
// query_process flags of a button created selected.
inline constexpr int kQuerySelectedAtCreation = 0x421;
inline constexpr int kQuerySelectedCheckBox = 0x521;

// Style bits the regions read.
inline constexpr int kStyleResetScreen = 2; // flags
inline constexpr int kStyleRadio = 14; // flags
inline constexpr int kStyleCheckBox = 0; // flags2
inline constexpr int kStyleExplode = 2; // flags2
inline constexpr int kStyleFullTextWindow = 14; // flags2
inline constexpr int kStyleRawText = 15; // flags2

// Extended key codes the regions know.
inline constexpr int32_t kKeyTab = 9;
inline constexpr int32_t kKeyEnter = 13;
inline constexpr int32_t kKeyEsc = 27;
inline constexpr int32_t kKeyShiftTab = 0x0F00;
inline constexpr int32_t kKeyF1 = 0x3B00;
inline constexpr int32_t kKeyF10 = 0x4400;
inline constexpr int32_t kKeyShiftF1 = 0x5400;
inline constexpr int32_t kKeyShiftF10 = 0x5D00;
inline constexpr int32_t kKeyHome = 0x4700;
inline constexpr int32_t kKeyUp = 0x4800;
inline constexpr int32_t kKeyPgUp = 0x4900;
inline constexpr int32_t kKeyLeft = 0x4B00;
inline constexpr int32_t kKeyRight = 0x4D00;
inline constexpr int32_t kKeyEnd = 0x4F00;
inline constexpr int32_t kKeyDown = 0x5000;
inline constexpr int32_t kKeyPgDn = 0x5100;

class MouseRegions final : public RegionTable {
public:
    MouseRegions(graphics::Device& device, storage::Cache& cache, platform::Mouse& mouse,
        platform::Clock& clock, core::Settings& settings, core::DisplayState& display, core::RunState& run);
    MouseRegions(const MouseRegions&) = delete;
    MouseRegions& operator=(const MouseRegions&) = delete;

    // Until set, silent stand-ins take their place.
    void set_links(MouseRegionLinks& links) { m_links = &links; }
    void set_button_drawer(ButtonDrawer& buttons) { m_buttons = &buttons; }
    void set_query_processor(QueryProcessor& query) { m_query = &query; }
    void set_icons(IconsAndClipboard& icons) { m_icons = &icons; }
    void set_drawing_state(DrawingStateKeeper& keeper) { m_keeper = &keeper; }
    // Until set, saving and restoring the regions do nothing.
    void set_work_files(storage::WorkFiles& work_files) { m_work_files = &work_files; }

    // ---- the mouse ----
    int mouse_init() { return m_driver.mouse_init(); }
    int mouse_read() { return m_driver.mouse_read(); }
    void mouse_show() { m_driver.mouse_show(); }
    void mouse_hide() { m_driver.mouse_hide(); }
    void mouse_set_position(int x, int y) { m_driver.mouse_set_position(x, y); }
    // One poll; with track, regions follow the pointer while the left button
    // is held and fire on its release. Answers mouse_buttons.
    int mouse_poll(bool track);
    int mouse_x() const { return m_driver.mouse_x(); }
    int mouse_y() const { return m_driver.mouse_y(); }
    int mouse_buttons() const { return m_driver.mouse_buttons(); }
    bool mouse_cursor_shown() const { return m_driver.mouse_cursor_shown(); }
    // For the text cursor, which keeps the pointer clear of itself.
    graphics::CursorMouse& cursor_mouse() { return m_driver; }

    // ---- regions ----
    // RegionTable. The region's coordinates are taken relative to the current
    // viewport. A full table gives up its last region for the new one.
    int region_add(
        const RegionRecord& region, const ButtonStyle& style, uint8_t text_key, int flags) override;
    // keep_groups: only the page's first 64 regions' data, the table and the
    // deferred query text go (a dialog's own regions); else everything.
    void regions_kill(bool keep_groups) override;
    // The level-1 mouse field: appended in the order received, the whole
    // text is host text.
    void mouse_field_define(int x0, int y0, int x1, int y1, bool invert, bool reset, std::string_view text);
    // index >= 0 selects that region, -1 the one under (x, y) (the last added
    // wins); a negative x or y only removes the current highlight.
    void region_track(int index, int x, int y);
    // The click.
    void region_activate(int index, int x, int y);
    // True when the regions took the key.
    bool region_key(int32_t key);
    void explode_effect();
    void screen_reset_request();
    // Parks the page's regions, drawing state, clipboard and screen while a
    // dialog puts up its own buttons (enter), and brings them back (leave).
    void dialog_context(bool enter);
    // The table, each region's data, the default region and the deferred
    // query in work files of the slot ('F' for the text variables; 0 none).
    // A restore takes what the files hold and keeps what they lack: a
    // missing table leaves the regions as they are.
    void regions_save(char slot);
    void regions_restore(char slot);

    int region_count() const;
    // The record of region index, none() when there is no such region.
    RegionRecord region(int index) const;
    int current_region() const { return m_current_region; }
    const RegionRecord& current_rect() const { return m_current_rect; }
    bool highlight_on() const { return m_highlight_on; }
    int default_region() const { return m_default_region; }
    int cancel_region() const { return m_cancel_region; }
    // 0 none; 1 and 2 a query waits for a click outside every region (2
    // reads 3 while it runs); -1 every query runs at once.
    int deferred_query_state() const { return m_deferred_query_state; }
    void set_deferred_query_state(int state) { m_deferred_query_state = static_cast<int16_t>(state); }
    bool in_dialog() const { return m_in_dialog; }

private:
    bool quiet();
    void set_current_none();
    // button_draw in highlight mode: the record given, the region's style and
    // text from its data record.
    void redraw_highlight(int index, RegionRecord record);
    void set_selected(int index, uint8_t selected);
    ButtonStyle region_style(int index) const;
    std::string region_text(int index) const;
    // Cuts a text record to its string and its NUL.
    void cut_to_string(uint8_t key);
    void run_deferred_query();
    void activate_host_text(int index, const ButtonStyle& style);

    graphics::Device& m_device;
    storage::Cache& m_cache;
    platform::Clock& m_clock;
    core::Settings& m_settings;
    core::DisplayState& m_display;
    core::RunState& m_run;
    MouseDriver m_driver;

    MouseRegionLinks m_no_links;
    // Silent until the real parts are handed over.
    ButtonDrawer m_no_buttons;
    QueryProcessor m_no_query;
    MouseRegionLinks* m_links = &m_no_links;
    ButtonDrawer* m_buttons = &m_no_buttons;
    QueryProcessor* m_query = &m_no_query;
    IconsAndClipboard* m_icons = nullptr;
    DrawingStateKeeper* m_keeper = nullptr;
    storage::WorkFiles* m_work_files = nullptr;

    int m_current_region = -1;
    RegionRecord m_current_rect = RegionRecord::none();
    bool m_highlight_on = false;
    int m_default_region = -1;
    int m_cancel_region = -1;
    int16_t m_deferred_query_state = 0;

    // The dialog context: what the interrupted page had.
    bool m_in_dialog = false;
    DrawingStateRecord m_page_state {};
    int m_page_blink_pages = 0;
    int16_t m_page_abort_keys = 1;
    int16_t m_page_deferred_query_state = 0;
    int m_page_default_region = -1;
};

} // namespace tavo::interactive
