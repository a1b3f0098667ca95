// Shaped texts: a line shaped once and drawn later, many in one call, lands on the same pixels
// as TextOut draws it, with the same extent.
#include "platform/Painter.h"

#include <gtest/gtest.h>

// Pango and fontconfig keep their font caches until the process ends; not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libpangoft2-1.0.so\n";
}

namespace tessaro {
namespace {

ImageSurface White(int w, int h) {
    ImageSurface s = ImageSurface::Create(w, h, PixelFormat::Rgb24);
    s.Fill(0xFFFFFF);
    return s;
}

FontSpec Font(int height, int weight = 400) {
    FontSpec f;
    f.face = "Meiryo UI";
    f.height = height;
    f.weight = weight;
    return f;
}

TEST(PainterShapedText, SamePixelsAsTextOut) {
    const char* const texts[] = {"表のセル", "Cell 12", "混在 mixed 123", ""};
    for (const FontSpec& font : {Font(-16), Font(-11, 700)}) {
        for (const char* text : texts) {
            ImageSurface a = White(300, 60), b = White(300, 60);
            TextExtent measured;
            {
                Painter p(a);
                p.SetFont(font);
                p.SetTextColor(0x0000FF);
                p.TextOut(17, 9, text);
                measured = p.MeasureText(text);
            }
            std::shared_ptr<const ShapedText> shaped;
            {
                Painter p(b);
                p.SetFont(font);
                shaped = p.ShapeText(text);
                ASSERT_TRUE(shaped);
                p.SetFont(Font(-40));  // the font selected when drawing plays no part
                const ShapedTextPlacement place{17, 9, shaped.get(), 0x0000FF};
                p.DrawShapedTexts(&place, 1);
            }
            EXPECT_EQ(ShapedTextExtent(*shaped).width, measured.width) << text;
            EXPECT_EQ(ShapedTextExtent(*shaped).height, measured.height) << text;
            int differ = 0;
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 300; ++x) differ += a.GetPixel(x, y) != b.GetPixel(x, y);
            EXPECT_EQ(differ, 0) << text;
        }
    }
}

TEST(PainterShapedText, ManyPlacementsInOneCallKeepTheirColours) {
    ImageSurface s = White(200, 40);
    Painter p(s);
    p.SetFont(Font(-20));
    const auto block = p.ShapeText("■");
    ASSERT_TRUE(block);
    const ShapedTextPlacement places[] = {
        {10, 10, block.get(), 0x0000FF}, {60, 10, block.get(), 0x0000FF},
        {110, 10, block.get(), 0x00FF00}, {160, 10, nullptr, 0x00FF00},  // nothing to draw
        {150, 10, block.get(), kColorRefNone},                          // no colour: nothing
    };
    p.DrawShapedTexts(places, 5);
    p.Flush();
    auto inked = [&](int x0, ColorRef c) {
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = x0; x < x0 + 40; ++x) n += (s.GetPixel(x, y) & 0xFFFFFF) == c;
        return n;
    };
    EXPECT_GT(inked(10, 0x0000FF), 50);
    EXPECT_GT(inked(60, 0x0000FF), 50);
    EXPECT_GT(inked(110, 0x00FF00), 50);
    EXPECT_EQ(inked(150, 0x00FF00) + inked(150, 0x0000FF), 0);
}

}  // namespace
}  // namespace tessaro
