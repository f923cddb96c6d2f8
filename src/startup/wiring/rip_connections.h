// What graphics start-up, the RIP fonts and the level-0 RIP commands reach
// outside the graphics library: the byte dispatcher, the keyboard's abort
// check, the music, the appended archive, the saved DOS screen, the
// clipboard, the mouse regions and the button style.
#pragma once

#include <string_view>

#include "graphics/graphics_start.h"
#include "graphics/rip_fonts.h"
#include "graphics/rip_level0.h"
#include "interactive/buttons.h"
#include "interactive/icons_clipboard.h"
#include "interactive/mouse_regions.h"
#include "interactive/query/query_dialogs.h"
#include "interactive/scene_queue.h"
#include "sound/music.h"
#include "startup/appendix.h"
#include "startup/subsystem_ports.h"
#include "terminal/dispatcher.h"
#include "terminal/dispatcher_sinks.h"

namespace tavo::startup::wiring {

class DisplayAdapter;

class GraphicsStartConnections final : public graphics::GraphicsStartLinks {
public:
    GraphicsStartConnections(terminal::Dispatcher& dispatcher, interactive::QueryDialogs& dialogs,
        DisplayAdapter& display, interactive::IconsClipboard& icons, interactive::MouseRegions& regions,
        interactive::Buttons& buttons, interactive::SceneQueue& scenes)
        : m_dispatcher(dispatcher)
        , m_dialogs(dialogs)
        , m_display(display)
        , m_icons(icons)
        , m_regions(regions)
        , m_buttons(buttons)
        , m_scenes(scenes)
    {
    }
    void dispatcher_line_start() override { m_dispatcher.dispatcher_line_start(); }
    void dispatch_string(std::string_view text) override { m_dispatcher.dispatch_string(text); }
    void text_screen_save() override;
    void text_screen_restore() override;
    // A waiting scene and a pending dialog go with the screen they belong to.
    void modal_cancel() override
    {
        m_scenes.scene_abandon();
        m_dialogs.modal_cancel();
    }
    void clipboard_forget() override;
    // Only leaving happens here: a start never opens a dialog.
    void dialog_context(int enter) override
    {
        if (enter == 0)
            m_regions.dialog_context(false);
    }
    void regions_kill(int keep_groups) override { m_regions.regions_kill(keep_groups != 0); }
    void dialog_result_clear() override { m_dialogs.set_dialog_result(0); }
    void button_style_clear() override { m_buttons.button_style_clear(); }
    void mouse_init() override { m_regions.mouse_init(); }

private:
    terminal::Dispatcher& m_dispatcher;
    interactive::QueryDialogs& m_dialogs;
    DisplayAdapter& m_display;
    interactive::IconsClipboard& m_icons;
    interactive::MouseRegions& m_regions;
    interactive::Buttons& m_buttons;
    interactive::SceneQueue& m_scenes;
};

class RipFontConnections final : public graphics::RipFontServices {
public:
    RipFontConnections(Appendix& appendix, sound::Music& music)
        : m_appendix(appendix)
        , m_music(music)
    {
    }
    void set_fonts(graphics::RipFonts& fonts) { m_fonts = &fonts; }
    // The extraction registers the fonts it wrote.
    bool fonts_extract() override
    {
        const bool done = m_appendix.fonts_extract();
        if (done && m_fonts)
            m_fonts->set_fonts_preloaded(m_appendix.fonts_preloaded());
        return done;
    }
    void play_music(std::string_view music) override { m_music.music_play(music); }

private:
    Appendix& m_appendix;
    sound::Music& m_music;
    graphics::RipFonts* m_fonts = nullptr;
};

class RipLevel0Connections final : public graphics::RipLevel0Links {
public:
    RipLevel0Connections(KeyPort& keys, terminal::Dispatcher& dispatcher, sound::Music& music)
        : m_keys(keys)
        , m_dispatcher(dispatcher)
        , m_music(music)
    {
    }
    core::StreamState abort_check() override { return m_keys.abort_check(); }
    void cmdbuf_reset() override { m_dispatcher.cmdbuf_reset(); }
    void play_music(std::string_view music) override { m_music.music_play(music); }

private:
    KeyPort& m_keys;
    terminal::Dispatcher& m_dispatcher;
    sound::Music& m_music;
};

// The dispatcher's complete RIP commands go to the level-0 interpreter.
class RipCommandSink final : public terminal::RipInterpreter {
public:
    explicit RipCommandSink(graphics::RipLevel0& rip)
        : m_rip(rip)
    {
    }
    void rip_execute(std::string_view command) override { m_rip.rip_execute(command); }

private:
    graphics::RipLevel0& m_rip;
};

// Font registration tells the RIP fonts whether all ten are in memory.
class ArchiveAdapter final : public ArchivePort {
public:
    ArchiveAdapter(Appendix& appendix, graphics::RipFonts& fonts)
        : m_appendix(appendix)
        , m_fonts(fonts)
    {
    }
    void register_fonts() override
    {
        m_appendix.fonts_register();
        m_fonts.set_fonts_preloaded(m_appendix.fonts_preloaded());
    }
    void play_help() override { m_appendix.help_play(); }

private:
    Appendix& m_appendix;
    graphics::RipFonts& m_fonts;
};

} // namespace tavo::startup::wiring
