// Object text drawn with the real fonts: Japanese glyphs in nodes, vertical columns in reading
// order, text turned with its node; with TESSARO_WRITE_DOCS=1 also the sample picture
// docs/object-text.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "app/MathSub.h"
#include "diagram/CNodeSub.h"
#include "diagram/ObjectTextDraw.h"
#include "diagram/ObjectTextLayout.h"
#include "diagram/ObjectTextMeasurer.h"
#include "platform/ShiftJis.h"

namespace tessaro {
namespace {

// Record texts, font names and search phrases are held as Shift-JIS bytes, while the literals here
// are UTF-8. A literal must therefore consist of characters that Shift-JIS has.
std::string Sj(const char* utf8) { return sjis::FromUtf8(utf8).value(); }

ImageSurface WhiteSurface(int w, int h) {
    ImageSurface s = ImageSurface::Create(w, h);
    s.Fill(0xFFFFFF);
    return s;
}

// A plain node whose text rectangle equals its box. The colours matter to the pixel tests: the
// fill is almost white and the line is mid grey (128 per channel), both too light for Dark(), so
// with black text the dark pixels are the glyphs alone. The shadow and text rectangle colours are
// -1, which keeps extra shapes out of the picture.
ObjectRecord TextNode(int id, Point centre, Point half, const char* utf8) {
    ObjectRecord r;
    r.ObjectType = kObjectTypeNode;
    r.ObjectId = id;
    r.NodeKind = 2;
    r.Centre = centre;
    r.HalfSize = half;
    r.TextRect = {centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y};
    r.FillKind = 1;
    r.FillColor = 0xFFF8F0;
    r.LineColor = 0x808080;
    r.LineWidth = 1;
    r.ShadowColor = -1;
    r.Text = Sj(utf8);
    r.SetFontName("MS Gothic");
    r.FontSize = 14;
    r.LineSpacing = 5;
    r.TextColor = 0;
    r.TextBackColor = -1;
    r.TextMargins = {6, 6, 6, 6};
    r.TextRectShadowColor = -1;
    r.TextRectFillColor = -1;
    r.TextRectLineColor = -1;
    return r;
}

// Nodes drawn by the node engine, each followed by its text, as the page renderer does.
struct Scene {
    // records and work run in parallel: work[i] holds the computed outline and text layout of
    // records[i], and tests read it after Draw().
    std::vector<ObjectRecord> records;
    std::vector<ObjectWork> work;
    ObjectTextView view;

    void Draw(ImageSurface& surface, double zoom = 1.0) {
        // Each record needs its work entry before the first outline is computed, since the loop
        // below indexes both by i.
        work.resize(records.size());
        Painter painter(surface);
        CNodeSub nodes;
        ObjectTextEngine text;
        NodeDocument doc{records, work, {}};
        NodeRenderParams np;
        np.zoom = zoom;
        np.target = kTargetOutput;
        TextRenderParams tp;
        tp.zoom = zoom;
        tp.target = kTargetOutput;
        for (std::size_t i = 0; i < records.size(); ++i) {
            // The outline has to exist before the node is drawn, and the text comes after the node
            // so that the fill does not cover it. Node and text use the same target, so both work
            // on the same per-target slot of the work entry.
            nodes.ComputeNodeOutline(doc, static_cast<int>(i), np);
            nodes.DrawNode(doc, static_cast<int>(i), painter, np);
            text.DrawObjectTextStep(painter, records[i], work[i], static_cast<int>(i), tp, view);
        }
    }
};

// The limit of 90 leaves out the grey outline as well as the faint edge pixels of smoothed glyphs.
bool Dark(ColorRef c) { return ColorRefRed(c) < 90 && ColorRefGreen(c) < 90 && ColorRefBlue(c) < 90; }

struct Ink {
    int count = 0;
    // Starts inside out, so the first dark pixel sets all four sides. With no ink it stays that
    // way, which is why the tests assert a count before they use the bounds.
    Rect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    double sumY = 0;
};

// The area is clipped to the surface, so a rectangle may reach past its edges. Right and bottom
// are exclusive, both in the area and in the bounds; hence the + 1 below.
Ink DarkInk(const ImageSurface& s, Rect r) {
    Ink ink;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, s.Height()); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, s.Width()); ++x)
            if (Dark(s.GetPixel(x, y))) {
                ++ink.count;
                ink.sumY += y;
                ink.bounds = {std::min(ink.bounds.left, x), std::min(ink.bounds.top, y),
                              std::max(ink.bounds.right, x + 1), std::max(ink.bounds.bottom, y + 1)};
            }
    return ink;
}

TEST(ObjectTextPaint, MeasurerUsesThePainterFonts) {
    ImageSurface s = WhiteSurface(10, 10);
    Painter painter(s);
    FontSpec before;
    before.face = "Arial";
    painter.SetFont(before);
    {
        // The measurer selects its fonts into the painter it is given and puts the earlier one
        // back when it goes out of scope, so the check for Arial has to stand after this block.
        PainterTextMeasurer m(painter);
        FontSpec f;
        f.face = "MS Gothic";
        // A negative height sets the em size, not the line height: three full-width characters at
        // 20 pixels make the 60 expected below.
        f.height = -20;
        ASSERT_TRUE(m.SelectFont(f));
        const int w = m.TextWidth(Sj("日本語"));
        EXPECT_NEAR(w, 60, 2);                                    // full-width: one em each
        EXPECT_EQ(m.TextWidth(Sj("日本語") + "\r"), w);           // CR takes no room
        EXPECT_GE(m.LineHeight(), 20);
        // The @ prefix names the Windows variant of the face for vertical text, with the glyphs
        // turned to stand upright in a column.
        f.face = "@MS Gothic";
        f.vertical = true;
        ASSERT_TRUE(m.SelectFont(f));
        EXPECT_NEAR(m.TextWidth(Sj("日本語")), 60, 2);           // a column: upright ems
    }
    EXPECT_EQ(painter.GetFont().face, "Arial");  // put back
}

TEST(ObjectTextPaint, JapaneseGlyphsInsideTheNode) {
    Scene scene;
    scene.records.push_back(TextNode(1, {150, 80}, {120, 50}, "日本語のテキスト\r\nＡＢＣ abc"));
    scene.records[0].AlignH = 1;
    scene.records[0].AlignV = 1;
    ImageSurface s = WhiteSurface(300, 160);
    scene.Draw(s);

    // Every character has a glyph in the font the text is drawn with.
    Painter probe(s);
    TextRenderParams tp;
    // Ink alone would not prove that the Japanese text is right, as a placeholder box for a
    // missing glyph is dark too. The probe therefore selects the same font as the drawing and asks
    // it directly.
    probe.SetFont(ObjectTextFont(scene.records[0], tp, true));
    EXPECT_EQ(probe.UnknownGlyphCount("日本語のテキストＡＢＣ abc"), 0);

    // The node's own box: centre (150,80) with half size (120,50).
    const Rect box{30, 30, 270, 130};
    const Ink ink = DarkInk(s, box);
    ASSERT_GT(ink.count, 200);
    const Rect extent = scene.work[0].TextExtent[kTargetOutput];
    EXPECT_LE(extent.left, ink.bounds.left);
    EXPECT_LE(extent.top, ink.bounds.top);
    EXPECT_GE(extent.right, ink.bounds.right);
    EXPECT_GE(extent.bottom, ink.bounds.bottom);
    // Centred both ways: the ink's middle is near the node's centre.
    EXPECT_NEAR((ink.bounds.left + ink.bounds.right) / 2, 150, 4);
    EXPECT_NEAR((ink.bounds.top + ink.bounds.bottom) / 2, 80, 6);
    // The strip above the node must stay free of ink.
    EXPECT_EQ(DarkInk(s, {0, 0, 300, 30}).count, 0);
}

TEST(ObjectTextPaint, VerticalColumnsInReadingOrder) {
    // The first paragraph is five characters long, the second one: the long column is the
    // first, on the right for columns right to left and on the left for left to right.
    for (const int direction : {kTextVerticalRightToLeft, kTextVerticalLeftToRight}) {
        SCOPED_TRACE(direction);
        Scene scene;
        scene.records.push_back(TextNode(1, {100, 100}, {80, 80}, "一二三四五\r\n六"));
        ObjectRecord& r = scene.records[0];
        r.TextDirection = direction;
        // Aligns the columns to the side where reading starts: right for right to left, left for
        // left to right.
        r.AlignH = direction == kTextVerticalRightToLeft ? 2 : 0;
        ImageSurface s = WhiteSurface(200, 200);
        scene.Draw(s);

        TextRenderParams tp;
        tp.target = kTargetOutput;
        // The plan is made from the work entry that Draw() has just filled, for the same target,
        // so its cells are where the glyphs were painted.
        const ObjectTextPlan plan = PlanObjectText(r, scene.work[0], tp, {});
        ASSERT_EQ(plan.text.lines.size(), 2u);
        const Rect first = plan.text.lines[0].cell, second = plan.text.lines[1].cell;
        if (direction == kTextVerticalRightToLeft)
            EXPECT_LT(second.right, first.right);
        else
            EXPECT_GT(second.left, first.left);
        const Ink a = DarkInk(s, first), b = DarkInk(s, second);
        ASSERT_GT(a.count, 100);
        ASSERT_GT(b.count, 20);
        // Five characters against one: with the gaps between them, the long column's ink must be
        // more than four times as tall.
        EXPECT_GT(a.bounds.bottom - a.bounds.top, 4 * (b.bounds.bottom - b.bounds.top));
        // Nothing lands outside the planned columns.
        EXPECT_EQ(DarkInk(s, {0, 0, 200, 200}).count, a.count + b.count);
        // The extent is the turned cells: a column is taller than wide.
        const Rect extent = scene.work[0].TextExtent[kTargetOutput];
        EXPECT_GT(extent.bottom - extent.top, extent.right - extent.left);
    }
}

TEST(ObjectTextPaint, TextTurnsWithItsNode) {
    Scene scene;
    scene.records.push_back(TextNode(1, {150, 150}, {110, 30}, "回転するテキスト"));
    ObjectRecord& r = scene.records[0];
    r.TextRotates = 1;
    // kHalfTurn stands for 180 degrees, so this is 30 degrees.
    r.Angle = 30 * kHalfTurn / 180;  // counter-clockwise on the screen
    r.AlignH = 1;
    r.AlignV = 1;
    ImageSurface s = WhiteSurface(300, 300);
    scene.Draw(s);
    // Two strips at equal distance from the centre, x = 150. Comparing the mean height of their
    // ink gives the slope without having to find a baseline.
    const Ink left = DarkInk(s, {0, 0, 120, 300});
    const Ink right = DarkInk(s, {180, 0, 300, 300});
    ASSERT_GT(left.count, 30);
    ASSERT_GT(right.count, 30);
    // The line rises to the right: about tan 30 x 120 = 70 pixels.
    const double rise = left.sumY / left.count - right.sumY / right.count;
    EXPECT_NEAR(rise, 70, 20);
}

TEST(ObjectTextPaint, MeasurerRemembersWidthsPerFontAndContext) {
    ImageSurface s = WhiteSurface(10, 10);
    Painter painter(s);
    TextWidthMemo memo;
    FontSpec f;
    f.face = "MS Gothic";
    f.height = -20;
    const std::string texts[] = {Sj("日本語"), "abc", Sj("テキスト") + " x", "W\r"};
    // Widths measured without a memo serve as the reference for the remembered ones.
    std::vector<int> plain;
    {
        PainterTextMeasurer m(painter);
        ASSERT_TRUE(m.SelectFont(f));
        for (const std::string& t : texts) plain.push_back(m.TextWidth(t));
    }
    // The first round fills the memo and the second, with a new measurer, finds the widths there.
    // Both must agree with the plain widths, and the second round must not add entries.
    for (int round = 0; round < 2; ++round) {
        PainterTextMeasurer m(painter, &memo);
        ASSERT_TRUE(m.SelectFont(f));
        for (std::size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(m.TextWidth(texts[i]), plain[i]);
    }
    EXPECT_EQ(memo.Size(), std::size(texts));
    // Another size, and the same font on a scaled painter, are measured apart.
    {
        PainterTextMeasurer m(painter, &memo);
        f.height = -30;
        ASSERT_TRUE(m.SelectFont(f));
        EXPECT_GT(m.TextWidth(texts[0]), plain[0]);
        // Back to the first size, so that the measurement on the scaled painter differs from the
        // earlier ones in scale alone.
        f.height = -20;
    }
    painter.Scale(2, 2);
    {
        PainterTextMeasurer m(painter, &memo);
        ASSERT_TRUE(m.SelectFont(f));
        m.TextWidth(texts[1]);
    }
    // Four entries from the rounds, one for the larger font and one for the scaled painter make
    // six. The last counts although its text and font were measured before, because the painter's
    // scale is part of what tells entries apart.
    EXPECT_EQ(memo.Size(), std::size(texts) + 2);
    memo.Clear();
    EXPECT_EQ(memo.Size(), 0u);
}

// Texts as the paint of a page lays them out (what shows) and as a whole layout gives them,
// with the real fonts: the same lines in the same places, and the same pixels.
TEST(ObjectTextPaint, ShownOnlyLayoutDrawsTheSamePixelsAsTheWholeLayout) {
    // Appends whole pieces while they fit in the byte limit, so a two-byte Shift-JIS character is
    // not cut in half at the end.
    auto repeat = [](const std::string& piece, std::size_t bytes) {
        std::string t;
        while (t.size() + piece.size() <= bytes) t += piece;
        return t;
    };
    std::string lines150;
    for (int i = 0; i < 150; ++i) lines150 += "line " + std::to_string(i) + Sj(" 行") + "\r\n";
    struct Text {
        const char* name;
        std::string text;
    };
    const Text texts[] = {
        {"long paragraph", repeat("text " + Sj("テキスト") + " ", 20000)},
        {"150 paragraphs", lines150},
        {"tabs and punctuation", repeat(Sj("「日本語」、") + "\tAV To " + Sj("ー。") + "\r\n", 4000)},
        {"kana and latin", repeat(Sj("あいうえおｱｲｳ") + "Wave fiTa", 3000)},
    };
    // Direction 0 is horizontal, 1 has columns from right to left and 2 from left to right.
    // Together the looks put the visible part at the start, in the middle and at the end of a long
    // text, so a partial layout has to skip lines on either side.
    struct Look {
        const char* name;
        Point half;
        int direction, alignH, alignV;
        bool wrap;
    };
    const Look looks[] = {
        {"centred", {80, 50}, 0, 1, 1, true},
        {"top left", {80, 50}, 0, 0, 0, true},
        {"bottom right, cut", {80, 50}, 0, 2, 2, false},
        {"narrow", {10, 8}, 0, 1, 1, true},
        {"narrow, small font", {12, 12}, 0, 1, 2, true},
        {"columns right to left", {50, 70}, 1, 2, 1, true},
        {"columns left to right, centred", {50, 70}, 2, 1, 1, true},
        {"columns at the far side", {50, 70}, 1, 0, 0, false},
    };
    // Bytes of text in the laid-out lines, summed over all the cases for each of the two ways.
    long long wholeBytes = 0, shownBytes = 0;
    for (const Text& text : texts) {
        for (const Look& look : looks) {
            // The fractional zooms bring rounding into play, where the two ways could drift apart
            // by a pixel.
            for (const double zoom : {1.0, 0.2009, 1.37, 2.0}) {
                SCOPED_TRACE(std::string(text.name) + ", " + look.name + ", zoom " + std::to_string(zoom));
                ObjectRecord r = TextNode(1, {120, 90}, look.half, "");
                r.Text = text.text;
                r.TextDirection = look.direction;
                r.AlignH = look.alignH;
                r.AlignV = look.alignV;
                r.WordWrap = look.wrap;
                // Picks 7 for the {12,12} look alone: {10,8} is narrow as well, but its height
                // fails the second test, so it keeps 10.
                r.FontSize = look.half.x < 20 && look.half.y > 10 ? 7 : 10;
                r.TextMargins = {5, 5, 5, 5};
                ObjectTextView view;
                // A phrase that occurs in some of the texts, so that search highlights are
                // compared along with the lines.
                view.searchPhrase = Sj("テキ");
                // The scaled page size plus one pixel for the part cut off: at zoom 0.2009 the
                // width is 50.225, so 51 pixels.
                const int w = TruncToInt(250 * zoom) + 1, h = TruncToInt(190 * zoom) + 1;
                ImageSurface whole = WhiteSurface(w, h), shown = WhiteSurface(w, h);
                TextRenderParams tp;
                tp.zoom = zoom;
                // Separate work entries, so that neither way can pick up a layout the other has
                // stored.
                ObjectWork wholeWork, shownWork;
                {
                    Painter painter(whole);
                    PainterTextMeasurer m(painter);
                    ASSERT_EQ(LayoutObjectText(m, r, wholeWork, tp), 1);
                    DrawObjectText(painter, r, wholeWork, 0, tp, view);
                    // Flushed before the pixels are read below, so that no drawing is still
                    // pending in the painter.
                    painter.Flush();
                }
                {
                    // The page renderer's way: the engine lays out what shows.
                    Painter painter(shown);
                    ObjectTextEngine engine;
                    ASSERT_EQ(engine.DrawObjectTextStep(painter, r, shownWork, 0, tp, view), 1);
                    painter.Flush();
                }
                const ObjectTextPlan a = PlanObjectText(r, wholeWork, tp, view);
                const ObjectTextPlan b = PlanObjectText(r, shownWork, tp, view);
                // Has to stop the test on a mismatch, because the loop below indexes both lists by
                // the same k.
                ASSERT_EQ(a.text.lines.size(), b.text.lines.size());
                for (std::size_t k = 0; k < a.text.lines.size(); ++k) {
                    EXPECT_EQ(a.text.lines[k].bytes, b.text.lines[k].bytes) << k;
                    EXPECT_EQ(a.text.lines[k].at, b.text.lines[k].at) << k;
                    EXPECT_EQ(a.text.lines[k].searchHit, b.text.lines[k].searchHit) << k;
                }
                EXPECT_EQ(wholeWork.TextExtent[0], shownWork.TextExtent[0]);
                EXPECT_EQ(wholeWork.TextRectCorners[0], shownWork.TextRectCorners[0]);
                int differing = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) differing += whole.GetPixel(x, y) != shown.GetPixel(x, y) ? 1 : 0;
                EXPECT_EQ(differing, 0);
                // TextLayoutValid serves as the number of stored lines here, so this adds up the
                // bytes that were really laid out.
                for (int k = 0; k < wholeWork.TextLayoutValid[0]; ++k) wholeBytes += wholeWork.LineLength[0][k];
                for (int k = 0; k < shownWork.TextLayoutValid[0]; ++k) shownBytes += shownWork.LineLength[0][k];
            }
        }
    }
    // Checked on the totals, not per case: a short text may show completely, and then both ways
    // lay out the same lines. Over all cases the partial layout must come out smaller, or it saves
    // nothing.
    EXPECT_LT(shownBytes, wholeBytes);
}

TEST(ObjectTextPaint, SamplePicture) {
    const char* write = std::getenv("TESSARO_WRITE_DOCS");
    // Without the variable set to exactly 1 the test is skipped, so an ordinary run leaves the
    // source tree unchanged.
    if (write == nullptr || std::string(write) != "1") GTEST_SKIP() << "TESSARO_WRITE_DOCS=1 writes the picture";
    Scene scene;
    auto add = [&](ObjectRecord r) {
        scene.records.push_back(std::move(r));
        return scene.records.size() - 1;
    };
    // Horizontal, centred.
    {
        ObjectRecord r = TextNode(1, {130, 70}, {110, 45}, "横書きのテキスト\r\n中央揃え Tessaro");
        r.AlignH = 1;
        r.AlignV = 1;
        r.FontSize = 13;
        add(r);
    }
    // Wrapped at the node's width, Mincho, left and top.
    {
        ObjectRecord r = TextNode(2, {130, 215}, {110, 75},
                                  "折り返し：ノードの幅に合わせて日本語の文章を行に分けます。"
                                  "全角と半角 ABC が混ざっても文字は分かれません。");
        r.SetFontName(Sj("ＭＳ 明朝").c_str());
        r.WordWrap = 1;
        r.FontSize = 12;
        r.FillColor = 0xE8FFF8;
        add(r);
    }
    // Vertical, columns right to left, with a bold face.
    {
        ObjectRecord r = TextNode(3, {335, 150}, {75, 130},
                                  "縦書き：右から左へ\r\n「日本語」と数字１２３\r\nLatin は横に寝ます。");
        r.TextDirection = kTextVerticalRightToLeft;
        r.AlignH = 2;
        r.FontSize = 14;
        r.FillColor = 0xF0F0FF;
        add(r);
    }
    // Vertical, columns left to right, centred down the columns.
    {
        ObjectRecord r = TextNode(4, {505, 150}, {75, 130}, "左から右へ\r\n一列目\r\n二列目");
        r.TextDirection = kTextVerticalLeftToRight;
        r.AlignH = 0;
        r.AlignV = 1;
        r.FontSize = 14;
        r.Bold = 1;
        add(r);
    }
    // Turned with the node, and mirrored.
    {
        ObjectRecord r = TextNode(5, {150, 390}, {120, 40}, "30度回転したノード");
        r.TextRotates = 1;
        r.Angle = 30 * kHalfTurn / 180;
        r.AlignH = 1;
        r.AlignV = 1;
        r.FillColor = 0xD8F0FF;
        add(r);
    }
    {
        ObjectRecord r = TextNode(6, {420, 390}, {120, 40}, "左右反転で150度");
        r.TextRotates = 1;
        r.FlipH = 1;
        r.Angle = 30 * kHalfTurn / 180;
        r.AlignH = 1;
        r.AlignV = 1;
        r.FillColor = 0xD8F0FF;
        add(r);
    }
    // A separated text in a rounded, shadowed rectangle; an unfilled node with glyph shadows;
    // the search highlight on the canvas.
    {
        ObjectRecord r = TextNode(7, {120, 520}, {40, 30}, "分離したテキスト\r\n角丸の枠と影");
        r.TextSeparated = 1;
        // Separated text has a rectangle of its own: this one starts at x = 200, while the node's
        // box ends at 160.
        r.TextRect = {200, 480, 420, 560};
        r.TextRectFillColor = 0xFFFFF0;
        r.TextRectLineColor = 0x804000;
        r.TextRectLineWidth = 2;
        r.TextRectRoundness = 40;
        r.TextRectShadowColor = 0xB0B0B0;
        r.TextRectShadowOffset = {5, 5};
        r.AlignH = 1;
        r.AlignV = 1;
        r.TextColor = 0x804000;
        add(r);
    }
    {
        ObjectRecord r = TextNode(8, {530, 520}, {90, 35}, "影付きの文字\r\n検索語を強調");
        r.FillKind = 0;
        r.FillColor = -1;
        r.ShadowColor = 0xC0C0C0;
        r.ShadowOffset = {2, 2};
        r.AlignH = 1;
        r.AlignV = 1;
        r.TextColor = 0x0000C0;
        add(r);
    }
    ImageSurface s = WhiteSurface(640, 580);
    scene.Draw(s);
    // The last line again on the canvas, with its search hit highlighted.
    {
        Painter painter(s);
        ObjectTextEngine text;
        ObjectTextView view;
        view.searchPhrase = Sj("検索語");
        TextRenderParams tp;
        ObjectRecord r = scene.records.back();
        // A new work entry, so the text is laid out afresh for this target instead of reusing what
        // the scene stored. Only the text is drawn again, over the existing picture; the scene's
        // own view had no search phrase and so showed no highlight.
        ObjectWork w;
        text.DrawObjectTextStep(painter, r, w, 0, tp, view);
    }
    ASSERT_TRUE(s.WritePng(std::string(TESSARO_SOURCE_DIR) + "/docs/object-text.png"));
}

}  // namespace
}  // namespace tessaro
