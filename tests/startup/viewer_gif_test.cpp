// --gif as a run gives it: a scene played at a baud rate becomes an animated
// GIF whose frames follow the virtual time of the drawing and whose last
// frame is the --png picture of the same run; what cannot be written, or
// passes the size bound, is said on standard error and gives status 203.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gif_recorder.h"
#include "startup/fake_platform.h"
#include "startup/viewer.h"
#include "support/gif_reading.h"
#include "support/png_reading.h"

namespace {

using tavo::platform::GifRecorder;
using tavo::startup::Viewer;
using tavo::startup::ViewerOptions;
using tavo::testing::CurrentDirectory;
using tavo::testing::FakePlatform;
using tavo::testing::GifReadBack;
using tavo::testing::read_gif;
using tavo::testing::read_png;
using tavo::testing::TempDir;

// A line, then half a second later at 2400 baud (240 bytes a second) a bar
// in a pattern over most of the screen: colour commands that draw nothing
// fill the time between them and after the bar.
std::string line_and_bar_scene()
{
    std::string scene = "!|c0F|L00000A0A";
    for (int i = 0; i < 30; ++i)
        scene += "|c0E";
    scene += "|S090C|B0A0AHH9Q";
    for (int i = 0; i < 20; ++i)
        scene += "|c0E";
    return scene + "\r\n";
}

class ViewerGif : public ::testing::Test {
protected:
    ViewerGif()
        : cwd(dir.path())
    {
        dir.mkdir("prog");
        dir.write("A.RIP", line_and_bar_scene());
        dir.write("B.RIP", "!|c0C|L00000505\r\n");
    }

    int run(const std::vector<std::string>& args, const std::string& target,
        uint64_t max_bytes = GifRecorder::kDefaultMaxBytes, bool report = false)
    {
        GifRecorder recorder(GifRecorder::kDefaultFps, max_bytes);
        platform.clock.watch(&recorder);
        platform.process.program = dir / "prog/tavo";
        ViewerOptions options;
        options.png_dir = dir / "png";
        options.gif_target = target;
        options.gif_recorder = &recorder;
        options.report = report;
        const int code = Viewer(platform.services, options).program_main(args);
        platform.clock.watch(nullptr);
        return code;
    }

    TempDir dir;
    CurrentDirectory cwd;
    FakePlatform platform;
};

std::vector<uint32_t> png_rgb(const std::string& path)
{
    const auto png = read_png(path);
    std::vector<uint32_t> rgb;
    for (const uint8_t index : png.pixels) {
        const auto& colour = png.palette.at(index);
        rgb.push_back(static_cast<uint32_t>(colour.red << 16 | colour.green << 8 | colour.blue));
    }
    return rgb;
}

TEST_F(ViewerGif, FramesFollowTheDrawingAndEndWithThePngPicture)
{
    EXPECT_EQ(run({ "/@2400", "A.RIP" }, dir / "a.gif", GifRecorder::kDefaultMaxBytes, true), 13);
    const GifReadBack gif = read_gif(dir / "a.gif");
    ASSERT_TRUE(gif.valid);
    EXPECT_TRUE(gif.loops);
    // The empty screen, the line and the bar as they are drawn, and nothing
    // else: the text cursor stays away while RIP commands come.
    ASSERT_EQ(gif.frames.size(), 3u);
    EXPECT_EQ(gif.frames[0].width, 640);
    EXPECT_EQ(gif.frames[1].width, 11); // the line's box
    EXPECT_EQ(gif.frames[2].width, 620); // the bar's
    // Looks come on the tenths of the virtual clock: the line is drawn
    // once the command after it begins, at byte 16 (67 ms); the bar at
    // byte 151 (629 ms).
    EXPECT_EQ(gif.frames[0].delay_cs, 10);
    EXPECT_EQ(gif.frames[1].delay_cs, 60);
    // Frames last as long as the stream, from its start to its last byte
    // (as --report gives it), and the last picture 3 s more.
    double stream_seconds = 0;
    ASSERT_EQ(std::sscanf(platform.console.err_text.c_str(), "A.RIP %*d bytes %lf s end", &stream_seconds), 1)
        << platform.console.err_text;
    EXPECT_NEAR(gif.total_delay_cs(), 300 + stream_seconds * 100, 2);
    EXPECT_EQ(gif.picture, png_rgb(dir / "png/A.RIP.png"));
}

// The first frames of the animation show the screen as it was at each
// frame's time: the bar is not there before its frame.
TEST_F(ViewerGif, EarlierFramesShowTheScreenOfTheirTime)
{
    run({ "/@2400", "A.RIP" }, dir / "a.gif");
    const GifReadBack line_only = read_gif(dir / "a.gif", 2);
    const GifReadBack whole = read_gif(dir / "a.gif");
    ASSERT_TRUE(whole.valid);
    const auto lit_in_bar = [](const GifReadBack& gif) {
        int lit = 0;
        for (int y = 11; y < 350; ++y)
            for (int x = 11; x < 630; ++x)
                lit += gif.picture[static_cast<size_t>(y) * 640 + x] != 0;
        return lit;
    };
    EXPECT_EQ(line_only.picture[5 * 640 + 5], 0xFFFFFFu); // on the line, white
    EXPECT_EQ(lit_in_bar(line_only), 0);
    EXPECT_GT(lit_in_bar(whole), 619 * 339 / 3);
}

TEST_F(ViewerGif, OneFilePerShownFileInADirectory)
{
    EXPECT_EQ(run({ "A.RIP", "B.RIP" }, dir / "gifs"), 13);
    for (const char* name : { "gifs/A.RIP.gif", "gifs/B.RIP.gif" }) {
        SCOPED_TRACE(name);
        const GifReadBack gif = read_gif(dir / name);
        ASSERT_TRUE(gif.valid);
        EXPECT_EQ(gif.picture, png_rgb(dir / ("png/" + std::string(name + 5, name + 10) + ".png")));
    }
}

TEST_F(ViewerGif, WhatCannotBeWrittenIsSaidAndGivesItsStatus)
{
    dir.write("plain-file", "x");
    enum class Left { nothing, gif_of_a };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string target;
        uint64_t max_bytes;
        const char* message;
        Left left;
    };
    const Case cases[] = {
        { "unwritable path", { "A.RIP" }, dir / "plain-file/a.gif", GifRecorder::kDefaultMaxBytes,
            "tavo: could not write ", Left::nothing },
        { "unwritable directory", { "A.RIP" }, dir / "plain-file/gifs", GifRecorder::kDefaultMaxBytes,
            "tavo: could not write ", Left::nothing },
        // Room for the empty screen, not for the lines drawn on it.
        { "size bound", { "/@2400", "A.RIP" }, dir / "a.gif", 1000,
            "a.gif reached the size bound of 1000 bytes: the animation stops after 0.7 virtual seconds\n",
            Left::gif_of_a },
        { "one file named for two", { "A.RIP", "B.RIP" }, dir / "a.gif", GifRecorder::kDefaultMaxBytes,
            "tavo: B.RIP is not recorded: ", Left::gif_of_a },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir / "a.gif");
        platform.console.err_text.clear();
        EXPECT_EQ(run(c.args, c.target, c.max_bytes), 203);
        EXPECT_NE(platform.console.err_text.find(c.message), std::string::npos) << platform.console.err_text;
        if (c.left == Left::nothing) {
            EXPECT_FALSE(dir.exists("plain-file/a.gif"));
            continue;
        }
        const GifReadBack gif = read_gif(dir / "a.gif");
        ASSERT_TRUE(gif.valid);
        EXPECT_LE(std::filesystem::file_size(dir / "a.gif"), c.max_bytes);
    }
}

} // namespace
