#include "platform/UrlDownload.h"

#include <curl/curl.h>

#include <mutex>

namespace tessaro {
namespace {

struct Sink {
    std::vector<std::uint8_t>* body = nullptr;
    std::size_t cap = 0;
    bool overflow = false;
};

std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    if (n > sink->cap - sink->body->size()) {
        sink->overflow = true;
        return 0;  // ends the transfer
    }
    sink->body->insert(sink->body->end(), data, data + n);
    return n;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
        if (i >= s.size()) return false;
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsWebAddress(const std::string& address) {
    return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}

DownloadResult DownloadUrl(const std::string& address, const DownloadLimits& limits) {
    DownloadResult result;
    if (!IsWebAddress(address) || address.find('\0') != std::string::npos) {
        result.status = DownloadStatus::BadAddress;
        return result;
    }
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return result;
    Sink sink{&result.body, limits.maxBytes, false};
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.totalTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.httpStatus);
    curl_easy_cleanup(curl);
    if (sink.overflow || code == CURLE_FILESIZE_EXCEEDED) {
        result.status = DownloadStatus::TooLarge;
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        result.status = DownloadStatus::BadAddress;
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result.status = DownloadStatus::TimedOut;
    } else if (code != CURLE_OK) {
        result.status = DownloadStatus::Failed;
    } else if (result.httpStatus < 200 || result.httpStatus > 299) {
        result.status = DownloadStatus::HttpError;
    } else {
        result.status = DownloadStatus::Ok;
    }
    if (result.status != DownloadStatus::Ok) result.body.clear();
    return result;
}

}  // namespace tessaro
