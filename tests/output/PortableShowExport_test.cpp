// The portable show export: the written file (the player's bytes, the settings, each page as a
// JPEG at 100 %, the trailer), the dialog's rules, and that a failed export leaves no file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "output/PortableShowExport.h"
#include "platform/ImageCodec.h"
#include "platform/ShiftJis.h"
#include "show/PortableShowFile.h"
#include "show/Transitions.h"
#include "support/RecordingMessageSink.h"
#include "view/ViewFixtures.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector instead of an exception, so a missing export
// shows up as a failed size or content check.
std::vector<std::uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream closes on return, so the bytes are on disk before
// the export reads or replaces the file.
void WriteAll(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Names only, sorted because directory_iterator promises no order. Comparing two lists therefore
// shows added or lost files, but not changed contents.
std::vector<std::string> FolderEntries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Gives each test its own folder holding a stand-alone player file, plus a three-page document
// whose pages differ in colour, time and transition, so that swapped or repeated slides are
// noticed.
class PortableShowExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart. Clearing the folder
        // first removes what an aborted run with the same id may have left, which would upset the
        // folder listings.
        dir_ = fs::temp_directory_path() / ("tessaro-export-test-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        player_ = dir_ / "roamshow";
        playerBytes_.resize(3000);
        // The product is cut to a byte, so entry 37 is 259 - 256 = 3. As 7 is odd, the pattern
        // repeats only after 256 bytes, and a copy that is shifted or cut short does not match.
        for (std::size_t i = 0; i < playerBytes_.size(); ++i) playerBytes_[i] = static_cast<std::uint8_t>(i * 7);
        WriteAll(player_, playerBytes_);

        doc_ = test::NewDocument(3);
        DocumentHeader& h = doc_->DocumentHeader;
        h.PageWidth = 200;
        h.PageHeight = 100;
        // Red sits in the low byte here: 0x0000FF is red, while the decoded pixels carry red in
        // bits 16 to 23.
        const std::int32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000};
        for (int page = 0; page < 3; ++page) {
            // The node is centred on (100, 50), the middle of the 200 x 100 page, which is the
            // pixel the JPEG check samples.
            test::AddNode(*doc_, page, 2, Point{100, 50}, Point{100, 50}, colours[page]);
            // The pages get 5, 6 and 7 seconds and transitions 0, 1 and 2.
            h.SlideTimes[static_cast<std::size_t>(page)] = 5 + page;
            h.SlideTransitions[static_cast<std::size_t>(page)] = page;
        }
        h.SlideshowSettings.MenuDisplay = 3;
        h.SlideshowSettings.Repeat = 1;
        h.SlideshowSettings.NoMagnify = 1;
        h.SlideshowSettings.AutoSwitch = 1;
        std::strcpy(h.SlideshowSettings.EndMessage.data(), "end@here");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    fs::path player_;
    std::vector<std::uint8_t> playerBytes_;
    std::unique_ptr<DocumentData> doc_;
    test::ScopedRecordingSink sink_;
};

TEST_F(PortableShowExportTest, WritesThePlayerTheSlidesAsJpegAndTheTrailer) {
    PageRenderer renderer(*doc_);
    // A copy, to show that exporting leaves the document's header unchanged.
    const DocumentHeader before = doc_->DocumentHeader;
    std::vector<std::pair<int, int>> progress;
    const fs::path dest = dir_ / "show.exe";
    ASSERT_TRUE(WritePortableShow(*doc_, renderer, player_.string(), dest.string(),
                                  [&](int pos, int range) { progress.emplace_back(pos, range); }));
    EXPECT_TRUE(sink_.empty());
    EXPECT_EQ(doc_->DocumentHeader, before);

    const std::vector<std::uint8_t> file = ReadAll(dest);
    // Must stop the test on failure: the comparison with the player and the step back of 8 bytes
    // below would otherwise run outside a short file.
    ASSERT_GT(file.size(), playerBytes_.size() + 8);
    EXPECT_TRUE(std::equal(playerBytes_.begin(), playerBytes_.end(), file.begin()));
    const std::vector<std::uint8_t> tail(file.end() - 8, file.end());
    // The last four bytes are the player's size, high byte first: 0x0BB8 = 11 * 256 + 184 = 3000.
    // That is also where the show block begins.
    EXPECT_EQ(tail, (std::vector<std::uint8_t>{0x05, 0x46, 0x27, 0xC0, 0x00, 0x00, 0x0B, 0xB8}));  // 3000

    show::ShowFileContents c;
    std::uint64_t offset = 0;
    ASSERT_EQ(show::ParseShowFile(file, c, offset), show::ShowFileStatus::Ok);
    EXPECT_EQ(offset, playerBytes_.size());
    // The block stores these two as the character '1' (0x31), not as the number 1.
    EXPECT_EQ(file[offset + 12], '1');
    EXPECT_EQ(file[offset + 13], '1');
    const show::ShowSettings s = c.Settings();
    EXPECT_EQ(s.menuDisplay, 3);
    EXPECT_EQ(s.repeat, 1);
    EXPECT_EQ(s.endMessage, "end@here");
    ASSERT_EQ(c.slides.size(), 3u);
    std::size_t sum = 0;
    const std::uint32_t want[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};  // red, green, blue pages
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(c.slides[i].seconds, 5 + i);
        EXPECT_EQ(c.slides[i].transition, i);
        // Every slide takes 12 bytes besides its JPEG data.
        sum += 12 + c.slides[i].length;
        DecodedImage img;
        // A slide's offset counts from the start of the show block, so the player's size has to be
        // added to find it in the file.
        ASSERT_EQ(DecodeImage(file.data() + offset + c.slides[i].offset, c.slides[i].length, img), CodecStatus::Ok);
        EXPECT_EQ(img.raster.width, 200);  // one pixel per page unit
        EXPECT_EQ(img.raster.height, 100);
        // Row 50, column 100 of a 200-pixel-wide image: index 10100, inside the coloured node.
        const std::uint32_t px = img.raster.argb[50 * 200 + 100];
        // JPEG is lossy even at 100 %, so each colour channel may be off by 3. The shifts leave
        // out alpha.
        for (int shift : {0, 8, 16}) EXPECT_NEAR((px >> shift) & 0xFF, (want[i] >> shift) & 0xFF, 3) << i;
    }
    // Accounts for every byte between the player and the 8-byte trailer: 111 fixed bytes, then 3 *
    // 12 = 36 and the three JPEGs. A gap or a stray byte would break the sum.
    EXPECT_EQ(file.size() - offset - 8, 111 + sum);

    // A step per page, one for the player, one for the block, and back to 0.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(0, 5));
    // The closing (0, 5) alone would not show that the progress ever reached its full range.
    EXPECT_NE(std::find(progress.begin(), progress.end(), std::make_pair(5, 5)), progress.end());
    // Nothing else was left beside it.
    EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"roamshow", "show.exe"}));
}

// A new show may be run by everyone the umask lets read it; a replaced file keeps its
// permissions and may be run by exactly those who may read it.
TEST_F(PortableShowExportTest, ANewShowFollowsTheUmaskAndAReplacedOneKeepsItsReaders) {
    PageRenderer renderer(*doc_);
    // New files get 0777 less the umask: 027 gives 0750. For a replaced file the umask plays no
    // part, and each read bit brings its execute bit: 0640 becomes 0750, and 0644 becomes 0755
    // even under 077.
    const struct {
        mode_t umask;
        int existing;  // -1: no file yet
        unsigned want;
    } cases[] = {
        {022, -1, 0755}, {077, -1, 0700}, {027, -1, 0750},
        {022, 0600, 0700}, {077, 0600, 0700}, {022, 0640, 0750}, {077, 0644, 0755}, {022, 0700, 0700},
    };
    // The umask belongs to the whole process, so the caller's value is kept and put back after the
    // loop.
    const mode_t saved = ::umask(022);
    for (const auto& c : cases) {
        const fs::path dest = dir_ / "modes.exe";
        // Without this, the file of the previous round would turn a "no file yet" case into a
        // replacement.
        fs::remove(dest);
        if (c.existing >= 0) {
            WriteAll(dest, {1, 2, 3});
            // chmod sets the mode exactly, whereas the mode of a newly created file is reduced by
            // the umask.
            ASSERT_EQ(::chmod(dest.c_str(), static_cast<mode_t>(c.existing)), 0);
        }
        ::umask(c.umask);
        // The result is held so that the umask is back at 022 before a failing ASSERT can leave
        // the test.
        const bool ok = WritePortableShow(*doc_, renderer, player_.string(), dest.string());
        ::umask(022);
        ASSERT_TRUE(ok);
        struct stat st {};
        ASSERT_EQ(::stat(dest.c_str(), &st), 0);
        // 07777 also covers the set-user, set-group and sticky bits, which must all be clear.
        EXPECT_EQ(st.st_mode & 07777, c.want) << std::oct << "umask " << c.umask << ", existing " << c.existing;
        // More than the three bytes written above, so the old file really was replaced.
        EXPECT_GT(st.st_size, 3);
    }
    ::umask(saved);
    EXPECT_TRUE(sink_.empty());
}

TEST_F(PortableShowExportTest, AOnePageShowHasOneRecordAndTheOffsetIsThePlayersSize) {
    // The other two pages stay in the document; the page count alone decides how many slides are
    // written.
    doc_->DocumentHeader.PageCount = 1;
    PageRenderer renderer(*doc_);
    const fs::path dest = dir_ / "one.exe";
    ASSERT_TRUE(WritePortableShow(*doc_, renderer, player_.string(), dest.string()));
    const std::vector<std::uint8_t> file = ReadAll(dest);
    show::ShowFileContents c;
    std::uint64_t offset = 0;
    ASSERT_EQ(show::ParseShowFile(file, c, offset), show::ShowFileStatus::Ok);
    EXPECT_EQ(c.header.slideCount, 1u);
    EXPECT_EQ(offset, fs::file_size(player_));
}

TEST_F(PortableShowExportTest, AFailedExportLeavesNoFileAndAnExistingOneAsItWas) {
    PageRenderer renderer(*doc_);
    struct Case {
        const char* what;
        fs::path player;
        fs::path dest;
        int message;
        std::string prefix;
    };
    const fs::path missingFolder = dir_ / "no-such-folder" / "show.exe";
    // Each row names the message expected and the text it must begin with. An empty prefix matches
    // any text, so the two folder rows check the message alone.
    const Case cases[] = {
        {"no player", dir_ / "gone", dir_ / "a.exe", 30173, "roamshow\n"},
        {"the player as destination", player_, player_, 30026, player_.string() + "\n"},
        {"a folder that does not exist", player_, missingFolder, 30026, ""},
        {"a folder as destination", player_, dir_, 30026, ""},
    };
    for (const Case& c : cases) {
        sink_.shown.clear();
        // Listing the folder before and after also catches a temporary file left behind, not just
        // the destination.
        const std::vector<std::string> before = FolderEntries(dir_);
        EXPECT_FALSE(WritePortableShow(*doc_, renderer, c.player.string(), c.dest.string())) << c.what;
        ASSERT_EQ(sink_.count(), 1u) << c.what;
        EXPECT_NE(sink_.last().text.find(MessageText(c.message)), std::string::npos) << c.what;
        // rfind from position 0 can match only at the start, which makes this a "starts with"
        // test.
        EXPECT_EQ(sink_.last().text.rfind(c.prefix, 0), 0u) << c.what;
        EXPECT_EQ(FolderEntries(dir_), before) << c.what;
    }
    // The listings compare names only, so the player that was offered as its own destination is
    // checked byte by byte.
    EXPECT_EQ(ReadAll(player_), playerBytes_);

    // A page that cannot be made (a page too large for any image): 30001, the old file stays.
    const fs::path dest = dir_ / "old.exe";
    WriteAll(dest, {1, 2, 3});
    // At one pixel per unit this asks for 1,048,576 pixels across, far beyond the 65,535 a JPEG
    // side can have.
    doc_->DocumentHeader.PageWidth = 1 << 20;
    sink_.shown.clear();
    EXPECT_FALSE(WritePortableShow(*doc_, renderer, player_.string(), dest.string()));
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_EQ(sink_.last().text, MessageText(30001));
    EXPECT_EQ(ReadAll(dest), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(PortableShowExportTest, TheDialogsRulesCheckTheNameAskBeforeReplacingAndRememberIt) {
    PageRenderer renderer(*doc_);
    auto profile = Profile::InMemory();
    // 0 accepts the name. The ending is compared without regard to case and must be the last one,
    // dot included, so "exe" and "a.exe.txt" are refused; an empty name has its own message.
    const std::pair<const char*, int> names[] = {
        {"", 30467}, {"a.exe", 0}, {"/x/SHOW.EXE", 0}, {"a.Exe", 0}, {"a.ex", 30468}, {"exe", 30468}, {"a.exe.txt", 30468},
    };
    for (const auto& [name, want] : names) EXPECT_EQ(CheckShowDestination(name), want) << name;

    // Refused names are not remembered; others are, even when the user then says No.
    EXPECT_FALSE(ExportPortableShow(*doc_, renderer, player_.string(), (dir_ / "a.ex").string(), *profile));
    EXPECT_EQ(sink_.last().text, MessageText(30468));
    EXPECT_EQ(profile->GetString("Last", "WritePath"), "");

    const fs::path dest = dir_ / "show.EXE";
    WriteAll(dest, {9});
    sink_.shown.clear();
    // Answers are queued before the call, because the export asks its question while it runs.
    sink_.Answer(IDNO);
    EXPECT_FALSE(ExportPortableShow(*doc_, renderer, player_.string(), dest.string(), *profile));
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_EQ(sink_.last().text, MessageText(30056));
    EXPECT_EQ(ReadAll(dest), (std::vector<std::uint8_t>{9}));
    // The path was stored although the answer was No and nothing was written.
    EXPECT_EQ(profile->GetString("Last", "WritePath"), dest.string());

    // Yes replaces it; Yes to "show the folder" opens the destination's folder.
    sink_.shown.clear();
    // The first Yes answers the question about replacing, the second the one about showing the
    // folder.
    sink_.Answer({IDYES, IDYES});
    // A lambda that captures nothing can still use a static variable. It is cleared because a
    // static keeps its value when the test is repeated in one process.
    static std::string shown;
    shown.clear();
    EXPECT_TRUE(ExportPortableShow(*doc_, renderer, player_.string(), dest.string(), *profile, {}, nullptr,
                                   [](const std::string& folder) {
                                       shown = folder;
                                       return true;
                                   }));
    ASSERT_EQ(sink_.count(), 2u);
    EXPECT_EQ(sink_.last().text, MessageText(30069));
    EXPECT_GT(fs::file_size(dest), playerBytes_.size());
    EXPECT_EQ(shown, dir_.string());
}

TEST(PortableShowExportText, SuggestedNamesSummaryAndSlideRows) {
    // Each row is the last destination, the document's path and the suggestion. An earlier .exe
    // wins but loses its folder; "typed name" gives way to the document's path, which keeps its
    // folder. Only the last extension is replaced (my.doc.tqn becomes my.doc.exe), and the dot in
    // "/d.x/" is not taken for one.
    const std::tuple<const char*, const char*, const char*> names[] = {
        {"/home/u/old.exe", "/d/doc.tqn", "old.exe"},
        {"/home/u/talk", "", "talk.exe"},
        {"", "/d/my.doc.tqn", "/d/my.doc.exe"},
        {"typed name", "/d.x/doc", "/d.x/doc.exe"},
        {"", "", ""},
    };
    for (const auto& [dest, docPath, want] : names) EXPECT_EQ(SuggestShowFileName(dest, docPath), want) << dest;

    auto doc = test::NewDocument(3);
    DocumentHeader& h = doc->DocumentHeader;
    SlideshowSettings& s = h.SlideshowSettings;
    // Menu 0 is never shown, 1 always, and 7 for the first 7 seconds. Repeat runs against its
    // name: 0 loops the show and 1 plays it once.
    const struct {
        int menu, repeat, noMagnify, autoSwitch;
        ShowExportSummary want;
    } cases[] = {
        {0, 0, 0, 0, {"3 枚", "メニューを表示しない", "連続に繰り返す", "拡大する", "しない", ""}},
        {1, 1, 1, 1, {"3 枚", "常に表示する", "1 回のみ", "拡大しない", "する", ""}},
        {7, 1, 0, 1, {"3 枚", "最初の 7 秒間", "1 回のみ", "拡大する", "する", ""}},
    };
    for (const auto& c : cases) {
        s.MenuDisplay = c.menu;
        s.Repeat = c.repeat;
        s.NoMagnify = c.noMagnify;
        s.AutoSwitch = c.autoSwitch;
        const ShowExportSummary got = SummarizeShowExport(h);
        // The end message is left out of this comparison and checked separately below.
        EXPECT_EQ(std::tie(got.slides, got.menu, got.repeat, got.magnify, got.autoSwitch),
                  std::tie(c.want.slides, c.want.menu, c.want.repeat, c.want.magnify, c.want.autoSwitch));
    }
    // The header holds the message in Shift-JIS and the summary returns it in UTF-8. The copy
    // takes one byte more than the text, for the closing zero.
    const std::string message = *sjis::FromUtf8("おわり@です");
    std::memcpy(s.EndMessage.data(), message.c_str(), message.size() + 1);
    EXPECT_EQ(SummarizeShowExport(h).endMessage, "おわり@です");

    // Totals run on from row to row: 5, then 5 + 65 = 70, and still 70 after a page of 0 seconds.
    h.SlideTimes[0] = 5;
    h.SlideTimes[1] = 65;
    h.SlideTimes[2] = 0;
    h.SlideTransitions[0] = 0;
    h.SlideTransitions[1] = 10;
    h.SlideTransitions[2] = 999;  // outside the table: no name
    const std::vector<ShowExportRow> rows = ShowExportRows(h);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].number, "1");
    EXPECT_EQ(rows[1].seconds, FormatSeconds(65));
    EXPECT_EQ(rows[1].total, FormatSeconds(70));
    EXPECT_EQ(rows[2].total, FormatSeconds(70));
    EXPECT_EQ(rows[1].transition, show::TransitionName(10));
    // The comparison above would also pass if both names were empty.
    EXPECT_FALSE(rows[1].transition.empty());
    EXPECT_EQ(rows[2].transition, "");
}

}  // namespace
}  // namespace tessaro
