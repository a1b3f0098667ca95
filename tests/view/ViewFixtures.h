#pragma once
// Small documents the canvas tests draw: built in memory with the record defaults, so a test
// states only what it is about.
#include <memory>
#include <string>

#include "app/DocumentData.h"
#include "diagram/FaceFill.h"
#include "diagram/NodeShapeParams.h"

namespace tessaro::test {

// A new document (page 1000 x 1000, white, frame 0x7B5A48, zoom 1) of `pages` pages.
inline std::unique_ptr<DocumentData> NewDocument(int pages = 1) {
    auto doc = std::make_unique<DocumentData>();
    doc->ResetToNewDocument();
    doc->DocumentHeader.PageCount = pages;
    return doc;
}

// Appends a solid node without line or shadow; returns its index.
inline int AddNode(DocumentData& doc, int page, int kind, Point centre, Point half, std::int32_t fill,
                   std::int32_t line = -1) {
    const int i = doc.DocumentHeader.ObjectCount++;
    ObjectRecord r = MakeDefaultObjectRecord(kObjectTypeNode);
    r.Page = page;
    r.ObjectType = kObjectTypeNode;
    r.ObjectId = i + 1;
    r.NodeKind = kind;
    InitNodeShapeParams(r, 0, 0, false, {});
    r.Centre = centre;
    r.HalfSize = half;
    r.FillKind = kFillSolid;
    r.FillColor = fill;
    r.ShadowColor = -1;
    r.LineColor = line;
    r.LineWidth = 1;
    r.Text.clear();
    r.TextSeparated = 0;
    r.ShowTextLink = 0;
    r.StartObjectId = r.EndObjectId = -1;
    doc.ObjectArray[static_cast<std::size_t>(i)] = std::move(r);
    return i;
}

// Appends a straight arc record between two objects (ids) on a page; returns its index.
inline int AddArc(DocumentData& doc, int page, std::int32_t startId, std::int32_t endId) {
    const int i = doc.DocumentHeader.ObjectCount++;
    ObjectRecord r = MakeDefaultObjectRecord(kObjectTypeArc);
    r.Page = page;
    r.ObjectType = kObjectTypeArc;
    r.ObjectId = i + 1;
    r.ArcKind = 1;
    r.PointCount = 2;
    r.StartObjectId = startId;
    r.EndObjectId = endId;
    r.StartConnection = startId == -1 ? -2 : -1;
    r.EndConnection = endId == -1 ? -2 : -1;
    doc.ObjectArray[static_cast<std::size_t>(i)] = std::move(r);
    return i;
}

}  // namespace tessaro::test
