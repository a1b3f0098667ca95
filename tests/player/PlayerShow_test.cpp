// The player's side: reading a show file (its own program file or one named), the player's own
// message texts, decoding the slides at the size the screen needs, and a show whose last picture
// is damaged playing its other slides.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ImageCodec.h"
#include "platform/Messages.h"
#include "player/PlayerMessages.h"
#include "player/PlayerShow.h"
#include "player/PlayerSlideSource.h"
#include "player/SlideDecoder.h"
#include "show/PortableShowFile.h"
#include "show/ShowFixtures.h"
#include "support/Fifo.h"
#include "support/PeakMemory.h"
#include "support/RecordingMessageSink.h"

namespace tessaro::player {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Jpeg(int w, int h, std::uint32_t argb) {
    Raster r;
    EXPECT_TRUE(MakeRaster(r, w, h, argb));
    std::vector<std::uint8_t> out;
    EXPECT_EQ(EncodeJpeg(r, 95, out), CodecStatus::Ok);
    return out;
}

// Colours after a JPEG round trip are within a few steps of what was encoded.
bool Near(ColorRef got, ColorRef want) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 6) return false;
    return true;
}

std::vector<std::uint8_t> ShowFile(const std::vector<std::vector<std::uint8_t>>& slides, std::size_t player = 64) {
    std::vector<std::uint8_t> file(player, 0x90);
    show::ShowFileHeader h;
    h.slideCount = static_cast<std::uint32_t>(slides.size());
    h.menuDisplay = 1;
    show::AppendShowHeader(file, h);
    for (const auto& s : slides) show::AppendShowSlide(file, 3, 0, s);
    const auto t = show::MakeShowTrailer(static_cast<std::uint32_t>(player));
    file.insert(file.end(), t.begin(), t.end());
    return file;
}

class PlayerShowTest : public ::testing::Test {
protected:
    void SetUp() override {
        UsePlayerMessages();
        dir_ = fs::temp_directory_path() / ("tessaro-player-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        SetMessageTextLookup(nullptr);
        fs::remove_all(dir_);
    }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const fs::path p = dir_ / name;
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }

    fs::path dir_;
    test::ScopedRecordingSink sink_;
};

TEST_F(PlayerShowTest, UnreadableOrShowlessFilesEndThePlayerWithThePlayersOwnTexts) {
    // The player's texts differ from the editor's for these ids.
    EXPECT_STREQ(PlayerMessageText(30003), "このファイルを単体で実行することはできません");
    EXPECT_STRNE(PlayerMessageText(30003), MessageText(30003));
    EXPECT_STREQ(PlayerMessageText(30001), "メモリの確保に失敗");
    EXPECT_STREQ(PlayerMessageText(30026), "ファイルのオープンに失敗");
    EXPECT_STREQ(PlayerMessageText(30028), "イメージの取得に失敗");
    EXPECT_EQ(PlayerMessageText(30056), nullptr);

    std::vector<std::uint8_t> damaged = ShowFile({Jpeg(8, 8, 0xFF112233)});
    damaged[64] = 0x7F;  // slide count far beyond 100
    // `roamshow FIFO`: refused at once, not waiting for a writer.
    test::ScopedFifo fifo((dir_ / "fifo.exe").string());
    ASSERT_TRUE(fifo.made);
    struct Case {
        std::string path;
        std::string text;
    };
    const Case cases[] = {
        // The player program as built, started alone: no show appended.
        {std::string(TESSARO_BINARY_DIR) + "/bin/roamshow", "このファイルを単体で実行することはできません"},
        {Write("player-alone", std::vector<std::uint8_t>(5000, 0x41)), "このファイルを単体で実行することはできません"},
        {Write("tiny", {1, 2, 3}), "このファイルを単体で実行することはできません"},
        {(dir_ / "missing").string(), (dir_ / "missing").string() + "\nファイルのオープンに失敗"},
        {dir_.string(), dir_.string() + "\nファイルのオープンに失敗"},
        {fifo.path, fifo.path + "\nファイルのオープンに失敗"},
        {Write("damaged", damaged), "イメージの取得に失敗"},
    };
    for (const Case& c : cases) {
        sink_.shown.clear();
        std::optional<PlayerShow> loaded;
        EXPECT_TRUE(test::ReturnsWithin(fifo.path, [&] { loaded = LoadPlayerShow(c.path); })) << c.path;
        EXPECT_FALSE(loaded.has_value()) << c.path;
        ASSERT_EQ(sink_.count(), 1u) << c.path;
        EXPECT_EQ(sink_.last().text, c.text);
    }
}

TEST_F(PlayerShowTest, ASparseGiantCostsNoMemoryBeforeItIsRefusedOrItsSlideIsShown) {
    // 3 GiB of nothing but a trailer pointing at byte 8. Zeros there say "no slides", and then
    // the block does not end after the header: damaged. With one slide record saying the rest
    // is its picture the table holds together, but the picture is more than a slide can be: it
    // plays black.
    constexpr std::uint64_t kSize = std::uint64_t{3} << 30;
    const auto make = [&](const std::string& name, std::uint32_t slides) {
        const std::string path = Write(name, {});
        fs::resize_file(path, kSize);
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        std::vector<std::uint8_t> header;
        show::ShowFileHeader h;
        h.slideCount = slides;
        show::AppendShowHeader(header, h);
        if (slides == 1) {
            const std::uint64_t picture = kSize - 8 - 8 - show::kShowHeaderSize - show::kShowSlideRecordSize;
            for (std::uint32_t v : {0u, 0u, static_cast<std::uint32_t>(picture)})
                for (int k = 3; k >= 0; --k) header.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
        }
        f.seekp(8);
        f.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
        const auto t = show::MakeShowTrailer(8);
        f.seekp(static_cast<std::streamoff>(kSize - 8));
        f.write(reinterpret_cast<const char*>(t.data()), 8);
        return path;
    };
    struct Case {
        std::string path;
        bool plays;
        std::string text;
    };
    const Case cases[] = {
        {make("empty.exe", 0), false, "イメージの取得に失敗"},
        {make("giant-slide.exe", 1), true, "このイメージタイプはセットできません"},
    };
    for (const Case& c : cases) {
        sink_.shown.clear();
        const long long grown = test::PeakMemoryGrowth([&] {
            if (LoadPlayerShow(c.path).has_value() != c.plays) _exit(1);
        });
        EXPECT_GE(grown, 0) << c.path;
        EXPECT_LT(grown, 64ll << 20) << c.path;
        const std::optional<PlayerShow> loaded = LoadPlayerShow(c.path);
        EXPECT_EQ(loaded.has_value(), c.plays) << c.path;
        ASSERT_EQ(sink_.count(), 1u) << c.path;
        EXPECT_EQ(sink_.last().text, c.text) << c.path;
        if (loaded) {
            std::vector<std::uint8_t> bytes;
            EXPECT_FALSE(ReadSlideBytes(*loaded, 0, bytes));
        }
    }
}

TEST_F(PlayerShowTest, ArgumentOrOwnFileAndTheTitleIsTheFileName) {
    char prog[] = "roamshow";
    char arg[] = "/tmp/talk.exe";
    char* only[] = {prog, nullptr};
    char* with[] = {prog, arg, nullptr};
    EXPECT_EQ(ShowFilePath(1, only), "/proc/self/exe");
    EXPECT_EQ(ShowFilePath(2, with), "/tmp/talk.exe");
    EXPECT_EQ(PlayerTitle("/tmp/talk.exe"), "talk");
    EXPECT_EQ(PlayerTitle("/a.b/show"), "show");
    // Our own file: this test program's name.
    EXPECT_EQ(PlayerTitle(kOwnProgramFile), "test_player_PlayerShow_test");
}

TEST_F(PlayerShowTest, ADamagedLastPictureShows30029OnceAndTheOtherSlidesPlay) {
    std::vector<std::uint8_t> broken = Jpeg(64, 48, 0xFF0000FF);
    // The header is whole (its size can be read) but the coded data break off after a few bytes.
    for (std::size_t i = 0; i + 1 < broken.size(); ++i)
        if (broken[i] == 0xFF && broken[i + 1] == 0xDA) {
            broken.resize(i + 20);
            break;
        }
    const std::string path =
        Write("show.exe", ShowFile({Jpeg(64, 48, 0xFFFF0000), Jpeg(64, 48, 0xFF00FF00), broken}));
    std::optional<PlayerShow> loaded = LoadPlayerShow(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(sink_.empty());
    ASSERT_EQ(loaded->SlideCount(), 3);
    // Nothing is decoded before a slide is shown.
    PlayerSlideSource source(*loaded);
    EXPECT_EQ(source.DecodeCount(), 0);

    show::test::RecordingHost host;
    show::ShowEngine engine(MakePlayerConfig(*loaded, 320, 240, 24), source, host);
    ASSERT_TRUE(engine.Start());
    auto settle = [&] { show::test::RunTransition(engine, host); };
    settle();
    EXPECT_TRUE(Near(engine.Frame().GetPixel(160, 120), 0x0000FF)) << std::hex << engine.Frame().GetPixel(160, 120);
    std::vector<ColorRef> seen;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3; ++i) {
            engine.OnKey(show::ShowKey::Right, false);
            settle();
            seen.push_back(engine.Frame().GetPixel(160, 120));
        }
        // Back to the first slide for a second round.
        for (int i = 0; i < 3; ++i) engine.OnKey(show::ShowKey::Left, false), settle();
    }
    // Green, the damaged slide (black), the end screen; and again.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_TRUE(Near(seen[0], 0x00FF00));
    EXPECT_EQ(seen[1], 0u);
    EXPECT_TRUE(Near(seen[3], 0x00FF00));
    EXPECT_EQ(seen[4], 0u);
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_EQ(sink_.last().text, "このイメージタイプはセットできません");
    EXPECT_EQ(host.ends, 0);
}

TEST_F(PlayerShowTest, APictureWhoseHeaderIsUnreadableIsReportedAtOnceAndPlaysBlack) {
    const std::string path = Write("show.exe", ShowFile({Jpeg(16, 16, 0xFFFF0000), {'n', 'o', 't', 'j', 'p', 'g'}}));
    std::optional<PlayerShow> loaded = LoadPlayerShow(path);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_EQ(sink_.last().text, "このイメージタイプはセットできません");
    PlayerSlideSource source(*loaded);
    show::test::RecordingHost host;
    show::ShowEngine engine(MakePlayerConfig(*loaded, 100, 100, 24), source, host);
    ASSERT_TRUE(engine.Start());
    engine.OnKey(show::ShowKey::Right, false);
    show::test::RunTransition(engine, host);
    EXPECT_EQ(engine.SlideIndex(), 1);
    EXPECT_EQ(sink_.count(), 1u);  // not again when it is shown
}

TEST(SlideDecoder, DecodesAtTheSmallestEighthThatCoversTheScreenAndRefusesBadData) {
    Raster r;
    ASSERT_TRUE(MakeRaster(r, 800, 400, 0xFF2040C0));
    std::vector<std::uint8_t> jpeg;
    ASSERT_EQ(EncodeJpeg(r, 90, jpeg), CodecStatus::Ok);
    int w = 0, h = 0;
    ASSERT_EQ(ProbeSlide(jpeg, w, h), SlideDecodeStatus::Ok);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 400);
    const struct {
        int minW, minH, wantW, wantH;
    } sizes[] = {{100, 50, 100, 50}, {101, 10, 200, 100}, {300, 300, 600, 300}, {701, 10, 800, 400}, {2000, 2000, 800, 400}, {1, 1, 100, 50}};
    for (const auto& s : sizes) {
        ImageSurface out;
        ASSERT_EQ(DecodeSlide(jpeg, s.minW, s.minH, out), SlideDecodeStatus::Ok);
        EXPECT_EQ(out.Width(), s.wantW) << s.minW;
        EXPECT_EQ(out.Height(), s.wantH) << s.minW;
        EXPECT_TRUE(Near(out.GetPixel(out.Width() / 2, out.Height() / 2), 0xC04020));
    }

    // Cut short, not a JPEG, or declaring more pixels than any slide may have.
    std::vector<std::uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2));
    std::vector<std::uint8_t> huge = jpeg;
    for (std::size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {  // the frame header: height, width
            huge[i + 5] = 0x40, huge[i + 6] = 0x00, huge[i + 7] = 0x40, huge[i + 8] = 0x00;  // 16384 x 16384
            break;
        }
    const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    ImageSurface out;
    EXPECT_EQ(DecodeSlide(cut, 10, 10, out), SlideDecodeStatus::Damaged);
    EXPECT_EQ(DecodeSlide(text, 10, 10, out), SlideDecodeStatus::NotJpeg);
    EXPECT_EQ(DecodeSlide(huge, 10, 10, out), SlideDecodeStatus::TooLarge);
    EXPECT_EQ(DecodeSlide({}, 10, 10, out), SlideDecodeStatus::NotJpeg);
    EXPECT_FALSE(out.IsValid());
}

}  // namespace
}  // namespace tessaro::player
