/*
 * Moves objects and tables between the document, two buffers held by the editor core, and the
 * desktop clipboard. A copy fills one buffer from the current page's selection and publishes a
 * marker naming its kind, the encoded records and, for objects, a rendered picture. A paste reads
 * the marker back, lets a payload that decodes replace the buffered records, then appends copies
 * of them to the document in an edit transaction; without a marker it tries plain text, then an
 * image. Objects and tables have separate buffers but share CopyPoint. A cut must publish before
 * deleting, because the picture is drawn from the objects still selected.
 */
#include "view/clipboard/ObjectClipboard.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "app/DocumentData.h"
#include "app/DocumentStream.h"
#include "app/RecordCodec.h"
#include "diagram/ArcKinds.h"
#include "diagram/ImageNode.h"
#include "diagram/NodeShapeParams.h"
#include "diagram/PictureResample.h"
#include "diagram/ObjectTextLayout.h"
#include "platform/Messages.h"
#include "view/CommandIds.h"
#include "view/CommandTable.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/PageClamps.h"
#include "view/TableEditing.h"
#include "view/clipboard/DropText.h"
#include "view/clipboard/ForeignPaste.h"
#include "view/interaction/MoveObjects.h"
#include "view/interaction/Selection.h"
#include "platform/Painter.h"
#include "view/DrawPage.h"

namespace tessaro {
namespace {

// All eight bytes, the closing zero included, are written and compared. A change to the byte
// layout needs a different tag, or the decoder would read one layout as the other.
constexpr char kPayloadTag[8] = {'T', 'S', 'R', 'C', 'L', 'P', '1', '\0'};
// A picture on the clipboard larger than this is refused rather than allocated.
constexpr std::uint32_t kMaxPayloadPictureBytes = 256u * 1024u * 1024u;
constexpr int kMsgCopyFailed = 30003;
constexpr int kMsgObjectLimit = 30163;

// Writes the low byte first whatever the host's byte order, so 0x01020304 goes out as 04 03 02 01.
// Reader::U32 puts it together in the same order, and the two must change together.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutBytes(std::vector<std::uint8_t>& out, const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}

// A forward cursor over borrowed bytes: the spans it hands out point into the caller's buffer and
// last no longer than that. The position advances only after a length check, so it never passes
// the end and Left() cannot wrap below zero.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
    std::size_t Left() const { return b_.size() - pos_; }
    bool U32(std::uint32_t& v) {
        if (Left() < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(b_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return true;
    }
    // An empty span means too few bytes remain, but also results from asking for zero bytes.
    // Callers whose length may be zero therefore have to compare it with Left() first.
    std::span<const std::uint8_t> Take(std::size_t n) {
        if (Left() < n) return {};
        auto s = b_.subspan(pos_, n);
        pos_ += n;
        return s;
    }

private:
    std::span<const std::uint8_t> b_;
    std::size_t pos_ = 0;
};

// The index must be below the document's object count. The work array may be shorter than that,
// and an object without a work slot counts as not selected.
bool SelectedOnPage(EditorCore& core, int i) {
    const ObjectWorkArray& work = core.Work();
    return core.Document().ObjectArray[static_cast<std::size_t>(i)].Page == core.Header().CurrentPage &&
           static_cast<std::size_t>(i) < work.size() && work[i].Selected != 0;
}

Rect Shifted(const Rect& r, int dx, int dy) {
    return {SatAdd(r.left, dx), SatAdd(r.top, dy), SatAdd(r.right, dx), SatAdd(r.bottom, dy)};
}

// Moves an object by (dx, dy) page units: a node its centre and text rectangle, an arc its end
// points, text rectangle and, for curves, the control points of its kind parameters.
void OffsetRecord(ObjectRecord& r, int dx, int dy) {
    r.TextRect = Shifted(r.TextRect, dx, dy);
    if (r.IsNode()) {
        r.Centre = {SatAdd(r.Centre.x, dx), SatAdd(r.Centre.y, dy)};
        return;
    }
    r.StartPoint = {SatAdd(r.StartPoint.x, dx), SatAdd(r.StartPoint.y, dy)};
    r.EndPoint = {SatAdd(r.EndPoint.x, dx), SatAdd(r.EndPoint.y, dy)};
    if (IsCurveArcKind(r.ArcKind)) {
        // Walks at most five x, y pairs, starting at indexes 0, 2, 4, 6 and 8. The second bound
        // stops earlier when KindParams is shorter, so a y without its slot is never touched.
        for (std::size_t p = 0; p + 1 < 10 && p + 1 < r.KindParams.size(); p += 2) {
            r.KindParams[p] = SatAdd(r.KindParams[p], dx);
            r.KindParams[p + 1] = SatAdd(r.KindParams[p + 1], dy);
        }
    }
}

// One more than the highest id in use, so ids freed by deleting lower-numbered objects are not
// handed out again: ids 2 and 7 give 8. An empty document gives 1.
int NextObjectId(const DocumentData& doc) {
    int next = 0;
    for (int i = 0; i < doc.DocumentHeader.ObjectCount; ++i)
        next = std::max(next, doc.ObjectArray[static_cast<std::size_t>(i)].ObjectId);
    return next + 1;
}

}  // namespace

ObjectRecord DeepCopy(const ObjectRecord& record) {
    ObjectRecord copy = record;
    // After the plain copy above, both records still refer to the same picture. Rebuilding it from
    // its encoded bytes is what separates them.
    if (record.Picture) copy.Picture = Picture::FromEncoded(record.Picture->Encoded());
    return copy;
}

std::vector<std::uint8_t> EncodeClipboardPayload(const ClipboardPayload& payload) {
    std::vector<std::uint8_t> out;
    PutBytes(out, kPayloadTag, sizeof kPayloadTag);
    PutU32(out, static_cast<std::uint32_t>(payload.objects.size()));
    PutU32(out, static_cast<std::uint32_t>(payload.tables.size()));
    std::array<std::uint8_t, codec::kObjectRecordSize> image{};
    for (const ObjectRecord& r : payload.objects) {
        codec::EncodeObjectRecord(r, image);
        PutBytes(out, image.data(), image.size());
        // No length is written before the text and the link. The decoder takes both from slots
        // inside the record image, so the order image, text, link, picture length, picture has to
        // match on both sides.
        PutBytes(out, r.Text.data(), r.Text.size());
        PutBytes(out, r.Link.data(), r.Link.size());
        const std::vector<std::uint8_t> none;
        // A record without a picture is written with a picture length of 0, which the decoder
        // reads as no picture at all.
        const std::vector<std::uint8_t>& pic = r.Picture ? r.Picture->Encoded() : none;
        PutU32(out, static_cast<std::uint32_t>(pic.size()));
        PutBytes(out, pic.data(), pic.size());
    }
    std::vector<std::uint8_t> table(codec::kTableRecordSize);
    for (const TableRecord& t : payload.tables) {
        codec::EncodeTableRecord(t, codec::TableImage(table.data(), table.size()));
        PutBytes(out, table.data(), table.size());
    }
    return out;
}

// Everything is built in a local payload that is returned only when the last byte has been
// accounted for. A failure at any record gives nullopt, so callers never see half of a copy.
std::optional<ClipboardPayload> DecodeClipboardPayload(std::span<const std::uint8_t> bytes) {
    Reader in(bytes);
    const auto tag = in.Take(sizeof kPayloadTag);
    if (tag.size() != sizeof kPayloadTag || std::memcmp(tag.data(), kPayloadTag, sizeof kPayloadTag) != 0)
        return std::nullopt;
    std::uint32_t objects = 0, tables = 0;
    if (!in.U32(objects) || !in.U32(tables)) return std::nullopt;
    // The counts come from outside and are used for reserve() and the loops below, so they are
    // held to the document's limits and then to the bytes actually present. Three objects and no
    // tables, for example, need at least 3 * (kObjectRecordSize + 4) bytes after the counts.
    if (objects > static_cast<std::uint32_t>(kMaxObjects) || tables > static_cast<std::uint32_t>(kMaxTables))
        return std::nullopt;
    // Every object needs at least its image and a picture length; every table its image.
    if (objects * (codec::kObjectRecordSize + 4) + tables * codec::kTableRecordSize > in.Left())
        return std::nullopt;
    ClipboardPayload staged;
    staged.objects.reserve(objects);
    for (std::uint32_t i = 0; i < objects; ++i) {
        const auto image = in.Take(codec::kObjectRecordSize);
        if (image.empty()) return std::nullopt;
        ObjectRecord r;
        const codec::ObjectImageSlots slots =
            codec::DecodeObjectRecord(codec::ConstObjectImage(image.data(), image.size()), r);
        // Tested while the lengths are still signed, since a length of -1 would turn into the
        // largest size_t in the casts below.
        if (slots.TextLength < 0 || slots.LinkLength < 0) return std::nullopt;
        if (FindBadObjectValue(r, kMaxPages) != nullptr) return std::nullopt;
        const std::size_t textLen = static_cast<std::size_t>(slots.TextLength);
        const std::size_t linkLen = static_cast<std::size_t>(slots.LinkLength);
        // Comparing the link with what the text leaves avoids a sum that could overflow, and the
        // first test keeps the subtraction from wrapping. With 10 bytes left, a text of 6 and a
        // link of 5 fail because 5 > 4. The check has to precede Take, whose empty result could
        // also mean an empty text.
        if (textLen > in.Left() || linkLen > in.Left() - textLen) return std::nullopt;
        const auto text = in.Take(textLen);
        const auto link = in.Take(linkLen);
        r.Text.assign(text.begin(), text.end());
        r.Link.assign(link.begin(), link.end());
        std::uint32_t picLen = 0;
        if (!in.U32(picLen) || picLen > in.Left() || picLen > kMaxPayloadPictureBytes) return std::nullopt;
        if (picLen > 0) {
            const auto pic = in.Take(picLen);
            r.Picture = Picture::FromEncoded(std::vector<std::uint8_t>(pic.begin(), pic.end()));
        }
        staged.objects.push_back(std::move(r));
    }
    staged.tables.reserve(tables);
    for (std::uint32_t i = 0; i < tables; ++i) {
        const auto image = in.Take(codec::kTableRecordSize);
        if (image.empty()) return std::nullopt;
        TableRecord t;
        codec::DecodeTableRecord(codec::ConstTableImage(image.data(), image.size()), t);
        if (FindBadTableValue(t, kMaxPages) != nullptr) return std::nullopt;
        staged.tables.push_back(std::move(t));
    }
    // Leftover bytes mean that the counts and the contents disagree, so the whole payload is
    // refused.
    if (in.Left() != 0) return std::nullopt;
    return staged;
}

// The buffer is emptied before the search, so a copy that finds nothing leaves no earlier objects
// to paste. The table buffer is not touched. Records are taken in document order, and a later
// paste appends them in that order.
bool CopyObjects(EditorCore& core) {
    core.ObjectClipboard.clear();
    const DocumentData& doc = core.Document();
    std::vector<ObjectRecord> copied;
    for (int i = 0; i < doc.DocumentHeader.ObjectCount; ++i)
        if (SelectedOnPage(core, i)) copied.push_back(DeepCopy(doc.ObjectArray[static_cast<std::size_t>(i)]));
    if (copied.empty()) return false;
    core.ObjectClipboard = std::move(copied);
    // Remembers where the copy was made, so that paste here can turn the distance to a later
    // DropPoint into an offset.
    core.CopyPoint = core.DropPoint;
    return true;
}

bool CopyTables(EditorCore& core) {
    core.TableClipboard.clear();
    const DocumentData& doc = core.Document();
    const auto& work = core.TableWorks();
    std::vector<TableRecord> copied;
    for (int t = 0; t < doc.DocumentHeader.TableCount; ++t) {
        const TableRecord& r = doc.TableArray[static_cast<std::size_t>(t)];
        if (r.Page == doc.DocumentHeader.CurrentPage && static_cast<std::size_t>(t) < work.size() &&
            work[static_cast<std::size_t>(t)].Selected != 0)
            copied.push_back(r);
    }
    if (copied.empty()) return false;
    core.TableClipboard = std::move(copied);
    core.CopyPoint = core.DropPoint;
    return true;
}

// FocusedObject carries both kinds in one number: negative is no focus, values from
// kFocusedTableBase up are tables, and anything between is an object. Without focus it returns
// empty with no message; the message appears only when the chosen copy finds nothing selected.
std::string CopySelection(EditorCore& core) {
    const int focus = core.Header().FocusedObject;
    if (focus < 0) return {};
    const bool table = focus >= kFocusedTableBase;
    if (table ? CopyTables(core) : CopyObjects(core)) return table ? kTableMarker : kObjectMarker;
    ShowMessage(kMsgCopyFailed, nullptr, {}, MB_OK | MB_ICONERROR);
    return {};
}

bool PasteObjects(EditorCore& core, int dx, int dy) {
    if (core.ObjectClipboard.empty()) return false;
    core.DeselectAll();
    DocumentData& doc = core.Document();
    DocumentHeader& h = doc.DocumentHeader;
    // Taken once before the loop and counted up per record, which keeps the new ids distinct
    // without searching the document again for each object.
    int nextId = NextObjectId(doc);
    EditTransaction tx(core);
    ObjectWorkArray& work = core.Work();
    bool complete = true;
    int first = -1;
    for (ObjectRecord& entry : core.ObjectClipboard) {
        const int n = h.ObjectCount;
        // Reaching the limit leaves the loop but not the method: objects already added are still
        // focused and committed. Only the properties display is skipped. If the document was full
        // from the start, first stays -1 and the result is false.
        if (n >= kMaxObjects) {
            ShowMessage(kMsgObjectLimit, nullptr, {}, MB_OK | MB_ICONERROR);
            complete = false;
            break;
        }
        ObjectRecord r = DeepCopy(entry);
        // Compared before r.Page is overwritten. The buffered entry keeps its source page, so this
        // answer stays right for later pastes as well.
        const bool samePage = r.Page == h.CurrentPage;
        r.Page = h.CurrentPage;
        r.ObjectId = nextId++;
        // The new record and the buffered entry both move, which makes repeated pastes step
        // onward. With dx 10, a centre at x 100 is placed at 110 by the first paste and, as the
        // entry now holds 110, at 120 by the second, before any clamping. The clamps below change
        // only the new record, not the entry.
        if (samePage) {
            OffsetRecord(r, dx, dy);
            OffsetRecord(entry, dx, dy);
        }
        if (r.IsNode()) {
            // The text rectangle is stored apart from the node's centre, so it has to follow by
            // the shift the clamp returns, or the text would drift away from a node held at the
            // page edge.
            const Point shift = KeepNodeInsidePage(r, core.Canvas().Zoom(), h.PageWidth, h.PageHeight);
            r.TextRect = Shifted(r.TextRect, shift.x, shift.y);
        } else {
            ClampArcToPage(r, h.PageWidth, h.PageHeight, true);
            // Attachments are not carried over, not even among the pasted objects.
            r.StartObjectId = r.EndObjectId = -1;
            r.StartConnection = r.EndConnection = -2;
        }
        doc.ObjectArray[static_cast<std::size_t>(n)] = std::move(r);
        h.ObjectCount = n + 1;
        if (static_cast<std::size_t>(n) < work.size()) {
            // Clears whatever the slot held for an earlier object before marking this one
            // selected; the cached text layout for this index is reset for the same reason.
            work[n] = ObjectWork{};
            work[n].Selected = 1;
            ResetTextLayoutCache(std::span<ObjectWork>(work.data(), work.size()), n);
        }
        if (first < 0) first = n;
        tx.Touch(n);
    }
    core.Canvas().TextMode = false;
    if (first >= 0) h.FocusedObject = first;
    tx.AddChange(kChangeSelection);
    tx.Commit();
    if (complete) core.ShowPropertiesFor(1);
    return first >= 0;
}

bool PasteTables(EditorCore& core, int dx, int dy) {
    if (core.TableClipboard.empty()) return false;
    core.DeselectAll();
    DocumentData& doc = core.Document();
    DocumentHeader& h = doc.DocumentHeader;
    EditTransaction tx(core);
    auto& work = core.TableWorks();
    CTableSub& engine = TableEngine(core);
    TableDocument tdoc = CoreTableDocument(core);
    int first = -1;
    for (TableRecord& entry : core.TableClipboard) {
        const int t = h.TableCount;
        if (t >= kMaxTables) {
            CTableSub::ShowTableLimitMessage(nullptr);
            break;
        }
        // The table is copied before the buffered entry moves, so each is shifted exactly once.
        // Unlike objects, tables are shifted even when they came from another page.
        TableRecord r = entry;
        r.Page = h.CurrentPage;
        r.Rect = Shifted(r.Rect, dx, dy);
        entry.Rect = Shifted(entry.Rect, dx, dy);
        doc.TableArray[static_cast<std::size_t>(t)] = std::move(r);
        // The record is stored and counted before the clamp, because the engine is given only the
        // document and an index, not the record itself.
        h.TableCount = t + 1;
        engine.ClampTableToPage(tdoc, t);
        if (static_cast<std::size_t>(t) < work.size()) {
            work[static_cast<std::size_t>(t)] = TableWork{};
            work[static_cast<std::size_t>(t)].Selected = 1;
        }
        if (first < 0) first = t;
    }
    if (first >= 0) h.FocusedObject = kFocusedTableBase + first;
    tx.AddChange(kChangeSelection);
    tx.Commit();
    return first >= 0;
}

bool PasteByMarker(EditorCore& core, const std::string& marker, int dx, int dy) {
    if (marker == kObjectMarker) return PasteObjects(core, dx, dy);
    if (marker == kTableMarker) return PasteTables(core, dx, dy);
    return false;
}

// An empty list leaves its buffer as it was, so a payload holding only tables does not discard
// buffered objects.
void TakePayload(EditorCore& core, ClipboardPayload payload) {
    if (!payload.objects.empty()) core.ObjectClipboard = std::move(payload.objects);
    if (!payload.tables.empty()) core.TableClipboard = std::move(payload.tables);
}

ImageSurface RenderSelectionPicture(EditorCore& core) {
    DocumentData& doc = core.Document();
    const DocumentHeader& h = doc.DocumentHeader;
    const ObjectWorkArray& work = core.Work();
    const double zoom = core.Canvas().Zoom() > 0 ? core.Canvas().Zoom() : 1.0;
    constexpr int kMargin = 4;
    bool any = false;
    // The box starts inside out, with left and top at the far page edges and right and bottom at
    // 0, so the first point that grows it sets real limits. The 64-bit type leaves room for adding
    // the pad to extreme coordinates.
    std::int64_t left = h.PageWidth, top = h.PageHeight, right = 0, bottom = 0;
    auto grow = [&](std::int64_t x, std::int64_t y, std::int64_t pad) {
        left = std::min(left, x - pad);
        top = std::min(top, y - pad);
        right = std::max(right, x + pad);
        bottom = std::max(bottom, y + pad);
        any = true;
    };
    for (int i = 0; i < h.ObjectCount; ++i) {
        if (!SelectedOnPage(core, i)) continue;
        const ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(i)];
        // A negative line width counts as 0. A node centred at x 100 with line width 2 gets a pad
        // of 6, so its centre alone makes the area span 94 to 106.
        const std::int64_t pad = kMargin + std::max(0, r.LineWidth);
        if (r.IsNode()) {
            // The box corners of the canvas are zoomed; the record's own frame is not.
            for (const Point& c : work[i].BoxCorners[kTargetCanvas])
                grow(static_cast<std::int64_t>(c.x / zoom), static_cast<std::int64_t>(c.y / zoom), pad);
            grow(r.Centre.x, r.Centre.y, pad);
        } else {
            const Rect b = GetArcBounds(core, i);
            // Inverted bounds are taken as no bounds and skipped. The end points below are already
            // in page units and are added in either case, so the arc still contributes to the
            // area.
            if (b.left <= b.right && b.top <= b.bottom) {
                grow(static_cast<std::int64_t>(b.left / zoom), static_cast<std::int64_t>(b.top / zoom), pad);
                grow(static_cast<std::int64_t>(b.right / zoom), static_cast<std::int64_t>(b.bottom / zoom), pad);
            }
            grow(r.StartPoint.x, r.StartPoint.y, pad);
            grow(r.EndPoint.x, r.EndPoint.y, pad);
        }
    }
    left = std::max<std::int64_t>(left, 0);
    top = std::max<std::int64_t>(top, 0);
    right = std::min<std::int64_t>(right, h.PageWidth);
    bottom = std::min<std::int64_t>(bottom, h.PageHeight);
    if (!any || right <= left || bottom <= top) return {};
    ImageSurface area = ImageSurface::Create(static_cast<int>(right - left), static_cast<int>(bottom - top));
    if (!area.IsValid()) return {};
    Painter painter(area);
    // Brings the area's corner to the surface's origin: with left at 94, page x 100 is drawn at
    // surface x 6.
    painter.Translate(-static_cast<double>(left), -static_cast<double>(top));
    core.Canvas().Renderer().DrawPage(painter, OutputRenderParams(h.CurrentPage, 1.0, h.PageColor));
    painter.Flush();
    return area;
}

ImageSurface RenderImageNodePicture(const ObjectRecord& r, double zoom) {
    // Written as a negated comparison so that a NaN zoom is refused too.
    if (!r.Picture || !(zoom > 0.0)) return {};
    const std::shared_ptr<const PixelImage> pixels = r.Picture->Pixels();
    if (!pixels) return {};
    // The size the node is shown at: its box at the zoom.
    const int w = std::clamp(TruncToInt(2.0 * r.HalfSize.x * zoom), 1, ImageSurface::kMaxSide);
    const int h = std::clamp(TruncToInt(2.0 * r.HalfSize.y * zoom), 1, ImageSurface::kMaxSide);
    // Its transparent colour see-through, as the canvas shows it.
    const ColorRef key = r.PictureTransparentColor != -1 ? static_cast<ColorRef>(r.PictureTransparentColor) & 0xFFFFFFu
                                                         : kColorRefNone;
    ImageSurface shown = ResamplePicture(ViewOf(*pixels), w, h, key, EnlargeFilter::Bilinear);
    if (!shown.IsValid()) return {};
    // Mirrored as the node's flips say.
    if (r.FlipH != 0) {
        for (int y = 0; y < h; ++y) {
            // Reverses whole 32-bit pixels; reversing single bytes would also swap the colour
            // channels.
            auto* row = reinterpret_cast<std::uint32_t*>(shown.Row(y));
            std::reverse(row, row + w);
        }
    }
    if (r.FlipV != 0) {
        std::vector<std::uint8_t> line(static_cast<std::size_t>(w) * 4);
        // Swaps rows from the outside in and stops at half the height. With 5 rows, 0 trades with
        // 4 and 1 with 3, while row 2 stays; running over the full height would undo every swap.
        for (int y = 0; y < h / 2; ++y) {
            std::memcpy(line.data(), shown.Row(y), line.size());
            std::memcpy(shown.Row(y), shown.Row(h - 1 - y), line.size());
            std::memcpy(shown.Row(h - 1 - y), line.data(), line.size());
        }
    }
    shown.MarkDirty();
    // Turned as the node is, the corners it leaves in the canvas's key colour.
    const double angle = ImageNodeRequest(r, zoom).angle;
    if (angle == 0.0) return shown;
    std::array<Point, 4> corners{Point{0, 0}, Point{w - 1, 0}, Point{w - 1, h - 1}, Point{0, h - 1}};
    Point offset;
    ImageSurface turned;
    // The mirroring is already in the pixels, so the turn applies to the flipped picture. If the
    // turn fails, the upright picture is returned rather than none.
    if (!RotateBitmap(shown, w, h, corners, offset, static_cast<ColorRef>(kPictureDefaultKey), angle, true, turned))
        return shown;
    return turned;
}

ImageSurface RenderClipboardPicture(EditorCore& core) {
    const DocumentData& doc = core.Document();
    int image = -1, images = 0;
    for (int i = 0; i < doc.DocumentHeader.ObjectCount; ++i) {
        if (!SelectedOnPage(core, i)) continue;
        const ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(i)];
        if (r.IsNode() && r.NodeKind == node_kind::kImage) {
            image = i;
            ++images;
        }
    }
    // One image among the copied objects: other programs get that picture as it is shown.
    if (images == 1) return RenderImageNodePicture(doc.ObjectArray[static_cast<std::size_t>(image)], core.Canvas().Zoom());
    return RenderSelectionPicture(core);
}

namespace {

// Puts the copy on the desktop clipboard: the marker and the records of this copy.
void Publish(EditorCore& core, DesktopClipboard* desktop, const std::string& marker) {
    if (desktop == nullptr || !desktop->put) return;
    ClipboardPayload p;
    ImageSurface picture;
    if (marker == kObjectMarker) {
        p.objects = core.ObjectClipboard;
        picture = RenderClipboardPicture(core);
    } else {
        p.tables = core.TableClipboard;
    }
    desktop->put(marker, EncodeClipboardPayload(p), picture);
}

}  // namespace

// The marker is checked before plain text because it arrives through the same string. A payload
// that is absent or fails to decode leaves the buffers alone, and the marker then pastes what they
// already hold. Without a desktop reader, objects come first and tables are pasted only when the
// object buffer is empty.
bool PasteFromClipboard(EditorCore& core, DesktopClipboard* desktop, int dx, int dy) {
    if (desktop == nullptr || !desktop->get)
        return PasteByMarker(core, core.ObjectClipboard.empty() ? kTableMarker : kObjectMarker, dx, dy);
    std::vector<std::uint8_t> bytes;
    const std::string text = desktop->get(bytes);
    if (text == kObjectMarker || text == kTableMarker) {
        // Records another running editor copied; ours stay in the buffers (which advance).
        if (!bytes.empty())
            if (auto p = DecodeClipboardPayload(bytes)) TakePayload(core, std::move(*p));
        return PasteByMarker(core, text, dx, dy);
    }
    if (!text.empty()) return PasteTextAsNodes(core, Utf8ToShiftJis(text), "");
    if (desktop->getImage) {
        const std::vector<std::uint8_t> image = desktop->getImage();
        if (!image.empty()) return PasteBitmapAsImage(core, image);
    }
    return false;
}

// Tests in the same order as PasteFromClipboard, and the two must stay in step or the reported
// kind would differ from what a paste does. It changes no buffer: the payload is fetched but not
// decoded, so a marker counts even if its buffer is empty.
int ClipboardContentKind(EditorCore& core, DesktopClipboard* desktop) {
    if (desktop == nullptr || !desktop->get) {
        if (!core.ObjectClipboard.empty()) return 1;
        return core.TableClipboard.empty() ? -1 : 2;
    }
    std::vector<std::uint8_t> payload;
    const std::string text = desktop->get(payload);
    if (text == kObjectMarker) return 1;
    if (text == kTableMarker) return 2;
    if (!text.empty()) return 3;
    return desktop->getImage && !desktop->getImage().empty() ? 4 : -1;
}

// The registered commands keep a reference to core and the bare desktop pointer, so both must
// outlive the table's use of them. Commands that change the document register with takesSnapshot
// true; the two copy commands pass false.
void RegisterClipboardCommands(CommandTable& table, EditorCore& core, DesktopClipboard* desktop) {
    // A selected range of cells takes the three keys for its texts (the CELL menu's commands).
    auto copy = [&core, desktop] {
        if (core.Canvas().EditedObject >= 0) return;
        if (CellRangeSelected(core)) {
            CopyCellRangeText(core);
            return;
        }
        const std::string marker = CopySelection(core);
        if (!marker.empty()) Publish(core, desktop, marker);
    };
    auto cut = [&core, desktop] {
        if (core.Canvas().EditedObject >= 0) return;
        if (CellRangeSelected(core)) {
            CutCellRangeText(core);
            return;
        }
        const std::string marker = CopySelection(core);
        if (marker.empty()) return;
        Publish(core, desktop, marker);
        // Comes last, and only after a successful copy: Publish draws its picture from the
        // selected objects, and an empty marker has already returned, so nothing is deleted that
        // was not first copied.
        DeleteSelection(core);
    };
    auto anything = [&core] { return core.Header().FocusedObject >= 0 || CellRangeSelected(core); };
    auto add = [&table](int id, std::function<void()> run, std::function<bool()> enabled, bool snapshot) {
        Command c;
        c.id = id;
        c.execute = std::move(run);
        c.enabled = std::move(enabled);
        c.takesSnapshot = snapshot;
        table.Register(std::move(c));
    };
    add(kCmdEditCopy, copy, anything, false);
    add(kCmdEditCut, cut, anything, true);
    add(kCmdTableCopy, copy, anything, false);
    add(kCmdTableCut, cut, anything, true);
    add(kCmdEditPaste,
        [&core, desktop] {
            if (CellRangeSelected(core)) {
                PasteCellRangeText(core);
                return;
            }
            PasteFromClipboard(core, desktop, 10, 10);
        },
        {}, true);
    add(kCmdPasteHere,
        [&core, desktop] {
            int dx = 10, dy = 10;
            // A DropPoint of (0, 0) counts as not set and keeps the offset of 10, 10. Otherwise
            // the distance is divided by the zoom to get page units: from (100, 50) to (300, 150)
            // at zoom 2 gives dx 100 and dy 50.
            if (core.DropPoint.x != 0 || core.DropPoint.y != 0) {
                const double z = core.Canvas().Zoom();
                dx = static_cast<int>((core.DropPoint.x - core.CopyPoint.x) / z);
                dy = static_cast<int>((core.DropPoint.y - core.CopyPoint.y) / z);
            }
            PasteFromClipboard(core, desktop, dx, dy);
        },
        {}, true);
}

}  // namespace tessaro
