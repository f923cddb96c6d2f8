// Query dialogs end to end through the viewer, with scripted clicks and keys
// and pictures taken with {shot}: radio buttons and a button that sends
// their group, the notice box over the scene, the scene back pixel for pixel
// once the box is answered, and terminal replies in the notice box.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "startup/wiring/png_reading.h"
#include "startup/wiring/screen_expectation.h"
#include "startup/wiring/viewer_run_fixture.h"

namespace {

using tavo::testing::compare_screen;
using tavo::testing::FakePlatform;
using tavo::testing::ScreenPng;

// A button style: no fixed size, label centred, the four-digit flags given,
// bevel 2, label 15, bright 15, dark 8, surface 7, the group given, corners 9.
std::string style(const std::string& flags, const std::string& group)
{
    return "000002" + flags
        + "02"
          "0F00"
          "0F08"
          "07"
        + group
        + "00"
          "00"
          "09"
          "000000";
}

// Radio buttons YES (100-160) and NO (200-260) of group 1, and ASK
// (300-360), which sends the group; all 100-120 high. "#" makes them live
// at once.
const std::string kRadioScene = "!|1B" + style("0DMO", "01") + "|1U2S2S4G3C0000<>YES<>[1:]YES"
    + "|1U5K2S783C0000<>NO<>[1:]NO\r\n!|1B" + style("00ZK", "00") + "|1U8C2SA03C0000<>ASK<>[1]|#|#|#\r\n";

// A two-digit base-36 number of a RIP command.
std::string mega(int value)
{
    const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return { digits[value / 36 % 36], digits[value % 36] };
}

// A button 60 pixels wide from x0, 100-120 high, with its label and the host
// text it sends.
std::string button(int x0, const std::string& label, const std::string& host_text)
{
    return "|1U" + mega(x0) + mega(100) + mega(x0 + 60) + mega(120) + "0000<>" + label + "<>" + host_text;
}

// Buttons of the plain style, live at once.
std::string plain_buttons(const std::string& buttons)
{
    return "!|1B" + style("00ZK", "00") + buttons + "|#|#|#\r\n";
}

class DialogsRun : public tavo::testing::ViewerRunFixture {
protected:
    // Plays the file with the keys; answers the pictures the script took.
    std::vector<ScreenPng> play(const std::string& name, const std::string& bytes, const std::string& keys)
    {
        dir.write(name, bytes);
        // Clicks wait for the end-of-file wait, when the scene is there.
        FakePlatform platform("{wait:100}" + keys);
        run(platform, { name });
        std::vector<ScreenPng> shots;
        for (int n = 1;; ++n) {
            auto png
                = tavo::testing::read_screen_png(dir / ("out/" + name + "-" + std::to_string(n) + ".png"));
            if (!png)
                break;
            shots.push_back(*png);
        }
        return shots;
    }

    // Pixels of b that differ from a, but for the text cursor's cell at the
    // top left: a dialog hides the blinking cursor for the rest of the
    // scene, which is no change to the scene's picture.
    static int differing(const ScreenPng& a, const ScreenPng& b)
    {
        int count = 0;
        for (int y = 0; y < 350; ++y) {
            for (int x = 0; x < 640; ++x) {
                const bool cursor_cell = x < 8 && y < 14;
                count += !cursor_cell && a.at(x, y) != b.at(x, y) ? 1 : 0;
            }
        }
        return count;
    }

    // The notice panel's left edge on its middle row: the first pixel of
    // its green surface (colour 2) from the left, -1 when there is none.
    static int notice_left(const ScreenPng& png)
    {
        for (int x = 0; x < 640; ++x) {
            if (png.at(x, 349 - 23) == 2)
                return x;
        }
        return -1;
    }
};

TEST_F(DialogsRun, ButtonSendsTheChosenRadioAndTheSceneComesBack)
{
    const std::vector<ScreenPng> shots = play("RADIO.RIP", kRadioScene,
        "{click:130,110}{shot}{click:330,110}{shot}x{shot}{click:330,110}{shot}x{shot}");
    ASSERT_EQ(shots.size(), 5u);
    // The notice with YES: a panel 200 pixels wide over the bottom of the
    // screen, a red Continue button under it.
    EXPECT_EQ(notice_left(shots[1]), (639 - 200) / 2 + 1);
    EXPECT_EQ(shots[1].at(225, 349 - 5), 4);
    // Answered by a key: the scene as it was, pixel for pixel; and its
    // buttons still answer.
    EXPECT_EQ(differing(shots[0], shots[2]), 0);
    EXPECT_GT(differing(shots[2], shots[3]), 0);
    EXPECT_EQ(differing(shots[0], shots[4]), 0);
}

TEST_F(DialogsRun, ButtonBeforeAnyRadioAsksForOne)
{
    const std::vector<ScreenPng> shots = play("RADIO.RIP", kRadioScene, "{shot}{click:330,110}{shot}x{shot}");
    ASSERT_EQ(shots.size(), 3u);
    // "Please select one of the radio buttons first." and "<>": 47
    // characters, 376 pixels.
    EXPECT_EQ(notice_left(shots[1]), (639 - 376) / 2 + 1);
    EXPECT_EQ(differing(shots[0], shots[2]), 0);
}

// The notice of a host text that resolves its group, a pick list or an
// entry field shows what a button sending that text literally shows: the
// same picture. Each dialog and notice gives the scene back pixel for pixel
// and the scene's buttons still answer.
TEST_F(DialogsRun, EachDialogsAnswerIsShownAsTheTextItStandsFor)
{
    struct Case {
        const char* name;
        std::string scene;
        // From the scene to the notice with the answer; keys wait for the
        // dialog they answer to come up.
        std::string keys;
        std::string literal_click;
        bool dialog_first; // a dialog comes up before the notice
    };
    const Case cases[] = {
        { "radio YES, then the button sending its group",
            kRadioScene + plain_buttons(button(400, "SAY", "YES")), "{click:130,110}{shot}{click:330,110}",
            "{click:430,110}", false },
        { "a pick list answered by its hot key",
            plain_buttons(button(100, "PICK", "((Colour::_Red@R,_Green@G))") + button(200, "SAY", "G")),
            "{click:130,110}{wait:200}{shot}G{wait:200}", "{click:230,110}", true },
        { "an entry field for an undefined name",
            plain_buttons(button(100, "ASK", "Hi $NAME$") + button(200, "SAY", "Hi Ann")),
            "{click:130,110}{wait:200}{shot}Ann{Enter}{wait:200}", "{click:230,110}", true },
        { "a typed answer that looks like a reference stays as typed",
            plain_buttons(button(100, "ASK", "Hi $NAME$") + button(200, "SAY", "Hi $$X$$")),
            "{click:130,110}{wait:200}{shot}$X${Enter}{wait:200}", "{click:230,110}", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 0 the scene, 1 after the first click (a radio set, or the dialog
        // up), 2 the notice, 3 the scene again, 4 the literal's notice, 5
        // the scene once more.
        const std::vector<ScreenPng> shots = play(
            "SCENE.RIP", c.scene, "{shot}" + c.keys + "{shot}x{shot}" + c.literal_click + "{shot}x{shot}");
        ASSERT_EQ(shots.size(), 6u);
        if (c.dialog_first) {
            EXPECT_GT(differing(shots[0], shots[1]), 0);
        }
        EXPECT_EQ(notice_left(shots[1]), -1);
        EXPECT_NE(notice_left(shots[2]), -1);
        EXPECT_EQ(differing(shots[2], shots[4]), 0);
        EXPECT_EQ(differing(c.dialog_first ? shots[0] : shots[1], shots[3]), 0);
        EXPECT_EQ(differing(shots[3], shots[5]), 0);
    }
}

// Host texts as careless or hostile scenes write them: each run ends, the
// dialogs it opens are answered by the keys given, the scene comes back
// pixel for pixel, and its other button still answers.
TEST_F(DialogsRun, BadHostTextsLeaveTheSceneAsItWas)
{
    const std::string notice = "x{wait:200}";
    const std::string choose = "{Enter}{wait:200}";
    std::string pieces;
    for (int i = 0; i < 20; ++i)
        pieces += "x{wait:50}";
    std::string many_items = "((Many::";
    for (int i = 0; i < 25; ++i)
        many_items += "item" + std::to_string(i) + ",";
    many_items += "last))";
    struct Case {
        const char* name;
        std::string host_text;
        std::string answers;
    };
    const Case cases[] = {
        { "unclosed group block", "[1:YES", notice },
        { "unclosed pick list", "((Pick::A,B", notice },
        { "empty pick list", "(())", "" },
        { "more items than fit", many_items, choose + notice },
        { "an item wider than the screen", "((Wide::" + std::string(100, 'L') + ",B))", "" },
        { "groups out of range and too many", "[~:]X[~][0123456789abcdefghijklmnopqrstuvwxyzXYZ]",
            notice + notice },
        { "nested pick lists", "((A::((B::C))))", choose + notice },
        { "a second dialog after the first", "((A::x,y))((B::z,w))", choose + choose + notice },
        { "a notice in twenty pieces", std::string(1500, 'N'), pieces },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ScreenPng> shots
            = play("BAD.RIP", plain_buttons(button(100, "GO", c.host_text) + button(200, "SAY", "OK")),
                "{shot}{click:130,110}{wait:200}" + c.answers + "{shot}{click:230,110}{wait:200}{shot}"
                    + notice + "{shot}");
        ASSERT_EQ(shots.size(), 4u);
        EXPECT_EQ(differing(shots[0], shots[1]), 0);
        EXPECT_NE(notice_left(shots[2]), -1);
        EXPECT_EQ(differing(shots[0], shots[3]), 0);
    }
}

TEST_F(DialogsRun, CursorPositionReplyIsANotice)
{
    const std::vector<ScreenPng> shots = play("REPLY.ANS", "ab\x1b[6n", "{shot}x{shot}");
    ASSERT_EQ(shots.size(), 2u);
    // "<>" and ESC "[1;3R": 8 characters, the narrowest box, and the red
    // Continue button under it.
    EXPECT_EQ(notice_left(shots[0]), (639 - 200) / 2 + 1);
    EXPECT_EQ(shots[0].at(225, 349 - 5), 4);
    EXPECT_EQ(notice_left(shots[1]), -1);
}

} // namespace
