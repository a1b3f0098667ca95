// Selection handles, rotation rings and their labels are drawn once into pictures and copied
// wherever they recur; a page drawn that way has the pixels of a page where every one of them
// is drawn in place.
#include <gtest/gtest.h>

#include <cstdlib>

#include "diagram/CNodeSub.h"
#include "diagram/NodeOutlines.h"
#include "view/DrawPage.h"
#include "view/ViewFixtures.h"

namespace tessaro {
namespace {

ImageSurface RenderSelectedPage(bool pictures) {
    SetDecorationPicturesEnabled(pictures);
    auto doc = test::NewDocument();
    PageRenderer renderer(*doc);
    // Focused and unselected colours, two radii, turned nodes (other labels), overlapping rings.
    const int radii[] = {40, 57};
    for (int k = 0; k < 6; ++k) {
        const int i = test::AddNode(*doc, 0, node_kind::kRectangle, {150 + 130 * k, 200 + 60 * (k % 2)}, {40, 30},
                                    0x00C0F0, 0);
        ObjectRecord& r = doc->ObjectArray[static_cast<std::size_t>(i)];
        r.DialRadius = radii[k % 2];
        r.Angle = 0.3 * k;
        renderer.Work()[static_cast<std::size_t>(i)].Selected = 1;
    }
    PageRenderParams p;
    p.target = kTargetCanvas;
    p.focusedObject = 2;
    ImageSurface out = ImageSurface::Create(1000, 500, PixelFormat::Rgb24);
    out.Fill(0xFFFFFF);
    Painter painter(out);
    renderer.DrawPage(painter, p);
    painter.Flush();
    SetDecorationPicturesEnabled(true);
    return out;
}

TEST(DecorationPictures, CopiedDecorationsEqualDecorationsDrawnInPlace) {
    const ImageSurface copied = RenderSelectedPage(true);
    const ImageSurface drawn = RenderSelectedPage(false);
    // The decorations are there: the focused ring's dots above its node (centre (410, 200),
    // radius 40, box top 170).
    int ringPixels = 0;
    for (int y = 155; y < 166; ++y)
        for (int x = 395; x < 425; ++x) ringPixels += (copied.GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(ringPixels, 20);
    int differing = 0, worst = 0;
    for (int y = 0; y < copied.Height(); ++y)
        for (int x = 0; x < copied.Width(); ++x) {
            const ColorRef a = copied.GetPixel(x, y), b = drawn.GetPixel(x, y);
            const int d = std::max({std::abs(ColorRefRed(a) - ColorRefRed(b)), std::abs(ColorRefGreen(a) - ColorRefGreen(b)),
                                    std::abs(ColorRefBlue(a) - ColorRefBlue(b))});
            worst = std::max(worst, d);
            differing += d > 0;
        }
    // Compositing a finished picture rounds once more: at most a step of one.
    EXPECT_LE(worst, 1) << differing;
    EXPECT_LT(differing, 200);
}

}  // namespace
}  // namespace tessaro
