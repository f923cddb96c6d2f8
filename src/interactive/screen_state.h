// Screen state across mode switches and in work files: the DOS text screen
// with its cursor kept in "TAVO$TBF.$AV" while graphics covers it, leaving
// graphics, the whole graphics screen with its palette and viewport saved
// under a slot for the text variables, and the text window's state record.
//
// Who calls what:
// - File loop, stream pump and graphics start: text_screen_save (once; later
//   calls keep the first screen). Exit and applications: text_mode_return.
//   A graphics start that fails: text_screen_restore.
// - ANSI "ESC [ 1 !": graphics_leave.
// - Text variables: screen_save / screen_restore (SAVE, RESTORE, SAVEd,
//   RESTOREd), textwin_state_save / textwin_state_restore (STW, RTW).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/shared_state.h"
#include "graphics/device/device.h"
#include "graphics/text_screen.h"
#include "graphics/text_window.h"
#include "storage/work_files.h"

namespace tavo::interactive {

inline constexpr std::string_view kTextScreenFileName = "TAVO$TBF.$AV";
inline constexpr std::string_view kTextWindowTag = "TXT";
// The graphics screen file: planes 3, 2, 1 and 0 of page 0, each 350 rows
// of 80 bytes, the leftmost pixel in the top bit.
inline constexpr std::size_t kPlaneBytes = 350 * 80;
inline constexpr std::size_t kScreenFileBytes = 4 * kPlaneBytes;

// What leaving graphics and the saves reach outside the screen: the dialog
// context, the clipboard, the mouse regions and pointer, the mode-switch
// pacing. The base does nothing.
class ScreenStateLinks {
public:
    virtual ~ScreenStateLinks() = default;
    virtual void dialog_context_leave() { }
    // The clipboard and its parked copy forgotten.
    virtual void clipboard_forget() { }
    // region_track (-1, -1, -1), then regions_kill (0).
    virtual void regions_remove() { }
    virtual void mouse_hide() { }
    virtual void mode_switch_pace(int /*mode*/) { }
};

class ScreenState {
public:
    ScreenState(graphics::Device& device, graphics::TextWindow& window, graphics::TextScreen& text_screen,
        storage::WorkFiles& work_files, core::DisplayState& display);
    ScreenState(const ScreenState&) = delete;
    ScreenState& operator=(const ScreenState&) = delete;

    // Until set, the silent base stands in.
    void set_links(ScreenStateLinks& links) { m_links = &links; }
    // The program's two-line banner, written over rows 2 and 3 of the DOS
    // screen when it comes back.
    void set_banner(std::string line1, std::string line2)
    {
        m_banner = { std::move(line1), std::move(line2) };
    }

    // slot: 0 none, else one character in the files' names. Graphics mode
    // only. A save that cannot be written whole leaves nothing; a restore
    // of a slot whose files are missing or damaged changes nothing, and
    // takes the screen file (not the viewport and palette) away.
    void screen_save(char slot);
    void screen_restore(char slot);

    void text_screen_save();
    void text_screen_restore();
    bool text_screen_saved() const { return m_saved; }
    void graphics_leave();
    void text_mode_return();

    // The text window's 25-byte state record under the tag "TXT".
    void textwin_state_save();
    void textwin_state_restore();

private:
    void write_banner();

    graphics::Device& m_device;
    graphics::TextWindow& m_window;
    graphics::TextScreen& m_text_screen;
    storage::WorkFiles& m_work_files;
    core::DisplayState& m_display;
    ScreenStateLinks m_no_links;
    ScreenStateLinks* m_links = &m_no_links;
    std::array<std::string, 2> m_banner;

    // The DOS screen while graphics covers it.
    bool m_saved = false;
    int m_saved_col = 0; // 0-based
    int m_saved_row = 0;
};

// The graphics page as the screen file holds it, and back.
std::vector<uint8_t> page_to_planes(const graphics::Page& page);
void planes_to_page(std::span<const uint8_t> planes, graphics::Page& page);

} // namespace tavo::interactive
