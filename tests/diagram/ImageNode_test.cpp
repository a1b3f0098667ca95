// Image nodes: the picture scaled and turned into the node box, keys and turned corners
// transparent, shadows by the light, the frame, and the prepared pictures kept across paints.
#include "diagram/ImageNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/ImageFiles.h"
#include "diagram/CNodeSub.h"
#include "diagram/FaceFill.h"
#include "diagram/NodeShapeParams.h"
#include "diagram/PictureResample.h"
#include "platform/ImageCodec.h"
#include "platform/Painter.h"

namespace tessaro {
namespace {

constexpr ColorRef kPage = 0x00C000;      // green page
constexpr std::uint32_t kRed = 0xFFE00000u, kBlue = 0xFF0000E0u, kYellow = 0xFFE0E000u,
                        kGrey = 0xFF606060u;  // ARGB

// A picture of four flat quadrants (red, blue / yellow, grey), w x h, stored in `format`.
PicturePtr Quadrants(int w, int h, ImageFormat format = ImageFormat::Png,
                     std::uint32_t topLeft = kRed) {
    Raster r;
    MakeRaster(r, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            r.At(x, y) = y < h / 2 ? (x < w / 2 ? topLeft : kBlue) : (x < w / 2 ? kYellow : kGrey);
    std::vector<std::uint8_t> bytes;
    EncodeOptions o;
    o.jpegQuality = 100;
    o.bmpBits = 32;
    EXPECT_EQ(EncodeImage(r, format, bytes, o), CodecStatus::Ok);
    return Picture::FromEncoded(std::move(bytes));
}

ColorRef Ref(std::uint32_t argb) { return static_cast<ColorRef>(ColorRefFromArgb(argb)); }

bool Near(ColorRef a, ColorRef b, int tolerance = 10) {
    return std::abs(ColorRefRed(a) - ColorRefRed(b)) <= tolerance &&
           std::abs(ColorRefGreen(a) - ColorRefGreen(b)) <= tolerance &&
           std::abs(ColorRefBlue(a) - ColorRefBlue(b)) <= tolerance;
}

ObjectRecord ImageRecord(PicturePtr picture, Point centre, Point half) {
    ObjectRecord r;
    r.ObjectType = kObjectTypeNode;
    r.ObjectId = 1;
    r.NodeKind = node_kind::kImage;
    r.Centre = centre;
    r.HalfSize = half;
    r.ShadowColor = -1;
    r.LineColor = -1;
    r.LineWidth = 1;
    r.PictureTransparentColor = -1;
    r.Picture = std::move(picture);
    InitNodeShapeParams(r, 1, 0, false, {});
    return r;
}

class ImageNodes : public ::testing::Test {
protected:
    std::vector<ObjectRecord> records;
    std::vector<ObjectWork> work;
    std::vector<PlusObjectDef> plus;
    NodeDocument doc;
    CNodeSub engine;
    ImageSurface surface = ImageSurface::Create(400, 300, PixelFormat::Rgb24);

    void SetUp() override { surface.Fill(kPage); }

    int Add(ObjectRecord r) {
        records.push_back(std::move(r));
        work.emplace_back();
        doc = NodeDocument{records, work, plus};
        return static_cast<int>(records.size()) - 1;
    }
    void Draw(int i, double zoom = 1.0) {
        NodeRenderParams p;
        p.zoom = zoom;
        engine.ComputeNodeOutline(doc, i, p);
        Painter painter(surface);
        engine.DrawNode(doc, i, painter, p);
    }
    ColorRef At(int x, int y) const { return surface.GetPixel(x, y); }
};

TEST_F(ImageNodes, PictureFillsTheBoxAtTheZoomInEveryStoredFormat) {
    for (const ImageFormat format : {ImageFormat::Png, ImageFormat::Jpeg, ImageFormat::Gif, ImageFormat::Bmp,
                                     ImageFormat::Tiff}) {
        SCOPED_TRACE(ImageTypeName(format));
        SetUp();
        records.clear();
        work.clear();
        // 40 x 30 pixels in a 160 x 120 box at zoom 1.5: enlarged 9 times over.
        const int i = Add(ImageRecord(Quadrants(40, 30, format), {100, 80}, {53, 40}));
        Draw(i, 1.5);
        // Box (70, 60)-(229, 180) on the target; each quadrant's middle shows its colour.
        EXPECT_TRUE(Near(At(110, 90), Ref(kRed))) << std::hex << At(110, 90);
        EXPECT_TRUE(Near(At(190, 90), Ref(kBlue)));
        EXPECT_TRUE(Near(At(110, 150), Ref(kYellow)));
        EXPECT_TRUE(Near(At(190, 150), Ref(kGrey)));
        EXPECT_EQ(At(68, 120), kPage);
        EXPECT_EQ(At(231, 120), kPage);
    }
}

TEST_F(ImageNodes, KeyColourPixelsAreHoles) {
    struct Case {
        std::int32_t nodeKey;
        std::uint32_t topLeft;
        bool hole;
    };
    const Case cases[] = {
        {-1, 0xFFFFF7FFu, true},         // no colour of its own: 0xFFF7FF is the key
        {-1, kRed, false},
        {0x123456, 0xFFFFF7FFu, false},  // with a key of its own 0xFFF7FF is an ordinary colour
        {0x0000E0, kRed, true},          // its own key (red, 0x0000E0) is a hole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nodeKey);
        SetUp();
        records.clear();
        work.clear();
        ObjectRecord r = ImageRecord(Quadrants(40, 30, ImageFormat::Bmp, c.topLeft), {100, 80}, {40, 30});
        r.PictureTransparentColor = c.nodeKey;
        Draw(Add(r));
        if (c.hole)
            EXPECT_EQ(At(80, 65), kPage);
        else
            EXPECT_EQ(At(80, 65), Ref(c.topLeft));
        EXPECT_EQ(At(120, 95), Ref(kGrey));
    }
}

TEST_F(ImageNodes, TheSeeThroughPartOfAPngShowsInTheKeyColourOnceTheKeyIsCleared) {
    // Left half fully transparent (black underneath), right half opaque blue; without a
    // background chunk its key colour is white.
    Raster png;
    ASSERT_TRUE(MakeRaster(png, 40, 30, kBlue));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x) png.At(x, y) = 0x00000000u;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tessaro-keyed-" + std::to_string(::getpid()) + ".png");
    ASSERT_EQ(EncodeImageFile(png, ImageFormat::Png, path.string()), CodecStatus::Ok);
    int w = 0, h = 0;
    std::int32_t key = -1;
    const PicturePtr picture = LoadImageAsPicture(path.string(), "png", &w, &h, &key);
    std::filesystem::remove(path);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(key, 0xFFFFFF);

    ObjectRecord r = ImageRecord(picture, {100, 80}, {40, 30});
    r.PictureTransparentColor = key;
    const int i = Add(r);
    Draw(i);
    EXPECT_EQ(At(75, 80), kPage);  // see-through by the key
    EXPECT_TRUE(Near(At(125, 80), Ref(kBlue)));

    records[static_cast<std::size_t>(i)].PictureTransparentColor = -1;  // the key cleared
    SetUp();
    Draw(i);
    EXPECT_EQ(At(75, 80), 0xFFFFFFu);
    EXPECT_TRUE(Near(At(125, 80), Ref(kBlue)));
}

TEST_F(ImageNodes, TurnedPictureHasTransparentCornersAndMeetsItsBox) {
    ObjectRecord r = ImageRecord(Quadrants(80, 60), {200, 150}, {80, 60});
    r.Angle = 0.5;
    r.LineColor = 0x000000;
    const int i = Add(r);
    Draw(i);
    const auto& box = work[0].BoxCorners[kTargetCanvas];
    Rect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int k = 0; k < 4; ++k) {
        bounds.left = std::min(bounds.left, box[k].x);
        bounds.top = std::min(bounds.top, box[k].y);
        bounds.right = std::max(bounds.right, box[k].x);
        bounds.bottom = std::max(bounds.bottom, box[k].y);
    }
    // The corners of the turned picture's bounding box are page, not picture background.
    for (const Point p : {Point{bounds.left + 2, bounds.top + 2}, Point{bounds.right - 2, bounds.top + 2},
                          Point{bounds.left + 2, bounds.bottom - 2}, Point{bounds.right - 2, bounds.bottom - 2}})
        EXPECT_EQ(At(p.x, p.y), kPage) << p.x << "," << p.y;
    // Just inside each corner of the box lies that corner's quadrant: the picture turned with
    // the box, counter-clockwise.
    const auto inside = [&](int k) {
        const Point c{(box[0].x + box[2].x) / 2, (box[0].y + box[2].y) / 2};
        const Point q = box[static_cast<std::size_t>(k)];
        return Point{q.x + (c.x - q.x) / 6, q.y + (c.y - q.y) / 6};
    };
    EXPECT_TRUE(Near(At(inside(0).x, inside(0).y), Ref(kRed)));
    EXPECT_TRUE(Near(At(inside(1).x, inside(1).y), Ref(kBlue)));
    EXPECT_TRUE(Near(At(inside(2).x, inside(2).y), Ref(kGrey)));
    EXPECT_TRUE(Near(At(inside(3).x, inside(3).y), Ref(kYellow)));
    EXPECT_LT(box[1].y, box[0].y);       // corner 1 rose: counter-clockwise
}

TEST_F(ImageNodes, ShadowFollowsTheLight) {
    // A 60 x 40 box at (100, 100): the picture covers 59 x 39 pixels from (101, 101).
    struct Case {
        int light;
        Point shadowOnly;  // a pixel of shadow outside the picture
        Point pageOnly;    // a pixel neither covers
    };
    const Case cases[] = {
        {0, {162, 142}, {95, 95}},   // down right
        {4, {97, 120}, {95, 95}},    // all round: 4 left, 6 above ...
        {4, {130, 96}, {94, 120}},   // ... but not beyond
        {2, {97, 142}, {162, 142}},  // down left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.light);
        SetUp();
        records.clear();
        work.clear();
        ObjectRecord r = ImageRecord(Quadrants(60, 40), {130, 120}, {30, 20});
        r.ShadowColor = 0x202020;
        r.ShadowOffset = {4, 6};
        r.ShadowLight = c.light;
        Draw(Add(r));
        EXPECT_EQ(At(c.shadowOnly.x, c.shadowOnly.y), 0x202020u);
        EXPECT_EQ(At(c.pageOnly.x, c.pageOnly.y), kPage);
        EXPECT_TRUE(Near(At(110, 105), Ref(kRed)));  // the picture lies on top
    }
    // The all-round quadrilateral, exactly: dx beyond the ends of the top and bottom edges,
    // dy beyond the ends of the sides (the single-precision ratio of a point at a distance
    // truncates a hair short vertically here).
    const std::array<Point, 4> quad = {Point{10, 10}, Point{70, 10}, Point{70, 50}, Point{10, 50}};
    const std::array<Point, 4> all = ImageShadowQuad(quad, 4, 4, 6);
    EXPECT_EQ(all[0], (Point{6, 5}));
    EXPECT_EQ(all[1], (Point{74, 5}));
    EXPECT_EQ(all[2], (Point{74, 55}));
    EXPECT_EQ(ImageShadowQuad(quad, 99, 4, 6)[0], (Point{6, 4}));  // past the table: bottom-right light
}

TEST_F(ImageNodes, FrameOnTheBoxAndNothingForABrokenPicture) {
    ObjectRecord r = ImageRecord(Quadrants(40, 30), {100, 80}, {40, 30});
    r.LineColor = 0x0000FF;
    r.LineWidth = 1;
    const int i = Add(r);
    Draw(i);
    EXPECT_EQ(At(60, 80), 0x0000FFu);  // left edge of the box (60..140 x 50..110)
    EXPECT_EQ(At(100, 50), 0x0000FFu);

    // Bytes that are no image: nothing at all, not even the frame or the handles.
    SetUp();
    ObjectRecord broken = ImageRecord(Picture::FromEncoded({0x42, 0x4D, 1, 2, 3}), {250, 150}, {40, 30});
    broken.LineColor = 0x0000FF;
    const int j = Add(broken);
    work[static_cast<std::size_t>(j)].Selected = 1;
    Draw(j);
    for (const Point p : {Point{210, 150}, Point{250, 120}, Point{210, 120}}) EXPECT_EQ(At(p.x, p.y), kPage);
}

TEST_F(ImageNodes, PreparedPicturesAreKeptPerPictureSizeAngleAndKey) {
    ObjectRecord r = ImageRecord(Quadrants(200, 150, ImageFormat::Jpeg), {100, 80}, {40, 30});
    const int i = Add(r);
    Draw(i);
    EXPECT_EQ(engine.Pictures().Prepared(), 1);
    Draw(i);
    Draw(i);
    EXPECT_EQ(engine.Pictures().Prepared(), 1);  // repaints composite what was kept

    records[0].Angle = 0.3;
    Draw(i);
    records[0].PictureTransparentColor = 0x0000E0;
    Draw(i);
    Draw(i, 2.0);
    EXPECT_EQ(engine.Pictures().Prepared(), 4);
    records[0].Angle = 0.0;
    records[0].PictureTransparentColor = -1;
    Draw(i);
    EXPECT_EQ(engine.Pictures().Prepared(), 4);  // the first one is still there
    EXPECT_EQ(engine.Pictures().Entries(), 4u);

    // A new picture is never mistaken for a released one, even at the same address.
    for (int round = 0; round < 3; ++round) {
        records[0].Picture = Quadrants(40, 30, ImageFormat::Png, round % 2 ? kRed : kBlue);
        Draw(i);
        EXPECT_TRUE(Near(At(80, 65), Ref(round % 2 ? kRed : kBlue)));
    }
}

TEST(PictureCachePrefetch, PhotographsOfAPageArePreparedTogetherAsOneByOne) {
    // Four JPEGs (one of them wanted twice, one at two sizes) and a PNG.
    const PicturePtr a = Quadrants(400, 300, ImageFormat::Jpeg), b = Quadrants(300, 200, ImageFormat::Jpeg, kBlue),
                     c = Quadrants(64, 48, ImageFormat::Jpeg, kGrey), png = Quadrants(40, 30);
    PictureRequest small, turned, large;
    small.boxWidth = 81, small.boxHeight = 61;
    turned = small;
    turned.angle = 0.4;
    large.boxWidth = 301, large.boxHeight = 201;
    const std::vector<std::pair<PicturePtr, PictureRequest>> wanted = {
        {a, small}, {b, turned}, {a, small}, {c, large}, {a, large}, {png, small}};
    PictureCache cache;
    cache.Prefetch(wanted);
    EXPECT_EQ(cache.Prepared(), 4);  // the PNG is left to Get, the repeated request made once
    EXPECT_EQ(cache.Entries(), 4u);
    for (const auto& [picture, request] : wanted) {
        const auto kept = cache.Get(picture, request);
        ASSERT_TRUE(kept);
        const auto alone = PrepareNodePicture(*picture, request);
        ASSERT_TRUE(alone);
        ASSERT_EQ(kept->surface->Width(), alone->surface->Width());
        ASSERT_EQ(kept->surface->Height(), alone->surface->Height());
        EXPECT_EQ(kept->quad, alone->quad);
        for (int y = 0; y < alone->surface->Height(); ++y)
            ASSERT_EQ(std::memcmp(kept->surface->Row(y), alone->surface->Row(y), static_cast<std::size_t>(alone->surface->Width()) * 4), 0);
    }
    EXPECT_EQ(cache.Prepared(), 5);  // only the PNG was made by Get
    cache.Prefetch(wanted);
    EXPECT_EQ(cache.Prepared(), 5);  // everything is kept already
}

TEST(PictureCacheBudget, LeastRecentlyUsedGoesFirst) {
    PictureCache cache(4 * 100 * 100 * 4);
    const PicturePtr a = Quadrants(40, 30), b = Quadrants(40, 30);
    PictureRequest rq;
    rq.boxWidth = rq.boxHeight = 101;  // 100 x 100 prepared: 40,000 bytes
    for (int side : {101, 102, 103}) {
        rq.boxWidth = side;
        ASSERT_TRUE(cache.Get(a, rq));
    }
    rq.boxWidth = 101;
    ASSERT_TRUE(cache.Get(a, rq));  // used again: now the newest
    ASSERT_TRUE(cache.Get(b, rq));  // pushes out the oldest (102)
    EXPECT_EQ(cache.Prepared(), 4);
    EXPECT_LE(cache.Bytes(), std::size_t{4 * 100 * 100 * 4});
    EXPECT_EQ(cache.Entries(), 3u);
    ASSERT_TRUE(cache.Get(a, rq));
    rq.boxWidth = 103;
    ASSERT_TRUE(cache.Get(a, rq));
    EXPECT_EQ(cache.Prepared(), 4);
    rq.boxWidth = 102;
    ASSERT_TRUE(cache.Get(a, rq));
    EXPECT_EQ(cache.Prepared(), 5);
}

TEST(PictureCacheLimits, FarZoomedPictureIsPreparedSmallerAndStretched) {
    const PicturePtr p = Quadrants(40, 30);
    PictureRequest rq;
    rq.boxWidth = 20001;
    rq.boxHeight = 15001;
    const auto prepared = PrepareNodePicture(*p, rq);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->drawnWidth, 20000);
    EXPECT_EQ(prepared->drawnHeight, 15000);
    EXPECT_LE(static_cast<long long>(prepared->surface->Width()) * prepared->surface->Height(),
              PictureCache::kMaxPreparedPixels);
    rq.boxWidth = 1;  // nothing left to show
    EXPECT_FALSE(PrepareNodePicture(*p, rq));
}

// ---- the pixel work ---------------------------------------------------------------------------

ImageSurface Surface(int w, int h, std::uint32_t fill) {
    ImageSurface s = ImageSurface::Create(w, h, PixelFormat::Argb32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) reinterpret_cast<std::uint32_t*>(s.Row(y))[x] = fill;
    s.MarkDirty();
    return s;
}

std::uint32_t Pixel(const ImageSurface& s, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(s.Row(y))[x];
}

TEST(PictureResampling, FlatColoursStayExactAtEveryRatio) {
    const ImageSurface src = Surface(997, 13, 0xFF336699u);
    for (const auto& [w, h] : {std::pair{3, 2}, std::pair{500, 13}, std::pair{996, 12}, std::pair{2000, 40}, std::pair{1, 1}}) {
        for (const EnlargeFilter f : {EnlargeFilter::Bilinear, EnlargeFilter::Nearest}) {
            const ImageSurface out = ResamplePicture(ViewOf(src), w, h, kColorRefNone, f);
            ASSERT_TRUE(out.IsValid());
            for (int y = 0; y < h; y += std::max(1, h / 3))
                for (int x = 0; x < w; x += std::max(1, w / 7)) ASSERT_EQ(Pixel(out, x, y), 0xFF336699u) << w << "x" << h;
        }
    }
    EXPECT_FALSE(ResamplePicture(ViewOf(src), 0, 5, kColorRefNone, EnlargeFilter::Bilinear).IsValid());
    EXPECT_FALSE(ResamplePicture(PixelView{}, 5, 5, kColorRefNone, EnlargeFilter::Bilinear).IsValid());
}

TEST(PictureResampling, KeyedPixelsLendNoColourToTheirNeighbours) {
    // Left half the key (white), right half black: shrunk 4:1 the edge pixel is half
    // transparent black, never a greyish opaque one.
    ImageSurface src = Surface(8, 4, 0xFF000000u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) reinterpret_cast<std::uint32_t*>(src.Row(y))[x] = 0xFFFFFFFFu;
    src.MarkDirty();
    const ImageSurface out = ResamplePicture(ViewOf(src), 3, 1, 0xFFFFFF, EnlargeFilter::Bilinear);
    ASSERT_TRUE(out.IsValid());
    EXPECT_EQ(Pixel(out, 0, 0), 0u);
    EXPECT_EQ(Pixel(out, 1, 0) & 0x00FFFFFFu, 0u);  // premultiplied black
    EXPECT_NEAR(static_cast<int>(Pixel(out, 1, 0) >> 24), 128, 2);
    EXPECT_EQ(Pixel(out, 2, 0), 0xFF000000u);
    // Enlarged with the nearest filter, keyed drawings keep hard edges.
    const ImageSurface big = ResamplePicture(ViewOf(src), 16, 8, 0xFFFFFF, EnlargeFilter::Nearest);
    EXPECT_EQ(Pixel(big, 7, 3), 0u);
    EXPECT_EQ(Pixel(big, 8, 3), 0xFF000000u);
}

TEST(PictureRotation, QuarterTurnMovesEveryPixelAndItsCorners) {
    // A 3 x 2 bitmap turned a quarter counter-clockwise becomes 2 x 3: the top row becomes the
    // left column, read upward.
    ImageSurface src = ImageSurface::Create(3, 2, PixelFormat::Argb32);
    const std::uint32_t px[2][3] = {{0xFF000001u, 0xFF000002u, 0xFF000003u}, {0xFF000004u, 0xFF000005u, 0xFF000006u}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) reinterpret_cast<std::uint32_t*>(src.Row(y))[x] = px[y][x];
    src.MarkDirty();
    std::array<Point, 4> corners = {Point{0, 0}, Point{2, 0}, Point{2, 1}, Point{0, 1}};
    Point offset;
    ImageSurface out;
    ASSERT_TRUE(RotateBitmap(src, 3, 2, corners, offset, kColorRefNone, 1.5707963267948966, false, out));
    ASSERT_EQ(out.Width(), 2);
    ASSERT_EQ(out.Height(), 3);
    EXPECT_EQ(Pixel(out, 0, 2), 0xFF000001u);
    EXPECT_EQ(Pixel(out, 0, 0), 0xFF000003u);
    EXPECT_EQ(Pixel(out, 1, 0), 0xFF000006u);
    EXPECT_EQ(offset, (Point{0, 2}));
    EXPECT_EQ(corners[1], (Point{0, -2}));  // (2, 0) went up
    // The corners the picture does not cover get the fill, here a colour.
    const ImageSurface wide = Surface(20, 10, 0xFF102030u);
    corners = {Point{0, 0}, Point{19, 0}, Point{19, 9}, Point{0, 9}};
    ASSERT_TRUE(RotateBitmap(wide, 20, 10, corners, offset, 0x00FF00, 0.7, false, out));
    EXPECT_EQ(Pixel(out, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(Pixel(out, out.Width() / 2, out.Height() / 2), 0xFF102030u);
    EXPECT_FALSE(RotateBitmap(src, 4, 2, corners, offset, kColorRefNone, 0.7, true, out));
    EXPECT_FALSE(RotateBitmap(src, 3, 2, corners, offset, kColorRefNone, std::nan(""), true, out));
}

}  // namespace
}  // namespace tessaro
