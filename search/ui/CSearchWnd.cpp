/*
 * Lays out the search pane and links its controls to a SearchController, which holds the state.
 * Edits go to the controller at once; changes come back through the observer calls, which refill
 * the boxes and lists. The pane has two faces, search and replace, which share some controls and
 * show the rest according to the controller's mode. Buttons and tools first offer their command to
 * the parent window and run it here if it stays unhandled, except the face switch, which never
 * leaves the pane. Result tabs can be moved, so a list is found by its tab's title, not by its
 * page position.
 */
#include "search/ui/CSearchWnd.h"

#include <algorithm>

#include <wx/aui/auibook.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "platform/FontFaces.h"
#include "search/EditorSearchHost.h"
#include "search/ui/CGokuCombo.h"
#include "search/ui/CRepDicDlg.h"
#include "search/ui/CResultList.h"
#include "view/EditorCore.h"

namespace tessaro {

namespace {

wxString U(const char* s) { return wxString::FromUTF8(s); }
wxString U(const std::string& s) { return wxString::FromUTF8(s); }

// The six result tools: what each shows, as a small picture of 16 x 15 pixels.
wxBitmap ToolImage(int id) {
    wxBitmap bmp(16, 15, 32);
    bmp.UseAlpha();
    {
        // The drawing context has its own block because it must let go of the bitmap before
        // ConvertToImage reads it.
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        const wxColour ink(32, 64, 160);
        dc.SetPen(wxPen(ink, 1));
        dc.SetBrush(wxBrush(ink));
        switch (id) {
            case kCmdShowCurrentHit: {  // a line with a mark at its middle
                dc.DrawRectangle(2, 6, 12, 3);
                dc.DrawCircle(8, 7, 3);
                break;
            }
            case kCmdShowNextHit: {
                const wxPoint down[] = {{3, 5}, {13, 5}, {8, 11}};
                dc.DrawPolygon(3, down);
                break;
            }
            case kCmdShowPreviousHit: {
                const wxPoint up[] = {{3, 10}, {13, 10}, {8, 4}};
                dc.DrawPolygon(3, up);
                break;
            }
            case kCmdShowHitInFront: {  // a filled square over an empty one
                dc.SetBrush(*wxTRANSPARENT_BRUSH);
                dc.DrawRectangle(6, 1, 9, 9);
                dc.SetBrush(wxBrush(ink));
                dc.DrawRectangle(1, 5, 9, 9);
                break;
            }
            case kCmdClearList:
            case kCmdClearAllLists: {
                const wxColour red(192, 32, 32);
                dc.SetPen(wxPen(red, 2));
                dc.DrawLine(3, 3, 12, 12);
                dc.DrawLine(12, 3, 3, 12);
                // Both clearing tools get the red cross; the one for all lists adds a line above
                // and one below it.
                if (id == kCmdClearAllLists) {
                    dc.SetPen(wxPen(ink, 1));
                    dc.DrawLine(1, 14, 15, 14);
                    dc.DrawLine(1, 1, 15, 1);
                }
                break;
            }
            default: break;
        }
    }
    wxImage img = bmp.ConvertToImage();
    // The bitmap was cleared to white, so masking white leaves only the drawn shape visible.
    img.SetMaskColour(255, 255, 255);
    return wxBitmap(img);
}

struct ToolSpec {
    int id;
    const char* title;
    const char* status;
};
// The order here is the order on the toolbar. The title serves as label and tooltip, the status
// text as the long help. An id added here also needs its own case in ToolImage, or its picture
// stays empty.
const ToolSpec kTools[] = {
    {kCmdShowCurrentHit, "現在行の位置表示", "現在行の該当位置を中央に表示します"},
    {kCmdShowNextHit, "下の行の位置表示", "下の行の該当位置を中央に表示します"},
    {kCmdShowPreviousHit, "上の行の位置表示", "上の行の該当位置を中央に表示します"},
    {kCmdShowHitInFront, "該当位置最前面表示",
     "該当位置を最前面に表示します※オブジェクトが他の下に隠れている場合に有効です"},
    {kCmdClearList, "現在の表示先クリア", "現在表示中の結果表示先をクリアします"},
    {kCmdClearAllLists, "すべての表示先クリア", "すべての結果表示先をクリアします"},
};

}  // namespace

// Makes its own host from the editor core and enters the pane in the application object. The
// controller is built on *ownHost_, so ownHost_ must be declared before controller_ in the class:
// members are initialised in declaration order, not in the order written here.
CSearchWnd::CSearchWnd(wxWindow* parent, wxWindowID id, EditorCore& core)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN),
      ownHost_(std::make_unique<EditorSearchHost>(core)),
      controller_(std::make_unique<SearchController>(*ownHost_, AppProfile(), DefaultDictionaryFolder())) {
    ownHost_->SetOwner(static_cast<wxWindow*>(this));
    slot_.emplace(core.App().TheSearchPane, this);
    Init();
}

// Works with a host, profile and folder supplied by the caller. It creates no host of its own and
// leaves slot_ empty, so the pane is not entered in an application object.
CSearchWnd::CSearchWnd(wxWindow* parent, wxWindowID id, SearchHost& host, Profile& profile,
                       std::string dictionaryFolder)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN),
      controller_(std::make_unique<SearchController>(host, profile, std::move(dictionaryFolder))) {
    Init();
}

// The order matters: the result lists need the controller when they are created, and the observer
// is set only once the controls exist, because the observer calls touch them. The handlers are
// bound last, after the first filling and layout.
void CSearchWnd::Init() {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    controller_->OnCreate();
    CreateControls();
    controller_->SetObserver(this);
    FillFromController();
    ApplyControlFont();
    ShowModeControls();

    Bind(wxEVT_BUTTON, &CSearchWnd::OnButton, this);
    // Binds a range of ids, both ends included. A tool whose id lies outside it would not reach
    // OnTool.
    Bind(wxEVT_TOOL, &CSearchWnd::OnTool, this, kCmdShowCurrentHit, kCmdClearAllLists);
    Bind(wxEVT_UPDATE_UI, &CSearchWnd::OnUpdateCommand, this);
    Bind(wxEVT_SIZE, &CSearchWnd::OnSize, this);
    tabs_->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &CSearchWnd::OnTabChanged, this);
}

CSearchWnd::~CSearchWnd() {
    // The application object no longer reaches the pane once it starts to go.
    slot_.reset();
    // The controller is a member and is destroyed only after this body has run. Without an
    // observer it can no longer call into a pane that is being taken down.
    controller_->SetObserver(nullptr);
}

void CSearchWnd::CreateControls() {
    phraseLabel_ = new wxStaticText(this, kIdPhraseLabel, U("検索語句："), wxDefaultPosition, wxSize(100, -1));
    modeButton_ = new wxButton(this, kCmdToggleSearchMode, U("切替え(検索/置換)(&C)"));
    modeButton_->SetToolTip(U("検索と置換の画面を切替えます"));
    searchBox_ = new CGokuCombo(this, kIdSearchBox, wxSize(50, -1));
    searchBox_->SetToolTip(U("検索語句を入力してください"));
    replaceLabel_ = new wxStaticText(this, kIdPhraseLabel, U("置換語句："), wxDefaultPosition, wxSize(100, -1));
    replaceBox_ = new CGokuCombo(this, kIdReplaceBox, wxSize(50, -1));
    replaceBox_->SetToolTip(U("置換語句を入力してください"));
    scopeLabel_ = new wxStaticText(this, kIdScopeLabel, U("検索対象："), wxDefaultPosition, wxSize(100, -1));
    scopeList_ = new wxChoice(this, kIdScopeList);
    scopeList_->Append(U("すべてのページ"));
    scopeList_->Append(U("現在のページ"));
    scopeList_->SetToolTip(U("検索対象を選択してください"));
    caseBox_ = new wxCheckBox(this, kIdCaseBox, U("大文字・小文字を区別する(&D)"));
    destinationLabel_ = new wxStaticText(this, kIdDestinationLabel, U("結果表示先："), wxDefaultPosition, wxSize(80, -1));
    destinationList_ = new wxChoice(this, kIdDestinationList, wxDefaultPosition, wxSize(110, -1));
    for (int i = 1; i <= kResultListCount; ++i) destinationList_->Append(U("検索結果" + std::to_string(i)));
    destinationList_->SetToolTip(
        U("検索結果を表示するリストを変更したいとき\n結果1から結果10までのリストを指定できます"));
    searchButton_ = new wxButton(this, kCmdSearch, U("検索実行(&S)"));
    searchButton_->SetToolTip(U("セットした条件で文献内を検索し、\nその結果を下のリストに表示します"));
    bulkButton_ = new wxButton(this, kCmdBulkReplace, U("▲ 上の検索・置換語句で一括置換(&B)"));
    bulkButton_->SetToolTip(U("検索対象内のすべての検索語句を\n置換語句で置き換えます"));
    dictionaryButton_ = new wxButton(this, kCmdDictionaryReplace, U("▼ 下の置換辞書を使用して一括置換(&F)"));
    dictionaryButton_->SetToolTip(U("指定された置換辞書を使用して\n検索対象内のすべての対象語句を\n置換します"));
    dictionaryLabel_ = new wxStaticText(this, kIdDictionaryLabel, U("置換辞書："), wxDefaultPosition, wxSize(100, -1));
    dictionaryList_ = new wxChoice(this, kIdDictionaryList);
    dictionaryList_->SetToolTip(U("一括置換で使用する置換辞書を指定します"));
    managerButton_ = new wxButton(this, kCmdDictionaryManager, U("置換辞書管理(&M)"));
    managerButton_->SetToolTip(U("置換辞書の新規作成や登録語句の\n追加・修正などをします"));

    tabs_ = new wxAuiNotebook(this, kIdResultTabs, wxDefaultPosition, wxDefaultSize,
                              wxAUI_NB_BOTTOM | wxAUI_NB_TAB_MOVE | wxAUI_NB_TAB_SPLIT | wxAUI_NB_SCROLL_BUTTONS);
    // The lists are children of the notebook and are added in index order, so page i holds list i
    // at first. That ends as soon as a tab is moved.
    for (int i = 0; i < kResultListCount; ++i) lists_[static_cast<std::size_t>(i)] = new CResultList(tabs_, i, *controller_);
    for (int i = 0; i < kResultListCount; ++i) tabs_->AddPage(lists_[static_cast<std::size_t>(i)], U(ResultTabTitle(i)));
    CreateResultToolBar();

    // What the user does to the controls goes to the controller at once.
    const auto searchEdited = [this](wxCommandEvent&) {
        // `showing_` is set while the pane itself fills the boxes. Without the test, text that
        // came from the controller could be sent back to it as if the user had typed it.
        if (!showing_) controller_->SetSearchBoxText(searchBox_->TextUtf8());
    };
    const auto replaceEdited = [this](wxCommandEvent&) {
        if (!showing_) controller_->SetReplaceBoxText(replaceBox_->TextUtf8());
    };
    // Typing and picking an entry from the history run the same handler, which passes on the whole
    // text of the box.
    searchBox_->Bind(wxEVT_TEXT, searchEdited);
    searchBox_->Bind(wxEVT_COMBOBOX, searchEdited);
    replaceBox_->Bind(wxEVT_TEXT, replaceEdited);
    replaceBox_->Bind(wxEVT_COMBOBOX, replaceEdited);
    // These handlers need no `showing_` test: SetSelection on a wxChoice and SetValue on a
    // wxCheckBox send no event when the pane sets them.
    scopeList_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { controller_->SetScopeSelection(scopeList_->GetSelection()); });
    caseBox_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { controller_->SetCaseChecked(caseBox_->GetValue()); });
    destinationList_->Bind(wxEVT_CHOICE,
                           [this](wxCommandEvent&) { controller_->SetDestinationSelection(destinationList_->GetSelection()); });
    dictionaryList_->Bind(wxEVT_CHOICE,
                          [this](wxCommandEvent&) { controller_->SetDictionarySelection(dictionaryList_->GetSelection()); });
}

void CSearchWnd::CreateResultToolBar() {
    toolBar_ = new wxToolBar(this, kIdResultToolBar, wxDefaultPosition, wxDefaultSize,
                             wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    toolBar_->SetToolBitmapSize(wxSize(16, 15));
    for (const ToolSpec& t : kTools)
        toolBar_->AddTool(t.id, U(t.title), ToolImage(t.id), U(t.title), wxITEM_NORMAL)->SetLongHelp(U(t.status));
    // Realize has to follow the last AddTool, since it is what builds the bar from the tools added
    // so far.
    toolBar_->Realize();
}

void CSearchWnd::FillFromController() {
    // The old value is kept and put back at the end, so a filling that runs inside another one
    // does not clear the flag too early.
    const bool was = showing_;
    showing_ = true;
    searchBox_->SetHistory(controller_->SearchHistory(), false);
    searchBox_->SetTextUtf8(controller_->SearchBoxText());
    replaceBox_->SetHistory(controller_->ReplaceHistory(), true);
    // Set after the history, so the controller's text wins over the first entry that SetHistory
    // may have shown.
    replaceBox_->SetTextUtf8(controller_->ReplaceBoxText());
    scopeList_->SetSelection(controller_->ScopeSelection());
    caseBox_->SetValue(controller_->CaseChecked());
    destinationList_->SetSelection(controller_->DestinationSelection());
    DictionaryListChanged();
    ResultListChanged(-1);
    UpdateActiveList();
    showing_ = was;
}

void CSearchWnd::ApplyControlFont() {
    const wxFont regular = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // GetChildren gives direct children only. The result lists belong to the notebook, so they get
    // their font in a loop of their own.
    for (wxWindow* w : GetChildren()) w->SetFont(regular);
    for (CResultList* l : lists_) l->SetFont(regular);
    std::string family = FontFamiliesFor("Meiryo UI");
    // Keeps the first name of a comma-separated list: "A,B" gives "A". Without a comma, find gives
    // npos and the whole string stays.
    family = family.substr(0, family.find(','));
    const wxFont phrase(wxFontInfo(12).FaceName(U(family)));
    // Has to come after the loop over the children, which gives these two boxes the regular font
    // as well.
    searchBox_->SetFont(phrase);
    replaceBox_->SetFont(phrase);
    // New fonts change the best sizes that the layout is computed from, so everything is placed
    // again.
    LayoutControls();
}

// Gives the control for a button's command id, and null for other ids, those of the toolbar
// included.
wxButton* CSearchWnd::Button(int id) const {
    switch (id) {
        case kCmdToggleSearchMode: return modeButton_;
        case kCmdSearch: return searchButton_;
        case kCmdBulkReplace: return bulkButton_;
        case kCmdDictionaryReplace: return dictionaryButton_;
        case kCmdDictionaryManager: return managerButton_;
        default: return nullptr;
    }
}

void CSearchWnd::ShowModeControls() {
    // Controls in neither list below, such as the search box, the scope list and the case box,
    // stay visible on both faces. A change of face also needs LayoutControls, which places only
    // the controls of the current face; FaceChanged calls both.
    const bool search = controller_->SearchMode == kSearchFace;
    for (wxWindow* w : std::initializer_list<wxWindow*>{destinationLabel_, destinationList_, searchButton_, toolBar_, tabs_})
        w->Show(search);
    for (wxWindow* w : std::initializer_list<wxWindow*>{replaceLabel_, replaceBox_, bulkButton_, dictionaryButton_,
                                                        dictionaryLabel_, dictionaryList_, managerButton_})
        w->Show(!search);
}

// Places the controls from top to bottom by their best sizes. Many positions are read back from
// controls placed just before, so the order of the calls matters. On the search face the tabs take
// the height that is left; the replace face does not use the height.
void CSearchWnd::LayoutControls() {
    if (!tabs_) return;
    const wxSize client = GetClientSize();
    const int W = client.x;
    const int H = client.y;
    // Also used as the height of the other label rows, which works because ApplyControlFont gives
    // all the labels the same font.
    const int h1 = phraseLabel_->GetBestSize().y;
    const int hBox = searchBox_->GetBestSize().y;
    const int hScope = scopeList_->GetBestSize().y;
    const int hCheck = caseBox_->GetBestSize().y;
    // Without a width the control gets its best width; a given width is raised to at least 20, so
    // a very narrow pane never yields a negative one. With W = 25, W - 10 = 15 becomes 20. The
    // height is the best height in both cases.
    auto place = [](wxWindow* w, int x, int y, int width = -1) {
        const wxSize best = w->GetBestSize();
        w->SetSize(x, y, width < 0 ? best.x : std::max(width, 20), best.y);
    };

    place(phraseLabel_, 3, 7);
    const int modeWidth = modeButton_->GetBestSize().x;
    // Aligned to the right with a margin of 7, but never closer to the label than its width plus
    // 10. With W = 300 and a button 120 wide, x is 173; if the label is 100 wide, x stops at 110
    // however narrow the pane gets.
    place(modeButton_, std::max(W - modeWidth - 7, phraseLabel_->GetSize().x + 10), 5);
    // The box goes under the mode button where the button is taller than the label row (GTK's
    // buttons are): it would cover the button's lower edge.
    const int boxTop = std::max(7 + h1 + 6, modeButton_->GetRect().GetBottom() + 1 + 3);
    // Example for the top: a label 15 high gives 7 + 15 + 6 = 28, but a mode button 30 high placed
    // at 5 has its bottom at 34, which gives 34 + 1 + 3 = 38, so the box starts at 38.
    place(searchBox_, 3, boxTop, W - 10);
    const int y1 = boxTop + hBox + 7;

    if (controller_->SearchMode == kSearchFace) {
        place(scopeLabel_, 3, y1);
        place(scopeList_, 3, y1 + h1, W - 10);
        place(caseBox_, 3, y1 + h1 + hScope + 7);
        const int y2 = caseBox_->GetPosition().y + hCheck + 14;
        place(destinationLabel_, 3, y2);
        place(destinationList_, destinationLabel_->GetSize().x + 3, y2 - 3);
        const int searchWidth = searchButton_->GetBestSize().x;
        // Aligned to the right until it would meet the list. With a button 90 wide and the list's
        // right edge at 182, W = 300 gives x = 203, while W = 250 would give 153 and is held at
        // 192.
        place(searchButton_, std::max(W - searchWidth - 7, destinationList_->GetRect().GetRight() + 10), y2 - 7);
        // The toolbar goes below whichever reaches lower, the list or the button. With y2 = 150
        // and a list 25 high the first term is 180; a button 34 high starts at 143, has its bottom
        // at 176 and gives 181, which wins.
        const int y3 = std::max(y2 + hScope + 5, searchButton_->GetRect().GetBottom() + 5);
        const wxSize tool = toolBar_->GetBestSize();
        toolBar_->SetSize(0, y3, std::max(W, tool.x), tool.y);
        // A pane lower than its controls cuts the result tabs off at its bottom rather than
        // squeezing them below what the tabs and a list with both its scroll bars need: GTK
        // cannot lay the scroll bars out in less.
        const int minTabs = tabs_->GetTabCtrlHeight() + lists_[0]->GetBestSize().y +
                            wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
        // With y3 = 200, a bar 30 high and minTabs = 120, a pane of H = 400 leaves 170 for the
        // tabs. At H = 250 only 20 would be left, so they get 120 and run past the bottom edge.
        tabs_->SetSize(0, y3 + tool.y, std::max(W, tool.x), std::max(H - y3 - tool.y, minTabs));
    } else {
        // Each row hangs from the rectangle of one above it, so a taller button or list pushes the
        // rest down instead of overlapping it. The scope controls and the case box are indented to
        // 13.
        place(replaceLabel_, 3, y1);
        place(replaceBox_, 3, y1 + h1, W - 10);
        place(bulkButton_, 5, replaceBox_->GetRect().GetBottom() + 8);
        place(scopeLabel_, 13, bulkButton_->GetRect().GetBottom() + 10);
        place(scopeList_, 13, scopeLabel_->GetPosition().y + h1, W - 30);
        place(caseBox_, 13, scopeList_->GetPosition().y + hScope + 7);
        place(dictionaryButton_, 5, caseBox_->GetPosition().y + hCheck + 8);
        place(dictionaryLabel_, 3, dictionaryButton_->GetRect().GetBottom() + 10);
        place(dictionaryList_, 3, dictionaryLabel_->GetPosition().y + h1, W - 10);
        place(managerButton_, 5, dictionaryList_->GetRect().GetBottom() + 8);
    }
}

wxSize CSearchWnd::DoGetBestClientSize() const {
    // May be asked for before the controls exist, when only the base class can answer.
    if (!tabs_) return wxPanel::DoGetBestClientSize();
    // Wide enough for each row's controls at their full size.
    const int modeRow = phraseLabel_->GetBestSize().x + 10 + modeButton_->GetBestSize().x + 7;
    // Repeats the gaps of LayoutControls, so a change there belongs here too. With a label 70, a
    // list 110 and a button 90 wide the row needs 70 + 3 + 110 + 10 + 90 + 7 = 290. The height
    // returned below is fixed and does not depend on the controls.
    const int searchRow = destinationLabel_->GetBestSize().x + 3 + destinationList_->GetBestSize().x + 10 +
                          searchButton_->GetBestSize().x + 7;
    const int replaceRow = std::max(bulkButton_->GetBestSize().x, dictionaryButton_->GetBestSize().x) + 5 + 7;
    return wxSize(std::max({modeRow, searchRow, replaceRow}), 320);
}

// ---- observer ------------------------------------------------------------------------------------

void CSearchWnd::PhraseBoxesChanged() {
    const bool was = showing_;
    showing_ = true;
    searchBox_->SetHistory(controller_->SearchHistory(), false);
    searchBox_->SetTextUtf8(controller_->SearchBoxText());
    // Unlike the first filling this does not ask for the first history entry; in both cases the
    // controller's text is what finally stands in the box.
    replaceBox_->SetHistory(controller_->ReplaceHistory(), false);
    replaceBox_->SetTextUtf8(controller_->ReplaceBoxText());
    showing_ = was;
}

void CSearchWnd::ResultListChanged(int index) {
    // A negative index refills all the lists, otherwise only the one with that index.
    for (int i = 0; i < kResultListCount; ++i)
        if (index < 0 || index == i) lists_[static_cast<std::size_t>(i)]->Refill();
}

// `number` counts from 1 while the index read from a title counts from 0, so number 3 looks for
// the tab whose title gives 2. If no title matches, the first page is returned.
int CSearchWnd::FindTabByNumber(int number) const {
    for (std::size_t page = 0; page < tabs_->GetPageCount(); ++page)
        if (ListIndexFromTabTitle(std::string(tabs_->GetPageText(page).utf8_str())) == number - 1)
            return static_cast<int>(page);
    return 0;
}

void CSearchWnd::ShowResultList(int index) {
    const int page = FindTabByNumber(index + 1);
    tabs_->SetSelection(static_cast<std::size_t>(page));
    // Called directly, so the active list is right even if the tab was already selected and no
    // page change is reported.
    UpdateActiveList();
    if (wxWindow* w = tabs_->GetPage(static_cast<std::size_t>(page))) w->SetFocus();
}

void CSearchWnd::DictionaryListChanged() {
    dictionaryList_->Clear();
    for (const std::string& name : controller_->DictionaryNames()) dictionaryList_->Append(U(name));
    // Set after the names are in, since the index refers to the refilled list.
    dictionaryList_->SetSelection(controller_->DictionarySelection());
}

void CSearchWnd::FaceChanged() {
    ShowModeControls();
    LayoutControls();
}

// ---- events ----------------------------------------------------------------------------------------

void CSearchWnd::UpdateActiveList() {
    // Tells the controller which list the selected tab holds, read from the tab's title because
    // the page position changes when tabs are moved. Without a selected page the controller gets
    // -1.
    const int page = tabs_->GetSelection();
    if (page == wxNOT_FOUND) {
        controller_->SetActiveList(-1);
        return;
    }
    controller_->SetActiveList(ListIndexFromTabTitle(std::string(tabs_->GetPageText(static_cast<std::size_t>(page)).utf8_str())));
}

void CSearchWnd::OnTabChanged(wxAuiNotebookEvent& event) {
    UpdateActiveList();
    event.Skip();
}

void CSearchWnd::RunCommand(int command) {
    // The dictionary manager is a dialog and needs this window as its parent, so the pane runs it
    // here instead of passing the command to the controller.
    if (command == kCmdDictionaryManager) {
        RunDictionaryManager();
        return;
    }
    // Tabs can be moved: the toolbar's commands act on the list the active tab shows now.
    UpdateActiveList();
    controller_->OnCommand(command);
}

// Offers the command to the parent as a menu event, so that a handler there can take it. Only when
// there is no parent, or ProcessEvent reports the event as unhandled, does the pane run it, so a
// command is not carried out both there and here.
void CSearchWnd::SendCommand(int command) {
    wxCommandEvent menu(wxEVT_MENU, command);
    menu.SetEventObject(this);
    if (GetParent() == nullptr || !GetParent()->GetEventHandler()->ProcessEvent(menu)) RunCommand(command);
}

void CSearchWnd::OnButton(wxCommandEvent& event) {
    switch (event.GetId()) {
        // The face button's id is the zoom's "fit" in the main window's table: it stays here.
        case kCmdToggleSearchMode: RunCommand(event.GetId()); break;
        case kCmdSearch:
        case kCmdBulkReplace:
        case kCmdDictionaryReplace:
        case kCmdDictionaryManager: SendCommand(event.GetId()); break;
        default: event.Skip(); break;
    }
}

void CSearchWnd::OnTool(wxCommandEvent& event) { SendCommand(event.GetId()); }

void CSearchWnd::OnUpdateCommand(wxUpdateUIEvent& event) {
    const int id = event.GetId();
    switch (id) {
        case kCmdToggleSearchMode:
        case kCmdSearch:
        case kCmdBulkReplace:
        case kCmdDictionaryReplace:
        case kCmdDictionaryManager:
        case kCmdShowCurrentHit:
        case kCmdShowNextHit:
        case kCmdShowPreviousHit:
        case kCmdShowHitInFront:
        case kCmdClearList:
        // One rule for buttons and tools alike: the controller decides. Ids not listed are
        // skipped, so other handlers can answer for them.
        case kCmdClearAllLists: event.Enable(controller_->IsCommandEnabled(id)); break;
        default: event.Skip(); break;
    }
}

void CSearchWnd::OnSize(wxSizeEvent& event) {
    LayoutControls();
    event.Skip();
}

void CSearchWnd::RunDictionaryManager() {
    // Begin and End form a pair around the dialog. End is also called when the manager could not
    // be opened; it then receives IDCANCEL and false. The name from Begin tells the dialog which
    // dictionary to open with.
    const std::string name = controller_->BeginDictionaryManager();
    bool changed = false;
    const int result = RunRepDicDlg(this, controller_->DictionaryFolder(), name, changed);
    controller_->EndDictionaryManager(result, changed);
}

}  // namespace tessaro
