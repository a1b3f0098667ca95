#pragma once
// The crowded document of the benchmarks: `pages` pages of 1900 x 1060 with `perPage` nodes
// each (10,000 in all at most), random sizes and places from a fixed seed, every seventh
// filled with a gradation, every fourth with a shadow, every fifth with a text when asked.
#include <memory>
#include <string>

#include "app/DocumentData.h"
#include "diagram/FaceFill.h"
#include "diagram/NodeShapeParams.h"
#include "platform/MsvcRandom.h"

namespace tessaro::bench {

inline std::unique_ptr<DocumentData> CrowdedDocument(int pages, int perPage, bool withText, bool mixedKinds = true) {
    auto doc = std::make_unique<DocumentData>();
    doc->ResetToNewDocument();
    DocumentHeader& h = doc->DocumentHeader;
    h.PageWidth = 1900;
    h.PageHeight = 1060;
    h.PageCount = pages;
    h.GridMode = 2;
    MsvcRandom random(4321);
    const int kinds[] = {2, 3, 4, 5, 6, 7, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 31, 32};
    for (int i = 0; i < pages * perPage; ++i) {
        ObjectRecord r;
        r.Page = i / perPage;
        r.ObjectType = kObjectTypeNode;
        r.ObjectId = i + 1;
        r.NodeKind = mixedKinds ? kinds[i % 18] : 2;
        InitNodeShapeParams(r, 0, 0, false, {});
        r.Centre = {60 + random.Next() % 1780, 60 + random.Next() % 940};
        r.HalfSize = {20 + random.Next() % 50, 20 + random.Next() % 40};
        r.FillKind = i % 7 == 0 ? kFillGradation : kFillSolid;
        r.FillColor = 0xF0CAA6;
        r.Gradation.Type = i % 14;
        r.Gradation.Colors.fill(0xC0E0FF);
        r.SideShadeColor = -1;
        r.ShadowColor = i % 4 == 0 ? 0x808080 : -1;
        r.ShadowOffset = {5, 5};
        r.LineColor = 0;
        r.LineWidth = 1;
        r.StartObjectId = r.EndObjectId = -1;
        r.AlignH = r.AlignV = 1;
        r.FontSize = 10;
        r.SetFontName("Meiryo UI");
        r.TextColor = 0;
        r.TextBackColor = -1;
        if (withText && i % 5 == 0) r.Text = "Node " + std::to_string(i);
        doc->ObjectArray[static_cast<std::size_t>(i)] = std::move(r);
    }
    h.ObjectCount = pages * perPage;
    return doc;
}

}  // namespace tessaro::bench
