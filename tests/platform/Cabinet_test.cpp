/*
 * Checks that cabinets made by cabinet::Write come back unchanged through cabinet::Read,
 * cabinet::ReadBytes and the cabextract program, and that broken, oversized or unsuitable input
 * gets the expected status. Payloads come from seeded generators, so a failure repeats with the
 * same bytes. Properties that the reader does not report are read straight from the file's bytes
 * at their header offsets, and one helper builds a cabinet by hand to get layouts with overlapping
 * members. The WrittenCabinet fixture writes one good cabinet before each of its tests, which then
 * damage copies of it. The cabextract and gcab programs must be found on the search path.
 */
#include "platform/Cabinet.h"

#include <gtest/gtest.h>
#include <libgcab.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Owns a fresh folder for the life of the object. Use it as a local or a member and do not copy
// it: the first copy to go would delete the folder under the other.
class TempDir {
public:
    TempDir() {
        // mkdtemp writes the final name over the six X characters, so it needs a writable buffer
        // and not a literal.
        std::string pattern = (fs::temp_directory_path() / "cabinet-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The overload with an error code does not report a failed removal by throwing, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A file that cannot be opened gives an empty vector and no failure of its own; the caller's
// comparison has to show it.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // next line reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Text-like data that spans several 32 KiB blocks and compresses, plus noise that does not.
Bytes SampleData(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes data(size);
    // Runs of 4096 bytes alternate, text first. Byte 4096 is the first random one, and byte 8192
    // is text again: 8192 % 10 is 2, which picks the 'N'.
    for (std::size_t i = 0; i < size; ++i)
        data[i] = (i / 4096) % 2 ? static_cast<std::uint8_t>(rng()) : static_cast<std::uint8_t>("TQN00132  "[i % 10]);
    return data;
}

// Runs a program with an argument vector (no shell); 0 when it succeeded.
int RunProgram(const std::vector<std::string>& args, const std::string& cwd, std::string* out = nullptr) {
    // The pointers lead into the caller's strings, which must stay alive and unchanged until the
    // program has ended. The closing null marks the end of the vector.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    gchar* std_out = nullptr;
    gint status = -1;
    GError* error = nullptr;
    const gboolean ok = g_spawn_sync(cwd.c_str(), argv.data(), nullptr, GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL),
                                     nullptr, nullptr, &std_out, nullptr, &status, &error);
    // A program that could not be started gives -1, while one that ran and failed gives 1 below,
    // so a missing tool can be told from a refused cabinet.
    if (!ok) {
        g_clear_error(&error);
        return -1;
    }
    // Taken as a C string, so output stops at the first zero byte. Binary members go through
    // CabextractPrint instead.
    if (out) *out = std_out ? std_out : "";  // text output only
    g_free(std_out);
    return g_spawn_check_wait_status(status, nullptr) ? 0 : 1;
}

// "図表.tqn" in CP932; the trail byte of 表 is a backslash.
const std::string kDocName = "\x90\x7D\x95\x5C.tqn";

TEST(Cabinet, WrittenCabinetReadsBackWithNameBytesAndData) {
    TempDir dir;
    // The name ends its second character with a backslash byte, which must not be taken for a
    // folder separator. 200000 bytes fill six blocks of 32768 and part of a seventh, and the empty
    // member sits between two with data.
    const std::vector<CabinetMember> members = {
        {kDocName, SampleData(200000, 1)},
        {"empty", {}},
        {"small.bin", {0, 1, 2, 0xFF}},
    };
    const std::string path = dir / "out.tqn";
    ASSERT_EQ(cabinet::Write(path, members), CabinetStatus::Ok);

    // The path and the in-memory entry points must give the same result, so both go through the
    // same checks.
    for (const CabinetReadResult& r : {cabinet::Read(path), cabinet::ReadBytes(ReadFile(path))}) {
        ASSERT_EQ(r.status, CabinetStatus::Ok);
        ASSERT_EQ(r.members.size(), members.size());
        for (std::size_t i = 0; i < members.size(); ++i) {
            EXPECT_EQ(r.members[i].name, members[i].name);
            EXPECT_EQ(r.members[i].data, members[i].data);
        }
    }

    // One MSZIP folder, and the CP932 name is not flagged as UTF-8.
    const Bytes raw = ReadFile(path);
    // The fixed offsets below need 36 header bytes, 8 for the folder entry and 16 for the first
    // file entry: 60 before the name begins.
    ASSERT_GT(raw.size(), 60u);
    EXPECT_EQ(raw[26] | (raw[27] << 8), 1);  // folders
    EXPECT_EQ(raw[36 + 6] | (raw[36 + 7] << 8), 1);  // MSZIP
    // Numbers in the header are little-endian. The low two bytes of this four-byte offset are
    // enough, as the file entries start close behind the header.
    const std::size_t first_file = raw[16] | (raw[17] << 8);
    EXPECT_EQ(raw[first_file + 14] | (raw[first_file + 15] << 8), 0x20);  // archive; not UTF-8
    // Stamped with the local time of writing, in two-second steps.
    const unsigned date = raw[first_file + 10] | (raw[first_file + 11] << 8);
    const unsigned time = raw[first_file + 12] | (raw[first_file + 13] << 8);
    // The date packs years since 1980, month and day into 7, 4 and 5 bits, and tm_year counts from
    // 1900, hence the 80. For example 0x5A21 gives year 45, month 1 and day 1, which is 1 January
    // 2025.
    std::tm stamp{};
    stamp.tm_year = static_cast<int>(date >> 9) + 80;
    stamp.tm_mon = static_cast<int>((date >> 5) & 15) - 1;
    stamp.tm_mday = static_cast<int>(date & 31);
    stamp.tm_hour = static_cast<int>(time >> 11);
    stamp.tm_min = static_cast<int>((time >> 5) & 63);
    stamp.tm_sec = static_cast<int>(time & 31) * 2;
    // Lets mktime find out whether summer time applies; a fixed 0 would put the stamp an hour off
    // for part of the year.
    stamp.tm_isdst = -1;
    // Two minutes leave room for the two-second steps and for a slow run.
    EXPECT_LT(std::abs(std::difftime(std::mktime(&stamp), std::time(nullptr))), 120.0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&raw[first_file + 16])), kDocName);
}

TEST(Cabinet, AnIndependentReaderExtractsWhatWeWrite) {
    TempDir dir;
    const Bytes data = SampleData(150000, 2);
    ASSERT_EQ(cabinet::Write(dir / "doc.tqn", {{"plan.tqn", data}}), CabinetStatus::Ok);
    fs::create_directory(dir / "x");
    // cabextract writes into the current folder; give it a copy in a folder of its own.
    fs::copy_file(dir / "doc.tqn", dir / "x/copy.cab");
    ASSERT_EQ(RunProgram({"cabextract", "-q", "copy.cab"}, dir / "x"), 0);
    EXPECT_EQ(ReadFile(dir / "x/plan.tqn"), data);

    std::string printed;
    ASSERT_EQ(cabinet::Write(dir / "text.tqn", {{"a.txt", Bytes{'h', 'e', 'l', 'l', 'o'}}}), CabinetStatus::Ok);
    fs::copy_file(dir / "text.tqn", dir / "x/text.cab");
    // The text holds no zero byte, so RunProgram can carry all of it.
    ASSERT_EQ(RunProgram({"cabextract", "-p", "text.cab"}, dir / "x", &printed), 0);
    EXPECT_EQ(printed, "hello");
}

// What `cabextract -p` prints for one member: its bytes, read through a pipe.
Bytes CabextractPrint(const std::string& cabinet, const std::string& member) {
    GError* error = nullptr;
    // The argument list is variadic and must end in a null pointer. The member name goes to a
    // filter option, so it should hold no wildcard characters.
    GSubprocess* process = g_subprocess_new(GSubprocessFlags(G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_SILENCE),
                                            &error, "cabextract", "-q", "-p", "-F", member.c_str(), cabinet.c_str(), nullptr);
    if (process == nullptr) {
        g_clear_error(&error);
        // Recorded as a failure here because the empty result alone would look right for an empty
        // member.
        ADD_FAILURE() << "cabextract did not start";
        return {};
    }
    GBytes* out = nullptr;
    // Reads the pipe to its end and waits for the process, so a large member cannot block on a
    // full pipe, and the exit status is known when it is asked for below.
    const gboolean ran = g_subprocess_communicate(process, nullptr, nullptr, &out, nullptr, &error);
    EXPECT_TRUE(ran && g_subprocess_get_successful(process)) << "cabextract failed on " << member;
    Bytes printed;
    if (out != nullptr) {
        gsize size = 0;
        const auto* p = static_cast<const std::uint8_t*>(g_bytes_get_data(out, &size));
        // An empty output may come with a null pointer and size 0; the range is then empty and the
        // vector stays empty.
        printed.assign(p, p + size);
        g_bytes_unref(out);
    }
    g_clear_error(&error);
    g_object_unref(process);
    return printed;
}

// Takes the low byte of each draw, so the same seed and size give the same bytes on every run.
Bytes RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes data(size);
    for (auto& b : data) b = static_cast<std::uint8_t>(rng());
    return data;
}

TEST(Cabinet, IndependentReadersExtractEveryPayloadExactly) {
    constexpr std::size_t kBlock = 32768;
    struct Case {
        const char* what;
        std::vector<CabinetMember> members;
    };
    const Case cases[] = {
        {"empty member", {{"empty", {}}}},
        {"one byte", {{"one", {0x42}}}},
        {"exactly one block", {{"block", SampleData(kBlock, 21)}}},
        {"one block and one byte", {{"block1", SampleData(kBlock + 1, 22)}}},
        {"random bytes", {{"random", RandomBytes(200 * 1024, 23)}}},
        {"zeros", {{"zeros", Bytes(200 * 1024, 0)}}},
        // Bytes with few bits set: literal codes of so many lengths that the code for the code
        // lengths needs more than its 7 bits and has to be shortened. The short last block
        // repeats nothing: deflated, it would declare no distance code at all, which
        // cabextract refuses; it must be stored instead.
        {"skewed bytes", {{"skewed", [] {
             Bytes data = RandomBytes(100000, 28);
             const Bytes mask = RandomBytes(data.size(), 29);
             for (std::size_t i = 0; i < data.size(); ++i) data[i] &= mask[i];
             return data;
         }()}}},
        // Four letters at random: so many short matches that one 32 KiB block holds several
        // deflate blocks.
        {"short repeats", {{"letters", [] {
             Bytes data = RandomBytes(100000, 30);
             for (auto& b : data) b = static_cast<std::uint8_t>('a' + (b & 3));
             return data;
         }()}}},
        // The empty member goes last: libgcab loses an inflate stream (40 KB) when an empty
        // member comes before data in a later block, whoever wrote the cabinet.
        {"mixed members across block boundaries",
         {{"a.bin", SampleData(kBlock - 3, 24)}, {"b.bin", RandomBytes(5, 25)}, {"c.bin", Bytes(kBlock + 7, 0xEE)},
          {"d.bin", RandomBytes(70000, 26)}, {"e.bin", SampleData(100, 27)}, {"none", {}}}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes to the same path, so Write also has to replace the file left by the
        // case before.
        const std::string path = dir / "payload.cab";
        ASSERT_EQ(cabinet::Write(path, c.members), CabinetStatus::Ok);
        const CabinetReadResult r = cabinet::Read(path);
        ASSERT_EQ(r.status, CabinetStatus::Ok);
        ASSERT_EQ(r.members.size(), c.members.size());
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            EXPECT_EQ(r.members[i].name, c.members[i].name);
            // Compared as a plain truth value, which keeps the payload bytes out of the failure
            // message.
            EXPECT_TRUE(r.members[i].data == c.members[i].data) << c.members[i].name;
            EXPECT_TRUE(CabextractPrint(path, c.members[i].name) == c.members[i].data) << c.members[i].name;
        }
    }
}

// The data blocks of a written cabinet: (compressed, uncompressed) sizes, checked to start
// with the MSZIP signature.
std::vector<std::pair<std::size_t, std::size_t>> DataBlocks(const Bytes& cab) {
    std::vector<std::pair<std::size_t, std::size_t>> blocks;
    // The folder entry at offset 36 starts with the position of the first data block. Three of its
    // four bytes are read, which covers files below 16 MB.
    std::size_t at = cab[36] | (cab[37] << 8) | (cab[38] << 16);
    const std::size_t count = cab[40] | (cab[41] << 8);
    // Each block starts with 8 bytes: a checksum of 4, then the compressed and the uncompressed
    // size of 2 each. The bound keeps a wrong count from reading a header past the end.
    for (std::size_t i = 0; i < count && at + 8 <= cab.size(); ++i) {
        const std::size_t in = cab[at + 4] | (cab[at + 5] << 8);
        const std::size_t out = cab[at + 6] | (cab[at + 7] << 8);
        // The size tests come first, so the signature bytes are read only when they lie inside the
        // file.
        EXPECT_TRUE(in >= 2 && at + 8 + in <= cab.size() && cab[at + 8] == 'C' && cab[at + 9] == 'K') << i;
        blocks.emplace_back(in, out);
        at += 8 + in;
    }
    // The walk must end exactly at the end of the file: no block is missing and nothing follows
    // the last one.
    EXPECT_EQ(at, cab.size());
    return blocks;
}

TEST(Cabinet, BlocksHoldFullWindowsAndIncompressibleDataIsStored) {
    TempDir dir;
    const Bytes random = RandomBytes(100000, 31);
    // The two members form one stream of 200000 bytes that is cut into blocks without regard to
    // where a member ends.
    ASSERT_EQ(cabinet::Write(dir / "r.cab", {{"a", random}, {"b", Bytes(100000, 0)}}), CabinetStatus::Ok);
    const auto blocks = DataBlocks(ReadFile(dir / "r.cab"));
    ASSERT_EQ(blocks.size(), 7u);  // 200000 bytes
    // Block 3 covers bytes 98304 to 131071, so it starts with the last 1696 random bytes and goes
    // on with zeros. It fits neither rule and is left out of both size checks. The last block
    // holds 200000 - 196608 = 3392 bytes.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Every block but the last holds a full 32 KiB window, as readers of the format expect.
        EXPECT_EQ(blocks[i].second, i + 1 < blocks.size() ? 32768u : 200000u - 6 * 32768u) << i;
        // Random data comes out as a stored block: the signature, 5 header bytes and the data.
        if (i < 3) {
            EXPECT_EQ(blocks[i].first, blocks[i].second + 7) << i;
        }
        // Zeros shrink to almost nothing.
        if (i > 3) {
            EXPECT_LT(blocks[i].first, 200u) << i;
        }
    }
}

TEST(Cabinet, ReadsACabinetMadeByTheGcabTool) {
    TempDir dir;
    const Bytes data = SampleData(70000, 3);
    WriteFile(dir / "member", data);
    // Run inside the folder with a bare file name, so that the stored member name has no path in
    // it.
    ASSERT_EQ(RunProgram({"gcab", "-c", "-z", "made.cab", "member"}, dir.path()), 0);
    const CabinetReadResult r = cabinet::Read(dir / "made.cab");
    ASSERT_EQ(r.status, CabinetStatus::Ok);
    ASSERT_EQ(r.members.size(), 1u);
    EXPECT_EQ(r.members[0].name, "member");
    EXPECT_EQ(r.members[0].data, data);
}

TEST(Cabinet, CabinetWithoutMembersIsNoMember) {
    // Made with libgcab directly: one empty folder.
    GCabCabinet* cab = gcab_cabinet_new();
    GCabFolder* folder = gcab_folder_new(GCAB_COMPRESSION_MSZIP);
    ASSERT_TRUE(gcab_cabinet_add_folder(cab, folder, nullptr));
    GOutputStream* out = g_memory_output_stream_new_resizable();
    ASSERT_TRUE(gcab_cabinet_write_simple(cab, out, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(g_output_stream_close(out, nullptr, nullptr));
    // The buffer belongs to the stream, so it is copied into the vector before the stream is
    // released.
    auto* p = static_cast<const std::uint8_t*>(g_memory_output_stream_get_data(G_MEMORY_OUTPUT_STREAM(out)));
    const Bytes bytes(p, p + g_memory_output_stream_get_data_size(G_MEMORY_OUTPUT_STREAM(out)));
    g_object_unref(out);
    g_object_unref(folder);
    g_object_unref(cab);

    EXPECT_EQ(cabinet::ReadBytes(bytes).status, CabinetStatus::NoMember);
    TempDir dir;
    // An empty member list is no write error: the file is written, and reading it reports that
    // nothing is inside.
    ASSERT_EQ(cabinet::Write(dir / "none.tqn", {}), CabinetStatus::Ok);
    EXPECT_EQ(cabinet::Read(dir / "none.tqn").status, CabinetStatus::NoMember);
}

TEST(Cabinet, FilesThatAreNotCabinets) {
    TempDir dir;
    EXPECT_EQ(cabinet::Read(dir / "missing.tqn").status, CabinetStatus::CannotOpen);
    // A folder can be named but not read as a file, and counts as one that cannot be opened.
    EXPECT_EQ(cabinet::Read(dir.path()).status, CabinetStatus::CannotOpen);
    WriteFile(dir / "empty.tqn", {});
    // An empty file does open, so it is refused for its content and not as unreadable.
    EXPECT_EQ(cabinet::Read(dir / "empty.tqn").status, CabinetStatus::NotCabinet);
    WriteFile(dir / "text.tqn", Bytes{'T', 'Q', 'N', '0', '0', '1', '3', '2'});
    EXPECT_EQ(cabinet::Read(dir / "text.tqn").status, CabinetStatus::NotCabinet);

    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        Bytes noise(rng() % 4096);
        for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
        // Odd rounds get the signature, so the noise reaches the checks behind it. Fewer than 4
        // bytes have no room for it.
        if (round % 2 && noise.size() >= 4) std::copy_n("MSCF", 4, noise.begin());
        EXPECT_NE(cabinet::ReadBytes(noise).status, CabinetStatus::Ok);
    }
}

// Holds the original data, the cabinet written from it and the file's bytes. Tests change copies
// and leave bytes_ alone, because the offset helpers read from it.
class WrittenCabinet : public ::testing::Test {
protected:
    void SetUp() override {
        original_ = SampleData(40000, 4);
        ASSERT_EQ(cabinet::Write(dir_ / "doc.tqn", {{kDocName, original_}}), CabinetStatus::Ok);
        bytes_ = ReadFile(dir_ / "doc.tqn");
        // Makes sure the undamaged bytes are accepted, or the refusals expected in the tests would
        // prove nothing.
        ASSERT_EQ(cabinet::ReadBytes(bytes_).status, CabinetStatus::Ok);
    }
    // Stores the low byte first, as the format does: 40000 is 0x9C40 and becomes 0x40, 0x9C.
    static void Put16(Bytes& b, std::size_t at, std::uint16_t v) {
        b[at] = static_cast<std::uint8_t>(v);
        b[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    static void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    // Read from the undamaged bytes, so the place stays right even after a test has overwritten
    // the offset in its copy.
    std::size_t FileEntry() const { return bytes_[16] | (bytes_[17] << 8); }
    std::size_t FirstBlock() const { return bytes_[36] | (bytes_[37] << 8) | (bytes_[38] << 16); }

    TempDir dir_;
    Bytes original_;
    Bytes bytes_;
};

TEST_F(WrittenCabinet, EveryTruncationFails) {
    // Runs from no bytes at all to one byte short; the full length is already accepted in SetUp.
    for (std::size_t len = 0; len < bytes_.size(); ++len) {
        const Bytes cut(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(len));
        EXPECT_NE(cabinet::ReadBytes(cut).status, CabinetStatus::Ok) << len;
    }
}

TEST_F(WrittenCabinet, DamageIsRefusedBeforeItReachesTheDecoder) {
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    };
    // A file entry holds the size at 0, the start at 4 and the folder index at 8. A start of 40000
    // is the first position behind the 40000 bytes of the folder, and index 1 is the first unused
    // one, since the single folder is number 0. Byte 20 of the block lies behind its 8-byte header
    // and the two signature bytes, in the compressed data.
    const Case cases[] = {
        {"block larger than a block", [&](Bytes& b) { Put16(b, FirstBlock() + 6, 40000); }},
        {"compressed block larger than the buffer", [&](Bytes& b) { Put16(b, FirstBlock() + 4, 60000); }},
        {"member beyond its folder", [&](Bytes& b) { Put32(b, FileEntry(), 0x7FFFFFF0); }},
        {"member starting beyond its folder", [&](Bytes& b) { Put32(b, FileEntry() + 4, 40000); }},
        {"member continued from another cabinet", [&](Bytes& b) { Put16(b, FileEntry() + 8, 0xFFFD); }},
        {"folder index out of range", [&](Bytes& b) { Put16(b, FileEntry() + 8, 1); }},
        {"LZX folder", [&](Bytes& b) { Put16(b, 36 + 6, 0x1503); }},
        {"Quantum folder", [&](Bytes& b) { Put16(b, 36 + 6, 2); }},
        {"more folders than written", [&](Bytes& b) { Put16(b, 26, 500); }},
        {"more members than written", [&](Bytes& b) { Put16(b, 28, 60000); }},
        {"file entries elsewhere", [&](Bytes& b) { Put32(b, 16, 0x1000); }},
        {"data outside the file", [&](Bytes& b) { Put32(b, 36, 0xFFFFFF00); }},
        {"more blocks than written", [&](Bytes& b) { Put16(b, 36 + 4, 65535); }},
        {"reserve area past the end", [&](Bytes& b) { Put16(b, 30, 0x0004); }},
        {"checksum", [&](Bytes& b) { b[FirstBlock()] ^= 0x55; }},
        {"compressed data", [&](Bytes& b) { b[FirstBlock() + 20] ^= 0x55; }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one kind of damage does not hide the next.
        Bytes damaged = bytes_;
        c.damage(damaged);
        EXPECT_EQ(cabinet::ReadBytes(damaged).status, CabinetStatus::NotCabinet) << c.what;
    }
}

TEST_F(WrittenCabinet, EverySingleByteDamageIsSurvived) {
    for (std::size_t at = 0; at < bytes_.size(); ++at) {
        Bytes damaged = bytes_;
        damaged[at] ^= 0xFF;
        const CabinetReadResult r = cabinet::ReadBytes(damaged);
        // Some bytes are under no checksum, so a damaged cabinet may still be accepted. The size
        // 40000 is 0x9C40; flipping its second byte gives 0x6340, or 25408, and the member comes
        // back shorter.
        if (r.status == CabinetStatus::Ok) {
            // Dates, attributes, the name or a smaller size: still the data that was written.
            ASSERT_EQ(r.members.size(), 1u) << at;
            const CabinetBytes& data = r.members[0].data;
            // Must stop the test, because the comparison below would otherwise read past the end
            // of the original data.
            ASSERT_LE(data.size(), original_.size()) << at;
            EXPECT_TRUE(std::equal(data.begin(), data.end(), original_.begin())) << at;
        }
    }
}

TEST_F(WrittenCabinet, SizeLimit) {
    // The limit is inclusive: exactly 40000 bytes pass and one less is refused.
    EXPECT_EQ(cabinet::ReadBytes(bytes_, 40000).status, CabinetStatus::Ok);
    EXPECT_EQ(cabinet::ReadBytes(bytes_, 39999).status, CabinetStatus::TooLarge);
    EXPECT_EQ(cabinet::Read(dir_ / "doc.tqn", 100).status, CabinetStatus::TooLarge);
}

// A hand-made uncompressed cabinet: one folder of one block, and member entries given as
// (offset, size) into that block.
Bytes HandMadeCabinet(const Bytes& block, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& files) {
    // Starts as a zeroed 36-byte header; fields that are not set below stay 0.
    Bytes b(36, 0);
    std::copy_n("MSCF", 4, b.begin());
    auto put16 = [&](std::size_t at, std::uint16_t v) { b[at] = v & 0xFF; b[at + 1] = v >> 8; };
    auto put32 = [&](std::size_t at, std::uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF; };
    b[24] = 3;
    b[25] = 1;
    put16(26, 1);
    put16(28, static_cast<std::uint16_t>(files.size()));
    // The compression type in this entry stays 0, which means the data is stored as it is.
    b.resize(44, 0);  // folder entry
    put32(16, 44);
    // Each entry is 16 fixed bytes and a zero-terminated name, "m0", "m1" and so on. Two files
    // take 19 bytes each, so the block then starts at 44 + 38 = 82.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::size_t at = b.size();
        b.resize(at + 16, 0);
        put32(at, files[i].second);
        put32(at + 4, files[i].first);
        const std::string name = "m" + std::to_string(i);
        b.insert(b.end(), name.begin(), name.end());
        b.push_back(0);
    }
    // Set only now, because the block's position depends on how many entries came before it.
    put32(36, static_cast<std::uint32_t>(b.size()));
    put16(40, 1);
    // The data block with its checksum (over the data, then over the two sizes).
    const auto checksum = [](const std::uint8_t* p, std::size_t n, std::uint32_t seed) {
        // Words of four little-endian bytes are joined by exclusive or. A rest of up to three
        // bytes is put together the other way round, its first byte highest: 1, 2, 3 becomes
        // 0x010203.
        std::uint32_t sum = seed;
        std::size_t i = 0;
        for (; i + 4 <= n; i += 4) sum ^= p[i] | (p[i + 1] << 8) | (p[i + 2] << 16) | (std::uint32_t(p[i + 3]) << 24);
        std::uint32_t tail = 0;
        switch (n % 4) {
        case 3: tail |= std::uint32_t(p[i++]) << 16; [[fallthrough]];
        case 2: tail |= std::uint32_t(p[i++]) << 8; [[fallthrough]];
        case 1: tail |= p[i++];
        }
        return sum ^ tail;
    };
    // Both sizes are the same for stored data and must fit 16 bits each. For 1000 bytes this is
    // 0x03E803E8, which gives the bytes as they stand in the block header.
    const std::uint32_t sizes = (std::uint32_t(block.size()) << 16) | std::uint32_t(block.size());
    const std::uint8_t size_bytes[4] = {std::uint8_t(sizes), std::uint8_t(sizes >> 8), std::uint8_t(sizes >> 16),
                                        std::uint8_t(sizes >> 24)};
    const std::uint32_t sum = checksum(size_bytes, 4, checksum(block.data(), block.size(), 0));
    const std::size_t at = b.size();
    b.resize(at + 8, 0);
    put32(at, sum);
    put16(at + 4, static_cast<std::uint16_t>(block.size()));
    put16(at + 6, static_cast<std::uint16_t>(block.size()));
    b.insert(b.end(), block.begin(), block.end());
    // The total size goes in last, when nothing more is added.
    put32(8, static_cast<std::uint32_t>(b.size()));
    return b;
}

TEST(Cabinet, OverlappingMembersCannotMultiplyTheWork) {
    const Bytes block = SampleData(1000, 5);
    const Bytes plain = HandMadeCabinet(block, {{0, 600}, {600, 400}});
    // Two members that lie one behind the other need a single pass over the folder, so a limit
    // equal to its 1000 bytes is enough.
    const CabinetReadResult ok = cabinet::ReadBytes(plain, 1000);
    ASSERT_EQ(ok.status, CabinetStatus::Ok);
    ASSERT_EQ(ok.members.size(), 2u);
    EXPECT_EQ(ok.members[1].data, Bytes(block.begin() + 600, block.end()));

    // Small members at the end of the folder, each making the reader start it again.
    const Bytes tails = HandMadeCabinet(block, {{900, 100}, {900, 100}, {900, 100}});
    // The members return 300 bytes in all, but each needs the folder decoded up to byte 1000. The
    // limit counts that work, 3 times 1000, so 2999 is one too few.
    EXPECT_EQ(cabinet::ReadBytes(tails, 2999).status, CabinetStatus::TooLarge);
    EXPECT_EQ(cabinet::ReadBytes(tails, 3000).status, CabinetStatus::Ok);
}

TEST(Cabinet, WriteRefusesWhatTheFormatCannotHold) {
    TempDir dir;
    // The name with a zero byte is built with its length, since a literal alone would end at the
    // zero. Stored, it would be cut off there, as names in the format end with a zero.
    const std::vector<std::vector<CabinetMember>> refused = {
        {{"", {1}}},
        {{std::string("a\0b", 3), {1}}},
        {{"same", {1}}, {"same", {2}}},
        {{"dir/same", {1}}, {"dir\\same", {2}}},  // both stored with a backslash
    };
    for (const auto& members : refused) {
        EXPECT_EQ(cabinet::Write(dir / "bad.tqn", members), CabinetStatus::WriteFailed);
        // A refused list must leave no file behind, not even a partial one.
        EXPECT_FALSE(fs::exists(dir / "bad.tqn"));
    }
    EXPECT_EQ(cabinet::Write(dir / "no/such/folder.tqn", {{"a", {1}}}), CabinetStatus::WriteFailed);
}

}  // namespace
}  // namespace tessaro
