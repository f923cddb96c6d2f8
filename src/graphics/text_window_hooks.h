// What the text window asks of the terminal side while it prints: the bell,
// the page pause when a full page is about to scroll away, and the ANSI saved
// cursor that follows a scroll.
#pragma once

namespace tavo::graphics {

class TextWindowHooks {
public:
    virtual ~TextWindowHooks() = default;
    // Byte 7: play the music string "T120O3MNL4A16".
    virtual void bell() = 0;
    // A line feed is about to scroll a window whose paging count has reached
    // its height. The terminal calls more_prompt when the page-pause flag is
    // set, then, while abort_requested is clear and a modal wait is pending,
    // polls the mouse, the music, idle_service and the keyboard (offering keys
    // to region_key). The text window sets the paging count to 1 afterwards.
    virtual void page_full() = 0;
    // A line feed scrolled the window up one line: the row saved by the ANSI
    // save-cursor command moves up one when it is greater than 2.
    virtual void window_scrolled_up() = 0;
};

// Stands in until the terminal's music, paging and ANSI parts exist: silent
// bell, no pause, no saved cursor.
class NoTextWindowHooks final : public TextWindowHooks {
public:
    void bell() override { }
    void page_full() override { }
    void window_scrolled_up() override { }
};

} // namespace tavo::graphics
