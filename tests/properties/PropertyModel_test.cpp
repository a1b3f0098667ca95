// The property model: which set the pane shows for the focus, the write-back through one edit
// transaction, the view rows and the arc end rows.
#include <gtest/gtest.h>

#include <optional>

#include "app/NameTables.h"
#include "diagram/ArcKinds.h"
#include "platform/Profile.h"
#include "platform/ShiftJis.h"
#include "platform/UserDataFolder.h"
#include "properties/PropertyModel.h"
#include "view/EditorFixture.h"
#include "view/FakeInPlaceEditor.h"
#include "view/InPlaceTextEditor.h"
#include "view/ObjectTextEditing.h"
#include "view/MouseFixture.h"
#include "view/TableEditing.h"
#include "view/ViewFixtures.h"

namespace tessaro {
namespace {

using test::AddArc;
using test::AddNode;

// Runs a PropertyModel on the editor fixture's core without any window. Tests write straight into
// Header() and Doc(), which sends the model no notice, so they can put the document into a state
// the pane has not heard of and then see what a commit makes of it.
class PropertyModelTest : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        UserDataFolder::SetRootForTesting((dir_ / "data").string());
        model_ = std::make_unique<PropertyModel>(Core());
    }
    void TearDown() override {
        // The model was built on Core(), so it goes before the base fixture takes the core down.
        model_.reset();
        // The root is set through a static call and outlives this object, so it is reset here for
        // the tests that follow.
        UserDataFolder::SetRootForTesting({});
        EditorFixture::TearDown();
    }

    PropertyModel& Model() { return *model_; }
    int UndoSteps() { return static_cast<int>(Core().Undo().UndoCount()); }

    // Selects and focuses the object, as the canvas does, and lets the pane follow.
    void Focus(int index, int part = -1) {
        // Clears the selection first so that exactly one object is selected afterwards. A test
        // that wants more calls Select() after Focus(), since the other order would lose the extra
        // objects.
        for (auto& w : Core().Work()) w.Selected = 0;
        Core().Work()[static_cast<std::size_t>(index)].Selected = 1;
        Header().FocusedObject = index;
        Header().FocusedPart = part;
        Core().ShowPropertiesFor(1);
        // This class does not put the model into the application's pane slot, so the model is told
        // directly as well as the core.
        Model().ShowPropertiesFor(1);
    }
    // Adds an object to the selection while the focus, and so the object the pane shows, stays
    // where it is.
    void Select(int index) { Core().Work()[static_cast<std::size_t>(index)].Selected = 1; }

    // Fills in only the number. Rows that read the text or the index, such as arcend.kind and
    // arcend.framestyle, need a PropertyInput of their own.
    PropertyModel::CommitResult CommitNumber(const std::string& row, std::int64_t v) {
        PropertyInput in;
        in.number = v;
        return Model().Commit(row, in);
    }
    // A missing row fails the test but returns an empty static row, so the caller can still read a
    // field without a null pointer. Look the row up again after every change, because the
    // reference points at what the model holds at that moment.
    const PropertyRow& Row(const std::string& name) {
        const PropertyRow* r = Model().FindRow(name);
        EXPECT_NE(r, nullptr) << name;
        static PropertyRow none;
        return r ? *r : none;
    }

    // Makes an arc whose ends are joined to no node, running from (100, 100) to (400, 200). A test
    // that needs a joined end sets the object id and connection itself.
    int Arc(int page = 0) {
        const int i = AddArc(Doc(), page, -1, -1);
        ObjectRecord& r = Doc().ObjectArray[static_cast<std::size_t>(i)];
        r.StartPoint = {100, 100};
        r.EndPoint = {400, 200};
        SetArcKindDefaults(r);
        return i;
    }

    std::unique_ptr<PropertyModel> model_;
};

// Asking for 1 means "follow the header's focus", 0 empties the pane, and kFocusedTableBase + n
// names a table directly. On an arc, parts 0 and 9 are its start and end and open the arc end set,
// while part 3 stays with the arc set.
TEST_F(PropertyModelTest, TheSetFollowsTheFocus) {
    const int node = AddNode(Doc(), 0, 2, {200, 200}, {50, 40}, 0xFF);
    const int arc = Arc();
    // With one table, kFocusedTableBase is the only valid table index and kFocusedTableBase + 5
    // lies past the last one.
    Header().TableCount = 1;
    // The first three fields are the input and the last three the expected result. A missing table
    // gives different results by route: asked for directly it leaves the pane empty, but found
    // through the focus it falls back to the view.
    struct Case {
        int what;
        int focused;
        int part;
        int set;
        int index;
        const char* caption;
    } cases[] = {
        {0, node, -1, kPropertySetNone, -1, "プロパティ"},
        {1, -1, -1, kPropertySetView, -1, "プロパティ[ビュー]"},
        {1, node, -1, kPropertySetNode, node, "プロパティ[ノード]"},
        {1, arc, 3, kPropertySetArc, arc, "プロパティ[アーク]"},
        {1, arc, 0, kPropertySetArcEnd, arc, "プロパティ[アーク終端]"},
        {1, arc, 9, kPropertySetArcEnd, arc, "プロパティ[アーク終端]"},
        {kFocusedTableBase, -1, -1, kPropertySetTable, kFocusedTableBase, "プロパティ[表]"},
        // A focused table shows the table set, never an object record past the objects.
        {1, kFocusedTableBase, -1, kPropertySetTable, kFocusedTableBase, "プロパティ[表]"},
        // A focus on nothing that exists shows the view.
        {1, kFocusedTableBase + 5, -1, kPropertySetView, -1, "プロパティ[ビュー]"},
        {1, 50, -1, kPropertySetView, -1, "プロパティ[ビュー]"},
        {kFocusedTableBase + 5, -1, -1, kPropertySetNone, -1, "プロパティ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.what) + " / " + std::to_string(c.focused) + " / " + std::to_string(c.part));
        // The focus has to be in the header before the call, because an argument of 1 carries no
        // object of its own.
        Header().FocusedObject = c.focused;
        Header().FocusedPart = c.part;
        Model().ShowPropertiesFor(c.what);
        EXPECT_EQ(Model().SetType(), c.set);
        EXPECT_EQ(Model().CurrentIndex(), c.index);
        EXPECT_EQ(Model().Caption(), c.caption);
    }
}

// The range is read from the engine when it is asked for. The fields are set here without any
// notice, and the model still reports columns 1 to 3 and rows 0 to 2, both ends included, then
// nothing once the engine clears it.
TEST_F(PropertyModelTest, TheCellRangeIsTheOneTheTableEngineSelected) {
    EXPECT_FALSE(Model().SelectedCellRange().IsSet());
    CTableSub& engine = TableEngine(Core());
    engine.RangeTable = 0;
    engine.RangeFirstColumn = 1;
    engine.RangeLastColumn = 3;
    engine.RangeFirstRow = 0;
    engine.RangeLastRow = 2;
    const CellRange r = Model().SelectedCellRange();
    ASSERT_TRUE(r.IsSet());
    EXPECT_EQ(r.firstColumn, 1);
    EXPECT_EQ(r.lastColumn, 3);
    EXPECT_EQ(r.lastRow, 2);
    engine.ClearRange();
    EXPECT_FALSE(Model().SelectedCellRange().IsSet());
}

TEST_F(PropertyModelTest, TheRowsFollowTheDocumentAfterEveryChange) {
    const int node = AddNode(Doc(), 0, 2, {200, 200}, {50, 40}, 0xFF);
    Focus(node);
    ASSERT_EQ(Model().SetType(), kPropertySetNode);
    EXPECT_EQ(Row("object.fill").number, 0xFF);
    {
        // The inner block ends the transaction before the row is read. The model learns of the new
        // colour from that end, as nothing here calls it.
        EditTransaction tx(Core());
        Doc().ObjectArray[static_cast<std::size_t>(node)].FillColor = 0x00FF00;
    }
    EXPECT_EQ(Row("object.fill").number, 0x00FF00);
    // Dropping the selection drops the focus too, so the pane moves on to the page with no call to
    // the model.
    Core().DeselectAll();
    EXPECT_EQ(Model().SetType(), kPropertySetView);
}

TEST_F(PropertyModelTest, ACommitTakesOneUndoStepEvenWhenNothingChanges) {
    const int node = AddNode(Doc(), 0, 2, {200, 200}, {50, 40}, 0xFF);
    Focus(node);
    // Starts from fill kind 0 so that the check further down can see the commit of a new colour
    // switch it to 1.
    Doc().ObjectArray[static_cast<std::size_t>(node)].FillKind = 0;
    // Adding the node may have marked the document, so the flag is cleared to let the next check
    // judge the commit alone.
    App().Doc().SetModifiedFlag(false);
    const int steps = UndoSteps();
    // 0xFF is the colour the node already has. The undo step is taken all the same, but the result
    // is Unchanged and the document stays unmodified.
    EXPECT_EQ(CommitNumber("object.fill", 0xFF), PropertyModel::CommitResult::Unchanged);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_FALSE(App().Doc().IsModified());

    EXPECT_EQ(CommitNumber("object.fill", 0x123456), PropertyModel::CommitResult::Changed);
    EXPECT_EQ(UndoSteps(), steps + 2);
    EXPECT_TRUE(App().Doc().IsModified());
    EXPECT_EQ(Object(node).FillColor, 0x123456);
    EXPECT_EQ(Object(node).FillKind, 1);  // a chosen colour is seen
    // One undo takes back the second commit, colour 0x123456, and lands on 0xFF.
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Object(node).FillColor, 0xFF);
}

// Four nodes cover the cases: a has the focus, b is only selected, idle is not selected, and away
// is selected but lies on another page. The colour must reach a and b and leave the other two at
// 0xFF.
TEST_F(PropertyModelTest, AFillColourReachesTheSelectedObjectsOfThePageOnly) {
    const int a = AddNode(Doc(), 0, 2, {200, 200}, {50, 40}, 0xFF);
    const int b = AddNode(Doc(), 0, 3, {400, 200}, {50, 40}, 0xFF);
    const int idle = AddNode(Doc(), 0, 3, {400, 400}, {50, 40}, 0xFF);
    // The second page has to exist before a node is put on it.
    Header().PageCount = 2;
    const int away = AddNode(Doc(), 1, 3, {400, 200}, {50, 40}, 0xFF);
    Doc().ObjectArray[static_cast<std::size_t>(b)].FillKind = 0;
    Focus(a);
    Select(b);
    // The selected flag alone is not enough to be written to; the object must also be on the page
    // in view.
    Select(away);
    CommitNumber("object.fill", 0x0000FF);
    EXPECT_EQ(Object(a).FillColor, 0x0000FF);
    EXPECT_EQ(Object(b).FillColor, 0x0000FF);
    EXPECT_EQ(Object(b).FillKind, 0);  // only the pane's object is switched to a solid fill
    EXPECT_EQ(Object(idle).FillColor, 0xFF);
    EXPECT_EQ(Object(away).FillColor, 0xFF);
}

// The pane remembers an index, and that index can come to mean another object. A commit has to
// notice this by itself, since no notice may have arrived.
TEST_F(PropertyModelTest, AStaleIndexIsNeverWrittenThrough) {
    const int node = AddNode(Doc(), 0, 2, {200, 200}, {50, 40}, 0xFF);
    Focus(node);
    const int steps = UndoSteps();
    // The object went behind the pane's back (no notice), and an arc took its slot.
    Header().ObjectCount = 0;
    // With the object count back at 0 the arc is added at the node's old index. The index is in
    // range again, so a bounds check alone would not tell the two apart.
    const int arc = Arc();
    ASSERT_EQ(arc, node);
    EXPECT_EQ(CommitNumber("object.fill", 0x0000FF), PropertyModel::CommitResult::Ignored);
    // The commit is turned away before an undo step is taken, so an ignored value leaves no trace
    // in the undo list.
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_NE(Object(arc).FillColor, 0x0000FF);
    // The pane shows the focus again.
    EXPECT_EQ(Model().SetType(), kPropertySetArc);
}

// ---- the pane and the canvas ----------------------------------------------------------------

// The model where the canvas reaches the pane, as the window puts itself there.
class PaneFollowsTheCanvasTest : public test::MouseFixture {
protected:
    // Passes the application's calls on to the model. It does not own the model, and the pointer
    // must be set before the pane is put into its slot.
    struct Pane : PropertyPane {
        PropertyModel* model = nullptr;
        void ShowPropertiesFor(int what) override { model->ShowPropertiesFor(what); }
    };
    void SetUp() override {
        MouseFixture::SetUp();
        model_ = std::make_unique<PropertyModel>(Core());
        pane_.model = model_.get();
        slot_ = std::make_unique<WindowSlot<PropertyPane>>(App().ThePropertiesPane, &pane_);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the slot goes first so that no call from the canvas can reach a
        // pane whose model is gone, and the fixture that owns the application goes last.
        slot_.reset();
        model_.reset();
        MouseFixture::TearDown();
    }
    // Looks for a view row as well as the caption, so a pane with the right title over old rows
    // would fail.
    void ExpectThePage() {
        EXPECT_EQ(model_->SetType(), kPropertySetView);
        EXPECT_EQ(model_->Caption(), "プロパティ[ビュー]");
        EXPECT_NE(model_->FindRow("view.width"), nullptr);
    }

    Pane pane_;
    std::unique_ptr<PropertyModel> model_;
    // Keeps pane_ in the application's slot for as long as it exists, so it must not outlive
    // pane_.
    std::unique_ptr<WindowSlot<PropertyPane>> slot_;
};

// Each block first brings the pane to some other state and asserts it, so that arriving at the
// page is a real change and not a leftover of the block before.
TEST_F(PaneFollowsTheCanvasTest, WithNothingFocusedThePaneShowsThePage) {
    AddNode({200, 200});
    Click({200, 200});
    ASSERT_EQ(model_->SetType(), kPropertySetNode);
    {
        SCOPED_TRACE("a click on the empty page");
        Click({600, 450});
        ExpectThePage();
    }
    {
        SCOPED_TRACE("a press in an insert mode");
        Click({200, 200});
        ASSERT_EQ(model_->SetType(), kPropertySetNode);
        Core().SetInsertKind(31);
        // The check sits between press and release: the press alone must already drop the node
        // from the pane, before anything is inserted.
        Press({600, 450});
        ExpectThePage();
        Release({600, 450});
        // Leaves the insert mode, so that the click at the start of the next block selects the
        // node again.
        Core().CancelMode();
    }
    {
        SCOPED_TRACE("a new document after a node was shown");
        Click({200, 200});
        ASSERT_EQ(model_->SetType(), kPropertySetNode);
        App().Doc().OnNewDocument();
        // The document is replaced first and the core told afterwards, so what the pane then shows
        // is the new document.
        Core().OnDocumentLoaded(false);
        ExpectThePage();
    }
    {
        SCOPED_TRACE("an empty pane when the document changes");
        model_->ShowPropertiesFor(0);
        ASSERT_EQ(model_->Caption(), "プロパティ");
        // Only a change notice is sent here. It is enough to bring an empty pane back to the page.
        App().Changes.Notify(DocumentChange{kChangeView, 0, nullptr});
        ExpectThePage();
    }
}

// ---- view ------------------------------------------------------------------------------------

TEST_F(PropertyModelTest, ViewRowsShowThePage) {
    Header().CurrentPage = 0;
    Model().ShowPropertiesFor(1);
    ASSERT_EQ(Model().SetType(), kPropertySetView);
    // The page is stored counting from 0 and shown counting from 1, so page 0 reads "1".
    EXPECT_EQ(Row("view.page").text, "1");
    EXPECT_EQ(Row("view.page").kind, PropertyKind::ReadOnlyText);
    EXPECT_EQ(Row("view.width").number, Header().PageWidth);
    // The automatic label names the choice that a commit of -1 makes: a gradation for the
    // background, no line for the frame.
    EXPECT_EQ(Row("view.back").automaticLabel, "グラデーション");
    EXPECT_EQ(Row("view.frame").automaticLabel, "枠線なし");
}

// Sizes are held between 500 and 5,000: 300 becomes 500, 9,000 becomes 5,000, 777 stays, and -5
// becomes 500.
TEST_F(PropertyModelTest, ThePageSizeIsClampedAndNeverCutsOffContent) {
    Model().ShowPropertiesFor(1);
    struct Case {
        const char* row;
        std::int64_t typed;
        int stored;
    } cases[] = {{"view.width", 300, 500}, {"view.width", 9000, 5000}, {"view.height", 777, 777}, {"view.height", -5, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.typed));
        CommitNumber(c.row, c.typed);
        EXPECT_EQ(std::string(c.row) == "view.width" ? Header().PageWidth : Header().PageHeight, c.stored);
        // The row shows what was stored, not what was typed.
        EXPECT_EQ(Row(c.row).number, c.stored);
    }

    // Content reaching x = 2,400 at zoom 2.0: a width of 800 stores 1,200.
    Core().Canvas().SetZoom(2.0f);
    Header().TableCount = 1;
    // The table's right edge is 1,200 in document units, which is 2,400 on the screen at zoom 2.0.
    // The typed 800 is within the allowed range, so only the content raises it, and the result of
    // 1,200 shows that the limit is not multiplied by the zoom.
    Doc().TableArray[0].Rect = {100, 100, 1200, 300};
    CommitNumber("view.width", 800);
    EXPECT_EQ(Header().PageWidth, 1200);
    EXPECT_TRUE(App().Doc().IsModified());
}

TEST_F(PropertyModelTest, BackgroundAndFrameColours) {
    std::vector<GradationRequest> asked;
    std::optional<Gradation> answer;
    // Stands in for the gradation dialog: it records each request and returns whatever answer
    // holds at that moment. An empty answer counts as a cancelled dialog.
    Model().RunGradationDialog = [&](const GradationRequest& r) {
        asked.push_back(r);
        return answer;
    };
    Header().PageColor = 0xFFFFFF;
    Header().PageBackgroundType = 3;
    Header().PageBackgroundColors.fill(0x123456);
    Model().ShowPropertiesFor(1);

    // A plain colour makes the background plain.
    CommitNumber("view.back", 0x00FF00);
    EXPECT_EQ(Header().PageColor, 0x00FF00);
    // Type -1 marks a plain background. Only the type is given up, and the gradation's colours
    // stay in the header.
    EXPECT_EQ(Header().PageBackgroundType, -1);

    // "グラデーション" opens the editor on the page background; cancelling changes nothing.
    CommitNumber("view.back", -1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].forPage);
    EXPECT_EQ(asked[0].gradation.Type, -1);
    // The colours from before the plain colour was chosen are still offered, so a user who goes
    // back to a gradation starts from the earlier one.
    EXPECT_EQ(asked[0].gradation.Colors[5], 0x123456);
    EXPECT_FALSE(asked[0].slotFolder.empty());
    EXPECT_EQ(Header().PageColor, 0x00FF00);
    // After a cancel the row has to return to the stored colour too, or the pane would show a
    // choice that was never made.
    EXPECT_EQ(Row("view.back").number, 0x00FF00);

    answer = Gradation{16, 1, {}};
    answer->Colors.fill(0x0000FF);
    CommitNumber("view.back", -1);
    // A gradation is stored as page colour -1 together with the type and the colours from the
    // dialog.
    EXPECT_EQ(Header().PageColor, -1);
    EXPECT_EQ(Header().PageBackgroundType, 16);
    EXPECT_EQ(Header().PageBackgroundColors[16], 0x0000FF);

    // Already a gradation: nothing to do, no editor.
    CommitNumber("view.back", -1);
    // The two requests are the cancelled one and the accepted one. The third commit finds the
    // colour already at -1 and asks nothing.
    EXPECT_EQ(asked.size(), 2u);

    CommitNumber("view.frame", -1);
    EXPECT_EQ(Header().PageFrameColor, -1);
}

// ---- arc ends --------------------------------------------------------------------------------

TEST_F(PropertyModelTest, ArcEndRowsShowTheFocusedEnd) {
    const int node = AddNode(Doc(), 0, 2, {200, 200}, {50, 40}, 0xFF);
    const int arc = Arc();
    ObjectRecord& a = Doc().ObjectArray[static_cast<std::size_t>(arc)];
    // The joined row is built from the node's object id, not its index, with the connection in
    // brackets.
    a.StartObjectId = Object(node).ObjectId;
    a.StartConnection = 3;
    // The record holds values outside the allowed ranges, and the rows show them brought into
    // range: length 0 reads 1, width 150 reads 100, frame width 0 reads 1, and style 45 becomes
    // the last line style. The fill of -1 shows as "no colour".
    a.StartArcEnd = ArcEnd{7, 0, 150, 0xFF, -1, 0, 45};
    Focus(arc, 0);
    EXPECT_EQ(Row("arcend.side").text, "発側");
    EXPECT_EQ(Row("arcend.joined").text, "Node " + std::to_string(Object(node).ObjectId) + "(3)");
    EXPECT_EQ(Row("arcend.kind").text, "四角形");
    EXPECT_EQ(Row("arcend.length").number, 1);
    EXPECT_EQ(Row("arcend.width").number, 100);
    EXPECT_EQ(Row("arcend.framewidth").number, 1);
    EXPECT_EQ(Row("arcend.framestyle").index, kLineStyleCount - 1);
    EXPECT_EQ(Row("arcend.fill").automaticLabel, "内面色なし");

    Focus(arc, 9);
    EXPECT_EQ(Row("arcend.side").text, "着側");
    EXPECT_EQ(Row("arcend.joined").text, "なし");

    // Part 4 is neither end, so the pane shows the arc itself and has no arc end rows.
    Focus(arc, 4);
    EXPECT_EQ(Model().FindRow("arcend.kind"), nullptr);
}

// The focused part picks the end and the selection picks the arcs: with part 0 focused, both arcs
// have their start end written.
TEST_F(PropertyModelTest, ArcEndEditsAreClampedAndReachTheSameEndOfTheSelectedArcs) {
    const int arc = Arc();
    const int other = Arc();
    Focus(arc, 0);
    Select(other);
    struct Case {
        const char* row;
        std::int64_t typed;
        // A pointer to member lets one loop check the same field on both arcs.
        std::int32_t ArcEnd::*field;
        std::int32_t stored;
    } cases[] = {
        {"arcend.framewidth", 0, &ArcEnd::FrameWidth, 1},
        {"arcend.framewidth", 50, &ArcEnd::FrameWidth, 20},
        {"arcend.length", 500, &ArcEnd::Length, 100},
        {"arcend.width", 7, &ArcEnd::Width, 7},
        {"arcend.fill", 0x00FF00, &ArcEnd::FillColor, 0x00FF00},
        {"arcend.frame", -1, &ArcEnd::FrameColor, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.typed));
        CommitNumber(c.row, c.typed);
        EXPECT_EQ(Object(arc).StartArcEnd.*c.field, c.stored);
        EXPECT_EQ(Object(other).StartArcEnd.*c.field, c.stored);
    }
    EXPECT_EQ(Object(other).EndArcEnd, Object(arc).EndArcEnd);  // untouched on both

    // The kind is read from the text; a text that is no kind gives none.
    PropertyInput kind;
    kind.text = "円形";
    // Index 0 goes in next to a text that stands for kind 2. The stored 2 shows that the text
    // decides and the index is not used.
    kind.index = 0;
    Model().Commit("arcend.kind", kind);
    EXPECT_EQ(Object(arc).StartArcEnd.Kind, 2);
    kind.text = "??";
    Model().Commit("arcend.kind", kind);
    // An unknown text is not refused: it overwrites the earlier 2 with 0.
    EXPECT_EQ(Object(arc).StartArcEnd.Kind, 0);
    // The frame style by the index chosen; none chosen gives 0.
    PropertyInput style;
    style.index = 5;
    Model().Commit("arcend.framestyle", style);
    EXPECT_EQ(Object(other).StartArcEnd.FrameStyle, 5);
    style.index = -1;
    Model().Commit("arcend.framestyle", style);
    EXPECT_EQ(Object(arc).StartArcEnd.FrameStyle, 0);
}

// Which end to write is decided by the focused part at the time of the commit, not by what the
// pane last showed. Part 4 names no end, so there is nowhere to store the width.
TEST_F(PropertyModelTest, AnArcEndCommitAfterTheFocusLeftTheEndStoresNothing) {
    const int arc = Arc();
    Focus(arc, 0);
    const ArcEnd before = Object(arc).StartArcEnd;
    Header().FocusedPart = 4;  // a handle, without a notice to the pane
    EXPECT_EQ(CommitNumber("arcend.width", 33), PropertyModel::CommitResult::Ignored);
    EXPECT_EQ(Object(arc).StartArcEnd, before);
}

// ---- buttons and look ------------------------------------------------------------------------

TEST_F(PropertyModelTest, DeletingTheLinkAsksAndTouchesThePaneObjectOnly) {
    const int a = AddNode(Doc(), 0, 2, {200, 200}, {50, 40}, 0xFF);
    const int b = AddNode(Doc(), 0, 2, {400, 200}, {50, 40}, 0xFF);
    Doc().ObjectArray[static_cast<std::size_t>(a)].Link = "https://example.org/";
    Doc().ObjectArray[static_cast<std::size_t>(b)].Link = "https://example.org/b";
    Focus(a);
    Select(b);
    // Sets the reply to the question that DeleteLink asks. With IDNO the link must survive.
    sink_.Answer(IDNO);
    Model().DeleteLink();
    EXPECT_TRUE(Object(a).HasLink());
    sink_.Answer(IDYES);
    Model().DeleteLink();
    EXPECT_FALSE(Object(a).HasLink());
    // Unlike a fill colour, deleting the link does not spread to the other selected objects.
    EXPECT_TRUE(Object(b).HasLink());
    EXPECT_TRUE(sink_.ShowedId(30023));
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_TRUE(Object(a).HasLink());
}

// A value or a button of the pane acts on the document with the open editor's text stored
// first, so the editor's closing never stores over what the pane did.
TEST_F(PropertyModelTest, TheOpenEditorIsStoredBeforeAValueOrAButtonActs) {
    test::FakeInPlaceEditor editor;
    Core().InPlaceEditor = &editor;
    const int node = AddNode(Doc(), 0, 2, {200, 200}, {50, 40}, 0xFF);
    Doc().ObjectArray[static_cast<std::size_t>(node)].Text = "Alpha";
    Focus(node);
    std::string dialogSaw;
    // Stands in for the text dialog: it notes the text it starts from, adds to it, and returns
    // true for an accepted edit.
    Model().EditObjectText = [&] {
        dialogSaw = Object(node).Text;
        Doc().ObjectArray[static_cast<std::size_t>(node)].Text += " more";
        return true;
    };

    // The text button: the dialog starts from the typed text.
    ASSERT_TRUE(BeginInPlaceTextEdit(Core(), node));
    // Setting the text plays the part of typing. It is not in the document until the editor is
    // closed.
    editor.text = "Alpha dlg";
    Model().Press("object.text");
    EXPECT_FALSE(editor.open);
    EXPECT_EQ(dialogSaw, "Alpha dlg");
    // Both parts must be there. Had the editor stored its text after the dialog, " more" would be
    // lost and "Alpha dlg" left.
    EXPECT_EQ(Object(node).Text, "Alpha dlg more");
    EXPECT_EQ(Core().Canvas().EditedObject, -1);

    // A value: the text is stored as one step, the value as the next.
    ASSERT_TRUE(BeginInPlaceTextEdit(Core(), node));
    editor.text = "typed";
    // Counted with the editor already open, so the two steps that follow are the stored text and
    // the fill colour.
    const int steps = UndoSteps();
    EXPECT_EQ(CommitNumber("object.fill", 0x123456), PropertyModel::CommitResult::Changed);
    EXPECT_FALSE(editor.open);
    EXPECT_EQ(Object(node).Text, "typed");
    EXPECT_EQ(Object(node).FillColor, 0x123456);
    EXPECT_EQ(UndoSteps(), steps + 2);

    // A character the document cannot store keeps the editor open, and nothing happens.
    ASSERT_TRUE(BeginInPlaceTextEdit(Core(), node));
    editor.text = "\xF0\x9F\x98\x80";
    // Wiped so that the check below can tell whether the dialog ran again.
    dialogSaw.clear();
    // Storing the text comes first, and its failure stops the commit, so the fill keeps 0x123456
    // from the step before.
    EXPECT_EQ(CommitNumber("object.fill", 0x00FF00), PropertyModel::CommitResult::Ignored);
    Model().Press("object.text");
    EXPECT_TRUE(editor.open);
    EXPECT_EQ(Object(node).FillColor, 0x123456);
    EXPECT_EQ(dialogSaw, "");
    EXPECT_TRUE(sink_.ShowedId(kMsgCharacterNotStorable));
    // A text that can be stored lets the editor close normally before its pointer is taken away.
    editor.text = "ok";
    EXPECT_TRUE(EndInPlaceEdit(Core()));
    // The editor is a local of this test, while the core lives on into TearDown, so the core must
    // not keep the pointer.
    Core().InPlaceEditor = nullptr;
}

TEST(GridColors, AnEmptyValueKeepsTheDefaultAndZeroIsBlack) {
    // Replaces the application's profile with an empty one in memory, so the result depends only
    // on the keys written here.
    SetAppProfile(Profile::InMemory());
    AppProfile().WriteString("Subject", "Col3", "0");
    AppProfile().WriteString("Subject", "Col5", "");
    AppProfile().WriteString("Subject", "Col6", "255");
    const auto c = LoadGridColors();
    // Col0 was never written, so entry 0 shows the built-in default.
    EXPECT_EQ(c[0], 0xFEF3E4u);
    EXPECT_EQ(c[3], 0u);
    // An empty value counts as not set and gives the default 0x000080, whereas the "0" in Col3 is
    // a real colour and gives black.
    EXPECT_EQ(c[5], 0x000080u);
    EXPECT_EQ(c[6], 255u);
    // The profile is shared by the whole program, so a fresh one keeps these colours from reaching
    // later tests.
    SetAppProfile(Profile::InMemory());
}

}  // namespace
}  // namespace tessaro
