/*
 * Turns the --keys text into key, wait, click, right-click and shot events, then plays them back
 * through the keyboard, mouse and snapshot interfaces as the program polls. Each reader first goes
 * through ready_front, which consumes expired waits at the front of the queue, so a wait holds
 * back everything behind it. Keys are taken only by read_key, clicks only by read, and shots only
 * by snapshot_due. Once the script is used up, a key wait left unanswered for a second gets an
 * Enter, so a headless run cannot hang on a prompt.
 */
#include "platform/scripted_input.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace tavo::platform {

namespace {

    struct NamedKey {
        std::string_view name;
        int code;
    };

    constexpr NamedKey kNamedKeys[] = {
        { "Enter", 13 },
        { "Esc", 27 },
        { "Tab", 9 },
        { "Backspace", 8 },
        { "Shift-Tab", 0x0F00 },
        { "Up", 0x4800 },
        { "Down", 0x5000 },
        { "Left", 0x4B00 },
        { "Right", 0x4D00 },
        { "Home", 0x4700 },
        { "End", 0x4F00 },
        { "PgUp", 0x4900 },
        { "PgDn", 0x5100 },
        { "Ins", 0x5200 },
        { "Del", 0x5300 },
        { "Ctrl-Home", 0x7700 },
        { "Ctrl-End", 0x7500 },
        { "Ctrl-Left", 0x7300 },
        { "Ctrl-Right", 0x7400 },
        { "F11", 0x8500 },
        { "F12", 0x8600 },
    };

    bool equal_ignoring_case(std::string_view a, std::string_view b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    }

    bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
    {
        return text.size() >= prefix.size() && equal_ignoring_case(text.substr(0, prefix.size()), prefix);
    }

    // The whole text must be digits, with an optional leading minus: "12" gives 12, while "12x", "
    // 12" and "" give nothing, as does a value too large for int.
    std::optional<int> parse_number(std::string_view text)
    {
        int value = 0;
        const auto* end = text.data() + text.size();
        const auto result = std::from_chars(text.data(), end, value);
        if (text.empty() || result.ec != std::errc() || result.ptr != end)
            return std::nullopt;
        return value;
    }

    // "F1".."F10" after an optional modifier prefix, answering 1..10.
    std::optional<int> function_number(std::string_view name)
    {
        // Only the digits after F are parsed, so "F01" also answers 1.
        if (name.size() < 2 || (name[0] != 'F' && name[0] != 'f'))
            return std::nullopt;
        const auto n = parse_number(name.substr(1));
        if (!n || *n < 1 || *n > 10)
            return std::nullopt;
        return n;
    }

} // namespace

std::optional<int> key_code_from_name(std::string_view name)
{
    // Fixed names are tried first, so F11, F12 and the Ctrl arrow keys come from the table and
    // never from the patterns below.
    for (const auto& key : kNamedKeys) {
        if (equal_ignoring_case(name, key.name))
            return key.code;
    }
    struct Modifier {
        std::string_view prefix;
        int first_scan; // scan code of F1 with this modifier
    };
    // Each modifier's F1 to F10 codes run on from first_scan, with the scan code in the high byte:
    // Shift-F3 gives (0x54 + 3 - 1) * 256 = 0x5600.
    constexpr Modifier kFunctionRows[]
        = { { "", 0x3B }, { "Shift-", 0x54 }, { "Ctrl-", 0x5E }, { "Alt-", 0x68 } };
    // Longest prefixes first so "Shift-F1" is not read as a plain name.
    for (auto it = std::rbegin(kFunctionRows); it != std::rend(kFunctionRows); ++it) {
        if (!starts_with_ignoring_case(name, it->prefix))
            continue;
        if (const auto n = function_number(name.substr(it->prefix.size())))
            return (it->first_scan + *n - 1) * 256;
    }
    // A Ctrl letter gives its ASCII control code in either case: Ctrl-A and ctrl-a give 1, Ctrl-Z
    // gives 26, and Ctrl-F gives 6 because a lone F is no function key.
    if (name.size() == 6 && starts_with_ignoring_case(name, "Ctrl-")
        && std::isalpha(static_cast<unsigned char>(name[5])))
        return std::toupper(static_cast<unsigned char>(name[5])) - 'A' + 1;
    if (name.size() == 5 && starts_with_ignoring_case(name, "Alt-")
        && std::isalpha(static_cast<unsigned char>(name[4]))) {
        // Scan codes of the letter keys, A to Z.
        constexpr uint8_t kLetterScan[26] = { 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24,
            0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C };
        // An Alt letter answers only a scan code in the high byte, with zero in the ASCII part.
        return kLetterScan[std::toupper(static_cast<unsigned char>(name[4])) - 'A'] * 256;
    }
    return std::nullopt;
}

ScriptParse parse_key_script(std::string_view text)
{
    ScriptParse result;
    size_t i = 0;
    // Parsing stops at the first error, and the events read before it stay in the result beside
    // the message.
    while (i < text.size()) {
        const char c = text[i];
        if (c != '{') {
            // Every other byte, including spaces, newlines and a lone '}', becomes its own key
            // event, its code taken as an unsigned byte.
            result.events.push_back({ ScriptEvent::Kind::key, static_cast<unsigned char>(c) });
            ++i;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '{') {
            result.events.push_back({ ScriptEvent::Kind::key, '{' });
            i += 2;
            continue;
        }
        // The name ends at the first '}', so it can never contain one; positions in messages count
        // from 1.
        const size_t close = text.find('}', i);
        if (close == std::string_view::npos) {
            result.error = "unclosed brace in --keys at position " + std::to_string(i + 1);
            return result;
        }
        const std::string_view name = text.substr(i + 1, close - i - 1);
        i = close + 1;
        // Keywords are tried before key names, so {wait:...}, {click:...}, {rclick} and {shot} can
        // never be read as keys.
        if (starts_with_ignoring_case(name, "wait:")) {
            const auto ms = parse_number(name.substr(5));
            if (!ms || *ms < 0) {
                result.error = "bad wait in --keys: {" + std::string(name) + "}";
                return result;
            }
            result.events.push_back({ ScriptEvent::Kind::wait, 0, 0, 0, *ms });
        } else if (starts_with_ignoring_case(name, "click:")) {
            const auto args = name.substr(6);
            const size_t comma = args.find(',');
            const auto x
                = comma == std::string_view::npos ? std::nullopt : parse_number(args.substr(0, comma));
            const auto y
                = comma == std::string_view::npos ? std::nullopt : parse_number(args.substr(comma + 1));
            // Both coordinates must parse and lie on the screen; a missing comma fails both, and
            // "10,20,30" fails because the y part must be digits only.
            if (!x || !y || *x < 0 || *x >= kScreenWidth || *y < 0 || *y >= kScreenHeight) {
                result.error = "bad click in --keys: {" + std::string(name) + "} (x 0-639, y 0-349)";
                return result;
            }
            result.events.push_back({ ScriptEvent::Kind::click, 0, *x, *y });
        } else if (equal_ignoring_case(name, "rclick")) {
            result.events.push_back({ ScriptEvent::Kind::right_click });
        } else if (equal_ignoring_case(name, "shot")) {
            result.events.push_back({ ScriptEvent::Kind::shot });
        } else if (const auto code = key_code_from_name(name)) {
            result.events.push_back({ ScriptEvent::Kind::key, *code });
        } else {
            result.error = "unknown key name in --keys: {" + std::string(name) + "}";
            return result;
        }
    }
    return result;
}

// Copied into a deque so that events can be taken off the front.
ScriptedInput::ScriptedInput(Clock& clock, std::vector<ScriptEvent> events)
    : m_clock(clock)
    , m_events(events.begin(), events.end())
{
}

const ScriptEvent* ScriptedInput::ready_front()
{
    // A wait's deadline is fixed the first time it reaches the front, not at parse time:
    // {wait:500} reached at 1200 ms holds until 1700 ms, and waits in a row add up.
    while (!m_events.empty() && m_events.front().kind == ScriptEvent::Kind::wait) {
        const uint64_t now = m_clock.milliseconds();
        if (!m_wait_until_ms)
            m_wait_until_ms = now + static_cast<uint64_t>(m_events.front().wait_ms);
        if (now < *m_wait_until_ms)
            return nullptr;
        m_wait_until_ms.reset();
        m_events.pop_front();
    }
    return m_events.empty() ? nullptr : &m_events.front();
}

bool ScriptedInput::fallback_enter_due()
{
    // Due only after the script and any pending release are used up, and only while a key wait
    // opened by key_wait_begin is still open: if begun at 4000 ms, it is due at 5000 ms.
    return used_up() && m_key_wait_since_ms
        && m_clock.milliseconds() >= *m_key_wait_since_ms + kUnansweredWaitMs;
}

bool ScriptedInput::key_waiting()
{
    const ScriptEvent* front = ready_front();
    if (front)
        return front->kind == ScriptEvent::Kind::key;
    return fallback_enter_due();
}

int ScriptedInput::read_key()
{
    const ScriptEvent* front = ready_front();
    // Cleared on every read so that last_key_unattended describes this key alone.
    m_last_key_unattended = false;
    if (front && front->kind == ScriptEvent::Kind::key) {
        const int code = front->code;
        m_events.pop_front();
        return code;
    }
    if (!front && fallback_enter_due()) {
        // The next unanswered wait starts counting afresh.
        m_key_wait_since_ms = m_clock.milliseconds();
        m_last_key_unattended = true;
        return kEnter;
    }
    // 0 means no key is ready, and also covers a click or shot at the front, which a key read
    // cannot take.
    return 0;
}

bool ScriptedInput::left_click_settled() const
{
    return m_pending_release == 0 && m_presses[0] == 0 && m_releases[0] == 0;
}

bool ScriptedInput::snapshot_due()
{
    // A shot waits until the last left click has been fully read, so the picture shows what that
    // click did.
    if (!left_click_settled())
        return false;
    const ScriptEvent* front = ready_front();
    if (!front || front->kind != ScriptEvent::Kind::shot)
        return false;
    m_events.pop_front();
    return true;
}

void ScriptedInput::key_wait_begin()
{
    m_key_wait_since_ms = m_clock.milliseconds();
}

void ScriptedInput::key_wait_end()
{
    m_key_wait_since_ms.reset();
}

// Clears the buttons and counts but keeps the position, the script and any pending release; it
// answers 2 in every case.
int ScriptedInput::reset()
{
    m_state.buttons = 0;
    m_presses = {};
    m_releases = {};
    return 2;
}

void ScriptedInput::set_position(int x, int y)
{
    // Clamped to the screen: (700, -5) becomes (639, 0).
    m_state.x = std::clamp(x, 0, kScreenWidth - 1);
    m_state.y = std::clamp(y, 0, kScreenHeight - 1);
}

MouseState ScriptedInput::read()
{
    // A click shows its button down for one read and up at the next.
    if (m_pending_release != 0) {
        for (int button = 0; button < 2; ++button) {
            if (m_pending_release & (1 << button))
                ++m_releases[button];
        }
        m_pending_release = 0;
        m_state.buttons = 0;
        return m_state;
    }
    const ScriptEvent* front = ready_front();
    // The next click waits, and the state is shown unchanged, until the program has collected the
    // previous left click's counts through press_count and release_count.
    if (front && front->kind == ScriptEvent::Kind::click && !left_click_settled())
        return m_state;
    if (front && (front->kind == ScriptEvent::Kind::click || front->kind == ScriptEvent::Kind::right_click)) {
        // A right click leaves the pointer where it is; only a left click moves it.
        const int button = front->kind == ScriptEvent::Kind::click ? 0 : 1;
        if (button == 0) {
            m_state.x = front->x;
            m_state.y = front->y;
        }
        m_state.buttons = 1 << button;
        ++m_presses[button];
        // The press is visible for this one read; the next read releases it before looking at
        // anything else.
        m_pending_release = m_state.buttons;
        m_events.pop_front();
    }
    return m_state;
}

int ScriptedInput::press_count(int button)
{
    if (button < 0 || button > 1)
        return 0;
    // Counts go back to zero when read, so each press is reported once; any button other than 0
    // and 1 answers 0.
    return std::exchange(m_presses[button], 0);
}

int ScriptedInput::release_count(int button)
{
    if (button < 0 || button > 1)
        return 0;
    return std::exchange(m_releases[button], 0);
}

} // namespace tavo::platform
