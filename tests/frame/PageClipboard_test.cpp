// Copy and paste of whole pages through the page clipboard file: what a page holds comes back
// whole as a new page, with new ids and its connections kept inside it; a paste that cannot be
// done changes nothing; a damaged or hostile file is refused; the file is private, and another
// editor pastes what this one copied.
#include "frame/PageClipboard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "frame/PageListCommands.h"
#include "frame/PageOperations.h"
#include "PageListFixture.h"
#include "platform/ImageCodec.h"
#include "view/CommandIds.h"

namespace tessaro::frame {
namespace {

using ::testing::ElementsAre;

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

class PageClipboardTest : public test::PageListFixture {
protected:
    const std::string& ClipboardPath() { return App().PageClipboardPath; }

    // Page 0: a node with text, link and picture, a second node, an arc between them, an arc
    // to a node of page 1 and a table; page 1: a node.
    void FillTwoPages() {
        SetPages(2);
        const int a = Node(0, 10, {150, 150});
        ObjectRecord& ra = Doc().ObjectArray[static_cast<std::size_t>(a)];
        ra.Text = "\x83\x65\x83\x4c\x83\x58\x83\x67";  // "テキスト" in CP932
        ra.Link = "link:11";
        std::vector<std::uint8_t> png;
        Raster pixel;
        ASSERT_TRUE(MakeRaster(pixel, 2, 2, 0xFF3366CCu));
        ASSERT_EQ(EncodePng(pixel, png), CodecStatus::Ok);
        ra.Picture = Picture::FromEncoded(png);
        Node(0, 11, {400, 150});
        const int other = Node(1, 12, {200, 500});
        ASSERT_EQ(other, 2);
        const int inside = test::AddArc(Doc(), 0, 10, 11);
        Doc().ObjectArray[static_cast<std::size_t>(inside)].ObjectId = 13;
        const int outside = test::AddArc(Doc(), 0, 11, 12);
        Doc().ObjectArray[static_cast<std::size_t>(outside)].ObjectId = 14;
        Doc().ObjectArray[static_cast<std::size_t>(outside)].Link = "link:12";
        Table(0);
        Doc().TableArray[0].Cell(1, 1).Text[0] = 'X';
        Header().CurrentPage = 0;
    }
};

TEST_F(PageClipboardTest, CopyAndPasteBringTheWholePageBackWithNewIds) {
    FillTwoPages();
    // Objects and tables copied on the canvas before cannot be pasted after a page copy.
    Core().ObjectClipboard.push_back(Object(1));
    Core().TableClipboard.push_back(Doc().TableArray[0]);
    App().Doc().SetModifiedFlag(false);
    ASSERT_EQ(CopyPageToFile(List()), 0);
    EXPECT_TRUE(Core().ObjectClipboard.empty());
    EXPECT_TRUE(Core().TableClipboard.empty());
    // The copy changes nothing: no undo step, not modified.
    EXPECT_EQ(Core().Undo().UndoCount(), 0);
    EXPECT_FALSE(App().Doc().IsModified());
    EXPECT_EQ(host_.waitCursor, kCopyWaitMilliseconds);
    struct stat st {};
    ASSERT_EQ(::stat(ClipboardPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ASSERT_TRUE(PastePageFromFile(List(), 2));
    EXPECT_TRUE(sink_.empty());
    EXPECT_EQ(Header().PageCount, 3);
    EXPECT_EQ(Header().CurrentPage, 2);
    ASSERT_EQ(Count(), 9);
    ASSERT_EQ(Header().TableCount, 2);
    // The copies follow the originals, on the new page, with ids above every id, in order.
    std::vector<std::int32_t> ids;
    for (int i = 5; i < 9; ++i) {
        EXPECT_EQ(Object(i).Page, 2);
        ids.push_back(Object(i).ObjectId);
    }
    EXPECT_THAT(ids, ElementsAre(15, 16, 17, 18));
    EXPECT_EQ(Object(5).Text, Object(0).Text);
    ASSERT_NE(Object(5).Picture, nullptr);
    EXPECT_EQ(Object(5).Picture->Encoded(), Object(0).Picture->Encoded());
    EXPECT_EQ(Object(5).Centre, (Point{150, 150}));
    // Connections inside the page go to the copies; the rest come free.
    EXPECT_EQ(Object(5).Link, "link:16");
    EXPECT_EQ(Object(7).StartObjectId, 15);
    EXPECT_EQ(Object(7).EndObjectId, 16);
    EXPECT_EQ(Object(8).StartObjectId, 16);
    EXPECT_EQ(Object(8).EndObjectId, -1);
    EXPECT_EQ(Object(8).EndConnection, -2);
    EXPECT_EQ(Object(8).Link, "");
    EXPECT_EQ(Doc().TableArray[1].Page, 2);
    EXPECT_EQ(Doc().TableArray[1].Cell(1, 1).Text[0], 'X');
    // The originals are as they were.
    EXPECT_EQ(Object(0).Link, "link:11");
    EXPECT_EQ(Object(4).EndObjectId, 12);

    // One undo step takes the page away again.
    EXPECT_EQ(Core().Undo().UndoCount(), 1);
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Header().PageCount, 2);
    EXPECT_EQ(Count(), 5);
    EXPECT_EQ(Header().TableCount, 1);
}

TEST_F(PageClipboardTest, PastePlacesOfTheMenuAndTheKey) {
    CommandTable table;
    RegisterPageListCommands(table, Core(), List());
    SetPages(3);
    for (int p = 0; p < 3; ++p) Node(p, p + 1);
    Header().CurrentPage = 0;
    ASSERT_TRUE(table.Execute(kCmdPageCopy));
    EXPECT_TRUE(table.IsEnabled(kCmdPagePaste));

    // The gap between pages 2 and 3 (thumbnails 1 and 2): the copy becomes page 3 (index 2).
    List().SetLastClickPoint({230, 50});
    ASSERT_TRUE(table.Execute(kCmdPagePaste));
    EXPECT_EQ(Header().CurrentPage, 2);
    EXPECT_THAT(ObjectPages(), ElementsAre(0, 1, 3, 2));
    // On no gap ("View" pop-up): at the end.
    List().SetLastClickPoint({700, 50});
    ASSERT_TRUE(table.Execute(kCmdPagePaste));
    EXPECT_EQ(Header().CurrentPage, 4);
    // Ctrl+V: before the current page, which moves one to the right.
    Header().CurrentPage = 1;
    ASSERT_TRUE(table.Execute(kCmdPagePasteBefore));
    EXPECT_EQ(Header().CurrentPage, 1);
    EXPECT_THAT(ObjectPages(), ElementsAre(0, 2, 4, 3, 5, 1));
}

TEST_F(PageClipboardTest, APageThatDoesNotFitIsRefusedAndNothingChanges) {
    // A copied page of 6 nodes, pasted into a document of 9,995 objects.
    SetPages(1);
    for (int i = 0; i < 6; ++i) Node(0, i + 1, {100 + 50 * i, 100});
    ASSERT_EQ(CopyPageToFile(List()), 0);
    for (int i = 6; i < 9995; ++i) Doc().ObjectArray[static_cast<std::size_t>(i)] = Doc().ObjectArray[0];
    Header().ObjectCount = 9995;
    App().Doc().SetModifiedFlag(false);

    EXPECT_FALSE(PastePageFromFile(List(), 1));
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_EQ(sink_.last().text, "10001 > 10000\nオブジェクトの最大セット件数を超えました");
    EXPECT_TRUE(sink_.ShowedId(30043));
    EXPECT_EQ(Header().PageCount, 1);
    EXPECT_EQ(Header().ObjectCount, 9995);
    EXPECT_EQ(Core().Undo().UndoCount(), 0);
    EXPECT_FALSE(App().Doc().IsModified());

    // The same for tables: 100 tables and a copied page with one.
    sink_.Clear();
    Header().ObjectCount = 0;
    Header().TableCount = 0;
    Table(0);
    ASSERT_EQ(CopyPageToFile(List()), 0);
    for (int t = 1; t < 100; ++t) Table(0);
    EXPECT_FALSE(PastePageFromFile(List(), 1));
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_EQ(sink_.last().text, "101 > 100\n表オブジェクトの最大セット件数を超えました");
    EXPECT_EQ(Header().PageCount, 1);
    EXPECT_EQ(Header().TableCount, 100);
}

TEST_F(PageClipboardTest, DamagedOrHostileFilesAreRefusedWithAMessage) {
    FillTwoPages();
    ASSERT_EQ(CopyPageToFile(List()), 0);
    const std::vector<std::uint8_t> good = ReadAll(ClipboardPath());
    ASSERT_GT(good.size(), 8u + 4 * 608u);
    const auto be = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
        b[at] = static_cast<std::uint8_t>(v >> 24);
        b[at + 1] = static_cast<std::uint8_t>(v >> 16);
        b[at + 2] = static_cast<std::uint8_t>(v >> 8);
        b[at + 3] = static_cast<std::uint8_t>(v);
    };
    const auto le = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* prefix;
        int message;
    };
    const std::size_t object0 = 8;
    const std::vector<Case> cases = {
        {"short", [](auto& b) { b.resize(5); }, "[TableCount]\n", 30045},
        {"cut in the records", [](auto& b) { b.resize(8 + 608 + 100); }, "[Objects]\n", 30045},
        {"cut in the tables", [](auto& b) { b.resize(b.size() - 10); }, "[Tables]\n", 30045},
        // Counts no page can hold, bytes after the section: some other program's "Copy.tmp".
        {"count of objects as negative", [&](auto& b) { be(b, 0, 0xFFFFFFFFu); }, "[ObjectCount]\n", 30045},
        {"text of another program", [](auto& b) { b.assign({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}); },
         "[ObjectCount]\n", 30045},
        {"zeros", [](auto& b) { b.assign(4096, 0); }, "[FileSize]\n", 30045},
        {"a byte after the tables", [](auto& b) { b.push_back(0); }, "[FileSize]\n", 30045},
        {"101 tables", [&](auto& b) { be(b, 4, 101); }, "[TableCount]\n", 30045},
        {"negative text length", [&](auto& b) { le(b, object0 + 0x164, 0xFFFFFFF0u); }, "[Object 0: TextLength]\n", 30045},
        {"text longer than the file", [&](auto& b) { le(b, object0 + 0x164, 0x7FFFFFFFu); }, "[Object 0: Text]\n", 30045},
        {"node kind", [&](auto& b) { le(b, object0 + 0x40, 77); }, "[Object 0: NodeKind]\n", 30045},
        {"table columns", [&](auto& b) { le(b, b.size() - 86600 + 20, 0); }, "[Table 0: Columns]\n", 30045},
    };
    for (const Case& c : cases) {
        sink_.Clear();
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        WriteAll(ClipboardPath(), bytes);
        EXPECT_FALSE(PastePageFromFile(List(), 2)) << c.name;
        ASSERT_EQ(sink_.count(), 1u) << c.name;
        EXPECT_EQ(sink_.last().text, std::string(c.prefix) + MessageText(c.message)) << c.name;
        EXPECT_EQ(Header().PageCount, 2) << c.name;
        EXPECT_EQ(Count(), 5) << c.name;
        EXPECT_EQ(Core().Undo().UndoCount(), 0) << c.name;
    }
}

TEST_F(PageClipboardTest, AnEmptyPageIsCopiedForThisEditorAndTheOthers) {
    SetPages(2);
    Node(0, 1);
    Header().CurrentPage = 0;
    ASSERT_EQ(CopyPageToFile(List()), 0);
    // An empty page copied after it replaces it.
    Header().CurrentPage = 1;
    ASSERT_EQ(CopyPageToFile(List()), 0);
    EXPECT_TRUE(List().EmptyPageCopied);
    EXPECT_EQ(ReadAll(ClipboardPath()), (std::vector<std::uint8_t>(8, 0)));
    ASSERT_TRUE(PastePageFromFile(List(), 2));
    EXPECT_EQ(Header().PageCount, 3);
    EXPECT_EQ(Count(), 1);
    // Without the file, the remembered empty copy still pastes an empty page.
    std::filesystem::remove(ClipboardPath());
    EXPECT_TRUE(CanPastePage(List()));
    ASSERT_TRUE(PastePageFromFile(List(), 0));
    EXPECT_EQ(Header().PageCount, 4);
    // Nothing copied at all: nothing to paste.
    List().EmptyPageCopied = false;
    EXPECT_FALSE(CanPastePage(List()));
}

TEST_F(PageClipboardTest, ACopyIsReplacedWholeAndStaysPrivate) {
    // A clipboard left readable by others is written anew, private.
    std::ofstream(ClipboardPath()) << "older";
    ::chmod(ClipboardPath().c_str(), 0644);
    SetPages(1);
    Node(0, 1);
    ASSERT_EQ(CopyPageToFile(List()), 0);
    struct stat st {};
    ASSERT_EQ(::stat(ClipboardPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadAll(ClipboardPath()).size(), 8u + 608u);
    // Without a folder for it, the copy reports that the file could not be written.
    App().PageClipboardPath.clear();
    EXPECT_EQ(CopyPageToFile(List()), kMsgFileOpenFailed);
}

TEST_F(PageClipboardTest, AnotherEditorPastesWhatThisOneCopied) {
    FillTwoPages();
    ASSERT_EQ(CopyPageToFile(List()), 0);

    // A second editor of the same user: its own application object, document and page list.
    CZ90417App other;
    other.Doc().OnNewDocument();
    EditorCore otherCore(other);
    PageListController otherList(otherCore);
    other.PageClipboardPath = ClipboardPath();
    test::AddNode(other.Document(), 0, 2, {50, 50}, {10, 10}, 0);
    other.Document().ObjectArray[0].ObjectId = 40;
    ASSERT_TRUE(CanPastePage(otherList));
    ASSERT_TRUE(PastePageFromFile(otherList, 1));
    const DocumentData& d = other.Document();
    EXPECT_EQ(d.DocumentHeader.PageCount, 2);
    ASSERT_EQ(d.DocumentHeader.ObjectCount, 5);
    EXPECT_EQ(d.ObjectArray[1].ObjectId, 41);
    EXPECT_EQ(d.ObjectArray[3].StartObjectId, 41);
    EXPECT_EQ(d.ObjectArray[3].EndObjectId, 42);
    EXPECT_EQ(d.DocumentHeader.TableCount, 1);
}

TEST(RemapPastedIds, RepeatedAndUnknownIds) {
    std::vector<ObjectRecord> records(3);
    records[0].ObjectType = kObjectTypeNode;
    records[0].ObjectId = 5;
    records[0].Link = "link: 7";
    records[1].ObjectType = kObjectTypeNode;
    records[1].ObjectId = 5;  // a repeated id names the first record that carried it
    records[1].Link = "https://example.org/link:5";
    records[2].ObjectType = kObjectTypeArc;
    records[2].ObjectId = 7;
    records[2].StartObjectId = 5;
    records[2].StartConnection = 3;
    records[2].EndObjectId = -1;
    records[2].EndConnection = -2;
    records[2].Link = "link:999999999999";
    RemapPastedIds(records, 100);
    EXPECT_EQ(records[0].ObjectId, 100);
    EXPECT_EQ(records[1].ObjectId, 101);
    EXPECT_EQ(records[2].ObjectId, 102);
    EXPECT_EQ(records[0].Link, "link:102");
    EXPECT_EQ(records[1].Link, "https://example.org/link:5");
    EXPECT_EQ(records[2].StartObjectId, 100);
    EXPECT_EQ(records[2].StartConnection, 3);
    EXPECT_EQ(records[2].EndObjectId, -1);
    EXPECT_EQ(records[2].EndConnection, -2);
    EXPECT_EQ(records[2].Link, "");
}

}  // namespace
}  // namespace tessaro::frame
