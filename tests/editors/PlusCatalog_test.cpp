// The built-in catalogue: every entry's text and structure, a new document's library of 77
// definitions and its stream size, and the limits when the library fills up. With
// TESSARO_WRITE_DOCS set it draws docs/plus-catalogue.png, the sheet of all 77.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/DocumentStream.h"
#include "app/Utility.h"
#include "diagram/PlusObjectNode.h"
#include "editors/PlusBlocks.h"
#include "editors/PlusCatalog.h"
#include "editors/PlusLibrary.h"
#include "editors/PlusObjectFile.h"
#include "platform/Painter.h"
#include "platform/Profile.h"
#include "platform/ShiftJis.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

using ::testing::ElementsAreArray;

// Tests the built-in catalogue at three stages: the raw text of its entries, the definitions a
// document gets from them, and a library that runs full. The expected names stand by category and
// in entry order, 28 + 9 + 14 + 22 + 4 = 77, so a reordered entry fails as surely as a renamed
// one. Loading appends category after category in that order, which is why later tests can find a
// definition by its position. The last test draws the loaded definitions to an image and runs only
// on request.
const std::vector<std::vector<std::string>> kNames = {
    {"青色のリボン", "ピンクのリボン", "フィルム", "ギフトシール", "太陽", "高い山", "低い山", "ステンドグラス乱",
     "ステンドグラス角", "チェーン", "コイルリボン", "青色リボンの帯", "りんご", "危険縞模様", "立ち入り禁止", "札束",
     "虫眼鏡", "音符", "メロディー", "風船", "シャボン玉", "自動車", "自転車", "トランペット", "バイオリン", "太鼓",
     "赤ちょうちん", "金魚ねぶた"},
    {"赤色の炎", "バトル", "ハート1個", "ハート5個", "ハートリボン", "失恋ハート", "片思いハート", "友達", "握手"},
    {"緑色の蝶", "赤とんぼ", "カタツムリ", "ネコ", "ウマ", "ふくろう", "ツル", "青い鳥", "白鳥", "ヘビ", "カラス", "柴犬",
     "紅雀", "雁"},
    {"赤色のバラ", "赤色チューリップ", "赤色のダリア", "赤紫色の朝顔二つ", "紫色の朝顔", "桜枝付き", "桜の花びら", "ひまわり",
     "蔦紅葉", "緑色のツタ", "三つ葉クローバー", "四つ葉クローバー", "枯れ木", "広葉樹", "針葉樹", "松の木", "大きな木",
     "モミジ", "月桂樹", "すいか", "ぶどう", "枯れ葦"},
    {"HeavyInfantry", "LightInfantry", "BowInfantry", "Cavalry"},
};

// An empty text passes as well, so the entry test needs its length check beside this one. The
// plain range comparison is well defined for bytes above 127, where std::isdigit on a negative
// char is not.
bool AllDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TEST(PlusCatalogTest, EveryEntryIsAWellFormedBodyWithItsName) {
    for (int c = 0; c < kCatalogCategories; ++c) {
        std::vector<std::string> names;
        for (int j = 0; j < CatalogEntryCount(c); ++j) {
            const std::string_view e = CatalogEntry(c, j);
            SCOPED_TRACE(std::string(e.substr(0, 40)));
            char code[16];
            // The code is the category's letter and the entry number counted from 1 in two digits:
            // category 1, index 2 gives "C03". Letters do not follow the alphabet by category,
            // since category 0 uses "P".
            std::snprintf(code, sizeof code, "%c%02d", CatalogLetter(c), j + 1);
            EXPECT_EQ(e.substr(0, 3), code);
            names.push_back(CatalogDisplayName(e));
            const std::string_view body = e.substr(e.find(',') + 1);
            ASSERT_TRUE(AllDigits(body));
            const int n = ReadBodyNumber(body, 0, 3);
            // Point count a multiple of 3, all 30 fill digits and all 7 colours, nothing more.
            EXPECT_EQ(n % 3, 0);
            EXPECT_LE(n, 240);
            // Three count digits, six digits per point, then 30 fill digits and 7 colours of 9
            // digits, 30 + 63 = 93. With 21 points that is 3 + 126 + 93 = 222. Being fatal, this
            // check also keeps the indexed reads below inside the text.
            ASSERT_EQ(body.size(), 3u + 6u * static_cast<std::size_t>(n) + 93u);
            // Only the upper bound needs testing, because AllDigits has already ruled out
            // characters below '0'.
            for (int i = 0; i < 30; ++i) EXPECT_LE(body[3 + 6 * n + i], '7');
            // The 21 fields are the three components of seven colours, starting right after the
            // fill digits.
            for (int k = 0; k < 21; ++k) EXPECT_LE(ReadBodyNumber(body, 3 + 6 * n + 30 + 3 * k, 3), 255);
        }
        EXPECT_THAT(names, ElementsAreArray(kNames[static_cast<std::size_t>(c)]));
        EXPECT_EQ(CatalogTables[static_cast<std::size_t>(c)][CatalogEntryCount(c)][0], '\0');  // the end marker
    }
    // The first entry, as the catalogue has always begun.
    EXPECT_EQ(CatalogEntry(0, 0).substr(0, std::string_view("P01青色のリボン,099").size()), "P01青色のリボン,099");
    // These entries sit exactly at the 240-point limit, so the bound checked above is reached in
    // practice; lowering the limit would lose them.
    for (auto [c, j] : {std::pair{0, 14}, {0, 21}, {0, 24}, {2, 11}, {3, 7}, {3, 18}})
        EXPECT_EQ(ReadBodyNumber(CatalogEntry(c, j).substr(CatalogEntry(c, j).find(',') + 1), 0, 3), 240) << c << " " << j;
}

TEST(PlusCatalogTest, ANewDocumentHas77SoundDefinitionsAndStreamsThem) {
    SetAppProfile(Profile::InMemory());
    test::ScopedRecordingSink sink;
    auto doc = std::make_unique<DocumentData>();
    doc->ResetToNewDocument();
    LoadBuiltInPlusObjects(*doc);
    EXPECT_TRUE(sink.empty());
    ASSERT_EQ(doc->DocumentHeader.PlusObjectCount, 77);
    for (int i = 0; i < 77; ++i) {
        const PlusObjectDef& d = doc->PlusObjectDefArray[static_cast<std::size_t>(i)];
        EXPECT_EQ(CheckPlusObjectDef(d), "") << i;
        EXPECT_GT(d.PointCount, 0) << i;
        const int blocks = CountBlocks(std::span<const Point>(d.Points.data(), static_cast<std::size_t>(d.PointCount)));
        // Fill 0 means that a block has no colour, so a built-in block with it would lose its
        // filling.
        for (int b = 0; b < blocks; ++b) EXPECT_NE(d.BlockFill[static_cast<std::size_t>(b)], 0) << i << " block " << b;
    }
    EXPECT_EQ(doc->PlusObjectDefArray[76].NameString(), "Cavalry");
    // Category 0 takes places 0 to 27, so entry 2 of category 1 lands at 28 + 2 = 30. Names are
    // stored as Shift-JIS, hence the conversion before comparing.
    EXPECT_EQ(doc->PlusObjectDefArray[30].NameString(), *sjis::FromUtf8("ハート1個"));
    std::vector<std::uint8_t> stream;
    ASSERT_TRUE(WriteDocumentData(*doc, stream));
    // A new document streams 706 bytes besides its library, and a definition adds 2096: 77 x 2096
    // = 161392, plus 706 makes 162098.
    EXPECT_EQ(stream.size(), 706u + 77u * 2096u);
    EXPECT_EQ(stream.size(), 162098u);

    // Read back, the library is the same.
    auto again = std::make_unique<DocumentData>();
    ASSERT_TRUE(ReadDocumentData(stream, *again));
    for (int i = 0; i < 77; ++i) EXPECT_EQ(again->PlusObjectDefArray[static_cast<std::size_t>(i)], doc->PlusObjectDefArray[static_cast<std::size_t>(i)]);
}

TEST(PlusCatalogTest, CategoriesAddTwiceAndStopAtTheLimit) {
    SetAppProfile(Profile::InMemory());
    test::ScopedRecordingSink sink;
    auto doc = std::make_unique<DocumentData>();
    // The second pass appends the same four entries again: duplicates are neither merged nor
    // refused, and the copy of entry 0 lands at index 4.
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(AddCatalogEntry(*doc, 4, nullptr, j), 1);
    EXPECT_EQ(AddCatalogEntry(*doc, 4, nullptr, 4), 0);  // the end marker
    ASSERT_EQ(doc->DocumentHeader.PlusObjectCount, 8);
    EXPECT_EQ(doc->PlusObjectDefArray[4].NameString(), "HeavyInfantry");

    // A library of 95 takes five of a new document's entries, then says so once.
    auto full = std::make_unique<DocumentData>();
    // Setting the count alone is enough to make the library nearly full; the 95 slots keep their
    // default contents.
    full->DocumentHeader.PlusObjectCount = 95;
    LoadBuiltInPlusObjects(*full);
    EXPECT_EQ(full->DocumentHeader.PlusObjectCount, 100);
    // Loading ends at the first entry that does not fit, so the 72 entries left over do not bring
    // a message apiece. The single add further down is a new command and reports again.
    EXPECT_EQ(sink.count(), 1u);
    EXPECT_TRUE(sink.ShowedId(30104));
    EXPECT_EQ(AddCatalogEntry(*full, 0, nullptr, 0), 0);
    EXPECT_EQ(sink.count(), 2u);
}

TEST(PlusCatalogTest, TheSheetOfAll77) {
    if (std::getenv("TESSARO_WRITE_DOCS") == nullptr) GTEST_SKIP() << "TESSARO_WRITE_DOCS not set";
    SetAppProfile(Profile::InMemory());
    auto doc = std::make_unique<DocumentData>();
    LoadBuiltInPlusObjects(*doc);
    // 11 x 7 gives exactly 77 cells. Rows are 18 pixels taller than a cell to leave room for the
    // caption.
    const int cell = 150, cols = 11, rows = 7;
    ImageSurface sheet = ImageSurface::Create(cols * cell, rows * (cell + 18), PixelFormat::Rgb24);
    sheet.Fill(0xFFFFFF);
    Painter p(sheet);
    p.SetFont(MakeFontSpec("Meiryo UI", 8, false, false, false, 0, false));
    p.SetTextColor(MakeColorRef(0, 0, 123));
    for (int i = 0; i < doc->PlusObjectsInUse(); ++i) {
        const int x = (i % cols) * cell, y = (i / cols) * (cell + 18);
        const PlusObjectDef& d = doc->PlusObjectDefArray[static_cast<std::size_t>(i)];
        DrawPlusObjectPreview(p, d, {Point{x + 8, y + 8}, Point{x + cell - 8, y + 8}, Point{x + cell - 8, y + cell - 8},
                                     Point{x + 8, y + cell - 8}});
        // The caption runs from y + 144 to y + 164, below the preview that ends at y + 142 and
        // above the next row at y + 168.
        p.DrawTextInRect(PaintRect{x, y + cell - 6, x + cell, y + cell + 14},
                         std::to_string(i + 1) + " " + sjis::ToUtf8(d.NameString()), kDtCenter | kDtSingleLine);
    }
    // Pending drawing has to reach the surface before the PNG is written from it.
    p.Flush();
    ASSERT_TRUE(sheet.WritePng(std::string(TESSARO_SOURCE_DIR) + "/docs/plus-catalogue.png"));
}

}  // namespace
}  // namespace tessaro
