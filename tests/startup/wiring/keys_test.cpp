// Keys acting on a playing file through the real keyboard, paging and
// display: an abort key resets the screen and ends the file, the More
// prompt of paging holds the stream until it is answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/wiring/png_reading.h"
#include "startup/wiring/screen_expectation.h"
#include "startup/wiring/viewer_run_fixture.h"

namespace {

using tavo::testing::compare_screen;
using tavo::testing::expected_lines;
using tavo::testing::FakePlatform;

class KeysRun : public tavo::testing::ViewerRunFixture {
protected:
    KeysRun() { report = true; }
};

TEST_F(KeysRun, AbortKeyEndsTheFileOnAClearedScreen)
{
    // At 2400 baud the text takes seconds; the key half a second in stops
    // it. Graphics is reset, text mode clears its window; no end-of-file
    // wait follows, so the key is the exit code.
    dir.write("SLOW.RIP", "!|S0104|B00000A0A\r\n\x1b[0m" + std::string(3000, 'x'));
    const char* const modes[] = { "/r1", "/r0" };
    for (const char* mode : modes) {
        SCOPED_TRACE(mode);
        FakePlatform platform(std::string("{wait:500}q"));
        EXPECT_EQ(run(platform, { mode, "/@2400", "SLOW.RIP" }), 'q');
        EXPECT_NE(platform.console.err_text.find("SLOW.RIP"), std::string::npos);
        EXPECT_NE(platform.console.err_text.find(" aborted"), std::string::npos) << platform.console.err_text;
        const auto png = tavo::testing::read_screen_png(dir / "out/SLOW.RIP.png");
        ASSERT_TRUE(png);
        EXPECT_EQ(compare_screen(*png, expected_lines({})), "");
    }
}

TEST_F(KeysRun, PagingHoldsAtAFullPageUntilTheMorePromptIsAnswered)
{
    std::string text;
    std::vector<std::string> lines;
    for (int i = 1; i <= 40; ++i) {
        lines.push_back("line " + std::to_string(i));
        text += lines.back() + "\r\n";
    }
    dir.write("PAGES.TXT", text);
    struct Case {
        const char* keys;
        int first_line; // the top and bottom rows of the final screen
        int last_line;
        bool aborted;
    };
    // Abort keys off: the key waits for the prompt, which comes when the
    // 25th line feed is about to scroll. "n" stops the file after that line
    // feed, whose row gets its cells back from under the prompt first; any
    // other key lets it go on to the end.
    const Case cases[] = { { "n", 2, 25, true }, { "y", 17, 40, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        FakePlatform platform(std::string(c.keys));
        run(platform, { "/b0", "/r0", "/x0", "/+y", "PAGES.TXT" });
        EXPECT_EQ(platform.console.err_text.find(" aborted") != std::string::npos, c.aborted)
            << platform.console.err_text;
        const auto png = tavo::testing::read_screen_png(dir / "out/PAGES.TXT.png");
        ASSERT_TRUE(png);
        std::vector<std::string> shown;
        for (int i = c.first_line; i <= c.last_line; ++i)
            shown.push_back(lines[static_cast<size_t>(i - 1)]);
        EXPECT_EQ(compare_screen(*png, expected_lines(shown)), "");
    }
}

TEST_F(KeysRun, EscapeAndTheRightButtonEndTheShow)
{
    // Either one during the first file's end-of-file wait: no second file,
    // and the exit code is ESC's.
    dir.write("A.TXT", "a");
    dir.write("B.TXT", "b");
    const char* const inputs[] = { "{Esc}", "{rclick}" };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        FakePlatform platform(std::string("{wait:300}") + input);
        EXPECT_EQ(run(platform, { "A.TXT", "B.TXT" }), 27);
        EXPECT_NE(platform.console.err_text.find("A.TXT"), std::string::npos);
        EXPECT_EQ(platform.console.err_text.find("B.TXT"), std::string::npos) << platform.console.err_text;
    }
}

} // namespace
