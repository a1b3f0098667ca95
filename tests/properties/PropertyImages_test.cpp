// The pictures of the node-kind and arc-kind lists: every kind is drawn by its engine, with
// ink inside the picture, and a rectangle, an ellipse, a straight line and a wave differ.
#include "properties/PropertyImages.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/NameTables.h"

namespace tessaro {
namespace {

int InkPixels(const ImageSurface& s) {
    int n = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if ((s.GetPixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) ++n;
    return n;
}

std::vector<std::uint32_t> Pixels(const ImageSurface& s) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) out.push_back(s.GetPixel(x, y) & 0xFFFFFFu);
    return out;
}

TEST(KindPictures, EveryNodeAndArcKindIsDrawnAndKindsLookDifferent) {
    struct List {
        PropertyImageList list;
        int count;
    };
    for (const List& l : {List{PropertyImageList::NodeKinds, kNodeKindCount - 1},
                          List{PropertyImageList::ArcKinds, kArcKindCount - 1}}) {
        ASSERT_EQ(PropertyImageCount(l.list), l.count);
        for (int i = 0; i < l.count; ++i) {
            SCOPED_TRACE(testing::Message() << "list " << static_cast<int>(l.list) << " option " << i);
            const ImageSurface s = RenderPropertyImage(l.list, i);
            ASSERT_TRUE(s.IsValid());
            EXPECT_EQ(s.Width(), PropertyImageSize(l.list));
            EXPECT_GT(InkPixels(s), 4);
        }
        EXPECT_FALSE(RenderPropertyImage(l.list, -1).IsValid());
        EXPECT_FALSE(RenderPropertyImage(l.list, l.count).IsValid());
    }
    // Option 0 is node kind 2 (四角形), option 1 kind 3 (楕円); arc option 0 is kind 1 (単純直線).
    EXPECT_NE(Pixels(RenderPropertyImage(PropertyImageList::NodeKinds, 0)),
              Pixels(RenderPropertyImage(PropertyImageList::NodeKinds, 1)));
    for (int i = 1; i < kArcKindCount - 1; ++i)
        EXPECT_NE(Pixels(RenderPropertyImage(PropertyImageList::ArcKinds, 0)),
                  Pixels(RenderPropertyImage(PropertyImageList::ArcKinds, i)))
            << "arc option " << i;
}

}  // namespace
}  // namespace tessaro
