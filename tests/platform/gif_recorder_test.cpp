// The animation recorder on a virtual clock, read back through giflib: frames
// come from the picture at virtual times, whatever steps the clock takes;
// delays add up to the time recorded; frames hold only what changed, in the
// colours the palette gives; a size bound and a failing file end the file
// as they should.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/gif_recorder.h"
#include "platform/virtual_clock.h"
#include "support/gif_reading.h"
#include "support/temp_dir.h"

namespace {

using tavo::platform::GifOutcome;
using tavo::platform::GifRecorder;
using tavo::platform::kScreenHeight;
using tavo::platform::kScreenWidth;
using tavo::platform::Palette;
using tavo::platform::ScreenImage;
using tavo::platform::VirtualClock;
using tavo::testing::GifReadBack;
using tavo::testing::read_gif;
using tavo::testing::TempDir;

constexpr Palette kDefaultPalette { 0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63 };

// A screen the test draws on, which the recorder looks at.
struct FakeScreen {
    FakeScreen() { image.pixels.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0); }
    void fill(int left, int top, int width, int height, uint8_t colour)
    {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                image.pixels[static_cast<size_t>(y) * kScreenWidth + x] = colour;
    }
    void attach(GifRecorder& recorder)
    {
        recorder.set_source([this](ScreenImage& out) { out = image; });
    }
    uint32_t rgb_at(int x, int y) const
    {
        const auto rgb
            = tavo::platform::ega_rgb(image.palette[image.pixels[static_cast<size_t>(y) * kScreenWidth + x]]);
        return static_cast<uint32_t>(rgb.r << 16 | rgb.g << 8 | rgb.b);
    }
    std::vector<uint32_t> rgb() const
    {
        std::vector<uint32_t> out;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                out.push_back(rgb_at(x, y));
        return out;
    }

    ScreenImage image { {}, kDefaultPalette };
};

struct Drawing {
    uint64_t at_ms;
    std::function<void(FakeScreen&)> draw;
};

struct Recording {
    bool started = false;
    GifOutcome outcome = GifOutcome::not_written;
};

// Plays the drawings on a fresh clock and recorder and finishes at end_ms;
// step_ms 0 jumps from one drawing to the next, as an idle program does.
Recording record(const std::string& path, const std::vector<Drawing>& drawings, uint64_t end_ms, int step_ms,
    FakeScreen& screen, GifRecorder& recorder)
{
    VirtualClock clock;
    clock.watch(&recorder);
    screen.attach(recorder);
    // Drawings at 0 make the screen the recording starts with.
    for (const auto& drawing : drawings)
        if (drawing.at_ms == 0)
            drawing.draw(screen);
    Recording result;
    result.started = recorder.start(path, clock.milliseconds());
    auto advance_to = [&](uint64_t ms) {
        while (clock.milliseconds() < ms) {
            const auto left_ms = static_cast<int>(ms - clock.milliseconds());
            clock.idle(step_ms > 0 ? std::min(step_ms, left_ms) : left_ms);
        }
    };
    for (const auto& drawing : drawings) {
        if (drawing.at_ms == 0)
            continue;
        advance_to(drawing.at_ms);
        drawing.draw(screen);
    }
    advance_to(end_ms);
    result.outcome = recorder.finish(screen.image, clock.milliseconds());
    return result;
}

std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(GifRecorder, FramesFollowVirtualTimeHoweverTheClockMoves)
{
    const std::vector<Drawing> drawings = {
        { 250, [](FakeScreen& s) { s.fill(10, 20, 30, 40, 15); } },
        { 260, [](FakeScreen& s) { s.fill(100, 5, 8, 8, 4); } }, // the same tenth: the same frame
        { 5000, [](FakeScreen& s) { s.fill(600, 300, 40, 50, 2); } }, // on a look's time: seen there
        { 5010, [](FakeScreen& s) { s.fill(0, 349, 1, 1, 9); } },
    };
    TempDir dir;
    std::vector<std::string> files;
    for (const int step_ms : { 1, 7, 0 }) {
        SCOPED_TRACE(step_ms);
        const std::string path = dir / ("step" + std::to_string(step_ms) + ".gif");
        FakeScreen screen;
        GifRecorder recorder;
        EXPECT_EQ(record(path, drawings, 6000, step_ms, screen, recorder).outcome, GifOutcome::whole);
        files.push_back(file_bytes(path));

        const GifReadBack gif = read_gif(path);
        ASSERT_TRUE(gif.valid);
        EXPECT_EQ(gif.width, 640);
        EXPECT_EQ(gif.height, 350);
        EXPECT_TRUE(gif.loops);
        struct Expected {
            int left, top, width, height, delay_cs;
        };
        const Expected expected[] = {
            { 0, 0, 640, 350, 30 }, // the screen at the start, until the look at 300 ms
            { 10, 5, 98, 55, 470 }, // both drawings of the tenth, until 5 s
            { 600, 300, 40, 50, 10 }, { 0, 349, 1, 1, 390 }, // from 5.1 s to the end at 6 s, and 3 s more
        };
        ASSERT_EQ(gif.frames.size(), std::size(expected));
        for (size_t i = 0; i < gif.frames.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& frame = gif.frames[i];
            EXPECT_EQ(frame.left, expected[i].left);
            EXPECT_EQ(frame.top, expected[i].top);
            EXPECT_EQ(frame.width, expected[i].width);
            EXPECT_EQ(frame.height, expected[i].height);
            EXPECT_EQ(frame.delay_cs, expected[i].delay_cs);
            EXPECT_EQ(frame.disposal, DISPOSE_DO_NOT);
            EXPECT_FALSE(frame.own_table);
        }
        EXPECT_EQ(gif.picture, screen.rgb());
    }
    EXPECT_EQ(files[0], files[1]);
    EXPECT_EQ(files[0], files[2]);
}

// Looks come fps times a virtual second, on a grid from the start; the
// delays are differences of rounded times, so they add up exactly.
TEST(GifRecorder, FrameRateSetsTheLooksAndDelaysAddUp)
{
    struct Case {
        int fps;
        std::vector<int> first_delays_cs;
    };
    const Case cases[] = {
        { 10, { 10, 10, 10 } }, { 25, { 4, 4, 4 } }, { 30, { 3, 4, 3 } }, // 33.3 ms a look
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fps);
        TempDir dir;
        // A picture that changes every millisecond for one second.
        std::vector<Drawing> drawings;
        for (uint64_t ms = 1; ms <= 1000; ++ms)
            drawings.push_back(
                { ms, [ms](FakeScreen& s) {
                     s.fill(static_cast<int>(ms % 640), 0, 1, 1, static_cast<uint8_t>(1 + ms % 15));
                 } });
        FakeScreen screen;
        GifRecorder recorder(c.fps);
        EXPECT_EQ(record(dir / "a.gif", drawings, 1000, 1, screen, recorder).outcome, GifOutcome::whole);
        const GifReadBack gif = read_gif(dir / "a.gif");
        ASSERT_TRUE(gif.valid);
        EXPECT_EQ(gif.frames.size(), static_cast<size_t>(c.fps) + 1);
        for (size_t i = 0; i < c.first_delays_cs.size(); ++i)
            EXPECT_EQ(gif.frames[i].delay_cs, c.first_delays_cs[i]) << i;
        EXPECT_EQ(gif.total_delay_cs(), 100 + 300);
        EXPECT_EQ(gif.picture, screen.rgb());
    }
}

// A palette change recolours every pixel of that entry while the indices
// stay: the frame holds those pixels and brings its own colour table. A
// change of an entry no pixel shows makes no frame.
TEST(GifRecorder, PaletteChangesRecolourThroughTheirOwnTable)
{
    const std::vector<Drawing> drawings = {
        { 0,
            [](FakeScreen& s) {
                s.fill(0, 0, 320, 350, 1);
                s.fill(320, 100, 320, 50, 2);
            } },
        { 1000, [](FakeScreen& s) { s.image.palette[9] = 36; } }, // unused entry
        { 2000, [](FakeScreen& s) { s.image.palette[2] = 63; } },
    };
    TempDir dir;
    FakeScreen screen;
    GifRecorder recorder;
    EXPECT_EQ(record(dir / "p.gif", drawings, 2500, 0, screen, recorder).outcome, GifOutcome::whole);
    const GifReadBack gif = read_gif(dir / "p.gif");
    ASSERT_TRUE(gif.valid);
    ASSERT_EQ(gif.frames.size(), 2u);
    EXPECT_FALSE(gif.frames[0].own_table);
    EXPECT_EQ(gif.frames[0].delay_cs, 200);
    const auto& recoloured = gif.frames[1];
    EXPECT_TRUE(recoloured.own_table);
    EXPECT_EQ(recoloured.left, 320);
    EXPECT_EQ(recoloured.top, 100);
    EXPECT_EQ(recoloured.width, 320);
    EXPECT_EQ(recoloured.height, 50);
    EXPECT_EQ(gif.picture, screen.rgb());
    EXPECT_EQ(gif.picture[static_cast<size_t>(120) * kScreenWidth + 400], 0xFFFFFFu);
}

// A frame carries at most 655.35 s; a longer still picture goes on in
// frames that change nothing.
TEST(GifRecorder, LongStillnessIsCarriedOnInPauseFrames)
{
    const std::vector<Drawing> drawings = {
        { 0, [](FakeScreen& s) { s.fill(0, 0, 8, 8, 14); } },
        { 700'000, [](FakeScreen& s) { s.fill(8, 8, 8, 8, 12); } },
    };
    TempDir dir;
    FakeScreen screen;
    GifRecorder recorder;
    EXPECT_EQ(record(dir / "l.gif", drawings, 700'000, 0, screen, recorder).outcome, GifOutcome::whole);
    const GifReadBack gif = read_gif(dir / "l.gif");
    ASSERT_TRUE(gif.valid);
    ASSERT_EQ(gif.frames.size(), 3u);
    EXPECT_EQ(gif.frames[0].delay_cs, 65535);
    EXPECT_EQ(gif.frames[1].width, 1); // the pause: one pixel, transparent
    EXPECT_EQ(gif.frames[1].delay_cs, 70000 - 65535);
    EXPECT_EQ(gif.frames[2].delay_cs, 300);
    EXPECT_EQ(gif.picture, screen.rgb());
}

// What goes wrong, and what is left on disk.
TEST(GifRecorder, FailuresAndTheSizeBound)
{
    TempDir dir;
    const std::string into_full = dir / "full.gif";
    std::filesystem::create_symlink("/dev/full", into_full);
    enum class Left { nothing, whole_gif, untouched };
    struct Case {
        const char* name;
        std::string path;
        uint64_t max_bytes;
        bool starts;
        GifOutcome outcome;
        Left left;
    };
    const Case cases[] = {
        { "unwritable directory", dir / "no/such/dir/a.gif", GifRecorder::kDefaultMaxBytes, false,
            GifOutcome::not_written, Left::nothing },
        { "size bound", dir / "bound.gif", 6000, true, GifOutcome::cut_at_size_bound, Left::whole_gif },
        { "writes fail", into_full, GifRecorder::kDefaultMaxBytes, true, GifOutcome::not_written,
            Left::untouched },
    };
    // Every tenth a new noisy block, which compresses badly.
    std::vector<Drawing> drawings;
    for (int i = 1; i <= 50; ++i)
        drawings.push_back(
            { static_cast<uint64_t>(i) * 100, [i](FakeScreen& s) {
                 for (int y = 0; y < 32; ++y)
                     for (int x = 0; x < 32; ++x)
                         s.fill(x + 10 * i, y + 5 * i, 1, 1, static_cast<uint8_t>((x * 7 + y * 13 + i) % 16));
             } });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeScreen screen;
        GifRecorder recorder(GifRecorder::kDefaultFps, c.max_bytes);
        const Recording made = record(c.path, drawings, 6000, 0, screen, recorder);
        EXPECT_EQ(made.started, c.starts);
        EXPECT_EQ(made.outcome, c.outcome);
        EXPECT_FALSE(recorder.recording());
        switch (c.left) {
        case Left::nothing:
            EXPECT_FALSE(std::filesystem::exists(c.path));
            break;
        case Left::whole_gif: {
            EXPECT_LE(std::filesystem::file_size(c.path), c.max_bytes);
            const GifReadBack gif = read_gif(c.path);
            ASSERT_TRUE(gif.valid);
            // It stops at the last frame that fitted, which keeps its delay.
            EXPECT_GT(gif.frames.size(), 1u);
            EXPECT_LT(gif.frames.size(), drawings.size());
            EXPECT_EQ(static_cast<uint64_t>(gif.total_delay_cs()) * 10, recorder.cut_after_ms());
            break;
        }
        case Left::untouched:
            EXPECT_TRUE(std::filesystem::is_symlink(c.path));
            EXPECT_TRUE(std::filesystem::exists("/dev/full"));
            break;
        }
    }
}

} // namespace
