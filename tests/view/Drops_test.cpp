// Files, pictures and links dropped on the canvas, and images downloaded from a local server.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/DocumentStream.h"
#include "app/PictureServices.h"
#include "support/LocalHttpServer.h"
#include "view/FakeInPlaceEditor.h"
#include "view/MouseFixture.h"
#include "view/ObjectTextEditing.h"
#include "view/TableEditing.h"
#include "view/insertion/ObjectInsertion.h"
#include "view/clipboard/Drops.h"

namespace tessaro::test {
namespace {

// Encodes a w by h raster of one colour as PNG bytes. The checks are EXPECT because ASSERT cannot
// be used in a function that returns a value, so after a failure the caller still gets whatever is
// in out.
std::vector<std::uint8_t> Png(int w, int h, std::uint32_t argb = 0xFF336699u) {
    Raster r;
    EXPECT_TRUE(MakeRaster(r, w, h, argb));
    std::vector<std::uint8_t> out;
    EXPECT_EQ(EncodeImage(r, ImageFormat::Png, out), CodecStatus::Ok);
    return out;
}

// Serialises the whole document, so that comparing two results byte for byte also catches changes
// in fields a test does not name.
std::vector<std::uint8_t> StreamOf(const DocumentData& doc) {
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(WriteDocumentData(doc, out));
    return out;
}

class DropsTest : public MouseFixture {
protected:
    // Writes the bytes unchanged into the fixture's folder and returns the full path. The stream
    // is a temporary that closes at the end of its statement, so the file is complete before a
    // test drops it.
    std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

TEST_F(DropsTest, DownloadsAnImageAndRefusesWhatIsNoImage) {
    const std::vector<std::uint8_t> png = Png(30, 20);
    const std::string page = "<html>not found</html>";
    using Server = LocalHttpServer;
    Server server({
        {"/a.png", Server::Whole(Server::Ok(png))},
        {"/missing.png", Server::Whole("HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n" + page)},
        {"/page.png", Server::Whole("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + page)},
        {"/big.png", Server::Whole(Server::Ok(Png(200, 200, 0xFF102030u)))},
        {"/to-file.png", Server::Whole("HTTP/1.0 302 Found\r\nLocation: file:///etc/passwd\r\n\r\n")},
        {"/to-a.png", Server::Whole("HTTP/1.0 302 Found\r\nLocation: /a.png\r\n\r\n")},
    });
    DropLimits limits;
    // Ten bytes above the small PNG: /a.png fits, while the 200 x 200 picture is expected to run
    // over the limit.
    limits.download.maxBytes = png.size() + 10;
    limits.download.totalTimeoutSeconds = 10;

    ASSERT_TRUE(InsertImageFromUrl(Core(), server.Url("/a.png"), "PNG", {400, 300}, limits));
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(GetPictureSizePixels(Object(0).Picture).width, 30);
    EXPECT_EQ(Object(0).Centre, (Point{400, 300}));
    EXPECT_EQ(Object(0).Link, server.Url("/a.png"));
    // Takes the first picture out again, so the refusals below can be checked against an empty
    // document.
    ASSERT_TRUE(Core().UndoRedo(true));  // the insertion is one undo step
    EXPECT_EQ(Count(), 0);

    // Four different reasons for refusal: an error status, a page served with status 200 under an
    // image name, too many bytes, and a redirect that leaves http for a local file. All end in the
    // same message, so the sink is emptied each time to keep an earlier one from satisfying the
    // check.
    for (const char* path : {"/missing.png", "/page.png", "/big.png", "/to-file.png"}) {
        sink_.Clear();
        EXPECT_FALSE(InsertImageFromUrl(Core(), server.Url(path), "PNG", {400, 300}, limits)) << path;
        EXPECT_TRUE(sink_.ShowedId(kMsgDownloadFailed)) << path;
    }
    // A file address is refused when it is passed in directly too, not just when a redirect leads
    // to it. The count after it covers this call and the four before it.
    EXPECT_FALSE(InsertImageFromUrl(Core(), "file:///etc/passwd", "PNG", {400, 300}, limits));
    EXPECT_EQ(Count(), 0);

    // A redirect within http is followed.
    EXPECT_TRUE(InsertImageFromUrl(Core(), server.Url("/to-a.png"), "PNG", {400, 300}, limits));
    EXPECT_EQ(Count(), 1);
    // Nothing downloaded is left behind in the private folder.
    for (const auto& entry : std::filesystem::directory_iterator(GetAppTempFolder()))
        EXPECT_EQ(entry.path().filename().string().rfind("download", 0), std::string::npos) << entry.path();
}

TEST_F(DropsTest, ADownloadRequestedByADropGoesInWhenItEndsAndNotWhenCancelled) {
    // Which drops ask for a download: a web address naming an image, also inside another one.
    const struct {
        const char* url;
        const char* wantUrl;  // null: no download
        const char* type;
    } drops[] = {
        {"https://example.org/a/photo.JPG", "https://example.org/a/photo.JPG", "JPEG"},
        {"https://example.org/view?img=http%3A%2F%2Fimg.example.org%2Fb.png&w=64", "http://img.example.org/b.png", "PNG"},
        {"file:///home/user/c.png", nullptr, ""},
        {"https://example.org/page.html", nullptr, ""},
        {"", nullptr, ""},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(d.url);
        DropData drop;
        drop.url = d.url;
        drop.point = {120, 80};
        const auto request = ImageDownloadOf(drop);
        // Once this holds, a request exists exactly when wantUrl is set, so the comparisons after
        // the continue never see a null wantUrl.
        ASSERT_EQ(request.has_value(), d.wantUrl != nullptr);
        if (!request) continue;
        EXPECT_EQ(request->url, d.wantUrl);
        EXPECT_EQ(request->type, d.type);
        EXPECT_EQ(request->point, (Point{120, 80}));
    }

    const std::vector<std::uint8_t> png = Png(24, 16);
    using Server = LocalHttpServer;
    Server server({
        {"/good.png", Server::Whole(Server::Ok(png))},
        {"/crawl.png", Server::Trickle(Server::Ok(png), 5, 500)},
        {"/stall.png", Server::Stall()},
    });
    DownloadLimits limits;
    // Together these give up on a transfer that stays under 1024 bytes per second for one second,
    // which lets the trickled reply fail quickly.
    limits.lowSpeedBytesPerSecond = 1024;
    limits.lowSpeedSeconds = 1;
    // Polls until the download has ended and only then takes its result. The loop has no deadline
    // of its own, so the limits passed to the download must be able to end it.
    const auto finish = [](UrlDownload& download) {
        while (!download.Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return download.TakeResult();
    };
    // One snapshot serves both failing cases below, since neither may change the document.
    const std::vector<std::uint8_t> before = StreamOf(Doc());

    // Cancelled while the server says nothing: no message, the document as it was.
    {
        const ImageDownloadRequest request{server.Url("/stall.png"), "PNG", {200, 150}};
        UrlDownload download(request.url, limits);
        while (server.Requests() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Cancelling only after the server has counted a request makes sure a running download is
        // stopped, not one that has yet to connect.
        download.Cancel();
        EXPECT_FALSE(InsertDownloadedImage(Core(), request, download.TakeResult()));
        // Cancelling is silent, unlike the slow server below, which has to report its failure.
        EXPECT_TRUE(sink_.empty());
        EXPECT_EQ(StreamOf(Doc()), before);
    }
    // A server too slow to wait for: 30076, nothing inserted.
    {
        const ImageDownloadRequest request{server.Url("/crawl.png"), "PNG", {200, 150}};
        UrlDownload download(request.url, limits);
        const DownloadResult got = finish(download);
        EXPECT_EQ(got.status, DownloadStatus::TooSlow);
        EXPECT_FALSE(InsertDownloadedImage(Core(), request, got));
        EXPECT_TRUE(sink_.ShowedId(kMsgDownloadFailed));
        EXPECT_EQ(StreamOf(Doc()), before);
    }
    // A good one goes in at the drop's point, linked to its address, as one undo step.
    {
        const ImageDownloadRequest request{server.Url("/good.png"), "PNG", {200, 150}};
        UrlDownload download(request.url, limits);
        // The request supplies the point and the link, the download result only the picture, so
        // both have to come from the same address.
        ASSERT_TRUE(InsertDownloadedImage(Core(), request, finish(download)));
        ASSERT_EQ(Count(), 1);
        EXPECT_EQ(GetPictureSizePixels(Object(0).Picture).width, 24);
        EXPECT_EQ(Object(0).Centre, (Point{200, 150}));
        EXPECT_EQ(Object(0).Link, request.url);
        ASSERT_TRUE(Core().UndoRedo(true));
        EXPECT_EQ(Count(), 0);
    }
}

// Sizes are rounded up to whole units of 1024 bytes: 1 byte shows as 1 KB, and 5000 bytes, about
// 4.88 units, as 5 KB. The total is left out when the announced size is 0 or smaller than what has
// arrived.
TEST(DownloadProgressText, KilobytesReceivedAndAnnounced) {
    EXPECT_EQ(DownloadProgressText(0, 0), "0 KB");
    EXPECT_EQ(DownloadProgressText(1, 0), "1 KB");
    EXPECT_EQ(DownloadProgressText(12 * 1024, 340 * 1024), "12 KB / 340 KB");
    // A server that sends more than it announced is shown what it sent.
    EXPECT_EQ(DownloadProgressText(5000, 1000), "5 KB");
}

TEST_F(DropsTest, DroppedFilesBecomeImageNodesOrReplaceThePictureTheyLandOn) {
    const std::string a = WriteFile("a.png", Png(20, 10));
    const std::string b = WriteFile("b.PNG", Png(24, 12));
    const std::string c = WriteFile("c.png", Png(28, 14));
    const std::string text = WriteFile("notes.txt", {'h', 'i'});
    const std::string pdf = WriteFile("doc.pdf", {'%', 'P', 'D', 'F'});

    // A text, a PDF and a folder are passed over without being counted, and the result is the
    // number of files used.
    EXPECT_EQ(DropFiles(Core(), {text, pdf, dir_.string()}, {100, 100}), 0);
    EXPECT_EQ(Count(), 0);

    // The upper-case ending of b.PNG is accepted like the others. Only the first file takes the
    // drop point; the second is expected at the centre of the visible area.
    EXPECT_EQ(DropFiles(Core(), {a, b, c}, {100, 100}), 3);
    ASSERT_EQ(Count(), 3);
    EXPECT_EQ(Object(0).Centre, (Point{100, 100}));
    EXPECT_EQ(Object(1).Centre, Core().GetVisibleCentre());
    EXPECT_EQ(Object(2).Link, "file://" + c);
    ASSERT_TRUE(Core().UndoRedo(true));  // each file its own undo step
    EXPECT_EQ(Count(), 2);

    // Onto image node 0: asked first; No changes nothing, Yes replaces and keeps the size.
    Settle();
    // A copy, not a reference, so it keeps the old picture and size while the node itself changes.
    const ObjectRecord before = Object(0);
    sink_.Answer(IDNO);
    EXPECT_EQ(DropFiles(Core(), {c}, {100, 100}), 0);
    EXPECT_TRUE(sink_.ShowedId(kMsgReplacePicture));
    EXPECT_EQ(Object(0).Picture, before.Picture);
    sink_.Answer(IDYES);
    // Of several files dropped on a picture only the first is used: c replaces it, a is ignored,
    // the result is 1 and no node is added. The width of 28 pixels below identifies c.
    EXPECT_EQ(DropFiles(Core(), {c, a}, {100, 100}), 1);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(GetPictureSizePixels(Object(0).Picture).width, 28);
    EXPECT_EQ(Object(0).HalfSize, before.HalfSize);
    EXPECT_EQ(Object(0).Link, "file://" + c);
    EXPECT_EQ(Header().FocusedObject, 0);

    // A damaged file leaves the node its picture.
    const std::string broken = WriteFile("broken.png", {0x89, 'P', 'N', 'G'});
    const PicturePtr kept = Object(0).Picture;
    // Answering Yes makes sure the old picture is kept because the file cannot be decoded, not
    // because the question was declined.
    sink_.Answer(IDYES);
    EXPECT_EQ(DropFiles(Core(), {broken}, {100, 100}), 0);
    EXPECT_EQ(Object(0).Picture, kept);
}

TEST_F(DropsTest, DroppedTextBecomesBoxesOrALinkWithoutTouchingTheClipboard) {
    const int node = AddNode({300, 300});
    DropData onNode;
    onNode.point = {300, 300};
    // Text that is a web address becomes the link of the node under the drop point, so no box is
    // added and the count stays at 1.
    onNode.text = "https://example.org/page";
    ASSERT_TRUE(HandleDrop(Core(), onNode));
    EXPECT_EQ(Object(node).Link, "https://example.org/page");
    EXPECT_EQ(Count(), 1);

    DropData onCanvas;
    onCanvas.point = {600, 500};
    // The drop brings UTF-8, but the document stores CP932: the three bytes E3 81 82 arrive in the
    // new box as 82 A0.
    onCanvas.text = "\xE3\x81\x82";
    ASSERT_TRUE(HandleDrop(Core(), onCanvas));
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Object(1).Text, "\x82\xA0");
    EXPECT_EQ(Object(1).Centre, (Point{600, 500}));

    DropData picture;
    picture.point = {100, 100};
    picture.image = Png(16, 16);
    ASSERT_TRUE(HandleDrop(Core(), picture));
    EXPECT_EQ(Count(), 3);
    // Thirty bytes keep the PNG signature but end inside the header chunk, which runs to byte 33,
    // so a look at the first bytes alone would not notice the damage.
    picture.image.resize(30);  // damaged: refused by the decoder
    EXPECT_FALSE(HandleDrop(Core(), picture));
    EXPECT_EQ(Count(), 3);
}

// A drop and a ribbon button dropped on the canvas change the document without a command: what
// is typed in the open editor is stored first, and an editor that must stay open stops them.
TEST_F(DropsTest, DropsStoreTheOpenEditorsTextFirst) {
    FakeInPlaceEditor editor;
    Core().InPlaceEditor = &editor;
    const int node = AddNode({300, 300});
    ASSERT_TRUE(BeginInPlaceTextEdit(Core(), node));
    editor.text = "typed";
    DropData text;
    text.point = {600, 500};
    text.text = "dropped";
    ASSERT_TRUE(HandleDrop(Core(), text));
    EXPECT_FALSE(editor.open);
    EXPECT_EQ(Object(node).Text, "typed");
    EXPECT_EQ(Count(), 2);

    ASSERT_TRUE(BeginInPlaceTextEdit(Core(), node));
    editor.text = "again";
    ASSERT_TRUE(DropInsertButton(Core(), 1641, {100, 100}));  // the rectangle button
    EXPECT_FALSE(editor.open);
    EXPECT_EQ(Object(node).Text, "again");
    EXPECT_EQ(Count(), 3);

    ASSERT_TRUE(BeginInPlaceTextEdit(Core(), node));
    editor.text = "\xF0\x9F\x98\x80";  // the document cannot store it
    // The same drop was accepted above, so only the text waiting in the editor can be what stops
    // it now. Both calls must leave the editor open and add nothing.
    EXPECT_FALSE(HandleDrop(Core(), text));
    EXPECT_FALSE(DropInsertButton(Core(), 1641, {100, 100}));
    EXPECT_TRUE(editor.open);
    EXPECT_EQ(Count(), 3);
    // With text the document can store, the editor can close, which has to happen before it is
    // detached.
    editor.text = "ok";
    EXPECT_TRUE(EndInPlaceEdit(Core()));
    // The editor is a local variable while Core() belongs to the fixture, so the pointer is
    // cleared before the editor goes out of scope.
    Core().InPlaceEditor = nullptr;
}

}  // namespace
}  // namespace tessaro::test
