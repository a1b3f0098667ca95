#pragma once
// The windows of the slideshow commands, for the main window's command table.
#include <memory>

#include "output/OutputCommands.h"

class wxWindow;

namespace tessaro {

// Shows and dialogs owned by `parent`, drawing the pages with the core's renderer.
std::unique_ptr<OutputWindows> MakeOutputWindows(wxWindow* parent, EditorCore& core);

}  // namespace tessaro
