#pragma once
// The print dialog with its own preview, and saving the current page as an image.
class wxWindow;

namespace tessaro {

class EditorCore;

// Runs the print dialog modally; printing goes through the platform's print dialog (where a
// PDF file is one of the printers).
void RunPrintDialog(wxWindow* parent, EditorCore& core);

// Asks for the file, the JPEG quality and the zoom, and saves the current page. True when a
// file was written.
bool SaveCurrentPageAsImage(wxWindow* parent, EditorCore& core);

}  // namespace tessaro
