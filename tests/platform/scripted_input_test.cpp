/*
 * Tests the key-script parser and ScriptedInput, which replays parsed events against a
 * VirtualClock instead of real time. parse_key_script turns text into key, wait, click and
 * right-click events, or into an error message. ScriptedInput hands out keys and mouse clicks in
 * script order, holding back everything after a wait until the clock has advanced far enough. Once
 * the script is used up it answers only inside key_wait_begin and key_wait_end, with Enter after
 * each further second. The clock tests check the conversion between milliseconds and ticks and
 * that idling always advances time.
 */
#include <gtest/gtest.h>

#include "platform/scripted_input.h"
#include "platform/virtual_clock.h"

namespace {

using namespace tavo::platform;
using Kind = ScriptEvent::Kind;

TEST(KeyScript, PlainAndNamedKeys)
{
    struct Case {
        const char* text;
        std::vector<int> codes;
    };
    // Named keys in braces ignore case; a doubled opening brace gives a literal brace and a lone
    // closing brace is literal. Keys without a character code, such as F1 at 0x3B00, have a zero
    // low byte.
    const Case cases[] = {
        { "ab", { 'a', 'b' } },
        { "{Enter}{Esc}{Tab}{Backspace}{Shift-Tab}", { 13, 27, 9, 8, 0x0F00 } },
        { "{F1}{F10}{F11}{F12}", { 0x3B00, 0x4400, 0x8500, 0x8600 } },
        { "{Shift-F1}{Shift-F10}", { 0x5400, 0x5D00 } },
        { "{Up}{Down}{Left}{Right}", { 0x4800, 0x5000, 0x4B00, 0x4D00 } },
        { "{Home}{End}{PgUp}{PgDn}{Ctrl-Home}", { 0x4700, 0x4F00, 0x4900, 0x5100, 0x7700 } },
        { "{Ctrl-A}{Ctrl-Z}{ctrl-c}", { 1, 26, 3 } },
        { "{enter}{ESC}", { 13, 27 } },
        { "{{x", { '{', 'x' } },
        { "}", { '}' } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ScriptParse parse = parse_key_script(c.text);
        ASSERT_TRUE(parse.error.empty()) << parse.error;
        std::vector<int> codes;
        for (const auto& e : parse.events) {
            EXPECT_EQ(e.kind, Kind::key);
            codes.push_back(e.code);
        }
        EXPECT_EQ(codes, c.codes);
    }
}

TEST(KeyScript, WaitsAndClicks)
{
    // A wait carries its milliseconds, a click its x and y; rclick takes no coordinates.
    const ScriptParse parse = parse_key_script("{wait:250}{click:10,20}{rclick}");
    ASSERT_TRUE(parse.error.empty());
    ASSERT_EQ(parse.events.size(), 3u);
    // The field order of ScriptEvent as used here is kind, code, x, y, then the wait in
    // milliseconds.
    EXPECT_EQ(parse.events[0], (ScriptEvent { Kind::wait, 0, 0, 0, 250 }));
    EXPECT_EQ(parse.events[1], (ScriptEvent { Kind::click, 0, 10, 20, 0 }));
    EXPECT_EQ(parse.events[2].kind, Kind::right_click);
}

TEST(KeyScript, MistakesAreReported)
{
    // Each is rejected: an unknown name, F13, an empty or negative wait, an x of 640, a click with
    // one coordinate, an unclosed brace and Ctrl with a digit.
    for (const char* text :
        { "{Frob}", "{F13}", "{wait:}", "{wait:-5}", "{click:640,0}", "{click:1}", "{Enter", "{Ctrl-1}" }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse_key_script(text).error.empty());
    }
}

TEST(ScriptedInput, WaitHoldsBackTheRestUntilVirtualTimePasses)
{
    VirtualClock clock;
    ScriptedInput input(clock, parse_key_script("a{wait:100}b").events);
    ASSERT_TRUE(input.key_waiting());
    EXPECT_EQ(input.read_key(), 'a');
    EXPECT_FALSE(input.key_waiting());
    // The 100 ms wait is counted from time 0, so 99 ms is not enough and exactly 100 ms releases
    // b.
    clock.advance_ms(99);
    EXPECT_FALSE(input.key_waiting());
    clock.advance_ms(1);
    ASSERT_TRUE(input.key_waiting());
    EXPECT_EQ(input.read_key(), 'b');
    EXPECT_TRUE(input.used_up());
}

TEST(ScriptedInput, UsedUpScriptAnswersOnlyKeyWaitsWithEnterASecondLater)
{
    VirtualClock clock;
    ScriptedInput input(clock, {});
    // Time passing without a key wait produces nothing; the second is counted from key_wait_begin.
    clock.advance_ms(5000);
    EXPECT_FALSE(input.key_waiting()); // a poll between stream bytes
    input.key_wait_begin();
    clock.advance_ms(999);
    EXPECT_FALSE(input.key_waiting());
    clock.advance_ms(1);
    ASSERT_TRUE(input.key_waiting());
    EXPECT_EQ(input.read_key(), 13);
    EXPECT_FALSE(input.key_waiting()); // the next one needs another second
    clock.advance_ms(1000);
    EXPECT_TRUE(input.key_waiting());
    // After key_wait_end no further Enter is given.
    input.key_wait_end();
    EXPECT_FALSE(input.key_waiting());
}

TEST(ScriptedInput, ClickIsDownForOneReadThenUp)
{
    VirtualClock clock;
    ScriptedInput input(clock, parse_key_script("{click:100,50}{rclick}x").events);
    EXPECT_EQ(input.reset(), 2);
    EXPECT_FALSE(input.key_waiting()); // a click is in front of the key
    // Each click gives one read with its button bit set (1 for left, 2 for right), then one read
    // with no buttons down.
    MouseState state = input.read();
    EXPECT_EQ(state.x, 100);
    EXPECT_EQ(state.y, 50);
    EXPECT_EQ(state.buttons, 1);
    EXPECT_EQ(input.read().buttons, 0);
    EXPECT_EQ(input.press_count(0), 1);
    EXPECT_EQ(input.release_count(0), 1);
    // press_count and release_count take the button index: 0 for left, 1 for right.
    EXPECT_EQ(input.press_count(0), 0); // reading clears the count
    state = input.read();
    EXPECT_EQ(state.buttons, 2);
    EXPECT_EQ(state.x, 100); // a right click stays where the pointer is
    EXPECT_EQ(input.read().buttons, 0);
    EXPECT_EQ(input.release_count(1), 1);
    ASSERT_TRUE(input.key_waiting());
    EXPECT_EQ(input.read_key(), 'x');
}

TEST(VirtualClock, TicksFollowTheTimerChip)
{
    const std::pair<uint64_t, uint32_t> cases[]
        = { { 0, 0 }, { 54, 0 }, { 55, 1 }, { 1000, 18 }, { 60000, 1092 }, { 3600000, 65543 } };
    for (const auto& [ms, ticks] : cases) {
        SCOPED_TRACE(ms);
        EXPECT_EQ(ticks_from_ms(ms), ticks);
        // ms_from_ticks gives the smallest millisecond count that reaches the tick count:
        // converting back never loses a tick, and one millisecond less falls short.
        EXPECT_GE(ticks_from_ms(ms_from_ticks(ticks)), ticks);
        if (ms_from_ticks(ticks) > 0) {
            EXPECT_LT(ticks_from_ms(ms_from_ticks(ticks) - 1), ticks);
        }
    }
    VirtualClock clock;
    // Even idle(0) moves the clock by 1 ms.
    clock.idle(0);
    EXPECT_EQ(clock.milliseconds(), 1u); // idling always moves time on
    clock.idle(250);
    EXPECT_EQ(clock.milliseconds(), 251u);
}

} // namespace
