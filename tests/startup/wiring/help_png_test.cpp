// Started without a file, the viewer plays the help and demo from its
// program file; with --png the screen at the end of that stream is kept as
// HELP.png, as a file's would be.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/appendix_format.h"
#include "startup/fake_platform.h"
#include "startup/viewer.h"
#include "startup/wiring/png_reading.h"

namespace {

using tavo::startup::Viewer;
using tavo::startup::ViewerOptions;
using tavo::testing::CurrentDirectory;
using tavo::testing::FakePlatform;
using tavo::testing::TempDir;

// A program file: the start of a 64-bit ELF image whose section header table
// ends at kImageEnd, one byte, then the help record.
constexpr uint32_t kImageEnd = 1192;
std::string program_with_help(const std::string& help)
{
    std::string file(kImageEnd, '\xCC');
    const char ident[] = { 0x7F, 'E', 'L', 'F', 2, 1, 1 };
    file.replace(0, sizeof ident, ident, sizeof ident);
    auto put_le = [&file](size_t at, uint64_t value, int count) {
        for (int i = 0; i < count; ++i)
            file[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    };
    put_le(0x28, 1000, 8); // section header table at 1000,
    put_le(0x3A, 64, 2); // entries of 64 bytes,
    put_le(0x3C, 3, 2); // three of them
    file.push_back('\0');
    tavo::startup::RecordHeader header;
    header.length = static_cast<uint32_t>(help.size());
    header.next = static_cast<uint32_t>(file.size() + tavo::startup::kRecordHeaderBytes + help.size());
    header.name = "HELP.RIP";
    const auto bytes = tavo::startup::encode_record_header(header);
    file.append(bytes.begin(), bytes.end());
    return file + help;
}

class HelpPng : public ::testing::Test {
protected:
    HelpPng()
        : cwd(dir.path())
    {
        dir.mkdir("out");
    }

    int run(const std::string& help, const std::vector<std::string>& args, const std::string& png_dir)
    {
        dir.write("prog/tavo", program_with_help(help));
        FakePlatform platform;
        platform.process.program = dir / "prog/tavo";
        ViewerOptions options;
        options.png_dir = png_dir;
        Viewer viewer(platform.services, options);
        return viewer.program_main(args);
    }

    TempDir dir;
    CurrentDirectory cwd;
};

TEST_F(HelpPng, TheHelpStreamsLastScreenIsWrittenWithoutAFile)
{
    // Two screens' worth of drawing: the picture is the last state, taken
    // when the stream ends at its Ctrl-Z.
    const std::string help = "!|c0F|L00001010\r\n"
                             "!|c04|L10000010\r\n\x1a"
                             "!|c02|L00002020\r\n";
    EXPECT_EQ(run(help, {}, dir / "out"), 13); // the end-of-file wait got Enter
    const auto png = tavo::testing::read_screen_png(dir / "out/HELP.png");
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width, 640);
    ASSERT_EQ(png->height, 350);
    EXPECT_EQ(png->at(10, 10), 15);
    EXPECT_EQ(png->at(36, 0), 4);
    EXPECT_EQ(png->at(0, 36), 4);
    EXPECT_EQ(png->at(50, 50), 0); // after the Ctrl-Z: not played
}

TEST_F(HelpPng, OnlyWithPngAndOnlyForTheHelp)
{
    const std::string help = "!|c0F|L00001010\r\n\x1a";
    run(help, {}, "");
    EXPECT_FALSE(dir.exists("out/HELP.png"));

    // A file shown after the help asked for by /? gets its own picture.
    dir.write("A.RIP", "!|c02|L00002020\r\n");
    run(help, { "/?", "A.RIP" }, dir / "out");
    const auto help_png = tavo::testing::read_screen_png(dir / "out/HELP.png");
    const auto file_png = tavo::testing::read_screen_png(dir / "out/A.RIP.png");
    ASSERT_TRUE(help_png);
    ASSERT_TRUE(file_png);
    EXPECT_EQ(help_png->at(10, 10), 15);
    EXPECT_EQ(file_png->at(50, 50), 2);
}

} // namespace
