/*
 * Copies one property of the focused object to the other selected objects of the current page,
 * driven by a numeric code. ApplyPropertyToSelection asks FitOf which objects the code may reach
 * and AfterOf what must be refreshed, then walks the records, filters them with Fits and
 * ConditionHolds, and changes them through CopyPlain or, for a kind, through that kind's
 * initializer. ParamIndexOf turns the shape parameter codes into array indexes. When a change
 * leaves an object with fewer points, ReattachArcsToLastPoint moves arc ends off the lost ones, so
 * the old count has to be read before the change.
 */
#include "properties/PropertyCodes.h"

#include <algorithm>
#include <span>

#include "diagram/ArcKinds.h"
#include "diagram/CArcSub.h"
#include "diagram/NodeShapeParams.h"
#include "diagram/ObjectTextLayout.h"
#include "platform/Profile.h"

namespace tessaro {
namespace {

// Which destinations a code may change; Fits tests the value against the destination and, except
// for Any, the focused object too.
enum class Fit {
    Any,       // nodes and arcs
    SameType,  // objects of the focused object's type
    Nodes,     // nodes, copied from a node
    Arcs,      // arcs, copied from an arc
};
// Work that follows a copy: Outline touches the object in the transaction, Layout drops its cached
// text layout.
enum class After { None, Outline, Layout };

bool InRange(int code, int first, int last) { return code >= first && code <= last; }

// KindParams index a code copies, or -1.
int ParamIndexOf(int code) {
    // Several codes may lead to one parameter: 15, 27, 2001 and 2021 all give index 0. FitOf and
    // AfterOf decide by the code and not by the index, so 15 goes to objects of the same type and
    // touches them, while 27 goes to arcs only.
    if (code == kCodeParam0) return 0;
    if (InRange(code, 115, 117)) return code - 108;
    if (InRange(code, 152, 162)) return code - 150;
    if (code == kCodeArcParam10) return 10;
    if (InRange(code, 265, 268)) return code - 254;
    if (code == 269 || code == 2685) return 15;
    if (code == 270 || code == 2686) return 16;
    // Same offset as 265..268: those give 11..14, these give 17..20, and 269 and 270 in between
    // are named apart because 2685 and 2686 share their parameters.
    if (InRange(code, 271, 274)) return code - 254;
    if (code == 275) return 22;
    if (code == 276) return 23;
    if (code == 277) return 24;
    // Breaks the run: 275..277 give 22..24, 278 goes back to 21 and 279 goes on with 25, so one
    // offset cannot serve these codes.
    if (code == 278) return 21;
    if (code == 279) return 25;
    if (code == 280) return 26;
    if (InRange(code, 2001, 2015)) return code - 2001;
    // Covers indexes 0..14 a second time: 2005 and 2025 both copy parameter 4.
    if (InRange(code, 2021, 2035)) return code - 2021;
    if (code == kCodeWaveLength) return 0;
    if (code == kCodeAmplitude) return 1;
    if (code == kCodeFlatLength) return 2;
    return -1;
}

Fit FitOf(int code) {
    switch (code) {
        case kCodeNodeKind:
        case kCodePlusKind: return Fit::Nodes;
        case kCodeArcKind:
        case kCodeWaveLength:
        case kCodeAmplitude:
        case kCodeFlatLength: return Fit::Arcs;
        case kCodeFillColor:
        case kCodeLineColor:
        case kCodeLineWidth:
        case kCodeLineStyle:
        case kCodeTextSeparated:
        case kCodeTextRotates:
        case kCodeShowTextLink:
        case kCodeLocked: return Fit::Any;
        default: break;
    }
    // The ranges also cover 40 and 52, which AllPropertyCodes does not list;
    // ApplyPropertyToSelection turns those away before it asks for a fit.
    if (InRange(code, 33, 42) || InRange(code, 51, 58) || InRange(code, 61, 69)) return Fit::Any;
    if (InRange(code, 71, 77)) return Fit::Arcs;
    // A code not named above gets the narrower reach, so a new code for a field that nodes and
    // arcs share must be added above to reach both.
    return Fit::SameType;
}

// The text colours 57 and 58 stay outside the layout ranges, because a new colour does not move
// any text.
After AfterOf(int code) {
    if (code == kCodeNodeKind || code == kCodePlusKind || code == kCodeWidth || code == kCodeHeight ||
        code == kCodeParam0 || InRange(code, 115, 117) || InRange(code, 152, 162))
        return After::Outline;
    // Fields the text layout is made from: the old layout would no longer fit the text.
    if (code == kCodeTextSeparated || InRange(code, 33, 42) || InRange(code, 51, 56)) return After::Layout;
    return After::None;
}

bool Fits(Fit fit, const ObjectRecord& dst, const ObjectRecord& src) {
    switch (fit) {
        case Fit::Any: return dst.IsNode() || dst.IsArc();
        case Fit::SameType: return dst.ObjectType == src.ObjectType;
        // The source is tested too: with an arc focused, a node kind code changes nothing, since
        // an arc has no node kind to give.
        case Fit::Nodes: return dst.IsNode() && src.IsNode();
        case Fit::Arcs: return dst.IsArc() && src.IsArc();
    }
    return false;
}

// The kind parameters a wave code copies exist only on the wave kinds.
bool ConditionHolds(int code, const ObjectRecord& dst) {
    // An arc of kind 17 takes the wave length and the amplitude but not the flat length; one of
    // kind 18 takes all three.
    if (code == kCodeWaveLength || code == kCodeAmplitude) return dst.ArcKind >= 16 && dst.ArcKind <= 19;
    if (code == kCodeFlatLength) return dst.ArcKind == 18 || dst.ArcKind == 19;
    return true;
}

// Part 0 is the start, any other value the end. CopyPlain uses the same part for both records, so
// a start end is copied only to start ends.
ArcEnd& EndOf(ObjectRecord& r, int focusedPart) { return focusedPart == 0 ? r.StartArcEnd : r.EndArcEnd; }
const ArcEnd& EndOf(const ObjectRecord& r, int focusedPart) { return focusedPart == 0 ? r.StartArcEnd : r.EndArcEnd; }

// Copies the plain fields of the code; false for codes with no plain field (kinds).
bool CopyPlain(int code, ObjectRecord& d, const ObjectRecord& s, int focusedPart) {
    // Parameters go first, so codes such as 15, 115 or 152 do not get to the switches below. The
    // -1 must be ruled out before the cast, which would turn it into a huge index.
    if (const int p = ParamIndexOf(code); p >= 0) {
        d.KindParams[static_cast<std::size_t>(p)] = s.KindParams[static_cast<std::size_t>(p)];
        return true;
    }
    if (InRange(code, 36, 39)) {
        d.TextMargins[static_cast<std::size_t>(code - 36)] = s.TextMargins[static_cast<std::size_t>(code - 36)];
        return true;
    }
    if (InRange(code, 71, 77)) {
        ArcEnd& de = EndOf(d, focusedPart);
        const ArcEnd& se = EndOf(s, focusedPart);
        switch (code) {
            case 71: de.Kind = se.Kind; break;
            case 72: de.Length = se.Length; break;
            case 73: de.Width = se.Width; break;
            case 74: de.FillColor = se.FillColor; break;
            case 75: de.FrameColor = se.FrameColor; break;
            case 76: de.FrameWidth = se.FrameWidth; break;
            // Only 77 gets here, as the range test above lets no other code through.
            default: de.FrameStyle = se.FrameStyle; break;
        }
        return true;
    }
    switch (code) {
        case kCodeWidth: d.HalfSize.x = s.HalfSize.x; return true;
        case kCodeHeight: d.HalfSize.y = s.HalfSize.y; return true;
        case kCodeFillColor: d.FillColor = s.FillColor; return true;
        case kCodeShadowColor: d.ShadowColor = s.ShadowColor; return true;
        case kCodeShadowX: d.ShadowOffset.x = s.ShadowOffset.x; return true;
        case kCodeShadowY: d.ShadowOffset.y = s.ShadowOffset.y; return true;
        case kCodeShadowLight: d.ShadowLight = s.ShadowLight; return true;
        case kCodeLineColor: d.LineColor = s.LineColor; return true;
        case kCodeLineWidth: d.LineWidth = s.LineWidth; return true;
        case kCodeLineStyle: d.LineStyle = s.LineStyle; return true;
        case kCodeTextSeparated: d.TextSeparated = s.TextSeparated; return true;
        case kCodeTextRotates: d.TextRotates = s.TextRotates; return true;
        case kCodeShowTextLink: d.ShowTextLink = s.ShowTextLink; return true;
        case kCodeLocked: d.Locked = s.Locked; return true;
        case kCodeAlignH: d.AlignH = s.AlignH; return true;
        case kCodeAlignV: d.AlignV = s.AlignV; return true;
        case kCodeLineSpacing: d.LineSpacing = s.LineSpacing; return true;
        case kCodeWordWrap: d.WordWrap = s.WordWrap; return true;
        case kCodeTextDirection: d.TextDirection = s.TextDirection; return true;
        case kCodeFont:
            d.FontName = s.FontName;
            // Ends the copied name even when the source fills the whole array without a
            // terminator.
            d.FontName.back() = '\0';
            d.FontSize = s.FontSize;
            return true;
        case kCodeBold: d.Bold = s.Bold; return true;
        case kCodeItalic: d.Italic = s.Italic; return true;
        case kCodeStrikeOut: d.StrikeOut = s.StrikeOut; return true;
        case kCodeUnderline: d.Underline = s.Underline; return true;
        case kCodeTextColor: d.TextColor = s.TextColor; return true;
        case kCodeTextBackColor: d.TextBackColor = s.TextBackColor; return true;
        case 61: d.TextRectFillColor = s.TextRectFillColor; return true;
        case 62: d.TextRectLineColor = s.TextRectLineColor; return true;
        case 63: d.TextRectLineWidth = s.TextRectLineWidth; return true;
        case 64: d.TextRectLineStyle = s.TextRectLineStyle; return true;
        case 65: d.TextRectRoundness = s.TextRectRoundness; return true;
        case 66: d.TextRectShadowColor = s.TextRectShadowColor; return true;
        case 67: d.TextRectShadowOffset.x = s.TextRectShadowOffset.x; return true;
        case 68: d.TextRectShadowOffset.y = s.TextRectShadowOffset.y; return true;
        case 69: d.TextRectLight = s.TextRectLight; return true;
        case kCodeFillKind:
            d.FillKind = s.FillKind;
            // For any other fill kind the destination keeps its own gradation, so it is still
            // there if the object is later given fill kind 2.
            if (s.FillKind == 2) d.Gradation = s.Gradation;
            return true;
        case kCodeSideShade: d.SideShadeColor = s.SideShadeColor; return true;
        default: return false;
    }
}

}  // namespace

// Only computes the count; the caller stores it. Arcs and other node kinds get their stored count
// back, so a corner code leaves their points alone.
int CornerPointCount(const ObjectRecord& node) {
    if (node.IsNode() && (node.NodeKind == node_kind::kPolygon || node.NodeKind == node_kind::kStar))
        return NodePointCountOf(node.NodeKind, node.KindParams);
    return node.PointCount;
}

const std::vector<int>& AllPropertyCodes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<int> codes = [] {
        std::vector<int> c = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                              33, 34, 35, 36, 37, 38, 39, 41, 42, 51, 53, 54, 55, 56, 57, 58};
        for (int k = 61; k <= 69; ++k) c.push_back(k);
        for (int k = 71; k <= 77; ++k) c.push_back(k);
        for (int k : {101, 115, 116, 117, 135}) c.push_back(k);
        for (int k = 152; k <= 163; ++k) c.push_back(k);
        c.push_back(245);
        c.push_back(255);
        for (int k = 265; k <= 280; ++k) c.push_back(k);
        for (int k = 2001; k <= 2015; ++k) c.push_back(k);
        for (int k = 2021; k <= 2035; ++k) c.push_back(k);
        c.push_back(2685);
        c.push_back(2686);
        // The binary search in ApplyPropertyToSelection needs ascending order, also when a code is
        // added out of place above.
        std::sort(c.begin(), c.end());
        return c;
    }();
    return codes;
}

void ApplyPropertyToSelection(EditorCore& core, int code, EditTransaction& tx) {
    DocumentData& doc = core.Document();
    const DocumentHeader& h = doc.DocumentHeader;
    const int focused = h.FocusedObject;
    // Records and work entries are read with the same index, so the walk ends with the shorter of
    // the two.
    const int n = std::min(doc.ObjectsInUse(), static_cast<int>(core.Work().size()));
    if (focused < 0 || focused >= kFocusedTableBase || focused >= n) return;
    // An unlisted code such as 40 would copy nothing yet still drop text layouts, because AfterOf
    // counts it within 33..42.
    if (!std::binary_search(AllPropertyCodes().begin(), AllPropertyCodes().end(), code)) return;

    const ObjectRecord& src = doc.ObjectArray[static_cast<std::size_t>(focused)];
    const Fit fit = FitOf(code);
    const After after = AfterOf(code);
    ObjectWorkArray& work = core.Work();
    const std::span<const PlusObjectDef> plus(doc.PlusObjectDefArray.data(),
                                              static_cast<std::size_t>(doc.PlusObjectsInUse()));
    NodeColorDefaults colors;
    // Read once before the loop, so every object that changes its kind in this call gets the same
    // colours.
    colors.fillColor = AppProfile().GetInt("NODE", "refMen", colors.fillColor);
    colors.lineColor = AppProfile().GetInt("NODE", "refLine", colors.lineColor);

    for (int i = 0; i < n; ++i) {
        if (i == focused) continue;
        ObjectRecord& dst = doc.ObjectArray[static_cast<std::size_t>(i)];
        if (dst.Page != h.CurrentPage || work[static_cast<std::size_t>(i)].Selected == 0) continue;
        if (!Fits(fit, dst, src) || !ConditionHolds(code, dst)) continue;

        // Taken before the change, because both a new kind and a new corner count can lower it.
        const int oldPoints = dst.PointCount;
        if (code == kCodeNodeKind || code == kCodePlusKind) {
            // An object already of this kind keeps the parameters it was given instead of falling
            // back to the defaults.
            if (dst.NodeKind != src.NodeKind) {
                dst.NodeKind = src.NodeKind;
                // The initializer is handed only the record, so the new kind must already be
                // stored in it.
                InitNodeShapeParams(dst, 0, 0, false, plus, colors);
            }
        } else if (code == kCodeArcKind) {
            if (dst.ArcKind != src.ArcKind) {
                dst.ArcKind = src.ArcKind;
                SetArcKindDefaults(dst);
            }
        } else {
            CopyPlain(code, dst, src, h.FocusedPart);
            // Must follow the copy, since the count is worked out from the parameter just written.
            if (code == kCodeCorners) dst.PointCount = CornerPointCount(dst);
        }
        // A polygon going from 5 corners to 3 loses points 3 and 4; arcs attached there move to
        // point 2. A growing count loses no point and needs no move.
        if (dst.PointCount < oldPoints) ReattachArcsToLastPoint(core, i, oldPoints, tx);

        if (after == After::Outline) tx.Touch(i);
        // AfterOf gives one answer per code and says Outline for node kinds, yet a new kind needs
        // a new text layout as well, hence the second test.
        if (after == After::Layout || code == kCodeNodeKind || code == kCodePlusKind)
            ResetTextLayoutCache(std::span<ObjectWork>(work.data(), work.size()), i);
    }
}

// The record must already hold the new point count; oldCount is the one from before the change. If
// the count did not fall, the loop does not run and the object is merely touched.
void ReattachArcsToLastPoint(EditorCore& core, int objectIndex, int oldCount, EditTransaction& tx) {
    DocumentData& doc = core.Document();
    if (objectIndex < 0 || objectIndex >= doc.ObjectsInUse()) return;
    const ObjectRecord& target = doc.ObjectArray[static_cast<std::size_t>(objectIndex)];
    const int now = std::max(target.PointCount, 0);
    // Automatic attachment (-1) when the object has no point left.
    const int last = now - 1;
    ArcDocument arcs = MakeArcDocument(doc, core.Work());
    // With oldCount 5 and 3 points left, k runs over 3 and 4 and last is 2. Point numbers from
    // kOutlineCapacity up are not searched.
    for (int k = now; k < std::min(oldCount, kOutlineCapacity); ++k) {
        // The search goes by ObjectId, while the arcIndex it returns is a position in ObjectArray.
        for (const ArcAttachment& a : core.Arcs().FindArcsAttachedTo(arcs, target.ObjectId, k)) {
            ObjectRecord& arc = doc.ObjectArray[static_cast<std::size_t>(a.arcIndex)];
            (a.whichEnd == 0 ? arc.StartConnection : arc.EndConnection) = last;
        }
    }
    tx.Touch(objectIndex);
}

}  // namespace tessaro
