/*
 * Decides which groups each property set shows, and builds the page, object and arc-end groups
 * from the document. PropertyModel::Build runs the group builders of the current set in order, and
 * a builder whose record is missing or of the wrong kind adds nothing. An editable row holds the
 * value read at build time and a write-back that runs later, inside the transaction
 * PropertyModel::Commit opened, and reads the document again through RowEdit. The write-backs
 * convert the input first and compare it with the stored value; when both are equal they return
 * Unchanged and Commit cancels the transaction.
 */
#include "properties/PropertySets.h"

#include <cstdio>

#include "app/NameTables.h"
#include "properties/PropertyCodes.h"
#include "properties/RowHelpers.h"

namespace tessaro {

using namespace rows;

PropertySetBuilders DefaultPropertySetBuilders() {
    // Set 0 gets no builders, so showing nothing leaves the pane without rows. The order inside
    // each list is the order of the groups on screen.
    PropertySetBuilders b;
    b.groups[kPropertySetView] = {AddViewProperties};
    b.groups[kPropertySetNode] = {AddObjectProperties, AddTextLayoutProperties, AddFontProperties,
                                  AddTextRectProperties};
    b.groups[kPropertySetArc] = {AddObjectProperties, AddTextLayoutProperties, AddFontProperties,
                                 AddTextRectProperties};
    b.groups[kPropertySetArcEnd] = {AddObjectProperties, AddArcEndProperties};
    b.groups[kPropertySetTable] = {AddTableProperties, AddCellProperties};
    b.nodeKindRows = {AddNodeKindRows};
    b.arcKindRows = {AddArcKindRows};
    b.commonObjectRows = {AddCommonObjectRows};
    return b;
}

// ---- view ------------------------------------------------------------------------------------

void AddViewProperties(PropertyBuildContext& ctx, std::vector<PropertyGroup>& out) {
    const DocumentHeader& h = ctx.Header();
    PropertyGroup g{"view", "ビュー", {}};
    // CurrentPage counts from 0, so a stored 0 is shown as page 1.
    g.rows.push_back(ReadOnly("view.page", "現在ページ", std::to_string(h.CurrentPage + 1),
                              "現在、何ページであるかを表示しています。"));
    // The write-backs in this group capture nothing: they run after this builder has returned, so
    // they reach the header through RowEdit and not through h.
    g.rows.push_back(Number("view.width", "幅", h.PageWidth, 500, 5000, "ビューの幅を指定します。\n(500～5,000ピクセル)",
                            [](RowEdit& e, const PropertyInput& in) {
                                // The typed number arrives unclamped. Clamping before the
                                // comparison means that typing 300 on a page 500 wide counts as no
                                // change.
                                const int v = Clamp(in.number, 500, 5000);
                                if (v == e.Header().PageWidth) return RowResult::Unchanged;
                                // SetPageSize takes the height first, and swapped arguments would
                                // still compile. It also raises both sizes to the extent of the
                                // content: with content reaching 900 at zoom 1, a committed 500 is
                                // stored as 900.
                                e.Model().SetPageSize(e.Transaction(), e.Header().PageHeight, v);
                                return RowResult::Changed;
                            }));
    g.rows.push_back(Number("view.height", "高さ", h.PageHeight, 500, 5000,
                            "ビューの高さを指定します。\n(500～5,000ピクセル)", [](RowEdit& e, const PropertyInput& in) {
                                const int v = Clamp(in.number, 500, 5000);
                                if (v == e.Header().PageHeight) return RowResult::Unchanged;
                                e.Model().SetPageSize(e.Transaction(), v, e.Header().PageWidth);
                                return RowResult::Changed;
                            }));
    g.rows.push_back(Color("view.back", "背景色", h.PageColor, "グラデーション", "ビュー背景色を指定します。",
                           [](RowEdit& e, const PropertyInput& in) {
                               const std::int32_t c = ColorValue(in);
                               if (c == e.Header().PageColor) return RowResult::Unchanged;
                               // For -1 SetPageColor runs the gradation editor first. When that
                               // gives no result the page colour stays as it was, and Unchanged
                               // makes Commit drop the transaction.
                               return e.Model().SetPageColor(e.Transaction(), c) ? RowResult::Changed
                                                                                 : RowResult::Unchanged;
                           }));
    g.rows.push_back(Color("view.frame", "枠線色", h.PageFrameColor, "枠線なし", "ビュー枠線色を指定します。",
                           [](RowEdit& e, const PropertyInput& in) {
                               const std::int32_t c = ColorValue(in);
                               if (c == e.Header().PageFrameColor) return RowResult::Unchanged;
                               e.Header().PageFrameColor = c;
                               // This colour is stored directly, so the row itself must report the
                               // page change and widen the scope to all pages; the other rows
                               // leave that to SetPageSize and SetPageColor.
                               e.Transaction().SetChange(kChangePages);
                               e.Transaction().SetScope(EditTransaction::Scope::AllPages);
                               return RowResult::Changed;
                           }));
    out.push_back(std::move(g));
}

// ---- object ----------------------------------------------------------------------------------

void AddObjectProperties(PropertyBuildContext& ctx, std::vector<PropertyGroup>& out) {
    const ObjectRecord* r = ctx.Object();
    if (r == nullptr) return;
    PropertyGroup g{"object", "オブジェクト", {}};
    // The row lists come from the model's builders, so a model constructed with other lists shows
    // other rows without a change here.
    const PropertySetBuilders& b = ctx.Model().Builders();
    for (const RowsBuilder& f : r->IsArc() ? b.arcKindRows : b.nodeKindRows) f(ctx, g.rows);
    for (const RowsBuilder& f : b.commonObjectRows) f(ctx, g.rows);
    // A group without rows is left out, so no bare heading appears.
    if (!g.rows.empty()) out.push_back(std::move(g));
}

void AddNodeFillRows(PropertyBuildContext& ctx, std::vector<PropertyRow>& rows) {
    const ObjectRecord* r = ctx.Object();
    if (r == nullptr || !r->IsNode()) return;
    rows.push_back(Color("object.fill", "内面色", r->FillColor, {}, "オブジェクトの内面色を指定します。", ApplyFillColor));
}

RowResult ApplyFillColor(RowEdit& e, const PropertyInput& in) {
    // Object() indexes the array without a range check; it relies on Commit having tested
    // StillValid before it made the RowEdit.
    ObjectRecord& o = e.Object();
    const std::int32_t c = ColorValue(in);
    if (c == o.FillColor) return RowResult::Unchanged;
    o.FillColor = c;
    // The copy reads the field from the focused object, so the new colour has to be stored before
    // this call.
    e.CopyToSelection(kCodeFillColor);
    if (o.FillKind != 1) o.FillKind = 1;
    return RowResult::Changed;
}

// ---- arc end ---------------------------------------------------------------------------------

namespace {

// The end the row edits; null when the focused part is no end.
ArcEnd* EditedEnd(RowEdit& e) {
    // Parts 0 and 9 are the two ends, the same values for which ShowPropertiesFor picks the
    // arc-end set. The part is read at commit time, after StillValid has confirmed it is still the
    // one the rows were built for.
    const int part = e.Header().FocusedPart;
    if (part == 0) return &e.Object().StartArcEnd;
    if (part == 9) return &e.Object().EndArcEnd;
    return nullptr;
}

// A row of the arc end: converts the input, and stores it when it differs.
RowApply EndRow(int code, std::int32_t ArcEnd::*field, std::function<std::int32_t(const PropertyInput&)> convert) {
    // The member pointer lets one write-back serve every field of the end. The closure owns its
    // converter because it outlives this call.
    return [code, field, convert = std::move(convert)](RowEdit& e, const PropertyInput& in) {
        ArcEnd* end = EditedEnd(e);
        if (end == nullptr) return RowResult::Unchanged;
        const std::int32_t v = convert(in);
        if (end->*field == v) return RowResult::Unchanged;
        end->*field = v;
        e.CopyToSelection(code);
        return RowResult::Changed;
    };
}

std::function<std::int32_t(const PropertyInput&)> Range(int min, int max) {
    // The bounds are captured by value since the converter is kept in the row. With Range(1, 20)
    // an input of 35 gives 20.
    return [min, max](const PropertyInput& in) { return Clamp(in.number, min, max); };
}

// What the end is joined to: "Node 12(3)", "Arc 7(-1)", or "なし".
std::string JoinedTo(PropertyBuildContext& ctx, const ObjectRecord& arc, bool start) {
    const std::int32_t id = start ? arc.StartObjectId : arc.EndObjectId;
    const std::int32_t connection = start ? arc.StartConnection : arc.EndConnection;
    // An id of -1 marks an end joined to nothing.
    if (id == -1) return "なし";
    const DocumentData& doc = ctx.Document();
    const int n = doc.ObjectsInUse();
    for (int i = 0; i < n; ++i) {
        const ObjectRecord& o = doc.ObjectArray[static_cast<std::size_t>(i)];
        // An object id is not an array position, so the objects in use are searched for it.
        if (o.ObjectId != id) continue;
        char text[40];
        // Two 32-bit numbers take at most 11 characters each, which with the brackets and the
        // terminator makes 25 of the 40.
        std::snprintf(text, sizeof text, "%d(%d)", id, connection);
        return (o.IsNode() ? "Node " : "Arc ") + std::string(text);
    }
    // An id that no object in use carries is shown like an unjoined end.
    return "なし";
}

}  // namespace

void AddArcEndProperties(PropertyBuildContext& ctx, std::vector<PropertyGroup>& out) {
    const ObjectRecord* r = ctx.Object();
    const int part = ctx.Header().FocusedPart;
    if (r == nullptr || !r->IsArc() || (part != 0 && part != 9)) return;
    const bool start = part == 0;
    const ArcEnd& end = start ? r->StartArcEnd : r->EndArcEnd;
    PropertyGroup g{"arcend", "アーク終端", {}};
    g.rows.push_back(ReadOnly("arcend.side", "発側・着側の別", start ? "発側" : "着側",
                              "アーク作成時のドラッグ＆ドロップ方向を表示しています。\nドラッグした方が発側になります。"));
    g.rows.push_back(ReadOnly("arcend.joined", "結合先", JoinedTo(ctx, *r, start)));

    std::vector<std::string> kinds = Options(ArcEndKindNames);
    g.rows.push_back(ImageChoice(
        "arcend.kind", "終端種別", std::clamp(end.Kind, 0, kArcEndKindCount - 1), kinds, PropertyImageList::EndKinds,
        "終端種別を指定します。\n次のうちのどれかです。 : なし, 矢印, 円形, 四角形",
        // The end kind alone is read from the value text.
        EndRow(kCodeArcEndKind, &ArcEnd::Kind, [kinds](const PropertyInput& in) {
            // The position of the matching name becomes the stored kind, so the options must stay
            // in the order of the kind numbers. A text that matches none gives 0, the first
            // option.
            for (std::size_t i = 0; i < kinds.size(); ++i)
                if (kinds[i] == in.text) return static_cast<std::int32_t>(i);
            return std::int32_t{0};
        })));
    // The clamp affects only what is shown. A stored length of 150 appears as 100 and stays 150
    // until a commit; committing 100 then counts as a change.
    g.rows.push_back(Number("arcend.length", "長さ・縦サイズ", std::clamp(end.Length, 1, 100), 1, 100,
                            "終端の長さまたは縦サイズを指定します。\n" + PixelRange(1, 100),
                            EndRow(kCodeArcEndKind + 1, &ArcEnd::Length, Range(1, 100))));
    g.rows.push_back(Number("arcend.width", "幅・横サイズ", std::clamp(end.Width, 1, 100), 1, 100,
                            "終端の幅または横サイズを指定します。\n" + PixelRange(1, 100),
                            EndRow(kCodeArcEndKind + 2, &ArcEnd::Width, Range(1, 100))));
    // The codes from here on are fixed offsets from kCodeArcEndKind and tell CopyToSelection which
    // field to copy, so each offset has to stay paired with its member.
    g.rows.push_back(Color("arcend.fill", "内面色", end.FillColor, "内面色なし", "終端の内面色を指定します。",
                           EndRow(kCodeArcEndKind + 3, &ArcEnd::FillColor, ColorValue)));
    g.rows.push_back(Color("arcend.frame", "枠線色", end.FrameColor, "枠線色なし", "終端の枠線色を指定します。",
                           EndRow(kCodeArcEndKind + 4, &ArcEnd::FrameColor, ColorValue)));
    g.rows.push_back(Number("arcend.framewidth", "枠線太さ", std::clamp(end.FrameWidth, 1, 20), 1, 20,
                            "終端の枠線の太さを指定します。\n(1～20ピクセル)",
                            EndRow(kCodeArcEndKind + 5, &ArcEnd::FrameWidth, Range(1, 20))));
    g.rows.push_back(ImageChoice("arcend.framestyle", "枠線種別", std::clamp(end.FrameStyle, 0, kLineStyleCount - 1),
                                 Options(LineStyleNames), PropertyImageList::LineStyles,
                                 "終端の枠線の種別を指定します。",
                                 EndRow(kCodeArcEndKind + 6, &ArcEnd::FrameStyle, [](const PropertyInput& in) {
                                     // Unlike the end kind, this choice is converted by
                                     // ChoiceIndex, which is given the last style number as its
                                     // limit.
                                     return static_cast<std::int32_t>(ChoiceIndex(in, kLineStyleCount - 1));
                                 })));
    out.push_back(std::move(g));
}

}  // namespace tessaro
