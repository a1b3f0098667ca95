// The format commands of the selection: saving an object's attributes as the defaults that
// new objects are made with, copying the focused object's attributes to the other selected
// nodes (each attribute only where it fits), turning by fixed angles, and the text placement,
// separation and fixing commands.
#include "frame/FormatCommands.h"

#include <gtest/gtest.h>

#include "properties/PropertyCodes.h"
#include "view/CommandIds.h"
#include "view/MouseFixture.h"
#include "view/TextCommands.h"

namespace tessaro::frame {
namespace {

// The format and the text commands share one table, so a test can run either kind by its id
// through table_.Execute, the way the program does, and needs to call a command function directly
// only where its return value matters.
class FormatCommandsTest : public test::MouseFixture {
protected:
    // The base fixture must be set up first, because both registrations take the core that it
    // provides.
    void SetUp() override {
        MouseFixture::SetUp();
        RegisterFormatCommands(table_, Core());
        RegisterTextCommands(table_, Core());  // text placement
    }
    // Replaces the selection: the flags of all work entries are cleared before the listed ones are
    // set, so nothing is left over from an earlier step of the same test. The focus is set
    // separately and is not checked against the list; the copying commands read their source from
    // it, so pass an index that is also in the list.
    void Select(std::vector<int> objects, int focus) {
        for (ObjectWork& w : Core().Work()) w.Selected = 0;
        for (int i : objects) Core().Work()[static_cast<std::size_t>(i)].Selected = 1;
        Header().FocusedObject = focus;
    }
    CommandTable table_;
};

// Goes the whole way round: values are written into a record, saved by the command, and read back
// from a newly made record of the same type. The numbers are chosen to stand out from the built-in
// ones, for example a DialRadius of 77 against the default 50.
TEST_F(FormatCommandsTest, SavedObjectDefaultsAreWhatTheNextObjectsAreMadeWith) {
    const int node = AddNode({200, 150});
    ObjectRecord& n = Rec(node);
    n.DialRadius = 77;
    n.FillKind = 2;
    n.FillColor = 0x123456;
    n.ShadowColor = 0x0000FF;
    n.ShadowOffset = {-3, 9};
    n.ShadowLight = 4;
    n.LineColor = -1;  // no line: the saved line colour stays as it was
    n.LineWidth = 6;
    n.LineStyle = 3;
    n.TextRotates = 1;
    n.ShowTextLink = 1;
    n.SetFontName("Arial");
    n.FontSize = 21;
    n.Bold = 1;
    n.Underline = 1;
    const int arc = AddArc({100, 400}, {300, 420});
    ObjectRecord& a = Rec(arc);
    a.LineColor = 0x00FF00;
    a.FillKind = 1;
    // The seven fields hold different values, and the end arc end differs from the start one, so a
    // swapped field or a swapped end would show in the comparison below.
    a.StartArcEnd = {4, 5, 6, 0x111111, 0x222222, 2, 1};
    a.EndArcEnd = {7, 8, 9, 0x333333, 0x444444, 3, 2};

    // No leaves the defaults alone.
    sink_.Answer(IDNO);
    Select({node}, node);
    EXPECT_FALSE(SaveObjectDefaults(Core()));
    // 50 is the built-in radius; reading it here shows that the refused save stored nothing of the
    // 77.
    EXPECT_EQ(MakeDefaultObjectRecord(kObjectTypeNode).DialRadius, 50);

    // Two answers are queued because the command shows two boxes in turn: the question, which
    // takes Yes, and a further one that takes OK.
    sink_.Answer({IDYES, IDOK});
    ASSERT_TRUE(table_.Execute(kCmdSaveObjectDefaults));
    EXPECT_TRUE(sink_.ShowedId(30006));
    const ObjectRecord made = MakeDefaultObjectRecord(kObjectTypeNode);
    EXPECT_EQ(made.DialRadius, 77);
    EXPECT_EQ(made.FillKind, 2);
    EXPECT_EQ(made.FillColor, 0x123456);
    EXPECT_EQ(made.ShadowColor, 0x0000FF);
    EXPECT_EQ(made.ShadowOffset, (Point{-3, 9}));
    EXPECT_EQ(made.ShadowLight, 4);
    // The node had -1, which is not saved, so the new record still has the colour 0 from before.
    EXPECT_EQ(made.LineColor, 0);
    EXPECT_EQ(made.LineWidth, 6);
    EXPECT_EQ(made.LineStyle, 3);
    EXPECT_EQ(made.TextRotates, 1);
    EXPECT_EQ(made.ShowTextLink, 1);
    EXPECT_EQ(made.FontNameString(), "Arial");
    EXPECT_EQ(made.FontSize, 21);
    EXPECT_EQ(made.Bold, 1);
    EXPECT_EQ(made.Underline, 1);
    // Italic was not set on the node, so this guards against one font flag being saved under
    // another's name.
    EXPECT_EQ(made.Italic, 0);

    // An arc's defaults go to its own section: lines get them, nodes keep theirs.
    sink_.Answer({IDYES, IDOK});
    Select({arc}, arc);
    ASSERT_TRUE(table_.Execute(kCmdSaveObjectDefaults));
    const ObjectRecord line = MakeDefaultObjectRecord(kObjectTypeArc);
    EXPECT_EQ(line.LineColor, 0x00FF00);
    EXPECT_EQ(line.FillKind, 1);
    EXPECT_EQ(line.StartArcEnd, (ArcEnd{4, 5, 6, 0x111111, 0x222222, 2, 1}));
    EXPECT_EQ(line.EndArcEnd, (ArcEnd{7, 8, 9, 0x333333, 0x444444, 3, 2}));
    // The arc was saved with FillKind 1 after the node's 2. If both types shared one section, the
    // node would now come out with 1.
    EXPECT_EQ(MakeDefaultObjectRecord(kObjectTypeNode).FillKind, 2);
    EXPECT_EQ(MakeDefaultObjectRecord(kObjectTypeNode).LineWidth, 6);
    // The defaults are kept outside the document, so saving them must not make the program ask to
    // save the document.
    EXPECT_FALSE(App().Doc().IsModified());
}

TEST_F(FormatCommandsTest, SavedTextDefaultsAreWhatTheNextTextsAreMadeWith) {
    const int node = AddNode({200, 150});
    ObjectRecord& n = Rec(node);
    n.TextMargins = {1, 2, 3, 4};
    n.AlignH = 2;
    n.AlignV = 0;
    n.LineSpacing = -7;
    n.TextDirection = 1;
    n.TextColor = 0x0A0B0C;
    // Here -1 is expected back as -1, unlike the object's line colour, where -1 leaves the saved
    // value as it was.
    n.TextRectFillColor = -1;
    n.TextRectLineStyle = 5;
    n.TextRectShadowOffset = {8, -8};
    Select({node}, node);
    sink_.Answer({IDYES, IDOK});
    ASSERT_TRUE(table_.Execute(kCmdSaveTextDefaults));
    const ObjectRecord made = MakeDefaultObjectRecord(kObjectTypeNode);
    EXPECT_EQ(made.TextMargins, (std::array<std::int32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(made.AlignH, 2);
    EXPECT_EQ(made.AlignV, 0);
    EXPECT_EQ(made.LineSpacing, -7);
    EXPECT_EQ(made.TextDirection, 1);
    EXPECT_EQ(made.TextColor, 0x0A0B0C);
    EXPECT_EQ(made.TextRectFillColor, -1);
    EXPECT_EQ(made.TextRectLineStyle, 5);
    EXPECT_EQ(made.TextRectShadowOffset, (Point{8, -8}));
}

// The focused object is the source and the other selected objects are possible targets. The
// selection deliberately mixes a plain node, an image node and a line, so one run shows both what
// is copied and what is passed over.
TEST_F(FormatCommandsTest, AllButTheTextReachesOnlyTheNodesEachAttributeFits) {
    const int source = AddNode({200, 150}, {70, 30}, 5);
    const int target = AddNode({500, 300}, {40, 40});
    const int image = AddNode({500, 500}, {40, 40});
    const int line = AddArc({100, 400}, {300, 420});
    Rec(source).FillKind = 1;
    Rec(source).FillColor = 0x0000FF;
    Rec(source).LineWidth = 5;
    Rec(source).Angle = 0.5;
    Rec(source).Link = "http://example.com/";
    Rec(source).Text = "source";
    Rec(target).Text = "target";
    Rec(image).NodeKind = 1;
    // These are copies, not references: they keep the state before the command, while Rec gives
    // the state after it.
    const ObjectRecord imageBefore = Rec(image);
    const ObjectRecord lineBefore = Rec(line);
    const int targetId = Rec(target).ObjectId;

    Select({source, target, image, line}, source);
    ASSERT_TRUE(table_.Execute(kCmdApplyAllButText));
    const ObjectRecord& t = Rec(target);
    EXPECT_EQ(t.NodeKind, 5);
    EXPECT_EQ(t.HalfSize, (Point{70, 30}));
    EXPECT_EQ(t.FillKind, 1);
    EXPECT_EQ(t.FillColor, 0x0000FF);
    EXPECT_EQ(t.LineWidth, 5);
    EXPECT_DOUBLE_EQ(t.Angle, 0.5);
    EXPECT_EQ(t.Link, "http://example.com/");
    // Its own: id, place, text.
    EXPECT_EQ(t.ObjectId, targetId);
    EXPECT_EQ(t.Centre, (Point{500, 300}));
    EXPECT_EQ(t.Text, "target");
    // Image nodes and lines are no targets; the selection is as it was.
    EXPECT_EQ(Rec(image).FillColor, imageBefore.FillColor);
    EXPECT_EQ(Rec(image).NodeKind, 1);
    EXPECT_EQ(Rec(line).LineWidth, lineBefore.LineWidth);
    EXPECT_TRUE(IsSelected(image));
    EXPECT_TRUE(IsSelected(line));
    // Objects added through the fixture leave nothing to undo, so the step found here was taken by
    // the copy command.
    EXPECT_TRUE(Core().CanUndo());

    // From a focused line, a node takes the attributes every object has (the line, the text
    // attributes) but not the line's type, shape or ends.
    Rec(line).LineColor = 0x00FF00;
    Rec(line).FontSize = 30;
    // Taken after the first copy, so the node now has kind 5 and half size 70 by 30; these must
    // survive a copy from a line, which has no such attributes to give.
    const ObjectRecord nodeBefore = Rec(target);
    Select({line, target}, line);
    ASSERT_TRUE(table_.Execute(kCmdApplyAllButText));
    EXPECT_TRUE(Rec(target).IsNode());
    EXPECT_EQ(Rec(target).NodeKind, nodeBefore.NodeKind);
    EXPECT_EQ(Rec(target).HalfSize, nodeBefore.HalfSize);
    EXPECT_EQ(Rec(target).FillKind, nodeBefore.FillKind);
    EXPECT_EQ(Rec(target).LineColor, 0x00FF00);
    EXPECT_EQ(Rec(target).FontSize, 30);
}

// Runs one command per case on the same pair of nodes. Exactly one flag is true in each case, so
// the test fails both when a command misses its own attribute and when it carries another's as
// well.
TEST_F(FormatCommandsTest, EachPartialCopyCarriesItsOwnAttributes) {
    const int source = AddNode({200, 150}, {50, 40}, 5);
    const int target = AddNode({500, 300});
    Rec(source).FillColor = 0x0000FF;
    Rec(source).LineColor = 0x00FF00;
    Rec(source).FontSize = 33;
    struct Case {
        int command;
        bool kind, fill, line, font;
    };
    for (const Case c : {Case{kCmdApplyKind, true, false, false, false}, Case{kCmdApplyFill, false, true, false, false},
                         Case{kCmdApplyLine, false, false, true, false},
                         Case{kCmdApplyTextAttributes, false, false, false, true}}) {
        // The earlier cases leave their copied values behind, so the target is put back each time
        // to values that differ from the source's: kind 2 against 5, font size 9 against 33.
        Rec(target).NodeKind = 2;
        Rec(target).FillColor = 1;
        Rec(target).LineColor = 1;
        Rec(target).FontSize = 9;
        Select({source, target}, source);
        ASSERT_TRUE(table_.Execute(c.command)) << c.command;
        // Compares two truth values: the kind must equal the source's 5 exactly when the case says
        // so, and must differ from it otherwise.
        EXPECT_EQ(Rec(target).NodeKind == 5, c.kind) << c.command;
        EXPECT_EQ(Rec(target).FillColor == 0x0000FF, c.fill) << c.command;
        EXPECT_EQ(Rec(target).LineColor == 0x00FF00, c.line) << c.command;
        EXPECT_EQ(Rec(target).FontSize == 33, c.font) << c.command;
    }
}

// The steps build on one another and the angle wraps at a full turn. From 0, the 270 command gives
// one quarter (0 - 3 + 4), the 180 command then gives 3 quarters, and the 90 command takes one off
// and leaves 2. The zero command sets 0 whatever the angle was.
TEST_F(FormatCommandsTest, FixedTurnsAddToTheAngleAndNoTurnLevelsStraightLines) {
    const int node = AddNode({400, 300});
    const int level = AddArc({100, 100}, {200, 140}, -1, -1, 1);
    const int steep = AddArc({300, 500}, {303, 560}, -1, -1, 1);
    constexpr double kQuarter = 1.5707963267;
    struct Step {
        int command;
        double angle;
    };
    Select({node}, node);
    for (const Step s : {Step{kCmdRotate270, kQuarter}, Step{kCmdRotate180, 3 * kQuarter}, Step{kCmdRotate90, 2 * kQuarter},
                         Step{kCmdRotateZero, 0.0}}) {
        ASSERT_TRUE(table_.Execute(s.command)) << s.command;
        EXPECT_NEAR(Rec(node).Angle, s.angle, 1e-6) << s.command;
    }
    // In text mode the separated text turns instead.
    Core().Canvas().TextMode = true;
    // The node's own angle is 0 from the last step, so the half turn must appear in TextRectAngle
    // while Angle stays at 0.
    ASSERT_TRUE(table_.Execute(kCmdRotate180));
    EXPECT_NEAR(Rec(node).TextRectAngle, 2 * kQuarter, 1e-6);
    EXPECT_DOUBLE_EQ(Rec(node).Angle, 0.0);
    // Without this the next command would go on acting on the text instead of the lines.
    Core().Canvas().TextMode = false;

    Select({level, steep}, level);
    ASSERT_TRUE(table_.Execute(kCmdRotateZero));
    // Both ends move to the middle height, (100 + 140) / 2 = 120, and keep their x, so the line
    // turns level about its centre.
    EXPECT_EQ(Rec(level).StartPoint, (Point{100, 120}));
    EXPECT_EQ(Rec(level).EndPoint, (Point{200, 120}));
    // Ends 3 apart across: left as it is.
    EXPECT_EQ(Rec(steep).StartPoint, (Point{300, 500}));
    EXPECT_EQ(Rec(steep).EndPoint, (Point{303, 560}));
}

// The three nodes cover the cases the text commands tell apart: a text inside its node, a text
// separated into its own rectangle, and no text. The steps run one after another on the same
// nodes, so each starts from what the last one left.
TEST_F(FormatCommandsTest, TextPlacementSeparationAndFixing) {
    const int a = AddNode({200, 150});
    const int b = AddNode({500, 300});
    const int bare = AddNode({300, 450});
    Rec(a).Text = "a";
    Rec(b).Text = "b";
    Rec(b).TextSeparated = 1;
    Rec(b).TextRect = {0, 0, 40, 20};
    Select({a, b, bare}, a);

    ASSERT_TRUE(table_.Execute(kCmdTextLeftTop));
    EXPECT_EQ(Rec(a).AlignH, 0);
    EXPECT_EQ(Rec(a).AlignV, 0);
    EXPECT_NE(Rec(bare).AlignH, 0);  // no text: not touched

    // Both nodes get a fill first, so that its removal from one and its survival on the other can
    // be seen.
    Rec(a).FillKind = 3;
    Rec(b).FillKind = 3;
    ASSERT_TRUE(table_.Execute(kCmdTextOnly));
    EXPECT_EQ(Rec(a).FillKind, 0);
    EXPECT_EQ(Rec(a).LineColor, -1);
    EXPECT_EQ(Rec(b).FillKind, 3);  // a separated text loses its rectangle's fill and frame
    EXPECT_EQ(Rec(b).TextRectFillColor, -1);
    EXPECT_EQ(Rec(b).TextRectLineColor, -1);

    ASSERT_TRUE(table_.Execute(kCmdTextCentre));
    // The rectangle keeps its size of 40 by 20 and is centred on the node at (500, 300): 500 - 20
    // = 480 to 520 across, 300 - 10 = 290 to 310 down.
    EXPECT_EQ(Rec(b).TextRect, (Rect{480, 290, 520, 310}));

    ASSERT_TRUE(table_.Execute(kCmdTextSeparate));
    // Each node with a text changes its own flag, so the two swap states instead of both taking
    // the focused one's. The mark checked below follows the focused node a.
    EXPECT_EQ(Rec(a).TextSeparated, 1);
    EXPECT_EQ(Rec(b).TextSeparated, 0);
    EXPECT_EQ(Rec(bare).TextSeparated, 0);
    EXPECT_EQ(table_.Checked(kCmdTextSeparate), true);

    // Fixing changes the focused object only, and takes no undo step.
    const int stepsBefore = Core().Undo().UndoCount();
    ASSERT_TRUE(table_.Execute(kCmdFixed));
    EXPECT_EQ(Rec(a).Locked, 1);
    EXPECT_EQ(Rec(b).Locked, 0);
    EXPECT_EQ(Core().Undo().UndoCount(), stepsBefore);
    EXPECT_TRUE(App().Doc().IsModified());

    // Centring with no separated text in the selection takes no undo step.
    Select({bare}, bare);
    const int before = Core().Undo().UndoCount();
    // The command still counts as run and returns true; only the undo count shows that it had
    // nothing to do.
    EXPECT_TRUE(table_.Execute(kCmdTextCentre));
    EXPECT_EQ(Core().Undo().UndoCount(), before);
}

TEST_F(FormatCommandsTest, FittingIntoThePageMovesWhatReachesOutAndSaysHowMany) {
    Header().PageCount = 2;
    const int out = AddNode({100, 150}, {50, 40});
    // With a half width of 50 the left edge lies at 10 - 50 = -40. The centre is written straight
    // into the record so that the starting position is exactly this one.
    Rec(out).Centre = {10, 150};  // reaches out on the left
    const int inside = AddNode({400, 300});
    const int line = AddArc({100, 100}, {200, 100});
    // Page numbers count from 0, so this puts the line on the second page, out of reach of a run
    // that covers the current page only.
    Rec(line).Page = 1;
    Rec(line).StartPoint = {-30, 100};
    const Point insideBefore = Rec(inside).Centre;

    sink_.Answer(IDCANCEL);
    ASSERT_TRUE(table_.Execute(kCmdFitObjectsIntoPage));
    // Cancelling the question leaves the position alone and takes no undo step, although Execute
    // returns true.
    EXPECT_EQ(Rec(out).Centre, (Point{10, 150}));
    EXPECT_FALSE(Core().CanUndo());

    sink_.Answer({IDNO, IDOK});  // the current page only
    ASSERT_TRUE(table_.Execute(kCmdFitObjectsIntoPage));
    // A centre at 50 or more puts the left edge at 0 or more; y was already inside the page and
    // must not change.
    EXPECT_GE(Rec(out).Centre.x, 50);
    EXPECT_EQ(Rec(out).Centre.y, 150);
    EXPECT_EQ(Rec(inside).Centre, insideBefore);
    EXPECT_EQ(Rec(line).StartPoint, (Point{-30, 100}));
    ASSERT_EQ(sink_.count(), 3u);  // the cancelled question, this one and its result
    // The message counts the moved nodes and the moved lines separately: one node here, and no
    // line because the line is on the other page.
    EXPECT_EQ(sink_.last().text, std::string("ノード 1個、アーク 0個の位置を\n") + MessageText(30037));

    sink_.Answer({IDYES, IDOK});  // every page
    ASSERT_TRUE(table_.Execute(kCmdFitObjectsIntoPage));
    // The line is moved as a whole: its start goes from -30 to 0, so its end goes by the same 30
    // from 200 to 230 and the length stays the same.
    EXPECT_EQ(Rec(line).StartPoint, (Point{0, 100}));
    EXPECT_EQ(Rec(line).EndPoint, (Point{230, 100}));
    // The node was brought in by the run before, so it is not counted again.
    EXPECT_EQ(sink_.last().text, std::string("ノード 0個、アーク 1個の位置を\n") + MessageText(30037));

    sink_.Answer({IDYES, IDOK});
    ASSERT_TRUE(table_.Execute(kCmdFitObjectsIntoPage));
    // Now that everything fits, a different message is shown in place of the counts.
    EXPECT_TRUE(sink_.ShowedId(30034));
}

}  // namespace
}  // namespace tessaro::frame
