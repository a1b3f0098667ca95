#include "properties/PropertyImages.h"

#include <array>

#include "app/NameTables.h"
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

void DrawLight(Painter& p, int position, int size) {
    // The object in the middle, the light where the position says (row by row from top left;
    // 4, straight above, is drawn on the object).
    p.SetPen(Pen::Solid(0x808080, 1));
    p.SetBrush(Brush::Solid(0xE0E0E0));
    p.Rectangle(7, 7, size - 7, size - 7);
    const int cell = size / 3;
    const int cx = (position % 3) * cell + cell / 2;
    const int cy = (position / 3) * cell + cell / 2;
    p.SetPen(Pen::Solid(0x0080C0, 1));
    p.SetBrush(Brush::Solid(0x00D7FF));
    p.Ellipse(cx - 3, cy - 3, cx + 4, cy + 4);
}

}  // namespace

int PropertyImageCount(PropertyImageList list) {
    switch (list) {
        case PropertyImageList::LineStyles: return kLineStyleCount;
        case PropertyImageList::EndKinds: return kArcEndKindCount;
        case PropertyImageList::Lights:
        case PropertyImageList::TextRectLights: return kPositionCount;
        default: return 0;
    }
}

int PropertyImageSize(PropertyImageList list) {
    return list == PropertyImageList::Lights || list == PropertyImageList::TextRectLights ? 24 : 16;
}

ImageSurface RenderPropertyImage(PropertyImageList list, int index) {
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
            default: DrawLight(p, index, size); break;
        }
        p.Flush();
    }
    return s;
}

}  // namespace tessaro
