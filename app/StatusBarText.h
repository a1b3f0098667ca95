#pragma once
// The texts of the status bar's panes, computed from the document alone. The main window owns
// the panes; UpdateStatusBar (CZ90417App) writes these texts into them.
#include <functional>
#include <string>

#include "app/DocumentData.h"
#include "app/Geometry.h"

namespace tessaro {

// Panes in the order the main window creates them.
enum StatusPane : int {
    kPaneObject = 0,          // "Node 12", "Arc 3", "Table 0"
    kPanePos = 1,             // "200, 120"
    kPaneSize = 2,            // "200×160"
    kPaneCursor = 3,          // written by the canvas while the mouse moves
    kPaneObjectCount = 4,     // objects and tables of the document
    kPaneObjectCountInPage = 5,
    kPaneZoom = 6,            // written by the zoom commands
};
inline constexpr int kStatusPaneCount = 7;

struct StatusBarTexts {
    std::string object;
    std::string pos;
    std::string size;
    std::string objectCount;
    std::string objectCountInPage;
};

// The first and the last point of an arc's polyline as last drawn on the canvas (device pixels),
// or false when the arc has no drawn geometry yet.
using ArcCanvasEndsFn = std::function<bool(int objectIndex, Point& first, Point& last)>;

// The five panes UpdateStatusBar refreshes. With `clear` set, or nothing focused (or a focus
// that names no record in use), OBJECT, POS and SIZE are empty; the counts are always filled.
// For an arc without drawn geometry (or without `arcEnds`) its start and end points are used.
StatusBarTexts ComputeStatusBarTexts(const DocumentData& doc, bool clear,
                                     const ArcCanvasEndsFn& arcEnds = {});

// The CURSOR pane: "x, y".
std::string CursorPaneText(int x, int y);
// The ZOOM pane: "150%".
std::string ZoomPaneText(int percent);

}  // namespace tessaro
