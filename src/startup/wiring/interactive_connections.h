// What the interactive parts (level-1 commands, scene queue, buttons, mouse
// regions, icons and clipboard) reach outside themselves: the byte
// dispatcher's command text, the keyboard's abort check, the text window's cursor and blinking, the stream
// pump's modal step, the searched file opener and the viewer's application keys. Also the ports through which
// start-up and the stream pump reach the mouse regions and the scene queue.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/shared_state.h"
#include "graphics/graphics_start.h"
#include "graphics/text_window.h"
#include "interactive/buttons.h"
#include "interactive/file_open_searched.h"
#include "interactive/icons_clipboard.h"
#include "interactive/mouse_regions.h"
#include "interactive/query/query_dialogs.h"
#include "interactive/rip_level1.h"
#include "interactive/scene_queue.h"
#include "startup/subsystem_ports.h"
#include "terminal/dispatcher.h"
#include "terminal/stream_pump.h"

namespace tavo::startup::wiring {

// Hands the level-1 command handlers the keyboard's abort check, the dispatcher's command buffer,
// the buttons and the mouse regions; every call but variable_define passes straight through to one
// of these four references.
class Level1Connections final : public interactive::RipLevel1Links {
public:
    Level1Connections(KeyPort& keys, terminal::Dispatcher& dispatcher, interactive::Buttons& buttons,
        interactive::MouseRegions& regions)
        : m_keys(keys)
        , m_dispatcher(dispatcher)
        , m_buttons(buttons)
        , m_regions(regions)
    {
    }
    core::StreamState abort_check() override { return m_keys.abort_check(); }
    void cmdbuf_refresh() override { m_dispatcher.cmdbuf_refresh(); }
    void dispatcher_line_start() override { m_dispatcher.dispatcher_line_start(); }
    void button_style_set(const std::array<int16_t, interactive::kButtonStyleWords>& words) override
    {
        m_buttons.button_style_set(words);
    }
    void button_define(int x0, int y0, int x1, int y1, int hot_key, int flags, std::string_view text) override
    {
        m_buttons.button_define(x0, y0, x1, y1, hot_key, flags, text);
    }
    void mouse_field_define(
        int x0, int y0, int x1, int y1, int invert, int reset, std::string_view text) override
    {
        // The link's int flags become bools here: any nonzero invert or reset counts as set, so 2
        // and 1 both mean true.
        m_regions.mouse_field_define(x0, y0, x1, y1, invert != 0, reset != 0, text);
    }
    int deferred_query_state() override { return m_regions.deferred_query_state(); }
    void set_deferred_query_state(int state) override { m_regions.set_deferred_query_state(state); }
    // The text variables are handed over after construction; until then, and whenever none was
    // set, a variable definition is dropped without effect.
    void set_variables(storage::TextVariables& variables) { m_variables = &variables; }
    void variable_define(const interactive::VariableDefinition& definition) override
    {
        if (m_variables)
            m_variables->variable_define(definition);
    }

private:
    // These four are references bound at construction and must outlive this object; only the
    // variables may be absent.
    KeyPort& m_keys;
    terminal::Dispatcher& m_dispatcher;
    interactive::Buttons& m_buttons;
    interactive::MouseRegions& m_regions;
    storage::TextVariables* m_variables = nullptr;
};

// Queued scenes are searched like icons, with ".RIP" tried after the plain
// name.
class SceneConnections final : public interactive::SceneQueueLinks {
public:
    SceneConnections(platform::FileSystem& files, platform::Clock& clock, core::Settings& settings,
        terminal::FaultReporter& faults, terminal::Dispatcher& dispatcher)
        : m_files(files)
        , m_clock(clock)
        , m_settings(settings)
        , m_faults(faults)
        , m_dispatcher(dispatcher)
    {
    }
    // Tries the name as given first, then with ".RIP" appended, opening for reading while denying
    // others write access; the settings steer the search and the fault reporter is passed along by
    // address.
    std::unique_ptr<platform::File> scene_open(const std::string& name) override
    {
        return interactive::file_open_searched(interactive::SearchedOpen { m_files, m_settings, &m_faults },
            name, ".RIP", interactive::ExtensionMode::after_plain, platform::OpenMode::read,
            platform::Share::deny_write);
    }
    void cmdbuf_reset() override { m_dispatcher.cmdbuf_reset(); }
    void cmdbuf_refresh() override { m_dispatcher.cmdbuf_refresh(); }
    void dispatcher_line_start() override { m_dispatcher.dispatcher_line_start(); }
    // The scene queue reports milliseconds it has spent, and the clock accounts for them through
    // spend.
    void scene_time_spent(int ms) override { m_clock.spend(ms); }

private:
    platform::FileSystem& m_files;
    platform::Clock& m_clock;
    core::Settings& m_settings;
    terminal::FaultReporter& m_faults;
    terminal::Dispatcher& m_dispatcher;
};

// Gives the buttons only two things: hiding the text cursor and refreshing the dispatcher's
// command text.
class ButtonConnections final : public interactive::ButtonLinks {
public:
    ButtonConnections(graphics::TextWindow& window, terminal::Dispatcher& dispatcher)
        : m_window(window)
        , m_dispatcher(dispatcher)
    {
    }
    // The argument 1 asks the window to hide the cursor, as DisplayAdapter's
    // textwin_service_cursor maps hide to 1 and show to 0.
    void text_cursor_hide() override { m_window.textwin_service_cursor(1); }
    void cmdbuf_refresh() override { m_dispatcher.cmdbuf_refresh(); }

private:
    graphics::TextWindow& m_window;
    terminal::Dispatcher& m_dispatcher;
};

// Serves the mouse regions: the text window's cursor, reset and blink pages, graphics restart, the
// pump's modal step, the dispatcher's command buffer, the query dialogs and the application keys.
class RegionConnections final : public interactive::MouseRegionLinks {
public:
    RegionConnections(graphics::TextWindow& window, graphics::GraphicsStart& start,
        terminal::Dispatcher& dispatcher, interactive::QueryDialogs& dialogs)
        : m_window(window)
        , m_start(start)
        , m_dispatcher(dispatcher)
        , m_dialogs(dialogs)
    {
    }
    // The pump and the application keys belong to the viewer and are handed
    // over once it exists.
    void set_pump(terminal::StreamPump* pump) { m_pump = pump; }
    // Until this is called, run_app does nothing; an empty function has the same effect.
    void set_run_app(std::function<void(int, bool)> run_app) { m_run_app = std::move(run_app); }

    void text_cursor_hide() override { m_window.textwin_service_cursor(1); }
    void textwin_reset() override { m_window.textwin_reset(); }
    void run_app(int number, bool shifted) override
    {
        if (m_run_app)
            m_run_app(number, shifted);
    }
    void graphics_start() override { m_start.graphics_start(); }
    // A modal step counts as pending only once a pump is set and its modal callback has a task;
    // with no pump, both this and modal_callback_run do nothing.
    bool modal_pending() override { return m_pump && m_pump->modal_callback().task != nullptr; }
    void modal_callback_run() override
    {
        if (m_pump)
            m_pump->modal_callback_run();
    }
    void cmdbuf_refresh() override { m_dispatcher.cmdbuf_refresh(); }
    void cmdbuf_reset() override { m_dispatcher.cmdbuf_reset(); }
    // The dialog calls go straight to the query dialogs, which must outlive this object.
    int dialog_key_mode() override { return m_dialogs.dialog_key_mode(); }
    void entry_key(int32_t key) override { m_dialogs.entry_key(key); }
    void set_dialog_result(int result) override { m_dialogs.set_dialog_result(result); }
    void dialog_state_clear() override { m_dialogs.dialog_state_clear(); }
    // The blink page count and page copying are read and written on the text window itself, so a
    // change made here is what the window's own blinking then uses.
    void blink_reset() override { m_window.blink_reset(); }
    int blink_pages() override { return m_window.blink_pages(); }
    void set_blink_pages(int value) override { m_window.set_blink_pages(value); }
    void blink_copy_page(int direction) override { m_window.blink_copy_page(direction); }

private:
    graphics::TextWindow& m_window;
    graphics::GraphicsStart& m_start;
    terminal::Dispatcher& m_dispatcher;
    interactive::QueryDialogs& m_dialogs;
    terminal::StreamPump* m_pump = nullptr;
    std::function<void(int, bool)> m_run_app;
};

// The mouse regions and the scene queue as start-up and the stream pump
// see them.
class InteractivePorts final : public MousePort, public ScenePort {
public:
    // Both are references held for the life of this object; each call forwards unchanged, so
    // mouse_poll returns exactly the button bits the regions report.
    InteractivePorts(interactive::MouseRegions& regions, interactive::SceneQueue& scenes)
        : m_regions(regions)
        , m_scenes(scenes)
    {
    }
    int mouse_poll(bool track) override { return m_regions.mouse_poll(track); }
    void mouse_hide() override { m_regions.mouse_hide(); }
    bool region_key(int32_t key) override { return m_regions.region_key(key); }
    void scene_queue_run() override { m_scenes.scene_queue_run(); }
    void scene_player_run() override { m_scenes.scene_player_run(); }

private:
    interactive::MouseRegions& m_regions;
    interactive::SceneQueue& m_scenes;
};

} // namespace tavo::startup::wiring
