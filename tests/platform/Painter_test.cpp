#include "platform/Painter.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

TEST(Painter, FilledRectangleCoversLeftTopInRightBottomOut) {
    ImageSurface s = ImageSurface::Create(10, 10, PixelFormat::Rgb24);
    s.Fill(0xFFFFFF);
    {
        Painter p(s);
        p.FillRect(PaintRect{1, 1, 6, 6}, 0x0000FF);
    }
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool in = x >= 1 && x <= 5 && y >= 1 && y <= 5;
            EXPECT_EQ(s.GetPixel(x, y), in ? 0x0000FFu : 0xFFFFFFu) << x << "," << y;
        }
}

}  // namespace
}  // namespace tessaro
