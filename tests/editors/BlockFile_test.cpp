// Block files: the written text, the round trip through the editor, and every refusal of the
// reader, which leaves the shape as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "editors/BlockFile.h"
#include "editors/ObjectEditor.h"
#include "platform/Profile.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

// Exports and imports run against real files in a scratch folder, with an in-memory profile and a
// recording sink in place of message boxes. A block travels as text: a three-digit point count,
// then three digits each for x and y per point, its start repeated three times at the end to close
// it. Opening the editor gives one block of six points, on which the later counts rest. Answers
// are queued in the sink before the call that asks, and it is cleared where a check must see only
// new messages.
class BlockFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetAppProfile(Profile::InMemory());
        // The process id keeps test programs running at the same time out of each other's folder,
        // which TearDown deletes whole.
        dir_ = std::filesystem::temp_directory_path() / ("tessaro-block-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        ed.Open();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before the path is handed to the reader.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path dir_;
    ObjectEditor ed;
    test::ScopedRecordingSink sink;
};

TEST_F(BlockFileTest, TheMinimalStockBlockIs39DigitsAndComesBackIdentical) {
    ed.AddStockBlock(StockBlock::Minimal);
    ed.SelectedBlock = 1;
    const std::string path = (dir_ / "minimal.block").string();
    sink.Answer(IDNO);  // do not show the folder
    ASSERT_TRUE(ExportBlockFile(ed, path));
    EXPECT_TRUE(sink.ShowedId(30069));
    // 006 counts six points, so 3 + 6 * 6 = 39 digits: (200,100), (300,200), (100,200), then the
    // start three times.
    EXPECT_EQ(Read(path), "006200100300200100200200100200100200100");

    const int before = ed.PointCount;
    EXPECT_EQ(ImportBlockFile(ed, path), 6);
    EXPECT_EQ(ed.CountBlocks(), 3);
    EXPECT_EQ(ed.GetBlockPoints(2), ed.GetBlockPoints(1));
    // The imported points begin at index `before`, so the current point is the second of them, not
    // the first.
    EXPECT_EQ(ed.CurrentPoint, before + 1);
    EXPECT_EQ(ed.UndoCount(), 2);  // the stock block and the import

    // Overwriting asks first; No leaves the file alone.
    ed.SelectedBlock = 0;
    sink.Answer(IDNO);
    EXPECT_FALSE(ExportBlockFile(ed, path));
    EXPECT_TRUE(sink.ShowedId(30056));
    EXPECT_EQ(Read(path), "006200100300200100200200100200100200100");
    // Without a selected block nothing is written.
    ed.SelectedBlock = -1;
    EXPECT_FALSE(ExportBlockFile(ed, (dir_ / "none.block").string()));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "none.block"));
}

TEST_F(BlockFileTest, ExportHoldsCoordinatesToTheGridAndToleratesLineEndsOnImport) {
    ed.SelectedBlock = 0;
    ed.Points[1] = {-20, 1200};  // turned beyond the grid
    ASSERT_TRUE(ExportBlockFile(ed, (dir_ / "edge.block").string()));
    const std::string text = Read((dir_ / "edge.block").string());
    // Offset 9 skips the count and point 0, leaving point 1: -20 is written as 000 and 1200 as
    // 999, since three digits hold only 0 to 999.
    EXPECT_EQ(text.substr(9, 6), "000999");
    // A UTF-8 byte order mark in front and a line end behind are not counted as digits or length.
    const auto pts = ParseBlockFile("\xEF\xBB\xBF" + text + "\r\n");
    ASSERT_TRUE(pts);
    EXPECT_EQ((*pts)[1], (Point{0, 999}));
}

TEST_F(BlockFileTest, DamagedFilesAreRefusedWithTheReasonAndChangeNothing) {
    const std::string good = "006200100300200100200200100200100200100";
    struct Case {
        const char* name;
        std::string bytes;
        int reason;
    } cases[] = {
        {"empty", "", kBlockFileNotDigits},
        {"count only", "006", kBlockFileLength},
        {"short", good.substr(0, 30), kBlockFileLength},
        {"long", good + "100100", kBlockFileLength},
        {"letters", "006200100300200100200200100200100200x00", kBlockFileNotDigits},
        {"negative count", "-06200100300200100200200100200100200100", kBlockFileNotDigits},
        {"count zero", "000", kBlockFilePointCount},
        {"count over 240", "999" + std::string(6 * 999, '1'), kBlockFileTooLarge},
        {"count over 240, small", "241" + std::string(6 * 241, '1'), kBlockFilePointCount},
        {"not closed", "006200100300200100200200100200100200101", kBlockFileOpenBlock},
        {"points after the last block", "009200100300200100200200100200100200100200100200100200100", kBlockFileOpenBlock},
        {"too large", std::string(5000, '0'), kBlockFileTooLarge},
    };
    // The order of the checks decides the reason. 999 points make 5997 characters, refused for
    // size before the count matters, while 241 points make 1449, which pass the size check and
    // fail on the count. "000" has the right length for zero points, so only the count refuses it.
    // Nine points close a block after six, and the three left over form no block of their own.
    for (const Case& c : cases) {
        sink.Clear();
        const auto before = ed.Points;
        const int count = ed.PointCount;
        EXPECT_EQ(ImportBlockFile(ed, Write("bad.block", c.bytes)), 0) << c.name;
        // The reason in the user's language, from the message table, before 30045.
        ASSERT_EQ(sink.shown.size(), 1u) << c.name;
        EXPECT_EQ(sink.last().text, std::string("[") + MessageText(c.reason) + "]\n" + MessageText(30045)) << c.name;
        EXPECT_EQ(ed.PointCount, count) << c.name;
        EXPECT_EQ(ed.Points, before) << c.name;
        EXPECT_EQ(ed.CurrentPoint, 0) << c.name;
        EXPECT_EQ(ed.UndoCount(), 0) << c.name;
    }
    for (int reason : {kBlockFileTooLarge, kBlockFileNotDigits, kBlockFilePointCount, kBlockFileLength, kBlockFileOpenBlock}) {
        const std::string text = MessageText(reason);
        // Latin letters would betray a reason left in English instead of the translated text.
        EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }))
            << text;
    }
    EXPECT_EQ(ImportBlockFile(ed, (dir_ / "missing.block").string()), 0);
    EXPECT_TRUE(sink.ShowedId(30026));
}

TEST_F(BlockFileTest, BlocksThatDoNotFitAreRefusedWithTheirLimit) {
    // 240 points: the shape holds 6, the file 237 would pass it.
    std::string big = "237";
    std::vector<Point> block{{100, 100}};
    // Each pass adds a segment back to the start. The start stands alone between segments, so the
    // block does not close early; only the last segment's end and the two extra points make three
    // in a row: 1 + 78 * 3 + 2 = 237.
    for (int s = 0; s < 78; ++s) block.insert(block.end(), {{200 + s, 100}, {300, 200 + s}, {100, 100}});
    block.insert(block.end(), {{100, 100}, {100, 100}});
    ASSERT_EQ(block.size(), 237u);
    big = FormatBlockFile(block);
    EXPECT_EQ(ImportBlockFile(ed, Write("big.block", big)), 0);
    EXPECT_TRUE(sink.ShowedId(30073));
    // 6 points in the shape plus 237 in the file give the 243 reported.
    EXPECT_EQ(sink.last().text.rfind("243 >= 240(max)\n", 0), 0u);

    // A file of several blocks that would pass 30 blocks.
    std::vector<Point> thirty;
    for (int b = 0; b < 30; ++b)
        thirty.insert(thirty.end(), {{b, 5}, {b + 1, 6}, {b, 7}, {b, 5}, {b, 5}, {b, 5}});
    // 6 + 180 points stay below 240, so it is the block count, 1 + 30 = 31, that refuses this
    // file.
    sink.Clear();
    EXPECT_EQ(ImportBlockFile(ed, Write("thirty.block", FormatBlockFile(thirty))), 0);
    EXPECT_TRUE(sink.ShowedId(30326));
    EXPECT_EQ(ed.CountBlocks(), 1);
    // At 30 blocks the command is refused before any file is read.
    while (ed.CountBlocks() < 30) ed.AddStockBlock(StockBlock::Minimal);
    sink.Clear();
    // The missing file shows the order: had the reader been tried first, 30026 would have
    // appeared.
    EXPECT_EQ(ImportBlockFile(ed, (dir_ / "missing.block").string()), 0);
    EXPECT_TRUE(sink.ShowedId(30326));
    EXPECT_FALSE(sink.ShowedId(30026));
}

}  // namespace
}  // namespace tessaro
