// Blinking characters: both pages drawn, page 1 without the blinking ones,
// the visible page flipping every five ticks, held while the mouse is busy.
#include "graphics/blink_device_pages.h"
#include "text_window/fixture.h"

namespace tavo::graphics::testing {
namespace {

    using ::testing::InSequence;
    using ::testing::StrictMock;

    // Records the last page shown and how many times a page was set, so tests can count real
    // flips.
    class RecordingVisualPage final : public VisualPageControl {
    public:
        void set_visual_page(int page) override
        {
            shown = page;
            ++calls;
        }
        int shown = 0;
        int calls = 0;
    };

    // A mouse whose activity the test switches through moving, with a fixed pointer position and a
    // shown flag that hide and show toggle.
    class ActivityMouse final : public CursorMouse {
    public:
        bool mouse_activity() override { return moving; }
        bool pointer_shown() override { return shown; }
        int pointer_x() override { return 600; }
        int pointer_y() override { return 300; }
        void hide_pointer() override { shown = false; }
        void show_pointer() override { shown = true; }
        bool moving = false;
        bool shown = false;
    };

    // Used as a strict mock in the copy test, so any clipboard call besides the two expected ones
    // fails it.
    class MockClipboard : public ClipboardParking {
    public:
        MOCK_METHOD(void, clipboard_park, (), (override));
        MOCK_METHOD(void, clipboard_forget_size, (), (override));
    };

    class BlinkTest : public TextWindowTest {
    protected:
        RecordingVisualPage visual;
        ActivityMouse mouse;

        void SetUp() override
        {
            window.set_visual_page_control(visual);
            window.set_mouse(mouse);
            start_graphics(2);
        }

        // Advances the manual clock and then calls the cursor service, which is where these tests
        // let blinking move on.
        void tick(uint32_t ticks = 1)
        {
            clock.now += ticks;
            window.textwin_service_cursor(0);
        }
    };

    TEST_F(BlinkTest, BlinkingAttributeCopiesTheScreenAndStartsFlipping)
    {
        put("steady");
        window.textwin_set_attribute(0x8E);
        EXPECT_EQ(window.blink_pages(), 1);
        EXPECT_TRUE(cell_shows(1, 0, 0, 's', 7, 0)) << "page 0 copied into page 1";
        EXPECT_EQ(window.visible_page(), 0);
        // Dropping bit 7 and raising it again still leaves a single blink page in use.
        window.textwin_set_attribute(0x0E);
        window.textwin_set_attribute(0x8E);
        EXPECT_EQ(window.blink_pages(), 1);
    }

    TEST_F(BlinkTest, BlinkingCharactersArePresentOnPageZeroAndAbsentOnPageOne)
    {
        struct Case {
            uint8_t attribute;
            uint8_t fg_page1;
        };
        const Case cases[] = {
            { 0x8E, 0 }, // yellow on black, blinking
            { 0xCA, 4 }, // light green on red, blinking
            { 0x1E, 14 }, // not blinking: the same on both pages
        };
        // Bit 7 is set first so that page 1 is in use before any case is drawn.
        window.textwin_set_attribute(0x87);
        for (const Case& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.attribute));
            window.textwin_set_attribute(c.attribute);
            window.textwin_goto(1, 3);
            put("W");
            // Bit 7 is not part of the background: 0xCA gives foreground 10 and background 0xC & 7
            // = 4. On page 1 a blinking glyph takes its background colour, so 0x8E expects 0 and
            // 0xCA expects 4 there, while 0x1E keeps 14.
            const uint8_t fg = c.attribute & 15;
            const uint8_t bg = (c.attribute >> 4) & 7;
            EXPECT_TRUE(cell_shows(0, 0, 2, 'W', fg, bg));
            EXPECT_TRUE(cell_shows(1, 0, 2, 'W', c.fg_page1, bg));
        }
    }

    TEST_F(BlinkTest, PagesFlipEveryFiveTicks)
    {
        window.textwin_set_attribute(0x8F);
        put("B");
        std::vector<int> shown;
        for (int i = 0; i < 15; ++i) {
            tick();
            shown.push_back(window.visible_page());
        }
        // Page 1 comes on the 5th tick, page 0 on the 10th and page 1 again on the 15th. Three
        // calls show that the page control is used only when the page changes.
        const std::vector<int> expected { 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1 };
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(visual.shown, 1);
        EXPECT_EQ(visual.calls, 3);
    }

    TEST_F(BlinkTest, MouseActivityShowsPageZeroForNineTicks)
    {
        window.textwin_set_attribute(0x8F);
        tick(5);
        EXPECT_EQ(window.visible_page(), 1);
        // Activity shows page 0 at once and holds it for that tick and the next eight; the ninth
        // tick after it flips back to page 1.
        mouse.moving = true;
        tick();
        EXPECT_EQ(window.visible_page(), 0);
        mouse.moving = false;
        for (int i = 0; i < 8; ++i) {
            tick();
            EXPECT_EQ(window.visible_page(), 0) << i;
        }
        tick();
        EXPECT_EQ(window.visible_page(), 1) << "flipping again once the hold has passed";
    }

    TEST_F(BlinkTest, BlinkingKeepsThePointerHiddenUnlessTheMouseIsBusy)
    {
        mouse.shown = true;
        window.textwin_set_attribute(0x8F);
        // One tick of blinking hides a shown pointer. During activity the pointer may come back,
        // and after a reset it stays shown over 20 ticks.
        tick();
        EXPECT_FALSE(mouse.shown);
        mouse.moving = true;
        tick(3);
        EXPECT_TRUE(mouse.shown) << "held: the pointer may come back";
        mouse.moving = false;
        window.blink_reset();
        tick(20);
        EXPECT_TRUE(mouse.shown);
    }

    TEST_F(BlinkTest, ResetShowsPageZeroAndStops)
    {
        window.textwin_set_attribute(0x8F);
        tick(5);
        EXPECT_EQ(visual.shown, 1);
        // Reset shows page 0 at once, and later ticks never flip it. Text drawn afterwards no
        // longer reaches page 1, whose first cell stays filled with colour 0.
        window.blink_reset();
        EXPECT_EQ(window.blink_pages(), 0);
        EXPECT_EQ(visual.shown, 0);
        tick(10);
        EXPECT_EQ(visual.shown, 0);
        put("x");
        EXPECT_TRUE(cell_filled(1, 0, 0, 0)) << "no longer drawn on page 1";
    }

    TEST_F(BlinkTest, LockedBlinkingStaysLocked)
    {
        // A value of -1 locks blinking: neither a blinking attribute nor a reset changes it, and
        // page 1 is not drawn on.
        window.set_blink_pages(-1);
        window.textwin_set_attribute(0x8F);
        EXPECT_EQ(window.blink_pages(), -1);
        window.blink_reset();
        EXPECT_EQ(window.blink_pages(), -1);
        put("x");
        EXPECT_TRUE(cell_filled(1, 0, 0, 0));
    }

    TEST_F(BlinkTest, TextModeDoesNotBlinkPages)
    {
        // In text mode bit 7 stays in the stored attribute and does not start page blinking.
        start_text_mode();
        window.textwin_set_attribute(0x8F);
        EXPECT_EQ(window.blink_pages(), 0);
        put("b");
        EXPECT_EQ(text_screen.attribute(0, 0), 0x8F);
    }

    TEST_F(BlinkTest, CopyPageParksTheClipboardAroundTheCopy)
    {
        StrictMock<MockClipboard> clipboard;
        window.set_clipboard(clipboard);
        pages[1].set(5, 5, 12);
        {
            // Parking must come before forgetting the size.
            InSequence order;
            EXPECT_CALL(clipboard, clipboard_park());
            EXPECT_CALL(clipboard, clipboard_forget_size());
        }
        // A pixel set on page 1 reaches page 0 through the copy, which returns 1.
        EXPECT_EQ(window.blink_copy_page(1), 1);
        EXPECT_EQ(pages[0].get(5, 5), 12);
    }

    TEST_F(BlinkTest, ClearsScrollsAndCursorActOnBothPages)
    {
        display.cursor_suppressed = false;
        window.textwin_set_attribute(0x9F);
        // A blinking line is followed by a non-blinking B below it. Scrolling up one row must
        // bring B to the top of both pages, with foreground 7 and background 1 from 0x17.
        put("A\r\n");
        window.textwin_set_attribute(0x17);
        put("B");
        window.textwin_scroll(0, 0, 0, 0, 1);
        EXPECT_TRUE(cell_shows(0, 0, 0, 'B', 7, 1));
        EXPECT_TRUE(cell_shows(1, 0, 0, 'B', 7, 1));
        // Two ticks draw the cursor, and equal pixels show it on both pages. The clear then fills
        // both pages with background 1.
        tick(2);
        EXPECT_TRUE(window.cursor_state().drawn);
        EXPECT_EQ(pages[0].pixels, pages[1].pixels) << "the cursor is on both pages";
        window.textwin_clear();
        EXPECT_TRUE(cell_filled(0, 0, 0, 1));
        EXPECT_TRUE(cell_filled(1, 0, 0, 1));
        EXPECT_EQ(pages[0].pixels, pages[1].pixels);
    }

    // The same flip through the device's own page control: page 1 after five ticks, page 0 after a
    // reset.
    TEST(BlinkOnTheDevice, FlipsTheDevicesVisualPage)
    {
        auto device = std::make_unique<Device>();
        device->initgraph();
        DeviceVisualPage visual(*device);
        core::DisplayState display;
        display.graphics_active = true;
        display.graphics_bottom = 349;
        core::Settings settings;
        ManualClock clock;
        TextScreen text_screen;
        TextWindow window(device->pages(), text_screen, display, settings, clock);
        window.set_visual_page_control(visual);
        window.textwin_set_font(2);
        window.textwin_reset();
        window.textwin_set_attribute(0x8F);
        clock.now += 5;
        window.textwin_service_cursor(0);
        EXPECT_EQ(device->visual_page(), 1);
        window.blink_reset();
        EXPECT_EQ(device->visual_page(), 0);
    }

} // namespace
} // namespace tavo::graphics::testing
