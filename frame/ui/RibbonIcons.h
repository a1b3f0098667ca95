#pragma once
// The images of the ribbon, tool bar and pane captions, drawn by the program itself (no image
// files): each command id has a small picture of what it does.
#include <wx/bitmap.h>

namespace tessaro::frame {

// An image of `size` x `size` pixels (16 or 32 are the usual ones) with a transparent
// background. Ids without a picture of their own get a neutral square.
wxBitmap RibbonIcon(int commandId, int size);

// Icons of the two docking panes.
inline constexpr int kSearchPaneIcon = 380;
inline constexpr int kPropertyPaneIcon = 168;

}  // namespace tessaro::frame
