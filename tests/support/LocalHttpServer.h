#pragma once
// A small HTTP/1.0 server on 127.0.0.1 for the download tests: each path gets a fixed answer,
// sent whole, trickled a few bytes at a time, or never (a server that accepts and then stalls).
// Every connection has a thread of its own, so a stalled one holds up no other; all of them end
// when the server does.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tessaro::test {

class LocalHttpServer {
public:
    struct Answer {
        std::string bytes;       // status line, headers and body
        int chunk = 0;           // > 0: sent `chunk` bytes at a time ...
        int intervalMs = 0;      // ... every `intervalMs` milliseconds
        bool stall = false;      // accept and read the request, then send nothing
    };

    // A 200 answer with the body and its length.
    static std::string Ok(const std::vector<std::uint8_t>& body, const char* type = "image/png") {
        return "HTTP/1.0 200 OK\r\nContent-Type: " + std::string(type) +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body.begin(), body.end());
    }
    static Answer Whole(std::string bytes) { return Answer{std::move(bytes), 0, 0, false}; }
    static Answer Trickle(std::string bytes, int chunk, int intervalMs) {
        return Answer{std::move(bytes), chunk, intervalMs, false};
    }
    static Answer Stall() { return Answer{{}, 0, 0, true}; }

    explicit LocalHttpServer(std::map<std::string, Answer> answers) : answers_(std::move(answers)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 16);
        acceptor_ = std::thread([this] { Accept(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        acceptor_.join();
        std::vector<std::thread> connections;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            connections.swap(connections_);
        }
        for (std::thread& t : connections) t.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Requests received so far.
    int Requests() const { return requests_; }

private:
    void Accept() {
        while (!stop_) {
            const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) return;
            std::lock_guard<std::mutex> lock(mutex_);
            connections_.emplace_back([this, c] { Serve(c); });
        }
    }

    // Waits up to `ms` for the server to stop; true when it did.
    bool Stopping(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (stop_) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return stop_;
    }

    void Serve(int c) {
        std::string request;
        char buf[2048];
        while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        ++requests_;
        const std::size_t s = request.find(' '), e = request.find(' ', s + 1);
        const std::string path = s == std::string::npos ? "" : request.substr(s + 1, e - s - 1);
        const auto it = answers_.find(path);
        const Answer answer = it != answers_.end() ? it->second : Whole("HTTP/1.0 500 No\r\n\r\n");
        if (answer.stall) {
            while (!Stopping(50)) {
                // The client may give up first: then there is nobody left to stall.
                pollfd p{c, POLLIN, 0};
                if (::poll(&p, 1, 0) > 0 && ::recv(c, buf, sizeof buf, MSG_DONTWAIT) == 0) break;
            }
        } else {
            const std::size_t chunk = answer.chunk > 0 ? static_cast<std::size_t>(answer.chunk) : answer.bytes.size();
            for (std::size_t sent = 0; sent < answer.bytes.size() && !stop_;) {
                const ssize_t n = ::send(c, answer.bytes.data() + sent, std::min(chunk, answer.bytes.size() - sent),
                                         MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
                if (answer.intervalMs > 0 && sent < answer.bytes.size() && Stopping(answer.intervalMs)) break;
            }
        }
        ::close(c);
    }

    std::map<std::string, Answer> answers_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};

}  // namespace tessaro::test
