/*
 * Tests the front end's own long options, which are taken out of the argument list while the rest
 * reach the viewer in order. Each parse yields one options value whose error string is non-empty
 * on any bad option, value or combination. Omitted options keep defaults: 3600 seconds, a default
 * date, no ice setting and a frame rate of 0.
 */
#include <gtest/gtest.h>

#include "startup/front_end_options.h"

namespace {

using namespace tavo::startup;

TEST(FrontEndOptions, LongOptionsAreTakenOutTheRestKeepsItsOrder)
{
    // Both "--name value" and "--name=value" forms appear; "/@2400" and "+s0" are not long options
    // and pass through.
    const auto options = parse_front_end_options(
        { "/@2400", "--headless", "--keys", "x{Esc}", "A.RIP", "--png=out", "--report", "--max-seconds", "20",
            "--wav", "a.wav", "+s0", "--date", "1994-07-04T09:05:01", "B.RIP" });
    EXPECT_TRUE(options.error.empty());
    EXPECT_TRUE(options.headless);
    EXPECT_TRUE(options.keys_given);
    EXPECT_EQ(options.keys, "x{Esc}");
    EXPECT_EQ(options.png_dir, "out");
    EXPECT_EQ(options.wav_file, "a.wav");
    EXPECT_TRUE(options.report);
    EXPECT_EQ(options.max_seconds, 20u);
    // 1994-07-04 09:05:01 is 8950 days and 32701 seconds after the start of 1970 in UTC: 8950 ×
    // 86400 + 32701 = 773312701.
    EXPECT_EQ(options.date_seconds, 773312701);
    EXPECT_EQ(options.viewer_args, (std::vector<std::string> { "/@2400", "A.RIP", "+s0", "B.RIP" }));
}

TEST(FrontEndOptions, BadOptionsAreErrors)
{
    // Covers missing or malformed values, out-of-range numbers, impossible dates, unknown names,
    // and options given without the one they depend on.
    const std::vector<std::vector<std::string>> cases = {
        { "--keys" },
        { "--max-seconds", "x" },
        { "--max-seconds", "0" },
        { "--frobnicate" },
        { "--canvas", "A.ANS" }, // a canvas is a kind of picture: it needs --png
        { "--ice", "maybe" },
        { "--ice" },
        { "--date", "2026-02-30T00:00:00" },
        { "--date=yesterday" },
        { "--gif=" },
        { "--fps", "5", "A.RIP" }, // a frame rate is for an animation: it needs --gif
        { "--gif", "a.gif", "--fps", "0" },
        { "--gif", "a.gif", "--fps", "51" }, // viewers show shorter delays as a tenth of a second
        { "--gif", "a.gif", "--fps", "10x" },
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0]);
        // The first argument names each failing case.
        EXPECT_FALSE(parse_front_end_options(args).error.empty());
    }
    EXPECT_EQ(parse_front_end_options({}).max_seconds, 3600u);
    EXPECT_EQ(parse_front_end_options({}).date_seconds, tavo::platform::kDefaultDateSeconds);
}

TEST(FrontEndOptions, CanvasAndIceColours)
{
    const auto given = parse_front_end_options({ "--png", "out", "--canvas", "--ice", "on", "A.ANS" });
    EXPECT_TRUE(given.error.empty()) << given.error;
    EXPECT_TRUE(given.canvas);
    // ice_colours is optional; an explicit "on" sets it to true, so it is compared to true, not
    // just tested for truth.
    EXPECT_EQ(given.ice_colours, true);
    EXPECT_EQ(parse_front_end_options({ "--ice=off" }).ice_colours, false);
    const auto plain = parse_front_end_options({ "A.ANS" });
    EXPECT_FALSE(plain.canvas);
    EXPECT_FALSE(plain.ice_colours.has_value()); // each file's SAUCE decides
}

TEST(FrontEndOptions, AnimationTargetAndFrameRate)
{
    const auto given = parse_front_end_options({ "--gif", "out/a.gif", "--fps=25", "A.RIP" });
    EXPECT_TRUE(given.error.empty()) << given.error;
    EXPECT_EQ(given.gif_target, "out/a.gif");
    EXPECT_EQ(given.gif_fps, 25);
    EXPECT_EQ(given.viewer_args, (std::vector<std::string> { "A.RIP" }));
    // Without --fps, 0 is stored and the recorder chooses the rate.
    EXPECT_EQ(parse_front_end_options({ "--gif", "dir" }).gif_fps, 0); // the recorder's own default
}

} // namespace
