// The blinking text cursor of graphics mode and its dealings with the mouse
// pointer. The service itself is TextWindow::textwin_service_cursor
// (text_cursor.cpp); this header holds the mouse interface it needs and the
// cursor's own state.
#pragma once

#include <cstdint>

namespace tavo::graphics {

// What the text cursor and the blink flipping need from the mouse and its
// pointer (mouse and mouse regions). The pointer is drawn over the screen, so
// the cursor hides it before touching pixels near it.
class CursorMouse {
public:
    virtual ~CursorMouse() = default;
    // mouse_read: true when the mouse moved since the last read or a button is
    // down.
    virtual bool mouse_activity() = 0;
    virtual bool pointer_shown() = 0; // mouse_cursor_shown
    virtual int pointer_x() = 0; // mouse_x
    virtual int pointer_y() = 0; // mouse_y
    virtual void hide_pointer() = 0;
    virtual void show_pointer() = 0;
};

// Stands in for the mouse until it exists: no mouse, no pointer.
class NoCursorMouse final : public CursorMouse {
public:
    bool mouse_activity() override { return false; }
    bool pointer_shown() override { return false; }
    int pointer_x() override { return 0; }
    int pointer_y() override { return 0; }
    void hide_pointer() override { }
    void show_pointer() override { }
};

struct TextCursorState {
    static constexpr uint32_t kToggleTicks = 2;
    static constexpr uint32_t kPointerDelayTicks = 2;
    static constexpr int kPointerNearPixels = 32;

    bool drawn = false;
    int col = -1; // the cell where it was drawn (or is to be drawn)
    int row = -1;
    uint32_t next_toggle = 0;
    // The pointer was hidden by the cursor or by blinking and may come back
    // from pointer_back_at on.
    bool pointer_hidden = false;
    uint32_t pointer_back_at = 0;
};

} // namespace tavo::graphics
