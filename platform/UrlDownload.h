#pragma once
// Fetching a file named by a web address into memory (libcurl). Only http and https are
// spoken, redirects included; the connection has a time limit, a transfer that crawls (below
// lowSpeedBytesPerSecond for lowSpeedSeconds in a row, a server that stalls or trickles) is
// ended, and the body has a size cap. Nothing fetched is run or handed on: callers check the
// bytes (the image decoders) before they use them.
//
// UrlDownload runs the transfer on a thread of its own, so that the window that asked for it
// keeps running and can offer to cancel it; the thread touches nothing but the download's own
// state, and the caller takes the result on its own thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tessaro {

struct DownloadLimits {
    std::size_t maxBytes = std::size_t{64} << 20;
    long connectTimeoutSeconds = 10;
    // A transfer slower than this many bytes a second for lowSpeedSeconds seconds in a row
    // ends with TooSlow; waiting for the first byte of the answer counts as slow.
    long lowSpeedBytesPerSecond = 1024;
    long lowSpeedSeconds = 10;
    // The whole transfer; 0 sets no limit (a download behind a progress box that offers to
    // cancel it needs none).
    long totalTimeoutSeconds = 0;
    long maxRedirects = 5;
};

enum class DownloadStatus {
    Ok,
    BadAddress,  // not an http or https address (or a redirect to another scheme)
    HttpError,   // the server answered with a status other than 2xx
    TooLarge,    // the body passed maxBytes
    TimedOut,    // no connection within the limit, or the whole transfer took too long
    TooSlow,     // the low-speed limit ended the transfer
    Cancelled,   // UrlDownload::Cancel
    Failed,      // no connection, a broken transfer, too many redirects
};

struct DownloadResult {
    DownloadStatus status = DownloadStatus::Failed;
    long httpStatus = 0;
    std::vector<std::uint8_t> body;  // empty unless Ok
};

// True for an address starting with "http://" or "https://" (any case).
bool IsWebAddress(const std::string& address);

// Fetches the address on the calling thread.
DownloadResult DownloadUrl(const std::string& address, const DownloadLimits& limits = {});

// A download running on a thread of its own from construction on.
class UrlDownload {
public:
    UrlDownload(std::string address, DownloadLimits limits = {});
    // Cancels a transfer still running and waits for its thread, which notices at once.
    ~UrlDownload();
    UrlDownload(const UrlDownload&) = delete;
    UrlDownload& operator=(const UrlDownload&) = delete;

    // Ends the transfer as soon as possible; the result becomes Cancelled unless it had
    // already finished.
    void Cancel();
    bool Finished() const;
    // Bytes of the body received so far, and the size the server announced (0 when it did not).
    std::uint64_t ReceivedBytes() const;
    std::uint64_t ExpectedBytes() const;
    // Waits for the thread and hands over the result (once; the body is moved out).
    DownloadResult TakeResult();

    struct Shared;  // the state the thread and the caller share

private:
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace tessaro
