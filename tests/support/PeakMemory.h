#pragma once
// How much memory a piece of work claims at its peak, measured in a child process so that the
// test process's own history does not hide it:
//
//   EXPECT_LT(tessaro::test::PeakMemoryGrowth([&] { DecodeImage(...); }), 64ll << 20);
//
// The result is the growth of the child's peak resident size while `work` ran, in bytes; -1
// when the child could not be started. Pages that are reserved but never touched do not count:
// what counts is memory the work filled.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tessaro::test {

inline long long PeakMemoryGrowth(const std::function<void()>& work) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (child == 0) {
        close(fds[0]);
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        work();
        getrusage(RUSAGE_SELF, &after);
        const long long grown = (static_cast<long long>(after.ru_maxrss) - before.ru_maxrss) * 1024;
        const ssize_t written = write(fds[1], &grown, sizeof grown);
        _exit(written == sizeof grown ? 0 : 1);
    }
    close(fds[1]);
    long long grown = -1;
    if (read(fds[0], &grown, sizeof grown) != sizeof grown) grown = -1;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return grown;
}

}  // namespace tessaro::test
