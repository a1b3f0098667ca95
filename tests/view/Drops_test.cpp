// Files, pictures and links dropped on the canvas, and images downloaded from a local server.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "app/PictureServices.h"
#include "view/MouseFixture.h"
#include "view/clipboard/Drops.h"

namespace tessaro::test {
namespace {

std::vector<std::uint8_t> Png(int w, int h, std::uint32_t argb = 0xFF336699u) {
    Raster r;
    EXPECT_TRUE(MakeRaster(r, w, h, argb));
    std::vector<std::uint8_t> out;
    EXPECT_EQ(EncodeImage(r, ImageFormat::Png, out), CodecStatus::Ok);
    return out;
}

// A one-thread HTTP/1.0 server on 127.0.0.1 answering each path with a fixed response.
class LocalServer {
public:
    explicit LocalServer(std::map<std::string, std::string> responses) : responses_(std::move(responses)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 8);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    static std::string Ok(const std::vector<std::uint8_t>& body) {
        return "HTTP/1.0 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n\r\n" + std::string(body.begin(), body.end());
    }

private:
    void Serve() {
        while (!stop_) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::string request;
            char buf[2048];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            const std::size_t s = request.find(' '), e = request.find(' ', s + 1);
            const std::string path = s == std::string::npos ? "" : request.substr(s + 1, e - s - 1);
            const auto it = responses_.find(path);
            const std::string reply = it != responses_.end() ? it->second : "HTTP/1.0 500 No\r\n\r\n";
            for (std::size_t sent = 0; sent < reply.size();) {
                const ssize_t n = ::send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::close(c);
        }
    }
    std::map<std::string, std::string> responses_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class DropsTest : public MouseFixture {
protected:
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
    LocalServer server({
        {"/a.png", LocalServer::Ok(png)},
        {"/missing.png", "HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n" + page},
        {"/page.png", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + page},
        {"/big.png", LocalServer::Ok(Png(200, 200, 0xFF102030u))},
        {"/to-file.png", "HTTP/1.0 302 Found\r\nLocation: file:///etc/passwd\r\n\r\n"},
        {"/to-a.png", "HTTP/1.0 302 Found\r\nLocation: /a.png\r\n\r\n"},
    });
    DropLimits limits;
    limits.download.maxBytes = png.size() + 10;
    limits.download.totalTimeoutSeconds = 10;

    ASSERT_TRUE(InsertImageFromUrl(Core(), server.Url("/a.png"), "PNG", {400, 300}, limits));
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(GetPictureSizePixels(Object(0).Picture).width, 30);
    EXPECT_EQ(Object(0).Centre, (Point{400, 300}));
    EXPECT_EQ(Object(0).Link, server.Url("/a.png"));
    ASSERT_TRUE(Core().UndoRedo(true));  // the insertion is one undo step
    EXPECT_EQ(Count(), 0);

    for (const char* path : {"/missing.png", "/page.png", "/big.png", "/to-file.png"}) {
        sink_.Clear();
        EXPECT_FALSE(InsertImageFromUrl(Core(), server.Url(path), "PNG", {400, 300}, limits)) << path;
        EXPECT_TRUE(sink_.ShowedId(kMsgDownloadFailed)) << path;
    }
    EXPECT_FALSE(InsertImageFromUrl(Core(), "file:///etc/passwd", "PNG", {400, 300}, limits));
    EXPECT_EQ(Count(), 0);

    // A redirect within http is followed.
    EXPECT_TRUE(InsertImageFromUrl(Core(), server.Url("/to-a.png"), "PNG", {400, 300}, limits));
    EXPECT_EQ(Count(), 1);
    // Nothing downloaded is left behind in the private folder.
    for (const auto& entry : std::filesystem::directory_iterator(GetAppTempFolder()))
        EXPECT_EQ(entry.path().filename().string().rfind("download", 0), std::string::npos) << entry.path();
}

TEST_F(DropsTest, DroppedFilesBecomeImageNodesOrReplaceThePictureTheyLandOn) {
    const std::string a = WriteFile("a.png", Png(20, 10));
    const std::string b = WriteFile("b.PNG", Png(24, 12));
    const std::string c = WriteFile("c.png", Png(28, 14));
    const std::string text = WriteFile("notes.txt", {'h', 'i'});
    const std::string pdf = WriteFile("doc.pdf", {'%', 'P', 'D', 'F'});

    EXPECT_EQ(DropFiles(Core(), {text, pdf, dir_.string()}, {100, 100}), 0);
    EXPECT_EQ(Count(), 0);

    EXPECT_EQ(DropFiles(Core(), {a, b, c}, {100, 100}), 3);
    ASSERT_EQ(Count(), 3);
    EXPECT_EQ(Object(0).Centre, (Point{100, 100}));
    EXPECT_EQ(Object(1).Centre, Core().GetVisibleCentre());
    EXPECT_EQ(Object(2).Link, "file://" + c);
    ASSERT_TRUE(Core().UndoRedo(true));  // each file its own undo step
    EXPECT_EQ(Count(), 2);

    // Onto image node 0: asked first; No changes nothing, Yes replaces and keeps the size.
    Settle();
    const ObjectRecord before = Object(0);
    sink_.Answer(IDNO);
    EXPECT_EQ(DropFiles(Core(), {c}, {100, 100}), 0);
    EXPECT_TRUE(sink_.ShowedId(kMsgReplacePicture));
    EXPECT_EQ(Object(0).Picture, before.Picture);
    sink_.Answer(IDYES);
    EXPECT_EQ(DropFiles(Core(), {c, a}, {100, 100}), 1);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(GetPictureSizePixels(Object(0).Picture).width, 28);
    EXPECT_EQ(Object(0).HalfSize, before.HalfSize);
    EXPECT_EQ(Object(0).Link, "file://" + c);
    EXPECT_EQ(Header().FocusedObject, 0);

    // A damaged file leaves the node its picture.
    const std::string broken = WriteFile("broken.png", {0x89, 'P', 'N', 'G'});
    const PicturePtr kept = Object(0).Picture;
    sink_.Answer(IDYES);
    EXPECT_EQ(DropFiles(Core(), {broken}, {100, 100}), 0);
    EXPECT_EQ(Object(0).Picture, kept);
}

TEST_F(DropsTest, DroppedTextBecomesBoxesOrALinkWithoutTouchingTheClipboard) {
    const int node = AddNode({300, 300});
    DropData onNode;
    onNode.point = {300, 300};
    onNode.text = "https://example.org/page";
    ASSERT_TRUE(HandleDrop(Core(), onNode));
    EXPECT_EQ(Object(node).Link, "https://example.org/page");
    EXPECT_EQ(Count(), 1);

    DropData onCanvas;
    onCanvas.point = {600, 500};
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
    picture.image.resize(30);  // damaged: refused by the decoder
    EXPECT_FALSE(HandleDrop(Core(), picture));
    EXPECT_EQ(Count(), 3);
}

}  // namespace
}  // namespace tessaro::test
