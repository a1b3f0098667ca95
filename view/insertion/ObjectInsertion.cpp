/*
 * Turns the current insert kind into object records. InsertAtPoint looks the kind up and branches
 * by route; node, arc, comment, bracket and picture insertions here all end in CreateObjectRecord,
 * which appends one record. That routine also reads the insert kind from the core, so the kind has
 * to be set before the call, as DropInsertButton does. The composite routines call it twice, find
 * each new record at ObjectCount - 1 and then patch the links and shape parameters that need both
 * records.
 */
#include "view/insertion/ObjectInsertion.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>
#include <utility>

#include "app/ImageFiles.h"
#include "diagram/ArcKinds.h"
#include "diagram/NodeShapeParams.h"
#include "diagram/ObjectTextLayout.h"
#include "platform/Messages.h"
#include "platform/ShiftJis.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/InPlaceEditing.h"
#include "view/PageClamps.h"
#include "view/insertion/InsertKinds.h"

namespace tessaro {
namespace {

constexpr int kMsgObjectLimit = 30163;
constexpr int kMsgImageType = 30029;
// A picture as large as the page is brought down to this width (or height, when taller).
constexpr int kFittedPictureSide = 250;
constexpr std::int32_t kCommentFill = 0xFFFFFF;
constexpr std::int32_t kAnnotationTextFill = 0xF8E7D7;

// Text that cannot be converted becomes empty, and CreateObjectRecord then builds the object as
// one without text.
std::string Cp932(const char* utf8) {
    const std::optional<std::string> s = sjis::FromUtf8(utf8);
    return s ? *s : std::string();
}

// A rectangle of `w` x `h` centred on (x, y).
Rect CentredRect(int x, int y, int w, int h) {
    // Halves are integers, so an odd size loses one unit: w = 5 reaches 2 to each side and gives a
    // rectangle 4 wide.
    return Rect{SatSub(x, w / 2), SatSub(y, h / 2), SatAdd(x, w / 2), SatAdd(y, h / 2)};
}

// The separated text rectangle a new object starts with.
Rect DefaultTextRect(int insertKind, Point c, Point half) {
    // `half` is the node's final half size, so the offsets start from its real edges. For kind 4
    // with c = (200, 200) and half = (50, 40) the text is centred on (350, 240) and spans 300 to
    // 400 by 200 to 280, 50 units clear of the node's right edge at 250.
    switch (insertKind) {
        case 2: return Rect{SatSub(c.x, half.x), SatSub(c.y, half.y), SatAdd(c.x, half.x), SatAdd(c.y, half.y)};
        case 4: return CentredRect(SatAdd(SatAdd(c.x, half.x), 100), SatAdd(c.y, half.y), 100, 80);
        case 204: return CentredRect(SatSub(SatAdd(c.x, half.x), 25), SatSub(SatSub(c.y, half.y), 20), 100, 80);
        case 206: return CentredRect(c.x, SatSub(SatSub(c.y, half.y), 10), 50, 40);
        default: return CentredRect(c.x, c.y, 100, 80);
    }
}

// The size of a picture node: its own, unless it reaches the page; then it is brought down so
// that its longer side is 250 pixels (scaling the width alone would make a tall, narrow picture
// taller than the page).
Point PictureNodeSize(int width, int height, int pageWidth, int pageHeight) {
    // Both sides must be strictly smaller than the page to keep the picture's own size. A 1000 x
    // 500 picture on an 800 x 600 page gets the rate 0.25 and becomes 250 x 125.
    if (width < pageWidth && height < pageHeight) return {width, height};
    if (width >= height) {
        const float rate = static_cast<float>(kFittedPictureSide) / static_cast<float>(width);
        return {kFittedPictureSide, TruncToInt(static_cast<float>(height) * rate)};
    }
    const float rate = static_cast<float>(kFittedPictureSide) / static_cast<float>(height);
    return {TruncToInt(static_cast<float>(width) * rate), kFittedPictureSide};
}

// A zoom of zero or less leaves the value as it is, which keeps the division defined. 150 at zoom
// 1.5 gives 100.
int ToPageUnits(int zoomed, double zoom) { return zoom > 0.0 ? TruncToInt(zoomed / zoom) : zoomed; }

}  // namespace

// Builds the record in a local, fits it to the page and only then stores it and raises
// ObjectCount. Objects already selected stay selected, so a caller that wants only the new one
// selected calls DeselectAll first. The order inside matters: the picture fixes the half size, the
// half size places the text rectangle, and the page fit then moves both.
bool CreateObjectRecord(EditorCore& core, const NewObject& o) {
    DocumentData& doc = core.Document();
    DocumentHeader& h = doc.DocumentHeader;
    if (h.ObjectCount >= kMaxObjects) {
        ShowMessage(kMsgObjectLimit, nullptr, {}, MB_ICONERROR);
        return false;
    }
    // Taken from the core, not from `o`: shape parameters, text position and text fill depend on
    // the insert kind in force, even for the parts of a composite object.
    const int insertKind = core.InsertKind();
    const bool node = o.objectType == kObjectTypeNode;
    // A negative count is treated as an empty document, so the first record goes to slot 0.
    const int index = std::max(h.ObjectCount, 0);
    const std::int32_t id = doc.NextObjectId();

    // The record is built whole and then moved into its slot, so nothing of whatever the slot
    // held before (a deleted record's text, link or picture) is shared or kept.
    ObjectRecord r = MakeDefaultObjectRecord(o.objectType, insertKind, node && !o.text.empty(), o.picture != nullptr);
    r.Page = h.CurrentPage;
    r.ObjectId = id;
    // The count before the append bounds the links, so an object can attach only to earlier ones
    // and not to itself.
    const int objects = index;
    // Turns an array index into the target's ObjectId, which is what records store. An index
    // outside the existing objects, such as the default -1, gives id -1 with connection -2, the
    // unattached state.
    auto attach = [&](int target, std::int32_t& objectId, std::int32_t& connection, int param) {
        if (target < 0 || target >= objects) {
            objectId = -1;
            connection = -2;
        } else {
            objectId = doc.ObjectArray[target].ObjectId;
            connection = param;
        }
    };
    attach(o.startIndex, r.StartObjectId, r.StartConnection, o.startConnection);
    attach(o.endIndex, r.EndObjectId, r.EndConnection, o.endConnection);
    r.StartPoint = o.start;
    r.EndPoint = o.end;
    r.NodeKind = o.kind;
    r.ArcKind = o.kind;
    r.Centre = o.centre;
    // Only an exact 0 selects the default half size. For a picture with positive dimensions this
    // value is provisional, as its full pixel size is fitted and halved further down.
    r.HalfSize = {o.width == 0 ? 100 : o.width, o.height == 0 ? 80 : o.height};
    r.FlipH = r.FlipV = 0;
    r.Angle = 0.0;

    if (node) {
        const int corners = insertKind == 33 ? 3 : (insertKind == 34 || insertKind == 36) ? 5 : insertKind == 35 ? 12 : 4;
        InitNodeShapeParams(r, insertKind, corners, insertKind == 35,
                            std::span<const PlusObjectDef>(doc.PlusObjectDefArray.data(),
                                                           static_cast<std::size_t>(doc.PlusObjectsInUse())));
    } else {
        SetArcKindDefaults(r);
    }

    r.Picture = o.picture;
    // Replaces the half size set above. A 1000 x 500 picture fitted to 250 x 125 is stored as 125
    // x 62.
    if (o.picture && o.width > 0 && o.height > 0) {
        const Point size = PictureNodeSize(o.width, o.height, h.PageWidth, h.PageHeight);
        r.HalfSize = {size.x / 2, size.y / 2};
    }
    r.PictureTransparentColor = o.transparentColor;
    r.PictureFormat = 0;

    r.Text = o.text;
    // Placed from the requested centre, before the page fit. The shift that KeepNodeInsidePage
    // returns is therefore added afterwards, which keeps the text at the same offset from its
    // node.
    r.TextRect = DefaultTextRect(insertKind, o.centre, r.HalfSize);
    if (!o.text.empty()) {
        r.TextRectFillColor = insertKind == 4 ? kAnnotationTextFill : -1;
        r.TextRectLineColor = -1;
    }

    // Inside the page; a node's text rectangle goes with it.
    if (node) {
        const Point shift = KeepNodeInsidePage(r, core.Canvas().Zoom(), h.PageWidth, h.PageHeight);
        r.TextRect = {SatAdd(r.TextRect.left, shift.x), SatAdd(r.TextRect.top, shift.y),
                      SatAdd(r.TextRect.right, shift.x), SatAdd(r.TextRect.bottom, shift.y)};
    } else {
        ClampArcToPage(r, h.PageWidth, h.PageHeight);
    }

    // The count goes up only once the slot holds the finished record. `r` is moved from here and
    // must not be read again.
    doc.ObjectArray[index] = std::move(r);
    h.ObjectCount = index + 1;

    ObjectWorkArray& work = core.Work();
    // The work array can be shorter than the index, in which case the object gets no work entry.
    // Otherwise the entry is replaced whole, so selection and layout state of an earlier object in
    // this slot do not carry over.
    if (static_cast<std::size_t>(index) < work.size()) {
        work[index] = ObjectWork{};
        work[index].Selected = 1;
        ResetTextLayoutCache(std::span<ObjectWork>(work.data(), work.size()), index);
    }
    core.Canvas().TextMode = false;
    // Without `focus` the previous focused object stays; the composite insertions use this and set
    // the focus themselves after their last part.
    if (o.focus) h.FocusedObject = index;
    return true;
}

// Creates the leader first and the note second, because the two refer to each other and the
// leader's end can take the note's id only once the note exists. At a point (300, 200) the leader
// runs from (400, 120) to (300, 200) and the note is centred on (300, 200).
bool InsertComment(EditorCore& core, int x1, int y1, int x2, int y2) {
    if (x2 == -1 && y2 == -1) {
        x2 = x1;
        y2 = y1;
        x1 = SatAdd(x1, 100);
        y1 = SatSub(y1, 80);
    }
    DocumentData& doc = core.Document();
    NewObject leader;
    leader.objectType = kObjectTypeArc;
    leader.kind = arc_kind::kStraight;
    leader.width = 50;
    leader.height = 40;
    leader.start = {x1, y1};
    leader.end = {x2, y2};
    if (!CreateObjectRecord(core, leader)) return false;
    const int leaderIndex = doc.DocumentHeader.ObjectCount - 1;
    // NewObject has no field for arc end shapes, so the circle is set on the stored record.
    ArcEnd& circle = doc.ObjectArray[leaderIndex].StartArcEnd;
    circle.Kind = arc_end::kCircle;
    circle.Length = 1;
    circle.Width = 1;

    NewObject note;
    note.objectType = kObjectTypeNode;
    note.text = Cp932("新しい\r\nテキスト");
    // startConnection keeps its default -2, so the note records the leader's id without naming a
    // joint.
    note.startIndex = leaderIndex;
    note.kind = node_kind::kRectangle;
    note.width = 50;
    note.height = 40;
    note.start = {x1, y1};
    note.end = {x2, y2};
    note.centre = {x2, y2};
    // On refusal the leader stays in the document with its end unattached.
    if (!CreateObjectRecord(core, note)) return false;
    const int noteIndex = doc.DocumentHeader.ObjectCount - 1;
    ObjectRecord& n = doc.ObjectArray[noteIndex];
    n.FillColor = kCommentFill;
    n.LineColor = 0;
    ObjectRecord& l = doc.ObjectArray[leaderIndex];
    l.EndObjectId = n.ObjectId;
    l.EndConnection = kAutoConnection;
    doc.DocumentHeader.FocusedObject = noteIndex;
    return true;
}

// Both arcs start at the shared point `t` and run to mirrored ends. `t` lies in the middle of one
// side of the rectangle, the left one for kinds 16 and 18 and the top one for 15 and 17. The
// corners are expected in ascending order, as InsertAtPoint passes them.
bool InsertBracket(EditorCore& core, int insertKind, int x1, int y1, int x2, int y2) {
    const int arcKind = (insertKind == 15 || insertKind == 16) ? arc_kind::kCurve2 : insertKind == 17 ? arc_kind::kVertical2
                                                                                                    : arc_kind::kHorizontal2;
    const bool vertical = insertKind == 16 || insertKind == 18;
    int w = 100, hgt = 80;
    Point t{x1, y1};
    // The extent across the shared point is doubled because the ends are reached by adding half of
    // it. Kind 15 over (100, 100)-(300, 140) gives w = 200, hgt = 80 and t = (200, 100), with ends
    // (100, 140) and (300, 140). Kind 16 over (100, 100)-(140, 300) gives t = (100, 200), with
    // ends (140, 100) and (140, 300).
    if (!(x2 == -1 && y2 == -1)) {
        const int dx = SatSub(x2, x1), dy = SatSub(y2, y1);
        if (vertical) {
            w = SatAdd(dx, dx);
            hgt = dy;
            t = {x1, SatAdd(y1, dy / 2)};
        } else {
            w = dx;
            hgt = SatAdd(dy, dy);
            t = {SatAdd(x1, dx / 2), y1};
        }
    }
    const Point endA = vertical ? Point{SatAdd(t.x, w / 2), SatSub(t.y, hgt / 2)}
                                : Point{SatSub(t.x, w / 2), SatAdd(t.y, hgt / 2)};
    const Point endB{SatAdd(t.x, w / 2), SatAdd(t.y, hgt / 2)};

    DocumentData& doc = core.Document();
    NewObject a;
    a.objectType = kObjectTypeArc;
    a.kind = arcKind;
    a.width = w;
    a.height = hgt;
    a.start = t;
    a.end = endA;
    if (!CreateObjectRecord(core, a)) return false;
    const int ia = doc.DocumentHeader.ObjectCount - 1;
    // Copies size, kind and start from the first arc, so both begin at the same point; only the
    // link and the far end differ.
    NewObject b = a;
    b.startIndex = ia;
    b.end = endB;
    if (!CreateObjectRecord(core, b)) return false;
    const int ib = doc.DocumentHeader.ObjectCount - 1;

    ObjectRecord& ra = doc.ObjectArray[ia];
    ObjectRecord& rb = doc.ObjectArray[ib];
    // Writes x and y alternately from KindParams[0], so three points fill entries 0 to 5.
    auto setPoints = [](ObjectRecord& r, std::initializer_list<Point> points) {
        int k = 0;
        for (const Point& p : points) {
            r.KindParams[k++] = p.x;
            r.KindParams[k++] = p.y;
        }
    };
    // Kinds 17 and 18 need one distance, a quarter of the size; the curves need three points each.
    // For kind 16 with t = (100, 200), w = 80 and hgt = 200, x is 120: the first arc gets (120,
    // 200), (120, 150), (120, 100) and the second (120, 200), (120, 250), (120, 300).
    switch (insertKind) {
        case 18: ra.KindParams[0] = rb.KindParams[0] = w / 4; break;
        case 17: ra.KindParams[0] = rb.KindParams[0] = hgt / 4; break;
        case 16: {
            const int x = SatAdd(t.x, w / 4);
            setPoints(ra, {{x, t.y}, {x, SatSub(t.y, hgt / 4)}, {x, SatSub(t.y, hgt / 2)}});
            setPoints(rb, {{x, t.y}, {x, SatAdd(t.y, hgt / 4)}, {x, SatAdd(t.y, hgt / 2)}});
            break;
        }
        default: {
            const int y = SatAdd(t.y, hgt / 4);
            setPoints(ra, {{t.x, y}, {SatSub(t.x, w / 4), y}, {SatSub(t.x, w / 2), y}});
            setPoints(rb, {{t.x, y}, {SatAdd(t.x, w / 4), y}, {SatAdd(t.x, w / 2), y}});
            break;
        }
    }
    // B's start follows A's start point (joint 0).
    rb.StartObjectId = ra.ObjectId;
    rb.StartConnection = 0;
    doc.DocumentHeader.FocusedObject = ib;
    return true;
}

bool InsertImageFile(EditorCore& core, const std::string& path, const std::string& type, const std::string& link) {
    EditTransaction tx(core);
    int width = 0, height = 0;
    std::int32_t transparent = -1;
    std::string lower = type;
    // Lowers ASCII letters only, independent of the locale, so "PNG" reaches the loader as "png".
    for (char& ch : lower) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    PicturePtr picture = LoadImageAsPicture(path, lower, &width, &height, &transparent);
    if (!picture) {
        tx.Cancel();
        ShowMessage(kMsgImageType, nullptr, {}, MB_ICONERROR);
        return false;
    }
    Point centre;
    // DropPoint is in zoomed units, and (0, 0) stands for not set. It is cleared once read so that
    // the next image does not land on the same spot.
    if (!(core.DropPoint == Point{})) {
        const double zoom = core.Canvas().Zoom();
        centre = {ToPageUnits(core.DropPoint.x, zoom), ToPageUnits(core.DropPoint.y, zoom)};
        core.DropPoint = {};
    } else {
        centre = core.GetVisibleCentre();
    }
    core.DeselectAll();
    NewObject o;
    o.objectType = kObjectTypeNode;
    o.kind = node_kind::kImage;
    o.picture = std::move(picture);
    o.transparentColor = transparent;
    o.width = width;
    o.height = height;
    o.focus = true;
    o.centre = centre;
    if (!CreateObjectRecord(core, o)) {
        tx.Cancel();
        return false;
    }
    ObjectRecord& r = core.Document().ObjectArray[core.Document().DocumentHeader.ObjectCount - 1];
    // CreateObjectRecord stores format 0, so a picture with a transparent colour is marked
    // afterwards.
    r.PictureFormat = transparent != -1 ? 1 : 0;
    if (!link.empty()) r.Link = link;
    tx.AddChange(kChangeSelection);
    return true;
}

bool InsertAtPoint(EditorCore& core, int x1, int y1, int x2, int y2) {
    const int kind = core.InsertKind();
    const std::optional<InsertKindInfo> info = FindInsertKind(kind);
    if (!info || info->route == InsertRoute::Table) return false;
    const bool atPoint = x2 == -1 && y2 == -1;
    const double zoom = core.Canvas().Zoom();

    if (info->route == InsertRoute::Image) {
        // InsertImageFile takes its position from DropPoint and divides by the zoom, hence the
        // multiplication here: at zoom 2 the point (150, 100) is passed as (300, 200) and comes
        // back as (150, 100).
        core.DropPoint = atPoint ? Point{TruncToInt(x1 * zoom), TruncToInt(y1 * zoom)}
                                 : Point{TruncToInt((x1 + x2) / 2 * zoom), TruncToInt((y1 + y2) / 2 * zoom)};
        const std::string path = core.ChooseImageFile ? core.ChooseImageFile() : std::string();
        // An unset chooser and an empty path both end here, before the selection is touched or a
        // transaction opened.
        if (path.empty()) return false;
        return InsertImageFile(core, path, ImageTypeFromExtension(path), "");
    }
    if (info->route == InsertRoute::PersonIcon) {
        const Point c = atPoint ? Point{x1, y1} : Point{(x1 + x2) / 2, (y1 + y2) / 2};
        return core.InsertPersonIcon && core.InsertPersonIcon(kind, c);
    }

    // Insertions at a point are left out because their -1 markers would be swapped to the front
    // and taken for coordinates.
    if (!atPoint && !KeepsDragDirection(kind)) {
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
    }
    core.DeselectAll();
    EditTransaction tx(core);
    tx.AddChange(kChangeSelection);
    // The count, not `inserted`, decides about cancelling. With 9,999 objects a bracket's first
    // arc fits and its second is refused: the result is false, but the count has grown and the
    // transaction must stay.
    const int before = core.Document().DocumentHeader.ObjectCount;
    bool inserted = false;
    switch (info->route) {
        // The dragged size is not used: width and height stay 0, which gives the default half
        // size, and the node is centred on the rectangle's top left corner.
        case InsertRoute::PlusObject: {
            NewObject o;
            o.kind = kind;
            o.focus = true;
            o.centre = {x1, y1};
            inserted = CreateObjectRecord(core, o);
            break;
        }
        case InsertRoute::Comment: inserted = InsertComment(core, x1, y1, x2, y2); break;
        case InsertRoute::Bracket: inserted = InsertBracket(core, kind, x1, y1, x2, y2); break;
        default: {
            NewObject o;
            o.objectType = info->objectType;
            o.kind = info->shapeKind;
            o.text = Cp932(info->text);
            o.focus = true;
            if (atPoint) {
                int x = x1, y = y1;
                // Moves the centre up and left to leave room for the text, which DefaultTextRect
                // puts to the right of the node.
                if (kind == 4) {
                    x = SatSub(x1, 50);
                    y = SatSub(y1, 40);
                }
                o.width = info->halfSize.x;
                o.height = info->halfSize.y;
                o.centre = {x, y};
                // An arc inserted at a point runs along the diagonal of its box: half size 50 x 40
                // at (300, 200) gives (250, 160) to (350, 240).
                if (info->objectType == kObjectTypeArc) {
                    o.start = {SatSub(x, o.width), SatSub(y, o.height)};
                    o.end = {SatAdd(x, o.width), SatAdd(y, o.height)};
                } else {
                    o.start = {x1, y1};
                    o.end = {x2, y2};
                }
            } else {
                // Lines keep the direction they were dragged in; their sizes count unsigned.
                o.width = std::abs(SatSub(x2, x1) / 2);
                o.height = std::abs(SatSub(y2, y1) / 2);
                // Added in 64 bits, since the sum of two large coordinates may not fit an int.
                o.centre = {static_cast<int>((static_cast<long long>(x1) + x2) / 2),
                            static_cast<int>((static_cast<long long>(y1) + y2) / 2)};
                o.start = {x1, y1};
                o.end = {x2, y2};
            }
            inserted = CreateObjectRecord(core, o);
            break;
        }
    }
    // A refused insertion changed nothing (its snapshot stays); a composite one that stopped
    // half-way keeps, and shows, what it made.
    if (core.Document().DocumentHeader.ObjectCount == before) tx.Cancel();
    return inserted;
}

bool DropInsertButton(EditorCore& core, int commandId, Point client) {
    const std::optional<int> kind = InsertKindOfCommand(commandId);
    if (!kind || *kind == 0) return false;
    // Checked before anything changes, so a button whose handler is not set leaves the open
    // editors and the insert kind alone.
    if ((IsTableInsertKind(*kind) && !core.InsertTable) || (*kind >= 2000 && !core.InsertPersonIcon)) return false;
    // A button dropped on the canvas is no command: the open editor is ended here.
    if (!EndOpenEditors(core)) return false;
    const double zoom = core.Canvas().Zoom();
    const Point s = core.Canvas().ScrollPosition();
    // Client position plus scroll is the zoomed page position: client 100 with scroll 50 at zoom
    // 1.5 gives 100.
    const int x = ToPageUnits(SatAdd(client.x, s.x), zoom);
    const int y = ToPageUnits(SatAdd(client.y, s.y), zoom);
    // InsertAtPoint and CreateObjectRecord read the kind from the core. It is reset to 0 below
    // whether or not the insertion succeeds.
    core.SetInsertKind(*kind);
    bool inserted = false;
    if (IsTableInsertKind(*kind))
        inserted = core.InsertTable && core.InsertTable(*kind, Rect{x, y, -1, -1});
    else
        inserted = InsertAtPoint(core, x, y, -1, -1);
    core.SetInsertKind(0);
    return inserted;
}

}  // namespace tessaro
