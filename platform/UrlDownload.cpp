/*
 * Runs one libcurl transfer into a memory buffer and turns its outcome into a DownloadStatus,
 * either on the caller's thread or on a worker. Transfer serves both: Write gathers the body under
 * the size cap, Progress reports the announced size and asks for an abort, and a loop drives
 * libcurl until the transfer ends or is cancelled. A worker and its owner meet in Shared, whose
 * atomics can be polled while the transfer runs, whereas its result is taken after the thread is
 * joined.
 */
#include "platform/UrlDownload.h"

#include <curl/curl.h>

#include <mutex>
#include <system_error>

namespace tessaro {

struct UrlDownload::Shared {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::uint64_t> expected{0};
    // The transfer's multi handle while it runs, so that Cancel can wake its wait at once.
    std::mutex mutex;
    // Guarded by `mutex`. Null before the transfer is set up and again before the handle is freed,
    // so a non-null value can be woken.
    CURLM* multi = nullptr;
    // Not atomic: the worker writes it before it sets `finished`, and TakeResult joins the thread
    // before moving it out.
    DownloadResult result;
};

namespace {

struct Sink {
    std::vector<std::uint8_t>* body = nullptr;
    std::size_t cap = 0;
    // Tells a body over the cap from other write errors, which libcurl reports with the same code.
    bool overflow = false;
    UrlDownload::Shared* shared = nullptr;  // null for a download on the caller's thread
};

std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    // Accepted chunks keep the body within the cap, so this subtraction cannot wrap, whereas
    // adding `n` to the size could. With a cap of 100 and 90 bytes held, a chunk of 10 fits and
    // one of 11 is refused whole.
    if (n > sink->cap - sink->body->size()) {
        sink->overflow = true;
        return 0;  // ends the transfer
    }
    sink->body->insert(sink->body->end(), data, data + n);
    if (sink->shared != nullptr) sink->shared->received = sink->body->size();
    return n;
}

int Progress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto* sink = static_cast<Sink*>(user);
    if (sink->shared == nullptr) return 0;
    // libcurl passes 0 while the length is unknown; `expected` is then left as it was.
    if (total > 0) sink->shared->expected = static_cast<std::uint64_t>(total);
    return sink->shared->cancelled ? 1 : 0;  // 1 aborts the transfer
}

// `prefix` must be in lower case, as only the characters of `s` are folded.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
        if (i >= s.size()) return false;
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Runs one transfer to its end on the calling thread; with `shared`, reports progress there
// and ends early when it is cancelled.
DownloadResult Transfer(const std::string& address, const DownloadLimits& limits, UrlDownload::Shared* shared) {
    DownloadResult result;
    if (!IsWebAddress(address) || address.find('\0') != std::string::npos) {
        result.status = DownloadStatus::BadAddress;
        return result;
    }
    // The global setup runs once even when several downloads start together on different threads.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    CURLM* multi = curl_multi_init();
    // One handle may exist without the other; the returned result still has its default status,
    // Failed.
    if (curl == nullptr || multi == nullptr) {
        if (curl != nullptr) curl_easy_cleanup(curl);
        if (multi != nullptr) curl_multi_cleanup(multi);
        return result;
    }
    // The sink points into `result`, so both must stay in place while the transfer runs.
    Sink sink{&result.body, limits.maxBytes, false, shared};
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.totalTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    // Refuses an announced length over the cap early; Write catches a body whose length was not
    // announced.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    // Keeps libcurl from using signals for its timeouts, which does not suit a process with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
    // Progress callbacks are off by default; without this line Progress would not run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_multi_add_handle(multi, curl);
    if (shared != nullptr) {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->multi = multi;
    }

    // The multi interface waits in curl_multi_poll, which Cancel interrupts with
    // curl_multi_wakeup: a cancelled download ends within milliseconds, not at the next
    // progress call.
    CURLcode code = CURLE_OK;
    bool cancelled = false;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int queued = 0;
            // Stands when no completion message is found, so a missing outcome is not taken for
            // success.
            code = CURLE_FAILED_INIT;
            while (CURLMsg* msg = curl_multi_info_read(multi, &queued))
                if (msg->msg == CURLMSG_DONE) code = msg->data.result;
            break;
        }
        if (shared != nullptr && shared->cancelled) {
            cancelled = true;
            break;
        }
        // libcurl remembers a wakeup sent between the check above and this wait, and returns at
        // once. Otherwise socket activity, a libcurl timer or the 1000 ms end the wait.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Withdraws the handle under the lock before it is freed, so Cancel cannot wake a dead one. A
    // cancel that arrives just as the transfer ends still counts.
    if (shared != nullptr) {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->multi = nullptr;
        cancelled = cancelled || shared->cancelled;
    }
    curl_off_t connect_time = 0, total_time = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.httpStatus);
    curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connect_time);
    curl_easy_getinfo(curl, CURLINFO_TOTAL_TIME_T, &total_time);
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    curl_easy_cleanup(curl);

    // The two flags are tested ahead of the general failure branch, because a refused chunk
    // reaches `code` as a plain write error.
    if (cancelled || code == CURLE_ABORTED_BY_CALLBACK) {
        result.status = DownloadStatus::Cancelled;
    } else if (sink.overflow || code == CURLE_FILESIZE_EXCEEDED) {
        result.status = DownloadStatus::TooLarge;
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        result.status = DownloadStatus::BadAddress;
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        // With a connection made, only the low-speed limit or the total limit ends a transfer.
        const bool whole = limits.totalTimeoutSeconds > 0 && total_time >= limits.totalTimeoutSeconds * 1000000ll;
        // With low-speed limits set and a total limit of 60 s, a connected transfer ended after 12
        // s is TooSlow; at 60,000,000 microseconds `whole` is true and it is TimedOut.
        const bool slow = connect_time > 0 && !whole && limits.lowSpeedBytesPerSecond > 0 && limits.lowSpeedSeconds > 0;
        result.status = slow ? DownloadStatus::TooSlow : DownloadStatus::TimedOut;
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

}  // namespace

bool IsWebAddress(const std::string& address) {
    return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}

DownloadResult DownloadUrl(const std::string& address, const DownloadLimits& limits) {
    return Transfer(address, limits, nullptr);
}

UrlDownload::UrlDownload(std::string address, DownloadLimits limits) : shared_(std::make_shared<Shared>()) {
    try {
        thread_ = std::thread([shared = shared_, address = std::move(address), limits] {
            DownloadResult result = Transfer(address, limits, shared.get());
            shared->result = std::move(result);
            // Set last, so whoever sees `finished` knows the result is complete.
            shared->finished = true;
        });
    } catch (const std::system_error&) {
        // No thread could be started: the download counts as finished at once, and TakeResult has
        // nothing to join.
        shared_->result.status = DownloadStatus::Failed;
        shared_->finished = true;
    }
}

UrlDownload::~UrlDownload() {
    Cancel();
    // Destroying a std::thread that is still joinable would terminate the program.
    if (thread_.joinable()) thread_.join();
}

void UrlDownload::Cancel() {
    // Set before the wakeup, so the woken loop sees it. If the handle is not published yet, the
    // loop finds the flag after its first perform.
    shared_->cancelled = true;
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->multi != nullptr) curl_multi_wakeup(shared_->multi);
}

bool UrlDownload::Finished() const { return shared_->finished; }
std::uint64_t UrlDownload::ReceivedBytes() const { return shared_->received; }
std::uint64_t UrlDownload::ExpectedBytes() const { return shared_->expected; }

DownloadResult UrlDownload::TakeResult() {
    if (thread_.joinable()) thread_.join();
    return std::move(shared_->result);
}

}  // namespace tessaro
