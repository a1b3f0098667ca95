/*
 * Reads the document and formats pane texts from it, changing nothing. The counts are filled
 * first, so every early return still carries them. The focus number then selects a table or an
 * object, and the remaining three texts come from that record.
 */
#include "app/StatusBarText.h"

#include <cstdio>
#include <cstdlib>

namespace tessaro {
namespace {

std::string Format(const char* fmt, int a) {
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, a);
    return buf;
}

std::string Format(const char* fmt, int a, int b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

int AbsDiff(int a, int b) {
    // Widened before subtracting, since 2000000000 minus -2000000000 does not fit an int.
    const long long d = static_cast<long long>(a) - b;
    return ClampToInt(d < 0 ? -d : d);
}

// Twice a half size, saturated like every other grid value.
int Twice(int v) { return SatAdd(v, v); }

}  // namespace

StatusBarTexts ComputeStatusBarTexts(const DocumentData& doc, bool clear, const ArcCanvasEndsFn& arcEnds) {
    const DocumentHeader& h = doc.DocumentHeader;
    const int objects = doc.ObjectsInUse();
    const int tables = doc.TablesInUse();

    int onPage = 0;
    for (int i = 0; i < objects; ++i)
        if (doc.ObjectArray[i].Page == h.CurrentPage) ++onPage;
    for (int t = 0; t < tables; ++t)
        if (doc.TableArray[t].Page == h.CurrentPage) ++onPage;

    StatusBarTexts out;
    out.objectCount = Format("%d", objects + tables);
    out.objectCountInPage = Format("%d", onPage);
    if (clear) return out;

    const int focus = h.FocusedObject;
    const char* kSize = "%d×%d";
    // Table focus values start at kFocusedTableBase, so they are split off before the value is
    // used as an object index.
    if (focus >= kFocusedTableBase) {
        const int t = focus - kFocusedTableBase;
        if (t >= tables) return out;
        const Rect& r = doc.TableArray[t].Rect;
        out.object = Format("Table %d", t);
        out.pos = Format("%d, %d", r.left, r.top);
        out.size = Format(kSize, SatSub(r.right, r.left), SatSub(r.bottom, r.top));
        return out;
    }
    if (focus < 0 || focus >= objects) return out;

    const ObjectRecord& o = doc.ObjectArray[focus];
    if (o.IsNode()) {
        out.object = Format("Node %d", o.ObjectId);
        // Nodes store a centre and half sizes: centre 300, 200 with half size 100, 80 gives
        // position "200, 120" and size "200×160".
        out.pos = Format("%d, %d", SatSub(o.Centre.x, o.HalfSize.x), SatSub(o.Centre.y, o.HalfSize.y));
        out.size = Format(kSize, Twice(o.HalfSize.x), Twice(o.HalfSize.y));
    } else if (o.IsArc()) {
        Point a = o.StartPoint;
        Point b = o.EndPoint;
        // Calling an empty std::function throws, hence the test. The results go into separate
        // points, so a false return leaves the record's own ends in use.
        if (arcEnds) {
            Point first, last;
            if (arcEnds(focus, first, last)) {
                a = first;
                b = last;
            }
        }
        out.object = Format("Arc %d", o.ObjectId);
        // Ends (50, 10) and (20, 40) give "20, 10" and "30×30"; bends between the ends do not
        // count.
        out.pos = Format("%d, %d", a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y);
        out.size = Format(kSize, AbsDiff(a.x, b.x), AbsDiff(a.y, b.y));
    }
    return out;
}

std::string CursorPaneText(int x, int y) { return Format("%d, %d", x, y); }

std::string ZoomPaneText(int percent) { return Format("%d%%", percent); }

}  // namespace tessaro
