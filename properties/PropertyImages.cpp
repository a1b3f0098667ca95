/*
 * Paints the small square pictures that stand for the choices of a property list.
 * RenderPropertyImage checks the index, makes a white surface and hands a painter to the drawing
 * function of the list. Line styles, arc ends and lights are drawn directly at pixel size. Node
 * and arc kinds are set up as a document of one object and drawn by the diagram engines, so their
 * pictures follow what those engines draw.
 */
#include "properties/PropertyImages.h"

#include <array>
#include <vector>

#include "app/NameTables.h"
#include "app/ObjectRecord.h"
#include "diagram/ArcKinds.h"
#include "diagram/CArcSub.h"
#include "diagram/CNodeSub.h"
#include "diagram/NodeShapeParams.h"
#include "diagram/StyledLine.h"
#include "platform/MsvcRandom.h"
#include "platform/Painter.h"

namespace tessaro {
namespace {

void DrawLineStyle(Painter& p, int style, int size) {
    const std::array<Point, 2> points = {Point{1, size / 2}, Point{size - 1, size / 2}};
    // The random-colour styles look the same in every list.
    MsvcRandom random(1);
    DrawStyledLine(p, kShapeSegment, points, kColorRefNone, 0x000000, static_cast<std::uint16_t>(style), 4, 0, 0, 1.0,
                   &random);
}

void DrawEndKind(Painter& p, int kind, int size) {
    const int y = size / 2;
    p.SetPen(Pen::Solid(0x000000, 1));
    p.SetBrush(Brush::Solid(0x000000));
    // The shaft stops at size - 4, inside the head: at size 16 it ends at x = 12, while the
    // triangle spans 9..15. Kind 0 shows the shaft alone.
    p.Line(1, y, size - 4, y);
    switch (kind) {
        case 1: {
            const PaintPoint head[] = {{size - 1, y}, {size - 7, y - 4}, {size - 7, y + 4}};
            p.Polygon(head, 3);
            break;
        }
        case 2: p.Ellipse(size - 8, y - 4, size - 1, y + 4); break;
        case 3: p.Rectangle(size - 8, y - 3, size - 1, y + 4); break;
        default: break;
    }
}

// Kinds are drawn by the node and arc engines at a quarter of a 64-unit square, so that the
// wave lengths and corner sizes of their defaults keep their proportions in the picture.
constexpr int kKindPictureUnits = 64;

void DrawNodeKind(Painter& p, int kind, int size) {
    ObjectRecord r = MakeDefaultObjectRecord(kObjectTypeNode);
    r.NodeKind = kind;
    // Needs the kind set above. Position, size and colours are stored afterwards, so whatever the
    // initializer puts there does not show in the picture.
    InitNodeShapeParams(r, 0, 0, false, {});
    r.Centre = Point{kKindPictureUnits / 2, kKindPictureUnits / 2};
    // Leaves a margin of 6 units at the sides and 10 above and below: 52 by 44 units, which at
    // size 16 become 13 by 11 pixels.
    r.HalfSize = Point{kKindPictureUnits / 2 - 6, kKindPictureUnits / 2 - 10};
    r.FillKind = 1;
    r.FillColor = 0xF0D8B0;
    r.LineColor = 0x404040;
    r.LineWidth = 1;
    r.LineStyle = 0;
    r.ShadowColor = -1;
    r.Gradation.Type = -1;
    std::vector<ObjectRecord> records{r};
    // One work entry for the one record; both vectors must outlive the document and the engine
    // calls that use index 0.
    std::vector<ObjectWork> work(1);
    NodeDocument doc{records, work, {}};
    NodeRenderParams params;
    params.target = kTargetOutput;
    params.zoom = static_cast<double>(size) / kKindPictureUnits;
    CNodeSub engine;
    // The outline has to be computed before the object is drawn from it.
    engine.ComputeNodeOutline(doc, 0, params);
    engine.DrawNode(doc, 0, p, params);
}

void DrawArcKind(Painter& p, int kind, int size) {
    ObjectRecord r = MakeDefaultObjectRecord(kObjectTypeArc);
    r.ObjectId = 1;
    r.ArcKind = kind;
    // A rising diagonal, so that bends and waves have room both ways: (4, 52) to (60, 12) becomes
    // (1, 13) to (15, 3) at size 16.
    r.StartPoint = Point{4, kKindPictureUnits - 12};
    r.EndPoint = Point{kKindPictureUnits - 4, 12};
    // The arc is the only record, so its ends attach to no object and the route runs between the
    // two points above.
    r.StartObjectId = r.EndObjectId = -1;
    r.StartConnection = r.EndConnection = -2;
    r.LineColor = 0x000000;
    r.LineWidth = 1;
    r.LineStyle = 0;
    r.FillColor = -1;
    r.StartArcEnd = ArcEnd{};
    r.EndArcEnd = ArcEnd{};
    // Called once the kind is stored, since the defaults are chosen from the record alone.
    SetArcKindDefaults(r);
    std::vector<ObjectRecord> records{r};
    std::vector<ObjectWork> work(1);
    ArcDocument doc;
    doc.records = records;
    doc.work = work;
    doc.zoom = static_cast<double>(size) / kKindPictureUnits;
    doc.pageWidth = doc.pageHeight = kKindPictureUnits;
    CArcSub engine;
    // The route comes first, as DrawArc draws the one computed here.
    engine.ComputeArcRoute(doc, 0, kTargetOutput);
    engine.DrawArc(doc, 0, p, kTargetOutput);
}

void DrawLight(Painter& p, int position, int size) {
    // The object in the middle, the light where the position says (row by row from top left;
    // 4, straight above, is drawn on the object).
    p.SetPen(Pen::Solid(0x808080, 1));
    p.SetBrush(Brush::Solid(0xE0E0E0));
    p.Rectangle(7, 7, size - 7, size - 7);
    const int cell = size / 3;
    // At size 24 a cell is 8 wide, so position 5 is column 2, row 1, and the light is centred at
    // (20, 12), right of the object.
    const int cx = (position % 3) * cell + cell / 2;
    const int cy = (position / 3) * cell + cell / 2;
    p.SetPen(Pen::Solid(0x0080C0, 1));
    p.SetBrush(Brush::Solid(0x00D7FF));
    p.Ellipse(cx - 3, cy - 3, cx + 4, cy + 4);
}

}  // namespace

// Also the bound for RenderPropertyImage: an unknown list counts 0, so no index is accepted for
// it.
int PropertyImageCount(PropertyImageList list) {
    switch (list) {
        case PropertyImageList::LineStyles: return kLineStyleCount;
        case PropertyImageList::EndKinds: return kArcEndKindCount;
        case PropertyImageList::Lights:
        case PropertyImageList::TextRectLights: return kPositionCount;
        case PropertyImageList::NodeKinds: return kNodeKindCount - 1;  // kinds 2..33
        case PropertyImageList::ArcKinds: return kArcKindCount - 1;    // kinds 1..23
        default: return 0;
    }
}

int PropertyImageSize(PropertyImageList list) {
    return list == PropertyImageList::Lights || list == PropertyImageList::TextRectLights ? 24 : 16;
}

ImageSurface RenderPropertyImage(PropertyImageList list, int index) {
    // A bad index gives an empty surface, and a failed creation below gives an invalid one, so
    // callers should test IsValid before using the result.
    if (index < 0 || index >= PropertyImageCount(list)) return {};
    const int size = PropertyImageSize(list);
    ImageSurface s = ImageSurface::Create(size, size, PixelFormat::Rgb24);
    if (!s.IsValid()) return s;
    s.Fill(0xFFFFFF);
    {
        Painter p(s);
        switch (list) {
            case PropertyImageList::LineStyles: DrawLineStyle(p, index, size); break;
            case PropertyImageList::EndKinds: DrawEndKind(p, index, size); break;
            // List indexes start at 0 but node kinds at 2, so index 0 shows kind 2 and index 31
            // kind 33. Arc kinds start at 1.
            case PropertyImageList::NodeKinds: DrawNodeKind(p, index + 2, size); break;
            case PropertyImageList::ArcKinds: DrawArcKind(p, index + 1, size); break;
            // Both light lists come here; unknown lists were already turned away by their count of
            // 0.
            default: DrawLight(p, index, size); break;
        }
        p.Flush();
    }
    return s;
}

}  // namespace tessaro
