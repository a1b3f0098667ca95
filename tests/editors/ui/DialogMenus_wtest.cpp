// The menus of the plus-object library and of the shape editor under a real X server, worked
// with the pointer: the import menu lists the catalogue and adds the entry chosen, the editor's
// menus grey and tick their items by the shape and the tracing picture. Their command ids lie
// above what a wx menu item takes; no wx assertion is raised on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/DocumentData.h"
#include "editors/PlusCatalog.h"
#include "editors/ui/CObjEditDlg.h"
#include "editors/ui/CPlusDlg.h"
#include "platform/Profile.h"
#include "support/PopupMenuDriver.h"
#include "support/RecordingMessageSink.h"
#include "support/WxTestApp.h"

namespace tessaro::editors {
namespace {

using test::PopupMenuDriver;
using test::Pump;
using test::PumpUntil;
using test::ShownMenuItem;

// A left or right click in the middle of a window.
void ClickIn(wxUIActionSimulator& ui, wxWindow* w, wxPoint at, int button = wxMOUSE_BTN_LEFT) {
    ui.MouseMove(w->ClientToScreen(at));
    Pump(100);
    ui.MouseClick(button);
}

const ShownMenuItem& Item(const std::vector<ShownMenuItem>& items, const std::string& text) {
    static const ShownMenuItem none;
    const ShownMenuItem* i = PopupMenuDriver::Find(items, text);
    EXPECT_NE(i, nullptr) << text;
    return i ? *i : none;
}

class DialogMenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetAppProfile(Profile::InMemory());
        host_ = new wxFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(400, 300));
        host_->Show();
    }
    void TearDown() override {
        host_->Destroy();
        Pump(100);
    }
    wxFrame* host_ = nullptr;
    wxUIActionSimulator ui_;
    test::ScopedRecordingSink sink_;
};

TEST_F(DialogMenusTest, ImportMenuListsTheCatalogueAndAddsTheEntryChosen) {
    auto doc = std::make_unique<DocumentData>();
    doc->ResetToNewDocument();
    LoadBuiltInPlusObjects(*doc);
    const int before = doc->DocumentHeader.PlusObjectCount;
    CPlusDlg library(host_, *doc);
    library.Show();
    Pump(300);
    const std::string first = CatalogDisplayName(CatalogEntry(0, 0));
    PopupMenuDriver driver(ui_, {CatalogMenuText(0), first});
    wxWindow* import = library.FindWindow(kPlusImport);
    ASSERT_NE(import, nullptr);
    ClickIn(ui_, import, wxPoint(import->GetSize().x / 2, import->GetSize().y / 2));
    ASSERT_TRUE(PumpUntil([&] { return driver.Done(); }));
    Pump(200);
    ASSERT_EQ(driver.Menus().size(), 2u);
    // From files, a separator, then one submenu per category.
    const std::vector<ShownMenuItem>& top = driver.Menus()[0];
    ASSERT_EQ(top.size(), 2u + kCatalogCategories);
    EXPECT_TRUE(top[1].separator);
    for (int c = 0; c < kCatalogCategories; ++c) EXPECT_TRUE(top[2 + c].submenu) << c;
    // The whole category, a separator and its entries, named.
    const std::vector<ShownMenuItem>& general = driver.Menus()[1];
    ASSERT_EQ(general.size(), 2u + CatalogEntryCount(0));
    EXPECT_EQ(general[2].text, first + "(&1)");
    EXPECT_EQ(library.Library().Count(), before + 1);
    library.Hide();
    EXPECT_TRUE(sink_.empty());
}

// The count beside the buttons gains a digit when the tenth definition is imported: it is shown
// whole, not run under the button beside it.
TEST_F(DialogMenusTest, TheCountStaysWholeWhenItGainsADigit) {
    auto doc = std::make_unique<DocumentData>();
    doc->ResetToNewDocument();
    LoadBuiltInPlusObjects(*doc);
    doc->DocumentHeader.PlusObjectCount = 9;
    CPlusDlg library(host_, *doc);
    library.Show();
    Pump(300);
    PopupMenuDriver driver(ui_, {CatalogMenuText(0), CatalogDisplayName(CatalogEntry(0, 0))});
    wxWindow* import = library.FindWindow(kPlusImport);
    ASSERT_NE(import, nullptr);
    ClickIn(ui_, import, wxPoint(import->GetSize().x / 2, import->GetSize().y / 2));
    ASSERT_TRUE(PumpUntil([&] { return driver.Done(); }));
    ASSERT_TRUE(PumpUntil([&] { return library.Library().Count() == 10; }));
    Pump(200);
    auto* label = dynamic_cast<wxStaticText*>(library.FindWindow(330));
    wxWindow* insert = library.FindWindow(wxID_OK);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(label->GetLabel().utf8_string(), "(10 / 100)");
    const wxRect shown = label->GetRect();
    EXPECT_GE(shown.width, label->GetTextExtent(label->GetLabel()).x);
    EXPECT_LT(shown.GetRight(), insert->GetRect().GetLeft());
    library.Hide();
    EXPECT_TRUE(sink_.empty());
}

TEST_F(DialogMenusTest, ShapeEditorMenusFollowThePictureAndTheBlocks) {
    CObjEditDlg editor(host_);
    std::vector<ShownMenuItem> picture, adding;
    bool gridFrontBefore = false, gridFrontAfter = false;
    int blocksBefore = 0, blocksAfter = 0;
    wxTheApp->CallAfter([&] {
        Pump(300);
        wxWindow* canvas = editor.CanvasWindow();
        const wxPoint corner(8, 8);  // outside every block: the view menu
        {
            PopupMenuDriver driver(ui_, {"背景イメージ"});
            ClickIn(ui_, canvas, corner, wxMOUSE_BTN_RIGHT);
            EXPECT_TRUE(PumpUntil([&] { return driver.Done(); }));
            if (driver.Menus().size() == 2) picture = driver.Menus()[1];
        }
        gridFrontBefore = editor.Editor().GridFront;
        {
            PopupMenuDriver driver(ui_, {"グリッドを手前に表示"});
            ClickIn(ui_, canvas, corner, wxMOUSE_BTN_RIGHT);
            EXPECT_TRUE(PumpUntil([&] { return driver.Done(); }));
        }
        gridFrontAfter = editor.Editor().GridFront;
        blocksBefore = editor.Editor().CountBlocks();
        {
            PopupMenuDriver driver(ui_, {"追加(四角形)"});
            wxWindow* button = editor.FindWindow(kEdBlockMenu);
            ClickIn(ui_, button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
            EXPECT_TRUE(PumpUntil([&] { return driver.Done(); }));
            adding = driver.FirstMenu();
        }
        blocksAfter = editor.Editor().CountBlocks();
        sink_.Answer(IDNO);
        test::ClickButton(&editor, wxID_CANCEL);
    });
    editor.ShowModal();
    // Without a tracing picture only setting one is offered; its hint is shown as written.
    EXPECT_TRUE(Item(picture, "背景イメージをセット").enabled);
    EXPECT_NE(Item(picture, "背景イメージをセット").text.find("Drag  && Drop"), std::string::npos);
    for (const char* grey : {"背景イメージをクリア", "トリミング", "明るくする", "暗くする", "反転", "イメージ確認表示"})
        EXPECT_FALSE(Item(picture, grey).enabled) << grey;
    EXPECT_NE(gridFrontAfter, gridFrontBefore);
    // Nothing selected: no block to save; a square block was added.
    EXPECT_FALSE(Item(adding, "ファイルに保存").enabled);
    EXPECT_EQ(blocksAfter, blocksBefore + 1);
}

}  // namespace
}  // namespace tessaro::editors
