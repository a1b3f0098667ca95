#pragma once
// Tells a running editor whether other editors of the same user run beside it: each holds a
// shared lock on one file (flock) while it runs. The first to start and the last to end find
// no other holder, so what several running editors share (the page clipboard file) is cleared
// only when no other editor still uses it.
#include <string>

namespace tessaro {

class RunningInstances {
public:
    RunningInstances() = default;
    ~RunningInstances();
    RunningInstances(const RunningInstances&) = delete;
    RunningInstances& operator=(const RunningInstances&) = delete;

    // Joins through the lock file at `lockPath` (created 0600 when missing, never through a
    // symlink). True when no other instance holds it; false when others do or the file cannot
    // be used (then nothing shared may be cleared). Joining twice leaves first.
    bool Join(const std::string& lockPath);
    // Leaves. True when this instance had joined and no other instance holds the lock any
    // more; false otherwise.
    bool Leave();
    bool Joined() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace tessaro
