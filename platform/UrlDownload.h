#pragma once
// Fetching a file named by a web address into memory (libcurl). Only http and https are
// spoken, redirects included; the connection and the whole transfer have time limits and the
// body a size cap. Nothing fetched is run or handed on: callers check the bytes (the image
// decoders) before they use them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tessaro {

struct DownloadLimits {
    std::size_t maxBytes = std::size_t{64} << 20;
    long connectTimeoutSeconds = 10;
    long totalTimeoutSeconds = 60;
    long maxRedirects = 5;
};

enum class DownloadStatus {
    Ok,
    BadAddress,  // not an http or https address (or a redirect to another scheme)
    HttpError,   // the server answered with a status other than 2xx
    TooLarge,    // the body passed maxBytes
    TimedOut,
    Failed,      // no connection, a broken transfer, too many redirects
};

struct DownloadResult {
    DownloadStatus status = DownloadStatus::Failed;
    long httpStatus = 0;
    std::vector<std::uint8_t> body;
};

// True for an address starting with "http://" or "https://" (any case).
bool IsWebAddress(const std::string& address);

// Fetches the address. Synchronous; safe to call from any thread.
DownloadResult DownloadUrl(const std::string& address, const DownloadLimits& limits = {});

}  // namespace tessaro
