// The object rows of the property pane: common rows, text and font, node kinds, arc kinds and
// the text rectangle, each shown from the record and written back through the model.
#include <gtest/gtest.h>

#include <optional>

#include "app/NameTables.h"
#include "diagram/ArcKinds.h"
#include "platform/ShiftJis.h"
#include "platform/UserDataFolder.h"
#include "properties/PropertyModel.h"
#include "properties/PropertySets.h"
#include "view/EditorFixture.h"
#include "view/TableEditing.h"
#include "view/ViewFixtures.h"

namespace tessaro {
namespace {

using test::AddArc;
using test::AddNode;
using R = PropertyModel::CommitResult;

// Drives a property model over the fixture's document. A test sets fields in a record, focuses it,
// reads rows by name, commits input and then checks the record again.
class ObjectRowsTest : public test::EditorFixture {
protected:
    // The base goes first, because dir_ and Core() are taken from it. The data root is moved
    // before the model is built, so the model can't start on the user's real folder.
    void SetUp() override {
        EditorFixture::SetUp();
        UserDataFolder::SetRootForTesting((dir_ / "data").string());
        model_ = std::make_unique<PropertyModel>(Core());
    }
    // The model is built on Core(), so it has to go before the base takes the editor down.
    void TearDown() override {
        model_.reset();
        UserDataFolder::SetRootForTesting({});
        EditorFixture::TearDown();
    }
    PropertyModel& Model() { return *model_; }
    // A reference into the document's array, so a test can plant a raw value, even one outside the
    // range a row would accept.
    ObjectRecord& Rec(int i) { return Doc().ObjectArray[static_cast<std::size_t>(i)]; }

    // Makes one object both the focus and the whole selection. It clears the other Selected flags,
    // so a test with several objects must mark the rest after this call.
    void Focus(int index) {
        for (auto& w : Core().Work()) w.Selected = 0;
        Core().Work()[static_cast<std::size_t>(index)].Selected = 1;
        Header().FocusedObject = index;
        // -1 means that no part of the object has the focus. A test for the arc end rows sets a
        // part afterwards and shows the properties again.
        Header().FocusedPart = -1;
        Core().ShowPropertiesFor(1);
        Model().ShowPropertiesFor(1);
    }
    int Node(int kind = 2) { return AddNode(Doc(), 0, kind, {300, 300}, {50, 40}, 0xFF); }
    // The arc hangs on no node (-1, -1), so its ends are set by hand. The kind must be in the
    // record before SetArcKindDefaults, which gets nothing but the record.
    int Arc(int kind) {
        const int i = AddArc(Doc(), 0, -1, -1);
        ObjectRecord& r = Rec(i);
        r.StartPoint = {100, 100};
        r.EndPoint = {400, 200};
        r.ArcKind = kind;
        SetArcKindDefaults(r);
        return i;
    }
    const PropertyRow* Find(const std::string& name) { return Model().FindRow(name); }
    // A missing row fails the test but yields an empty row, so the remaining checks run without a
    // null pointer. The tests look a row up again after a commit, since a commit can change which
    // rows there are.
    const PropertyRow& Row(const std::string& name) {
        const PropertyRow* r = Find(name);
        EXPECT_NE(r, nullptr) << name;
        static PropertyRow none;
        return r ? *r : none;
    }
    // Fills just the number and leaves index and text at their defaults. Text and Index below do
    // the same with their own field.
    R Number(const std::string& row, std::int64_t v) {
        PropertyInput in;
        in.number = v;
        return Model().Commit(row, in);
    }
    R Text(const std::string& row, const std::string& text) {
        PropertyInput in;
        in.text = text;
        return Model().Commit(row, in);
    }
    R Index(const std::string& row, int index) {
        PropertyInput in;
        in.index = index;
        return Model().Commit(row, in);
    }
    // Labels of the visible rows of the object group.
    std::vector<std::string> VisibleObjectLabels() {
        std::vector<std::string> out;
        for (const PropertyGroup& g : Model().Groups())
            if (g.name == "object")
                for (const PropertyRow& r : g.rows)
                    if (r.visible) out.push_back(r.label);
        return out;
    }
    // Looks for a visible row by its label, whereas Find goes by the internal name and also
    // returns hidden rows.
    bool Shows(const std::string& label) {
        for (const std::string& l : VisibleObjectLabels())
            if (l == label) return true;
        return false;
    }
    // The names count from 1 while the array counts from 0: entry 0 is "def1".
    void AddPlusDefinitions(int n) {
        Header().PlusObjectCount = n;
        for (int i = 0; i < n; ++i)
            Doc().PlusObjectDefArray[static_cast<std::size_t>(i)].SetName("def" + std::to_string(i + 1));
    }

    // A pointer, so that the model can be built once the editor stands and dropped before it goes.
    std::unique_ptr<PropertyModel> model_;
};

// ---- common rows -----------------------------------------------------------------------------

TEST_F(ObjectRowsTest, LineRowsAreWordedByObjectTypeAndClampStoredStyles) {
    // The stored styles 45 and -3 lie outside the table of names and are shown as its ends, 39 and
    // 0. The names are looked up by the shown style, so an unclamped one would read outside the
    // table.
    const int node = Node();
    const int arc = Arc(1);
    struct Case {
        int object;
        std::int32_t style;
        const char* color;
        const char* width;
        const char* kind;
        int shownStyle;
    } cases[] = {
        {node, 45, "枠線色", "枠線太さ", "枠線種類", 39},
        {arc, -3, "線の色", "線の太さ", "線の種類", 0},
        {node, 7, "枠線色", "枠線太さ", "枠線種類", 7},
    };
    for (const Case& c : cases) {
        Rec(c.object).LineStyle = c.style;
        Focus(c.object);
        EXPECT_EQ(Row("object.linecolor").label, c.color);
        EXPECT_EQ(Row("object.linecolor").automaticLabel, "枠線色なし");
        EXPECT_EQ(Row("object.linewidth").label, c.width);
        EXPECT_EQ(Row("object.linestyle").label, c.kind);
        EXPECT_EQ(Row("object.linestyle").index, c.shownStyle);
        EXPECT_EQ(Row("object.linestyle").text, sjis::ToUtf8(LineStyleNames[static_cast<std::size_t>(c.shownStyle)]));
    }
    // The last case left the node focused with style 7, so the commits below go to it: width 50 is
    // cut to 20, and style 0 is a real change.
    EXPECT_EQ(Number("object.linewidth", 50), R::Changed);
    EXPECT_EQ(Rec(node).LineWidth, 20);
    EXPECT_EQ(Index("object.linestyle", -1), R::Changed);  // no choice: style 0
    EXPECT_EQ(Rec(node).LineStyle, 0);
}

TEST_F(ObjectRowsTest, TheTextRowShowsAtMost800BytesCutOnACharacter) {
    // Records hold CP932 text and rows show UTF-8. The limit of 800 counts the stored bytes, two
    // for this character, though it takes three once shown.
    const std::string twoByte = *sjis::FromUtf8("あ");
    std::string doubles;
    // 401 characters are 802 bytes, so 400 of them fit exactly. With one single byte in front, 399
    // characters end at byte 799 and the next would run past the limit.
    for (int i = 0; i < 401; ++i) doubles += twoByte;
    std::string doubles400;
    for (int i = 0; i < 400; ++i) doubles400 += "あ";
    std::string odd = "x";  // one single byte first: the 400th character would end at byte 801
    for (int i = 0; i < 400; ++i) odd += twoByte;
    std::string odd399 = "x";
    for (int i = 0; i < 399; ++i) odd399 += "あ";
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {std::string(1000, 'a'), std::string(800, 'a') + "..."},
        {std::string(800, 'a'), std::string(800, 'a')},
        {doubles, doubles400 + "..."},
        {odd, odd399 + "..."},
        {"a\r\nb", "a\nb"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ObjectTextPreview(c.text), c.shown);

    const int node = Node();
    Rec(node).Text = doubles;
    Focus(node);
    EXPECT_EQ(Row("object.text").kind, PropertyKind::TextButton);
    EXPECT_EQ(Row("object.text").text, doubles400 + "...");
    EXPECT_EQ(Find("object.link"), nullptr);  // no hyperlink, no row
    // The record is changed behind the model's back, so the row appears only after a refresh.
    Rec(node).Link = "link:2";
    Model().Refresh();
    EXPECT_EQ(Row("object.link").kind, PropertyKind::LinkButton);
}

TEST_F(ObjectRowsTest, SeparatingTheTextOfAnInvisibleNodeGivesOnlyItABlackLine) {
    const int a = Node();
    const int b = Node();
    // With neither fill nor line (-1 each) the nodes can't be seen once their text stands apart
    // from them.
    for (int i : {a, b}) {
        Rec(i).FillColor = -1;
        Rec(i).LineColor = -1;
    }
    Focus(a);
    // Marked after Focus, which would have cleared it. Now a has the focus and b is just selected.
    Core().Work()[static_cast<std::size_t>(b)].Selected = 1;
    // The flag reaches both nodes as -1, but only the focused one gets the black line, colour 0; b
    // keeps -1 and stays without a line.
    EXPECT_EQ(Number("object.separated", 1), R::Changed);
    EXPECT_EQ(Rec(a).TextSeparated, -1);
    EXPECT_EQ(Rec(b).TextSeparated, -1);
    EXPECT_EQ(Rec(a).LineColor, 0);
    EXPECT_EQ(Rec(b).LineColor, -1);
    // The check rows store -1 / 0 and reach the selection.
    EXPECT_EQ(Number("object.locked", 1), R::Changed);
    EXPECT_EQ(Rec(b).Locked, -1);
    EXPECT_EQ(Number("object.rotates", 1), R::Changed);
    EXPECT_EQ(Rec(a).TextRotates, -1);
}

// ---- text and font ---------------------------------------------------------------------------

TEST_F(ObjectRowsTest, TextLayoutAndFontRowsClampAndConvert) {
    const int node = Node();
    // 7 is not one of the alignments and is shown as centred. Choosing the centre in the cases
    // below then stores a proper 1.
    Rec(node).AlignH = 7;
    Rec(node).SetFontName("Meiryo UI");
    Rec(node).FontSize = 12;
    Focus(node);
    EXPECT_EQ(Row("text.alignh").text, "中央");
    EXPECT_EQ(Row("font.face").text, "Meiryo UI(12)");
    // The text colour offers no automatic choice. The background does, and stores it as -1.
    EXPECT_TRUE(Row("font.color").automaticLabel.empty());
    EXPECT_EQ(Row("font.back").automaticLabel, "背景色なし");

    struct Case {
        const char* row;
        std::int64_t number;
        const char* text;
        std::function<std::int32_t(const ObjectRecord&)> field;
        std::int32_t stored;
    } cases[] = {
        {"text.marginleft", 150, "", [](const ObjectRecord& r) { return r.TextMargins[0]; }, 100},
        {"text.marginbottom", -5, "", [](const ObjectRecord& r) { return r.TextMargins[3]; }, 0},
        {"text.spacing", -30, "", [](const ObjectRecord& r) { return r.LineSpacing; }, -20},
        {"text.alignh", 0, "中央", [](const ObjectRecord& r) { return r.AlignH; }, 1},
        {"text.alignv", 0, "下", [](const ObjectRecord& r) { return r.AlignV; }, 2},
        {"text.direction", 0, "左縦書き", [](const ObjectRecord& r) { return r.TextDirection; }, 2},
        {"text.wrap", 1, "", [](const ObjectRecord& r) { return r.WordWrap; }, -1},
        {"font.face", 0, "Meiryo UI(100)", [](const ObjectRecord& r) { return r.FontSize; }, 72},
        {"font.face", 0, "Meiryo UI(6)", [](const ObjectRecord& r) { return r.FontSize; }, 8},
        {"font.back", -1, "", [](const ObjectRecord& r) { return r.TextBackColor; }, -1},
        {"font.bold", 1, "", [](const ObjectRecord& r) { return r.Bold; }, -1},
    };
    // The cases run in order on one node. The last face case leaves size 8, on which the check for
    // an unchanged font after the loop depends.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        PropertyInput in;
        in.number = c.number;
        in.text = c.text;
        Model().Commit(c.row, in);
        EXPECT_EQ(c.field(Rec(node)), c.stored);
    }
    // The same face and size again stores nothing.
    EXPECT_EQ(Text("font.face", "Meiryo UI(8)"), R::Unchanged);
    EXPECT_EQ(Text("font.face", "no size"), R::Unchanged);
}

TEST_F(ObjectRowsTest, ALongFaceIsCutOnACharacterBoundary) {
    const int node = Node();
    Focus(node);
    std::string face;
    // The field keeps at most 31 bytes, and these are 32. Cutting at 31 would split the sixteenth
    // character, so 15 remain: 30 bytes stored, 45 in UTF-8.
    for (int i = 0; i < 16; ++i) face += "あ";  // 32 bytes of CP932
    EXPECT_EQ(Text("font.face", face + "(10)"), R::Changed);
    const std::string stored = Rec(node).FontNameString();
    EXPECT_EQ(stored.size(), 30u);
    EXPECT_EQ(sjis::ToUtf8(stored), face.substr(0, 15 * 3));
    EXPECT_EQ(Rec(node).FontSize, 10);
}

// ---- node kinds ------------------------------------------------------------------------------

TEST_F(ObjectRowsTest, NodeKindRowsFollowTheKind) {
    struct Case {
        int kind;
        const char* shown;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        {0, "四角形", {"丸み率", "幅", "高さ", "内面種別", "影の色"}, {"陰影付加", "頂点数"}},
        {40, "クロス", {"水平方向の幅", "水平中心位置", "垂直方向の幅", "垂直中心位置", "陰影付加", "陰影の色"}, {"丸み率"}},
        {5, "星形", {"頂点数", "比率", "形状"}, {"丸み率"}},
        {17, "X字型矢印", {"丸み率", "矢4の長さ", "矢4の幅", "ターン位置1", "ターン位置2"}, {"陰影付加"}},
        {6, "メモ用紙", {"めくれ率", "陰影付加"}, {"丸み率"}},
        {27, "橋", {"ラインの太さ", "中央の幅", "ターン位置"}, {"丸み率"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Drops the node of the case before, so each kind starts with an empty document.
        Header().ObjectCount = 0;
        const int node = Node(c.kind);
        Focus(node);
        // The kind row keeps its name and label for each of these kinds; what follows it changes
        // with the kind.
        const PropertyRow& kind = Row("object.kind");
        EXPECT_EQ(kind.label, "ノード種別");
        EXPECT_EQ(kind.text, c.shown);
        for (const std::string& l : c.present) EXPECT_TRUE(Shows(l)) << l;
        for (const std::string& l : c.absent) EXPECT_FALSE(Shows(l)) << l;
    }
}

TEST_F(ObjectRowsTest, AnImageNodeShowsItsKindAndNoShapeRows) {
    const int node = Node(1);
    Focus(node);
    // The kind of an image node is shown as plain text, so it can't be turned into a shape from
    // here.
    EXPECT_EQ(Row("object.kind").kind, PropertyKind::ReadOnlyText);
    EXPECT_EQ(Row("object.kind").text, "イメージ");
    EXPECT_EQ(Row("object.imagesize").text, "0 × 0");
    EXPECT_FALSE(Shows("丸み率"));
    EXPECT_FALSE(Shows("陰影付加"));
}

TEST_F(ObjectRowsTest, NodeShapeRowsWriteBack) {
    const int star = Node(5);
    // Set before the node is focused, because the page width is the upper limit of the width row.
    Header().PageWidth = 800;
    Focus(star);
    // A row shows the full width and the record keeps half of it: 3 is raised to 5 and stored as
    // 2, and 99999 is cut to 800 and stored as 400. A star has two points for each corner, so 7
    // corners give 14.
    struct Case {
        const char* row;
        std::int64_t number;
        const char* text;
        std::function<std::int32_t(const ObjectRecord&)> field;
        std::int32_t stored;
    } cases[] = {
        {"object.shape", 0, "不規則10", [](const ObjectRecord& r) { return r.KindParams[9]; }, 10},
        {"object.shape", 0, "不規則3", [](const ObjectRecord& r) { return r.KindParams[9]; }, 3},
        {"object.shape", 0, "不規則なし", [](const ObjectRecord& r) { return r.KindParams[9]; }, 0},
        {"object.corners", 7, "", [](const ObjectRecord& r) { return r.KindParams[7]; }, 7},
        {"object.corners", 7, "", [](const ObjectRecord& r) { return r.PointCount; }, 14},
        {"object.corners", 200, "", [](const ObjectRecord& r) { return r.KindParams[7]; }, 80},
        {"object.ratio", 5, "", [](const ObjectRecord& r) { return r.KindParams[8]; }, 10},
        {"object.width", 3, "", [](const ObjectRecord& r) { return r.HalfSize.x; }, 2},
        {"object.width", 99999, "", [](const ObjectRecord& r) { return r.HalfSize.x; }, 400},
        {"object.shadowx", 80, "", [](const ObjectRecord& r) { return r.ShadowOffset.x; }, 50},
        {"object.shadow", -1, "", [](const ObjectRecord& r) { return r.ShadowColor; }, -1},
    };
    // One star goes through the cases in order, and each case starts from what the one before it
    // left.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.text);
        PropertyInput in;
        in.number = c.number;
        in.text = c.text;
        Model().Commit(c.row, in);
        EXPECT_EQ(c.field(Rec(star)), c.stored);
    }
    // A choice the row does not know changes nothing.
    EXPECT_EQ(Text("object.shape", "???"), R::Unchanged);
}

TEST_F(ObjectRowsTest, AKindChangeGivesTheNewKindsParametersAndRows) {
    const int node = Node(7);
    Focus(node);
    ASSERT_TRUE(Shows("矢尻の幅"));
    // An option's place in the list is not the kind's number, so the model has to translate
    // between them in both directions.
    EXPECT_EQ(Index("object.kind", 18), R::Changed);  // option 18 is kind 20
    EXPECT_EQ(Rec(node).NodeKind, 20);
    // The row is looked up after the change, so this shows that it was filled from the parameters
    // the new kind brought along.
    EXPECT_EQ(Rec(node).KindParams[2], Row("object.param2").number);
    EXPECT_TRUE(Shows("立方体の高さ"));
    EXPECT_FALSE(Shows("矢尻の幅"));
}

TEST_F(ObjectRowsTest, FillColourOfAnUnfilledNodeSwitchesItsFillKind) {
    const int node = Node();
    // With kind 0 a new colour would be stored but not seen, so setting the colour also has to
    // switch the fill on.
    Rec(node).FillKind = 0;
    Focus(node);
    EXPECT_EQ(Row("object.fillkind").text, "塗りつぶさない");
    EXPECT_EQ(Number("object.fill", 0x00FF00), R::Changed);
    EXPECT_EQ(Rec(node).FillKind, 1);
    EXPECT_EQ(Row("object.fillkind").text, "単色");
    EXPECT_EQ(Text("object.fillkind", "明るいランダム色"), R::Changed);
    EXPECT_EQ(Rec(node).FillKind, 3);
    // Choosing a gradation without the editor stores nothing.
    EXPECT_EQ(Text("object.fillkind", "グラデーション"), R::Unchanged);
    EXPECT_EQ(Rec(node).FillKind, 3);
}

TEST_F(ObjectRowsTest, TheFillKindRowShowsAValueForEveryKind) {
    // The plus case below uses the first definition. Without one in the document the node would
    // get no kind rows, and so no fill kind row.
    AddPlusDefinitions(1);
    struct Case {
        std::int32_t fillKind;
        bool plus;
        const char* shown;
    } cases[] = {
        {0, false, "塗りつぶさない"}, {1, false, "単色"},         {2, false, "グラデーション"},
        {3, false, "明るいランダム色"}, {4, false, "暗いランダム色"}, {5, false, "単色"},
        {5, true, "設定色"},           {2, true, "グラデーション"}, {9, false, "単色"},
    };
    // Fill kind 5 means the definition's own colours and has that name only on a plus node. On an
    // ordinary node it is shown as a single colour, as is the unknown 9.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fillKind) + (c.plus ? " plus" : ""));
        Header().ObjectCount = 0;
        const int node = Node(c.plus ? kPlusObjectKindBase : 2);
        Rec(node).FillKind = c.fillKind;
        Focus(node);
        const PropertyRow& row = Row("object.fillkind");
        EXPECT_EQ(row.text, c.shown);
        if (c.fillKind == 2) {
            // "グラデーション" stands beside the option that edits it again: the value is none of
            // the options, so choosing that option is a change the grid reports.
            EXPECT_EQ(row.index, -1);
            EXPECT_EQ(row.options[2], "グラデーション変更");
        } else {
            // For the other kinds the shown text must be the option the index points at, or the
            // list would open on a different entry.
            ASSERT_GE(row.index, 0);
            EXPECT_EQ(row.options[static_cast<std::size_t>(row.index)], c.shown);
        }
    }
}

TEST_F(ObjectRowsTest, ChoosingToChangeAGradationEditsItAndKeepsShowingIt) {
    const int node = Node();
    Rec(node).FillKind = 2;
    Rec(node).Gradation.Type = 3;
    Focus(node);
    // Stands in for the dialog: it is handed the node's present gradation and returns it with
    // another type. The test for an unfilled node leaves it unset and sees the choice refused.
    Model().RunGradationDialog = [](const GradationRequest& request) -> std::optional<Gradation> {
        Gradation g = request.gradation;
        g.Type = 7;
        return g;
    };
    PropertyInput in;
    in.index = 2;
    in.text = "グラデーション変更";
    EXPECT_EQ(Model().Commit("object.fillkind", in), R::Changed);
    // The fill kind was 2 before and stays 2; the changed gradation alone makes this a change.
    EXPECT_EQ(Rec(node).Gradation.Type, 7);
    EXPECT_EQ(Rec(node).FillKind, 2);
    EXPECT_EQ(Row("object.fillkind").text, "グラデーション");
}

TEST_F(ObjectRowsTest, EverySpinRowHasTheRangeOfItsItem) {
    // Set before the rows are built, as the width and height rows take their upper limits from the
    // page.
    Header().PageWidth = 1200;
    Header().PageHeight = 900;
    struct Spin {
        const char* row;
        int min, max;
    };
    // Checks the limits a row offers for input. What a commit accepts can be wider: the frame
    // width of a table is offered up to 20 but stored up to 100.
    auto expectRanges = [this](std::initializer_list<Spin> spins) {
        for (const Spin& s : spins) {
            const PropertyRow& r = Row(s.row);
            EXPECT_EQ(r.kind, PropertyKind::Number) << s.row;
            EXPECT_EQ(r.min, s.min) << s.row;
            EXPECT_EQ(r.max, s.max) << s.row;
        }
    };
    // With no object focused the pane shows the rows of the view itself.
    Header().FocusedObject = -1;
    Model().ShowPropertiesFor(1);
    expectRanges({{"view.width", 500, 5000}, {"view.height", 500, 5000}});

    Focus(Node(5));
    expectRanges({{"object.corners", 3, 80},      {"object.ratio", 10, 200},      {"object.width", 5, 1200},
                  {"object.height", 5, 900},      {"object.linewidth", 1, 20},    {"object.shadowx", 0, 50},
                  {"object.shadowy", 0, 50},      {"text.spacing", -20, 20},      {"text.marginleft", 0, 100},
                  {"text.marginbottom", 0, 100},  {"textrect.linewidth", 1, 20},  {"textrect.round", 0, 99},
                  {"textrect.shadowx", 0, 50},    {"textrect.shadowy", 0, 50}});
    Focus(Node(17));
    expectRanges({{"object.param0", 0, 99}, {"object.param2", 0, 99}, {"object.param12", 0, 99}, {"object.param14", 0, 99}});
    // The node below uses the second definition, so two have to exist before it is focused.
    AddPlusDefinitions(2);
    Focus(Node(kPlusObjectKindBase + 1));
    expectRanges({{"object.plus.p15", 1, 100}, {"object.plus.p16", 1, 100}, {"object.plus.p17", 0, 99},
                  {"object.plus.p22", 0, 99},  {"object.plus.p23", -50, 50}, {"object.plus.p26", 0, 99}});
    Focus(Arc(23));
    expectRanges({{"object.arcwidth", 0, 99}, {"object.arcdensity", 0, 99}, {"object.midwidth2", 0, 99},
                  {"object.angle1", 0, 359},  {"object.angle2", 0, 359},    {"object.linewidth", 1, 20}});
    Focus(Arc(19));
    expectRanges({{"object.wavelength", 5, 100}, {"object.amplitude", 5, 100}, {"object.flat", 0, 20}});
    // Set after Focus, which resets the part to -1. Showing the properties again then brings in
    // the rows for the arc's end.
    Header().FocusedPart = 9;
    Model().ShowPropertiesFor(1);
    expectRanges({{"arcend.length", 1, 100}, {"arcend.width", 1, 100}, {"arcend.framewidth", 1, 20}});

    Header().TableCount = 1;
    TableRecord& t = Doc().TableArray[0];
    t.Columns = 2;
    t.Rows = 2;
    // The cell rows come from the range held by the table engine, not from the header or the
    // object selection. Both ends are included, so this covers the whole 2 by 2 table.
    CTableSub& engine = TableEngine(Core());
    engine.RangeTable = 0;
    engine.RangeFirstColumn = engine.RangeFirstRow = 0;
    engine.RangeLastColumn = engine.RangeLastRow = 1;
    Model().ShowPropertiesFor(kFocusedTableBase);
    expectRanges({{"table.framewidth", 1, 20},   {"cell.diagonal.width", 1, 20}, {"cell.bottom.width", 1, 20},
                  {"cell.marginright", 0, 100},  {"cell.spacing", -20, 20}});
    engine.ClearRange();
}

TEST_F(ObjectRowsTest, ACornerCountGivesEverySelectedPolygonAndStarItsPoints) {
    const int polygon = AddNode(Doc(), 0, 4, {200, 200}, {50, 50}, 0xFF);
    const int other = AddNode(Doc(), 0, 4, {400, 200}, {50, 50}, 0xFF);
    const int star = AddNode(Doc(), 0, 5, {600, 200}, {50, 50}, 0xFF);
    const int rectangle = AddNode(Doc(), 0, 2, {200, 400}, {50, 50}, 0xFF);
    ASSERT_EQ(Rec(star).PointCount, 10);
    // An arc attached to the star's ninth point, which three corners leave no more.
    const int rectanglePoints = Rec(rectangle).PointCount;
    const int arc = AddArc(Doc(), 0, Rec(star).ObjectId, -1);
    // Connections count from 0. Three corners leave the star 6 points, so the connection 8 is
    // moved to the last one, 5, and does not point past the end.
    Rec(arc).StartConnection = 8;
    Focus(polygon);
    // Marked after the polygon is focused, so the commit below has to reach all four nodes.
    for (int i : {other, star, rectangle}) Core().Work()[static_cast<std::size_t>(i)].Selected = 1;

    EXPECT_EQ(Number("object.corners", 3), R::Changed);
    EXPECT_EQ(Rec(polygon).PointCount, 3);
    EXPECT_EQ(Rec(other).KindParams[7], 3);
    EXPECT_EQ(Rec(other).PointCount, 3);
    EXPECT_EQ(Rec(star).KindParams[7], 3);
    EXPECT_EQ(Rec(star).PointCount, 6);
    EXPECT_EQ(Rec(arc).StartConnection, 5);
    // A rectangle's points do not follow a corner count.
    EXPECT_EQ(Rec(rectangle).PointCount, rectanglePoints);

    // Growing works as well: a polygon has as many points as corners, a star twice as many, so 12
    // gives 12 and 24.
    EXPECT_EQ(Number("object.corners", 12), R::Changed);
    EXPECT_EQ(Rec(other).PointCount, 12);
    EXPECT_EQ(Rec(star).PointCount, 24);
}

TEST_F(ObjectRowsTest, PlusObjectRowsNameTheDefinitions) {
    AddPlusDefinitions(5);
    const int node = Node(kPlusObjectKindBase + 1);
    Focus(node);
    // The options carry a three-digit number counted from 1, while the row's own text is the bare
    // name. Definition index 1 is therefore "002 def2" in the list and "def2" as the value.
    const PropertyRow& plus = Row("object.plus");
    ASSERT_EQ(plus.options.size(), 5u);
    EXPECT_EQ(plus.options[0], "001 def1");
    EXPECT_EQ(plus.text, "def2");
    EXPECT_TRUE(Shows("多重描画15"));
    EXPECT_TRUE(Shows("設定色") || Row("object.fillkind").options.back() == "設定色");

    EXPECT_EQ(Text("object.overlay03", "000 設定なし"), Rec(node).KindParams[2] == -1 ? R::Unchanged : R::Changed);
    EXPECT_EQ(Rec(node).KindParams[2], -1);
    // The number in front of the name decides what is stored, less one: 005 gives index 4, and
    // 000, the choice for none, gives -1.
    EXPECT_EQ(Text("object.overlay03", "005 def5"), R::Changed);
    EXPECT_EQ(Rec(node).KindParams[2], 4);
    // Only a definition the document holds.
    EXPECT_EQ(Text("object.overlay03", "009 x"), R::Unchanged);
    EXPECT_EQ(Rec(node).KindParams[2], 4);
    // This parameter runs from -50 to 50, so -80 stops at the lower end and not at 0.
    EXPECT_EQ(Number("object.plus.p23", -80), R::Changed);
    EXPECT_EQ(Rec(node).KindParams[23], -50);
}

TEST_F(ObjectRowsTest, ChoosingAPlusObjectStoresItsKind) {
    AddPlusDefinitions(3);
    const int node = Node(kPlusObjectKindBase);
    Focus(node);
    EXPECT_EQ(Row("object.plus").options[1], "002 def2");
    // Number 002 is index 1, and the kind is the base plus that index, hence 1001. With three
    // definitions 004 names nothing, and the kind stays.
    EXPECT_EQ(Text("object.plus", "002 def2"), R::Changed);
    EXPECT_EQ(Rec(node).NodeKind, 1001);
    EXPECT_EQ(Text("object.plus", "004 none"), R::Unchanged);
    EXPECT_EQ(Rec(node).NodeKind, 1001);
    // A node naming a definition the document lacks gets no kind rows, only the common ones.
    Rec(node).NodeKind = kPlusObjectKindBase + 7;
    // The kind was written straight into the record, so the rows must be built anew before the
    // missing definition shows.
    Model().Refresh();
    EXPECT_EQ(Find("object.plus"), nullptr);
    EXPECT_EQ(Find("object.width"), nullptr);
    EXPECT_NE(Find("object.linecolor"), nullptr);
}

// ---- arc kinds -------------------------------------------------------------------------------

TEST_F(ObjectRowsTest, ArcRowsShownPerKind) {
    struct Case {
        int kind;
        const char* shown;
        std::vector<std::string> visible;  // after the kind row
    } cases[] = {
        {0, "単純直線", {}},
        {1, "単純直線", {}},
        {17, "波線", {"波長", "振幅"}},
        {19, "ギザ波線", {"波長", "振幅", "フラット長"}},
        {20, "電車線", {"アークの幅", "描画密度", "描画方向"}},
        {21, "JR線", {"アークの幅", "描画密度", "内面色"}},
        {22, "数珠線", {"アークの幅", "描画密度", "描画方向", "内面色"}},
        {23, "幅のある曲線", {"発側軸幅", "着側軸幅", "途中幅1", "途中幅2", "途中幅3", "発側角度", "着側角度"}},
        {30, "幅のある曲線", {"発側軸幅", "着側軸幅", "途中幅1", "途中幅2", "途中幅3", "発側角度", "着側角度"}},
    };
    // Kind 0 is shown like kind 1, and 30 like 23, so a stored kind outside the list still gets a
    // name and a set of rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Header().ObjectCount = 0;
        const int arc = Arc(c.kind);
        Rec(arc).ArcKind = c.kind;  // kinds outside the table as stored
        Focus(arc);
        EXPECT_EQ(Row("object.arckind").text, c.shown);
        std::vector<std::string> labels = VisibleObjectLabels();
        ASSERT_GE(labels.size(), 1u);
        EXPECT_EQ(labels[0], "アーク種別");
        // Takes no more labels than there are, so a row too few shows up as a difference in the
        // comparison and not as a read past the end.
        std::vector<std::string> kindRows(labels.begin() + 1, labels.begin() + 1 + static_cast<long>(std::min(
                                                                                 c.visible.size(), labels.size() - 1)));
        EXPECT_EQ(kindRows, c.visible);
        // The line colour must come straight after the expected rows, which also catches a kind
        // row too many.
        if (!c.visible.empty()) EXPECT_EQ(labels[1 + c.visible.size()], "線の色");
        else EXPECT_EQ(labels[1], "線の色");
    }
}

TEST_F(ObjectRowsTest, ArcParametersClampAndWrap) {
    const int arc = Arc(23);
    Focus(arc);
    // Angles go round, so -1 becomes 359 and 360 becomes 0, while widths and lengths stop at their
    // limits: 120 becomes 99. The index is the slot in KindParams where the row keeps its value.
    struct Case {
        const char* row;
        std::int64_t number;
        int index;
        std::int32_t stored;
    } cases[] = {
        {"object.angle1", -1, 15, 359}, {"object.angle1", 360, 15, 0}, {"object.angle2", 200, 16, 200},
        {"object.arcwidth", 120, 10, 99}, {"object.midwidth3", -4, 14, 0},
        {"object.wavelength", 3, 0, 5}, {"object.amplitude", 150, 1, 100}, {"object.flat", 30, 2, 20},
    };
    // The wave rows belong to other arc kinds, yet a commit by name still reaches their slots on
    // this arc of kind 23.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Number(c.row, c.number);
        EXPECT_EQ(Rec(arc).KindParams[static_cast<std::size_t>(c.index)], c.stored);
    }
    EXPECT_EQ(Text("object.direction", "左右交互"), R::Changed);
    EXPECT_EQ(Rec(arc).KindParams[12], 3);
}

TEST_F(ObjectRowsTest, AnArcKindChangeShowsTheNewKindsRows) {
    const int arc = Arc(22);
    Focus(arc);
    ASSERT_TRUE(Shows("描画方向"));
    // Kind 22 has all four rows that must disappear, and kind 17 has none of them, so rows left
    // over from the old kind would be noticed.
    EXPECT_EQ(Index("object.arckind", 16), R::Changed);  // option 16 is kind 17
    EXPECT_EQ(Rec(arc).ArcKind, 17);
    EXPECT_FALSE(Shows("アークの幅"));
    EXPECT_FALSE(Shows("描画密度"));
    EXPECT_FALSE(Shows("描画方向"));
    EXPECT_FALSE(Shows("内面色"));
    EXPECT_TRUE(Shows("波長"));
    EXPECT_TRUE(Shows("振幅"));
    EXPECT_EQ(Row("object.wavelength").number, Rec(arc).KindParams[0]);
    // Choosing the present kind again is no change.
    EXPECT_EQ(Index("object.arckind", 16), R::Unchanged);
}

// ---- text rectangle --------------------------------------------------------------------------

TEST_F(ObjectRowsTest, TextRectRowsClampAsStored) {
    const int node = Node();
    // The light has the directions 0 to 8. The stored 12 is shown as the last and -1 as the first,
    // and the commit of 99 at the end of the test is stored as 8.
    Rec(node).TextRectLight = 12;
    Focus(node);
    EXPECT_EQ(Row("textrect.light").text, "右下");
    Rec(node).TextRectLight = -1;
    Model().Refresh();
    EXPECT_EQ(Row("textrect.light").text, "左上");
    EXPECT_EQ(Row("textrect.linewidth").min, 1);
    EXPECT_EQ(Row("textrect.linewidth").max, 20);
    // The line width is offered as 1 to 20 but stored within 0 to 100, so 0 stays 0 and 150
    // becomes 100. A shadow colour of -1 means none and must not be clamped to a colour.
    struct Case {
        const char* row;
        std::int64_t number;
        std::function<std::int32_t(const ObjectRecord&)> field;
        std::int32_t stored;
    } cases[] = {
        {"textrect.linewidth", 0, [](const ObjectRecord& r) { return r.TextRectLineWidth; }, 0},
        {"textrect.linewidth", 150, [](const ObjectRecord& r) { return r.TextRectLineWidth; }, 100},
        {"textrect.round", 120, [](const ObjectRecord& r) { return r.TextRectRoundness; }, 99},
        {"textrect.shadow", -1, [](const ObjectRecord& r) { return r.TextRectShadowColor; }, -1},
        {"textrect.shadowy", 51, [](const ObjectRecord& r) { return r.TextRectShadowOffset.y; }, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Number(c.row, c.number);
        EXPECT_EQ(c.field(Rec(node)), c.stored);
    }
    EXPECT_EQ(Index("textrect.light", 99), R::Changed);
    EXPECT_EQ(Rec(node).TextRectLight, 8);
}

// ---- table and cells -------------------------------------------------------------------------

TEST_F(ObjectRowsTest, TableAndCellRowsWriteTheTableAndTheSelectedCells) {
    Header().TableCount = 1;
    TableRecord& t = Doc().TableArray[0];
    t.Columns = 4;
    t.Rows = 3;
    t.FrameWidth = 2;
    // The cells start out alike, so a value found later outside the range can only come from a
    // write that went too far.
    for (TableCell& c : t.Cells) c = MakeDefaultTableCell();
    t.Cell(0, 0).BackColor = 0x112233;
    Model().ShowPropertiesFor(kFocusedTableBase);
    ASSERT_EQ(Model().SetType(), kPropertySetTable);
    ASSERT_EQ(Model().Groups().size(), 1u);  // no range: the table alone
    // 35 is above the 20 the row offers and is kept all the same; the store stops at 100.
    EXPECT_EQ(Number("table.framewidth", 35), R::Changed);
    EXPECT_EQ(t.FrameWidth, 35);
    EXPECT_EQ(Number("table.framewidth", 500), R::Changed);
    EXPECT_EQ(t.FrameWidth, 100);

    CTableSub& engine = TableEngine(Core());
    // The range takes columns 0..2 and rows 0..1 of a 4 by 3 table, leaving a column and a row
    // outside it to check against.
    engine.RangeTable = 0;
    engine.RangeFirstColumn = 0;
    engine.RangeLastColumn = 2;
    engine.RangeFirstRow = 0;
    engine.RangeLastRow = 1;
    // The range was set in the engine without telling the model, so the cell group appears only
    // after a refresh.
    Model().Refresh();
    ASSERT_EQ(Model().Groups().size(), 2u);
    // For a range the row shows the value of its first cell, the one cell given this colour above.
    EXPECT_EQ(Row("cell.back").number, 0x112233);
    EXPECT_EQ(Number("cell.back", 0x0000FF), R::Changed);
    for (int c = 0; c <= 2; ++c)
        for (int r = 0; r <= 1; ++r) EXPECT_EQ(t.Cell(c, r).BackColor, 0x0000FF) << c << "," << r;
    EXPECT_NE(t.Cell(3, 0).BackColor, 0x0000FF);
    EXPECT_NE(t.Cell(0, 2).BackColor, 0x0000FF);
    // The same colour again changes nothing.
    EXPECT_EQ(Number("cell.back", 0x0000FF), R::Unchanged);

    // Widths, margins and spacing are kept to the ranges an object has.
    struct Case {
        const char* row;
        std::int64_t number;
        std::function<std::int32_t(const TableCell&)> field;
        std::int32_t stored;
    } cases[] = {
        {"cell.right.width", 35, [](const TableCell& c) { return c.RightWidth; }, 20},
        {"cell.diagonal.width", 0, [](const TableCell& c) { return c.DiagonalWidth; }, 1},
        {"cell.margintop", 150, [](const TableCell& c) { return c.Margins[1]; }, 100},
        {"cell.marginleft", -3, [](const TableCell& c) { return c.Margins[0]; }, 0},
        {"cell.spacing", -30, [](const TableCell& c) { return c.LineSpacing; }, -20},
        {"cell.bold", 1, [](const TableCell& c) { return c.Bold; }, -1},
    };
    // Reads cell (1, 1), which lies inside the range but is not its first cell, so a write that
    // stopped at the first would fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Number(c.row, c.number);
        // Cell widths are stored within the offered range, unlike the table's frame: 35 becomes 20
        // and 0 becomes 1.
        EXPECT_EQ(c.field(t.Cell(1, 1)), c.stored);
    }
    EXPECT_EQ(Text("cell.alignv", "下"), R::Changed);
    EXPECT_EQ(t.Cell(2, 1).AlignV, 2);
    EXPECT_EQ(Text("cell.font", "Meiryo UI(100)"), R::Changed);
    EXPECT_EQ(t.Cell(2, 1).FontSize, 72);

    // A range in another table shows and writes no cells of this one.
    engine.RangeTable = 1;
    Model().Refresh();
    EXPECT_EQ(Model().Groups().size(), 1u);
    // Ignored and not Unchanged: the row is gone, so the commit has nothing to go to. Unchanged is
    // the answer of a row that is there but finds nothing to store.
    EXPECT_EQ(Number("cell.back", 0x00FF00), R::Ignored);
    engine.ClearRange();
}

}  // namespace
}  // namespace tessaro
