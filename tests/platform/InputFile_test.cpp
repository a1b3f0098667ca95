// The one reader of outside files: what it takes (regular files up to the caller's cap, through
// a link when the caller follows links) and what it refuses without waiting or allocating (a
// FIFO, a folder, a device, a link where none is taken, a file above the cap).
#include "platform/InputFile.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/Fifo.h"
#include "support/PeakMemory.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;

// The folder name holds the process id, so test processes running side by side do not share files.
// Tests within one process reuse the name one after another, which works because TearDown removes
// the whole folder.
class InputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tessaro-inputfile-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file, so the bytes are on disk before the path is handed out.
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }

    fs::path dir_;
};

TEST_F(InputFileTest, TakesRegularFilesAndRefusesEverythingElseAtOnce) {
    const std::string file = Write("plain.txt", "hello");
    fs::create_symlink(file, Path("link.txt"));
    fs::create_symlink(Path("nowhere"), Path("dangling"));
    fs::create_directory(Path("folder"));
    // Nobody writes to this FIFO, so a plain blocking open for reading would wait for a writer; it
    // is the case the time limit below is for.
    test::ScopedFifo fifo(Path("x.png"));
    ASSERT_TRUE(fifo.made);
    // A socket cannot be opened at all; it is refused all the same.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = Path("sock");
    // Strictly less, so that one zero byte of the cleared addr stays behind the copied path and
    // ends it.
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    std::copy(sockPath.begin(), sockPath.end(), addr.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    struct Case {
        std::string path;
        LinkPolicy links;
        std::size_t cap;
        InputFileStatus want;
        std::string bytes;
    };
    // The cap is inclusive: "hello" has 5 bytes, so cap 5 gives Ok and cap 4 gives TooLarge. A
    // path that goes on below a regular file counts as Missing, like a dangling link.
    const Case cases[] = {
        {file, LinkPolicy::Refuse, 5, InputFileStatus::Ok, "hello"},
        {Path("link.txt"), LinkPolicy::Follow, 100, InputFileStatus::Ok, "hello"},
        {Path("link.txt"), LinkPolicy::Refuse, 100, InputFileStatus::Link, ""},
        {Path("dangling"), LinkPolicy::Follow, 100, InputFileStatus::Missing, ""},
        {Path("missing"), LinkPolicy::Follow, 100, InputFileStatus::Missing, ""},
        {Path("plain.txt/below"), LinkPolicy::Follow, 100, InputFileStatus::Missing, ""},
        {"", LinkPolicy::Follow, 100, InputFileStatus::Missing, ""},
        {file, LinkPolicy::Follow, 4, InputFileStatus::TooLarge, ""},
        {Path("folder"), LinkPolicy::Follow, 100, InputFileStatus::NotRegularFile, ""},
        {fifo.path, LinkPolicy::Follow, 100, InputFileStatus::NotRegularFile, ""},
        {sockPath, LinkPolicy::Follow, 100, InputFileStatus::NotRegularFile, ""},
        {"/dev/zero", LinkPolicy::Follow, 100, InputFileStatus::NotRegularFile, ""},
    };
    for (const Case& c : cases) {
        // A marker no case contains: if it is still there after a refusal, the reader left the
        // caller's buffer alone.
        std::string out = "untouched";
        InputFileStatus got = InputFileStatus::Ok;
        ASSERT_TRUE(test::ReturnsWithin(fifo.path, [&] { got = ReadInputFile(c.path, out, c.cap, c.links); }))
            << c.path;
        EXPECT_EQ(got, c.want) << c.path;
        EXPECT_EQ(out, c.want == InputFileStatus::Ok ? c.bytes : "untouched") << c.path;
    }
    ::close(sock);
}

TEST_F(InputFileTest, AFileWithoutReadPermissionIsRefusedAsSuch) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const std::string file = Write("secret", "x");
    // Removing a file needs rights on its folder, not on the file, so TearDown can still delete
    // it.
    fs::permissions(file, fs::perms::none);
    std::vector<std::uint8_t> out;
    EXPECT_EQ(ReadInputFile(file, out, 100), InputFileStatus::AccessDenied);
}

TEST_F(InputFileTest, ASparseGiantIsRefusedByItsSizeBeforeAnythingIsAllocated) {
    const std::string path = Path("giant");
    { std::ofstream(path, std::ios::binary); }
    // Sets a length of 3 GiB without writing data; the shift is done in uintmax_t because 3 << 30
    // does not fit a 32-bit int.
    fs::resize_file(path, std::uintmax_t{3} << 30);
    InputFileStatus got = InputFileStatus::Ok;
    const long long grown = test::PeakMemoryGrowth([&] {
        std::vector<std::uint8_t> out;
        got = ReadInputFile(path, out, std::size_t{1} << 20);
        // A wrong status ends the process that runs the lambda at once, with exit code 1.
        if (got != InputFileStatus::TooLarge) _exit(1);
    });
    EXPECT_GE(grown, 0);
    // 8 MiB leaves room for the 1 MiB cap and some overhead, yet is far below the 3 GiB that
    // reading the file would need.
    EXPECT_LT(grown, 8ll << 20);
}

TEST_F(InputFileTest, ReadsAtOffsetsAndSaysWhenTheFileNoLongerHoldsThem) {
    const std::string path = Write("data", "0123456789");
    InputFile file;
    ASSERT_EQ(InputFile::Open(path, LinkPolicy::Refuse, file), InputFileStatus::Ok);
    EXPECT_EQ(file.Size(), 10u);
    std::uint8_t buf[4] = {};
    // Bytes 6 to 9 are the last four of ten, so this read just fits; from offset 8 it would need
    // bytes up to 11 and fails as a whole.
    ASSERT_TRUE(file.ReadAt(6, buf, 4));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), "6789");
    EXPECT_FALSE(file.ReadAt(8, buf, 4));
    // The offset is 2^64 - 2; adding 4 wraps round to 2, so a range check on the plain sum would
    // let it through.
    EXPECT_FALSE(file.ReadAt(~std::uint64_t{0} - 1, buf, 4));
    // Cut after it was opened: what is gone cannot be read.
    fs::resize_file(path, 5);
    // 6 + 2 = 8 is still within the 10 bytes seen at opening, so only the read itself can notice
    // the cut.
    EXPECT_FALSE(file.ReadAt(6, buf, 2));
    // The move hands the open file over: the source reports closed, and the target still reads the
    // five bytes left.
    InputFile moved = std::move(file);
    EXPECT_FALSE(file.IsOpen());
    ASSERT_TRUE(moved.ReadAt(0, buf, 2));
    EXPECT_EQ(buf[1], '1');
}

}  // namespace
}  // namespace tessaro
