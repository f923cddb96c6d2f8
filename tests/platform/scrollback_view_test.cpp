// The window's look back: where the view stops and what picture it
// composes from the scrollback and the live screen.
#include <gtest/gtest.h>

#include <vector>

#include "platform/scrollback_view.h"

namespace {

using namespace tavo::platform;

// Line n of the scrollback is all colour n % 16.
class Lines final : public ScrollbackSource {
public:
    int count = 0;
    int line_count() const override { return count; }
    void copy_line(int index, std::span<uint8_t> out) const override
    {
        std::fill(out.begin(), out.begin() + kScreenWidth, static_cast<uint8_t>(index % 16));
    }
};

constexpr size_t kScreen = static_cast<size_t>(kScreenWidth * kScreenHeight);

uint8_t at(const std::vector<uint8_t>& picture, int y)
{
    return picture[static_cast<size_t>(y * kScreenWidth + 5)];
}

TEST(ScrollbackView, MovesBetweenTheOldestLineAndTheLiveScreen)
{
    Lines lines;
    ScrollbackView view;
    view.scroll(100);
    EXPECT_FALSE(view.scrolled()); // no source, nothing to look back at
    view.set_source(lines);
    lines.count = 500;
    view.scroll(-10);
    EXPECT_FALSE(view.scrolled());

    std::vector<uint8_t> live(kScreen, 15);
    std::vector<uint8_t> out(kScreen, 99);
    view.scroll(20);
    ASSERT_TRUE(view.scrolled());
    view.compose(live, out);
    EXPECT_EQ(at(out, 0), 480 % 16); // 20 lines of scrollback above the screen's top
    EXPECT_EQ(at(out, 19), 499 % 16);
    EXPECT_EQ(at(out, 20), 15);
    EXPECT_EQ(at(out, 349), 15);

    view.scroll(10000); // stops at the oldest line
    view.compose(live, out);
    EXPECT_EQ(at(out, 0), 0);
    EXPECT_EQ(at(out, 349), 349 % 16);
    view.scroll(-ScrollbackView::kPageLines);
    view.compose(live, out);
    EXPECT_EQ(at(out, 0), ScrollbackView::kPageLines % 16); // a page down from the oldest line

    view.return_to_live();
    EXPECT_FALSE(view.scrolled());
    view.compose(live, out);
    EXPECT_EQ(at(out, 0), 15);
}

TEST(ScrollbackView, AClearedScrollbackShowsTheLiveScreen)
{
    Lines lines;
    lines.count = 40;
    ScrollbackView view;
    view.set_source(lines);
    view.scroll(30);
    ASSERT_TRUE(view.scrolled());
    lines.count = 0; // the next file started
    EXPECT_FALSE(view.scrolled());
    std::vector<uint8_t> live(kScreen, 7);
    std::vector<uint8_t> out(kScreen, 99);
    view.compose(live, out);
    EXPECT_EQ(at(out, 0), 7);
    lines.count = 10; // the new file scrolls: the view starts from the screen again
    view.scroll(5);
    view.compose(live, out);
    EXPECT_EQ(at(out, 0), 5);
    EXPECT_EQ(at(out, 5), 7);
}

} // namespace
