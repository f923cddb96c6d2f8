// The screen state's neighbours (the clipboard, the mouse regions and the
// mode-switch pacing) and the saves the text variables reach through
// storage::ScreenStateActions.
#pragma once

#include "graphics/graphics_start.h"
#include "interactive/icons_clipboard.h"
#include "interactive/mouse_regions.h"
#include "interactive/screen_state.h"
#include "storage/variable_neighbours.h"

namespace tavo::startup::wiring {

// Gives the screen state its reach into the clipboard, mouse regions and graphics start-up. Each
// method forwards one call unchanged, except regions_remove, which makes two.
class ScreenStateConnections final : public interactive::ScreenStateLinks {
public:
    ScreenStateConnections(interactive::IconsClipboard& icons, interactive::MouseRegions& regions,
        graphics::GraphicsStart& start)
        : m_icons(icons)
        , m_regions(regions)
        , m_start(start)
    {
    }
    void dialog_context_leave() override { m_regions.dialog_context(false); }
    void clipboard_forget() override { m_icons.clipboard_forget(true); }
    void regions_remove() override
    {
        // Tracking is given -1 for all three values first, and only then are the regions killed,
        // with false passed to regions_kill.
        m_regions.region_track(-1, -1, -1);
        m_regions.regions_kill(false);
    }
    void mouse_hide() override { m_regions.mouse_hide(); }
    // The mode goes unchanged to GraphicsStart, which decides the pacing.
    void mode_switch_pace(int mode) override { m_start.mode_switch_pace(mode); }

private:
    // These are references, not owned, so the clipboard, regions and start-up object must outlive
    // this adapter.
    interactive::IconsClipboard& m_icons;
    interactive::MouseRegions& m_regions;
    graphics::GraphicsStart& m_start;
};

// Carries out the saves and restores that the text variables ask for. Screen and text-window state
// go to the screen state, region sets to the mouse regions, and the clipboard to the icons.
class ScreenStateVariables final : public storage::ScreenStateActions {
public:
    ScreenStateVariables(interactive::ScreenState& screen, interactive::MouseRegions& regions,
        interactive::IconsClipboard& icons)
        : m_screen(screen)
        , m_regions(regions)
        , m_icons(icons)
    {
    }
    // The slot character is passed through untouched, so the screen state and regions alone decide
    // which slots are valid.
    void screen_save(char slot) override { m_screen.screen_save(slot); }
    void screen_restore(char slot) override { m_screen.screen_restore(slot); }
    void regions_save(char slot) override { m_regions.regions_save(slot); }
    void regions_restore(char slot) override { m_regions.regions_restore(slot); }
    // The clipboard calls take no slot, unlike the screen and region saves, so the icons keep
    // whatever single saved copy they manage.
    void clipboard_save() override { m_icons.clipboard_save(); }
    void clipboard_load() override { m_icons.clipboard_load(); }
    void clipboard_paste_saved() override { m_icons.clipboard_paste_saved(); }
    void textwin_state_save() override { m_screen.textwin_state_save(); }
    void textwin_state_restore() override { m_screen.textwin_state_restore(); }

private:
    interactive::ScreenState& m_screen;
    interactive::MouseRegions& m_regions;
    interactive::IconsClipboard& m_icons;
};

} // namespace tavo::startup::wiring
