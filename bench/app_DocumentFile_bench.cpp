// Writing and reading a full-size document: 10,000 objects (half with texts), 100 tables and
// 20 one-megapixel pictures, as a bare stream and as a whole MSZIP document file.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/DocumentFile.h"
#include "app/DocumentStream.h"
#include "LargestDocument.h"
#include "platform/ByteOrder.h"
#include "platform/Profile.h"

namespace {

using tessaro::DocumentData;

// The machine is shared: the fastest of several repetitions is the figure that shows the code.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Side of a picture in pixels. As a multiple of 4 it keeps BMP rows of 3 bytes per pixel free of
// padding. MakePng spells the same 1000 out as bytes in its header, so a change here has to be
// made there too.
constexpr int kPictureSize = 1000;

// Pixel (x, y) of picture `seed`: smooth shading and hard edges; with `grain`, noise in the low
// bits as a scanned photo has, which makes it far harder to compress.
struct Rgb {
    std::uint8_t r, g, b;
};
// The noise comes from a running generator, not from (x, y): with grain, asking for the same pixel
// twice can give two values. Pictures still repeat from run to run, because the callers start a
// new source and go row by row, left to right.
class PictureSource {
public:
    // The xorshift state must not be zero, or it would stay zero; the constant keeps it away from
    // that for small seeds.
    PictureSource(int seed, bool grain) : seed_(seed), grain_(grain), noise_(2463534242u + static_cast<std::uint32_t>(seed)) {}
    Rgb At(int x, int y) {
        noise_ ^= noise_ << 13;
        noise_ ^= noise_ >> 17;
        noise_ ^= noise_ << 5;
        // The low four bits, 0 to 15, become an offset of -8 to 7.
        const int g = grain_ ? static_cast<int>(noise_ & 15) - 8 : 0;
        // Rings around a centre that moves 10 pixels to the right per seed. Their spacing is 2 *
        // pi * (40 + seed) pixels, about 251 for seed 0.
        const double d = std::hypot(x - 500.0 - seed_ * 10, y - 400.0);
        const int base = static_cast<int>(128 + 100 * std::sin(d / (40.0 + seed_)));
        // Red alternates between 60 and 200 in diagonal bands, 64 pixels along a row; green rises
        // from 0 to 254 across it; blue follows the rings between 28 and 228. With grain, green
        // can reach 254 + 7 = 261 or fall to -8, which the clamp keeps from wrapping.
        return Rgb{static_cast<std::uint8_t>(std::clamp(((x + y) & 64 ? 200 : 60) + g, 0, 255)),
                   static_cast<std::uint8_t>(std::clamp((x * 255) / kPictureSize + g, 0, 255)),
                   static_cast<std::uint8_t>(std::clamp(base + g, 0, 255))};
    }

private:
    int seed_;
    bool grain_;
    std::uint32_t noise_;
};

// An uncompressed 24-bit BMP (3 MB).
std::vector<std::uint8_t> MakeBmp(int seed, bool grain) {
    constexpr int kRow = kPictureSize * 3;  // already a multiple of 4
    constexpr std::uint32_t kPixels = kRow * kPictureSize;
    // 14 bytes of file header, 40 of info header, then the pixels. Header fields not set below
    // stay zero, among them the compression field, where 0 means uncompressed.
    std::vector<std::uint8_t> b(54 + kPixels);
    // Stores byte by byte, so it depends neither on the host's byte order nor on alignment:
    // offsets 2 and 10 are not multiples of 4.
    auto le32 = [&](std::size_t off, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[off + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    le32(2, static_cast<std::uint32_t>(b.size()));
    le32(10, 54);
    le32(14, 40);
    le32(18, kPictureSize);
    // A positive height means that the bottom row is stored first, so row y = 0 of the source
    // becomes the bottom of the picture.
    le32(22, kPictureSize);
    b[26] = 1;
    b[28] = 24;
    le32(34, kPixels);
    PictureSource source(seed, grain);
    std::uint8_t* p = b.data() + 54;
    for (int y = 0; y < kPictureSize; ++y) {
        for (int x = 0; x < kPictureSize; ++x) {
            const Rgb c = source.At(x, y);
            *p++ = c.b;
            *p++ = c.g;
            *p++ = c.r;
        }
    }
    return b;
}

// ---- a small PNG writer (fixed-code deflate with greedy matching), so that the pictures are
// compressed image files as documents usually hold, without leaning on any codec library ----

class BitWriter {
public:
    // Keeps a reference, so `out` must outlive the writer. Nothing else may append to it before
    // Flush(), as up to 7 bits can still wait in acc_.
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    // Fills bytes from the least significant bit up. `bits` must have nothing set at or above
    // `count`, or it would spill into the next field. Put(1, 1) and then Put(1, 2) leave acc_ = 1
    // | (1 << 1) = 3 with 3 bits used. Fewer than 8 bits remain after a call, so 32 more still
    // fit.
    void Put(std::uint32_t bits, int count) {
        acc_ |= static_cast<std::uint64_t>(bits) << used_;
        used_ += count;
        while (used_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(acc_));
            acc_ >>= 8;
            used_ -= 8;
        }
    }
    // Huffman codes go out most significant bit first.
    void PutCode(std::uint32_t code, int length) {
        // Put() sends the lowest bit first, so the code is mirrored: 0x30 in 8 bits, 00110000,
        // becomes 00001100.
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
        Put(reversed, length);
    }
    // Pads the last byte with zero bits, so that whatever follows starts on a byte boundary.
    void Flush() {
        if (used_ > 0) out_.push_back(static_cast<std::uint8_t>(acc_));
        acc_ = 0;
        used_ = 0;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t acc_ = 0;
    int used_ = 0;
};

// Deflate's fixed codes for literals (0 to 255), end of block (256) and match lengths (from 257).
// Literal 200 gets 0x190 + 56 = 0x1C8 in 9 bits, 256 gets 0 in 7 bits, and 285 gets 0xC5 in 8.
void PutSymbol(BitWriter& w, int symbol) {
    if (symbol < 144)
        w.PutCode(0x30 + symbol, 8);
    else if (symbol < 256)
        w.PutCode(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        w.PutCode(symbol - 256, 7);
    else
        w.PutCode(0xC0 + symbol - 280, 8);
}

// Takes a length of 3 to 258 and a distance of 1 to 32768; a smaller value would run the searches
// off the front of the tables. Length 20 has base 19 at index 12: symbol 269 and 1 in two extra
// bits. Distance 3000 has base 2049 at index 22: code 22 and 951 in ten extra bits.
void PutMatch(BitWriter& w, int length, int distance) {
    static constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr int kDistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                              33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                              1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                               6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    // Searching from the top gives length 258 its own symbol, 285, without extra bits, instead of
    // 227 plus 31.
    int l = 28;
    while (kLengthBase[l] > length) --l;
    PutSymbol(w, 257 + l);
    w.Put(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
    int d = 29;
    while (kDistanceBase[d] > distance) --d;
    // The distance code is a Huffman code and goes out mirrored; its extra bits are a plain
    // number, low bit first. Swapping the two calls would make the stream unreadable.
    w.PutCode(static_cast<std::uint32_t>(d), 5);
    w.Put(static_cast<std::uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

// Wraps a single deflate block in the two-byte zlib header and the Adler-32 trailer. Matching is
// greedy: it tries one earlier position per hash and takes a match of 3 or more bytes at once,
// without looking for a longer one.
std::vector<std::uint8_t> ZlibCompress(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out = {0x78, 0x01};
    BitWriter w(out);
    w.Put(1, 1);  // last block
    w.Put(1, 2);  // fixed codes
    constexpr int kHashBits = 15;
    // Latest indexed position for a hash value, -1 for none. Different bytes may share a slot; the
    // comparison below settles whether they really match.
    std::vector<int> head(1 << kHashBits, -1);
    const int n = static_cast<int>(data.size());
    auto hash = [&](int i) {
        // Reads three bytes, hence the i + 3 <= n guards. The mask leaves the low 5 bits of the
        // first byte and all of the other two.
        return ((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & ((1 << kHashBits) - 1);
    };
    int i = 0;
    while (i < n) {
        if (i + 3 <= n) {
            const int h = hash(i);
            const int candidate = head[h];
            // The old entry is read before this store; otherwise the position would find itself,
            // at distance 0.
            head[h] = i;
            if (candidate >= 0 && i - candidate <= 32768) {
                int length = 0;
                // The match may run on past i into the bytes it is producing. In a run of zeros
                // the first goes out as a literal, and the next match has distance 1 and a length
                // of up to 258.
                const int limit = std::min(258, n - i);
                while (length < limit && data[candidate + length] == data[i + length]) ++length;
                if (length >= 3) {
                    PutMatch(w, length, i - candidate);
                    // Indexes every fourth position inside the match, trading some later matches
                    // for speed: a match of length 10 enters i + 1, i + 5 and i + 9.
                    for (int k = 1; k < length && i + k + 3 <= n; k += 4) head[hash(i + k)] = i + k;
                    i += length;
                    continue;
                }
            }
        }
        PutSymbol(w, data[i]);
        ++i;
    }
    // The end-of-block symbol; without it a decoder would read the checksum as more codes.
    PutSymbol(w, 256);
    w.Flush();
    // Adler-32 over the uncompressed bytes. The single byte 97 gives a = 98 and b = 98, so
    // 0x00620062.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    const std::uint32_t adler = (b << 16) | a;
    // The checksum is stored high byte first, after Flush() has closed the last partial byte.
    for (int k = 3; k >= 0; --k) out.push_back(static_cast<std::uint8_t>(adler >> (8 * k)));
    return out;
}

// An earlier result passed as `crc` continues the sum over the next piece, since the inversion on
// entry undoes the one on exit.
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0) {
    static const std::vector<std::uint32_t> table = [] {
        std::vector<std::uint32_t> t(256);
        for (std::uint32_t c = 0; c < 256; ++c) {
            std::uint32_t v = c;
            for (int k = 0; k < 8; ++k) v = (v & 1) ? 0xEDB88320u ^ (v >> 1) : v >> 1;
            t[c] = v;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// `type` must have four characters. The length field counts the data alone, while the CRC covers
// type and data, so `start` is taken after the length is written.
void PutChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
    auto be32 = [&](std::uint32_t v) {
        for (int k = 3; k >= 0; --k) png.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    };
    be32(static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    be32(Crc32(png.data() + start, png.size() - start));
}

// A 1000 x 1000 RGB PNG, rows with the "Sub" filter.
std::vector<std::uint8_t> MakePng(int seed, bool grain) {
    std::vector<std::uint8_t> raw;
    // One filter byte and 3000 colour bytes per row, 3,001,000 in all, so the vector never grows.
    raw.reserve((kPictureSize * 3 + 1) * kPictureSize);
    PictureSource source(seed, grain);
    for (int y = 0; y < kPictureSize; ++y) {
        raw.push_back(1);
        // Sub predicts from the pixel to the left, which counts as zero at the start of a row;
        // carrying the last row's pixel over would decode wrongly.
        Rgb left{0, 0, 0};
        for (int x = 0; x < kPictureSize; ++x) {
            const Rgb c = source.At(x, y);
            // Differences wrap modulo 256: from 200 to 60 is -140, stored as 116, and a decoder
            // gets 200 + 116 = 316, which is 60 again.
            raw.push_back(static_cast<std::uint8_t>(c.r - left.r));
            raw.push_back(static_cast<std::uint8_t>(c.g - left.g));
            raw.push_back(static_cast<std::uint8_t>(c.b - left.b));
            left = c;
        }
    }
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Width and height as big-endian 0x03E8 = 1000, then 8 bits per channel and colour type 2
    // (RGB).
    std::vector<std::uint8_t> ihdr = {0, 0, 0x03, 0xE8, 0, 0, 0x03, 0xE8, 8, 2, 0, 0, 0};
    PutChunk(png, "IHDR", ihdr);
    PutChunk(png, "IDAT", ZlibCompress(raw));
    PutChunk(png, "IEND", {});
    return png;
}

// The values index the array of three documents in Source(), so a new kind needs a larger array
// there.
enum class PictureKind { Png, Bmp, GrainyBmp };

std::unique_ptr<DocumentData> MakeDocument(PictureKind kind) {
    return tessaro::bench::LargestDocument(
        [kind](int k) { return kind == PictureKind::Png ? MakePng(k, false) : MakeBmp(k, kind == PictureKind::GrainyBmp); },
        4);
}

// Builds the document of a kind at its first use and keeps it for later benchmarks. They fetch it
// before their loops, so that building is not timed.
DocumentData& Source(PictureKind kind = PictureKind::Png) {
    static std::unique_ptr<DocumentData> docs[3];
    auto& doc = docs[static_cast<int>(kind)];
    if (!doc) doc = MakeDocument(kind);
    return *doc;
}

// One document receives the result of every read, so allocating it is not part of the figures.
DocumentData& Target() {
    static auto doc = std::make_unique<DocumentData>();
    return *doc;
}

void BM_StreamWriteAndRead(benchmark::State& state, PictureKind kind) {
    DocumentData& source = Source(kind);
    DocumentData& target = Target();
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        // clear() keeps the capacity, so growing the buffer mostly burdens the first iteration.
        bytes.clear();
        if (!tessaro::WriteDocumentData(source, bytes)) state.SkipWithError("write failed");
        if (!tessaro::ReadDocumentData(bytes, target)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(target.ObjectArray.data());
    }
    state.counters["stream_MB"] = static_cast<double>(bytes.size()) / 1e6;
}
// The "min" figure appears when the benchmark is repeated, which has to be asked for on the
// command line here.
BENCHMARK_CAPTURE(BM_StreamWriteAndRead, png, PictureKind::Png)
    ->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(BM_StreamWriteAndRead, bmp, PictureKind::Bmp)
    ->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_StreamWrite(benchmark::State& state, PictureKind kind) {
    DocumentData& source = Source(kind);
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        bytes.clear();
        if (!tessaro::WriteDocumentData(source, bytes)) state.SkipWithError("write failed");
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK_CAPTURE(BM_StreamWrite, png, PictureKind::Png)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_StreamRead(benchmark::State& state, PictureKind kind) {
    std::vector<std::uint8_t> bytes;
    tessaro::WriteDocumentData(Source(kind), bytes);
    DocumentData& target = Target();
    for (auto _ : state) {
        if (!tessaro::ReadDocumentData(bytes, target)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(target.ObjectArray.data());
    }
}
BENCHMARK_CAPTURE(BM_StreamRead, png, PictureKind::Png)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

class FileFixture {
public:
    FileFixture() {
        // Comes before the caller writes its settings: a profile installed later would replace the
        // one holding MakeBackup.
        tessaro::SetAppProfile(tessaro::Profile::InMemory());
        char pattern[] = "/tmp/tessaro-bench-XXXXXX";
        if (mkdtemp(pattern) != nullptr) dir_ = pattern;
        path_ = dir_ + "/bench.tqn";
    }
    // rmdir() removes an empty directory only, so the files go first. Without a backup the second
    // remove() just fails.
    ~FileFixture() {
        std::remove(path_.c_str());
        std::remove((dir_ + "/bench(back).TQN").c_str());
        rmdir(dir_.c_str());
    }
    const std::string& path() const { return path_; }

private:
    std::string dir_;
    std::string path_;
};

void BM_FileSaveAndOpen(benchmark::State& state, PictureKind kind, bool backup) {
    FileFixture files;
    tessaro::AppProfile().WriteInt("SYS", "MakeBackup", backup ? 1 : 0);
    DocumentData& source = Source(kind);
    DocumentData& target = Target();
    for (auto _ : state) {
        // The directory is new, so the first save finds no previous file to back up; later ones
        // do.
        if (!tessaro::SaveDocumentFile(files.path(), source)) state.SkipWithError("save failed");
        if (!tessaro::OpenDocumentFile(files.path(), target).ok) state.SkipWithError("open failed");
    }
    FILE* f = std::fopen(files.path().c_str(), "rb");
    if (f != nullptr) {
        std::fseek(f, 0, SEEK_END);
        state.counters["file_MB"] = static_cast<double>(std::ftell(f)) / 1e6;
        std::fclose(f);
    }
}
// Pictures as compressed PNG files, as documents usually hold them.
BENCHMARK_CAPTURE(BM_FileSaveAndOpen, png, PictureKind::Png, false)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ComputeStatistics("min", Fastest);
// The same with the backup copy of the previous file that saving makes by default.
BENCHMARK_CAPTURE(BM_FileSaveAndOpen, png_with_backup, PictureKind::Png, true)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ComputeStatistics("min", Fastest);
// Uncompressed 3 MB bitmaps: the cabinet's compressor does all the work.
BENCHMARK_CAPTURE(BM_FileSaveAndOpen, bmp, PictureKind::Bmp, false)->Unit(benchmark::kMillisecond)->Iterations(2);
// Bitmaps with noise in every pixel: the compressor's worst case.
BENCHMARK_CAPTURE(BM_FileSaveAndOpen, grainy_bmp, PictureKind::GrainyBmp, false)
    ->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- a cabinet "bomb": 65,535 blocks of 32 KiB of zeros, about 3.4 MB of file for 2 GiB of
// member, the most one folder holds ----

std::vector<std::uint8_t> ZeroBomb(const std::string& scratch, std::size_t blocks) {
    if (tessaro::cabinet::Write(scratch, {{"bomb.tqn", std::vector<std::uint8_t>(32768, 0)}}) !=
        tessaro::CabinetStatus::Ok)
        return {};
    // Everything from the first block to the end of this file is that one block with its header,
    // so appending the range again adds a whole block.
    std::ifstream in(scratch, std::ios::binary);
    const std::vector<std::uint8_t> one((std::istreambuf_iterator<char>(in)), {});
    std::remove(scratch.c_str());
    const std::size_t data_at = tessaro::LoadLe32(one.data() + 36);  // the folder's first block
    std::vector<std::uint8_t> bomb(one.begin(), one.begin() + static_cast<std::ptrdiff_t>(data_at));
    for (std::size_t b = 0; b < blocks; ++b) bomb.insert(bomb.end(), one.begin() + static_cast<std::ptrdiff_t>(data_at), one.end());
    // The header must agree with the repeated blocks. For 65,535 of them, the most the 16-bit
    // count holds, the member size is 65,535 * 32,768 = 2,147,450,880, which fits its 32 bits.
    tessaro::StoreLe32(bomb.data() + 8, static_cast<std::uint32_t>(bomb.size()));   // cabinet size
    tessaro::StoreLe16(bomb.data() + 40, static_cast<std::uint16_t>(blocks));       // folder's blocks
    tessaro::StoreLe32(bomb.data() + 44, static_cast<std::uint32_t>(blocks * 32768));  // member size
    return bomb;
}

// Opens the bomb in a child process, so that its peak memory is its own: the growth of the
// peak resident size during the open, in MB.
double OpenInChild(const std::string& path) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    // If fork() fails, the parent's path below still works: with the write end closed, the read
    // meets the end of the pipe and the result is -1.
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        DocumentData& target = Target();
        const bool opened = tessaro::OpenDocumentFile(path, target).ok;
        getrusage(RUSAGE_SELF, &after);
        // An open that succeeds is reported as -1, since the bomb is meant to be refused. Linux
        // gives ru_maxrss in KiB.
        const double grown = opened ? -1.0 : (after.ru_maxrss - before.ru_maxrss) / 1024.0;
        const ssize_t written = write(fds[1], &grown, sizeof grown);
        // _exit() skips the exit handlers and stdio buffers inherited from the parent, which would
        // otherwise run or be flushed twice.
        _exit(written == sizeof grown ? 0 : 1);
    }
    // Must precede the read: while the parent holds a write end, a child that died without writing
    // would leave it waiting forever.
    close(fds[1]);
    double grown = -1;
    if (read(fds[0], &grown, sizeof grown) != sizeof grown) grown = -1;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return grown;
}

void BM_OpenCabinetBomb(benchmark::State& state) {
    FileFixture files;
    Target();  // the document's own arrays are not the bomb's
    const std::vector<std::uint8_t> bomb = ZeroBomb(files.path() + ".one", 65535);
    {
        // The inner scope closes the stream, so the file is complete before the child opens it.
        std::ofstream out(files.path(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bomb.data()), static_cast<std::streamsize>(bomb.size()));
    }
    double peak = 0;
    for (auto _ : state) peak = std::max(peak, OpenInChild(files.path()));
    state.counters["file_MB"] = static_cast<double>(bomb.size()) / 1e6;
    state.counters["peak_MB"] = peak;
    // Divided by 2^20 to compare with peak_MB; file_MB counts in millions of bytes.
    state.counters["cap_MB"] = static_cast<double>(tessaro::kMaxDocumentStreamBytes) / (1 << 20);
}
// Refused in the end (not a document); what counts is the memory it took to find out.
BENCHMARK(BM_OpenCabinetBomb)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
