// The gradation editor's rules: opening, patterns and their cells, the one-click operations
// and the click modes of the colour cells.
#include <gtest/gtest.h>

#include "editors/GradationEditor.h"

namespace tessaro {
namespace {

// Colours are packed with red in the low byte, and a numbered gradation gives every cell its own
// grey, so a swapped or lost colour shows up in a comparison. Each test builds an editor from a
// gradation, applies operations and reads back single cells or the whole value. The whole value
// also covers cells that the pattern hides. The constructor's second argument marks a page
// background, which changes only how the rotate flag is treated here.
constexpr std::int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

Gradation Numbered(int type) {
    Gradation g{type, 0, {}};
    for (int i = 0; i < kGradationColorCount; ++i) g.Colors[static_cast<std::size_t>(i)] = 0x010101 * (i + 1);
    return g;
}

TEST(GradationEditor, BrighterAndDarkerMoveEveryChannelByFiveWithinRange) {
    Gradation g = Numbered(0);
    g.Colors[0] = Rgb(2, 130, 255);
    g.Colors[1] = Rgb(253, 0, 0);
    // -1 has all bits set, so its three channels read as 255: darker gives 250 each, brighter
    // stays at 255.
    g.Colors[2] = -1;
    GradationEditor darker(g, false);
    darker.Darker();
    EXPECT_EQ(darker.Color(0), Rgb(0, 125, 250));
    EXPECT_EQ(darker.Color(2), Rgb(250, 250, 250));  // "none" becomes a plain colour
    GradationEditor brighter(g, false);
    brighter.Brighter();
    EXPECT_EQ(brighter.Color(1), Rgb(255, 5, 5));
    EXPECT_EQ(brighter.Color(2), Rgb(255, 255, 255));
}

TEST(GradationEditor, AGradationNeverSetOpensAsTheRainbowOnPattern16) {
    // 7 lies between valid pattern numbers, so a plain range check would not be enough to catch
    // it.
    for (int type : {-1, 7, 42}) {
        GradationEditor e(Gradation{type, 0, {}}, false);
        EXPECT_EQ(e.Type(), 16) << type;
        EXPECT_EQ(e.Color(0), Rgb(255, 0, 0));
        EXPECT_EQ(e.Color(2), Rgb(0, 0, 255));
        EXPECT_EQ(e.Color(8), Rgb(255, 255, 0));
        EXPECT_EQ(e.Color(9), Rgb(255, 130, 0));
        EXPECT_EQ(e.Color(10), Rgb(0, 255, 0));
        EXPECT_EQ(e.PickedColor(), Rgb(255, 0, 0));
    }
    // A pattern that exists keeps its colours.
    GradationEditor kept(Numbered(3), false);
    EXPECT_EQ(kept.Type(), 3);
    EXPECT_EQ(kept.Color(4), 0x050505);
}

TEST(GradationEditor, ReverseExchangesThePatternsPairsAndTwiceRestoresEveryPattern) {
    for (int type : kGradationPatterns) {
        SCOPED_TRACE(type);
        GradationEditor e(Numbered(type), false);
        e.Reverse();
        // Without this check a Reverse that did nothing would pass the double reversal below.
        EXPECT_NE(e.Value(), Numbered(type));
        e.Reverse();
        EXPECT_EQ(e.Value(), Numbered(type));
    }
    GradationEditor horizontal(Numbered(0), false);
    horizontal.Reverse();
    Gradation expected = Numbered(0);
    // Only cells 0 and 2 trade places; the other colours must stay, because the whole value is
    // compared.
    std::swap(expected.Colors[0], expected.Colors[2]);
    EXPECT_EQ(horizontal.Value(), expected);
    // Pattern 4 pairs the edge middles differently from the others.
    GradationEditor two(Numbered(4), false);
    two.Reverse();
    // Here 4 pairs with 5 and 6 with 7.
    EXPECT_EQ(two.Color(4), Numbered(4).Colors[5]);
    EXPECT_EQ(two.Color(6), Numbered(4).Colors[7]);
}

TEST(GradationEditor, PatternsShowTheirCellsAndKeepTheHiddenColours) {
    GradationEditor e(Numbered(16), false);
    EXPECT_EQ(GradationCellsShown(16).count(), 17u);
    ASSERT_TRUE(e.SetType(0));
    EXPECT_TRUE(e.CellShown(0));
    EXPECT_TRUE(e.CellShown(2));
    EXPECT_FALSE(e.CellShown(1));
    EXPECT_EQ(GradationCellsShown(0), GradationCellsShown(1));
    ASSERT_TRUE(e.SetType(16));
    // Pattern 0 hid cells such as 1, yet switching back finds all 17 colours unchanged.
    EXPECT_EQ(e.Value(), Numbered(16));
    // A refused pattern number returns false and leaves the current pattern in place.
    EXPECT_FALSE(e.SetType(8));
    EXPECT_EQ(e.Type(), 16);
    EXPECT_EQ(GradationPatternName(12), "対角線方向（４分割）");
}

TEST(GradationEditor, CellClicksByMode) {
    GradationEditor e(Numbered(16), false);
    // Set colour: the caller asks the user.
    EXPECT_TRUE(e.ClickCell(3));
    // Paste before any eyedropper click pastes c0 of the opening.
    e.SetMode(GradationEditor::Mode::Paste);
    EXPECT_FALSE(e.ClickCell(5));
    EXPECT_EQ(e.Color(5), 0x010101);
    e.SetMode(GradationEditor::Mode::Eyedropper);
    e.ClickCell(9);
    EXPECT_EQ(e.PickedColor(), 0x0A0A0A);
    // Picking reads the cell without changing it, and the picked colour outlives the switch to
    // Paste.
    EXPECT_EQ(e.Color(9), 0x0A0A0A);
    e.SetMode(GradationEditor::Mode::Paste);
    e.ClickCell(1);
    EXPECT_EQ(e.Color(1), 0x0A0A0A);
}

TEST(GradationEditor, ThePageBackgroundHasNoRotateFlag) {
    Gradation g = Numbered(2);
    g.RotateWithObject = 1;
    GradationEditor page(g, true);
    // The flag set in the incoming gradation is dropped on opening, and setting it later has no
    // effect, so the stored value stays 0.
    EXPECT_FALSE(page.RotateWithObject());
    page.SetRotateWithObject(true);
    EXPECT_EQ(page.Value().RotateWithObject, 0);
    GradationEditor object(g, false);
    EXPECT_TRUE(object.RotateWithObject());
    object.SetRotateWithObject(false);
    EXPECT_EQ(object.Value().RotateWithObject, 0);
}

}  // namespace
}  // namespace tessaro
