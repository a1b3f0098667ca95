// The portable show file's framing: what the writer lays down and what the reader accepts. The
// reader takes its bytes from a file anyone may hand the player, so every damaged framing must
// be refused before anything is indexed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "show/PortableShowFile.h"
#include "show/ShowFixtures.h"

namespace tessaro::show {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

void PutBe32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
    v[at] = static_cast<std::uint8_t>(x >> 24);
    v[at + 1] = static_cast<std::uint8_t>(x >> 16);
    v[at + 2] = static_cast<std::uint8_t>(x >> 8);
    v[at + 3] = static_cast<std::uint8_t>(x);
}

// A player of `playerSize` bytes followed by a show of the given slides and the trailer.
std::vector<std::uint8_t> MakeFile(std::size_t playerSize, const std::vector<std::vector<std::uint8_t>>& slides,
                                   const ShowFileHeader& header = {}) {
    std::vector<std::uint8_t> file(playerSize, 0x7F);
    ShowFileHeader h = header;
    h.slideCount = static_cast<std::uint32_t>(slides.size());
    AppendShowHeader(file, h);
    for (std::size_t i = 0; i < slides.size(); ++i)
        AppendShowSlide(file, static_cast<std::uint32_t>(i + 1), static_cast<std::uint32_t>(10 + i), slides[i]);
    const auto trailer = MakeShowTrailer(static_cast<std::uint32_t>(playerSize));
    file.insert(file.end(), trailer.begin(), trailer.end());
    return file;
}

TEST(PortableShowFile, WrittenFileHasTheTrailerAndTheBlockSizeAndReadsBack) {
    ShowFileHeader h;
    h.menuDisplay = 5;
    h.repeat = 1;
    h.noMagnify = true;
    h.autoSwitch = false;
    h.endMessage = EndMessageField("bye@now");
    const std::vector<std::vector<std::uint8_t>> slides = {Bytes("first"), Bytes("x"), Bytes("third slide")};
    const std::size_t player = 1000;
    const std::vector<std::uint8_t> file = MakeFile(player, slides, h);

    // Trailer: 05 46 27 C0 and the player's length, most significant byte first.
    const std::vector<std::uint8_t> tail(file.end() - 8, file.end());
    EXPECT_EQ(tail, (std::vector<std::uint8_t>{0x05, 0x46, 0x27, 0xC0, 0x00, 0x00, 0x03, 0xE8}));
    // The block is 111 + sum(12 + L).
    EXPECT_EQ(file.size() - player - 8, 111u + (12 + 5) + (12 + 1) + (12 + 11));
    // Flags are the characters '1' and '0'; the message is zero-filled after its text.
    EXPECT_EQ(file[player + 12], '1');
    EXPECT_EQ(file[player + 13], '0');
    EXPECT_EQ(std::memcmp(&file[player + 14], "bye@now", 7), 0);
    for (std::size_t i = 7; i < 97; ++i) EXPECT_EQ(file[player + 14 + i], 0) << i;

    ShowFileContents c;
    std::uint64_t offset = 0;
    ASSERT_EQ(ParseShowFile(file, c, offset), ShowFileStatus::Ok);
    EXPECT_EQ(offset, player);
    ASSERT_EQ(c.slides.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(c.slides[i].seconds, i + 1);
        EXPECT_EQ(c.slides[i].transition, 10 + i);
        const std::vector<std::uint8_t> jpeg(file.begin() + static_cast<long>(offset + c.slides[i].offset),
                                             file.begin() + static_cast<long>(offset + c.slides[i].offset + c.slides[i].length));
        EXPECT_EQ(jpeg, slides[i]);
    }
    const ShowSettings s = c.Settings();
    EXPECT_EQ(s.menuDisplay, 5);
    EXPECT_EQ(s.repeat, 1);
    EXPECT_EQ(s.noMagnify, 1);
    EXPECT_EQ(s.autoSwitch, 0);
    EXPECT_EQ(s.endMessage, "bye@now");
}

TEST(PortableShowFile, EndMessageFieldKeepsNinetySixBytesOnACharacterBoundary) {
    // 48 double-byte characters fill the field's 96 bytes; the terminator follows.
    const std::string full(96, '\x82');
    std::string sjis;
    for (int i = 0; i < 48; ++i) sjis += "\x82\xA0";
    auto field = EndMessageField(sjis);
    EXPECT_EQ(std::string(field.data(), 96), sjis);
    EXPECT_EQ(field[96], '\0');
    // One byte more than fits: the last character would be split, so it is left out whole.
    field = EndMessageField("a" + sjis);
    EXPECT_EQ(std::string(field.data()), "a" + sjis.substr(0, 94));
    // Text after a zero byte is not stored.
    field = EndMessageField(std::string("ab\0cd", 5));
    EXPECT_EQ(std::string(field.data(), 5), std::string("ab\0\0\0", 5));
}

TEST(PortableShowFile, FlagsNeedTheCharacterOneAndOnlyTheLowBitsOfTimesCount) {
    std::vector<std::uint8_t> file = MakeFile(8, {Bytes("j")});
    const std::size_t block = 8;
    PutBe32(file, block + 8, 7);            // repeat: only 1 means once
    file[block + 12] = 1;                   // not the character '1'
    file[block + 13] = 'Y';
    ShowFileContents c;
    std::uint64_t offset = 0;
    ASSERT_EQ(ParseShowFile(file, c, offset), ShowFileStatus::Ok);
    const ShowSettings s = c.Settings();
    EXPECT_EQ(s.repeat, 0);
    EXPECT_EQ(s.noMagnify, 0);
    EXPECT_EQ(s.autoSwitch, 0);
    // Only the low 16 bits of a slide's time and transition count.
    PutBe32(file, block + 111, 0x00050003u);
    PutBe32(file, block + 115, 0xFFFF0004u);
    ASSERT_EQ(ParseShowFile(file, c, offset), ShowFileStatus::Ok);
    EXPECT_EQ(c.slides[0].seconds, 3);
    EXPECT_EQ(c.slides[0].transition, 4);
}

// The player's corner menu by the stored menu display: 2..10 hide it after that many seconds,
// every other positive number keeps it, 0 (and what reads as a negative number) starts hidden.
TEST(PortableShowFile, TheStoredMenuDisplayDecidesHowLongThePlayersMenuShows) {
    const struct {
        std::uint32_t stored;
        bool shown;
        int hideAfterMs;  // 0: no hiding timer
    } cases[] = {{0, false, 0}, {1, true, 0}, {2, true, 2000}, {10, true, 10000},
                 {11, true, 0}, {15, true, 0}, {65535, true, 0}, {0xFFFFFFFFu, false, 0}};
    for (const auto& k : cases) {
        std::vector<std::uint8_t> file = MakeFile(8, {Bytes("j")});
        PutBe32(file, 8 + 4, k.stored);
        ShowFileContents contents;
        std::uint64_t offset = 0;
        ASSERT_EQ(ParseShowFile(file, contents, offset), ShowFileStatus::Ok);
        test::PlainSlides slides(1);
        test::RecordingHost host;
        ShowConfig config = test::SmallScreen();
        config.flavor = ShowFlavor::Player;
        config.settings = contents.Settings();
        ShowEngine engine(config, slides, host);
        ASSERT_TRUE(engine.Start());
        EXPECT_EQ(engine.MenuVisible(), k.shown) << k.stored;
        EXPECT_EQ(host.HasTimer(kTimerMenu) ? host.timers.at(kTimerMenu) : 0, k.hideAfterMs) << k.stored;
    }
}

TEST(PortableShowFile, DamagedFramingsAreRefusedWithoutTouchingTheResult) {
    const std::vector<std::uint8_t> good = MakeFile(16, {Bytes("aaaa"), Bytes("bb")});
    const std::size_t block = 16;
    const std::size_t size = good.size();
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        ShowFileStatus want;
    };
    const Case cases[] = {
        {"no magic", [](auto& f) { f[f.size() - 8] = 0x06; }, ShowFileStatus::NoShow},
        {"shorter than a trailer", [](auto& f) { f.resize(7); }, ShowFileStatus::NoShow},
        {"magic only, no room for a block",
         [](auto& f) {
             f.assign({0x05, 0x46, 0x27, 0xC0, 0, 0, 0, 0});
         },
         ShowFileStatus::Damaged},
        {"offset before byte 8", [&](auto& f) { PutBe32(f, f.size() - 4, 7); }, ShowFileStatus::Damaged},
        {"offset leaves no room for the header",
         [&](auto& f) { PutBe32(f, f.size() - 4, static_cast<std::uint32_t>(f.size() - 8 - 110)); },
         ShowFileStatus::Damaged},
        {"offset past the end", [&](auto& f) { PutBe32(f, f.size() - 4, 0xFFFFFFF0u); }, ShowFileStatus::Damaged},
        {"101 slides", [&](auto& f) { PutBe32(f, block, 101); }, ShowFileStatus::Damaged},
        {"slide count far too large", [&](auto& f) { PutBe32(f, block, 0xFFFFFFFFu); }, ShowFileStatus::Damaged},
        {"fewer slides than records", [&](auto& f) { PutBe32(f, block, 1); }, ShowFileStatus::Damaged},
        {"more slides than records", [&](auto& f) { PutBe32(f, block, 3); }, ShowFileStatus::Damaged},
        {"zero length", [&](auto& f) { PutBe32(f, block + 111 + 8, 0); }, ShowFileStatus::Damaged},
        {"length past the block", [&](auto& f) { PutBe32(f, block + 111 + 8, 5); }, ShowFileStatus::Damaged},
        {"length that wraps 32 bits", [&](auto& f) { PutBe32(f, block + 111 + 8, 0xFFFFFFFEu); },
         ShowFileStatus::Damaged},
        {"bytes between the last slide and the trailer",
         [&](auto& f) { f.insert(f.end() - 8, 0x00); }, ShowFileStatus::Damaged},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> file = good;
        c.damage(file);
        ShowFileContents out;
        out.slides.resize(9);
        std::uint64_t offset = 1234;
        EXPECT_EQ(ParseShowFile(file, out, offset), c.want) << c.what;
        EXPECT_EQ(out.slides.size(), 9u) << c.what;
        EXPECT_EQ(offset, 1234u) << c.what;
    }
    // The untouched file still reads, and the smallest show (no slides) does too.
    ShowFileContents out;
    std::uint64_t offset = 0;
    EXPECT_EQ(ParseShowFile(good, out, offset), ShowFileStatus::Ok);
    EXPECT_EQ(size, good.size());
    const std::vector<std::uint8_t> empty = MakeFile(8, {});
    EXPECT_EQ(empty.size(), 8u + 111 + 8);
    ASSERT_EQ(ParseShowFile(empty, out, offset), ShowFileStatus::Ok);
    EXPECT_TRUE(out.slides.empty());
}

TEST(PortableShowFile, AHundredSlidesAreTheMost) {
    std::vector<std::vector<std::uint8_t>> slides(100, Bytes("z"));
    ShowFileContents out;
    std::uint64_t offset = 0;
    EXPECT_EQ(ParseShowFile(MakeFile(8, slides), out, offset), ShowFileStatus::Ok);
    EXPECT_EQ(out.slides.size(), 100u);
}

}  // namespace
}  // namespace tessaro::show
