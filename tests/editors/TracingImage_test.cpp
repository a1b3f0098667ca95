// The tracing picture: brightening and darkening by channel, cropping, loading from files and
// from the remembered path.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ImageFiles.h"
#include "editors/ObjectEditor.h"
#include "platform/Profile.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

// The cases sit on both sides of each clamp. 239 is the highest value that still gains a full 16,
// ending exactly at 255, while 240 would reach 256 and is held. Downwards, 16 lands exactly on 0
// and 15 is held there.
TEST(TracingImageTest, BrightenAndDarkenStepBy16AndSaturate) {
    struct Case {
        int in, brightened, darkened;
    } cases[] = {{239, 255, 223}, {240, 255, 224}, {16, 32, 0}, {15, 31, 0}, {17, 33, 1}, {0, 16, 0}, {255, 255, 239}};
    for (const Case& c : cases) {
        EXPECT_EQ(TracingImage::BrightenChannel(c.in), c.brightened) << c.in;
        EXPECT_EQ(TracingImage::DarkenChannel(c.in), c.darkened) << c.in;
    }
    // On a picture: every channel, and three steps up and down do not restore 240.
    TracingImage t;
    ImageSurface s = ImageSurface::Create(2, 1, PixelFormat::Rgb24);
    s.SetPixel(0, 0, MakeColorRef(240, 16, 100));
    s.SetPixel(1, 0, MakeColorRef(1, 2, 3));
    ASSERT_TRUE(t.SetPicture(s));
    t.Brighten();
    EXPECT_EQ(t.Surface().GetPixel(0, 0), MakeColorRef(255, 32, 116));
    t.Darken();
    t.Darken();
    // Red went 240, 255, 239, 223: the clamp swallowed one unit, so it ends at 223 and not at 224.
    // Blue never met a limit and went 100, 116, 100, 84.
    EXPECT_EQ(t.Surface().GetPixel(0, 0), MakeColorRef(223, 0, 84));
    EXPECT_EQ(t.Surface().GetPixel(1, 0), MakeColorRef(0, 0, 0));
}

// The band is given in canvas coordinates and scaled by picture size over canvas size, here one
// half in both directions. The single red pixel at (50, 25) shows that the crop starts at exactly
// the right place.
TEST(TracingImageTest, CropKeepsTheBandAndFillsWhatLiesOutsideWithWhite) {
    TracingImage t;
    ImageSurface s = ImageSurface::Create(100, 50, PixelFormat::Rgb24);
    s.Fill(MakeColorRef(0, 0, 255));
    s.SetPixel(50, 25, MakeColorRef(255, 0, 0));
    ASSERT_TRUE(t.SetPicture(s));
    // Canvas of 200 x 100: the band (100, 50)-(120, 60) is picture pixels (50, 25)-(60, 30).
    ASSERT_TRUE(t.Crop(Rect{100, 50, 120, 60}, 200, 100));
    EXPECT_EQ(t.Width(), 10);
    EXPECT_EQ(t.Height(), 5);
    EXPECT_EQ(t.Surface().GetPixel(0, 0), MakeColorRef(255, 0, 0));
    EXPECT_EQ(t.Surface().GetPixel(1, 0), MakeColorRef(0, 0, 255));
    // A band reaching past the picture: white there.
    ASSERT_TRUE(t.Crop(Rect{100, 0, 300, 100}, 200, 100));
    // The first crop replaced the picture, so this band is measured against the 10 x 5 result, at
    // 20 canvas units a pixel. It covers columns 5 to 15, of which only 5 to 9 exist: the left
    // edge is blue and the right edge white.
    EXPECT_EQ(t.Surface().GetPixel(t.Width() - 1, 0), 0xFFFFFFu);
    EXPECT_EQ(t.Surface().GetPixel(0, 0), MakeColorRef(0, 0, 255));
}

TEST(TracingImageTest, LoadsFilesRemembersThemAndIgnoresUnknownTypesAndFolders) {
    SetAppProfile(Profile::InMemory());
    test::ScopedRecordingSink sink;
    const auto dir = std::filesystem::temp_directory_path() / ("tessaro-trace-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "under.png").string();
    ImageSurface s = ImageSurface::Create(8, 6, PixelFormat::Rgb24);
    s.Fill(MakeColorRef(10, 20, 30));
    ASSERT_TRUE(SaveBitmapToImageFile(s, 8, 6, png, "png", 100, false));

    ObjectEditor ed;
    EXPECT_FALSE(ed.LoadLastBackground());  // nothing remembered yet
    EXPECT_FALSE(ed.LoadBackground((dir / "notes.txt").string(), true));
    // This path has .png in the middle but ends in "..", so finding the extension somewhere in the
    // text must not be enough.
    EXPECT_FALSE(ed.LoadBackground(dir.string() + "/folder.png/..", true));
    EXPECT_FALSE(ed.BackgroundImage.HasPicture());
    ASSERT_TRUE(ed.LoadBackground(png, true));
    EXPECT_EQ(ed.BackgroundImage.Width(), 8);
    EXPECT_EQ(ed.BackgroundImage.Surface().GetPixel(3, 3), MakeColorRef(10, 20, 30));
    EXPECT_EQ(AppProfile().GetString("Last", "BkImagePath", ""), png);
    EXPECT_EQ(AppProfile().GetString("Last", "BkImageExt", ""), "png");

    // A damaged file keeps the picture that was there.
    const std::string bad = (dir / "bad.png").string();
    FILE* f = std::fopen(bad.c_str(), "wb");
    std::fputs("not a png", f);
    std::fclose(f);
    EXPECT_FALSE(ed.LoadBackground(bad, true));
    EXPECT_TRUE(ed.BackgroundImage.HasPicture());
    EXPECT_EQ(AppProfile().GetString("Last", "BkImagePath", ""), png);

    // Clearing first means the picture seen afterwards can only come from the remembered path.
    // That path still names under.png because the failed load left it alone, and the file must
    // exist until this point.
    ed.BackgroundImage.Clear();
    EXPECT_TRUE(ed.LoadLastBackground());
    EXPECT_TRUE(ed.BackgroundImage.HasPicture());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tessaro
