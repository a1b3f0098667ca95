// The text, arc-end, picture and table commands run through the command table as the ribbon,
// the menus and the keys run them: what each changes, whether it leaves an undo step and a
// modified document, and the cases that used to go wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ImageFiles.h"
#include "app/PictureServices.h"
#include "diagram/ArcKinds.h"
#include "platform/ImageCodec.h"
#include "view/ArcEndCommands.h"
#include "view/CommandIds.h"
#include "view/EditorFixture.h"
#include "view/PictureCommands.h"
#include "view/TableCommands.h"
#include "view/TableEditing.h"
#include "view/TextCommands.h"

namespace tessaro {
namespace {

// Fixture for running commands by id: the tests write records straight into the document, mark
// them as selected and execute ids through table_. All four command groups are registered on the
// same Core(), so they share its selection, undo steps and clipboard.
class EditCommandsTest : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        RegisterTextCommands(table_, Core());
        RegisterArcEndCommands(table_, Core());
        RegisterPictureCommands(table_, Core());
        RegisterTableCommands(table_, Core());
    }
    // R is the document's record of an object and W its working state, such as selection and
    // measured text. Both take the same index and neither checks it against ObjectCount.
    ObjectRecord& R(int i) { return Doc().ObjectArray[static_cast<std::size_t>(i)]; }
    ObjectWork& W(int i) { return Core().Work()[static_cast<std::size_t>(i)]; }
    // Takes the next slot and resets its record, so a test may set ObjectCount to 0 and start
    // again. The working state in W(i) is not reset. Every object gets both a node box centred at
    // (300, 200) and arc ends whose midpoint is (250, 200); the centring tests depend on those two
    // points. Ids start at 100, so an id is not mistaken for an index.
    int Add(bool arc, int page = 0) {
        const int i = Header().ObjectCount++;
        ObjectRecord& r = R(i);
        r = ObjectRecord{};
        r.ObjectId = 100 + i;
        r.Page = page;
        r.ObjectType = arc ? kObjectTypeArc : kObjectTypeNode;
        r.NodeKind = 2;
        r.ArcKind = 1;
        r.Centre = {300, 200};
        r.HalfSize = {50, 30};
        r.StartPoint = {100, 100};
        r.EndPoint = {400, 300};
        r.FontSize = 12;
        r.LineColor = 0;
        r.FillKind = 1;
        r.PictureTransparentColor = -1;
        return i;
    }
    // Only adds to the selection. A test that wants earlier objects left out must call
    // DeselectAll() first.
    void Select(std::initializer_list<int> objects, int focus) {
        for (int i : objects) W(i).Selected = 1;
        Header().FocusedObject = focus;
    }
    // Runs a command; true when it left an undo step.
    bool Run(int id) {
        // Older steps are dropped so that CanUndo() speaks for this command alone. It also means
        // an undo after Run() can take back nothing but that command. Tests call table_.Execute
        // directly where this answer is not needed.
        Core().Undo().Clear();
        EXPECT_TRUE(table_.Execute(id)) << "command " << id << " was not enabled";
        return Core().CanUndo();
    }
    CommandTable table_;
};

// ---- texts ---------------------------------------------------------------------------------

TEST_F(EditCommandsTest, BoldFollowsTheFocusedObjectOrTheFirstCellOfTheRange) {
    const int a = Add(false), b = Add(false), plain = Add(false), other = Add(false, 1);
    R(a).Text = R(b).Text = R(other).Text = "x";
    R(b).Bold = 1;
    // The focused object is not bold, so the command turns bold on for the whole selection; b,
    // already bold, stays bold and is not flipped.
    Select({a, b, plain, other}, a);
    EXPECT_TRUE(Run(kCmdBold));
    EXPECT_EQ(R(a).Bold, 1);
    EXPECT_EQ(R(b).Bold, 1);
    EXPECT_EQ(R(plain).Bold, 0) << "a node without text is not touched";
    EXPECT_EQ(R(other).Bold, 0) << "nor one of another page";
    EXPECT_TRUE(App().Doc().IsModified());

    // No focus: the cell range, decided by its first cell; no undo step.
    Core().DeselectAll();
    Header().TableCount = 1;
    TableRecord& t = Doc().TableArray[0];
    t.Columns = 3;
    t.Rows = 2;
    // The range covers columns 1 to 2 and rows 0 to 1, so this is its first cell. Because it is
    // bold, the command clears bold in the range. Had each cell been toggled on its own, the other
    // three would have become bold.
    t.Cell(1, 0).Bold = 1;
    CTableSub& tables = TableEngine(Core());
    tables.RangeTable = 0;
    tables.RangeFirstColumn = 1;
    tables.RangeLastColumn = 2;
    tables.RangeFirstRow = 0;
    tables.RangeLastRow = 1;
    EXPECT_FALSE(Run(kCmdBold));
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r) EXPECT_EQ(t.Cell(c, r).Bold, 0) << c << "," << r;
}

TEST_F(EditCommandsTest, TextOnlyLeftTopAndCentring) {
    // The three places a text can be: inside its node, detached from its node in a rectangle of
    // its own, and beside an arc. The commands treat them differently.
    const int node = Add(false), detached = Add(false), arc = Add(true);
    for (int i : {node, detached, arc}) R(i).Text = "x";
    R(node).AlignH = R(node).AlignV = 1;
    R(detached).TextSeparated = R(arc).TextSeparated = 1;
    R(detached).TextRect = {0, 0, 40, 20};
    R(detached).TextRectFillColor = 0xFFFFFF;
    R(detached).TextRectLineColor = 0;
    R(arc).TextRect = {10, 10, 30, 30};
    Select({node, detached, arc}, node);

    EXPECT_TRUE(Run(kCmdTextOnly));
    EXPECT_EQ(R(node).FillKind, 0);
    EXPECT_EQ(R(node).LineColor, -1);
    EXPECT_EQ(R(detached).FillKind, 1) << "a detached text loses its rectangle's fill and frame instead";
    EXPECT_EQ(R(detached).TextRectFillColor, -1);
    EXPECT_EQ(R(detached).TextRectLineColor, -1);

    EXPECT_TRUE(Run(kCmdTextLeftTop));
    EXPECT_EQ(R(node).AlignH, 0);
    EXPECT_EQ(R(node).AlignV, 0);

    // Horizontally only: the vertical position stays.
    EXPECT_TRUE(Run(kCmdTextCentreH));
    // The node's centre is at x = 300 and the rectangle is 40 wide, giving 280 to 320. For the
    // arc, (100 + 400) / 2 = 250 and a width of 20 give 240 to 260.
    EXPECT_EQ(R(detached).TextRect, (Rect{280, 0, 320, 20}));
    EXPECT_EQ(R(arc).TextRect, (Rect{240, 10, 260, 30})) << "an arc's centre is the midpoint of its ends";
    EXPECT_TRUE(Run(kCmdTextCentre));
    // Now the vertical position follows as well. Both centres lie at y = 200, the arc's from (100
    // + 300) / 2, and both rectangles are 20 high, so each runs from 190 to 210.
    EXPECT_EQ(R(detached).TextRect, (Rect{280, 190, 320, 210}));
    EXPECT_EQ(R(arc).TextRect, (Rect{240, 190, 260, 210}));
}

TEST_F(EditCommandsTest, FitToTextKeepsTheCentreAndAddsTheMargins) {
    const int node = Add(false), detached = Add(false);
    R(node).Text = R(detached).Text = "x";
    R(node).TextMargins = {5, 6, 7, 8};
    R(detached).TextSeparated = 1;
    R(detached).TextMargins = {1, 2, 3, 4};
    Select({node, detached}, node);
    Core().Canvas().SetZoom(2.0f);
    // Zoom and hit geometry are settled before the extents are written by hand; touching either
    // afterwards could bring a new layout whose measurements replace them.
    Core().Canvas().EnsureHitGeometry();
    // The extents as the last canvas layout measured them (zoomed pixels).
    W(node).TextExtent[kTargetCanvas] = {400, 300, 480, 340};
    W(detached).TextExtent[kTargetCanvas] = {100, 100, 161, 141};
    // This field holds the number of lines laid out for each drawing target. One line each makes
    // the invented extents above count as measured.
    W(node).TextLayoutValid = W(detached).TextLayoutValid = {1, 1};
    EXPECT_TRUE(Run(kCmdFitToText));
    EXPECT_EQ(R(node).Centre, (Point{300, 200}));
    // At zoom 2 the 80 x 40 pixels are 40 x 20 page units. The left and right margins add 5 + 7 =
    // 12, top and bottom 6 + 8 = 14, so the half size is (26, 17).
    EXPECT_EQ(R(node).HalfSize, (Point{(40 + 12) / 2, (20 + 14) / 2}));
    // 61 x 41 pixels hold 30.5 x 20.5 page units: 31 x 21 with the margins round them.
    EXPECT_EQ(R(detached).TextRect, (Rect{49, 48, 49 + 1 + 31 + 3, 48 + 2 + 21 + 4}));
}

TEST_F(EditCommandsTest, FitToTextLeavesEveryLineWholeAtEveryZoom) {
    // A 160 x 80 box with two lines, fitted at a zoom and drawn again at that zoom: the same
    // lines, every one of them shown (a box a unit too narrow wraps a line and loses the last).
    const char* texts[] = {"Fit\r\nto text", "ABCDEFG\r\nhijk l", "W\r\nmmm", "x\r\ny"};
    // Zooms such as 0.68 and 1.37 rarely turn whole pixels into whole page units, which is where
    // rounding the wrong way would cost a line.
    for (const double zoom : {1.0, 0.68, 1.37, 0.5, 2.0}) {
        for (const char* text : texts) {
            Header().ObjectCount = 0;
            const int node = Add(false);
            R(node).HalfSize = {80, 40};
            R(node).TextMargins = {5, 5, 5, 5};
            R(node).Text = text;
            Select({node}, node);
            Core().Canvas().SetZoom(static_cast<float>(zoom));
            // The frame has to be composed before the command runs, because the text is measured
            // during composing and the fit works from those measurements.
            Core().Canvas().InvalidateFrame();
            Core().Canvas().ComposedFrame();
            // A copy, since composing the frame after the fit overwrites the working state it is
            // compared with.
            const ObjectWork before = W(node);
            const int lines = before.TextLayoutValid[kTargetCanvas];
            ASSERT_EQ(lines, 2) << text << " at " << zoom;
            const Rect e = before.TextExtent[kTargetCanvas];

            Run(kCmdFitToText);
            Core().Canvas().InvalidateFrame();
            Core().Canvas().ComposedFrame();
            const std::string what = std::string(text) + " at " + std::to_string(zoom);
            // Must hold before the loop, which compares the line lengths one by one up to the old
            // count.
            ASSERT_EQ(W(node).TextLayoutValid[kTargetCanvas], lines) << what;
            for (int k = 0; k < lines; ++k)
                EXPECT_EQ(W(node).LineLength[kTargetCanvas][static_cast<std::size_t>(k)],
                          before.LineLength[kTargetCanvas][static_cast<std::size_t>(k)]) << what;
            // Every line drawn (the placement along the box's edges may move one by a pixel).
            const Rect after = W(node).TextExtent[kTargetCanvas];
            EXPECT_NEAR(after.right - after.left, e.right - e.left, 1) << what;
            EXPECT_NEAR(after.bottom - after.top, e.bottom - e.top, 1) << what;
            // No larger than the text needs: a unit less each way would not hold it.
            const double needW = (e.right - e.left) / zoom + 10, needH = (e.bottom - e.top) / zoom + 10;
            EXPECT_GE(2 * R(node).HalfSize.x, needW) << what;
            EXPECT_LE(2 * R(node).HalfSize.x, needW + 2 / zoom + 2) << what;
            EXPECT_GE(2 * R(node).HalfSize.y, needH) << what;
            EXPECT_LE(2 * R(node).HalfSize.y, needH + 2 / zoom + 2) << what;
        }
    }
}

TEST_F(EditCommandsTest, FitToTextSeesTheLinesThePaintLeftOut) {
    // Six lines from the top in a box that shows two: the paint lays out those two, the fit
    // makes room for all six.
    const int node = Add(false);
    // The box is 32 units high, and the margins of 5 leave 22 for the text, far too little for six
    // lines.
    R(node).HalfSize = {80, 16};
    R(node).TextMargins = {5, 5, 5, 5};
    R(node).AlignV = 0;
    R(node).LineSpacing = 5;  // lines a line height apart
    R(node).Text = "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix";
    Select({node}, node);
    Core().Canvas().InvalidateFrame();
    Core().Canvas().ComposedFrame();
    // Checks the starting point: the layout has to be marked as partial and hold fewer than six
    // lines, or the fit would have nothing missing to find.
    ASSERT_EQ(W(node).TextLayoutShownOnly[kTargetCanvas], 1);
    ASSERT_LT(W(node).TextLayoutValid[kTargetCanvas], 6);

    EXPECT_TRUE(Run(kCmdFitToText));
    // The counts checked next come from composing a frame, so one is drawn again in the new box;
    // otherwise they would describe the layout from before the fit.
    Core().Canvas().InvalidateFrame();
    Core().Canvas().ComposedFrame();
    EXPECT_EQ(W(node).TextLayoutValid[kTargetCanvas], 6);
    const Rect e = W(node).TextExtent[kTargetCanvas];
    EXPECT_GE(e.bottom - e.top, 6 * W(node).TextLineHeight[kTargetCanvas]) << "every line shows";
}

TEST_F(EditCommandsTest, FontSizeStepsStayWithinTheAllowedSizes) {
    const int a = Add(false), b = Add(false), c = Add(false);
    for (int i : {a, b, c}) R(i).Text = "x";
    R(a).FontSize = 12;
    R(b).FontSize = kMaxStepFontSize;
    R(c).FontSize = 4;  // already below: a step down leaves it, a step up moves it
    Select({a, b, c}, a);
    // Called directly and not through Run(), so the undo stack is not cleared here. The check for
    // no undo step relies on nothing earlier in the test having left one.
    EXPECT_TRUE(StepFontSize(Core(), 1));
    EXPECT_EQ(R(a).FontSize, 13);
    EXPECT_EQ(R(b).FontSize, kMaxStepFontSize);
    EXPECT_EQ(R(c).FontSize, 5);
    EXPECT_FALSE(Core().CanUndo()) << "font steps leave no undo step";
    R(a).FontSize = kMinStepFontSize;
    // Two steps down with a at the lower limit and c at 5. The limit holds a in place, and c is
    // neither lowered further nor lifted to the limit.
    StepFontSize(Core(), -1);
    StepFontSize(Core(), -1);
    EXPECT_EQ(R(a).FontSize, kMinStepFontSize);
    EXPECT_EQ(R(c).FontSize, 5);
}

// ---- arc ends ------------------------------------------------------------------------------

TEST_F(EditCommandsTest, ReversingSwapsTheEndsAndReversesTheControlPoints) {
    // The first ten parameters are x, y pairs. Reversing changes the order of the points but keeps
    // each x before its y: for kCurve2, (1,2) (3,4) (5,6) becomes (5,6) (3,4) (1,2) and the
    // remaining four values stay. kCurve1 has a single point, so nothing moves, and the other
    // kinds listed reverse all five.
    struct Case {
        int kind;
        std::array<std::int32_t, 10> before, after;
    } cases[] = {
        {arc_kind::kCurve1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {arc_kind::kCurve2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {5, 6, 3, 4, 1, 2, 7, 8, 9, 10}},
        {arc_kind::kCurve3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {9, 10, 7, 8, 5, 6, 3, 4, 1, 2}},
        {arc_kind::kTrain, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {9, 10, 7, 8, 5, 6, 3, 4, 1, 2}},
        {arc_kind::kRail, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {9, 10, 7, 8, 5, 6, 3, 4, 1, 2}},
        {arc_kind::kBeads, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {9, 10, 7, 8, 5, 6, 3, 4, 1, 2}},
        {arc_kind::kWideCurve, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {9, 10, 7, 8, 5, 6, 3, 4, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Header().ObjectCount = 0;
        const int arc = Add(true);
        ObjectRecord& r = R(arc);
        r.ArcKind = c.kind;
        std::copy(c.before.begin(), c.before.end(), r.KindParams.begin());
        r.KindParams[10] = 55;  // not a control point
        r.StartObjectId = 7;
        r.EndObjectId = 8;
        // The two values differ so that the checks can tell whether each connection moves together
        // with the object id at its end.
        r.StartConnection = 2;
        r.EndConnection = -1;
        r.StartArcEnd.Kind = 1;
        Select({arc}, arc);
        EXPECT_TRUE(Run(kCmdArcReverse));
        EXPECT_EQ(r.StartPoint, (Point{400, 300}));
        EXPECT_EQ(r.EndPoint, (Point{100, 100}));
        EXPECT_EQ(r.StartObjectId, 8);
        EXPECT_EQ(r.EndObjectId, 7);
        EXPECT_EQ(r.StartConnection, -1);
        EXPECT_EQ(r.EndConnection, 2);
        EXPECT_TRUE(std::equal(c.after.begin(), c.after.end(), r.KindParams.begin()));
        EXPECT_EQ(r.KindParams[10], 55);
        EXPECT_EQ(r.StartArcEnd.Kind, 1) << "the end shapes stay where they are";
        // Add() resets the record but not the working state, so the selection mark is taken off by
        // hand before the slot is used again.
        W(arc).Selected = 0;
    }
}

TEST_F(EditCommandsTest, HeldEndShapesEmptyTheClipboardAndSurviveNewObjects) {
    const int source = Add(true), target = Add(true);
    R(source).StartArcEnd.Kind = 1;
    R(source).EndArcEnd.Kind = 3;
    // Gives the hold command something to clear, so that the empty clipboard checked below is its
    // doing.
    Core().ObjectClipboard.push_back(R(source));
    Select({source}, source);
    EXPECT_FALSE(table_.IsEnabled(kCmdArcEndsApply));
    EXPECT_FALSE(Run(kCmdArcEndsHold));
    EXPECT_TRUE(Core().ObjectClipboard.empty()) << "a paste now pastes nothing";
    EXPECT_TRUE(table_.IsEnabled(kCmdArcEndsApply));

    // A new object in the slot past the last one does not touch what is held.
    Doc().ObjectArray[static_cast<std::size_t>(Header().ObjectCount)].StartArcEnd.Kind = 2;
    // Select() does not drop the source from the selection, so without this the source would still
    // be selected when the shapes are applied to the target.
    Core().DeselectAll();
    Select({target}, target);
    table_.Execute(kCmdArcEndsApply);
    EXPECT_EQ(R(target).StartArcEnd.Kind, 1);
    EXPECT_EQ(R(target).EndArcEnd.Kind, 3);
    EXPECT_FALSE(table_.IsEnabled(kCmdArcEndsApply)) << "applying ends the holding";

    // Undo forgets held shapes, and copying objects ends the holding too.
    table_.Execute(kCmdArcEndsHold);
    Core().ObjectClipboard.push_back(R(target));
    // Held shapes can be applied only while the object clipboard is empty. Filling it disables the
    // command, and emptying it enables the command again without a new hold.
    EXPECT_FALSE(table_.IsEnabled(kCmdArcEndsApply));
    Core().ObjectClipboard.clear();
    EXPECT_TRUE(table_.IsEnabled(kCmdArcEndsApply));
    EXPECT_TRUE(Run(kCmdArcEndSwap));
    EXPECT_TRUE(table_.IsEnabled(kCmdArcEndsApply));
    // The swap itself left the holding alone, as the line before shows, so it is the undo that
    // ends it.
    EXPECT_TRUE(Core().UndoRedo(true));
    EXPECT_FALSE(table_.IsEnabled(kCmdArcEndsApply));
}

TEST_F(EditCommandsTest, EndShapeCopiesAndExchangesAreUndoableEdits) {
    const int focused = Add(true), unselected = Add(true), elsewhere = Add(true, 1);
    for (int i : {focused, unselected, elsewhere}) {
        // Different kinds at the two ends, since swapping or copying equal ones would change
        // nothing that could be checked.
        R(i).StartArcEnd.Kind = 1;
        R(i).EndArcEnd.Kind = 2;
    }
    Select({focused}, focused);

    EXPECT_TRUE(Run(kCmdArcEndSwap));
    EXPECT_EQ(R(focused).StartArcEnd.Kind, 2);
    EXPECT_EQ(R(unselected).StartArcEnd.Kind, 1);
    EXPECT_TRUE(App().Doc().IsModified());

    // Every arc of the page, selected or not; none of another page.
    EXPECT_TRUE(Run(kCmdArcEndSwapAll));
    EXPECT_EQ(R(focused).StartArcEnd.Kind, 1);
    EXPECT_EQ(R(unselected).StartArcEnd.Kind, 2);
    EXPECT_EQ(R(elsewhere).StartArcEnd.Kind, 1);

    Header().FocusedPart = 9;  // the end end is "this end"
    // The arc has kinds 1 and 2 at this point. With the end focused, its 2 is copied over the
    // start. Below, the end is set to 3 first so that copying back from the start visibly returns
    // it to 2.
    EXPECT_TRUE(Run(kCmdArcEndCopyToOther));
    EXPECT_EQ(R(focused).StartArcEnd.Kind, 2);
    R(focused).EndArcEnd.Kind = 3;
    EXPECT_TRUE(Run(kCmdArcEndCopyFromOther));
    EXPECT_EQ(R(focused).EndArcEnd.Kind, 2);

    // Part 0 is the start and part 9 the end. This command moves between them, from 9 to 0 and
    // back to 9, while the one after it goes to the start directly.
    table_.Execute(kCmdArcSelectOtherEnd);
    EXPECT_EQ(Header().FocusedPart, 0);
    table_.Execute(kCmdArcSelectOtherEnd);
    EXPECT_EQ(Header().FocusedPart, 9);
    table_.Execute(kCmdArcSelectStart);
    EXPECT_EQ(Header().FocusedPart, 0);
}

// ---- pictures ------------------------------------------------------------------------------

class PictureCommandsTest : public EditCommandsTest {
protected:
    // Adds a node with a picture of one opaque colour. Format and transparent colour are set as
    // given and not derived from the picture, so a test can combine them freely.
    int AddPicture(int w, int h, int format, std::int32_t key) {
        Raster raster;
        raster.width = w;
        raster.height = h;
        raster.argb.assign(static_cast<std::size_t>(w) * h, 0xFF3366CCu);
        const int i = Add(false);
        R(i).Picture = PictureFromBitmap(raster);
        R(i).PictureFormat = format;
        R(i).PictureTransparentColor = key;
        return i;
    }
};

TEST_F(PictureCommandsTest, SavingAKeyedPictureAsGifAsksFirst) {
    // The key has the colour bytes of the fill, 33 66 CC, in reverse order, because the raster
    // keeps red in the higher byte and the key keeps blue there.
    const int node = AddPicture(8, 6, 1, 0xCC6633);
    Select({node}, node);
    const std::string path = (dir_ / "out.gif").string();
    SaveDialogRequest asked;
    // Stands in for the save dialog: it keeps the request for checking and returns a fixed path.
    // It refers to local variables, so it may be called only while this test runs.
    Core().ChooseSavePath = [&](const SaveDialogRequest& r) {
        asked = r;
        return path;
    };
    sink_.Answer(IDNO);
    EXPECT_FALSE(SavePictureToFile(Core()));
    EXPECT_TRUE(sink_.ShowedId(30087));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(asked.filterIndex, 2) << "a bitmap offers the bitmap type first";

    sink_.Clear();
    sink_.Answer({IDYES, IDNO});  // go on; do not show the folder
    EXPECT_TRUE(SavePictureToFile(Core()));
    EXPECT_TRUE(sink_.ShowedId(30069));
    int w = 0, h = 0;
    // Reading the file back shows that a real 8 x 6 picture was written, not merely that a file
    // exists.
    EXPECT_NE(LoadPictureFile(path, &w, &h), nullptr);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 6);

    // A PNG needs no question; an existing file asks before it is replaced.
    const std::string png = (dir_ / "out.png").string();
    std::ofstream(png) << "old";
    Core().ChooseSavePath = [&](const SaveDialogRequest&) { return png; };
    sink_.Clear();
    sink_.Answer(IDNO);
    EXPECT_FALSE(SavePictureToFile(Core()));
    EXPECT_TRUE(sink_.ShowedId(30056));
    EXPECT_FALSE(sink_.ShowedId(30087));
}

TEST_F(PictureCommandsTest, ActualSizeGrowsThePageButNotPast5000) {
    const int node = AddPicture(6000, 3000, 0, -1);
    R(node).Centre = {100, 100};
    Header().PageWidth = 1000;
    Header().PageHeight = 800;
    Select({node}, node);
    sink_.Answer(IDYES);
    EXPECT_TRUE(Run(kCmdPictureActualSize));
    EXPECT_TRUE(sink_.ShowedId(30075));
    // The picture is 6000 x 3000 and a page side stops at 5000, so both sides shrink by 5/6, to
    // 5000 x 2500, and the page takes that size. Centred at (100, 100), the picture would begin at
    // x = 100 - 2500 = -2400; its centre therefore moves to (2500, 1250).
    EXPECT_EQ(Header().PageWidth, 5000);
    EXPECT_EQ(Header().PageHeight, 2500);
    EXPECT_EQ(R(node).HalfSize, (Point{2500, 1250}));
    EXPECT_EQ(R(node).Centre, (Point{2500, 1250})) << "moved off the left and top edges";
}

TEST_F(PictureCommandsTest, ColourPickSwitchesAndChangingThePictureLoadsFirst) {
    const int node = AddPicture(8, 6, 1, -1);
    Select({node}, node);
    // 480 arms the one-shot pick and disarms it again; its check mark follows.
    EXPECT_FALSE(Run(kCmdSetTransparent));
    EXPECT_TRUE(Core().Canvas().ColourPickMode);
    EXPECT_EQ(table_.Checked(kCmdSetTransparent), std::optional<bool>(true));
    table_.Execute(kCmdSetTransparent);
    EXPECT_FALSE(Core().Canvas().ColourPickMode);

    // 540: cancelling changes nothing; a file that is no picture keeps the old one.
    const auto before = R(node).Picture;
    SaveDialogRequest asked;
    std::string answer;
    // The answer is captured by reference, so assigning to it later changes which file the next
    // run of the command gets.
    Core().ChooseOpenPath = [&](const SaveDialogRequest& r) {
        asked = r;
        return answer;
    };
    EXPECT_FALSE(Run(kCmdChangePicture));
    EXPECT_EQ(asked.title, "変更するイメージを指定");
    answer = (dir_ / "broken.png").string();
    // The name ends in .png but the content is plain text, so the refusal has to come from reading
    // the file.
    std::ofstream(answer) << "not a picture";
    EXPECT_FALSE(Run(kCmdChangePicture));
    EXPECT_TRUE(sink_.ShowedId(30029));
    EXPECT_EQ(R(node).Picture, before);

    // A real picture replaces it as one undo step and links the node to its file.
    Raster other;
    other.width = 20;
    other.height = 10;
    // One entry for each of the 20 x 10 pixels; the count has to match the width and height set
    // above.
    other.argb.assign(200, 0xFF00FF00u);
    answer = (dir_ / "other.png").string();
    ASSERT_TRUE(SaveBitmapToImageFile(other, 20, 10, answer, "png", 100, false));
    EXPECT_TRUE(Run(kCmdChangePicture));
    // Has to hold first: if the picture had not changed, the comparison after the undo would prove
    // nothing.
    ASSERT_NE(R(node).Picture, before);
    EXPECT_EQ(R(node).Link, "file://" + answer);
    Core().UndoRedo(true);
    // Compares the encoded bytes, because undo has to bring back the same image but not
    // necessarily the same object.
    EXPECT_EQ(R(node).Picture->Encoded(), before->Encoded());
}

// ---- tables --------------------------------------------------------------------------------

TEST_F(EditCommandsTest, EqualWidthsGoOnPastNarrowTablesAndAreUndoable) {
    Header().TableCount = 3;
    // The table with a single column sits between two wider ones, so a command that stopped there
    // would leave the third table unchanged.
    const int columns[] = {3, 1, 3};
    for (int t = 0; t < 3; ++t) {
        TableRecord& r = Doc().TableArray[static_cast<std::size_t>(t)];
        r.Columns = columns[t];
        r.Rows = 2;
        r.ColumnWidths = {};
        r.ColumnWidths[0] = 700;
        r.ColumnWidths[1] = 200;
        r.ColumnWidths[2] = 100;
        Core().TableWorks()[static_cast<std::size_t>(t)].Selected = 1;
    }
    EXPECT_TRUE(Run(kCmdTableEqualWidths));
    EXPECT_TRUE(App().Doc().IsModified());
    for (int t : {0, 2}) {
        const auto& w = Doc().TableArray[static_cast<std::size_t>(t)].ColumnWidths;
        // The widths of a table share a total of 1000. Three columns get 333 each and the first
        // takes the 1 left over, giving 334, 333, 333.
        EXPECT_EQ((std::array<int, 3>{w[0], w[1], w[2]}), (std::array<int, 3>{334, 333, 333})) << t;
    }
    // A single column takes the whole total, so its 700 becomes 1000.
    EXPECT_EQ(Doc().TableArray[1].ColumnWidths[0], 1000);
    EXPECT_TRUE(Run(kCmdTableEqualHeights));
    // Heights share the same total of 1000, so two rows get 500 each. The last table is checked to
    // show that the command reached it.
    EXPECT_EQ(Doc().TableArray[2].RowHeights[1], 500);
}

}  // namespace
}  // namespace tessaro
