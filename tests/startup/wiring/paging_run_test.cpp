// Paging through the whole viewer: the More prompt, the terminal replies and
// the explicit pauses write through the text window while a full page waits
// for its pause. None of them may ask for the pause again (each prompt's own
// line feed would ask for the next prompt until the stack ran out).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "startup/wiring/viewer_run_fixture.h"

namespace {

using tavo::testing::FakePlatform;
using tavo::testing::ViewerRunFixture;

// Taken before a run moves to its temporary directory.
const std::filesystem::path kFixtures
    = std::filesystem::absolute(std::filesystem::path(__FILE__).parent_path() / "fixtures");

std::string fixture(const char* name)
{
    std::ifstream in(kFixtures / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string lines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    return text;
}

class PagingRun : public ViewerRunFixture { };

TEST_F(PagingRun, PromptsAndNoticesAtAFullPageEndNormally)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> options;
    };
    // Blinking text, then lines that scroll: 101 bytes.
    const std::string blinking = fixture("BLINKPG.ANS");
    ASSERT_EQ(blinking.size(), 101u);
    const Case cases[] = {
        { "blinking text that scrolls", blinking, { "/+on" } },
        { "paging from the configuration", blinking, { "/ansi" } },
        { "a cursor position reply on a full page", lines(24) + "\x1b[6n" + lines(30), { "/+on" } },
        { "an explicit pause on a full page", lines(24) + "@PLAY(/HOLD)" + lines(30), { "/+on" } },
        { "the text-mode prompt", lines(60), { "/+on", "/r0" } },
    };
    report = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("PAGED.ANS", c.bytes);
        FakePlatform platform;
        std::vector<std::string> args = c.options;
        args.push_back("PAGED.ANS");
        EXPECT_EQ(run(platform, args), 13);
        EXPECT_NE(platform.console.err_text.find("PAGED.ANS " + std::to_string(c.bytes.size()) + " bytes"),
            std::string::npos)
            << platform.console.err_text;
        EXPECT_NE(platform.console.err_text.find(" end\n"), std::string::npos) << platform.console.err_text;
    }
}

} // namespace
