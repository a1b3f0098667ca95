// The search pane in the main window under a real X server, used as a user uses it: a word
// typed into the phrase box, the search button clicked, a result double-clicked (the canvas
// goes to the object's page, selects it and highlights the word), a bulk replace through the
// replace face taken back with Ctrl+Z, and the ribbon's 検索結果クリア; a search finds what is
// typed in an editor still open on the canvas; the phrase box's own Ctrl+C (the whole phrase)
// and Ctrl+V (in place of the phrase).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "diagram/ObjectTextDraw.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MyRibbonBar.h"
#include "frame/ui/WxStartupHost.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "search/ui/CGokuCombo.h"
#include "search/ui/CResultList.h"
#include "search/ui/CSearchWnd.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingMessageSink.h"
#include "support/WxTestApp.h"
#include "view/insertion/ObjectInsertion.h"

namespace tessaro {
namespace {

using frame::CMainFrame;
using test::Pump;
using test::PumpUntil;
using test::FindButtonBar;

// Pixels of the composed canvas frame painted in the highlight colour.
int HighlightPixels(EditorCore& core) {
    const ImageSurface& frame = core.Canvas().ComposedFrame();
    int n = 0;
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x)
            if (frame.GetPixel(x, y) == kSearchHitBackground) ++n;
    return n;
}

class SearchInMainWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MakeFolders("search");
        // Dictionaries of this test only.
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        // Start-up hands the pane the dictionary the last run used.
        const std::filesystem::path dic = dir_ / "data" / "MorviSoft" / "Tessaro" / "dic";
        std::filesystem::create_directories(dic);
        std::ofstream(dic / "towers", std::ios::binary) << "tower\tspire\r\n";
        AppProfile().WriteString("Search", "RepDic", "Tow");
        DocumentData empty;
        empty.ResetToNewDocument();
        ASSERT_NO_FATAL_FAILURE(Start(&empty, "towers.tqn", 0));

        // Two pages: "Tower Bridge" on the first, "Eiffel tower" far down the second.
        EditorCore& core = frame_->Core();
        DocumentHeader& h = theApp.Document().DocumentHeader;
        h.PageCount = 2;
        const auto add = [&](int page, Point at, const char* text) {
            h.CurrentPage = page;
            core.SetInsertKind(31);
            ASSERT_TRUE(InsertAtPoint(core, at.x, at.y, -1, -1));
            core.SetInsertKind(0);
            theApp.Document().ObjectArray[static_cast<std::size_t>(h.ObjectCount - 1)].Text = text;
        };
        add(0, {200, 200}, "Tower Bridge");
        add(1, {800, 850}, "Eiffel tower");
        h.CurrentPage = 0;
        h.FocusedObject = -1;
        ASSERT_TRUE(SaveDocumentFile(path_, theApp.Document()));
        ASSERT_TRUE(frame_->OpenDocumentFile(path_));
        frame_->Raise();
        Pump(400);
        pane_ = frame_->SearchWnd();
        ASSERT_NE(pane_, nullptr);
        ASSERT_EQ(theApp.TheSearchPane, static_cast<SearchPane*>(pane_));
        ASSERT_TRUE(pane_->IsShownOnScreen());
        ASSERT_EQ(pane_->DictionaryList()->GetCount(), 1u);
        EXPECT_EQ(pane_->DictionaryList()->GetSelection(), 0);
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        EXPECT_EQ(theApp.TheSearchPane, nullptr);
    }

    void ClickAt(wxWindow* w, wxPoint client) {
        ui_.MouseMove(w->ClientToScreen(client));
        Pump(100);
        ui_.MouseClick();
        Pump(150);
    }
    void Click(wxWindow* w) { ClickAt(w, wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2)); }
    void TypeInto(CGokuCombo* box, const char* text) {
        ClickAt(box, wxPoint(12, box->GetClientSize().y / 2));
        ui_.Text(text);
        Pump(150);
    }
    const ObjectRecord& Object(int i) { return theApp.Document().ObjectArray[static_cast<std::size_t>(i)]; }
    DocumentHeader& Header() { return theApp.Document().DocumentHeader; }

    CSearchWnd* pane_ = nullptr;
};

TEST_F(SearchInMainWindowTest, AResultTakesTheCanvasToItsObjectAndAReplaceIsUndone) {
    EditorCore& core = frame_->Core();
    EXPECT_EQ(HighlightPixels(core), 0);

    TypeInto(pane_->SearchBox(), "tower");
    ASSERT_TRUE(PumpUntil([&] { return pane_->Controller().SearchPhrase == "tower"; }));
    ASSERT_TRUE(PumpUntil([&] { return pane_->Button(kCmdSearch)->IsEnabled(); }));
    Click(pane_->Button(kCmdSearch));
    CResultList* list = pane_->ResultListWindow(0);
    ASSERT_TRUE(PumpUntil([&] { return list->GetCount() == 4; }));
    EXPECT_EQ(std::string(list->GetString(2).utf8_str()), "Eiffel tower(2)");
    // Without the case box "Tower" is a hit too; the first page shows it highlighted.
    EXPECT_GT(HighlightPixels(core), 0);

    // Double-click the second hit: the line under the pointer is found as the list lays it out.
    wxPoint onLine(-1, -1);
    for (int y = 0; y < list->GetClientSize().y && onLine.y < 0; y += 2)
        if (list->HitTest(wxPoint(20, y)) == 2) onLine = wxPoint(20, y + 3);
    ASSERT_GE(onLine.y, 0);
    ui_.MouseMove(list->ClientToScreen(onLine));
    Pump(100);
    ui_.MouseDblClick();
    ASSERT_TRUE(PumpUntil([&] { return Header().CurrentPage == 1; }));
    EXPECT_EQ(Header().FocusedObject, 1);
    EXPECT_NE(core.Work()[1].Selected, 0);
    EXPECT_EQ(core.Work()[0].Selected, 0);
    // The object is scrolled into view and its text drawn on the highlight.
    EXPECT_GT(core.Canvas().ScrollPosition().y, 0);
    EXPECT_EQ(core.Canvas().CanvasParams().searchPhrase, "tower");
    EXPECT_GT(HighlightPixels(core), 0);
    if (std::getenv("TESSARO_WRITE_SCREENSHOTS") != nullptr) {
        Pump(300);
        const wxRect r = frame_->GetScreenRect();
        wxBitmap shot(r.width, r.height, 24);
        wxMemoryDC memory(shot);
        wxScreenDC screen;
        memory.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
        memory.SelectObject(wxNullBitmap);
        shot.ConvertToImage().SaveFile(std::string(TESSARO_SOURCE_DIR) + "/docs/search-in-main-window.png", wxBITMAP_TYPE_PNG);
    }

    // The replace face: "tower" becomes "spire" where it stands exactly so.
    Click(pane_->Button(kCmdToggleSearchMode));
    ASSERT_TRUE(PumpUntil([&] { return pane_->ReplaceBox()->IsShown(); }));
    TypeInto(pane_->ReplaceBox(), "spire");
    ASSERT_TRUE(PumpUntil([&] { return pane_->Controller().ReplacePhrase == "spire"; }));
    sink_.Answer(IDYES);  // 一括置換してよろしいですか
    Click(pane_->Button(kCmdBulkReplace));
    ASSERT_TRUE(PumpUntil([&] { return Object(1).Text == "Eiffel spire"; }));
    EXPECT_EQ(Object(0).Text, "Tower Bridge");
    EXPECT_TRUE(sink_.ShowedId(30321));
    EXPECT_TRUE(theApp.Doc().IsModified());
    EXPECT_EQ(core.Undo().UndoCount(), 1);

    frame_->Canvas()->SetFocus();
    Pump(100);
    ui_.Char('Z', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return Object(1).Text == "Eiffel tower"; }));
    EXPECT_EQ(core.Undo().UndoCount(), 0);

    // 検索結果クリア on the ribbon forgets the phrase and the hits.
    frame::CMyRibbonBar* ribbon = frame_->Ribbon();
    wxRibbonButtonBar* bar = nullptr;
    for (size_t page = 0; page < ribbon->GetPageCount() && !bar; ++page) {
        ribbon->SetActivePage(page);
        Pump(150);
        bar = FindButtonBar(ribbon->GetPage(page), kCmdClearSearch);
    }
    ASSERT_NE(bar, nullptr);
    const wxRect r = bar->GetItemRect(kCmdClearSearch);
    ClickAt(bar, wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    ASSERT_TRUE(PumpUntil([&] { return pane_->Controller().SearchPhrase.empty(); }));
    EXPECT_EQ(list->GetCount(), 0u);
    EXPECT_EQ(HighlightPixels(core), 0);
}

TEST_F(SearchInMainWindowTest, ThePhraseBoxCopiesItsWholeTextAndPastesInPlaceOfIt) {
    CGokuCombo* box = pane_->SearchBox();
    TypeInto(box, "abcdef");
    ASSERT_TRUE(PumpUntil([&] { return box->TextUtf8() == "abcdef"; }));
    // Only "def" selected: Ctrl+C still takes the whole phrase.
    for (int i = 0; i < 3; ++i) ui_.Char(WXK_LEFT, wxMOD_SHIFT);
    Pump(100);
    ui_.Char('c', wxMOD_CONTROL);
    Pump(200);
    const auto clipboardText = [] {
        wxTextDataObject text;
        if (!wxTheClipboard->Open()) return std::string();
        const bool got = wxTheClipboard->GetData(text);
        wxTheClipboard->Close();
        return got ? std::string(text.GetText().utf8_str()) : std::string();
    };
    EXPECT_EQ(clipboardText(), "abcdef");

    // Ctrl+V puts the clipboard's text in place of the whole phrase, wherever the caret is.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject("xyz"));
    wxTheClipboard->Close();
    ui_.Char(WXK_HOME);
    Pump(100);
    ui_.Char('v', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return box->TextUtf8() == "xyz"; })) << box->TextUtf8();
    EXPECT_EQ(pane_->Controller().SearchPhrase, "xyz");
    EXPECT_EQ(theApp.Document().DocumentHeader.ObjectCount, 2);  // nothing reached the canvas
}

TEST_F(SearchInMainWindowTest, ASearchFindsWhatIsTypedInAnEditorStillOpen) {
    EditorCore& core = frame_->Core();
    // Double-click "Tower Bridge" and type at its end; the editor stays open.
    const double z = core.Canvas().Zoom();
    const Point s = core.Canvas().ScrollPosition();
    ui_.MouseMove(frame_->Canvas()->ClientToScreen(wxPoint(static_cast<int>(200 * z) - s.x, static_cast<int>(200 * z) - s.y)));
    Pump(100);
    ui_.MouseDblClick();
    ASSERT_TRUE(PumpUntil([&] { return core.Canvas().EditedObject == 0; }));
    Pump(150);
    ui_.Char(WXK_END, wxMOD_CONTROL);
    ui_.Text(" qqq");
    Pump(150);

    TypeInto(pane_->SearchBox(), "qqq");
    ASSERT_TRUE(PumpUntil([&] { return pane_->Button(kCmdSearch)->IsEnabled(); }));
    Click(pane_->Button(kCmdSearch));
    // The heading, the one hit and the count.
    CResultList* list = pane_->ResultListWindow(0);
    ASSERT_TRUE(PumpUntil([&] { return list->GetCount() == 3; }));
    EXPECT_EQ(std::string(list->GetString(1).utf8_str()), "Tower Bridge qqq(1)");
    EXPECT_EQ(core.Canvas().EditedObject, -1);
    EXPECT_EQ(Object(0).Text, "Tower Bridge qqq");
}

// The mode button (切替え) is taller than the label row beside it: the phrase box goes under it
// in both faces rather than over its lower edge.
TEST_F(SearchInMainWindowTest, ThePhraseBoxLeavesTheModeButtonWholeInBothFaces) {
    wxButton* mode = pane_->Button(kCmdToggleSearchMode);
    ASSERT_NE(mode, nullptr);
    for (int face = 0; face < 2; ++face) {
        SCOPED_TRACE(face);
        const wxRect button = mode->GetRect();
        const wxRect box = pane_->SearchBox()->GetRect();
        EXPECT_FALSE(button.Intersects(box)) << "button bottom " << button.GetBottom() << ", box top " << box.y;
        if (face == 0) {
            Click(mode);
            ASSERT_TRUE(PumpUntil([&] { return pane_->Button(kCmdBulkReplace)->IsShownOnScreen(); }));
        }
    }
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro
