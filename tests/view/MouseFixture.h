#pragma once
// The editing core with a few objects placed by hand and the mouse and keys of the canvas as
// neutral events, for the tests of selection, hit tests and moving.
#include "view/EditorFixture.h"
#include "view/insertion/ObjectInsertion.h"
#include "view/interaction/CanvasInteraction.h"

namespace tessaro::test {

class MouseFixture : public EditorFixture {
protected:
    // A rectangle centred on `centre` with the half size; its index.
    int AddNode(Point centre, Point half = {50, 40}, int kind = 2) {
        NewObject o;
        o.objectType = kObjectTypeNode;
        o.kind = kind;
        o.centre = centre;
        o.width = half.x;
        o.height = half.y;
        EXPECT_TRUE(CreateObjectRecord(Core(), o));
        return Settle();
    }
    // An arc of the kind from `start` to `end`; an end given an object index is attached there
    // with the connection (-1: automatically).
    int AddArc(Point start, Point end, int startObject = -1, int endObject = -1, int kind = 0,
               int startConnection = -1, int endConnection = -1) {
        NewObject o;
        o.objectType = kObjectTypeArc;
        o.kind = kind;
        o.start = start;
        o.end = end;
        o.startIndex = startObject;
        o.endIndex = endObject;
        o.startConnection = startConnection;
        o.endConnection = endConnection;
        EXPECT_TRUE(CreateObjectRecord(Core(), o));
        return Settle();
    }
    // After records were changed by hand: nothing selected, the geometry laid out again.
    int Settle() {
        for (ObjectWork& w : Core().Work()) w.Selected = 0;
        Header().FocusedObject = -1;
        ArcDocument arcs = MakeArcDocument(Doc(), Core().Work());
        Core().Arcs().RecalcAllArcs(arcs);
        Core().Canvas().InvalidateFrame();
        return Count() - 1;
    }
    ObjectRecord& Rec(int i) { return Doc().ObjectArray[static_cast<std::size_t>(i)]; }
    bool IsSelected(int i) { return Core().Work()[static_cast<std::size_t>(i)].Selected != 0; }

    void Pointer(PointerEvent::Action action, Point client, Modifiers m = {}) {
        PointerEvent e;
        e.action = action;
        e.button = action == PointerEvent::Action::Move ? MouseButton::None : MouseButton::Left;
        e.client = client;
        e.modifiers = m;
        e.leftHeld = action != PointerEvent::Action::Up;
        Core().Interaction().HandlePointer(e);
    }
    void Press(Point p, Modifiers m = {}) { Pointer(PointerEvent::Action::Down, p, m); }
    void MoveTo(Point p) { Pointer(PointerEvent::Action::Move, p); }
    void Release(Point p) { Pointer(PointerEvent::Action::Up, p); }
    void Click(Point p, Modifiers m = {}) {
        Press(p, m);
        Release(p);
    }
    void Drag(Point from, Point to, Modifiers m = {}) {
        Press(from, m);
        MoveTo({(from.x + to.x) / 2, (from.y + to.y) / 2});
        MoveTo(to);
        Release(to);
    }
    bool Key(CanvasKeyCode key, bool ctrl = false, bool shift = false) {
        KeyEvent e;
        e.key = key;
        e.modifiers.ctrl = ctrl;
        e.modifiers.shift = shift;
        return Core().Interaction().HandleKey(e);
    }
};

}  // namespace tessaro::test
