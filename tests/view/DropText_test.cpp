// Addresses and texts other programs hand over: image addresses, percent-decoding, UTF-8.
#include <gtest/gtest.h>

#include "view/clipboard/DropText.h"
#include "view/clipboard/Drops.h"

namespace tessaro::test {
namespace {

// "あ" in UTF-8 and in CP932.
const std::string kAUtf8 = "\xE3\x81\x82";
const std::string kACp932 = "\x82\xA0";

TEST(PercentDecode, DecodesEscapesAndRefusesBrokenOnes) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "plain"},
        {"a%20b%2Fc", "a b/c"},
        {"a%2fb", "a/b"},                       // lower-case hex digits
        {"%E3%81%82.png", kACp932 + ".png"},    // UTF-8 Japanese becomes CP932
        {"%F0%9F%98%80x", " x"},                // a character CP932 lacks becomes a space
        {"%82%A0", kACp932},                    // CP932 bytes stay as they are
        {"abc%4", ""},                          // "%" and one character at the end
        {"abc%", ""},
        {"a%zzb", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PercentDecode(c.in), c.out) << c.in;
}

TEST(ImageTypeOfUrl, NamesTypesByEndingOrByAnEmbeddedAddress) {
    const struct {
        std::string in;
        std::string type;
        std::string address;  // after the call
    } cases[] = {
        {"http://x.org/a.JPG", "JPEG", "http://x.org/a.JPG"},
        {"http://x.org/a.jpeg", "JPEG", "http://x.org/a.jpeg"},
        {"http://x.org/a.tif", "TIFF", "http://x.org/a.tif"},
        {"http://x.org/a.png", "PNG", "http://x.org/a.png"},
        {"http://x.org/doc.PDF", "", "http://x.org/doc.PDF"},  // not an image
        {"http://x.org/page.html", "", "http://x.org/page.html"},
        // A query part after the ending hides it, unless an address precedes the ending.
        {"http://x.org/a.jpg?w=2", "JPEG", "http://x.org/a.jpg"},
        {"ftp-mirror/a.jpg?w=2", "", "ftp-mirror/a.jpg?w=2"},
        // A percent-encoded image address in the query: that address, decoded once.
        {"https://search.example/imgres?imgurl=https%3A%2F%2Fimg.example.org%2Fcat.png&w=300", "PNG",
         "https://img.example.org/cat.png"},
    };
    for (const auto& c : cases) {
        std::string address = c.in;
        EXPECT_EQ(ImageTypeOfUrl(address), c.type) << c.in;
        EXPECT_EQ(address, c.address) << c.in;
    }
}

TEST(Utf8ToShiftJis, ConvertsWithTheFullDecoder) {
    EXPECT_EQ(Utf8ToShiftJis("\xEF\xBB\xBF" + kAUtf8 + "b"), kACp932 + "b");  // mark dropped
    EXPECT_EQ(Utf8ToShiftJis("\xF0\x9F\x98\x80!"), " !");                     // four bytes: one space
    EXPECT_EQ(Utf8ToShiftJis("a\xFF" "b"), "a b");                             // malformed byte
    EXPECT_TRUE(LooksLikeUtf8("x" + kAUtf8));
    EXPECT_FALSE(LooksLikeUtf8(kACp932 + "x"));
}

TEST(ParseUriList, SplitsLocalFilesFromWebAddresses) {
    std::vector<std::string> files, urls;
    ParseUriList("# comment\r\nfile:///home/u/My%20Pictures/a.png\r\nfile://localhost/tmp/b.jpg\r\n"
                 "file://otherhost/c.png\r\nhttps://x.org/d.gif\r\nsmb://share/e.png\r\nfile:///bad%2",
                 files, urls);
    EXPECT_EQ(files, (std::vector<std::string>{"/home/u/My Pictures/a.png", "/tmp/b.jpg"}));
    EXPECT_EQ(urls, (std::vector<std::string>{"https://x.org/d.gif"}));
}

}  // namespace
}  // namespace tessaro::test
