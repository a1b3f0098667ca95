// The plus-object library and the shape editor under a real X server: a new shape is drawn
// (a block added, a point dragged, a name typed), saved, and appears in the library, from
// which it is chosen for insertion.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wx.h>

#include "app/DocumentData.h"
#include "editors/PlusCatalog.h"
#include "editors/ui/CObjEditDlg.h"
#include "editors/ui/CPlusDlg.h"
#include "platform/Profile.h"
#include "platform/ShiftJis.h"
#include "support/RecordingMessageSink.h"
#include "support/WxTestApp.h"

namespace tessaro::editors {
namespace {

using test::Pump;
using test::ClickButton;

// With TESSARO_WRITE_SCREENSHOTS set, the window's pixels go to docs/<name>.png.
void Screenshot(wxWindow* w, const char* name) {
    if (std::getenv("TESSARO_WRITE_SCREENSHOTS") == nullptr) return;
    w->Raise();
    w->Update();
    Pump(300);
    const wxSize size = w->GetSize();
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC memory(bitmap);
    wxWindowDC window(w);
    memory.Blit(0, 0, size.x, size.y, &window, 0, 0);
    memory.SelectObject(wxNullBitmap);
    bitmap.ConvertToImage().SaveFile(std::string(TESSARO_SOURCE_DIR) + "/docs/" + name + ".png", wxBITMAP_TYPE_PNG);
}

void Mouse(wxWindow* w, wxEventType type, wxPoint at) {
    wxMouseEvent e(type);
    e.m_x = at.x;
    e.m_y = at.y;
    e.m_leftDown = type != wxEVT_LEFT_UP;
    e.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(e);
}

TEST(PlusDialogsTest, ADrawnShapeIsSavedIntoTheLibraryAndChosenForInsertion) {
    SetAppProfile(Profile::InMemory());
    test::ScopedRecordingSink sink;
    auto doc = std::make_unique<DocumentData>();
    doc->ResetToNewDocument();
    LoadBuiltInPlusObjects(*doc);
    const int before = doc->DocumentHeader.PlusObjectCount;

    auto* frame = new wxFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(400, 300));
    frame->Show();
    bool modified = false;
    std::vector<Point> drawn;
    int result = 0;
    {
        CPlusDlg library(frame, *doc);
        library.AfterChange = [&](bool changed) { modified = modified || changed; };
        // The editor: add a minimal block from its add-block menu, drag the new block's start,
        // type a name and save.
        library.RunEditor = [&](CObjEditDlg& editor) {
            wxTheApp->CallAfter([&] {
                Pump(100);
                wxCommandEvent add(wxEVT_MENU, kEdAddMinimal);
                editor.GetEventHandler()->ProcessEvent(add);
                ObjectEditor& ed = editor.Editor();
                EXPECT_EQ(ed.CountBlocks(), 2);
                wxWindow* canvas = editor.CanvasWindow();
                const Point start = ed.GridToClient(ed.Points[6]);
                const Point to = ed.GridToClient({250, 150});
                Mouse(canvas, wxEVT_LEFT_DOWN, wxPoint(start.x, start.y));
                Mouse(canvas, wxEVT_MOTION, wxPoint(to.x, to.y));
                Mouse(canvas, wxEVT_LEFT_UP, wxPoint(to.x, to.y));
                EXPECT_EQ(ed.Points[6], ed.Points[9]);  // the block stays closed
                EXPECT_NE(ed.Points[6], (Point{200, 100}));
                editor.NameEdit()->SetFocus();
                editor.NameEdit()->ChangeValue(wxString::FromUTF8("私の形"));
                drawn.assign(ed.Points.begin(), ed.Points.begin() + ed.PointCount);
                Screenshot(&editor, "plus-editor");
                ClickButton(&editor, wxID_OK);
            });
            return editor.ShowModal();
        };
        wxTheApp->CallAfter([&] {
            Pump(100);
            ClickButton(&library, kPlusNew);
            // Back in the library: the new shape is the last definition and shown in the grid.
            auto* label = dynamic_cast<wxStaticText*>(library.FindWindow(330));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->GetLabel().utf8_string(), "(" + std::to_string(before + 1) + " / 100)");
            library.Library().Click(before);
            ImageSurface grid;
            const wxSize s = library.GridWindow()->GetClientSize();
            library.Library().Render(grid, Rect{0, 0, s.x, s.y});
            const Rect cell = PlusLibrary::CellRect(Rect{3, 3, s.x - 3, s.y - 3}, before);
            int dark = 0;
            for (int y = cell.top + 4; y < cell.bottom - 14; ++y)
                for (int x = cell.left + 4; x < cell.right - 6; ++x) dark += ColorRefRed(grid.GetPixel(x, y)) < 100 ? 1 : 0;
            EXPECT_GT(dark, 10);  // the outline of the preview
            library.GridWindow()->Refresh();
            Screenshot(&library, "plus-library");
            ClickButton(&library, wxID_OK);
        });
        result = library.ShowModal();
        EXPECT_EQ(library.SelectedIndex(), before);
    }
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(modified);
    ASSERT_EQ(doc->DocumentHeader.PlusObjectCount, before + 1);
    const PlusObjectDef& def = doc->PlusObjectDefArray[static_cast<std::size_t>(before)];
    EXPECT_EQ(def.NameString(), *sjis::FromUtf8("私の形"));
    ASSERT_EQ(def.PointCount, 12);
    EXPECT_EQ(std::vector<Point>(def.Points.begin(), def.Points.begin() + 12), drawn);
    EXPECT_EQ(def.BlockFill[1], 1);
    EXPECT_TRUE(sink.empty());
    frame->Destroy();
    Pump(50);
}

}  // namespace
}  // namespace tessaro::editors
