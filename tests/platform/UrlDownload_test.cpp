// Downloads on a thread of their own from a local server: what a good, a slow and a stalled
// server give, and a download cancelled while the server says nothing.
#include "platform/UrlDownload.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/LocalHttpServer.h"

namespace tessaro::test {
namespace {

using Server = LocalHttpServer;

std::vector<std::uint8_t> Body(std::size_t size) {
    std::vector<std::uint8_t> body(size);
    for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<std::uint8_t>(i * 7);
    return body;
}

// Waits for the download's thread to finish; the download's own limits decide how long.
DownloadResult Finish(UrlDownload& download) {
    while (!download.Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return download.TakeResult();
}

TEST(UrlDownload, ServersThatAnswerCrawlOrStall) {
    const std::vector<std::uint8_t> body = Body(20000);
    const std::string whole = Server::Ok(body);
    Server server({
        {"/good", Server::Whole(whole)},
        // 40 KB a second: slow, but above the limit.
        {"/steady", Server::Trickle(whole, 4000, 100)},
        // 500 bytes a second, below the limit of 1 KB a second.
        {"/crawl", Server::Trickle(whole, 100, 200)},
        {"/stall", Server::Stall()},
        {"/gone", Server::Whole("HTTP/1.0 404 Not Found\r\n\r\n")},
    });
    DownloadLimits limits;
    limits.lowSpeedBytesPerSecond = 1024;
    limits.lowSpeedSeconds = 1;

    const struct {
        const char* path;
        DownloadStatus status;
    } cases[] = {
        {"/good", DownloadStatus::Ok},       {"/steady", DownloadStatus::Ok},
        {"/crawl", DownloadStatus::TooSlow}, {"/stall", DownloadStatus::TooSlow},
        {"/gone", DownloadStatus::HttpError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        UrlDownload download(server.Url(c.path), limits);
        const DownloadResult got = Finish(download);
        EXPECT_EQ(got.status, c.status);
        if (c.status == DownloadStatus::Ok) {
            EXPECT_EQ(got.body, body);
            EXPECT_EQ(download.ReceivedBytes(), body.size());
            EXPECT_EQ(download.ExpectedBytes(), body.size());
        } else {
            EXPECT_TRUE(got.body.empty());
        }
    }
    // The same limits on the caller's thread.
    EXPECT_EQ(DownloadUrl(server.Url("/stall"), limits).status, DownloadStatus::TooSlow);
    EXPECT_EQ(DownloadUrl("ftp://127.0.0.1/x.png", limits).status, DownloadStatus::BadAddress);
}

TEST(UrlDownload, CancelEndsADownloadTheServerHoldsUp) {
    Server server({{"/stall", Server::Stall()}});
    // Without a low-speed limit only the user ends this one.
    DownloadLimits limits;
    limits.lowSpeedBytesPerSecond = 0;
    UrlDownload download(server.Url("/stall"), limits);
    while (server.Requests() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(download.Finished());
    download.Cancel();
    const DownloadResult got = download.TakeResult();
    EXPECT_EQ(got.status, DownloadStatus::Cancelled);
    EXPECT_TRUE(download.Finished());

    // Destroyed while it runs: cancelled and waited for, nothing left behind.
    auto running = std::make_unique<UrlDownload>(server.Url("/stall"), limits);
    while (server.Requests() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    running.reset();
}

}  // namespace
}  // namespace tessaro::test
