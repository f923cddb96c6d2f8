// The text cursor of graphics mode: drawn by exclusive-or on the cell's last
// pixel row, blinking every two ticks, hidden when it must not show, and kept
// clear of the mouse pointer.
#include <functional>

#include "text_window/fixture.h"

namespace tavo::graphics::testing {
namespace {

    using ::testing::NiceMock;
    using ::testing::Return;

    // Gmock version of CursorMouse for tests that count hide_pointer and show_pointer calls;
    // wrapped in NiceMock, calls with no expectation pass silently.
    class MockMouse : public CursorMouse {
    public:
        MOCK_METHOD(bool, mouse_activity, (), (override));
        MOCK_METHOD(bool, pointer_shown, (), (override));
        MOCK_METHOD(int, pointer_x, (), (override));
        MOCK_METHOD(int, pointer_y, (), (override));
        MOCK_METHOD(void, hide_pointer, (), (override));
        MOCK_METHOD(void, show_pointer, (), (override));
    };

    // A mouse whose pointer state follows hide and show.
    class PointerMouse final : public CursorMouse {
    public:
        bool mouse_activity() override { return moving; }
        bool pointer_shown() override { return shown; }
        int pointer_x() override { return x; }
        int pointer_y() override { return y; }
        void hide_pointer() override { shown = false; }
        void show_pointer() override { shown = true; }
        bool moving = false;
        bool shown = true;
        // The pointer starts at (600, 300), far from the cursor cell that SetUp places near the
        // top left, so no test hides it unless it moves the pointer.
        int x = 600;
        int y = 300;
    };

    class TextCursorTest : public TextWindowTest {
    protected:
        void SetUp() override
        {
            // textwin_goto takes 1-based positions, so (3, 2) puts the cursor on cell column 2,
            // row 1, the cell the tests check with cursor_shown_at(0, 2, 1).
            start_graphics(2);
            display.cursor_suppressed = false;
            window.textwin_goto(3, 2);
        }

        // The cursor row of cell (col, row) is inverted on the page.
        bool cursor_shown_at(int page, int col, int row) const
        {
            // The last pixel row of the cell: with 14-pixel cells, row 1 gives y = 2 * 14 - 1 =
            // 27.
            const int y = (row + 1) * state().cell_height - 1;
            for (int x = col * state().cell_width; x < (col + 1) * state().cell_width; ++x) {
                // The cell starts black, so exclusive-or leaves 15 on every pixel of that row; any
                // other value means the row is not inverted.
                if (pages[page].get(x, y) != 15) {
                    return false;
                }
            }
            return true;
        }

        bool page_blank(int page) const
        {
            // A cursor drawn twice by exclusive-or undoes itself, so after an even number of
            // toggles over a blank cell every pixel must be 0 again.
            for (uint8_t pixel : pages[page].pixels) {
                if (pixel != 0) {
                    return false;
                }
            }
            return true;
        }

        void tick(uint32_t ticks = 1)
        {
            // The clock moves only here, so each tick is one clock tick seen by the next
            // textwin_service_cursor call.
            clock.now += ticks;
            window.textwin_service_cursor(0);
        }
    };

    TEST_F(TextCursorTest, BlinksEveryTwoTicksAndIsErasedAfterTwoToggles)
    {
        // The first service draws the cursor at once, before any tick has passed.
        window.textwin_service_cursor(0);
        EXPECT_TRUE(cursor_shown_at(0, 2, 1)) << "first toggle: drawn at once";
        EXPECT_TRUE(window.cursor_state().drawn);
        // One tick after the first toggle is not yet two ticks, so the cursor stays as it is.
        tick();
        EXPECT_TRUE(cursor_shown_at(0, 2, 1)) << "not due yet";
        // Two ticks after the first toggle, the second exclusive-or restores the cell.
        tick();
        EXPECT_FALSE(window.cursor_state().drawn) << "second toggle";
        EXPECT_TRUE(page_blank(0)) << "the cell is as it was";
        tick(2);
        EXPECT_TRUE(cursor_shown_at(0, 2, 1));
        // The cursor draws only on page 0 here because no attribute has started blinking.
        EXPECT_TRUE(page_blank(1)) << "page 1 is left alone while not blinking";
    }

    TEST_F(TextCursorTest, FollowsTheCursorAtOnce)
    {
        window.textwin_service_cursor(0);
        // Moving the cursor redraws it without waiting for a tick: the old cell at (2, 1) is
        // restored and the new one at (9, 4) is inverted.
        window.textwin_goto(10, 5);
        EXPECT_TRUE(cursor_shown_at(0, 9, 4));
        EXPECT_FALSE(cursor_shown_at(0, 2, 1));
        // Called with 1, textwin_service_cursor takes a drawn cursor down, leaving the page blank.
        window.textwin_service_cursor(1);
        EXPECT_TRUE(page_blank(0));
    }

    TEST_F(TextCursorTest, StaysHiddenWhenItMustNotShow)
    {
        struct Case {
            const char* name;
            std::function<void()> setup;
        };
        // Each case sets one condition under which no toggle may draw, however many ticks pass.
        const Case cases[] = {
            { "suppressed", [&] { display.cursor_suppressed = true; } },
            { "after a RIP command", [&] { display.rip_quiet_until = clock.now + 18; } },
            { "while cutting",
                [&] {
                    // Wrap mode 1 with 78 spaces from column 2 carries the cursor past column 80,
                    // so the window is then cutting.
                    window.textwin_set_wrap_mode(1);
                    window.textwin_put_string(std::string(78, ' '));
                } },
            { "window disabled", [&] { window.textwin_define(0, 0, 1, 1); } },
            { "below graphics bottom", [&] { display.graphics_bottom = 20; } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // SetUp is run again by hand so every case starts from the same state as the first.
            SetUp();
            window.textwin_service_cursor(1);
            c.setup();
            for (int i = 0; i < 6; ++i) {
                tick();
                EXPECT_FALSE(window.cursor_state().drawn);
            }
            EXPECT_TRUE(page_blank(0));
        }
    }

    TEST_F(TextCursorTest, ShowsAgainWhenTheRipQuietTimeEnds)
    {
        display.rip_quiet_until = clock.now + 18;
        // After 17 ticks the clock is still one tick short of rip_quiet_until; two more ticks pass
        // it and the next service draws.
        tick(17);
        EXPECT_FALSE(window.cursor_state().drawn);
        tick(2);
        EXPECT_TRUE(window.cursor_state().drawn);
    }

    TEST_F(TextCursorTest, DrawingOverTheCursorHidesItFirst)
    {
        window.textwin_service_cursor(0);
        // Writing at the cursor cell removes the cursor first, so the glyph is not left with an
        // inverted row.
        window.textwin_put_string("x");
        EXPECT_TRUE(cell_shows(0, 2, 1, 'x', 7, 0)) << "no inverted row left in the glyph";
        // The character moved the cursor to column 3, where the next service draws it while the
        // written cell keeps its glyph.
        tick(); // the cursor has moved on
        EXPECT_TRUE(cursor_shown_at(0, 3, 1));
        EXPECT_TRUE(cell_shows(0, 2, 1, 'x', 7, 0));
    }

    TEST_F(TextCursorTest, FontChangeAndClearsLeaveNoCursorBehind)
    {
        window.textwin_service_cursor(0);
        // A font change takes the drawn cursor down; so does a clear after reset and a new draw.
        window.textwin_set_font(0);
        EXPECT_TRUE(page_blank(0));
        window.textwin_reset();
        window.textwin_service_cursor(0);
        window.textwin_clear();
        EXPECT_TRUE(page_blank(0));
    }

    TEST_F(TextCursorTest, HidesThePointerNearTheCursorAndShowsItTwoTicksLater)
    {
        PointerMouse mouse;
        window.set_mouse(mouse);
        tick(2); // the cursor toggles far from the pointer
        EXPECT_TRUE(mouse.shown);
        // x = 36, y = 24: 20 pixels right of the cell's left edge at 16 and 10 pixels below its
        // top at 14.
        mouse.x = 2 * 8 + 20; // within 32 pixels of the cursor cell (2, 1)
        mouse.y = 1 * 14 + 10;
        tick(2);
        EXPECT_TRUE(cursor_shown_at(0, 2, 1));
        // The pointer is hidden before the exclusive-or, so the inverted row is not mixed with
        // pointer pixels.
        EXPECT_FALSE(mouse.shown) << "hidden before the toggle";
        tick();
        EXPECT_FALSE(mouse.shown);
        tick();
        // The pointer returns on the same tick as the erasing toggle, two ticks after it was
        // hidden.
        EXPECT_TRUE(mouse.shown) << "back two ticks later";
        EXPECT_FALSE(window.cursor_state().drawn);
        tick(2);
        EXPECT_FALSE(mouse.shown) << "hidden again for the next toggle";
    }

    TEST_F(TextCursorTest, HidingTheCursorHidesThePointerForTwoTicks)
    {
        NiceMock<MockMouse> mouse;
        window.set_mouse(mouse);
        bool shown = true;
        // pointer_shown reads the local flag so that the hide and show actions below change what
        // the cursor code sees.
        ON_CALL(mouse, pointer_shown()).WillByDefault([&] { return shown; });
        ON_CALL(mouse, pointer_x()).WillByDefault(Return(600));
        ON_CALL(mouse, pointer_y()).WillByDefault(Return(300));
        // Exactly one hide is expected from taking the cursor down, even with the pointer far away
        // at (600, 300).
        EXPECT_CALL(mouse, hide_pointer()).WillOnce([&] { shown = false; });
        window.textwin_service_cursor(1);
        // One tick after hiding, the pointer must still be hidden.
        EXPECT_CALL(mouse, show_pointer()).Times(0);
        tick();
        ::testing::Mock::VerifyAndClearExpectations(&mouse);
        // The second tick must bring the pointer back exactly once.
        EXPECT_CALL(mouse, show_pointer()).WillOnce([&] { shown = true; });
        tick();
    }

    TEST_F(TextCursorTest, TextModePlacesTheHardwareCursor)
    {
        start_text_mode();
        window.textwin_goto(12, 7);
        // The 1-based (12, 7) given to textwin_goto becomes the 0-based hardware cursor (11, 6).
        EXPECT_EQ(text_screen.cursor_col(), 11);
        EXPECT_EQ(text_screen.cursor_row(), 6);
    }

} // namespace
} // namespace tavo::graphics::testing
