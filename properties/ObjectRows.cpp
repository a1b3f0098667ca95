// The rows of an object's property sets: the kind rows of a node or of an arc, the rows every
// object has, and the groups of its text (layout, font, text rectangle).
#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>

#include "app/NameTables.h"
#include "app/PictureServices.h"
#include "diagram/ArcKinds.h"
#include "diagram/NodeShapeParams.h"
#include "platform/Profile.h"
#include "platform/ShiftJis.h"
#include "properties/PropertyCodes.h"
#include "properties/PropertySets.h"
#include "properties/RowHelpers.h"

namespace tessaro {

using namespace rows;

namespace {

using Field = std::function<std::int32_t&(ObjectRecord&)>;
using Convert = std::function<std::int32_t(const PropertyInput&)>;

// The value decides which extra step Store takes. Refresh adds none, Layout calls ResetTextLayout
// before the selection copy, and Outline calls e.Outline after it. A field that moves the object's
// edge needs Outline, otherwise the arc ends stay where the old shape had them.
enum class Tail {
    Refresh,  // the transaction redraws
    Outline,  // the object's outline changed: it and its arc ends follow
    Layout,   // the object's text is laid out again
};

// A row writing one field of the pane's object: stores the converted value when it differs,
// copies it to the rest of the selection under `code` and takes the tail.
RowApply Store(int code, Field field, Convert convert, Tail tail = Tail::Refresh) {
    // The accessor and the converter are moved into the closure because it runs long after the row
    // was built, when the user edits. It therefore holds no pointer to the object and asks RowEdit
    // for the record each time.
    return [code, field = std::move(field), convert = std::move(convert), tail](RowEdit& e, const PropertyInput& in) {
        ObjectRecord& o = e.Object();
        // Conversion comes before the comparison, so the test is made on the value that would
        // really be stored. With Range(0, 99) and a field of 99, typing 150 converts to 99 and the
        // row reports Unchanged, without a layout reset, a copy or an outline step.
        const std::int32_t v = convert(in);
        if (field(o) == v) return RowResult::Unchanged;
        field(o) = v;
        if (tail == Tail::Layout) e.ResetTextLayout();
        // The copy has to follow the assignment, since it spreads what the pane's object now
        // holds. The code alone tells it which attribute to take, so the code and the field given
        // to Store must belong together.
        e.CopyToSelection(code);
        if (tail == Tail::Outline) e.Outline();
        return RowResult::Changed;
    };
}

Convert Range(int min, int max) {
    // The typed number is limited while still in its wide type and narrowed afterwards. The bounds
    // are ints, so the narrowed result fits; narrowing first could turn a huge number into a small
    // one inside the range.
    return [min, max](const PropertyInput& in) { return static_cast<std::int32_t>(Clamp(in.number, min, max)); };
}
Convert Choice(int max) {
    // The argument is the last valid index, not the number of choices: the nine light positions
    // pass 8 and the line styles pass kLineStyleCount - 1.
    return [max](const PropertyInput& in) { return static_cast<std::int32_t>(ChoiceIndex(in, max)); };
}
Convert CheckInput() { return CheckValue; }
Convert ColorInput() { return ColorValue; }

Field Param(int index) {
    // The explicit reference return type matters: without it the lambda would return a copy of the
    // slot and Store could not write through it. The index must be a valid slot of KindParams, as
    // nothing here tests it.
    return [index](ObjectRecord& o) -> std::int32_t& { return o.KindParams[static_cast<std::size_t>(index)]; };
}

// The field `member` of the pane's object.
Field Member(std::int32_t ObjectRecord::*member) {
    // A member pointer reaches a whole int32 field of the record and nothing inside one. Parts
    // such as ShadowOffset.x or one element of TextMargins therefore get a lambda of their own at
    // the call.
    return [member](ObjectRecord& o) -> std::int32_t& { return o.*member; };
}

// A format with one number filled in.
std::string Format1(const char* format, int v) {
    // The format must hold exactly one int conversion, because one int is all that is passed.
    // Format1("(1～%d個)", 100) gives "(1～100個)". A text longer than 199 bytes would be cut, counted
    // in UTF-8 bytes and not in characters.
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

// Builds the option text that LeadingNumber reads back, so the two must agree on the three-digit
// prefix. Number 5 becomes "005 " followed by the name; the zero padding keeps the digits in the
// first three places for numbers up to 999.
std::string Numbered(int n, std::string_view nameCp932) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%03d ", n);
    return prefix + Utf8(nameCp932);
}

// The number of the first three characters of an option ("005 name"), or nothing.
std::optional<int> LeadingNumber(std::string_view text) {
    // "005 name" reads 0, 0, 5 and gives 5, while "12 name" stops at the space and gives nothing.
    // What follows the third character is not looked at, so the name part has no influence on the
    // choice.
    if (text.size() < 3) return std::nullopt;
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const char c = text[static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// "不規則なし" / "不規則N" (shape and arrangement choices).
const char* const kNoIrregular = "不規則なし";
// The stored number is also the number shown, with 0 as the regular form: 3 gives "不規則3" and 10
// gives "不規則10". IrregularValue is the way back.
std::string IrregularText(std::int32_t v) { return v == 0 ? kNoIrregular : "不規則" + std::to_string(v); }
// Gives eleven options whose position equals the stored value: the regular form at 0, then 1 to
// 10.
std::vector<std::string> IrregularOptions() {
    std::vector<std::string> o{kNoIrregular};
    for (int i = 1; i <= 10; ++i) o.push_back("不規則" + std::to_string(i));
    return o;
}
// "不規則なし" 0; otherwise the last digit, 0 counting as 10; nothing for another text.
std::optional<std::int32_t> IrregularValue(const std::string& text) {
    if (text == kNoIrregular) return 0;
    // Testing the last byte works on UTF-8 text because the bytes of a Japanese character lie
    // outside '0'..'9'. A text ending in such a character, or an empty one, gives nothing and
    // leaves the field as it was.
    if (text.empty() || text.back() < '0' || text.back() > '9') return std::nullopt;
    const int d = text.back() - '0';
    // "不規則10" ends in 0 and gives 10; "不規則3" gives 3. One digit is enough just for the choices 1
    // to 10: an eleventh would read as 1, so the options and this rule have to change together.
    return d == 0 ? 10 : d;
}
// Does the work of Store for texts that may fail to parse. A Convert has to return some number,
// whereas this row must be able to refuse the input and leave the field alone.
RowApply IrregularRow(int code, int index, Tail tail) {
    return [code, index, tail](RowEdit& e, const PropertyInput& in) {
        const std::optional<std::int32_t> v = IrregularValue(in.text);
        if (!v) return RowResult::Unchanged;
        std::int32_t& field = e.Object().KindParams[static_cast<std::size_t>(index)];
        if (field == *v) return RowResult::Unchanged;
        field = *v;
        e.CopyToSelection(code);
        if (tail == Tail::Outline) e.Outline();
        return RowResult::Changed;
    };
}

// A view of the used front part of the document's own array, nothing copied. It is valid only
// while that array stays in place, so take it at the moment of use and do not keep it across a
// change of the definitions.
std::span<const PlusObjectDef> PlusObjects(DocumentData& doc) {
    return {doc.PlusObjectDefArray.data(), static_cast<std::size_t>(doc.PlusObjectsInUse())};
}

// Gives the pane's object the defaults of the kind just stored, copies the kind to the
// selection and moves arcs off the points the object lost.
void AfterNodeKindChange(RowEdit& e, int code) {
    ObjectRecord& o = e.Object();
    // Read before InitNodeShapeParams runs, because the test below needs the number of connection
    // points the object had under its previous kind.
    const int oldPoints = o.PointCount;
    // The colours the struct starts with are handed to the profile lookup as fallback values, so
    // each profile entry can replace one colour independently of the other.
    NodeColorDefaults colors;
    colors.fillColor = AppProfile().GetInt("NODE", "refMen", colors.fillColor);
    colors.lineColor = AppProfile().GetInt("NODE", "refLine", colors.lineColor);
    InitNodeShapeParams(o, 0, 0, false, PlusObjects(e.Document()), colors);
    e.ResetTextLayout();
    e.CopyToSelection(code);
    // Only a loss of points needs this. Going from 8 points to 4 can leave an arc on a point that
    // is gone; with equal or more points the old numbers still exist. The old count is passed
    // along so that the lost points can be told from the remaining ones.
    if (e.Object().PointCount < oldPoints) ReattachArcsToLastPoint(e.Core(), e.ObjectIndex(), oldPoints, e.Transaction());
    // Comes last, when the shape parameters, the point count and the arc attachments have their
    // final values, so that the outline and the arc ends are worked out from them.
    e.Outline();
}

// ---- node kinds ------------------------------------------------------------------------------

// The ends of a kind row's scale, shown with its range: "(0[low]～99[high])".
struct Scale {
    // The low text stands beside 0 and the high text beside 99 in the row's description. Both
    // point to string literals, which live as long as the program, so the constant rows can hold
    // and copy them freely.
    const char* low;
    const char* high;
};

// These pairs affect the wording only. Changing one alters neither the range 0..99 nor the stored
// number.
constexpr Scale kThickness{"太さ極小", "太さ極大"};
constexpr Scale kLength{"長さ極小", "長さ極大"};
constexpr Scale kWidth{"幅極小", "幅極大"};
constexpr Scale kHeight{"高さ極小", "高さ極大"};
constexpr Scale kRise{"隆起なし", "隆起極大"};
constexpr Scale kGapScale{"隙間なし", "隙間極大"};
constexpr Scale kSmallToLarge{"極小", "極大"};
// Deliberately the reverse of the pair above: here 0 is described as the largest and 99 as the
// smallest. Rows for the shaded area and the curves use it, so a growing number means less of the
// effect.
constexpr Scale kLargeToSmall{"極大", "極小"};
constexpr Scale kTipToTail{"矢先寄り", "矢尻寄り"};
constexpr Scale kEndToMiddle{"端寄り", "中央寄り"};
constexpr Scale kLeftToRight{"左辺寄り", "右辺寄り"};
constexpr Scale kTopToBottom{"上辺寄り", "下辺寄り"};

// The index is a slot of KindParams and does three jobs: it selects the field, ends the row name
// ("object.param2") and leads to the copy code. Two rows with the same index must not be listed
// for one kind, or they would edit the same slot under the same name.
struct KindParamRow {
    const char* name;
    int index;
    Scale scale;
    const char* description = nullptr;  // before the range; by default "<name>を指定します。"
};

// The same slots are reused from kind to kind. Slot 2 is the shaft thickness of an arrow here, the
// height of a cube below and the waist position of another kind, so a slot's number means
// something only together with the node kind.
constexpr KindParamRow kShaft{"軸の太さ", 2, kThickness, "矢印の軸の太さを指定します。"};
constexpr KindParamRow kArrowLength{"矢の長さ", 3, kLength};
constexpr KindParamRow kHeadWidth{"矢尻の幅", 4, kWidth};
constexpr KindParamRow kTurn{"ターン位置", 5, kTipToTail, "方向変換する位置を矢先から矢尻に向けての割合で指定します。"};
// Shares slot 5 and the label with the row above; only the scale and the sentence differ, because
// for this kind the position is measured from the end towards the middle.
constexpr KindParamRow kBridgeTurn{"ターン位置", 5, kEndToMiddle, "方向変換する位置を端から中央に向けての割合で指定します。"};
constexpr KindParamRow kArrow1Length{"矢1の長さ", 3, kLength};
constexpr KindParamRow kArrow1Width{"矢1の幅", 4, kWidth};
constexpr KindParamRow kArrow2Length{"矢2の長さ", 6, kLength};
constexpr KindParamRow kArrow2Width{"矢2の幅", 7, kWidth};
constexpr KindParamRow kArrow3Length{"矢3の長さ", 8, kLength};
constexpr KindParamRow kArrow3Width{"矢3の幅", 9, kWidth};
constexpr KindParamRow kArrow4Length{"矢4の長さ", 13, kLength};
constexpr KindParamRow kArrow4Width{"矢4の幅", 14, kWidth};
constexpr KindParamRow kTurn1{"ターン位置1", 5, kTipToTail, "方向変換する位置を矢1から矢3に向けての割合で指定します。"};
constexpr KindParamRow kTurn2{"ターン位置2", 12, kTipToTail, "方向変換する位置を矢2から矢4に向けての割合で指定します。"};
// Slot 10 is a gap for kind 9 and the horizontal rise for kind 19. The two rows are not listed for
// the same kind, so they do not compete for it.
constexpr KindParamRow kGap{"隙間率", 10, kGapScale};
constexpr KindParamRow kRiseH{"水平隆起率", 10, kRise, "水平方向の隆起率を指定します。"};
constexpr KindParamRow kRiseV{"垂直隆起率", 11, kRise, "垂直方向の隆起率を指定します。"};
constexpr KindParamRow kCubeHeight{"立方体の高さ", 2, kHeight};
constexpr KindParamRow kCubeWidth{"立方体の幅", 4, kWidth};
constexpr KindParamRow kSideWidth{"サイドの幅", 4, kWidth};
constexpr KindParamRow kSideHeight{"サイドの高さ", 2, kHeight};
constexpr KindParamRow kBottomWidth{"下辺の幅", 4, kWidth};
constexpr KindParamRow kDbHeight{"データベースの高さ", 2, kHeight};
constexpr KindParamRow kDbWidth{"データベースの幅", 4, kWidth};
constexpr KindParamRow kShadeArea{"陰影の面積", 5, kLargeToSmall, "陰影部分の面積の度合いを指定します。"};
constexpr KindParamRow kViewAngle{"俯瞰角度", 12, kSmallToLarge, "下から見上げる角度を指定します。"};
constexpr KindParamRow kDomeHeight{"半球の高さ", 2, kHeight};
constexpr KindParamRow kLineWidth{"ラインの太さ", 2, kThickness};
constexpr KindParamRow kMiddleWidth{"中央の幅", 4, kWidth};
constexpr KindParamRow kTailWidth{"支線の幅", 4, kWidth, "支線の口の幅を指定します。"};
constexpr KindParamRow kTailMouth{"支線の口の位置", 5, kLeftToRight, "支線の口の下辺内での位置を指定します。"};
constexpr KindParamRow kTailCurve{"支線の曲率", 12, kLargeToSmall, "支線の曲がり度合いを指定します。"};
constexpr KindParamRow kWaist{"くびれ位置", 2, kTopToBottom, "くびれる位置を指定します。"};
constexpr KindParamRow kBottomCurve{"下辺の曲率", 12, kLargeToSmall, "下辺の曲がり度合いを指定します。"};
constexpr KindParamRow kTickLength{"支線の長さ", 3, kLength};
constexpr KindParamRow kCrossWidthH{"水平方向の幅", 4, kWidth};
constexpr KindParamRow kCrossCentreH{"水平中心位置", 5, kLeftToRight, "水平方向の中心位置を指定します。"};
constexpr KindParamRow kCrossWidthV{"垂直方向の幅", 7, kWidth};
constexpr KindParamRow kCrossCentreV{"垂直中心位置", 12, kTopToBottom, "垂直方向の中心位置を指定します。"};

// The order in each list is the order in which the rows appear in the pane. Of the kinds 2 to 33,
// the default branch serves 2 to 6 and 24, which have no rows of this sort; they may still get a
// rate, corner or shading row from AddNodeKindRows.
std::vector<KindParamRow> KindRowsOf(int kind) {
    switch (kind) {
        case 7: return {kShaft, kArrowLength, kHeadWidth, kTurn};
        case 8: return {kShaft, kArrow1Length, kArrow2Length};
        case 9: return {kShaft, kArrowLength, kHeadWidth, kTurn, kGap};
        case 10:
        case 14:
        case 16: return {kShaft, kArrow1Length, kArrow1Width, kArrow2Length, kArrow2Width};
        case 11:
        // These four share one list with three arrows and a turn. A change for one of them means
        // splitting its case off, as the rows are taken by kind alone.
        case 12:
        case 13:
        case 15:
            return {kShaft, kArrow1Length, kArrow1Width, kArrow2Length, kArrow2Width, kArrow3Length, kArrow3Width, kTurn};
        case 17:
            return {kShaft,       kArrow1Length, kArrow1Width,  kArrow2Length, kArrow2Width, kArrow3Length,
                    kArrow3Width, kArrow4Length, kArrow4Width, kTurn1,        kTurn2};
        case 18: return {kShaft, kArrow1Length, kArrow1Width, kArrow2Length, kArrow2Width, kTurn};
        case 19: return {kRiseH, kRiseV};
        case 20: return {kCubeHeight, kCubeWidth};
        case 21: return {kSideWidth};
        case 22: return {kSideHeight, kBottomWidth};
        case 23: return {kDbHeight, kDbWidth};
        case 25: return {kShadeArea, kViewAngle};
        case 26: return {kDomeHeight};
        case 27: return {kLineWidth, kMiddleWidth, kBridgeTurn};
        case 28:
        case 29: return {kTailWidth, kTailMouth, kTailCurve};
        case 30: return {kWaist, kTailWidth, kTailMouth, kTailCurve};
        case 31: return {kBottomCurve};
        case 32: return {kTickLength};
        case 33: return {kCrossWidthH, kCrossCentreH, kCrossWidthV, kCrossCentreV};
        default: return {};
    }
}

// The code copying a shape parameter of a node, and whether the outline follows.
int NodeParamCode(int index, bool sharedWithArcs) {
    // The plain rule is 150 plus the slot, so slot 2 gives 152 and an unshared slot 12 gives 162.
    // The exceptions 266, 267 and 268 are the codes the arc rows use for slots 12, 13 and 14, so
    // one code stands for one slot in nodes and arcs alike.
    if (index == 12 && sharedWithArcs) return 266;
    if (index == 13) return 267;
    if (index == 14) return 268;
    return 150 + index;
}

std::string FillKindText(std::int32_t kind, bool plus) {
    switch (kind) {
        case 0: return "塗りつぶさない";
        case 2: return "グラデーション";
        case 3: return "明るいランダム色";
        case 4: return "暗いランダム色";
        // Value 5 has a name of its own only for a plus object. For another node it falls through
        // and shows as the single colour, as does a number outside the known ones.
        case 5:
            if (plus) return "設定色";
            [[fallthrough]];
        default: return "単色";
    }
}

RowResult ApplyFillKind(RowEdit& e, const PropertyInput& in) {
    ObjectRecord& o = e.Object();
    const std::string& t = in.text;
    // This option is offered only while the fill is already a gradation. It needs its own branch
    // because the kind stays 2, and the equality test further down would end the edit before the
    // editor opened. If the editor returns false, nothing is copied.
    if (t == "グラデーション変更") {
        if (!e.Model().EditGradation(e.ObjectIndex())) return RowResult::Unchanged;
        e.CopyToSelection(kCodeFillKind);
        return RowResult::Changed;
    }
    // The single colour is the starting value and has no test of its own, so a text that matches
    // none of the names below also selects it.
    std::int32_t kind = 1;
    if (t == "塗りつぶさない") kind = 0;
    else if (t == "グラデーション") kind = 2;
    else if (t == "明るいランダム色") kind = 3;
    else if (t == "暗いランダム色") kind = 4;
    else if (t == "設定色") kind = 5;
    if (kind == o.FillKind) return RowResult::Unchanged;
    // A change to a gradation first opens the editor and stores the kind only when that returns
    // true. Storing it earlier would leave the object marked as a gradation after a refused edit.
    if (kind == 2 && !e.Model().EditGradation(e.ObjectIndex())) return RowResult::Unchanged;
    e.Object().FillKind = kind;
    e.CopyToSelection(kCodeFillKind);
    return RowResult::Changed;
}

// Turns the constant table into rows. The shown value, the row name and the write all derive from
// the same slot number, so a new parameter needs an entry in the table and in KindRowsOf but no
// code here.
void AddKindParamRows(const ObjectRecord& r, int kind, std::vector<PropertyRow>& rows) {
    for (const KindParamRow& p : KindRowsOf(kind)) {
        // Slot 12 takes the code shared with arcs for kinds 28 to 30 alone. Kinds 17, 25, 31 and
        // 33 also use slot 12 but keep code 162.
        const bool shared = p.index == 12 && (kind >= 28 && kind <= 30);
        const int code = NodeParamCode(p.index, shared);
        const std::string lead = p.description != nullptr ? p.description : p.name + std::string("を指定します。");
        // For the shaft row this gives its own sentence followed by "(0[太さ極小]～99[太さ極大])". A row
        // without a sentence gets one made from its label, such as "矢の長さを指定します。".
        const std::string description = lead + "\n(0[" + p.scale.low + "]～99[" + p.scale.high + "])";
        // The code decides the tail: slot 3 has code 153 and takes Outline, while slot 13 has code
        // 267 and takes Refresh. Changing a number in NodeParamCode can therefore also change what
        // happens after an edit.
        const Tail tail = (code >= 265) ? Tail::Refresh : Tail::Outline;
        rows.push_back(Number("object.param" + std::to_string(p.index), p.name,
                              r.KindParams[static_cast<std::size_t>(p.index)], 0, 99, description,
                              Store(code, Param(p.index), Range(0, 99), tail)));
    }
}

// A plus object reads KindParams in its own way: slots 0 to 14 name the overlaid definitions, and
// the slots from 15 on hold counts, overlaps and other drawing settings. That is why its rows
// replace the ordinary kind rows and are not added to them.
void AddPlusObjectRows(PropertyBuildContext& ctx, const ObjectRecord& r, std::vector<PropertyRow>& rows) {
    auto number = [&](const char* name, int index, int min, int max, const char* range, const char* description,
                      int code, Tail tail = Tail::Refresh) {
        std::string d = description;
        // Only the maximum is filled in; the lower bound is written out in the range text. A
        // changed minimum must be changed in that text too.
        if (range != nullptr) d += Format1(range, max);
        rows.push_back(Number(std::string("object.plus.p") + std::to_string(index), name,
                              r.KindParams[static_cast<std::size_t>(index)], min, max, d,
                              Store(code, Param(index), Range(min, max), tail)));
    };
    auto check = [&](const char* name, int index, const char* description, int code) {
        rows.push_back(Check(std::string("object.plus.p") + std::to_string(index), name,
                             r.KindParams[static_cast<std::size_t>(index)], description,
                             Store(code, Param(index), CheckInput())));
    };
    // The codes are given one by one because they do not follow the slots throughout. Slots 15 to
    // 20 run in step with 269 to 274, but slot 21 has 278, slot 22 has 275, slot 23 has 276 and
    // slot 24 has 277.
    number("水平個数", 15, 1, 100, "(1～%d個)", "水平方向に描画する個数を指定します。\n", 269);
    number("垂直個数", 16, 1, 100, "(1～%d個)", "垂直方向に描画する個数を指定します。\n", 270);
    number("水平重なり度", 17, 0, 99, "(0[極小]～%d[極大])", "水平方向の左のオブジェクトへの重なり度合いを指定します。\n", 271);
    number("垂直重なり度", 18, 0, 99, "(0[極小]～%d[極大])", "垂直方向の上のオブジェクトへの重なり度合いを指定します。\n", 272);
    check("水平互い違い", 19, "水平方向にオブジェクトを互い違いに描画するかどうかを指定します。", 273);
    check("垂直互い違い", 20, "垂直方向にオブジェクトを互い違いに描画するかどうかを指定します。", 274);

    DocumentData& doc = ctx.Document();
    const int count = doc.PlusObjectsInUse();
    // The first option carries number 0 for no definition, so definition i is listed as i + 1. The
    // number in the option is thus one more than the value stored in the slot.
    std::vector<std::string> overlays{"000 設定なし"};
    for (int i = 0; i < count; ++i)
        overlays.push_back(Numbered(i + 1, doc.PlusObjectDefArray[static_cast<std::size_t>(i)].NameString()));
    // Layer n, counted from 1, lives in slot n - 1 and is copied under 2000 + n. Layer 3 is the
    // row "object.overlay03", slot 2 and code 2003.
    for (int n = 1; n <= 15; ++n) {
        // Holds a definition's position counted from 0. A negative value, or one at or past the
        // number in use, is shown as no definition; building the row does not alter the stored
        // value.
        const std::int32_t v = r.KindParams[static_cast<std::size_t>(n - 1)];
        const std::string value = (v >= 0 && v < count)
                                      ? Utf8(doc.PlusObjectDefArray[static_cast<std::size_t>(v)].NameString())
                                      : std::string("設定なし");
        char name[16];
        std::snprintf(name, sizeof name, "%02d", n);
        const int index = n - 1;
        PropertyRow row = TextChoice(std::string("object.overlay") + name, std::string("多重描画") + name, value, overlays,
                                  "重ねて描画するプラスオブジェクトを指定します。",
                                  [index, code = 2000 + n](RowEdit& e, const PropertyInput& in) {
                                      // The number is checked against the document as it is at the
                                      // time of the edit, not against the count used when the
                                      // options were built, because the closure can run after
                                      // definitions have been removed.
                                      const std::optional<int> number = LeadingNumber(in.text);
                                      // Only a definition the document holds, or none.
                                      if (!number || *number > e.Document().PlusObjectsInUse())
                                          return RowResult::Unchanged;
                                      std::int32_t& field = e.Object().KindParams[static_cast<std::size_t>(index)];
                                      // Option "005 name" stores 4, and "000" stores -1, the value
                                      // for no definition.
                                      if (field == *number - 1) return RowResult::Unchanged;
                                      field = *number - 1;
                                      e.CopyToSelection(code);
                                      return RowResult::Changed;
                                  });
        // The list marks the definition shown (its option carries the number).
        row.index = (v >= 0 && v < count) ? v + 1 : 0;
        rows.push_back(std::move(row));
    }
    rows.push_back(TextChoice("object.plus.p24", "配置", IrregularText(r.KindParams[24]), IrregularOptions(),
                              "多重描画のとき、オブジェクトの配置を不規則にするかどうかを指定します。",
                              IrregularRow(277, 24, Tail::Outline)));
    number("遠近度合い", 22, 0, 99, "(0[極小]～%d[極大])", "遠近感をつける度合いを指定します。\n", 275);
    // This range has a negative end and a named middle, so the scale is written in the description
    // and no range format is passed.
    number("消失点方向", 23, -50, 50, nullptr, "遠近感の消失点方向を指定します。\n-50(左) 0(中央) +50(右)", 276);
    number("空白度合い", 21, 0, 99, "(0[極小]～%d[極大])", "オブジェクトをセットせず空白にする度合いを指定します。\n", 278);
    number("色の範囲", 26, 0, 99, "(0[極小]～%d[極大])",
           "複数描画時のオブジェクトの内面色をランダムに変化させる範囲を指定します。\n", 280);
}

// Tells which ordinary kinds use slot 0 as a rate from 0 to 99. It is asked only after plus
// objects and images have been ruled out: in a plus object slot 0 names the first overlay, and
// showing it as a rate would let an edit switch the definition.
bool HasRateRow(int kind) {
    return kind == 2 || kind == 3 || kind == 6 || kind == 9 || (kind >= 11 && kind <= 18) || kind == 24 ||
           kind == 28 || kind == 29 || kind == 30;
}
// These kinds get the shading check in slot 25 together with the colour of the shaded part. The
// two rows appear or disappear as a pair.
bool HasShading(int kind) {
    return kind == 6 || kind == 19 || kind == 20 || kind == 21 || kind == 23 || kind == 25 || kind == 26 ||
           kind == 32 || kind == 33;
}

// The half size from a typed width or height: at least 5, at most the page.
RowApply SizeRow(int code, bool width) {
    return [code, width](RowEdit& e, const PropertyInput& in) {
        // One flag selects the page side here and the half size below, so the limit and the field
        // written refer to the same direction.
        const int page = width ? e.Header().PageWidth : e.Header().PageHeight;
        // Limited in 64 bits, so a very large typed number meets the page limit before it is
        // narrowed. The lower limit is applied first and the page size second, which lets the page
        // size win.
        const std::int64_t typed = std::max<std::int64_t>(in.number, 5);
        // The record keeps half sizes, so an odd width loses one pixel: 101 is stored as 50 and
        // shown again as 100. If the half size was 50 already, typing 101 counts as unchanged.
        const std::int32_t half = static_cast<std::int32_t>(std::min<std::int64_t>(typed, page) / 2);
        std::int32_t& field = width ? e.Object().HalfSize.x : e.Object().HalfSize.y;
        if (field == half) return RowResult::Unchanged;
        field = half;
        e.CopyToSelection(code);
        e.Outline();
        return RowResult::Changed;
    };
}

}  // namespace

// Builds the rows of a node from top to bottom: kind, corners, size, fill, kind parameters,
// shading and shadow. The order of the pushes is the order in the pane. Arcs leave at once, as
// AddArcKindRows serves them.
void AddNodeKindRows(PropertyBuildContext& ctx, std::vector<PropertyRow>& rows) {
    const ObjectRecord* r = ctx.Object();
    if (r == nullptr || r->IsArc()) return;
    DocumentData& doc = ctx.Document();
    const bool image = r->NodeKind == 1;
    const bool plus = IsPlusObjectKind(r->NodeKind);
    // Stays 1 for plus objects and images, a number none of the tests on ordinary kinds below
    // accepts. Only the last branch replaces it with the real kind.
    int kind = 1;
    if (plus) {
        const int def = r->NodeKind - kPlusObjectKindBase;
        // A node naming a definition the document lacks offers none of its kind rows.
        if (def < 0 || def >= doc.PlusObjectsInUse()) return;
        std::vector<std::string> options;
        for (int i = 0; i < doc.PlusObjectsInUse(); ++i)
            options.push_back(Numbered(i + 1, doc.PlusObjectDefArray[static_cast<std::size_t>(i)].NameString()));
        PropertyRow row = TextChoice("object.plus", "プラスオブジェクト",
                                     Utf8(doc.PlusObjectDefArray[static_cast<std::size_t>(def)].NameString()), options,
                                     "プラスオブジェクトを指定します。", [](RowEdit& e, const PropertyInput& in) {
                                         const std::optional<int> n = LeadingNumber(in.text);
                                         // Zero is refused here, unlike in the overlay rows,
                                         // because a plus object has to name a definition.
                                         if (!n || *n < 1 || *n > e.Document().PlusObjectsInUse())
                                             return RowResult::Unchanged;
                                         ObjectRecord& o = e.Object();
                                         // The option number counts from 1 and the kind from its
                                         // base, so option 3 stores the base plus 2, which is
                                         // position 2 in the definition array.
                                         const std::int32_t k = *n + kPlusObjectKindBase - 1;
                                         if (o.NodeKind == k) return RowResult::Unchanged;
                                         o.NodeKind = k;
                                         AfterNodeKindChange(e, kCodePlusKind);
                                         return RowResult::Changed;
                                     });
        // The shown text has no number in front while the options do, so the current entry is
        // marked by its position and not by comparing texts.
        row.index = def;
        rows.push_back(std::move(row));
    } else if (image) {
        rows.push_back(ReadOnly("object.kind", "ノード種別", "イメージ", "ノード種別がイメージであることを表示しています。"));
    } else {
        // A stored kind outside 2..33 is shown as the nearest one. Only the display is limited;
        // the record keeps its number until the user picks a kind.
        kind = std::clamp(r->NodeKind, 2, 33);
        std::vector<std::string> options;
        for (int k = 2; k <= 33; ++k) options.push_back(Utf8(NodeKindName(k)));
        rows.push_back(ImageChoice("object.kind", "ノード種別", kind - 2, options, PropertyImageList::NodeKinds,
                                   "ノード種別を指定します。", [](RowEdit& e, const PropertyInput& in) {
                                       // The list starts with kind 2, so index 0 stores 2 and
                                       // index 31 stores 33. The loop filling the options and the
                                       // two offsets of 2 must stay in step.
                                       const std::int32_t k = ChoiceIndex(in, 31) + 2;
                                       ObjectRecord& o = e.Object();
                                       if (o.NodeKind == k) return RowResult::Unchanged;
                                       o.NodeKind = k;
                                       AfterNodeKindChange(e, kCodeNodeKind);
                                       return RowResult::Changed;
                                   }));
    }
    if (kind == 4 || kind == 5) {
        rows.push_back(Number("object.corners", "頂点数", r->KindParams[7], 3, 80,
                              "オブジェクトの頂点数を指定します。\n" + RangeText("(%d～%d)", 3, 80),
                              [](RowEdit& e, const PropertyInput& in) {
                                  ObjectRecord& o = e.Object();
                                  const std::int32_t v = Clamp(in.number, 3, 80);
                                  if (o.KindParams[7] == v) return RowResult::Unchanged;
                                  // The order here matters. The old point count is taken first,
                                  // then the corner number is stored and copied, then the point
                                  // count is worked out from the new corners. Only after that can
                                  // lost points be recognised and their arcs moved, with the
                                  // outline following at the end.
                                  const int oldPoints = o.PointCount;
                                  o.KindParams[7] = v;
                                  e.CopyToSelection(kCodeCorners);
                                  e.Object().PointCount = CornerPointCount(e.Object());
                                  if (e.Object().PointCount < oldPoints)
                                      ReattachArcsToLastPoint(e.Core(), e.ObjectIndex(), oldPoints, e.Transaction());
                                  e.Outline();
                                  return RowResult::Changed;
                              }));
    }
    if (kind == 5) {
        // The distance from the centre to a corner counts as 100. A value of 50 puts the valleys
        // half as far out, and one above 100 puts them farther out than the corners.
        rows.push_back(Number("object.ratio", "比率", r->KindParams[8], 10, 200,
                              "中心-頂点を100としたときの中心-谷の比率を指定します。\n" + RangeText("(%d～%d)", 10, 200),
                              Store(kCodeCorners + 1, Param(8), Range(10, 200), Tail::Outline)));
        rows.push_back(TextChoice("object.shape", "形状", IrregularText(r->KindParams[9]), IrregularOptions(),
                                  "形状を不規則にするかどうかを指定します。", IrregularRow(kCodeCorners + 2, 9, Tail::Outline)));
    }
    const DocumentHeader& h = ctx.Header();
    // Width and height are shown as twice the half size, doubled in 64 bits so that the product
    // cannot overflow. SizeRow does the halving on the way back.
    rows.push_back(Number("object.width", "幅", 2 * static_cast<std::int64_t>(r->HalfSize.x), 5, h.PageWidth,
                          "オブジェクトの幅を指定します。\n" + PixelRange(5, h.PageWidth), SizeRow(kCodeWidth, true)));
    rows.push_back(Number("object.height", "高さ", 2 * static_cast<std::int64_t>(r->HalfSize.y), 5, h.PageHeight,
                          "オブジェクトの高さを指定します。\n" + PixelRange(5, h.PageHeight),
                          SizeRow(kCodeHeight, false)));
    if (image) {
        const PictureSize size = GetPictureSizePixels(r->Picture);
        char text[48];
        std::snprintf(text, sizeof text, "%d × %d", size.width, size.height);
        rows.push_back(ReadOnly("object.imagesize", "イメージサイズ", text, "メモリ内でのイメージサイズを表示しています。"));
    }
    // An object that already has a gradation is offered the text for changing it in place of the
    // plain name. Picking it leads to the first branch of ApplyFillKind, which opens the editor
    // without changing the kind.
    std::vector<std::string> fills{"塗りつぶさない", "単色", r->FillKind == 2 ? "グラデーション変更" : "グラデーション",
                                   "明るいランダム色", "暗いランダム色"};
    if (plus) fills.push_back("設定色");
    rows.push_back(TextChoice("object.fillkind", "内面種別", FillKindText(r->FillKind, plus), fills,
                              "オブジェクトの内側の塗りつぶし種別を指定します。", ApplyFillKind));
    AddNodeFillRows(ctx, rows);
    if (!plus && !image && HasRateRow(kind)) {
        // Slot 0 serves four effects under one code. Only the word changes: kind 6 gets the label
        // "めくれ率", and a kind without a word of its own gets "丸み率".
        const char* prefix = kind == 6 ? "めくれ" : kind == 24 ? "ズレ" : kind == 30 ? "くびれ" : "丸み";
        const std::string p = prefix;
        rows.push_back(Number("object.param0", p + "率", r->KindParams[0], 0, 99,
                              p + "率を指定します。\n(0[" + p + "なし]～99[" + p + "極大])",
                              Store(kCodeParam0, Param(0), Range(0, 99), Tail::Outline)));
    }
    // Exactly one of the two readings of KindParams may be offered for an object. An image gets
    // neither.
    if (plus) AddPlusObjectRows(ctx, *r, rows);
    else if (!image) AddKindParamRows(*r, kind, rows);
    if (!plus && !image && HasShading(kind)) {
        rows.push_back(Check("object.shading", "陰影付加", r->KindParams[25], "オブジェクトに陰影を付けるかどうかを指定します。",
                             Store(279, Param(25), CheckInput())));
        rows.push_back(Color("object.sideshade", "陰影の色", r->SideShadeColor, "自動", "オブジェクトの陰影部分の色を指定します。",
                             Store(kCodeSideShade, Member(&ObjectRecord::SideShadeColor), ColorInput())));
    }
    rows.push_back(Color("object.shadow", "影の色", r->ShadowColor, "影を付けない", "オブジェクトの影の色を指定します。",
                         Store(kCodeShadowColor, Member(&ObjectRecord::ShadowColor), ColorInput())));
    rows.push_back(Number("object.shadowx", "影の水平方向のズレ", r->ShadowOffset.x, 0, 50,
                          "オブジェクトの影の水平方向のズレを指定します。\n" + PixelRange(0, 50),
                          Store(kCodeShadowX, [](ObjectRecord& o) -> std::int32_t& { return o.ShadowOffset.x; },
                                Range(0, 50))));
    rows.push_back(Number("object.shadowy", "影の垂直方向のズレ", r->ShadowOffset.y, 0, 50,
                          "オブジェクトの影の垂直方向のズレを指定します。\n" + PixelRange(0, 50),
                          Store(kCodeShadowY, [](ObjectRecord& o) -> std::int32_t& { return o.ShadowOffset.y; },
                                Range(0, 50))));
    // The stored light is limited to the nine positions for display, so an odd value in the record
    // cannot select an entry outside the list. An edit is limited by Choice(8) in the same way.
    rows.push_back(ImageChoice("object.light", "光源の方向", std::clamp(r->ShadowLight, 0, 8), Options(PositionNames),
                               PropertyImageList::Lights, "影を生じさせる光源の方向を指定します。",
                               Store(kCodeShadowLight, Member(&ObjectRecord::ShadowLight), Choice(8))));
}

// ---- arc kinds -------------------------------------------------------------------------------

namespace {

// 0..359, a value past either end turning into the other end.
Convert Angle() {
    return [](const PropertyInput& in) -> std::int32_t {
        // This is a jump to the other end, not a remainder: 360 gives 0 and -1 gives 359, but 400
        // also gives 0 and not 40. It lets stepping past an end carry on round the circle.
        if (in.number < 0) return 359;
        if (in.number > 359) return 0;
        return static_cast<std::int32_t>(in.number);
    };
}

}  // namespace

// Every arc gets the same list of rows, and those that do not suit its kind are added with visible
// set to false. So a new kind-dependent row needs a condition in its add call, not an if around
// it.
void AddArcKindRows(PropertyBuildContext& ctx, std::vector<PropertyRow>& rows) {
    const ObjectRecord* r = ctx.Object();
    if (r == nullptr || !r->IsArc()) return;
    // Entry 0 of the name table is not offered, so the list position is the kind minus 1. The last
    // position is therefore kArcKindCount - 2, the limit used when an edit is read.
    const int k = std::clamp(r->ArcKind, 1, kArcKindCount - 1);
    std::vector<std::string> kinds;
    for (int i = 1; i < kArcKindCount; ++i) kinds.push_back(Utf8(ArcKindNames[static_cast<std::size_t>(i)]));
    rows.push_back(ImageChoice("object.arckind", "アーク種別", k - 1, kinds, PropertyImageList::ArcKinds,
                               "アーク種別を指定します。", [](RowEdit& e, const PropertyInput& in) {
                                   const std::int32_t kind = ChoiceIndex(in, kArcKindCount - 2) + 1;
                                   ObjectRecord& o = e.Object();
                                   if (o.ArcKind == kind) return RowResult::Unchanged;
                                   // Taken before SetArcKindDefaults, which sets up the object for
                                   // the kind just stored. The comparison after the copy then
                                   // shows whether other arcs were attached to points this arc no
                                   // longer has.
                                   const int oldPoints = o.PointCount;
                                   o.ArcKind = kind;
                                   SetArcKindDefaults(o);
                                   e.CopyToSelection(kCodeArcKind);
                                   if (e.Object().PointCount < oldPoints)
                                       ReattachArcsToLastPoint(e.Core(), e.ObjectIndex(), oldPoints, e.Transaction());
                                   e.Outline();
                                   return RowResult::Changed;
                               }));
    const auto p = [r](int i) { return r->KindParams[static_cast<std::size_t>(i)]; };
    auto add = [&rows](PropertyRow row, bool visible) {
        row.visible = visible;
        rows.push_back(std::move(row));
    };
    // Kinds 20 to 22 and kind 23 use slots 10 and 11 differently: size and density of the drawn
    // pieces in the first case, the widths at the two ends in the second. Labels and descriptions
    // below switch on these flags while the slots and codes stay the same.
    const bool beads = k >= 20 && k <= 22;
    const bool wide = k == 23;
    {
        const char* lead = k == 20 ? "左右のでっぱり部分の幅" : k == 21 ? "四角形の幅" : wide ? "発側の軸幅" : "数珠玉の大きさ";
        add(Number("object.arcwidth", wide ? "発側軸幅" : "アークの幅", p(10), 0, 99,
                   std::string(lead) + "を指定します。\n" + PixelRange(0, 99),
                   Store(kCodeArcParam10, Param(10), Range(0, 99))),
            beads || wide);
        const char* densityLead = k == 20   ? "1曲線当たりの左右のでっぱり部分の描画個数"
                                  : k == 21 ? "1曲線当たりの四角形の描画個数"
                                  : wide    ? "着側の軸幅"
                                            : "1曲線当たりの数珠玉の描画個数";
        // The range shown is the range stored.
        add(Number("object.arcdensity", wide ? "着側軸幅" : "描画密度", p(11), 0, 99,
                   std::string(densityLead) + "を指定します。\n" + RangeText("(%d～%d個)", 0, 99),
                   Store(265, Param(11), Range(0, 99))),
            beads || wide);
    }
    // Width n lies in slot 11 + n under code 265 + n, so the first is slot 12 with code 266. The
    // direction row further down uses the same slot and code, but it is visible for kinds 20 and
    // 22 only and these rows for kind 23 only.
    for (int n = 1; n <= 3; ++n)
        add(Number("object.midwidth" + std::to_string(n), "途中幅" + std::to_string(n), p(11 + n), 0, 99,
                   "曲線" + std::to_string(n) + "の幅を指定します。\n" + RangeText("(%d～%d)", 0, 99),
                   Store(265 + n, Param(11 + n), Range(0, 99))),
            wide);
    add(Number("object.angle1", "発側角度", p(15), 0, 359, "発側の幅を表す直線の角度を指定します。\n(0～359度)",
               Store(2685, Param(15), Angle())),
        wide);
    add(Number("object.angle2", "着側角度", p(16), 0, 359, "着側の幅を表す直線の角度を指定します。\n(0～359度)",
               Store(2686, Param(16), Angle())),
        wide);
    {
        const std::int32_t d = p(12);
        // Numbers other than 1, 2 and 3 are shown as both sides, and the conversion below likewise
        // stores 0 for a text it does not know.
        const char* value = d == 1 ? "左" : d == 2 ? "右" : d == 3 ? "左右交互" : "両側";
        add(TextChoice("object.direction", "描画方向", value, {"両側", "左", "右", "左右交互"},
                       std::string(k == 20 ? "左右のでっぱり部分" : "数珠玉") +
                           "の描画方向を指定します。\n次のうちのどれかです。 : 両側, 左(発から着に向けて), 右, 左右交互",
                       Store(266, Param(12),
                             [](const PropertyInput& in) -> std::int32_t {
                                 if (in.text == "左") return 1;
                                 if (in.text == "右") return 2;
                                 if (in.text == "左右交互") return 3;
                                 return 0;
                             })),
            k == 20 || k == 22);
    }
    add(Color("object.fill", "内面色", r->FillColor, "内面色なし",
              k == 21 ? "四角形の内部の色を指定します。" : "数珠玉の内部の色を指定します。", ApplyFillColor),
        k == 21 || k == 22);
    // Wavelength and amplitude belong to kinds 16 to 19 and use slots 0 and 1. The flat length in
    // slot 2 is visible for kinds 18 and 19 only.
    add(Number("object.wavelength", "波長", p(0), 5, 100,
               "山または波の１サイクルの長さを指定します。\n" + PixelRange(5, 100),
               Store(kCodeWaveLength, Param(0), Range(5, 100))),
        k >= 16 && k <= 19);
    add(Number("object.amplitude", "振幅", p(1), 5, 100, "山または波の高さを指定します。\n" + PixelRange(5, 100),
               Store(kCodeAmplitude, Param(1), Range(5, 100))),
        k >= 16 && k <= 19);
    add(Number("object.flat", "フラット長", p(2), 0, 20, "山または波の平坦な部分の長さを指定します。\n" + PixelRange(0, 20),
               Store(kCodeFlatLength, Param(2), Range(0, 20))),
        k == 18 || k == 19);
}

// ---- common ----------------------------------------------------------------------------------

std::string ObjectTextPreview(std::string_view cp932) {
    std::string text;
    text.reserve(cp932.size());
    // Dropping carriage returns byte by byte cannot damage a double-byte character, since the
    // second byte of a CP932 character is never a control code. Line feeds stay, so the preview
    // keeps its line breaks.
    for (char c : cp932)
        if (c != '\r') text.push_back(c);
    // The limit counts CP932 bytes after the carriage returns are gone, which is about 400
    // double-byte characters. A text of exactly 800 bytes is shown whole; a longer one is cut
    // before the conversion to UTF-8 and gets the three dots.
    if (text.size() <= 800) return Utf8(text);
    return Utf8(sjis::CutBytes(text, 800)) + "...";
}

void AddCommonObjectRows(PropertyBuildContext& ctx, std::vector<PropertyRow>& rows) {
    const ObjectRecord* r = ctx.Object();
    if (r == nullptr) return;
    const bool arc = r->IsArc();
    rows.push_back(Color("object.linecolor", arc ? "線の色" : "枠線色", r->LineColor, "枠線色なし",
                         arc ? "線の色を指定します。" : "オブジェクトの枠線色を指定します。",
                         Store(kCodeLineColor, Member(&ObjectRecord::LineColor), ColorInput())));
    rows.push_back(Number("object.linewidth", arc ? "線の太さ" : "枠線太さ", r->LineWidth, 1, 20,
                          arc ? "線の太さを指定します。\n(1～20ピクセル)"
                              : "オブジェクトの枠線の太さを指定します。\n(1～20ピクセル)",
                          Store(kCodeLineWidth, Member(&ObjectRecord::LineWidth), Range(1, 20))));
    rows.push_back(ImageChoice("object.linestyle", arc ? "線の種類" : "枠線種類", std::clamp(r->LineStyle, 0, kLineStyleCount - 1),
                               Options(LineStyleNames), PropertyImageList::LineStyles,
                               arc ? "線の種類を指定します。" : "オブジェクトの枠線の種類を指定します。",
                               Store(kCodeLineStyle, Member(&ObjectRecord::LineStyle), Choice(kLineStyleCount - 1))));
    // Filled in by hand because this row has a press action and no apply: the text shown is only a
    // shortened preview and must not be written back to the object. The editing itself goes
    // through the model.
    PropertyRow text;
    text.name = "object.text";
    text.label = "テキスト";
    text.kind = PropertyKind::TextButton;
    text.text = ObjectTextPreview(r->Text);
    text.description = "オブジェクトのテキストを表示しています。\n表示欄の右端のボタンをクリックして編集することができます。";
    text.press = [](PropertyModel& m) { m.EditText(); };
    rows.push_back(std::move(text));
    // This row does what Store cannot: besides resetting the layout and copying the value, it may
    // have to change a second field, the line colour.
    rows.push_back(Check("object.separated", "テキスト分離", r->TextSeparated,
                         "オブジェクトとテキストを分離させるかどうかを指定します。\n",
                         [](RowEdit& e, const PropertyInput& in) {
                             ObjectRecord& o = e.Object();
                             const std::int32_t v = CheckValue(in);
                             if (o.TextSeparated == v) return RowResult::Unchanged;
                             o.TextSeparated = v;
                             e.ResetTextLayout();
                             e.CopyToSelection(kCodeTextSeparated);
                             // A text set apart from an object that draws nothing still shows where it belongs.
                             if (v != 0 && o.FillColor == -1 && o.LineColor == -1) o.LineColor = 0;
                             return RowResult::Changed;
                         }));
    rows.push_back(Check("object.rotates", "テキストも回転", r->TextRotates,
                         "オブジェクトとテキストが分離していないとき、オブジェクトと一緒にテキストも回転させるかどうかを指定します。\n",
                         Store(kCodeTextRotates, Member(&ObjectRecord::TextRotates), CheckInput())));
    rows.push_back(Check("object.textlink", "結線表示", r->ShowTextLink,
                         "オブジェクトとテキストを結ぶ線を表示するかどうかを指定します。\n",
                         Store(kCodeShowTextLink, Member(&ObjectRecord::ShowTextLink), CheckInput())));
    rows.push_back(Check("object.locked", "固定", r->Locked,
                         "オブジェクトの位置を固定し、移動、回転やサイズ変更をできなくします。背景の写真や文章などを不用意に動かしたくないときは、固定してください。\n",
                         Store(kCodeLocked, Member(&ObjectRecord::Locked), CheckInput())));
    // The row exists only while the object has a link. Its button removes the link and does not
    // open it.
    if (r->HasLink()) {
        PropertyRow link;
        link.name = "object.link";
        link.label = "ハイパーリンク";
        link.kind = PropertyKind::LinkButton;
        link.text = Utf8(r->Link);
        link.description = "ハイパーリンク先を表示しています。\n表示欄の右端のアイコンをクリックして削除することができます。";
        link.press = [](PropertyModel& m) { m.DeleteLink(); };
        rows.push_back(std::move(link));
    }
}

// ---- text layout and font --------------------------------------------------------------------

void AddTextLayoutProperties(PropertyBuildContext& ctx, std::vector<PropertyGroup>& out) {
    const ObjectRecord* r = ctx.Object();
    if (r == nullptr) return;
    PropertyGroup g{"text", "テキストと配置", {}};
    // 0 is left, 2 is right, and any other number counts as centred. The conversion mirrors this:
    // a text that is neither end stores 1. The vertical row below follows the same pattern.
    const char* h = r->AlignH == 0 ? "左" : r->AlignH == 2 ? "右" : "中央";
    g.rows.push_back(TextChoice("text.alignh", "水平配置", h, {"左", "中央", "右"},
                                "テキストの水平配置を指定します。\n次のうちのどれかです。 : 左, 中央, 右",
                                Store(kCodeAlignH, Member(&ObjectRecord::AlignH),
                                      [](const PropertyInput& in) -> std::int32_t {
                                          return in.text == "左" ? 0 : in.text == "右" ? 2 : 1;
                                      })));
    const char* v = r->AlignV == 0 ? "上" : r->AlignV == 2 ? "下" : "中央";
    g.rows.push_back(TextChoice("text.alignv", "垂直配置", v, {"上", "中央", "下"},
                                "テキストの垂直配置を指定します。\n次のうちのどれかです。 : 上, 中央, 下",
                                Store(kCodeAlignV, Member(&ObjectRecord::AlignV),
                                      [](const PropertyInput& in) -> std::int32_t {
                                          return in.text == "上" ? 0 : in.text == "下" ? 2 : 1;
                                      })));
    g.rows.push_back(Number("text.spacing", "行間", r->LineSpacing, -20, 20, "行間を指定します。\n" + PixelRange(-20, 20),
                            Store(kCodeLineSpacing, Member(&ObjectRecord::LineSpacing), Range(-20, 20))));
    // The order left, top, right, bottom must match both the elements of TextMargins and the codes
    // counted up from kCodeMarginLeft, because one loop index serves all three. Moving a line of
    // the table would put a label on the wrong margin.
    static const char* const kMargins[4][3] = {{"text.marginleft", "左余白", "左側の余白を指定します。\n"},
                                               {"text.margintop", "上余白", "上側の余白を指定します。\n"},
                                               {"text.marginright", "右余白", "右側の余白を指定します。\n"},
                                               {"text.marginbottom", "下余白", "下側の余白を指定します。\n"}};
    for (int i = 0; i < 4; ++i)
        g.rows.push_back(Number(kMargins[i][0], kMargins[i][1], r->TextMargins[static_cast<std::size_t>(i)], 0, 100,
                                kMargins[i][2] + PixelRange(0, 100),
                                Store(kCodeMarginLeft + i,
                                      [i](ObjectRecord& o) -> std::int32_t& { return o.TextMargins[static_cast<std::size_t>(i)]; },
                                      Range(0, 100), Tail::Layout)));
    // Wrapping, the margins and the direction change how the text breaks into lines, so they take
    // the Layout tail. Alignment and line spacing in this group make do with a redraw.
    g.rows.push_back(Check("text.wrap", "ワードラップ", r->WordWrap, "ワードラップするかどうかを指定します。",
                           Store(kCodeWordWrap, Member(&ObjectRecord::WordWrap), CheckInput(),
                                 Tail::Layout)));
    // Any number other than 1 and 2 is shown as horizontal writing, and an unknown text is stored
    // as 0, which is horizontal too.
    const char* d = r->TextDirection == 1 ? "縦書き" : r->TextDirection == 2 ? "左縦書き" : "横書き";
    g.rows.push_back(TextChoice("text.direction", "文字方向", d, {"横書き", "縦書き", "左縦書き"},
                                "文字方向を横書きにするか縦書きにするかを指定します。\n次のうちのどれかです。 : 横書き, 縦書き, 左縦書き",
                                Store(kCodeTextDirection, Member(&ObjectRecord::TextDirection),
                                      [](const PropertyInput& in) -> std::int32_t {
                                          return in.text == "縦書き" ? 1 : in.text == "左縦書き" ? 2 : 0;
                                      },
                                      Tail::Layout)));
    out.push_back(std::move(g));
}

void AddFontProperties(PropertyBuildContext& ctx, std::vector<PropertyGroup>& out) {
    const ObjectRecord* r = ctx.Object();
    if (r == nullptr) return;
    PropertyGroup g{"font", "文字", {}};
    PropertyRow font;
    font.name = "font.face";
    font.label = "フォント";
    font.kind = PropertyKind::Font;
    font.text = Utf8(FormatFontText(r->FontNameString(), r->FontSize));
    font.description = "フォントを指定します。";
    font.apply = [](RowEdit& e, const PropertyInput& in) {
        // The pane works in UTF-8, but the face is kept in CP932 with a limit in bytes, so the
        // text is converted before it is parsed. A text without a usable size leaves both the face
        // and the size untouched.
        const std::optional<FontChoice> f = ParseFontText(sjis::FromUtf8Lossy(in.text));
        if (!f) return RowResult::Unchanged;
        ObjectRecord& o = e.Object();
        // Compares with the parsed result, after the size was limited. Typing a size of 100 on an
        // object that has the same face at 72 changes nothing.
        if (o.FontNameString() == f->face && o.FontSize == f->points) return RowResult::Unchanged;
        o.SetFontName(f->face);
        o.FontSize = f->points;
        e.ResetTextLayout();
        // One code carries both the face and the size, so an edit of either gives the other
        // selected objects both. The layout is reset before the copy because a new font changes
        // the extent of the text.
        e.CopyToSelection(kCodeFont);
        return RowResult::Changed;
    };
    g.rows.push_back(std::move(font));
    g.rows.push_back(Check("font.bold", "太字", r->Bold, "フォントを太字にするかどうかを指定します。",
                           Store(kCodeBold, Member(&ObjectRecord::Bold), CheckInput())));
    g.rows.push_back(Check("font.italic", "イタリック", r->Italic, "フォントをイタリックにするかどうかを指定します。",
                           Store(kCodeItalic, Member(&ObjectRecord::Italic), CheckInput())));
    g.rows.push_back(Check("font.strikeout", "字消し線", r->StrikeOut, "フォントに字消し線を加えるかどうかを指定します。",
                           Store(kCodeStrikeOut, Member(&ObjectRecord::StrikeOut), CheckInput())));
    g.rows.push_back(Check("font.underline", "下線", r->Underline, "フォントに下線を加えるかどうかを指定します。",
                           Store(kCodeUnderline, Member(&ObjectRecord::Underline), CheckInput())));
    // The text colour is passed an empty label for having no colour, while the background row
    // below names that state.
    g.rows.push_back(Color("font.color", "文字色", r->TextColor, {}, "文字の色を指定します。",
                           Store(kCodeTextColor, Member(&ObjectRecord::TextColor), ColorInput())));
    g.rows.push_back(Color("font.back", "文字背景色", r->TextBackColor, "背景色なし", "文字の背景色を指定します。",
                           Store(kCodeTextBackColor, Member(&ObjectRecord::TextBackColor), ColorInput())));
    out.push_back(std::move(g));
}

// ---- text rectangle --------------------------------------------------------------------------

void AddTextRectProperties(PropertyBuildContext& ctx, std::vector<PropertyGroup>& out) {
    const ObjectRecord* r = ctx.Object();
    if (r == nullptr) return;
    PropertyGroup g{"textrect", "テキスト矩形", {}};
    // The codes of this group run from 61 to 69 in the order of the rows. They are separate from
    // the object's own fill, line and shadow codes, so copying one to the selection touches the
    // text rectangle only.
    g.rows.push_back(Color("textrect.fill", "内面色", r->TextRectFillColor, "内面色なし", "テキスト矩形の内面色を指定します。",
                           Store(61, Member(&ObjectRecord::TextRectFillColor), ColorInput())));
    g.rows.push_back(Color("textrect.line", "枠線色", r->TextRectLineColor, "枠線色なし", "テキスト矩形の枠線色を指定します。",
                           Store(62, Member(&ObjectRecord::TextRectLineColor), ColorInput())));
    // The spin offers the usual widths; a typed width may be thinner (0: no frame) or wider.
    g.rows.push_back(Number("textrect.linewidth", "線の太さ", r->TextRectLineWidth, 1, 20,
                            "テキスト矩形の枠線の太さを指定します。\n(1～20ピクセル)",
                            Store(63, Member(&ObjectRecord::TextRectLineWidth), Range(0, 100))));
    // As with the object's own line style, the index is limited for display and again on input, so
    // the style shown and the style stored both stay within the list.
    g.rows.push_back(ImageChoice("textrect.linestyle", "線の種類", std::clamp(r->TextRectLineStyle, 0, kLineStyleCount - 1),
                                 Options(LineStyleNames), PropertyImageList::LineStyles,
                                 "テキスト矩形の枠線の種類を指定します。",
                                 Store(64, Member(&ObjectRecord::TextRectLineStyle), Choice(kLineStyleCount - 1))));
    g.rows.push_back(Number("textrect.round", "丸み率", r->TextRectRoundness, 0, 99,
                            "テキスト矩形の角の丸み率を指定します。\n(0[丸みなし]～99[丸み極大])",
                            Store(65, Member(&ObjectRecord::TextRectRoundness), Range(0, 99))));
    g.rows.push_back(Color("textrect.shadow", "影の色", r->TextRectShadowColor, "影を付けない",
                           "テキスト矩形の影の色を指定します。",
                           Store(66, Member(&ObjectRecord::TextRectShadowColor), ColorInput())));
    // The offsets are kept apart from the object's shadow offsets and are limited to 0..50 in both
    // directions. Which way the shadow falls is chosen by the light row at the end.
    g.rows.push_back(Number("textrect.shadowx", "影の水平方向のズレ", r->TextRectShadowOffset.x, 0, 50,
                            "テキスト矩形の影の水平方向のズレを指定します。\n" + PixelRange(0, 50),
                            Store(67, [](ObjectRecord& o) -> std::int32_t& { return o.TextRectShadowOffset.x; },
                                  Range(0, 50))));
    g.rows.push_back(Number("textrect.shadowy", "影の垂直方向のズレ", r->TextRectShadowOffset.y, 0, 50,
                            "テキスト矩形の影の垂直方向のズレを指定します。\n" + PixelRange(0, 50),
                            Store(68, [](ObjectRecord& o) -> std::int32_t& { return o.TextRectShadowOffset.y; },
                                  Range(0, 50))));
    g.rows.push_back(ImageChoice("textrect.light", "光源の方向", std::clamp(r->TextRectLight, 0, 8), Options(PositionNames),
                                 PropertyImageList::TextRectLights, "影を生じさせる光源の方向を指定します。",
                                 Store(69, Member(&ObjectRecord::TextRectLight), Choice(8))));
    out.push_back(std::move(g));
}

}  // namespace tessaro
