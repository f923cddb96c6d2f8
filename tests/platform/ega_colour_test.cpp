/*
 * Checks ega_rgb on sample six-bit colour values: each of a channel's two bits adds 0xAA or 0x55,
 * so 20 = 16 + 4 gives green 0x55 and red 0xAA.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

struct RgbCase {
    int value;
    uint8_t r, g, b;
};

TEST(EgaColour, ChannelsFollowTheSixBitLayout)
{
    const RgbCase cases[] = {
        { 0, 0, 0, 0 },
        { 1, 0, 0, 0xAA },
        { 20, 0xAA, 0x55, 0x00 }, // brown
        { 56, 0x55, 0x55, 0x55 },
        { 63, 0xFF, 0xFF, 0xFF },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto rgb = tavo::platform::ega_rgb(c.value);
        EXPECT_EQ(rgb.r, c.r);
        EXPECT_EQ(rgb.g, c.g);
        EXPECT_EQ(rgb.b, c.b);
    }
}

} // namespace
