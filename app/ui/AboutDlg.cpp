/*
 * Builds the whole dialog in its constructor with nested sizers: an icon beside the names, then
 * the scrolling history, then the button. The controls are created with plain new because their
 * parent window deletes them. The history text is assembled from the message table each time a
 * dialog is made.
 */
#include "app/ui/AboutDlg.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/Messages.h"

namespace tessaro {

std::string VersionHistoryText() {
    std::string text;
    for (int id = 30206; id >= 30200; --id) {
        // An id without a message is skipped entirely, so it leaves no blank line.
        if (const char* line = MessageText(id)) {
            text += line;
            text += "\n";
        }
    }
    return text;
}

CAboutDlg::CAboutDlg(wxWindow* parent)
    : wxDialog(parent, 100, wxString::FromUTF8("バージョン情報"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)),
             0, wxALL, 10);
    auto* names = new wxBoxSizer(wxVERTICAL);
    auto* product = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(kAppName.data(), kAppName.size()));
    product->SetFont(product->GetFont().Bold().Scaled(1.4f));
    names->Add(product, 0, wxBOTTOM, 4);
    names->Add(new wxStaticText(this, wxID_ANY, "MorviSoft"), 0);
    top->Add(names, 1, wxTOP | wxRIGHT | wxBOTTOM, 10);

    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(top, 0, wxEXPAND);
    body->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("バージョン情報")), 0, wxLEFT | wxRIGHT, 10);
    auto* history = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(VersionHistoryText()), wxDefaultPosition,
                                   wxSize(420, 140), wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL);
    // Proportion 1 gives spare height to the history; the other rows keep their natural height.
    body->Add(history, 1, wxEXPAND | wxALL, 10);
    // wxID_OK lets wxDialog close itself without a handler here.
    auto* ok = new wxButton(this, wxID_OK, wxString::FromUTF8("確認(&Y)"));
    ok->SetDefault();
    body->Add(ok, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    // Fitting comes after the last control is added, and centring after that, because it depends
    // on the final size.
    SetSizerAndFit(body);
    CentreOnParent();
}

}  // namespace tessaro
