// What the text variables ask of the parts that lie above the storage
// library: the screen and text window, the mouse, the terminal's pauses,
// the sound effects, the mouse regions and scene queue, the screen-state
// saves and the query dialogs. Each interface is a base that does nothing
// (or answers the neutral value), so the variables work alone and the
// viewer's wiring hands in the real parts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavo::storage {

// The screen, region, clipboard and text-window saves behind SAVE, RESTORE,
// SAVEd, RESTOREd, SMF, RMF, SCB, RCB, PCB, STW and RTW. The screen state
// and its work files fill it; until they are wired these names are
// recognised and do nothing.
class ScreenStateActions {
public:
    virtual ~ScreenStateActions() = default;
    // slot: 0 for the plain SAVE and RESTORE, else the slot character ('0'
    // to '9' for SAVEd and RESTOREd).
    virtual void screen_save(char /*slot*/) { }
    virtual void screen_restore(char /*slot*/) { }
    // slot: 'F' for SMF and RMF.
    virtual void regions_save(char /*slot*/) { }
    virtual void regions_restore(char /*slot*/) { }
    virtual void clipboard_save() { }
    virtual void clipboard_load() { }
    virtual void clipboard_paste_saved() { }
    // STW: the text window's 25-byte state record written under the work-file
    // tag "TXT"; RTW: read back and applied.
    virtual void textwin_state_save() { }
    virtual void textwin_state_restore() { }
};

// How an entry dialog ends.
enum class EntryCompletion {
    // A variable reference's answer takes the reference's place in the text
    // being expanded (at the answer position).
    variable_entry,
    // The define command's answer is stored under the name in cache record
    // 177 (a leading 0 byte marks a temporary variable).
    define_entry,
};

struct EntryRequest {
    std::string name;
    std::string prompt; // empty: the dialog's own "Enter the value for %s:"
    std::string default_value;
    int width = 0; // 0: the dialog's default
    bool cancellable = true;
    // Show the default as one dot per character (the "!" marker).
    bool hidden = false;
    EntryCompletion completion = EntryCompletion::variable_entry;
};

// The query dialogs a reference can open. The query dialogs fill it; until
// then no dialog opens, so an expansion goes on and an undefined name
// produces nothing.
class VariableDialogs {
public:
    virtual ~VariableDialogs() = default;
    virtual void entry_dialog(const EntryRequest& /*request*/) { }
    // The pick list "((...))" waiting in cache record 183.
    virtual void choice_dialog() { }
    // True while a dialog (or any other modal step) holds the stream: an
    // expansion that opened one stops and resumes when it completes.
    virtual bool modal_pending() { return false; }
    // Where in cache record 186 the answer of the dialog just opened goes.
    virtual void set_answer_position(uint16_t /*position*/) { }
};

// Mouse position and buttons, read fresh for X, Y, XY, XYM and M.
struct MouseReading {
    int x = 0;
    int y = 0;
    int buttons = 0; // bit 0 left, bit 1 right, bit 2 middle
};

// The text window as the value variables report it and the actions change
// it.
struct TextWindowFacts {
    bool enabled = false;
    int font_size = 0;
    int screen_rows = 25;
    int screen_cols = 80;
    int left = 0;
    int top = 0;
    int right = 79;
    int bottom = 24;
    int cursor_column = 1; // 1-based within the window
    int cursor_row = 1;
    int cell_width = 8;
    int cell_height = 14;
};

// The screen-side neighbours of the variables: text window, graphics
// viewport, mouse, terminal pauses and regions.
class VariableScreen {
public:
    virtual ~VariableScreen() = default;
    virtual TextWindowFacts text_window() { return {}; }
    virtual void textwin_clear() { }
    virtual void textwin_disable() { }
    virtual void textwin_pad_to_column(int /*column*/) { }
    virtual void textwin_erase_to_eol() { }
    // EGW: clears the graphics viewport.
    virtual void viewport_clear() { }
    virtual MouseReading mouse_read() { return {}; }
    // -1 makes a later level-1 query run at once; 3 while a deferred query
    // of mode 2 runs (mouse values are then given in text cells).
    virtual int deferred_query_state() { return 0; }
    virtual void set_deferred_query_state(int /*state*/) { }
    virtual void regions_kill() { }
    virtual void scene_queue_add(std::string_view /*name*/) { }
    virtual void run_app(int /*number*/) { }
};

// The terminal-side neighbours: pauses and whether the stream is inside a
// RIP command.
class VariableTerminal {
public:
    virtual ~VariableTerminal() = default;
    virtual bool outside_rip_command() { return true; }
    virtual void more_prompt() { }
    virtual void pause_tenths(int /*tenths*/) { }
};

// The six sound effects; each plays only when sound may play.
enum class SoundEffect {
    beep,
    blip,
    music,
    alarm,
    phaser,
    revphaser,
};

class VariableSounds {
public:
    virtual ~VariableSounds() = default;
    virtual void sound_effect(SoundEffect /*effect*/) { }
};

} // namespace tavo::storage
