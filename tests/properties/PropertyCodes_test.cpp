// The copy of a property from the focused object to the rest of the selection: every code
// against a page holding the focused object, selected and unselected nodes and arcs, and
// selected objects of another page; kind changes; arc ends; arcs left on lost points.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "diagram/ArcKinds.h"
#include "diagram/NodeShapeParams.h"
#include "properties/PropertyCodes.h"
#include "view/EditorFixture.h"
#include "view/ViewFixtures.h"

namespace tessaro {
namespace {

using test::AddArc;
using test::AddNode;

// Checks ApplyPropertyToSelection by predicting its result instead of listing expected numbers. A
// table of rules gives, per code, the type of the focused object, whether objects of the other
// type are reached, and a function that performs the copy on a plain record. The fixture builds a
// page whose records are filled from small seeds, applies one code through a transaction and lets
// the test compare the live records with a saved copy that the rule has updated. The later tests
// cover what such a rule cannot express: conditions on the target's kind, the choice of arc end, a
// missing focus, and connections to points that disappear.
enum class Focus { Node, Arc };

// Every field a code can copy gets a value derived from `seed`, so that the source and the
// targets differ in all of them.
void Distinct(ObjectRecord& r, int seed) {
    // The tests use seed 1 for the focused object, 2 for the selected objects and 3 for the
    // unselected ones. A new copyable field needs a line here, otherwise source and target may be
    // equal and a missing copy goes unseen.
    r.HalfSize = {40 + seed, 30 + seed};
    r.FillColor = 0x101010 * seed;
    // The one field that does not depend on the seed. Build later sets it to 2 on the focused
    // object, which gives the fill kind code a difference to copy.
    r.FillKind = 1;
    r.Gradation.Type = seed % 7;
    r.Gradation.RotateWithObject = seed;
    r.Gradation.Colors.fill(0x20202 * seed);
    r.SideShadeColor = 0x30303 * seed;
    r.ShadowColor = 0x40404 * seed;
    r.ShadowOffset = {seed, seed + 1};
    r.ShadowLight = seed % 9;
    r.LineColor = 0x50505 * seed;
    r.LineWidth = seed;
    r.LineStyle = seed;
    r.TextSeparated = seed;
    r.TextRotates = seed;
    r.ShowTextLink = seed;
    r.Locked = seed;
    // The hundreds tell the object and the rest tells the index: parameter 7 is 107 in the source
    // and 207 in a selected target, so a copy from the wrong index shows up as a wrong number.
    for (int k = 0; k < kKindParamCount; ++k) r.KindParams[static_cast<std::size_t>(k)] = 100 * seed + k;
    r.TextMargins = {seed, seed + 1, seed + 2, seed + 3};
    // The remainder keeps the value within 0 to 2 and still distinct over the three seeds: 1, 2, 0
    // here and 2, 0, 1 for the vertical alignment.
    r.AlignH = seed % 3;
    r.AlignV = (seed + 1) % 3;
    r.LineSpacing = seed;
    r.WordWrap = seed;
    r.TextDirection = seed % 3;
    r.SetFontName(seed == 1 ? "Face One" : "Face Two");
    r.FontSize = 10 + seed;
    r.Bold = r.Italic = r.StrikeOut = r.Underline = seed;
    r.TextColor = 0x60606 * seed;
    r.TextBackColor = 0x70707 * seed;
    r.TextRectFillColor = 0x1 * seed;
    r.TextRectLineColor = 0x2 * seed;
    r.TextRectLineWidth = 3 * seed;
    r.TextRectLineStyle = 4 * seed;
    r.TextRectRoundness = 5 * seed;
    r.TextRectShadowColor = 6 * seed;
    r.TextRectShadowOffset = {7 * seed, 8 * seed};
    r.TextRectLight = seed % 9;
    // Both ends of one object receive equal values, so the tests recognise the end that was
    // written by which end of the target changed, not by the value that arrived.
    for (ArcEnd* e : {&r.StartArcEnd, &r.EndArcEnd})
        *e = ArcEnd{seed % 4, 10 * seed, 11 * seed, 12 * seed, 13 * seed, 14 * seed, 15 * seed};
}

using Copy = std::function<void(ObjectRecord& dst, const ObjectRecord& src, int code)>;

// One row for the inclusive code range first to last. The copy function gets the code as well, so
// a single row can serve a run of codes that map to neighbouring elements. With reachesOtherType
// false, a selected object of the type that is not focused must stay as it was.
struct Rule {
    int first;
    int last;
    Focus focus;
    bool reachesOtherType;
    Copy copy;
};

// For runs where the parameter index follows the code at a fixed distance. Param(108) with code
// 115 gives index 7, and with 117 index 9. The offset must not exceed the first code of the row,
// because the difference is cast to an unsigned index.
Copy Param(int offsetFromCode) {
    return [offsetFromCode](ObjectRecord& d, const ObjectRecord& s, int code) {
        const auto k = static_cast<std::size_t>(code - offsetFromCode);
        d.KindParams[k] = s.KindParams[k];
    };
}
// For single codes whose index does not follow from the code number, as with 278, which uses
// parameter 21 although 277 uses 24.
Copy ParamAt(int index) {
    return [index](ObjectRecord& d, const ObjectRecord& s, int) {
        d.KindParams[static_cast<std::size_t>(index)] = s.KindParams[static_cast<std::size_t>(index)];
    };
}
// Takes a pointer to member, so one helper serves record fields of any type that can be assigned.
// The lambda ignores the code.
template <class T>
Copy Field(T ObjectRecord::*f) {
    return [f](ObjectRecord& d, const ObjectRecord& s, int) { d.*f = s.*f; };
}
// Hard-wired to the end side, which agrees with the part that Build focuses for an arc. The start
// side has its own test.
Copy EndField(std::int32_t ArcEnd::*f) {
    // The focused arc shows its end end (FocusedPart 9).
    return [f](ObjectRecord& d, const ObjectRecord& s, int) { d.EndArcEnd.*f = s.EndArcEnd.*f; };
}

// Built once, on the first call. Rows must stay in the order of AllPropertyCodes, because the
// codes visited are compared with that list as a sequence; a missing, doubled or misplaced row
// fails that comparison.
const std::vector<Rule>& Rules() {
    static const std::vector<Rule> rules = {
        {10, 10, Focus::Node, false,
         [](ObjectRecord& d, const ObjectRecord& s, int) {
             // The kind is assigned first because the parameters are then set up for the kind the
             // record holds. The expected result is therefore the new kind's starting parameters,
             // not the source's own 100 + k.
             d.NodeKind = s.NodeKind;
             InitNodeShapeParams(d, 0, 0, false, {});
         }},
        {11, 11, Focus::Arc, false,
         [](ObjectRecord& d, const ObjectRecord& s, int) {
             // Same order as for nodes: the new kind first, then its defaults, so the target does
             // not take over the source's parameters.
             d.ArcKind = s.ArcKind;
             SetArcKindDefaults(d);
         }},
        {12, 12, Focus::Node, false, [](ObjectRecord& d, const ObjectRecord& s, int) { d.HalfSize.x = s.HalfSize.x; }},
        {13, 13, Focus::Node, false, [](ObjectRecord& d, const ObjectRecord& s, int) { d.HalfSize.y = s.HalfSize.y; }},
        {14, 14, Focus::Node, true, Field(&ObjectRecord::FillColor)},
        {15, 15, Focus::Node, false, ParamAt(0)},
        {16, 16, Focus::Node, false, Field(&ObjectRecord::ShadowColor)},
        {17, 17, Focus::Node, false, [](ObjectRecord& d, const ObjectRecord& s, int) { d.ShadowOffset.x = s.ShadowOffset.x; }},
        {18, 18, Focus::Node, false, [](ObjectRecord& d, const ObjectRecord& s, int) { d.ShadowOffset.y = s.ShadowOffset.y; }},
        {19, 19, Focus::Node, false, Field(&ObjectRecord::ShadowLight)},
        {21, 21, Focus::Arc, true, Field(&ObjectRecord::LineColor)},
        {22, 22, Focus::Node, true, Field(&ObjectRecord::LineWidth)},
        {23, 23, Focus::Arc, true, Field(&ObjectRecord::LineStyle)},
        {24, 24, Focus::Node, true, Field(&ObjectRecord::TextSeparated)},
        {25, 25, Focus::Node, true, Field(&ObjectRecord::ShowTextLink)},
        {26, 26, Focus::Arc, false, ParamAt(10)},
        {27, 28, Focus::Arc, false, Param(27)},
        {29, 29, Focus::Arc, false, ParamAt(2)},
        {33, 33, Focus::Node, true, Field(&ObjectRecord::AlignH)},
        {34, 34, Focus::Arc, true, Field(&ObjectRecord::AlignV)},
        {35, 35, Focus::Node, true, Field(&ObjectRecord::LineSpacing)},
        {36, 39, Focus::Node, true,
         [](ObjectRecord& d, const ObjectRecord& s, int code) {
             // Code 36 maps to margin 0 and code 39 to margin 3.
             d.TextMargins[static_cast<std::size_t>(code - 36)] = s.TextMargins[static_cast<std::size_t>(code - 36)];
         }},
        {41, 41, Focus::Node, true, Field(&ObjectRecord::WordWrap)},
        {42, 42, Focus::Arc, true, Field(&ObjectRecord::TextDirection)},
        {51, 51, Focus::Node, true,
         [](ObjectRecord& d, const ObjectRecord& s, int) {
             // This code carries two fields, name and size; the style flags have codes of their
             // own.
             d.FontName = s.FontName;
             d.FontSize = s.FontSize;
         }},
        {53, 53, Focus::Node, true, Field(&ObjectRecord::Bold)},
        {54, 54, Focus::Node, true, Field(&ObjectRecord::Italic)},
        {55, 55, Focus::Arc, true, Field(&ObjectRecord::StrikeOut)},
        {56, 56, Focus::Node, true, Field(&ObjectRecord::Underline)},
        {57, 57, Focus::Node, true, Field(&ObjectRecord::TextColor)},
        {58, 58, Focus::Node, true, Field(&ObjectRecord::TextBackColor)},
        {61, 61, Focus::Node, true, Field(&ObjectRecord::TextRectFillColor)},
        {62, 62, Focus::Node, true, Field(&ObjectRecord::TextRectLineColor)},
        {63, 63, Focus::Node, true, Field(&ObjectRecord::TextRectLineWidth)},
        {64, 64, Focus::Node, true, Field(&ObjectRecord::TextRectLineStyle)},
        {65, 65, Focus::Node, true, Field(&ObjectRecord::TextRectRoundness)},
        {66, 66, Focus::Arc, true, Field(&ObjectRecord::TextRectShadowColor)},
        {67, 67, Focus::Node, true,
         [](ObjectRecord& d, const ObjectRecord& s, int) { d.TextRectShadowOffset.x = s.TextRectShadowOffset.x; }},
        {68, 68, Focus::Node, true,
         [](ObjectRecord& d, const ObjectRecord& s, int) { d.TextRectShadowOffset.y = s.TextRectShadowOffset.y; }},
        {69, 69, Focus::Node, true, Field(&ObjectRecord::TextRectLight)},
        {71, 71, Focus::Arc, false, EndField(&ArcEnd::Kind)},
        {72, 72, Focus::Arc, false, EndField(&ArcEnd::Length)},
        {73, 73, Focus::Arc, false, EndField(&ArcEnd::Width)},
        {74, 74, Focus::Arc, false, EndField(&ArcEnd::FillColor)},
        {75, 75, Focus::Arc, false, EndField(&ArcEnd::FrameColor)},
        {76, 76, Focus::Arc, false, EndField(&ArcEnd::FrameWidth)},
        {77, 77, Focus::Arc, false, EndField(&ArcEnd::FrameStyle)},
        {101, 101, Focus::Node, false,
         [](ObjectRecord& d, const ObjectRecord& s, int) {
             d.NodeKind = s.NodeKind;
             InitNodeShapeParams(d, 0, 0, false, {});
         }},
        {115, 117, Focus::Node, false, Param(108)},
        {135, 135, Focus::Node, false,
         [](ObjectRecord& d, const ObjectRecord& s, int) {
             d.FillKind = s.FillKind;
             d.Gradation = s.Gradation;  // the source's fill kind is the gradation
         }},
        {152, 162, Focus::Node, false, Param(150)},
        {163, 163, Focus::Node, false, Field(&ObjectRecord::SideShadeColor)},
        {245, 245, Focus::Arc, true, Field(&ObjectRecord::TextRotates)},
        {255, 255, Focus::Node, true, Field(&ObjectRecord::Locked)},
        {265, 268, Focus::Arc, false, Param(254)},
        {269, 269, Focus::Node, false, ParamAt(15)},
        {270, 270, Focus::Node, false, ParamAt(16)},
        {271, 274, Focus::Node, false, Param(254)},
        {275, 275, Focus::Node, false, ParamAt(22)},
        {276, 276, Focus::Node, false, ParamAt(23)},
        {277, 277, Focus::Node, false, ParamAt(24)},
        {278, 278, Focus::Node, false, ParamAt(21)},
        {279, 279, Focus::Node, false, ParamAt(25)},
        {280, 280, Focus::Node, false, ParamAt(26)},
        {2001, 2015, Focus::Node, false, Param(2001)},
        {2021, 2035, Focus::Node, false, Param(2021)},
        {2685, 2685, Focus::Arc, false, ParamAt(15)},
        {2686, 2686, Focus::Arc, false, ParamAt(16)},
    };
    return rules;
}

// The members return indices into ObjectArray, and the same index addresses the matching entry of
// Work(), where the selection flag lives.
class PropertyCodesTest : public test::EditorFixture {
protected:
    // Objects of the page set-up, by role.
    struct Page {
        int focus = -1;
        int node = -1, arc = -1;                  // selected, current page
        int idleNode = -1, idleArc = -1;          // not selected, current page
        int otherNode = -1, otherArc = -1;        // selected, page 2
    };

    // Rebuilds the scene from nothing, so it can be called repeatedly within one test. Indices and
    // records obtained before a call no longer describe the scene after it.
    Page Build(Focus focus) {
        DocumentData& d = Doc();
        d.DocumentHeader.ObjectCount = 0;
        d.DocumentHeader.PageCount = 2;
        d.DocumentHeader.CurrentPage = 0;
        Page p;
        // Seed 1 gets node kind 3 and the others kind 2, so a kind code has something to change.
        // Distinct runs last and replaces the size and fill colour passed to AddNode.
        auto node = [&](int page, int seed) {
            const int i = AddNode(d, page, seed == 1 ? 3 : 2, {200 + 10 * seed, 200}, {40, 30}, 0x00FF00);
            Distinct(d.ObjectArray[static_cast<std::size_t>(i)], seed);
            return i;
        };
        // Both kinds belong to the waves, so the wave codes apply to the targets, while the two
        // still differ for the arc kind code. Targets must be the jagged one, as the flat length
        // code skips a plain wave.
        auto arc = [&](int page, int seed) {
            const int i = AddArc(d, page, -1, -1);
            ObjectRecord& r = d.ObjectArray[static_cast<std::size_t>(i)];
            r.StartPoint = {10, 10};
            r.EndPoint = {300, 100};
            r.ArcKind = seed == 1 ? arc_kind::kWave : arc_kind::kJaggedWave;
            // Must come before Distinct, whose seeded parameters would otherwise be lost to the
            // kind's defaults.
            SetArcKindDefaults(r);
            Distinct(r, seed);
            return i;
        };
        p.focus = focus == Focus::Node ? node(0, 1) : arc(0, 1);
        p.node = node(0, 2);
        p.arc = arc(0, 2);
        p.idleNode = node(0, 3);
        p.idleArc = arc(0, 3);
        p.otherNode = node(1, 2);
        p.otherArc = arc(1, 2);
        ObjectRecord& f = d.ObjectArray[static_cast<std::size_t>(p.focus)];
        f.FillKind = 2;  // so that the fill kind carries its gradation
        // Flags from an earlier Build would survive, since resetting the object count does not
        // touch them.
        for (auto& w : Core().Work()) w.Selected = 0;
        // The objects of page 2 are selected on purpose: if they stay unchanged, it is the page
        // and not the selection that kept them out.
        for (int i : {p.focus, p.node, p.arc, p.otherNode, p.otherArc}) Core().Work()[static_cast<std::size_t>(i)].Selected = 1;
        d.DocumentHeader.FocusedObject = p.focus;
        d.DocumentHeader.FocusedPart = focus == Focus::Arc ? 9 : -1;
        return p;
    }

    // Runs one code inside a transaction without a snapshot. The tests read the records after
    // Cancel, so they depend on Cancel leaving the copied values in place in this mode.
    void Apply(int code) {
        EditTransaction tx(Core(), EditTransaction::Snapshot::None);
        ApplyPropertyToSelection(Core(), code, tx);
        tx.Cancel();
    }
};

TEST_F(PropertyCodesTest, EveryCodeChangesOnlyTheSelectedObjectsOfTheCurrentPageByItsRule) {
    std::vector<int> covered;
    for (const Rule& rule : Rules()) {
        for (int code = rule.first; code <= rule.last; ++code) {
            SCOPED_TRACE("code " + std::to_string(code));
            covered.push_back(code);
            // A fresh scene per code keeps an earlier copy from making source and target equal
            // before the next code runs.
            const Page p = Build(rule.focus);
            std::vector<ObjectRecord> before(Doc().ObjectArray.begin(),
                                             Doc().ObjectArray.begin() + Header().ObjectCount);
            Apply(code);
            const ObjectRecord& src = Object(p.focus);
            const int sameType = rule.focus == Focus::Node ? p.node : p.arc;
            const int otherType = rule.focus == Focus::Node ? p.arc : p.node;
            for (int i = 0; i < Header().ObjectCount; ++i) {
                ObjectRecord expected = before[static_cast<std::size_t>(i)];
                // The other objects, including the focused one, keep their saved state as the
                // expectation, so a stray write to the source fails too.
                if (i == sameType || (i == otherType && rule.reachesOtherType)) rule.copy(expected, src, code);
                EXPECT_TRUE(Object(i) == expected) << "object " << i;
                // Compared with the saved record rather than the expected one, so a rule that
                // altered page or type by mistake could not hide it.
                EXPECT_EQ(Object(i).Page, before[static_cast<std::size_t>(i)].Page);
                EXPECT_EQ(Object(i).ObjectType, before[static_cast<std::size_t>(i)].ObjectType);
            }
            // Guards against an empty pass: if source and target already agreed, a code that
            // copies nothing would satisfy the comparison above.
            EXPECT_FALSE(Object(sameType) == before[static_cast<std::size_t>(sameType)]) << "the rule changed nothing";
        }
    }
    EXPECT_EQ(covered, AllPropertyCodes());
}

TEST_F(PropertyCodesTest, WaveCodesReachOnlyArcsOfTheWaveKinds) {
    const Page p = Build(Focus::Arc);
    ObjectRecord& straight = Doc().ObjectArray[static_cast<std::size_t>(p.arc)];
    straight.ArcKind = arc_kind::kStraight;
    // A node keeps the kind it was created with in its arc kind; that makes it no wave.
    Doc().ObjectArray[static_cast<std::size_t>(p.node)].ArcKind = arc_kind::kWave;
    const ObjectRecord arcBefore = straight;
    const ObjectRecord nodeBefore = Object(p.node);
    // The parameters differ, 100 to 102 in the source against 200 to 202 in the arc, so a copy
    // that ignored the kind would be visible.
    for (int code : {27, 28, 29}) Apply(code);
    EXPECT_TRUE(Object(p.arc) == arcBefore);
    EXPECT_TRUE(Object(p.node) == nodeBefore);

    // Flat length only on the jagged kinds 18 and 19.
    straight.ArcKind = arc_kind::kWave;
    // A plain wave refuses the flat length and keeps 202, yet accepts code 27 below, which
    // replaces 200 by 100.
    Apply(29);
    EXPECT_EQ(Object(p.arc).KindParams[2], arcBefore.KindParams[2]);
    Apply(27);
    EXPECT_EQ(Object(p.arc).KindParams[0], Object(p.focus).KindParams[0]);
}

TEST_F(PropertyCodesTest, AKindChangeResetsOnlyTheObjectsOfAnotherKind) {
    const Page p = Build(Focus::Node);
    // The second node already has the focused node's kind, with parameters of its own.
    ObjectRecord& same = Doc().ObjectArray[static_cast<std::size_t>(p.otherNode)];
    // Moving this selected node to the current page brings it within reach, so the equal kind is
    // the one reason left for it to keep its parameters.
    same.Page = 0;
    same.NodeKind = Object(p.focus).NodeKind;
    const auto ownParams = same.KindParams;
    Apply(kCodeNodeKind);
    EXPECT_EQ(Object(p.node).NodeKind, Object(p.focus).NodeKind);
    // The reference starts from a default record, while the changed node held 200 + k. Equal
    // parameters therefore show that no seeded value outlived the change.
    ObjectRecord fresh = MakeDefaultObjectRecord(kObjectTypeNode);
    fresh.NodeKind = Object(p.focus).NodeKind;
    InitNodeShapeParams(fresh, 0, 0, false, {});
    EXPECT_EQ(Object(p.node).KindParams, fresh.KindParams);
    EXPECT_EQ(Object(p.otherNode).KindParams, ownParams);
    // The arc of the selection keeps its kind.
    EXPECT_EQ(Object(p.arc).ObjectType, kObjectTypeArc);
}

TEST_F(PropertyCodesTest, AnArcEndCodeWritesTheSameEndOfTheOtherArcs) {
    for (int part : {0, 9}) {
        SCOPED_TRACE(part);
        const Page p = Build(Focus::Arc);
        // Overrides the part chosen by Build: 0 addresses the start of the arc, 9 its end. The
        // whole opposite end is compared below, so a write to any of its fields fails.
        Header().FocusedPart = part;
        const ObjectRecord before = Object(p.arc);
        Apply(74);
        const ObjectRecord& src = Object(p.focus);
        if (part == 0) {
            EXPECT_EQ(Object(p.arc).StartArcEnd.FillColor, src.StartArcEnd.FillColor);
            EXPECT_EQ(Object(p.arc).EndArcEnd, before.EndArcEnd);
        } else {
            EXPECT_EQ(Object(p.arc).EndArcEnd.FillColor, src.EndArcEnd.FillColor);
            EXPECT_EQ(Object(p.arc).StartArcEnd, before.StartArcEnd);
        }
    }
}

TEST_F(PropertyCodesTest, NothingIsCopiedWithoutAFocusedObjectOrWithATableFocused) {
    const Page p = Build(Focus::Node);
    const ObjectRecord before = Object(p.node);
    // One scene serves both cases because neither may change it. The selection stays in place, so
    // the focus alone has to stop the copy of the differing fill colours.
    for (int focus : {-1, kFocusedTableBase}) {
        Header().FocusedObject = focus;
        Apply(kCodeFillColor);
        EXPECT_TRUE(Object(p.node) == before);
    }
}

TEST_F(PropertyCodesTest, ArcsOnPointsAnObjectLostMoveToItsLastPoint) {
    DocumentData& d = Doc();
    d.DocumentHeader.ObjectCount = 0;
    const int star = AddNode(d, 0, 5, {300, 300}, {80, 80}, 0xFF);  // 10 outline points
    const int other = AddNode(d, 0, 5, {600, 300}, {80, 80}, 0xFF);
    ObjectRecord& s = d.ObjectArray[static_cast<std::size_t>(star)];
    // The connection to point 8 below is meaningful only if the star really has that point, so the
    // test stops here otherwise.
    ASSERT_EQ(s.PointCount, 10);
    // One arc starts on a point that will vanish and the other ends on one that will remain, which
    // covers both ends and both outcomes. Neither arc is marked as selected here; they are
    // affected through their connection to the star.
    const int onLost = AddArc(d, 0, s.ObjectId, -1);
    d.ObjectArray[static_cast<std::size_t>(onLost)].StartConnection = 8;
    const int onKept = AddArc(d, 0, -1, s.ObjectId);
    d.ObjectArray[static_cast<std::size_t>(onKept)].EndConnection = 2;
    // The focused node has a kind of six points.
    d.ObjectArray[static_cast<std::size_t>(other)].NodeKind = 22;
    // The kind was written directly, so the shape data has to be set up by hand before this node
    // acts as the source.
    InitNodeShapeParams(d.ObjectArray[static_cast<std::size_t>(other)], 0, 0, false, {});
    Core().Work()[static_cast<std::size_t>(star)].Selected = 1;
    Core().Work()[static_cast<std::size_t>(other)].Selected = 1;
    d.DocumentHeader.FocusedObject = other;
    Apply(kCodeNodeKind);

    EXPECT_EQ(Object(star).PointCount, 6);
    // Points count from zero, so six points leave 0 to 5. Connection 8 is pulled back to 5 and the
    // arc stays attached to the star, while connection 2 still exists and is kept.
    EXPECT_EQ(Object(onLost).StartConnection, 5);
    EXPECT_EQ(Object(onLost).StartObjectId, Object(star).ObjectId);
    EXPECT_EQ(Object(onKept).EndConnection, 2);
}

}  // namespace
}  // namespace tessaro
