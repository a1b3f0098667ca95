// Object text layout and drawing rules, measured with a fixed-width fake: line breaking and the
// 100-line limit, the cache and its zoom memory, the placement of lines and columns, colours,
// angles, glyph shadows and the search highlight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/MathSub.h"
#include "diagram/ObjectTextDraw.h"
#include "diagram/ObjectTextLayout.h"
#include "diagram/TextLayoutStore.h"
#include "platform/ShiftJis.h"

namespace tessaro {
namespace {

// Single-byte characters are 10 pixels wide, double-byte ones 20, CR and LF nothing; lines
// are 16 pixels high.
class FakeMeasurer final : public TextMeasurer {
public:
    int lineHeight = 16;
    bool failFont = false;
    std::vector<FontSpec> fonts;
    int widthCalls = 0;

    bool SelectFont(const FontSpec& font) override {
        fonts.push_back(font);
        return !failFont;
    }
    int TextWidth(std::string_view s) override {
        ++widthCalls;
        int w = 0;
        for (std::size_t i = 0; i < s.size();) {
            const std::size_t n = sjis::CharLength(s, i);
            if (n == 2)
                w += 20;
            else if (s[i] != '\r' && s[i] != '\n')
                w += 10;
            i += n;
        }
        return w;
    }
    int LineHeight() override { return lineHeight; }
};

// The same, counting the bytes it is asked to measure.
class CountingMeasurer final : public TextMeasurer {
public:
    long long bytes = 0;
    bool SelectFont(const FontSpec& font) override { return inner.SelectFont(font); }
    int TextWidth(std::string_view s) override {
        bytes += static_cast<long long>(s.size());
        return inner.TextWidth(s);
    }
    int LineHeight() override { return inner.LineHeight(); }

private:
    FakeMeasurer inner;
};

std::string Sj(const char* utf8) { return sjis::FromUtf8(utf8).value(); }

// A rectangle node with its box at (100, 100) - (100 + 2 hw, 100 + 2 hh), no margins, text
// without background or shadows. Points along the box are found with single-precision ratios
// of the distance, so the tests that place lines use sides of 256 pixels, where every ratio
// is exact.
ObjectRecord TextNode(std::string text, int hw = 128, int hh = 128) {
    ObjectRecord r;
    r.ObjectType = kObjectTypeNode;
    r.ObjectId = 7;
    r.NodeKind = 2;
    r.Centre = {100 + hw, 100 + hh};
    r.HalfSize = {hw, hh};
    r.TextRect = {100, 100, 100 + 2 * hw, 100 + 2 * hh};
    r.Text = std::move(text);
    r.SetFontName("MS Gothic");
    r.FontSize = 12;
    r.LineSpacing = 5;
    r.TextColor = 0x123456;
    r.TextBackColor = -1;
    r.FillColor = 0xFFFFFF;
    r.ShadowColor = -1;
    r.TextRectShadowColor = -1;
    r.TextRectFillColor = -1;
    r.TextRectLineColor = -1;
    return r;
}

std::string NumberedLines(int count) {
    std::string text;
    char buf[16];
    for (int i = 0; i < count; ++i) {
        std::snprintf(buf, sizeof buf, "L%03d", i);
        if (i > 0) text += "\r\n";
        text += buf;
    }
    return text;
}

struct Laid {
    ObjectWork work;
    int result = 0;
};

Laid Lay(const ObjectRecord& r, TextMeasurer& m, double zoom = 1.0, int target = kTargetCanvas) {
    Laid l;
    TextRenderParams p;
    p.zoom = zoom;
    p.target = target;
    l.result = LayoutObjectText(m, r, l.work, p);
    return l;
}

ObjectTextPlan Plan(const ObjectRecord& r, const ObjectWork& w, const ObjectTextView& view = {},
                    int target = kTargetCanvas) {
    TextRenderParams p;
    p.target = target;
    return PlanObjectText(r, w, p, view);
}

std::vector<std::string> ShownBytes(const TextPass& pass) {
    std::vector<std::string> out;
    for (const auto& l : pass.lines) out.push_back(l.bytes);
    return out;
}

// ---- layout ---------------------------------------------------------------------------

TEST(ObjectTextLayout, BreaksLinesByWidthWithAndWithoutWrap) {
    const std::string a = Sj("あ");  // 2 bytes, 20 pixels
    struct Case {
        const char* name;
        std::string text;
        int halfWidth;  // line length = 2 x halfWidth
        bool wrap;
        std::vector<int> source, drawn, width;
    };
    const std::vector<Case> cases = {
        // Paragraphs keep their CR; the part that fits is drawn, the rest is cut.
        {"cut", "abc\r\ndefghij", 25, false, {4, 7}, {4, 5}, {30, 50}},
        {"wrap", "abcdefg", 15, true, {3, 3, 1}, {3, 3, 1}, {30, 30, 10}},
        {"double-byte stays whole", "a" + a + a + "b", 20, true, {3, 3}, {3, 3}, {30, 30}},
        {"empty paragraph is a line", "ab\r\n\r\ncd", 50, true, {3, 1, 2}, {3, 1, 2}, {20, 0, 20}},
        {"tab is four blanks", "a\tb", 100, false, {6}, {6}, {60}},
        {"empty text", "", 50, true, {0}, {0}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRecord r = TextNode(c.text, c.halfWidth, 100);
        r.WordWrap = c.wrap ? 1 : 0;
        FakeMeasurer m;
        const Laid l = Lay(r, m);
        ASSERT_EQ(l.result, 1);
        const int n = l.work.TextLayoutValid[0];
        ASSERT_EQ(n, static_cast<int>(c.source.size()));
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(l.work.LineSourceLength[0][k], c.source[k]) << k;
            EXPECT_EQ(l.work.LineLength[0][k], c.drawn[k]) << k;
            EXPECT_EQ(l.work.LineWidth[0][k], c.width[k]) << k;
        }
        EXPECT_EQ(l.work.TextLineHeight[0], 16);
        EXPECT_EQ(l.work.TextLayoutValid[1], 0);  // the other target is untouched
    }
}

TEST(ObjectTextLayout, KeepsAtMostOneHundredLines) {
    for (const bool wrap : {false, true}) {
        ObjectRecord r = TextNode(NumberedLines(150));
        r.WordWrap = wrap;
        FakeMeasurer m;
        const Laid l = Lay(r, m);
        EXPECT_EQ(l.work.TextLayoutValid[0], 100);
        EXPECT_EQ(l.work.LineSourceLength[0][0], 5);   // "L000" CR
        EXPECT_EQ(l.work.LineSourceLength[0][99], 5);
    }
    // One long paragraph wrapped into more than 100 lines stops at the 100th.
    ObjectRecord r = TextNode(std::string(500, 'x'), 10, 100);
    r.WordWrap = 1;
    FakeMeasurer m;
    EXPECT_EQ(Lay(r, m).work.TextLayoutValid[0], 100);
}

TEST(ObjectTextLayout, CharacterWiderThanTheLineCountsOnlyFilledLinesAndKeepsOffsets) {
    // Lines of 15 pixels: "a", "b", then "あ" (20) fits nowhere. The rest of that paragraph
    // cannot be shown; the next paragraph must still start at its own text.
    ObjectRecord r = TextNode("ab" + Sj("あ") + "cd\r\nxy", 7, 100);
    r.WordWrap = 1;
    FakeMeasurer m;
    const Laid l = Lay(r, m);
    ASSERT_EQ(l.work.TextLayoutValid[0], 5);  // a, b, (nothing), x, y
    EXPECT_EQ(l.work.LineLength[0][2], 0);
    EXPECT_EQ(l.work.LineSourceLength[0][2], 5);  // あ c d CR
    const ObjectTextPlan plan = Plan(r, l.work);
    EXPECT_EQ(ShownBytes(plan.text), (std::vector<std::string>{"a", "b", "", "x", "y"}));
}

TEST(ObjectTextLayout, FontFollowsZoomDirectionAndPrinter) {
    ObjectRecord r = TextNode("abc");
    r.FontSize = 12;
    r.Bold = 1;
    r.TextRotates = 1;
    r.Angle = 0.5;
    struct Case {
        double zoom;
        int direction;
        bool printer;
        const char* face;
        int height;
        int escapement;
    };
    // 12 pt at 96 dpi is 16 pixels; 24 pt 32; the layout measures unturned (vertical text at
    // 270 degrees).
    for (const Case c : {Case{1.0, 0, false, "MS Gothic", -16, 0}, Case{2.0, 0, false, "MS Gothic", -32, 0},
                         Case{2.0, 0, true, "MS Gothic", -16, 0}, Case{1.0, 1, false, "@MS Gothic", -16, 2700},
                         Case{1.0, 2, false, "@MS Gothic", -16, 2700}}) {
        SCOPED_TRACE(c.zoom + c.direction);
        r.TextDirection = c.direction;
        FakeMeasurer m;
        TextRenderParams p;
        p.zoom = c.zoom;
        p.printerFonts = c.printer;
        ObjectWork w;
        ASSERT_EQ(LayoutObjectText(m, r, w, p), 1);
        ASSERT_EQ(m.fonts.size(), 1u);
        EXPECT_EQ(m.fonts[0].face, c.face);
        EXPECT_EQ(m.fonts[0].height, c.height);
        EXPECT_EQ(m.fonts[0].escapement, c.escapement);
        EXPECT_EQ(m.fonts[0].weight, 700);
    }
}

TEST(ObjectTextLayout, VerticalTextBreaksAtTheAvailableHeight) {
    ObjectRecord r = TextNode("abcdefghij", 100, 20);  // 200 wide, 40 high
    r.TextDirection = kTextVerticalRightToLeft;
    r.WordWrap = 1;
    FakeMeasurer m;
    const Laid l = Lay(r, m);
    ASSERT_EQ(l.work.TextLayoutValid[0], 3);
    EXPECT_EQ(l.work.LineLength[0][0], 4);
}

TEST(ObjectTextLayout, FontThatCannotBeMadeLeavesTheCacheAlone) {
    ObjectRecord r = TextNode("abc");
    FakeMeasurer m;
    m.failFont = true;
    ObjectWork w;
    TextRenderParams p;
    EXPECT_EQ(LayoutObjectText(m, r, w, p), 0);
    EXPECT_EQ(w.TextLayoutValid[0], 0);
}

TEST(ObjectTextLayout, HugeParagraphsStayCheap) {
    // Zero-width characters never overflow a line: measuring every prefix would take
    // billions of character widths. The search looks at a bounded part a few dozen times.
    ObjectRecord r = TextNode(std::string(200000, '\r'));
    for (const bool wrap : {false, true}) {
        r.WordWrap = wrap;
        FakeMeasurer m;
        const Laid l = Lay(r, m);
        ASSERT_EQ(l.work.TextLayoutValid[0], wrap ? 4 : 1);
        EXPECT_EQ(l.work.LineLength[0][0], kMaxTextLineBytes);
        EXPECT_LT(m.widthCalls, 200);
        // The draw offsets stay inside the text whatever the counts say.
        const ObjectTextPlan plan = Plan(r, l.work);
        for (const auto& line : plan.text.lines) EXPECT_LE(line.bytes.size(), 65535u);
    }
}

// The layout rule spelled out on the whole text at once: TABs expanded everywhere, each line
// the longest fitting prefix of what is left of its paragraph.
struct ReferenceLine {
    int source, drawn, width;
    bool operator==(const ReferenceLine&) const = default;
};
std::vector<ReferenceLine> ReferenceLayout(const std::string& stored, int lineLength, bool wrap) {
    std::string text;
    for (const char c : stored) text += c == '\t' ? std::string("    ") : std::string(1, c);
    FakeMeasurer m;
    std::vector<ReferenceLine> lines;
    auto clamp = [](std::size_t v) { return static_cast<int>(std::min<std::size_t>(v, 0xFFFF)); };
    std::size_t start = 0;
    while (lines.size() < 100) {
        const std::size_t lf = text.find('\n', start);
        std::string_view rest = std::string_view(text).substr(start, (lf == std::string::npos ? text.size() : lf) - start);
        if (!wrap) {
            const int fit = FitTextPrefix(m, rest, lineLength);
            lines.push_back({clamp(rest.size()), fit, m.TextWidth(rest.substr(0, static_cast<std::size_t>(fit)))});
        } else {
            while (lines.size() < 100) {
                const int fit = FitTextPrefix(m, rest, lineLength);
                if (fit == 0 && !rest.empty()) {
                    lines.push_back({clamp(rest.size()), 0, 0});
                    break;
                }
                lines.push_back({fit, fit, m.TextWidth(rest.substr(0, static_cast<std::size_t>(fit)))});
                rest.remove_prefix(static_cast<std::size_t>(fit));
                if (rest.empty()) break;
            }
        }
        if (lf == std::string::npos) break;
        start = lf + 1;
    }
    return lines;
}

TEST(ObjectTextLayout, LongTextsLayOutAsTheWholeTextWouldAndCostOnlyTheirLines) {
    const std::string a = Sj("あ");
    auto repeat = [](const std::string& piece, std::size_t bytes) {
        std::string t;
        while (t.size() + piece.size() <= bytes) t += piece;
        return t;
    };
    struct Case {
        const char* name;
        std::string text;
        int halfWidth;
    };
    const Case cases[] = {
        // Lines far longer than the first piece of a paragraph the layout looks at.
        {"wide lines", repeat("abc" + a + "defg ", 60000), 2500},
        // TABs that a line break cuts in the middle.
        {"tabs across breaks", repeat("ab\tc" + a + "\t", 20000), 35},
        {"double-byte at every edge", repeat(a + "x", 30000), 333},
        {"paragraphs", repeat("line of text\t" + a + "\r\n", 9000), 60},
        {"one character wider than a line", repeat("ab" + a, 3000), 7},
    };
    for (const Case& c : cases) {
        for (const bool wrap : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (wrap ? " wrapped" : " cut"));
            ObjectRecord r = TextNode(c.text, c.halfWidth, 100);
            r.WordWrap = wrap;
            FakeMeasurer m;
            const Laid l = Lay(r, m);
            std::vector<ReferenceLine> got;
            for (int k = 0; k < l.work.TextLayoutValid[0]; ++k)
                got.push_back({l.work.LineSourceLength[0][k], l.work.LineLength[0][k], l.work.LineWidth[0][k]});
            EXPECT_EQ(got, ReferenceLayout(c.text, 2 * c.halfWidth, wrap));
        }
    }

    // A node shows at most 100 lines: a paragraph of 65,535 bytes and one a hundred times as
    // long are measured alike, and draw the same lines.
    const std::string piece = "text " + Sj("テキスト") + " ";
    std::vector<std::string> shown;
    long long measured = -1;
    for (const std::size_t bytes : {std::size_t{65535}, std::size_t{6553500}}) {
        ObjectRecord r = TextNode(repeat(piece, bytes), 50, 100);
        r.WordWrap = 1;
        CountingMeasurer m;
        const Laid l = Lay(r, m);
        EXPECT_EQ(l.work.TextLayoutValid[0], 100);
        if (measured >= 0) {
            EXPECT_EQ(m.bytes, measured);
            EXPECT_EQ(ShownBytes(Plan(r, l.work).text), shown);
        }
        measured = m.bytes;
        shown = ShownBytes(Plan(r, l.work).text);
    }
    EXPECT_LT(measured, 100 * 2 * 256 * 10);  // a few probes of a short window per line
}

TEST(ObjectTextLayout, FitMatchesACharacterByCharacterScan) {
    const std::string text = "ab" + Sj("日本") + "c\rd" + Sj("語");
    FakeMeasurer m;
    for (int width = -5; width <= 120; ++width) {
        // Reference: grow the prefix one character at a time until it overflows.
        std::size_t fitted = 0;
        for (std::size_t pos = 0; pos < text.size();) {
            const std::size_t end = pos + sjis::CharLength(text, pos);
            if (m.TextWidth(std::string_view(text).substr(0, end)) > width) break;
            fitted = pos = end;
        }
        EXPECT_EQ(FitTextPrefix(m, text, width), static_cast<int>(fitted)) << width;
    }
}

TEST(ObjectTextLayout, ResetClearsOneObjectOrAll) {
    std::vector<ObjectWork> work(3);
    for (auto& w : work) w.TextLayoutValid = {4, 5};
    ResetTextLayoutCache(work, 1);
    EXPECT_EQ(work[1].TextLayoutValid, (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(work[0].TextLayoutValid[0], 4);
    ResetTextLayoutCache(work, 3);   // past the objects: nothing
    ResetTextLayoutCache(work, -2);
    EXPECT_EQ(work[2].TextLayoutValid[1], 5);
    ResetTextLayoutCache(work, -1);
    for (const auto& w : work) EXPECT_EQ(w.TextLayoutValid, (std::array<std::int32_t, 2>{0, 0}));
}

TEST(ObjectTextLayout, EngineReusesALayoutOnlyForWhatItWasMadeFor) {
    ObjectRecord r = TextNode("abcdefghij", 30, 100);
    r.WordWrap = 1;
    ObjectWork w;
    ObjectTextEngine engine;
    FakeMeasurer m;
    auto layouts = [&](double zoom, int target, int index = 3) {
        const std::size_t before = m.fonts.size();
        TextRenderParams p;
        p.zoom = zoom;
        p.target = target;
        EXPECT_EQ(engine.EnsureLayout(m, r, w, index, p), 1);
        return m.fonts.size() - before;
    };
    EXPECT_EQ(layouts(1.0, kTargetOutput), 1u);
    EXPECT_EQ(layouts(1.0, kTargetOutput), 0u);   // cached
    EXPECT_EQ(w.TextLayoutValid[1], 2);           // 60 pixels: 6 + 4 characters
    EXPECT_EQ(layouts(0.5, kTargetOutput), 1u);   // a thumbnail after an export
    EXPECT_EQ(w.TextLayoutValid[1], 4);           // 30 pixels, 10-pixel letters at any zoom
    // Layouts are kept per zoom: the canvas at the thumbnail's zoom, and the export again.
    EXPECT_EQ(layouts(0.5, kTargetCanvas), 0u);
    EXPECT_EQ(w.TextLayoutValid[0], 4);
    EXPECT_EQ(layouts(1.0, kTargetOutput), 0u);
    EXPECT_EQ(w.TextLayoutValid[1], 2);
    EXPECT_EQ(layouts(0.5, kTargetOutput), 0u);
    EXPECT_EQ(w.TextLayoutValid[1], 4);
    r.ObjectId = 8;                               // another object now sits at this index
    EXPECT_EQ(layouts(0.5, kTargetOutput), 1u);
    // A reset stands for a changed text: nothing kept from before serves it.
    ResetTextLayoutCache(std::span<ObjectWork>(&w, 1), 0);
    EXPECT_EQ(layouts(0.5, kTargetOutput), 1u);
    EXPECT_EQ(layouts(1.0, kTargetOutput), 1u);
    // Nor after a change that forgot to reset the cache: the node grew.
    r.HalfSize.x = 50;
    r.TextRect.right += 40;
    EXPECT_EQ(layouts(1.0, kTargetOutput), 1u);
    EXPECT_EQ(w.TextLayoutValid[1], 1);
    // A work entry copied to another object's place does not lend it its layouts.
    ObjectWork copied = w;
    ObjectRecord other = r;
    other.ObjectId = 9;
    other.Text = "abcdefghijklmnopqrst";
    TextRenderParams p;
    ASSERT_EQ(engine.EnsureLayout(m, other, copied, 4, p), 1);
    EXPECT_EQ(copied.TextLayoutValid[0], 2);
}

TEST(ObjectTextLayout, StoreKeepsItsBudget) {
    TextLayoutStore store(64 * 1024);
    FakeMeasurer m;
    ObjectRecord r = TextNode(NumberedLines(100));
    TextRenderParams p;
    std::vector<TextLayoutKey> keys;
    for (int i = 0; i < 1000; ++i) {
        ObjectWork w;
        w.TextLayoutStamp = NextTextLayoutStamp();
        ASSERT_EQ(LayoutObjectText(m, r, w, p), 1);
        keys.push_back(MakeTextLayoutKey(r, w, p, 0));
        store.Keep(keys.back(), w, kTargetCanvas);
        EXPECT_LE(store.Bytes(), 64u * 1024);
    }
    EXPECT_GT(store.Count(), 10u);
    EXPECT_LT(store.Count(), 1000u);
    // The most recent ones are there, whole; the first ones went.
    ObjectWork w;
    EXPECT_TRUE(store.Fetch(keys.back(), w, kTargetOutput));
    EXPECT_EQ(w.TextLayoutValid[1], 100);
    EXPECT_EQ(w.LineSourceLength[1][99], 4);
    EXPECT_FALSE(store.Fetch(keys.front(), w, kTargetOutput));
    // Several layouts of one text (zooms, outputs) are kept, up to a limit per text.
    TextLayoutKey k = keys.back();
    for (int z = 1; z <= 10; ++z) {
        k.zoom = z;
        store.Keep(k, w, kTargetOutput);
    }
    std::size_t found = 0;
    for (int z = 1; z <= 10; ++z) {
        k.zoom = z;
        found += store.Fetch(k, w, kTargetOutput) ? 1 : 0;
    }
    EXPECT_EQ(found, TextLayoutStore::kLayoutsPerText);
}

// ---- what a paint shows ---------------------------------------------------------------------

// Every line a paint of the plan draws, with where, what and how.
std::vector<std::string> Painted(const ObjectTextPlan& plan) {
    std::vector<std::string> out;
    auto pass = [&](const char* name, const TextPass& p) {
        char head[96];
        std::snprintf(head, sizeof head, "%s %06X [%d %d %d %d]", name, p.color, p.extent.left, p.extent.top,
                      p.extent.right, p.extent.bottom);
        out.push_back(head);
        for (const PlannedTextLine& l : p.lines) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "  %d at %d,%d bg %06X hit %d cell [%d %d %d %d] ", l.line, l.at.x, l.at.y,
                          l.background, l.searchHit ? 1 : 0, l.cell.left, l.cell.top, l.cell.right, l.cell.bottom);
            out.push_back(buf + l.bytes);
        }
    };
    out.push_back(plan.drawable ? "drawable" : "not drawable");
    if (plan.rectShadowText) pass("rect shadow", *plan.rectShadowText);
    if (plan.nodeShadowText) pass("node shadow", *plan.nodeShadowText);
    pass("text", plan.text);
    return out;
}

TEST(ObjectTextLayout, ShownOnlyLayoutPaintsWhatTheWholeLayoutPaints) {
    const std::string a = Sj("あ");
    auto repeat = [](const std::string& piece, std::size_t bytes) {
        std::string t;
        while (t.size() + piece.size() <= bytes) t += piece;
        return t;
    };
    struct Text {
        const char* name;
        std::string text;
    };
    const Text texts[] = {
        {"150 paragraphs", NumberedLines(150)},
        {"100 paragraphs", NumberedLines(100)},
        {"30 paragraphs", NumberedLines(30)},
        {"one line", "abc"},
        {"two lines", "ab\r\ncd"},
        {"long paragraph", repeat("text " + Sj("テキスト") + " ", 3000)},
        {"tabs, CR LF, empty paragraphs", repeat("ab\tc" + a + "\r\n\r\n" + a + "\tx", 3000)},
        {"double-byte wider than some lines", repeat("ab" + a + a + "c d", 2000)},
        {"paragraphs longer than lines", repeat("abcdefghijklmnopqrstuvwxyz " + a + "\r\n", 4000)},
        {"zero-width characters", std::string(3000, '\r')},
    };
    struct Box {
        const char* name;
        int halfWidth, halfHeight;
        std::array<std::int32_t, 4> margins;
    };
    const Box boxes[] = {
        {"tall", 45, 200, {0, 0, 0, 0}},
        {"a few slots", 75, 30, {3, 4, 5, 6}},
        {"one slot", 60, 9, {0, 0, 0, 0}},
        {"no slot", 60, 3, {0, 0, 0, 0}},
        {"margins past the box", 20, 20, {30, 30, 30, 30}},
    };
    struct Layout {
        int direction, alignH, alignV;
    };
    const Layout layouts[] = {{0, 0, 0}, {0, 1, 1}, {0, 2, 2}, {0, 1, 7}, {1, 0, 1}, {1, 1, 0}, {1, 2, 2},
                              {2, 0, 0}, {2, 1, 1}, {2, 2, 1}};
    ObjectTextView view;
    view.searchPhrase = "L02";  // highlights follow the lines shown
    long long wholeCalls = 0, shownCalls = 0;
    for (const Text& text : texts) {
        for (const Box& box : boxes) {
            for (const Layout& lay : layouts) {
                for (const bool wrap : {true, false}) {
                    for (const int spacing : {5, -20}) {
                        for (const double zoom : {1.0, 0.5, 2.0}) {
                            ObjectRecord r = TextNode(text.text, box.halfWidth, box.halfHeight);
                            r.TextMargins = box.margins;
                            r.TextDirection = lay.direction;
                            r.AlignH = lay.alignH;
                            r.AlignV = lay.alignV;
                            r.WordWrap = wrap;
                            r.LineSpacing = spacing;
                            r.ShadowColor = 0x808080;
                            r.FillColor = -1;  // a glyph shadow: a second pass of lines
                            TextRenderParams p;
                            p.zoom = zoom;
                            FakeMeasurer wholeMeasurer, shownMeasurer;
                            ObjectWork whole, shown;
                            ASSERT_EQ(LayoutObjectText(wholeMeasurer, r, whole, p), 1);
                            p.shownOnly = true;
                            ASSERT_EQ(LayoutObjectText(shownMeasurer, r, shown, p), 1);
                            p.shownOnly = false;
                            const auto expected = Painted(PlanObjectText(r, whole, p, view));
                            const auto got = Painted(PlanObjectText(r, shown, p, view));
                            if (got != expected) {
                                ADD_FAILURE() << text.name << ", " << box.name << ", direction " << lay.direction
                                              << " align " << lay.alignH << "/" << lay.alignV << (wrap ? " wrap" : "")
                                              << " spacing " << spacing << " zoom " << zoom;
                                return;
                            }
                            EXPECT_LE(shownMeasurer.widthCalls, wholeMeasurer.widthCalls);
                            EXPECT_EQ(whole.TextLayoutShownOnly[0], 0);
                            wholeCalls += wholeMeasurer.widthCalls;
                            shownCalls += shownMeasurer.widthCalls;
                        }
                    }
                }
            }
        }
    }
    // What cannot show is not measured: far less work over the table.
    EXPECT_LT(shownCalls * 2, wholeCalls);
}

TEST(ObjectTextLayout, ShownOnlyLayoutMeasuresOnlyWhatShows) {
    const std::string text = NumberedLines(150);
    struct Case {
        const char* name;
        int halfHeight, alignV;
        bool wrap;
        int lines;          // TextLayoutValid
        int maxWidthCalls;  // every line shown costs a fit of a few probes
    };
    const Case cases[] = {
        {"no slot", 3, 0, true, 1, 0},
        {"no slot, centred", 3, 1, false, 1, 0},
        {"three slots from the top", 24, 0, true, 3, 3 * 6},
        {"three slots, centred, lines are paragraphs", 24, 1, false, 100, 3 * 6},
        // Lines above the slots are broken to find where the shown ones start, not measured
        // again for their widths; none below is laid out.
        {"three slots at the bottom, 150 paragraphs", 24, 2, true, 100, 100 + 3 * 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRecord r = TextNode(text, 100, c.halfHeight);
        r.AlignV = c.alignV;
        r.WordWrap = c.wrap;
        FakeMeasurer m;
        ObjectWork w;
        TextRenderParams p;
        p.shownOnly = true;
        ASSERT_EQ(LayoutObjectText(m, r, w, p), 1);
        EXPECT_EQ(w.TextLayoutValid[0], c.lines);
        EXPECT_EQ(w.TextLayoutShownOnly[0], 1);
        EXPECT_LE(m.widthCalls, c.maxWidthCalls);
    }
    // A text short enough to show whole is laid out whole.
    ObjectRecord r = TextNode(NumberedLines(5), 100, 100);
    FakeMeasurer m;
    ObjectWork w;
    TextRenderParams p;
    p.shownOnly = true;
    ASSERT_EQ(LayoutObjectText(m, r, w, p), 1);
    EXPECT_EQ(w.TextLayoutValid[0], 5);
    EXPECT_EQ(w.TextLayoutShownOnly[0], 0);
}

TEST(ObjectTextLayout, PaintingNeverTakesAShownOnlyLayoutForAWholeOne) {
    // The page renderer's text step lays out what shows; a caller that asks for the whole
    // layout afterwards gets it.
    ObjectRecord r = TextNode(NumberedLines(150), 100, 24);
    ObjectTextEngine engine;
    FakeMeasurer m;
    ObjectWork w;
    ImageSurface s = ImageSurface::Create(8, 8);
    Painter painter(s);
    TextRenderParams p;
    ASSERT_EQ(engine.DrawObjectTextStep(painter, m, r, w, 0, p, {}), 1);
    EXPECT_EQ(w.TextLayoutShownOnly[0], 1);
    EXPECT_EQ(w.TextLayoutValid[0], 3);
    ASSERT_EQ(engine.EnsureLayout(m, r, w, 0, p), 1);
    EXPECT_EQ(w.TextLayoutShownOnly[0], 0);
    EXPECT_EQ(w.TextLayoutValid[0], 100);
    // ... and the whole layout serves the next paint.
    const int fonts = static_cast<int>(m.fonts.size());
    ASSERT_EQ(engine.DrawObjectTextStep(painter, m, r, w, 0, p, {}), 1);
    EXPECT_EQ(static_cast<int>(m.fonts.size()), fonts);
}

// ---- line placement -----------------------------------------------------------------------

TEST(ObjectTextDraw, HundredOfHundredFiftyLinesByAlignment) {
    struct Case {
        const char* name;
        int halfHeight;  // 16-pixel pitch: 800 -> 100 slots, 400 -> 50 slots
        int alignV;
        int firstLine, shown;
    };
    for (const Case c : {Case{"top, room for 100", 800, 0, 0, 100}, Case{"top, 50 slots", 400, 0, 0, 50},
                         Case{"bottom, 50 slots", 400, 2, 50, 50}, Case{"centre, 50 slots", 400, 1, 25, 50}}) {
        SCOPED_TRACE(c.name);
        ObjectRecord r = TextNode(NumberedLines(150), 100, c.halfHeight);
        r.AlignV = c.alignV;
        FakeMeasurer m;
        const Laid l = Lay(r, m);
        const ObjectTextPlan plan = Plan(r, l.work);
        ASSERT_EQ(static_cast<int>(plan.text.lines.size()), c.shown);
        char first[16], last[16];
        std::snprintf(first, sizeof first, "L%03d\r", c.firstLine);
        std::snprintf(last, sizeof last, "L%03d\r", c.firstLine + c.shown - 1);
        EXPECT_EQ(plan.text.lines.front().bytes, first);
        EXPECT_EQ(plan.text.lines.back().bytes, last);
        EXPECT_EQ(plan.text.lines.front().at, (Point{100, 100}));
    }
}

TEST(ObjectTextDraw, SlotsByPitchAlignmentAndLineCount) {
    struct Case {
        const char* name;
        int lines, spacing, across, align, direction;
        int pitch, first;
        std::vector<int> offsets;
    };
    const std::vector<Case> cases = {
        {"spacing 5: one line height", 3, 5, 100, 0, 0, 16, 0, {0, 16, 32}},
        {"tighter", 3, 0, 100, 0, 0, 11, 0, {0, 11, 22}},
        {"pitch 0 draws nothing", 3, -11, 100, 0, 0, 0, 0, {}},
        {"negative pitch draws nothing", 3, -20, 100, 0, 0, -9, 0, {}},
        {"one centred line in the middle", 1, 5, 100, 1, 0, 16, 0, {42}},
        {"one line at the bottom", 1, 5, 100, 2, 0, 16, 0, {84}},
        {"two centred lines", 2, 5, 100, 1, 0, 16, 0, {34, 50}},
        {"two lines at the bottom", 2, 5, 100, 2, 0, 16, 0, {68, 84}},
        {"three centred lines: blank slots first", 3, 5, 100, 1, 0, 16, 0, {16, 32, 48}},
        {"three lines at the bottom", 3, 5, 100, 2, 0, 16, 0, {48, 64, 80}},
        {"centre, more lines than slots", 9, 5, 100, 1, 0, 16, 1, {0, 16, 32, 48, 64, 80}},
        {"a box under one line but over half of it still shows one", 3, 5, 9, 0, 0, 16, 0, {0}},
        {"a box of half a line shows none", 3, 5, 8, 0, 0, 16, 0, {}},
        {"columns right to left start at the right (AlignH 2)", 2, 5, 100, 2, 1, 16, 0, {0, 16}},
        {"columns right to left, AlignH 0 ends at the left", 3, 5, 100, 0, 1, 16, 0, {48, 64, 80}},
        {"one column right to left at the left edge", 1, 5, 100, 0, 1, 16, 0, {84}},
        {"columns left to right: reference on the right side", 2, 5, 100, 0, 2, 16, 0, {16, 32}},
        {"columns left to right, AlignH 2", 3, 5, 100, 2, 2, 16, 0, {64, 80, 96}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextSlots s = PlanTextSlots(c.lines, 16, c.spacing, 1.0, c.across, c.align, c.direction);
        EXPECT_EQ(s.pitch, c.pitch);
        EXPECT_EQ(s.first, c.first);
        EXPECT_EQ(s.offsets, c.offsets);
    }
    // The spacing is zoomed: at 2.0 a spacing of 0 takes 10 pixels off the line height.
    EXPECT_EQ(PlanTextSlots(3, 32, 0, 2.0, 100, 0, 0).pitch, 22);
}

TEST(ObjectTextDraw, LinesAlongTheBoxAndAligned) {
    // 256 x 256 box at (100, 100); "abc" is 30 wide, the pitch 16.
    struct Case {
        int alignH, alignV;
        Point first;
    };
    for (const Case c : {Case{0, 0, {100, 100}}, Case{1, 0, {213, 100}}, Case{2, 0, {326, 100}},
                         Case{0, 1, {100, 220}}, Case{2, 2, {326, 340}}}) {
        SCOPED_TRACE(c.alignH * 10 + c.alignV);
        ObjectRecord r = TextNode("abc");
        r.AlignH = c.alignH;
        r.AlignV = c.alignV;
        FakeMeasurer m;
        const ObjectTextPlan plan = Plan(r, Lay(r, m).work);
        ASSERT_EQ(plan.text.lines.size(), 1u);
        EXPECT_EQ(plan.text.lines[0].at, c.first);
        EXPECT_EQ(plan.text.lines[0].cell, (Rect{c.first.x, c.first.y, c.first.x + 30, c.first.y + 16}));
        EXPECT_EQ(plan.text.extent, plan.text.lines[0].cell);
    }
}

TEST(ObjectTextDraw, MarginsShapeTheBox) {
    // A 272 x 272 node: the box starts inside the left and top margins and reaches the far
    // sides (256 x 256); right-aligned lines end at the right margin, available width
    // 272 - 32 - 16 = 224.
    ObjectRecord r = TextNode("ab\r\ncd", 136, 136);
    r.TextMargins = {16, 16, 32, 40};
    r.AlignH = 2;
    FakeMeasurer m;
    const ObjectTextPlan plan = Plan(r, Lay(r, m).work);
    EXPECT_EQ(plan.box[0], (Point{116, 116}));
    EXPECT_EQ(plan.box[2], (Point{372, 372}));
    ASSERT_EQ(plan.text.lines.size(), 2u);
    EXPECT_EQ(plan.text.lines[0].at, (Point{116 + 224 - 20, 116}));
    EXPECT_EQ(plan.text.lines[1].at, (Point{116 + 224 - 20, 132}));
    // The text area itself is the whole node box.
    EXPECT_EQ(plan.area[0], (Point{100, 100}));
    EXPECT_EQ(plan.area[2], (Point{372, 372}));
}

TEST(ObjectTextDraw, VerticalColumnsRunFromTheirStartingSide) {
    // Two paragraphs, two columns of 16 pixels; the vertical font turns 270 degrees.
    const std::string text = Sj("一二三") + "\r\n" + Sj("四五");
    struct Case {
        int direction, alignH;
        Point first, second;
    };
    for (const Case c : {Case{1, 2, {356, 100}, {340, 100}}, Case{1, 0, {132, 100}, {116, 100}},
                         Case{2, 0, {116, 100}, {132, 100}}, Case{2, 2, {340, 100}, {356, 100}}}) {
        SCOPED_TRACE(c.direction * 10 + c.alignH);
        ObjectRecord r = TextNode(text);
        r.TextDirection = c.direction;
        r.AlignH = c.alignH;
        FakeMeasurer m;
        const ObjectTextPlan plan = Plan(r, Lay(r, m).work);
        EXPECT_EQ(plan.font.escapement, 2700);
        EXPECT_EQ(plan.font.face, "@MS Gothic");
        ASSERT_EQ(plan.text.lines.size(), 2u);
        EXPECT_EQ(plan.text.lines[0].bytes, Sj("一二三") + "\r");
        EXPECT_EQ(plan.text.lines[0].at, c.first);
        EXPECT_EQ(plan.text.lines[1].at, c.second);
        // The column hangs left of its reference point and runs down.
        EXPECT_EQ(plan.text.lines[0].cell, (Rect{c.first.x - 16, 100, c.first.x, 160}));
    }
    // AlignV moves a column down its length: 256 - 60 at the bottom.
    ObjectRecord r = TextNode(Sj("一二三"));
    r.TextDirection = 1;
    r.AlignH = 2;
    r.AlignV = 2;
    FakeMeasurer m;
    EXPECT_EQ(Plan(r, Lay(r, m).work).text.lines.at(0).at, (Point{356, 296}));
}

TEST(ObjectTextDraw, TextTurnsWithTheNodeAndItsFlips) {
    // Angles as the rotation commands store them.
    const double deg30 = 30 * kHalfTurn / 180;
    struct Case {
        const char* name;
        int rotates, flipH, flipV, separated, direction;
        double angle, rectAngle;
        int escapement;
    };
    for (const Case c : {Case{"fixed", 0, 0, 0, 0, 0, deg30, 0, 0},
                         Case{"turns with the node", 1, 0, 0, 0, 0, deg30, 0, 300},
                         Case{"mirrored", 1, 1, 0, 0, 0, deg30, 0, 1500},
                         Case{"mirrored twice", 1, 1, 1, 0, 0, deg30, 0, 300},
                         Case{"upside down", 1, 0, 1, 0, 0, deg30, 0, 1500},
                         Case{"vertical and mirrored", 1, 1, 0, 0, 1, deg30, 0, 4200},
                         Case{"negative angle comes round", 1, 0, 0, 0, 0, -deg30, 0, 3300},
                         Case{"separated: the rectangle's angle", 1, 1, 0, 1, 0, deg30, 2 * deg30, 600}}) {
        SCOPED_TRACE(c.name);
        ObjectRecord r = TextNode("abc");
        r.TextRotates = c.rotates;
        r.FlipH = c.flipH;
        r.FlipV = c.flipV;
        r.TextSeparated = c.separated;
        r.TextDirection = c.direction;
        r.Angle = c.angle;
        r.TextRectAngle = c.rectAngle;
        FakeMeasurer m;
        const ObjectTextPlan plan = Plan(r, Lay(r, m).work);
        EXPECT_EQ(plan.font.escapement, c.escapement);
    }
    // At 150 degrees the box's top edge runs up and to the left, and the line starts on it.
    ObjectRecord r = TextNode("abc");
    r.TextRotates = 1;
    r.FlipH = 1;
    r.Angle = deg30;
    FakeMeasurer m;
    const ObjectTextPlan plan = Plan(r, Lay(r, m).work);
    EXPECT_LT(plan.box[1].x, plan.box[0].x);
    EXPECT_LT(plan.box[1].y, plan.box[0].y);
    EXPECT_EQ(plan.text.lines.at(0).at, plan.box[0]);
}

TEST(ObjectTextDraw, TextColoursAvoidTheBlitKeys) {
    struct Case {
        std::int32_t color;
        ColorRef drawn;
    };
    for (const Case c : {Case{0, 0x000100}, Case{0xFFF7FF, 0}, Case{0x123456, 0x123456},
                         Case{0x000100, 0x000100}, Case{-1, kColorRefNone}}) {
        EXPECT_EQ(DrawnTextColor(c.color), c.drawn) << c.color;
        ObjectRecord r = TextNode("abc");
        r.TextColor = c.color;
        FakeMeasurer m;
        EXPECT_EQ(Plan(r, Lay(r, m).work).text.color, c.drawn);
    }
}

TEST(ObjectTextDraw, GlyphShadowsAndFrame) {
    FakeMeasurer m;
    {
        // An unfilled node's shadow is painted under the text, shifted by the zoomed offset.
        ObjectRecord r = TextNode("abc");
        r.FillColor = -1;
        r.ShadowColor = 0x808080;
        r.ShadowOffset = {4, 6};
        r.ShadowLight = 0;
        const ObjectTextPlan plan = Plan(r, Lay(r, m).work);
        ASSERT_TRUE(plan.nodeShadowText.has_value());
        EXPECT_EQ(plan.nodeShadowText->color, 0x808080u);
        EXPECT_EQ(plan.nodeShadowText->lines.at(0).at, (Point{104, 106}));
        EXPECT_FALSE(plan.rectShadowText.has_value());
        EXPECT_FALSE(plan.separated);
        r.ShadowLight = 4;  // the all-round light throws no glyph shadow
        EXPECT_FALSE(Plan(r, Lay(r, m).work).nodeShadowText.has_value());
        r.ShadowLight = 0;
        r.FillColor = 0xFFFFFF;  // a filled node hides it
        EXPECT_FALSE(Plan(r, Lay(r, m).work).nodeShadowText.has_value());
    }
    {
        // A separated text with a fill: frame shadow, fill and frame, no glyph shadow.
        ObjectRecord r = TextNode("abc");
        r.TextSeparated = 1;
        r.TextRect = {400, 100, 500, 150};
        r.TextRectFillColor = 0xC0FFC0;
        r.TextRectLineColor = 0x000080;
        r.TextRectShadowColor = 0x404040;
        r.TextRectShadowOffset = {5, 5};
        r.TextRectLight = 0;
        const ObjectTextPlan plan = Plan(r, Lay(r, m).work);
        EXPECT_TRUE(plan.separated);
        ASSERT_TRUE(plan.frameShadow.has_value());
        EXPECT_EQ((*plan.frameShadow)[0], (Point{plan.frame[0].x + 5, plan.frame[0].y + 5}));
        EXPECT_FALSE(plan.rectShadowText.has_value());
        EXPECT_EQ(plan.text.lines.at(0).at, (Point{400, 100}));  // in its own rectangle
        // Without the fill the shadow falls on the glyphs instead.
        r.TextRectFillColor = -1;
        const ObjectTextPlan unfilled = Plan(r, Lay(r, m).work);
        EXPECT_FALSE(unfilled.frameShadow.has_value());
        ASSERT_TRUE(unfilled.rectShadowText.has_value());
        EXPECT_EQ(unfilled.rectShadowText->lines.at(0).at, (Point{405, 105}));
    }
    {
        // Rounded frame: with roundness 0 the plain box, corners on the turned area.
        ObjectRecord r = TextNode("abc");
        r.TextSeparated = 1;
        r.TextRect = {0, 0, 100, 50};
        const ObjectTextPlan plan = Plan(r, Lay(r, m).work);
        EXPECT_EQ(plan.frame[0], (Point{0, 0}));
        EXPECT_EQ(plan.frame[4], (Point{50, 0}));
        EXPECT_EQ(plan.frame[13], (Point{100, 50}));
        EXPECT_EQ(plan.frame[24], plan.frame[0]);
        r.TextRectRoundness = 100;
        const ObjectTextPlan round = Plan(r, Lay(r, m).work);
        EXPECT_EQ(round.frame[0], (Point{0, 25}));   // half the height down the left side
        EXPECT_EQ(round.frame[3], (Point{50, 0}));   // half the width along the top
    }
}

TEST(ObjectTextDraw, BackgroundAndSearchHighlight) {
    const std::string text = "A B\tC\r\n" + Sj("ＡＢＣ") + "\r\nxyz\r\n" + Sj("ア");
    ObjectRecord r = TextNode(text);
    FakeMeasurer m;
    const Laid l = Lay(r, m);
    const Laid output = Lay(r, m, 1.0, kTargetOutput);
    auto hits = [&](const char* phrase, bool matchCase, int target = kTargetCanvas) {
        ObjectTextView view;
        view.searchPhrase = phrase;
        view.searchMatchCase = matchCase;
        std::vector<bool> out;
        const ObjectWork& w = target == kTargetCanvas ? l.work : output.work;
        for (const auto& line : Plan(r, w, view, target).text.lines) out.push_back(line.searchHit);
        return out;
    };
    using V = std::vector<bool>;
    // Blanks and TABs are ignored in the line; case by the search's rule (set = exact case),
    // full-width letters included.
    EXPECT_EQ(hits("abc", false), (V{true, false, false, false}));
    EXPECT_EQ(hits("ABC", true), (V{true, false, false, false}));
    EXPECT_EQ(hits("abc", true), (V{false, false, false, false}));
    EXPECT_EQ(hits(Sj("ａｂｃ").c_str(), false), (V{false, true, false, false}));
    EXPECT_EQ(hits(Sj("ａｂｃ").c_str(), true), (V{false, false, false, false}));
    // "ア" is 0x83 0x41: its trail byte is not an "A", nor lower-cased into an "a".
    EXPECT_EQ(hits("A", true), (V{true, false, false, false}));
    EXPECT_EQ(hits("a", false), (V{true, false, false, false}));
    EXPECT_EQ(hits("", false), (V{false, false, false, false}));
    EXPECT_EQ(hits("xyz", false, kTargetOutput), (V{false, false, false, false}));  // canvas only

    ObjectTextView view;
    view.searchPhrase = "xyz";
    auto backgrounds = [&]() {
        std::vector<ColorRef> out;
        for (const auto& line : Plan(r, l.work, view).text.lines) out.push_back(line.background);
        return out;
    };
    using C = std::vector<ColorRef>;
    EXPECT_EQ(backgrounds(), (C{kColorRefNone, kColorRefNone, 0x00F2FF, kColorRefNone}));
    r.TextBackColor = 0xFFE0E0;
    EXPECT_EQ(backgrounds(), (C{0xFFE0E0, 0xFFE0E0, 0x00F2FF, 0xFFE0E0}));
    r.TextBackColor = 0x00F2FF;  // a yellow background gets a red highlight
    EXPECT_EQ(backgrounds(), (C{0x00F2FF, 0x00F2FF, 0x0000FF, 0x00F2FF}));
    // The highlighted line is still drawn with its blanks.
    EXPECT_EQ(Plan(r, l.work, view).text.lines[0].bytes, "A B    C\r");
}

TEST(ObjectTextDraw, DamagedCacheStaysInsideTheText) {
    ObjectRecord r = TextNode("ab" + Sj("あ"));
    ObjectWork w;
    w.TextLayoutValid[0] = 100000;
    w.TextLineHeight[0] = 1;
    w.LineSourceLength[0].fill(4);
    w.LineLength[0].fill(0xFFFF);
    w.LineWidth[0].fill(0xFFFF);
    r.LineSpacing = 5;
    r.HalfSize = {100, 100000};
    const ObjectTextPlan plan = Plan(r, w);
    ASSERT_EQ(plan.text.lines.size(), 100u);
    EXPECT_EQ(plan.text.lines[0].bytes, "ab" + Sj("あ"));
    EXPECT_EQ(plan.text.lines[1].bytes, "");  // past the end: nothing
    // A lead byte cut from its trail byte is never drawn.
    w.LineLength[0][0] = 3;
    EXPECT_EQ(Plan(r, w).text.lines[0].bytes, "ab");
    // Absurd line heights and spacings: no lines, no overflow.
    w.TextLineHeight[0] = INT32_MIN;
    r.LineSpacing = INT32_MIN;
    EXPECT_TRUE(Plan(r, w).text.lines.empty());
}

TEST(ObjectTextDraw, EngineSkipsTextWhoseFontCannotBeMade) {
    ImageSurface s = ImageSurface::Create(50, 50);
    Painter painter(s);
    ObjectTextEngine engine;
    ObjectRecord r = TextNode("abc");
    ObjectWork w;
    FakeMeasurer m;
    m.failFont = true;
    TextRenderParams p;
    EXPECT_EQ(engine.DrawObjectTextStep(painter, m, r, w, 0, p, {}), 0);
    EXPECT_EQ(w.TextLayoutValid[0], 0);
    m.failFont = false;
    EXPECT_EQ(engine.DrawObjectTextStep(painter, m, r, w, 0, p, {}), 1);
    EXPECT_EQ(w.TextLayoutValid[0], 1);
    // The object open in the in-place editor shows the editor's frame instead.
    ObjectTextView view;
    view.editedObject = 0;
    int frames = 0;
    view.drawInPlaceEditFrame = [&](Painter&) { ++frames; };
    EXPECT_EQ(engine.DrawObjectTextStep(painter, m, r, w, 0, p, view), 0);
    EXPECT_EQ(frames, 1);
    r.Text.clear();  // no text, nothing to do
    EXPECT_EQ(engine.DrawObjectTextStep(painter, m, r, w, 1, p, {}), 0);
}

}  // namespace
}  // namespace tessaro
