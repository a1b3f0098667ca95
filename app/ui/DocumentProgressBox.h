#pragma once
// The progress of an open or a save that takes more than a moment: a small box with a bar,
// owned by the main window. The document file reports its progress as it reads and writes;
// a job that is over within a quarter of a second shows nothing.
#include <memory>

#include <wx/progdlg.h>
#include <wx/stopwatch.h>

#include "app/DocumentFile.h"

namespace tessaro {

class DocumentProgressBox {
public:
    explicit DocumentProgressBox(wxWindow* parent) : parent_(parent) {}
    ~DocumentProgressBox();
    DocumentProgressBox(const DocumentProgressBox&) = delete;
    DocumentProgressBox& operator=(const DocumentProgressBox&) = delete;

    // For DocumentFileOptions::Progress, while this box lives.
    DocumentProgress Callback();

private:
    void Report(int percent);

    wxWindow* parent_;
    wxStopWatch watch_;
    std::unique_ptr<wxGenericProgressDialog> box_;
};

}  // namespace tessaro
