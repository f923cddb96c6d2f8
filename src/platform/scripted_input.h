// Scripted keyboard and mouse for the headless front end: the text of
// --keys, consumed in order whenever the program polls the keyboard or the
// mouse.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/snapshots.h"

namespace tavo::platform {

struct ScriptEvent {
    enum class Kind {
        key,
        wait,
        click,
        right_click,
        shot, // the screen is to be pictured now
    };
    Kind kind = Kind::key;
    int code = 0; // key: ASCII or scan code x 256
    int x = 0; // click position; a right click stays where the pointer is
    int y = 0;
    int wait_ms = 0;

    bool operator==(const ScriptEvent&) const = default;
};

struct ScriptParse {
    std::vector<ScriptEvent> events;
    std::string error; // empty when the text was understood
};

// Plain characters are their ASCII codes; {Name} names a key, {wait:N},
// {click:X,Y} and {rclick} are pauses and clicks, {shot} a picture of the
// screen; {{ is a brace.
ScriptParse parse_key_script(std::string_view text);

// BIOS code of a key name as written between braces ("Enter", "F1",
// "Shift-Tab", "Ctrl-A"), case-insensitive.
std::optional<int> key_code_from_name(std::string_view name);

class ScriptedInput final : public Keyboard, public Mouse, public SnapshotRequests {
public:
    static constexpr uint64_t kUnansweredWaitMs = 1000;
    static constexpr int kEnter = 13;

    ScriptedInput(Clock& clock, std::vector<ScriptEvent> events);

    bool key_waiting() override;
    int read_key() override;
    void key_wait_begin() override;
    void key_wait_end() override;
    bool last_key_unattended() const override { return m_last_key_unattended; }
    bool snapshot_due() override;

    int reset() override;
    void show() override { }
    void hide() override { }
    void set_position(int x, int y) override;
    MouseState read() override;
    int press_count(int button) override;
    int release_count(int button) override;

    bool used_up() const { return m_events.empty() && m_pending_release == 0; }

private:
    // The event at the front when its time has come, after passing waits.
    const ScriptEvent* ready_front();
    bool fallback_enter_due();
    // A left click is over once the program has read its press and its
    // release: the next click and a picture wait for that, so that each
    // click is seen whole and has done its work.
    bool left_click_settled() const;

    Clock& m_clock;
    std::deque<ScriptEvent> m_events;
    std::optional<uint64_t> m_wait_until_ms;
    std::optional<uint64_t> m_key_wait_since_ms;
    bool m_last_key_unattended = false;
    MouseState m_state;
    int m_pending_release = 0; // button bits to release at the next read
    std::array<int, 2> m_presses {};
    std::array<int, 2> m_releases {};
};

} // namespace tavo::platform
