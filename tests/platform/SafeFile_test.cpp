// The one safe file writer: whole replacement or none, targets that are not files refused and
// left as they were, links kept, and the temporaries of killed programs cleaned away.
#include "platform/SafeFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Every test works in a new directory of its own. Entries() gives the exact set of names in it, so
// a temporary left behind shows up as an extra name when the set is compared.
class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string and
        // not a literal.
        std::string pattern = (fs::temp_directory_path() / "safefile-test-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    void TearDown() override {
        // With an error_code the removal reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        // The iterator also yields names that start with a dot, so the hidden ".tessaro-save-"
        // files are seen. It does not go down into subfolders.
        for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
        return names;
    }
    static Bytes Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // Stream buffer iterators pass every byte through, white space included. A file that
        // cannot be opened reads as empty.
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::string& path, const Bytes& b) {
        // The unnamed stream is destroyed at the end of this statement, so the bytes are flushed
        // and the file closed before Write returns.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }

    std::string dir_;
};

// A process id that ran and is gone.
pid_t DeadPid() {
    const pid_t child = fork();
    // _exit ends the child at once, without running the parent's exit handlers or flushing its
    // copied output buffers a second time.
    if (child == 0) _exit(0);
    int status = 0;
    // An ended child keeps its process id as a zombie until it is waited for, so the id counts as
    // gone only after this call.
    waitpid(child, &status, 0);
    return child;
}

TEST_F(SafeFileTest, ReplacesWholeOrLeavesTheOldFileAndNoTemporary) {
    const std::string path = Path("doc.bin");
    ASSERT_EQ(WriteFileSafely(path, Bytes{1, 2, 3}), SafeWriteStatus::Ok);
    EXPECT_EQ(Read(path), (Bytes{1, 2, 3}));
    // A mode set by hand, so that the check after the next good save can tell a kept mode from a
    // newly chosen one.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);

    // The content is written under a name that says which host and process made it.
    std::string temp_seen;
    EXPECT_EQ(WriteFileSafely(path,
                              [&](int fd, const std::string& temp) {
                                  temp_seen = temp;
                                  const Bytes half = {9, 9};
                                  // The two bytes really go out and the callback still reports
                                  // failure, so the temporary holds part of the content when the
                                  // save is given up.
                                  return WriteAllToFd(fd, half.data(), half.size()) && false;  // then the disk is full
                              }),
              SafeWriteStatus::WriteFailed);
    // Beside its target the temporary is on the same file system, where a rename can replace the
    // old file in one step.
    EXPECT_EQ(fs::path(temp_seen).parent_path().string(), dir_);
    // rfind with position 0 tries only the start of the name: 0 means the prefix is there, npos
    // that it is not.
    EXPECT_EQ(fs::path(temp_seen).filename().string().rfind(".tessaro-save-" + TempOwnerTag() + "-", 0), 0u);
    EXPECT_EQ(Read(path), (Bytes{1, 2, 3}));
    EXPECT_EQ(Entries(), std::set<std::string>{"doc.bin"});

    ASSERT_EQ(WriteFileSafely(path, Bytes{4, 5}), SafeWriteStatus::Ok);
    EXPECT_EQ(Read(path), (Bytes{4, 5}));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // a replaced file keeps its permissions

    SafeWriteOptions priv;
    // The mode for a target that does not exist yet; new.ini has no old permissions to keep.
    priv.newFileMode = 0600;
    ASSERT_EQ(WriteFileSafely(Path("new.ini"), Bytes{7}, priv), SafeWriteStatus::Ok);
    ASSERT_EQ(stat(Path("new.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The parent folder does not exist, and the writer reports that instead of making it.
    EXPECT_EQ(WriteFileSafely(Path("missing/x.bin"), Bytes{1}), SafeWriteStatus::CannotCreate);
}

// The temporary file's descriptor made to lead to /dev/full: every write then fails with
// ENOSPC, as on a full disk.
bool WriteToFullDisk(int fd, const Bytes& bytes) {
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    // dup2 keeps the descriptor's number and changes what it leads to, so the caller goes on using
    // fd without noticing. Closing the first descriptor afterwards leaves fd open.
    if (full < 0 || dup2(full, fd) < 0) return false;
    close(full);
    return WriteAllToFd(fd, bytes.data(), bytes.size());
}

TEST_F(SafeFileTest, AFullDiskIsToldApartFromOtherFailuresAndLeavesTheOldFile) {
    const std::string path = Path("doc.bin");
    ASSERT_EQ(WriteFileSafely(path, Bytes{1, 2, 3}), SafeWriteStatus::Ok);
    const Bytes big(1 << 16, 7);
    EXPECT_EQ(WriteFileSafely(path, [&](int fd, const std::string&) { return WriteToFullDisk(fd, big); }),
              SafeWriteStatus::DiskFull);
    EXPECT_EQ(Read(path), (Bytes{1, 2, 3}));
    EXPECT_EQ(Entries(), std::set<std::string>{"doc.bin"});
    // Another failure of the content stays a write failure.
    EXPECT_EQ(WriteFileSafely(path, [](int, const std::string&) {
                  // Both failing callbacks return the same false; errno, EIO here and ENOSPC on
                  // the full device, is what differs between them.
                  errno = EIO;
                  return false;
              }),
              SafeWriteStatus::WriteFailed);
    EXPECT_EQ(Read(path), (Bytes{1, 2, 3}));
}

TEST_F(SafeFileTest, TargetsThatAreNotRegularFilesAreRefusedAndLeftAsTheyWere) {
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(Path("folder").c_str(), 0700), 0);
    // A relative link is resolved from the folder that holds it, so this leads to the fifo made
    // above.
    ASSERT_EQ(symlink("fifo", Path("to-fifo").c_str()), 0);
    ASSERT_EQ(symlink("/dev/null", Path("to-device").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", Path("dangling").c_str()), 0);
    // The two links lead to each other, so following either never reaches a file. The table
    // expects the same status as for a link to a missing name.
    ASSERT_EQ(symlink("loop-b", Path("loop-a").c_str()), 0);
    ASSERT_EQ(symlink("loop-a", Path("loop-b").c_str()), 0);
    const std::set<std::string> before = Entries();

    struct Case {
        const char* name;
        SaveTargetStatus target;
        SafeWriteStatus write;
    };
    const Case cases[] = {
        {"fifo", SaveTargetStatus::NotRegularFile, SafeWriteStatus::NotRegularFile},
        {"folder", SaveTargetStatus::NotRegularFile, SafeWriteStatus::NotRegularFile},
        {"to-fifo", SaveTargetStatus::NotRegularFile, SafeWriteStatus::NotRegularFile},
        {"to-device", SaveTargetStatus::NotRegularFile, SafeWriteStatus::NotRegularFile},
        {"dangling", SaveTargetStatus::DanglingLink, SafeWriteStatus::DanglingLink},
        {"loop-a", SaveTargetStatus::DanglingLink, SafeWriteStatus::DanglingLink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The examination and the write must agree on each target. Opening a fifo for writing
        // normally blocks until a reader comes, so a writer that simply opened it would hang here.
        EXPECT_EQ(ExamineSaveTarget(Path(c.name)).status, c.target);
        EXPECT_EQ(WriteFileSafely(Path(c.name), Bytes{1, 2, 3}), c.write);
    }
    EXPECT_EQ(Entries(), before);
    struct stat st {};
    // lstat looks at the entry itself, so a link replaced by a regular file would be noticed.
    ASSERT_EQ(lstat(Path("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(lstat(Path("to-device").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(fs::read_symlink(Path("dangling")), "nowhere");
}

TEST_F(SafeFileTest, LinksAreFollowedAndKept) {
    ASSERT_EQ(mkdir(Path("real").c_str(), 0700), 0);
    Write(Path("real/doc.bin"), {1});
    ASSERT_EQ(symlink("real/doc.bin", Path("link.bin").c_str()), 0);
    const SaveTarget t = ExamineSaveTarget(Path("link.bin"));
    EXPECT_EQ(t.status, SaveTargetStatus::Ok);
    EXPECT_TRUE(t.exists);
    // The reported path is the real file's, free of links. canonical is applied to the expected
    // side too, because the temporary directory may itself be reached through a link.
    EXPECT_EQ(t.path, fs::canonical(Path("real/doc.bin")).string());

    ASSERT_EQ(WriteFileSafely(Path("link.bin"), Bytes{2, 2}), SafeWriteStatus::Ok);
    EXPECT_TRUE(fs::is_symlink(Path("link.bin")));
    EXPECT_EQ(Read(Path("real/doc.bin")), (Bytes{2, 2}));
    EXPECT_EQ(Entries(), (std::set<std::string>{"link.bin", "real"}));
}

TEST_F(SafeFileTest, TemporariesOfDeadProcessesOfThisHostAreRemoved) {
    const std::string tag = TempOwnerTag();
    // The tag ends in the process id, so the cut is at the last dash and a host name with dashes
    // stays whole: "pc-7-4321" gives "pc-7".
    const std::string host = tag.substr(0, tag.rfind('-'));
    const std::string dead = host + "-" + std::to_string(DeadPid());
    const std::string stale = ".tessaro-save-" + dead + "-a1B2c3";
    Write(Path(stale), Bytes(1000, 1));
    // Kept: a live process's (ours), another host's (its processes cannot be checked from here),
    // one in the old form without a host, a link and a folder named like a stale temporary.
    const std::set<std::string> kept = {
        ".tessaro-save-" + tag + "-zzzzzz",
        ".tessaro-save-otherhost-" + std::to_string(DeadPid()) + "-qqqqqq",
        ".tessaro-save-Xy12ab",
        ".tessaro-save-" + dead + "-LINKxx",
        ".tessaro-save-" + dead + "-DIRxxx",
        "doc.bin",
    };
    // The LINK and DIR names are left out here because they are made below as a link and a folder.
    for (const std::string& name : kept)
        if (name.find("LINK") == std::string::npos && name.find("DIR") == std::string::npos) Write(Path(name), {1});
    // The link points to the stale file, so it dangles once that is removed, but its own name must
    // still be listed.
    ASSERT_EQ(symlink(stale.c_str(), Path(".tessaro-save-" + dead + "-LINKxx").c_str()), 0);
    ASSERT_EQ(mkdir(Path(".tessaro-save-" + dead + "-DIRxxx").c_str(), 0700), 0);

    EXPECT_TRUE(IsTagOfDeadProcess(dead));
    EXPECT_FALSE(IsTagOfDeadProcess(tag));
    EXPECT_FALSE(IsTagOfDeadProcess("otherhost-1"));
    EXPECT_FALSE(IsTagOfDeadProcess(host + "-notapid"));

    // A save into the folder clears what a killed save left there.
    ASSERT_EQ(WriteFileSafely(Path("doc.bin"), Bytes{5}), SafeWriteStatus::Ok);
    // Equality checks both directions: the stale file is gone, and nothing that had to stay went
    // with it.
    EXPECT_EQ(Entries(), kept);
}

}  // namespace
}  // namespace tessaro
