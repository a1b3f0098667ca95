// manual_shots: takes the pictures of the user manual from the real main window. It opens the
// window on a small sample document, shows the parts one after the other (ribbon categories,
// property pane, page list, search pane, dialogs) and saves each as a PNG cut from the X
// screen, scaled down so that the committed pictures stay small.
//
//     manual_shots OUT_FOLDER
//
// Run it through scripts/manual-shots.sh, which builds it and starts it under Xvfb with a
// screen of 1600 x 1000. It uses folders of its own for settings and data, so it never
// touches the settings of the person running it.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MyRibbonBar.h"
#include "frame/ui/WxStartupHost.h"
#include "platform/Profile.h"
#include "platform/ShiftJis.h"
#include "platform/TempFolder.h"
#include "platform/UserDataFolder.h"
#include "search/ui/CGokuCombo.h"
#include "search/ui/CSearchWnd.h"
#include "view/CommandIds.h"
#include "view/insertion/InsertKinds.h"
#include "view/insertion/ObjectInsertion.h"

namespace {

using namespace tessaro;
namespace fs = std::filesystem;

void Pump(int milliseconds) {
    const wxLongLong end = wxGetLocalTimeMillis() + milliseconds;
    do {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxYield();
        wxMilliSleep(5);
    } while (wxGetLocalTimeMillis() < end);
}

// The X screen as it shows now, cut to `area` (screen coordinates).
wxImage Grab(const wxRect& area) {
    GdkWindow* root = gdk_get_default_root_window();
    GdkPixbuf* pb = gdk_pixbuf_get_from_window(root, area.x, area.y, area.width, area.height);
    wxImage img(area.width, area.height);
    if (pb == nullptr) return img;
    const int channels = gdk_pixbuf_get_n_channels(pb), stride = gdk_pixbuf_get_rowstride(pb);
    const guchar* px = gdk_pixbuf_get_pixels(pb);
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            const guchar* p = px + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * channels;
            img.SetRGB(x, y, p[0], p[1], p[2]);
        }
    g_object_unref(pb);
    return img;
}

class Shots {
public:
    explicit Shots(fs::path out) : out_(std::move(out)) {}

    // Saves `area` as `name`, no wider than `maxWidth` pixels.
    void Save(const std::string& name, const wxRect& area, int maxWidth) {
        Pump(400);
        wxImage img = Grab(area);
        if (img.GetWidth() > maxWidth) {
            const int h = img.GetHeight() * maxWidth / img.GetWidth();
            img = img.Scale(maxWidth, h, wxIMAGE_QUALITY_HIGH);
        }
        const fs::path path = out_ / name;
        const fs::path temp = out_ / ("." + name + ".part");
        if (!img.SaveFile(temp.string(), wxBITMAP_TYPE_PNG)) {
            std::fprintf(stderr, "manual_shots: cannot write %s\n", temp.c_str());
            failed_ = true;
            return;
        }
        std::error_code ec;
        fs::rename(temp, path, ec);
        if (ec) {
            std::fprintf(stderr, "manual_shots: cannot write %s: %s\n", path.c_str(), ec.message().c_str());
            failed_ = true;
            return;
        }
        std::printf("%s %dx%d\n", path.c_str(), img.GetWidth(), img.GetHeight());
    }
    void Save(const std::string& name, wxWindow* w, int maxWidth) {
        Save(name, wxRect(w->GetScreenPosition(), w->GetSize()), maxWidth);
    }

    // Opens the modal dialog of `command`, saves it once it is shown and closes it again.
    void SaveDialog(const std::string& name, wxWindow* frame, int command, int maxWidth) {
        bool seen = false;
        wxTheApp->CallAfter([&] {
            Pump(500);
            wxDialog* dlg = nullptr;
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsShown() && d->IsModal()) dlg = d;
            if (dlg == nullptr) return;
            seen = true;
            Save(name, dlg, maxWidth);
            dlg->EndModal(wxID_CANCEL);
        });
        wxCommandEvent ev(wxEVT_MENU, command);
        ev.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(ev);
        Pump(200);
        if (!seen) {
            std::fprintf(stderr, "manual_shots: command %d showed no dialog\n", command);
            failed_ = true;
        }
    }

    bool Failed() const { return failed_; }

private:
    fs::path out_;
    bool failed_ = false;
};

// The sample: a small flow of work on three pages.
void Insert(EditorCore& core, int page, int command, wxRect r, const char* text) {
    DocumentHeader& h = theApp.Document().DocumentHeader;
    h.CurrentPage = page;
    const auto kind = InsertKindOfCommand(command);
    if (!kind) return;
    core.SetInsertKind(*kind);
    const int before = h.ObjectCount;
    InsertAtPoint(core, r.x, r.y, r.x + r.width, r.y + r.height);
    core.SetInsertKind(0);
    if (text != nullptr && h.ObjectCount > before)
        theApp.Document().ObjectArray[static_cast<std::size_t>(h.ObjectCount - 1)].Text = sjis::FromUtf8Lossy(text);
}

void BuildSample(EditorCore& core) {
    DocumentHeader& h = theApp.Document().DocumentHeader;
    h.PageCount = 3;
    Insert(core, 0, 1642, {180, 40, 150, 70}, "企画開始");
    Insert(core, 0, 1641, {180, 170, 150, 80}, "要件の整理");
    Insert(core, 0, 1648, {410, 170, 160, 80}, "設計レビュー");
    Insert(core, 0, 1663, {650, 160, 130, 100}, "顧客DB");
    Insert(core, 0, 1641, {410, 330, 160, 80}, "試作と評価");
    Insert(core, 0, 1646, {660, 320, 120, 110}, "公開");
    Insert(core, 0, 1622, {255, 110, 0, 60}, nullptr);
    Insert(core, 0, 1622, {330, 210, 80, 0}, nullptr);
    Insert(core, 0, 1622, {570, 210, 80, 0}, nullptr);
    Insert(core, 0, 1622, {490, 250, 0, 80}, nullptr);
    Insert(core, 0, 1622, {570, 370, 90, 0}, nullptr);
    Insert(core, 0, 1671, {640, 40, 170, 80}, "DB の項目は来週確定");
    Insert(core, 0, 1701, {180, 330, 170, 70}, "次の段階へ");
    Insert(core, 1, 1641, {200, 80, 200, 90}, "第2段階: 運用");
    Insert(core, 1, 1662, {480, 80, 140, 110}, "保守");
    Insert(core, 1, 1720, {240, 240, 260, 60}, nullptr);
    Insert(core, 2, 1672, {220, 100, 260, 150}, "まとめ");
    Insert(core, 2, 1806, {540, 120, 120, 120}, nullptr);
    h.CurrentPage = 0;
    h.FocusedObject = -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: manual_shots OUT_FOLDER\n");
        return 2;
    }
    const fs::path out = fs::absolute(argv[1]);
    std::error_code ec;
    fs::create_directories(out, ec);
    if (!fs::is_directory(out)) {
        std::fprintf(stderr, "manual_shots: %s is not a folder\n", out.c_str());
        return 1;
    }

    // Folders of our own: settings, data and temporary files never touch the user's.
    const fs::path home = fs::temp_directory_path() / ("tessaro-manual-shots-" + std::to_string(::getpid()));
    fs::create_directories(home / "data");
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    TempFolder::SetRootForTesting(home.string());
    UserDataFolder::SetRootForTesting((home / "data").string());
    SetAppProfile(Profile::FromIniFile((home / "Tessaro.ini").string()));

    static int wxArgc = 1;
    static char arg0[] = "manual_shots";
    static char* wxArgv[] = {arg0, nullptr};
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "manual_shots: no display\n");
        return 1;
    }
    wxInitAllImageHandlers();

    DocumentData empty;
    empty.ResetToNewDocument();
    const std::string path = (home / "サンプル.tqn").string();
    frame::WxStartupHost host;
    int rc = 1;
    if (SaveDocumentFile(path, empty) && theApp.InitInstance(host, path) && host.Frame() != nullptr) {
        frame::CMainFrame* frame = host.Frame();
        frame->SetSize(0, 0, 1400, 940);
        Pump(500);
        BuildSample(frame->Core());
        SaveDocumentFile(path, theApp.Document());
        frame->OpenDocumentFile(path);
        frame->Raise();
        Pump(800);

        Shots shots(out);
        const wxRect whole(frame->GetScreenPosition(), frame->GetSize());

        // The ribbon, category by category.
        frame::CMyRibbonBar* ribbon = frame->Ribbon();
        const wxRect ribbonArea(ribbon->GetScreenPosition(), ribbon->GetSize());
        ribbon->ActivateRibbonCategory("基本");
        shots.Save("ribbon-basic.png", ribbonArea, 1000);
        ribbon->ActivateRibbonCategory("ホーム");
        shots.Save("ribbon-home.png", ribbonArea, 1000);

        // A search for "DB": the hits are listed and highlighted on the canvas.
        wxUIActionSimulator ui;
        CSearchWnd* search = frame->SearchWnd();
        if (search != nullptr) {
            search->SearchBox()->SetValue("DB");
            Pump(300);
            wxButton* go = search->Button(kCmdSearch);
            wxCommandEvent press(wxEVT_BUTTON, go->GetId());
            press.SetEventObject(go);
            go->GetEventHandler()->ProcessEvent(press);
            Pump(600);
        }

        // The main window with an object selected, so the property pane shows a node.
        wxWindow* canvas = frame->Canvas();
        ui.MouseMove(canvas->ClientToScreen(wxPoint(490, 210)));
        Pump(150);
        ui.MouseClick();
        Pump(400);
        shots.Save("main-window.png", whole, 960);
        if (search != nullptr) shots.Save("search-pane.png", frame->SearchPane(), 420);
        wxWindow* pages = frame->PageListView();
        const wxRect pageRow(pages->GetScreenPosition(), wxSize(std::min(pages->GetSize().x, 860), pages->GetSize().y));
        shots.Save("page-list.png", pageRow, 760);

        // The property pane alone in the column, with room for its rows.
        auto command = [&](int id) {
            wxCommandEvent ev(wxEVT_MENU, id);
            ev.SetEventObject(frame);
            frame->GetEventHandler()->ProcessEvent(ev);
            Pump(400);
        };
        command(kCmdViewSearchPane);
        shots.Save("property-pane.png", frame->PropertiesPane(), 420);
        command(kCmdViewSearchPane);

        shots.SaveDialog("environment.png", frame, kCmdEnvironment, 520);
        shots.SaveDialog("show-export.png", frame, kCmdFileExportShow, 640);

        rc = shots.Failed() ? 1 : 0;
        theApp.Doc().SetModifiedFlag(false);
        frame->Close(true);
        Pump(300);
    } else {
        std::fprintf(stderr, "manual_shots: the main window did not start\n");
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    TempFolder::RemoveProcessFolder();
    fs::remove_all(home, ec);
    return rc;
}
