// Glyph import: characters of TrueType (quadratic) and CFF (cubic) faces become closed blocks
// stretched over the grid; an outline that does not fit leaves the shape as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "editors/GlyphImport.h"
#include "editors/ObjectEditor.h"
#include "platform/Profile.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

class GlyphImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetAppProfile(Profile::InMemory());
        ed.Open();
        ed.CharFace = "IPAGothic";
    }
    ObjectEditor ed;
    test::ScopedRecordingSink sink;
};

TEST_F(GlyphImportTest, EightInIpaGothicIsThreeClosedBlocksOverTheWholeGrid) {
    const auto font = FindGlyphFont("IPAGothic", false, false);
    ASSERT_TRUE(font.has_value());
    EXPECT_NE(std::filesystem::canonical(font->path).string().find("ipag"), std::string::npos);

    const int n = ed.ImportCharacterOutline("8");
    ASSERT_GT(n, 0);
    EXPECT_EQ(ed.PointCount, n);
    const auto blocks = ed.Blocks();
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks.back().End(), n);
    int minX = 999, maxX = 0, minY = 999, maxY = 0;
    for (const BlockSpan& b : blocks) {
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(ed.Points[static_cast<std::size_t>(b.End() - k)], ed.Points[static_cast<std::size_t>(b.start)]);
    }
    for (int i = 0; i < n; ++i) {
        minX = std::min(minX, ed.Points[static_cast<std::size_t>(i)].x);
        maxX = std::max(maxX, ed.Points[static_cast<std::size_t>(i)].x);
        minY = std::min(minY, ed.Points[static_cast<std::size_t>(i)].y);
        maxY = std::max(maxY, ed.Points[static_cast<std::size_t>(i)].y);
    }
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(maxX, 999);
    EXPECT_EQ(minY, 0);
    EXPECT_EQ(maxY, 999);
    EXPECT_EQ(ed.CurrentPoint, 0);
    EXPECT_EQ(ed.Selected[0], 1);
    // The import is one undo step: undo brings the teardrop back.
    EXPECT_EQ(ed.UndoCount(), 1);
    ASSERT_TRUE(ed.StepEditorUndo(true));
    EXPECT_EQ(ed.PointCount, 6);
    EXPECT_TRUE(sink.empty());
}

TEST_F(GlyphImportTest, CubicFacesAndStraightContoursConvertDirectly) {
    // Noto Sans CJK is a CFF face: its curves are cubic already.
    ed.CharFace = "Noto Sans CJK JP";
    ASSERT_GT(ed.ImportCharacterOutline("8"), 0);
    EXPECT_EQ(ed.CountBlocks(), 3);

    // A contour of straight lines: each segment's first control point lies on its end and
    // its second on its start.
    const auto font = FindGlyphFont("IPAGothic", false, false);
    ASSERT_TRUE(font);
    GlyphBlocks g;
    ASSERT_TRUE(ConvertGlyphToBlocks(*font, U'口', g));
    EXPECT_EQ(g.blocks, 2);
    for (std::size_t i = 1; i + 2 < 10; i += 3) {
        EXPECT_EQ(g.points[i], g.points[i + 2]);
        EXPECT_EQ(g.points[i + 1], g.points[i - 1]);
    }
}

TEST_F(GlyphImportTest, OutlinesThatDoNotFitOrDoNotExistLeaveTheShape) {
    const auto before = ed.Points;
    // A dense character needs more than 240 points.
    EXPECT_EQ(ed.ImportCharacterOutline("鬱"), 0);
    EXPECT_TRUE(sink.ShowedId(30070));
    EXPECT_NE(sink.last().text.find(" >= 240(max)\n"), std::string::npos);
    EXPECT_EQ(ed.PointCount, 6);
    EXPECT_EQ(ed.Points, before);
    EXPECT_EQ(ed.UndoCount(), 0);
    EXPECT_GE(ed.GlyphPoints.points.size(), 240u);

    sink.Clear();
    EXPECT_EQ(ed.ImportCharacterOutline(" "), 0);
    EXPECT_EQ(ed.ImportCharacterOutline(""), 0);
    EXPECT_TRUE(sink.empty());
    EXPECT_EQ(ed.PointCount, 6);
}

TEST_F(GlyphImportTest, TheCharacterDialogKeepsItsChoiceInTheProfile) {
    const CharChoice first = LoadCharChoice();
    EXPECT_EQ(first.face, "Meiryo UI");
    EXPECT_FALSE(AcceptCharChoice(CharChoice{}));
    EXPECT_TRUE(sink.ShowedId(30311));
    EXPECT_TRUE(AcceptCharChoice(CharChoice{"あ", "IPAMincho", true, false}));
    const CharChoice again = LoadCharChoice();
    EXPECT_EQ(again.character, "あ");
    EXPECT_EQ(again.face, "IPAMincho");
    EXPECT_TRUE(again.bold);
    EXPECT_FALSE(again.italic);
    EXPECT_EQ(FirstCharacter("あい"), U'あ');
    EXPECT_FALSE(FirstCharacter("\xE3\x81").has_value());

    const auto families = OutlineFontFamilies();
    EXPECT_NE(std::find(families.begin(), families.end(), "IPAGothic"), families.end());
    // A bold request of a face without a bold file is made bold by FreeType.
    const auto bold = FindGlyphFont("IPAGothic", true, true);
    ASSERT_TRUE(bold);
    EXPECT_TRUE(bold->emboldened);
    EXPECT_TRUE(bold->slanted);
}

}  // namespace
}  // namespace tessaro
