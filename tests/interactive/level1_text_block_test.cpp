// The text block: justified lines spread their words over the block's
// width, lines that do not fit below its bottom are lost, and its end puts
// back the text style it began with.
#include <gtest/gtest.h>

#include "interactive/level1_rig.h"

namespace tavo::interactive::test {
namespace {

    class Level1TextBlockTest : public ::testing::Test {
    protected:
        std::unique_ptr<Level1Rig> rig_store = make_level1_rig();
        Level1Rig& rig = *rig_store;

        // Left edges of the runs of set pixels in a row, each run starting
        // after at least gap clear columns.
        std::vector<int> run_starts(int y0, int y1, int x0, int x1, int gap)
        {
            std::vector<int> starts;
            int clear = gap;
            for (int x = x0; x <= x1; ++x) {
                bool set = false;
                for (int y = y0; y <= y1; ++y)
                    set = set || rig.draw.at(x, y) != 0;
                if (set && clear >= gap)
                    starts.push_back(x);
                clear = set ? 0 : clear + 1;
            }
            return starts;
        }
    };

    TEST_F(Level1TextBlockTest, JustifiedLineWidensLaterGapsFirstAndEndsAtTheRightEdge)
    {
        // 101 pixels wide: three 8-pixel words leave 77 pixels for two gaps.
        rig.level1.rip_level1('T',
            "0000"
            "2S"
            "1E"
            "00");
        rig.level1.rip_level1('t',
            "1"
            "H H H");
        const int width = rig.draw.text.textwidth("H");
        const std::vector<int> starts = run_starts(0, 7, 0, 120, 3);
        ASSERT_EQ(starts.size(), 3u);
        const int first_gap = starts[1] - starts[0] - width;
        const int second_gap = starts[2] - starts[1] - width;
        EXPECT_GT(first_gap, 0);
        EXPECT_GE(second_gap, first_gap);
        // The glyph's own left margin is the same for every piece; the last
        // piece then ends on the block's right edge (x 100).
        const int margin = starts[0];
        EXPECT_EQ(starts[2] - margin + width - 1, 100);
    }

    TEST_F(Level1TextBlockTest, UnjustifiedOrTooWideLinesAreDrawnAsTheyAre)
    {
        for (const std::string& line : { std::string("0"
                                                     "H H H"),
                 std::string("1"
                             "HHHH HHHH HHHH"),
                 std::string("1"
                             "HHH") }) {
            SCOPED_TRACE(line);
            auto fresh = make_level1_rig();
            Level1Rig& r = *fresh;
            r.level1.rip_level1('T',
                "0000"
                "1E"
                "1E"
                "00"); // 51 pixels wide
            r.level1.rip_level1('t', line);
            auto reference = make_level1_rig();
            reference->draw.text.outtextxy(0, 0, line.substr(1));
            EXPECT_EQ(r.draw.picture(0, 0, 120, 8), reference->draw.picture(0, 0, 120, 8));
        }
    }

    TEST_F(Level1TextBlockTest, LineBelowTheBottomIsLostAndDoesNotAdvance)
    {
        rig.level1.rip_level1('T',
            "0000"
            "1E"
            "0A"
            "00"); // bottom 10
        rig.level1.rip_level1('t',
            "0"
            "H");
        const int height = rig.draw.text.textheight("H");
        EXPECT_EQ(rig.level1.text_block().line_top(), height);
        const int set_before = rig.draw.count_set();
        rig.level1.rip_level1('t',
            "0"
            "H");
        EXPECT_EQ(rig.level1.text_block().line_top(), height);
        EXPECT_EQ(rig.draw.count_set(), set_before);
        // An empty line neither draws nor advances.
        rig.level1.rip_level1('T',
            "0000"
            "1E"
            "1E"
            "00");
        rig.level1.rip_level1('t', "0");
        EXPECT_EQ(rig.level1.text_block().line_top(), 0);
    }

    TEST_F(Level1TextBlockTest, BlockWritesLeftTopAndItsEndRestoresTheStyle)
    {
        rig.draw.text.settextstyle(graphics::kDefaultFont, graphics::kVertDir, 2);
        rig.draw.text.settextjustify(graphics::kCenterText, graphics::kBottomText);
        rig.level1.rip_level1('T',
            "0A0A"
            "5A"
            "5A"
            "00");
        const graphics::TextSettings inside = rig.draw.text.gettextsettings();
        EXPECT_EQ(inside.direction, graphics::kHorizDir);
        EXPECT_EQ(inside.charsize, 2);
        EXPECT_EQ(inside.horiz, graphics::kLeftText);
        EXPECT_EQ(inside.vert, graphics::kTopText);
        rig.level1.rip_level1('t',
            "0"
            "H");
        // Top-left placed: nothing above the block's top or left of its left.
        EXPECT_EQ(run_starts(0, 9, 0, 200, 1).size(), 0u);
        EXPECT_FALSE(run_starts(10, 40, 0, 200, 1).empty());
        EXPECT_GE(run_starts(10, 40, 0, 200, 1).front(), 10);
        rig.level1.rip_level1('E', "");
        const graphics::TextSettings after = rig.draw.text.gettextsettings();
        EXPECT_EQ(after.direction, graphics::kVertDir);
        EXPECT_EQ(after.charsize, 2);
        EXPECT_EQ(after.horiz, graphics::kCenterText);
        EXPECT_EQ(after.vert, graphics::kBottomText);
    }

} // namespace
} // namespace tavo::interactive::test
