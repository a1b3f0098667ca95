#include "platform/RunningInstances.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tessaro {
namespace {

int LockRetrying(int fd, int operation) {
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

}  // namespace

RunningInstances::~RunningInstances() {
    if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
}

bool RunningInstances::Join(const std::string& lockPath) {
    if (fd_ >= 0) Leave();
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return false;
    }
    // Alone when nobody holds the lock at all; then shared like everybody else. Another
    // instance taking it exclusively in between only makes us wait for its own switch to shared.
    const bool alone = LockRetrying(fd, LOCK_EX | LOCK_NB) == 0;
    if (LockRetrying(fd, LOCK_SH) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return alone;
}

bool RunningInstances::Leave() {
    if (fd_ < 0) return false;
    // The switch to exclusive gives up our shared lock first, so of several instances leaving
    // at once the last one to try finds itself alone.
    const bool last = LockRetrying(fd_, LOCK_EX | LOCK_NB) == 0;
    ::close(fd_);
    fd_ = -1;
    return last;
}

}  // namespace tessaro
