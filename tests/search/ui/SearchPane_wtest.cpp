// The search pane under a real X server, driven as the user drives it: a phrase typed, the
// search button clicked, a result double-clicked and stepped through, a bulk replace; then a
// dictionary made in the dictionary manager (its name and a pair typed into their dialogs) and
// applied with the dictionary replace button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "platform/Profile.h"
#include "platform/ShiftJis.h"
#include "search/ui/CFileNameDlg.h"
#include "search/ui/CGokuCombo.h"
#include "search/ui/CRepDicDlg.h"
#include "search/ui/CRepGokuDlg.h"
#include "search/ui/CResultList.h"
#include "search/ui/CSearchWnd.h"
#include "../SearchFixtures.h"
#include "support/RecordingMessageSink.h"
#include "support/ScriptedDialogs.h"
#include "support/WxTestApp.h"

namespace tessaro {
namespace {

using test::Pump;
using test::Sj;

class FakeHost : public SearchHost {
public:
    FakeHost() : doc(test::NewSearchDocument(2)) {}
    DocumentData& Document() override { return *doc; }
    // One edit per replace command: its undo step, then the change.
    void ReplaceTexts(const std::function<bool()>& replace) override {
        ++snapshots;
        if (replace()) ++textsReplaced;
    }
    void SetSearchHighlight(const std::string& phrase, bool) override { highlight = phrase; }
    void RedrawCanvas() override {}
    void GoToObject(int id) override { shown.push_back(id); }
    void BringSelectionToFront() override {}

    std::unique_ptr<DocumentData> doc;
    int snapshots = 0;
    int textsReplaced = 0;
    std::string highlight;
    std::vector<int> shown;
};

void Click(wxWindow* button) {
    wxCommandEvent ev(wxEVT_BUTTON, button->GetId());
    ev.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(ev);
}

void ClickIn(wxWindow* parent, int id) { Click(parent->FindWindow(id)); }

std::string ClipboardText() {
    std::string text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) text = std::string(data.GetText().utf8_str());
        wxTheClipboard->Close();
    }
    return text;
}

void SetClipboardText(const char* text) {
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
}

class SearchPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile = Profile::InMemory();
        frame = new wxFrame(nullptr, wxID_ANY, "search", wxDefaultPosition, wxSize(380, 560));
        pane = new CSearchWnd(frame, 317, host, *profile, dir / "dic");
        frame->Show();
        Pump(200);
    }
    void TearDown() override {
        frame->Destroy();
        Pump(100);
    }
    FakeHost host;
    std::unique_ptr<Profile> profile;
    test::ScratchFolder dir;
    test::ScopedRecordingSink sink;
    wxFrame* frame = nullptr;
    CSearchWnd* pane = nullptr;
};

TEST_F(SearchPaneTest, SearchListsTheHitsAndAResultShowsItsObject) {
    test::AddText(*host.doc, Sj("東京の地図"), 0);
    test::AddText(*host.doc, Sj("大阪"), 0);
    test::AddText(*host.doc, Sj("東京\r\n駅"), 1);
    Pump(50);
    EXPECT_FALSE(pane->Button(kCmdSearch)->IsEnabled());

    // Typing the phrase enables the search at once and the canvas highlights it.
    pane->SearchBox()->SetValue(wxString::FromUTF8("東京"));
    Pump(100);
    EXPECT_TRUE(pane->Button(kCmdSearch)->IsEnabled());
    EXPECT_EQ(host.highlight, Sj("東京"));
    Click(pane->Button(kCmdSearch));
    Pump(100);

    CResultList* list = pane->ResultListWindow(0);
    ASSERT_EQ(list->GetCount(), 4u);
    EXPECT_EQ(std::string(list->GetString(1).utf8_str()), "東京の地図(1)");
    EXPECT_EQ(std::string(list->GetString(2).utf8_str()), "東京  駅(3)");  // line break as blanks
    EXPECT_EQ(std::string(list->GetString(3).utf8_str()), "検索オブジェクト数 3件、ヒット数 2件");
    // The phrase went to the top of the box's list.
    EXPECT_EQ(std::string(pane->SearchBox()->GetString(0).utf8_str()), "東京");

    // A double click on the second hit shows object 3; the toolbar's "next" goes round to 1.
    list->SetSelection(2);
    wxCommandEvent dbl(wxEVT_LISTBOX_DCLICK, list->GetId());
    dbl.SetEventObject(list);
    dbl.SetInt(2);
    list->GetEventHandler()->ProcessEvent(dbl);
    Pump(100);
    wxCommandEvent next(wxEVT_TOOL, kCmdShowNextHit);
    next.SetEventObject(pane->ToolBar());
    pane->ToolBar()->GetEventHandler()->ProcessEvent(next);
    EXPECT_EQ(host.shown, (std::vector<int>{3, 1}));
    EXPECT_TRUE(pane->ToolBar()->GetToolEnabled(kCmdShowPreviousHit));

    // The phrase box's own clipboard keys: Ctrl+C copies the whole text whatever is selected,
    // Ctrl+V replaces the whole text.
    // The keys are typed as the user types them, into the box that has the focus.
    CGokuCombo* box = pane->SearchBox();
    frame->Raise();
    box->SetFocus();
    box->SetValue("xyz");
    box->SetSelection(0, 1);
    Pump(100);
    wxUIActionSimulator ui;
    ui.Char('c', wxMOD_CONTROL);
    Pump(150);
    EXPECT_EQ(ClipboardText(), "xyz");
    SetClipboardText("abc");
    box->SetValue("xyz");
    box->SetInsertionPoint(1);
    Pump(100);
    ui.Char('v', wxMOD_CONTROL);
    ASSERT_TRUE(test::PumpUntil([&] { return box->GetValue() == "abc"; })) << box->GetValue();
    EXPECT_EQ(pane->Controller().SearchPhrase, "abc");

    // The face switches; a bulk replace asks, then replaces.
    Click(pane->Button(kCmdToggleSearchMode));
    Pump(100);
    EXPECT_TRUE(pane->ReplaceBox()->IsShown());
    EXPECT_FALSE(pane->Tabs()->IsShown());
    box->SetValue(wxString::FromUTF8("東京"));
    pane->ReplaceBox()->SetValue(wxString::FromUTF8("京都"));
    sink.Answer(IDYES);
    Click(pane->Button(kCmdBulkReplace));
    Pump(100);
    EXPECT_EQ(host.doc->ObjectArray[0].Text, Sj("京都の地図"));
    EXPECT_EQ(host.snapshots, 1);
    EXPECT_EQ(profile->GetInt("Search", "Change", -1), kReplaceFace);
}

TEST_F(SearchPaneTest, ADictionaryMadeInTheManagerReplacesInTheDocument) {
    test::AddText(*host.doc, Sj("東京都庁と京都駅"));
    Click(pane->Button(kCmdToggleSearchMode));
    Pump(100);

    test::ScriptedDialogs dialogs;
    // The manager: a new dictionary, then a pair for it, then closed.
    dialogs.Then([](wxDialog* d) {
        ClickIn(d, kIdAddDictionary);
        ClickIn(d, kIdAddPair);
        ClickIn(d, kIdAddPair);
        ClickIn(d, wxID_OK);
    });
    dialogs.Then([](wxDialog* d) {  // the name
        auto* names = dynamic_cast<CFileNameDlg*>(d);
        ASSERT_NE(names, nullptr);
        EXPECT_EQ(d->GetTitle(), wxString::FromUTF8("置換辞書名の入力"));
        names->NameField()->SetValue(wxString::FromUTF8("地名"));
        ClickIn(d, wxID_OK);
    });
    dialogs.Then([](wxDialog* d) {  // the first pair
        auto* pair = dynamic_cast<CRepGokuDlg*>(d);
        ASSERT_NE(pair, nullptr);
        pair->BeforeField()->SetValue(wxString::FromUTF8("京都"));
        pair->AfterField()->SetValue(wxString::FromUTF8("京"));
        ClickIn(d, wxID_OK);
    });
    dialogs.Then([](wxDialog* d) {  // the second pair goes before the first
        auto* pair = dynamic_cast<CRepGokuDlg*>(d);
        ASSERT_NE(pair, nullptr);
        pair->BeforeField()->SetValue(wxString::FromUTF8("東京都"));
        pair->AfterField()->SetValue(wxString::FromUTF8("東京"));
        ClickIn(d, wxID_OK);
    });
    sink.default_answer = IDYES;  // "登録してよろしいですか"
    Click(pane->Button(kCmdDictionaryManager));
    Pump(100);
    EXPECT_TRUE(dialogs.Done());
    EXPECT_EQ(dialogs.Opened(), 4);
    EXPECT_EQ(dir.Read("dic/地名"), Sj("東京都\t東京\r\n京都\t京\r\n"));

    // The pane's list knows the new dictionary; the dictionary replace applies it.
    ASSERT_EQ(pane->DictionaryList()->GetCount(), 1u);
    pane->DictionaryList()->SetSelection(0);
    wxCommandEvent choose(wxEVT_CHOICE, pane->DictionaryList()->GetId());
    choose.SetEventObject(pane->DictionaryList());
    choose.SetInt(0);
    pane->DictionaryList()->GetEventHandler()->ProcessEvent(choose);
    sink.Clear();
    Click(pane->Button(kCmdDictionaryReplace));
    Pump(100);
    EXPECT_EQ(host.doc->ObjectArray[0].Text, Sj("東京庁と京駅"));
    EXPECT_EQ(sink.last().text, std::string("置換対象数 1件\n置換数 2件\n\n") + MessageText(30321));
    EXPECT_EQ(profile->GetString("Search", "RepDic", ""), "地名");
}

}  // namespace
}  // namespace tessaro
