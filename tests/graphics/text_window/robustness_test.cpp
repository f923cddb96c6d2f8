// Random operations with arguments far out of range, in both modes and every
// font size: nothing may be written outside the pages or the text screen (the
// sanitizers watch), and colours stay 4-bit.
#include <random>

#include "fixture.h"

namespace tavo::graphics::testing {
namespace {

    class RobustnessTest : public TextWindowTest {
    protected:
        // A fixed seed gives every run the same sequence of operations, so a failure found by the
        // sanitizers repeats.
        std::mt19937 random { 20261212 };

        // Both bounds are inclusive.
        int any(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

        void random_operation()
        {
            // Shared arguments for operations that take several coordinates, each anywhere in
            // -300..300, so most land well outside any window.
            const int a = any(-300, 300);
            const int b = any(-300, 300);
            const int c = any(-300, 300);
            const int d = any(-300, 300);
            // There are 28 outcomes. put_char takes three of them, so plain characters come most
            // often, and 27 falls to the default.
            switch (any(0, 27)) {
            case 0:
            case 1:
            case 2:
                window.textwin_put_char(static_cast<uint8_t>(any(0, 255)));
                break;
            case 3:
                window.textwin_output(static_cast<uint8_t>(any(0, 13)));
                break;
            case 4:
                window.textwin_goto(any(-2, 95), any(-2, 45));
                break;
            case 5:
                window.textwin_goto_rip(any(-2, 95), any(-2, 45));
                break;
            case 6:
                window.textwin_define(any(-1, 95), any(-1, 45), any(-1, 95), any(-1, 45));
                break;
            case 7:
                window.textwin_reset();
                break;
            case 8:
                window.textwin_set_font(any(-1, 6));
                break;
            case 9:
                window.textwin_clear_cells(a, b, c, d, any(0, 1));
                break;
            case 10:
                window.textwin_erase_line(any(-1, 3));
                break;
            case 11:
                window.textwin_erase_display(any(-1, 3));
                break;
            case 12:
                // In one draw of four, each of the first two arguments is 0 instead, so both the
                // zero form and the arbitrary form are reached.
                window.textwin_scroll(any(0, 3) == 0 ? 0 : a, any(0, 3) == 0 ? 0 : b, c, d, any(-50, 50));
                break;
            case 13:
                window.textwin_shift_chars(any(-100, 100));
                break;
            case 14:
                window.textwin_insert_lines(any(-50, 50));
                break;
            case 15:
                window.textwin_reverse_index();
                break;
            case 16:
                window.textwin_pad_to_column(any(-5, 100));
                break;
            case 17:
                window.textwin_tab_stops(any(-2, 4));
                break;
            case 18:
                window.textwin_back_tab();
                break;
            case 19:
                window.textwin_set_attribute(static_cast<uint8_t>(any(0, 255)));
                break;
            case 20:
                window.textwin_set_wrap_mode(any(-1, 1));
                break;
            case 21:
                window.draw_cell(static_cast<uint8_t>(any(0, 255)), any(-5, 95), any(-5, 50));
                break;
            case 22: {
                TextWindowRecord record;
                // Every byte of the record is random, reaching values that no save would have
                // written.
                for (uint8_t& byte : record) {
                    byte = static_cast<uint8_t>(any(0, 255));
                }
                window.textwin_restore_state(record);
                break;
            }
            case 23:
                // The test clock moves a little before each cursor service, so the time seen
                // differs from call to call.
                clock.now += static_cast<uint32_t>(any(0, 6));
                window.textwin_service_cursor(any(0, 1));
                break;
            case 24:
                window.blink_reset();
                break;
            case 25:
                window.textwin_set_underline(any(0, 1) == 1);
                break;
            case 26:
                // Three times in four this is set back to 349; otherwise it can be anything in
                // -10..400, including negative values.
                display.graphics_bottom = static_cast<int16_t>(any(0, 3) == 0 ? any(-10, 400) : 349);
                break;
            default:
                window.textwin_scroll_line();
                break;
            }
        }
    };

    TEST_F(RobustnessTest, RandomOperationsStayInBounds)
    {
        settings.paging_count = 1;
        // Even rounds use graphics in sizes 0 to 4 and then 0 again (round / 2 modulo the size
        // count); odd rounds use text mode.
        for (int round = 0; round < 12; ++round) {
            SCOPED_TRACE(round);
            if (round % 2 == 0) {
                start_graphics(round / 2 % kFontSizeCount);
                display.cursor_suppressed = false;
            } else {
                start_text_mode();
            }
            for (int step = 0; step < 3000; ++step) {
                random_operation();
            }
            for (const Page& page : pages) {
                // After 3000 operations every pixel must still be a 4-bit colour index, whatever
                // attributes were set.
                for (uint8_t pixel : page.pixels) {
                    ASSERT_LT(pixel, 16);
                }
            }
            // The paging count, set to 1 before the rounds, must not drop below it.
            EXPECT_GE(settings.paging_count, 1);
        }
    }

} // namespace
} // namespace tavo::graphics::testing
