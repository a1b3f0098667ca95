#include "view/interaction/Flip.h"

#include <algorithm>
#include <cstdint>

#include "app/DocumentHeader.h"
#include "diagram/CArcSub.h"
#include "view/CommandIds.h"
#include "view/CommandTable.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/interaction/MoveObjects.h"

namespace tessaro {
namespace {

// The mirror image of v about the middle of a and b. Reflecting about the exact middle (the
// sum, not a halved and truncated middle) keeps a second flip exact for odd sums too.
std::int32_t Mirror(std::int32_t v, std::int64_t sum) { return ClampToInt(sum - v); }

void MirrorPoint(Point& p, Point about2, bool vertical) {
    if (vertical) p.y = Mirror(p.y, about2.y);
    else p.x = Mirror(p.x, about2.x);
}

}  // namespace

bool FlipSelection(EditorCore& core, bool vertical) {
    DocumentHeader& h = core.Header();
    DocumentData& doc = core.Document();
    const int n = std::min(doc.ObjectsInUse(), static_cast<int>(core.Work().size()));
    if (h.FocusedObject < 0 || h.FocusedObject >= kFocusedTableBase) return false;
    EditTransaction tx(core);
    ArcDocument ad = MakeArcDocument(doc, core.Work());
    for (int i = 0; i < n; ++i) {
        ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(i)];
        if (core.Work()[static_cast<std::size_t>(i)].Selected == 0 || r.Page != h.CurrentPage) continue;
        if (r.IsArc()) {
            if (core.Arcs().IsArcFree(ad, i) == 0) continue;
            const std::int64_t sx = static_cast<std::int64_t>(r.StartPoint.x) + r.EndPoint.x;
            const std::int64_t sy = static_cast<std::int64_t>(r.StartPoint.y) + r.EndPoint.y;
            for (Point* p : {&r.StartPoint, &r.EndPoint}) {
                if (vertical) p->y = Mirror(p->y, sy);
                else p->x = Mirror(p->x, sx);
            }
            // Every stored point of a curve, so that its shape is mirrored whole.
            const int points = StoredArcPointCount(r.ArcKind);
            for (int k = 0; k < points; ++k) {
                std::int32_t& c = r.KindParams[static_cast<std::size_t>(2 * k + (vertical ? 1 : 0))];
                c = Mirror(c, vertical ? sy : sx);
            }
        } else if (r.IsNode()) {
            if (r.NodeKind == 1) continue;  // an image is never shown mirrored
            const Point twice{ClampToInt(2LL * r.Centre.x), ClampToInt(2LL * r.Centre.y)};
            for (int k = 0; k < r.PointCount; ++k) {
                for (const ArcAttachment& a : core.Arcs().FindArcsAttachedTo(ad, r.ObjectId, k)) {
                    if (a.arcIndex < 0 || a.arcIndex >= n) continue;
                    ObjectRecord& arc = doc.ObjectArray[static_cast<std::size_t>(a.arcIndex)];
                    MirrorPoint(a.whichEnd == 0 ? arc.StartPoint : arc.EndPoint, twice, vertical);
                }
            }
            std::int32_t& flag = vertical ? r.FlipV : r.FlipH;
            flag = flag != 0 ? 0 : 1;
            tx.Touch(i);
        }
    }
    core.Canvas().InvalidateFrame();
    return true;
}

void RegisterFlipCommands(CommandTable& table, EditorCore& core) {
    // Offered for a focused object, not while its separated text rectangle is the selected
    // part, and not for an image node: the node kind field holding 1 (a straight line keeps its
    // kind in that field as well, so it is not offered either).
    auto enabled = [&core] {
        const int f = core.Header().FocusedObject;
        if (f < 0 || f >= core.Document().ObjectsInUse() || core.Canvas().TextMode) return false;
        return core.Document().ObjectArray[static_cast<std::size_t>(f)].NodeKind != 1;
    };
    table.Register(Command{kCmdFlipH, [&core] { FlipSelection(core, false); }, enabled, {}, true});
    table.Register(Command{kCmdFlipV, [&core] { FlipSelection(core, true); }, enabled, {}, true});
}

}  // namespace tessaro
