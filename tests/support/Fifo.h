#pragma once
// A FIFO where a reader expects a file, and a way to see that the reader does not wait on it:
//
//   test::ScopedFifo fifo(dir / "x.png");
//   EXPECT_TRUE(test::ReturnsWithin(fifo.path, [&] { ok = LoadImageAsPicture(fifo.path, ...); }));
//
// The reader runs on a thread of its own. When it has not come back in time, the FIFO is opened
// for writing and closed again, which releases a reader stuck in open() or read(), so a failing
// test ends instead of hanging.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace tessaro::test {

struct ScopedFifo {
    explicit ScopedFifo(std::string p) : path(std::move(p)) { made = ::mkfifo(path.c_str(), 0600) == 0; }
    ~ScopedFifo() { ::unlink(path.c_str()); }
    ScopedFifo(const ScopedFifo&) = delete;
    ScopedFifo& operator=(const ScopedFifo&) = delete;

    std::string path;
    bool made = false;
};

inline bool ReturnsWithin(const std::string& fifo, const std::function<void()>& read,
                          std::chrono::milliseconds limit = std::chrono::seconds(1)) {
    std::packaged_task<void()> task(read);
    std::future<void> done = task.get_future();
    std::thread reader(std::move(task));
    const bool inTime = done.wait_for(limit) == std::future_status::ready;
    // Release a reader that waits for a writer, then for data: as often as it takes.
    while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        done.wait_for(std::chrono::milliseconds(20));
    }
    reader.join();
    return inTime;
}

}  // namespace tessaro::test
