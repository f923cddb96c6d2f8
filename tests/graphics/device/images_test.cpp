// getimage and putimage: the planar record and the five operations.
#include "device_fixture.h"

namespace tavo::graphics::test {
namespace {

    TEST_F(DeviceTest, GetimageWritesPlanesThreeToZeroLeftmostPixelHigh)
    {
        for (int x = 0; x <= 8; ++x)
            dev().putpixel(x, 0, x);
        const std::vector<uint8_t> image = dev().getimage(0, 0, 8, 0);
        // Width 9 takes two bytes per plane.
        const std::vector<uint8_t> expected {
            8, 0, 0, 0, // width - 1, height - 1
            0x00, 0x80, // plane 3: colour 8 at x = 8
            0x0F, 0x00, // plane 2: colours 4-7
            0x33, 0x00, // plane 1: colours 2, 3, 6, 7
            0x55, 0x00, // plane 0: odd colours
        };
        EXPECT_EQ(image, expected);
        EXPECT_EQ(Device::imagesize(0, 0, 8, 0), expected.size());
    }

    TEST_F(DeviceTest, ImagesRoundTripAtAnotherPlace)
    {
        dev().setfillstyle(6, 12);
        dev().bar(3, 4, 22, 9);
        const std::vector<uint8_t> image = dev().getimage(3, 4, 22, 9);
        ASSERT_TRUE(dev().putimage(100, 50, image, PutOp::copy));
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 20; ++x) {
                SCOPED_TRACE(testing::Message() << x << "," << y);
                EXPECT_EQ(at(100 + x, 50 + y), at(3 + x, 4 + y));
            }
        }
        EXPECT_EQ(at(99, 50), 0);
        EXPECT_EQ(at(120, 50), 0);
    }

    TEST_F(DeviceTest, PutimageOperations)
    {
        // Screen colour 1010, image colour 0110.
        struct Case {
            PutOp op;
            int expected;
        };
        const Case cases[] = {
            { PutOp::copy, 6 },
            { PutOp::exclusive_or, 12 },
            { PutOp::or_, 14 },
            { PutOp::and_, 2 },
            { PutOp::not_, 9 },
        };
        dev().putpixel(0, 0, 6);
        const std::vector<uint8_t> image = dev().getimage(0, 0, 0, 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.op));
            dev().putpixel(5, 5, 10);
            ASSERT_TRUE(dev().putimage(5, 5, image, c.op));
            EXPECT_EQ(at(5, 5), c.expected);
        }
    }

    TEST_F(DeviceTest, PutimageLeavesOutImagesPastTheRightEdgeAndCutsAtTheBottom)
    {
        dev().setfillstyle(kSolidFill, 7);
        dev().bar(0, 0, 8, 3);
        const std::vector<uint8_t> image = dev().getimage(0, 0, 8, 3);
        dev().cleardevice();
        EXPECT_TRUE(dev().putimage(632, 10, image, PutOp::copy));
        EXPECT_EQ(count_set(), 0);
        EXPECT_TRUE(dev().putimage(10, 347, image, PutOp::copy));
        EXPECT_EQ(count_set(), 9 * 3);
        EXPECT_EQ(at(10, 349), 7);
    }

    TEST_F(DeviceTest, PutimageIsClippedToTheViewport)
    {
        dev().setfillstyle(kSolidFill, 7);
        dev().bar(0, 0, 3, 3);
        const std::vector<uint8_t> image = dev().getimage(0, 0, 3, 3);
        dev().cleardevice();
        dev().setviewport(100, 100, 105, 101, true);
        EXPECT_TRUE(dev().putimage(3, 0, image, PutOp::copy)); // reaches past the right side
        EXPECT_EQ(count_set(), 0);
        EXPECT_TRUE(dev().putimage(0, 0, image, PutOp::copy)); // two of four rows fit
        EXPECT_EQ(count_set(), 8);
    }

    TEST_F(DeviceTest, ShortImageRecordsAreRefused)
    {
        const std::vector<uint8_t> header_only { 7, 0, 0, 0 };
        EXPECT_FALSE(dev().putimage(0, 0, header_only, PutOp::copy));
        const std::vector<uint8_t> too_short { 1 };
        EXPECT_FALSE(dev().putimage(0, 0, too_short, PutOp::copy));
        // A huge size in the header is refused, not read past the end.
        const std::vector<uint8_t> huge { 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0 };
        EXPECT_FALSE(dev().putimage(0, 0, huge, PutOp::copy));
        EXPECT_EQ(count_set(), 0);
    }

    // Copying a row between the pages must give exactly what getimage on
    // one page and putimage on the other give, in every operation, also
    // where the source runs off the page and where the target is clipped.
    TEST_F(DeviceTest, RowsFromTheOtherPageActAsGetimageThenPutimage)
    {
        struct Case {
            int sx, sy, width, left, top;
            bool clip_view;
        };
        const Case cases[] = {
            { 0, 0, 40, 5, 3, false }, { 7, 2, 33, 600, 10, false }, // does not fit across: left out
            { 620, 1, 30, 0, 349, false }, // runs off the page's right edge
            { 3, 360, 9, 0, 0, false }, // below the page: colour 0
            { 2, 4, 20, 1, 1, true }, // through a clipping viewport
            { 2, 4, 20, 1, 40, true }, // below the viewport: cut
        };
        for (const Case& c : cases) {
            for (const PutOp op :
                { PutOp::copy, PutOp::exclusive_or, PutOp::or_, PutOp::and_, PutOp::not_ }) {
                SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy << " op " << static_cast<int>(op));
                const auto by_image = std::make_unique<Device>();
                const auto by_rows = std::make_unique<Device>();
                for (Device* device_ptr : { by_image.get(), by_rows.get() }) {
                    Device& d = *device_ptr;
                    d.initgraph();
                    for (int page = 0; page < 2; ++page) {
                        d.setactivepage(page);
                        for (int y = 0; y < 12; ++y)
                            for (int x = 0; x < 640; x += 1 + (x + y + page) % 3)
                                d.putpixel(x, y, (x * 7 + y * 3 + page * 5) & 15);
                    }
                    d.setactivepage(0);
                    if (c.clip_view)
                        d.setviewport(10, 20, 60, 30, true);
                }
                const ViewSettings view = by_image->getviewsettings();
                by_image->setactivepage(1);
                const int x = c.sx - view.left;
                const int y = c.sy - view.top;
                const std::vector<uint8_t> image = by_image->getimage(x, y, x + c.width - 1, y);
                by_image->setactivepage(0);
                by_image->putimage(c.left, c.top, image, op);
                by_rows->put_row_from_page(1, c.sx, c.sy, c.width, c.left, c.top, op);
                EXPECT_TRUE(by_image->pages()[0].pixels == by_rows->pages()[0].pixels);
                EXPECT_TRUE(by_image->pages()[1].pixels == by_rows->pages()[1].pixels);
            }
        }
    }

} // namespace
} // namespace tavo::graphics::test
