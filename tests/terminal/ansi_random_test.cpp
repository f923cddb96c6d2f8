// Random bytes through the whole terminal: dispatcher, ANSI handler, the
// real text window in text mode with paging on (every full page stops at the
// More prompt, answered by the headless Enter), and the cache moved around
// between bytes. Nothing may crash and the nesting must stay shallow.
#include <gtest/gtest.h>

#include <string_view>

#include "terminal/terminal_rig.h"

namespace tavo::terminal::testing {
namespace {

    constexpr std::string_view kBytes
        = "\x1b[;0123456789ABCDHJKLMPSZfghlmnrsu?=!|&@#`\xFA\r\n\x01\x05\x07\x08\x09\x0c\x0e-X()PLAY x";

    TEST(AnsiRandom, RandomBytesThroughTheWholeTerminal)
    {
        for (const int16_t anti_stripping : { int16_t { 0 }, int16_t { 1 } }) {
            SCOPED_TRACE(anti_stripping ? "anti-stripping" : "no anti-stripping");
            TerminalRig rig;
            rig.settings.anti_stripping = anti_stripping;
            rig.settings.paging_count = 1;
            uint32_t state = 99u + static_cast<uint32_t>(anti_stripping);
            auto next = [&state](uint32_t bound) {
                state = state * 1664525u + 1013904223u;
                return (state >> 8) % bound;
            };
            long calls_made = 0;
            for (long i = 0; i < (1L << 18); ++i) {
                const uint8_t byte = next(4) == 0 ? static_cast<uint8_t>(next(256))
                                                  : static_cast<uint8_t>(kBytes[next(kBytes.size())]);
                rig.dispatcher.stream_feed_byte(byte);
                if (next(2000) == 0) {
                    rig.cache_rig.write(7, storage::testing::Bytes(3000, 7));
                    rig.cache_rig.write(6, storage::testing::Bytes(3000, 6));
                    rig.cache_rig.cache.cache_delete(7);
                    rig.cache_rig.cache.cache_delete(6);
                }
                // The show goes on whatever the bytes asked for.
                rig.run.abort_requested = false;
                rig.run.stream_state = core::StreamState::playing;
                rig.settings.rip_enabled = 1;
                calls_made += static_cast<long>(rig.calls.log.size());
                rig.calls.log.clear();
            }
            rig.dispatcher.stream_feed_byte(0);
            EXPECT_LE(rig.dispatcher.peak_entry_depth(), 64);
            EXPECT_LE(rig.dispatcher.peak_pending(), 2 * CommandText::kMaxCapacity);
            EXPECT_GT(calls_made, 0);
            const graphics::TextWindowState& window = rig.window.state();
            EXPECT_GE(window.cursor_col, window.left);
            EXPECT_LE(window.cursor_col, window.right + 1);
            EXPECT_GE(window.cursor_row, window.top);
            EXPECT_LE(window.cursor_row, window.bottom);
        }
    }

} // namespace
} // namespace tavo::terminal::testing
