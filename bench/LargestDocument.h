#pragma once
// The largest document of the benchmarks: 100 pages, the most objects a document holds (every
// third a line, every other one with two lines of text, 20 of them pictures made by
// `picture(k)`, k = 0..19), and the most tables, `tableSize` x `tableSize` cells each.
#include <memory>
#include <string>
#include <utility>

#include "app/DocumentData.h"
#include "platform/Picture.h"

namespace tessaro::bench {

template <class MakePicture>
std::unique_ptr<DocumentData> LargestDocument(MakePicture picture, int tableSize) {
    auto doc = std::make_unique<DocumentData>();
    doc->ResetToNewDocument();
    DocumentHeader& h = doc->DocumentHeader;
    h.PageCount = 100;
    const ObjectRecord node = MakeDefaultObjectRecord(kObjectTypeNode);
    const ObjectRecord arc = MakeDefaultObjectRecord(kObjectTypeArc);
    for (int i = 0; i < kMaxObjects; ++i) {
        ObjectRecord r = (i % 3 == 2) ? arc : node;
        r.ObjectId = i + 1;
        r.Page = i % 100;
        if (r.IsNode()) {
            r.NodeKind = 2 + i % 30;
            r.PointCount = 8;
            r.Centre = Point{i % 900, i % 700};
        } else {
            r.ArcKind = i % 24;
            r.PointCount = 2;
        }
        if (i % 2 == 0) r.Text = "Node " + std::to_string(i) + "\r\nsecond line of text";
        doc->ObjectArray[i] = std::move(r);
    }
    for (int k = 0; k < 20; ++k) {
        ObjectRecord& r = doc->ObjectArray[k * 500 + 1];
        r.ObjectType = kObjectTypeNode;
        r.NodeKind = 1;
        r.Picture = Picture::FromEncoded(picture(k));
    }
    h.ObjectCount = kMaxObjects;
    const TableCell cell = MakeDefaultTableCell();
    for (int t = 0; t < kMaxTables; ++t) {
        TableRecord& table = doc->TableArray[t];
        table.Page = t;
        table.Columns = tableSize;
        table.Rows = tableSize;
        table.Cells.fill(cell);
        table.Cell(1, 1).SetText("cell text");
    }
    h.TableCount = kMaxTables;
    return doc;
}

}  // namespace tessaro::bench
