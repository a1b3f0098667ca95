#pragma once
// The arc engine: attachment of arc ends to nodes and to other arcs' joints, the route of every
// arc kind, and the drawing of arcs with their end shapes and canvas decorations.
//
// Attachment lives only in each arc's two object ids and connection indices; ids are unique and
// stable, so z-order changes never break an attachment, and an id that no longer exists makes a
// free end. The stored StartPoint / EndPoint of an attached end is a cache of the target's
// point in page units (what is saved, and what the end keeps when it is detached);
// UpdateAttachedArcEnds refreshes it.
//
// Routing happens in layout passes. A pass finds objects by id through a map built once for
// the pass, and keeps per object whether its geometry has been computed in this pass or is
// being computed: the outline of a node an end is attached to is computed once per pass, an
// arc end attached to an inner joint of an arc not routed yet routes that arc first, and a
// cycle of such attachments is cut where it closes (that end stays where it was stored). Which
// geometry is current is known from these flags, never guessed from its coordinates.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "app/DocumentData.h"
#include "app/Geometry.h"
#include "app/ObjectRecord.h"
#include "app/PlusObjectDef.h"
#include "diagram/ArcKinds.h"
#include "diagram/CNodeSub.h"
#include "diagram/ObjectWork.h"
#include "platform/Painter.h"

namespace tessaro {

// The document as the arc engine sees it: the objects in use with their work entries (index
// for index), the plus-object definitions in use (for node outlines), and the header values
// routing depends on.
struct ArcDocument {
    std::span<ObjectRecord> records;
    std::span<ObjectWork> work;
    std::span<const PlusObjectDef> plusObjects;
    double zoom = 1.0;
    int pageWidth = 0;   // page units
    int pageHeight = 0;
    int currentPage = 0;
};

// The view of the whole open document (objects and plus objects in use, header values).
ArcDocument MakeArcDocument(DocumentData& data, ObjectWorkArray& work);

// What the canvas adds when it draws an arc: focus, text mode, and per dragged arc end the
// object under it and the connection chosen there.
struct ArcViewState {
    int focusedObject = -1;
    int focusedPart = -1;   // 0 start marker, 9 end marker, 1..5 a handle
    bool textMode = false;
    std::array<AttachCandidate, 2> attach{};
};

// One arc end attached to a point: the arc and which end (0 start, 1 end).
struct ArcAttachment {
    int arcIndex = 0;
    int whichEnd = 0;
    friend bool operator==(const ArcAttachment&, const ArcAttachment&) = default;
};

class CArcSub {
public:
    // The node engine computes node outlines when a pass needs them; without one the outlines
    // the work entries hold are used as they are.
    explicit CArcSub(CNodeSub* nodeEngine = nullptr);
    ~CArcSub();
    CArcSub(const CArcSub&) = delete;
    CArcSub& operator=(const CArcSub&) = delete;
    void SetNodeEngine(CNodeSub* nodeEngine) { nodes_ = nodeEngine; }

    // ---- kinds ----------------------------------------------------------------------------
    void SetArcKindDefaults(ArcDocument& doc, int arcIndex) const;
    int IsFreeHandleArcKind(const ArcDocument& doc, int arcIndex) const;
    int IsMultiPointCurveKind(const ArcDocument& doc, int arcIndex) const;

    // ---- attachment queries ---------------------------------------------------------------
    // Index of the first object with the id, or -1 (also for id -1).
    int FindObjectIndex(const ArcDocument& doc, std::int32_t objectId) const;
    // 0 when no object has the id; 1 for a node; for an arc 1 unless the end's connection is
    // the target's first or last joint.
    int IsArcEndOnNodeOrInnerJoint(const ArcDocument& doc, int arcIndex, std::int32_t targetId, int end) const;
    // 1 when the arc's own end at that joint is attached or an arc of the current page ends on
    // that joint.
    int IsArcJointConnected(const ArcDocument& doc, int joint, int arcIndex) const;
    // 1 for an arc that stands on its own: both ends free and no arc of the current page
    // attached to any of its joints (or no joints at all); 0 otherwise and for non-arcs.
    int IsArcFree(const ArcDocument& doc, int objectIndex) const;
    // The arc ends of the current page attached to (objectId, connection), in array order, an
    // arc's start before its end.
    std::vector<ArcAttachment> FindArcsAttachedTo(const ArcDocument& doc, std::int32_t objectId,
                                                  int connection) const;
    // A point of an object: a node's centre (-1) or outline point, an arc's joint; in device
    // units of the target, or in page units. Nothing for a point the object does not have.
    std::optional<Point> GetObjectPoint(const ArcDocument& doc, int objectIndex, int target,
                                        int pointIndex, bool inPageUnits) const;

    // Stores into every arc end of the current page attached to the object the current
    // position of its point, in page units.
    void UpdateAttachedArcEnds(ArcDocument& doc, int objectIndex);
    // The same for several objects, the attached ends found through one index of the page's
    // arcs instead of a scan per object (a moved selection of a thousand nodes).
    void UpdateAttachedArcEnds(ArcDocument& doc, std::span<const int> objectIndices);
    // Recomputes the node outlines and the arc routes of the current page on the canvas, targets
    // before the arcs attached to them, and refreshes the stored ends.
    void RecalcAllArcs(ArcDocument& doc);

    // ---- routing --------------------------------------------------------------------------
    // Routes one arc into the target's slots of its work entry.
    void ComputeArcRoute(ArcDocument& doc, int arcIndex, int target);
    // Routes every arc of the document (all pages), in array order, in one pass; node outlines
    // are taken as the caller just computed them.
    void ComputeAllArcRoutes(ArcDocument& doc, int target);
    // Node outlines of every node, then every arc's route: the layout of a paint.
    void LayoutObjects(ArcDocument& doc, int target);

    // ---- drawing --------------------------------------------------------------------------
    // Draws the arc from the target's route. Writes only the wave handles of kinds 16..19.
    void DrawArc(ArcDocument& doc, int arcIndex, Painter& painter, int target,
                 const ArcViewState& view = {});

    // Finds objects by a linear scan instead of the pass's id map (for comparing the two).
    void SetLinearLookup(bool on) { linearLookup_ = on; }

private:
    class Pass;
    void RouteInPass(Pass& pass, int arcIndex);
    void UpdateEnds(Pass* pass, ArcDocument& doc, int objectIndex);
    void DrawCanvasDecorations(ArcDocument& doc, int arcIndex, Painter& painter, const ArcViewState& view);

    CNodeSub* nodes_ = nullptr;
    bool linearLookup_ = false;
};

}  // namespace tessaro
