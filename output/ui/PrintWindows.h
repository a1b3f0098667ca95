#pragma once
// The print dialog with its own preview, and saving the current page as an image.
#include <functional>
#include <optional>
#include <string>

class wxWindow;

namespace tessaro {

class EditorCore;

// Runs the print dialog modally; printing goes through the platform's print dialog (where a
// PDF file is one of the printers).
void RunPrintDialog(wxWindow* parent, EditorCore& core);

// The file chosen for a page image: a UTF-8 path as typed (its extension may be missing) and
// the filter picked, 1..16.
struct ImageFileChoice {
    std::string path;
    int filterIndex = 0;
};
// Asks where to save: `proposed` is the path offered, `filterIndex` the filter preselected.
// Empty when the user cancels.
using ImageFileChoiceDialog =
    std::function<std::optional<ImageFileChoice>(wxWindow* parent, const std::string& proposed, int filterIndex)>;
// Replaces the platform's save dialog, which cannot be driven from a test; an empty function
// brings the platform's dialog back.
void SetImageFileChoiceDialog(ImageFileChoiceDialog dialog);

// Asks for the file, the JPEG quality and the zoom, and saves the current page. True when a
// file was written.
bool SaveCurrentPageAsImage(wxWindow* parent, EditorCore& core);

}  // namespace tessaro
