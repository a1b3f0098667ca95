#include "view/PageImage.h"
#include "platform/SafeFile.h"

#include <cairo.h>
#include <sys/mman.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <condition_variable>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace tessaro {
namespace {

using Clock = std::chrono::steady_clock;

// Adds the time since the last lap to a total of `times`; nothing without times.
struct Stopwatch {
    PageImageTimes* times;
    Clock::time_point since = times ? Clock::now() : Clock::time_point{};
    void Lap(double PageImageTimes::*total) {
        if (times == nullptr) return;
        const Clock::time_point now = Clock::now();
        times->*total += std::chrono::duration<double, std::milli>(now - since).count();
        since = now;
    }
};

constexpr std::size_t kLargePage = std::size_t{2} << 20;
constexpr int kMaxBandThreads = 8;
// A page with an object whose ink is taller than this (and than four bands) is drawn whole.
constexpr int kTallObjectRows = 1024;

// Memory first touched page by page costs most on the machines this runs on; the pixels of a
// large page ask for large pages, which the system then makes in far fewer steps.
void AskForLargePages(void* data, std::size_t bytes) {
    if (bytes < 2 * kLargePage) return;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kLargePage - 1) / kLargePage * kLargePage;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) / kLargePage * kLargePage;
    if (begin < end) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// The pixels of the page: a raster the encoders read as it is, black like a new surface.
void MakePagePixels(Raster& r, int width, int height) {
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    r = Raster{};
    r.argb.reserve(n);
    AskForLargePages(r.argb.data(), n * 4);
    r.argb.resize(n);
    r.width = width;
    r.height = height;
}

// An opaque surface over pixels laid out as a Raster's (B, G, R, unused byte; no padding).
ImageSurface SurfaceOver(std::uint8_t* pixels, int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_RGB24, width, height, width * 4);
    ImageSurface surface = ImageSurface::Adopt(s);
    cairo_surface_destroy(s);
    return surface;
}

// The pixels of a page drawn band by band. One window of memory holds the band's rows; for
// each band a page-sized surface is laid over the address space around the window so that
// the band's rows of the page fall on it. Drawing then happens in the page's own coordinates
// and unclipped, as on a whole page (so every pixel of the band is the same), while what
// objects crossing the band's edges draw above or below it lands next to the window, in the
// same memory band after band. The address space of twice the page is reserved; memory exists
// only for the window and those edges, made once and used for every band.
class BandedPixels {
public:
    ~BandedPixels() {
        if (reservation_ != nullptr) ::munmap(reservation_, reservationBytes_);
    }

    // `rows`: the tallest band drawn into the window.
    bool Create(int width, int height, int rows) {
        width_ = width;
        height_ = height;
        stride_ = static_cast<std::size_t>(width) * 4;
        pageBytes_ = stride_ * static_cast<std::size_t>(height);
        reservationBytes_ = 2 * pageBytes_ + 2 * kLargePage;
        void* p = ::mmap(nullptr, reservationBytes_, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) return false;
        reservation_ = p;
        // The window in the middle, on a large-page boundary. Only the window asks for large
        // pages: the rows around it are touched merely by objects crossing a band's edge, and
        // a large page there would be cleared whole for a few rows (on every thread).
        window_ = reinterpret_cast<std::uint8_t*>(
            (reinterpret_cast<std::uintptr_t>(p) + pageBytes_ + kLargePage - 1) / kLargePage * kLargePage);
        // The window's last large page may reach past its rows, never past the reservation.
        const std::size_t windowBytes =
            std::min(static_cast<std::size_t>(std::max(rows, 0)), static_cast<std::size_t>(height)) * stride_;
        if (windowBytes > 0)
            ::madvise(window_, (windowBytes + kLargePage - 1) / kLargePage * kLargePage, MADV_HUGEPAGE);
        return true;
    }

    std::size_t Stride() const { return stride_; }
    // Row y of the band.
    const std::uint8_t* BandRow(int y) const { return window_ + static_cast<std::size_t>(y) * stride_; }

    // A page-sized surface whose rows from `top` on lie in the window, the window cleared to
    // black for `rows` rows. Every row of it lies in the reservation.
    ImageSurface SurfaceFor(int top, int rows) {
        std::memset(window_, 0, static_cast<std::size_t>(rows) * stride_);
        std::uint8_t* page = window_ - static_cast<std::size_t>(top) * stride_;
        return SurfaceOver(page, width_, height_);
    }

private:
    void* reservation_ = nullptr;
    std::size_t reservationBytes_ = 0;
    std::size_t pageBytes_ = 0;
    std::size_t stride_ = 0;
    std::uint8_t* window_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

CodecStatus EncodeRows(const std::uint8_t* rows, std::size_t stride, int width, int height, ImageFormat format,
                       const PageImageOptions& options, std::vector<std::uint8_t>& out) {
    std::unique_ptr<ImageRowWriter> writer;
    CodecStatus st = MakeImageRowWriter(format, width, height, RowAlpha::Opaque, options.encode,
                                        options.transparentColor, writer);
    if (st == CodecStatus::Ok) st = writer->WriteRows(rows, stride, height);
    if (st == CodecStatus::Ok) st = writer->Finish(out);
    return st;
}

// The page drawn once into a raster, read by the encoder as it is.
CodecStatus Whole(PageRenderer& renderer, const PageRenderParams& params, int width, int height, ImageFormat format,
                  const PageImageOptions& options, std::vector<std::uint8_t>& out, PageImageTimes* times) {
    Stopwatch clock{times};
    Raster raster;
    MakePagePixels(raster, width, height);
    {
        ImageSurface surface = SurfaceOver(reinterpret_cast<std::uint8_t*>(raster.argb.data()), width, height);
        if (!surface.IsValid()) return CodecStatus::NoMemory;
        Painter painter(surface);
        renderer.DrawPage(painter, params);
        painter.Flush();
    }
    clock.Lap(&PageImageTimes::drawMs);
    CodecStatus st;
    if (CanWriteRows(format)) {
        st = EncodeRows(reinterpret_cast<const std::uint8_t*>(raster.argb.data()), static_cast<std::size_t>(width) * 4,
                        width, height, format, options, out);
    } else {
        // The other encoders read the fourth byte as alpha; on an opaque surface it is
        // undefined. Made in place: opaque, or clear where the transparent colour is.
        const bool keyed = options.transparentColor != -1;
        const std::uint32_t key = ArgbFromColorRef(options.transparentColor, 0) & 0x00FFFFFFu;
        for (std::uint32_t& p : raster.argb) {
            p &= 0x00FFFFFFu;
            if (!keyed || p != key) p |= 0xFF000000u;
        }
        EncodeOptions encode = options.encode;
        if (keyed) encode.alphaChannel = true;
        st = EncodeImage(raster, format, out, encode);
    }
    clock.Lap(&PageImageTimes::encodeMs);
    if (times) times->bands = 1;
    return st;
}

// Threads that draw bands at once: as many as the machine has cores, at most 8.
int BandThreads(int bands) {
    const unsigned cores = std::max(std::thread::hardware_concurrency(), 1u);
    return std::clamp(std::min(static_cast<int>(cores), kMaxBandThreads), 1, std::max(bands, 1));
}

// The bands drawn on several threads, each with a drawer of its own. The threads load their
// fonts while the first lays the document out, then share the measuring of the page's objects
// (runs of records taken in turn), then, unless the page must be drawn whole (`drawn` false),
// draw the bands, each thread with a band window of its own. A writer that takes rows in any
// order (PNG) gets each band as soon as it is drawn, and compresses it on the same thread; any
// other gets the bands in order, each thread waiting with its drawn band until the bands above
// it are written.
CodecStatus InParallelBands(PageRenderer& renderer, const PageRenderParams& params, int width, int height, int rows,
                            int threads, ImageRowWriter& writer, bool& drawn) {
    constexpr int kMeasureRun = 32;  // records a thread measures at a time
    const int bands = (height + rows - 1) / rows;
    std::atomic<int> nextBand{0};
    std::atomic<int> nextRun{0};
    std::mutex mutex;
    std::condition_variable turn;
    int written = 0;  // bands written so far (in-order writers)
    CodecStatus status = CodecStatus::Ok;
    bool draw = false;  // decided by the first thread between the last two meetings
    const bool anyOrder = writer.TakesRowsInAnyOrder();
    auto fail = [&](CodecStatus st) {
        std::lock_guard<std::mutex> lock(mutex);
        if (status == CodecStatus::Ok) status = st;
        turn.notify_all();
    };
    auto failed = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return status != CodecStatus::Ok;
    };
    std::vector<std::unique_ptr<PageRenderer::BandDrawer>> drawers;
    for (int k = 0; k < threads; ++k) drawers.push_back(renderer.MakeBandDrawer(params));
    int objects = 0, runs = 0;
    std::barrier meet(threads);
    auto work = [&](int k) {
        PageRenderer::BandDrawer& drawer = *drawers[static_cast<std::size_t>(k)];
        // The other threads load their fonts while the first lays the document out.
        try {
            if (k == 0) {
                renderer.StartMeasuring(params);
                objects = renderer.ObjectsToMeasure();
                runs = (objects + kMeasureRun - 1) / kMeasureRun;
            }
            drawer.LoadFonts();
        } catch (const std::bad_alloc&) {
            fail(CodecStatus::NoMemory);
        }
        meet.arrive_and_wait();
        try {
            for (int run; (run = nextRun++) < runs;)
                drawer.MeasureObjects(run * kMeasureRun, std::min(objects, (run + 1) * kMeasureRun));
        } catch (const std::bad_alloc&) {
            fail(CodecStatus::NoMemory);
        }
        meet.arrive_and_wait();
        if (k == 0 && !failed()) {
            renderer.FinishMeasuring(params, drawers);
            // Objects much taller than a band would be drawn again in many bands and reach far
            // beyond them; a page that reads back what it drew cannot be drawn in parts at all.
            draw = renderer.BandsDrawExactly() && renderer.TallestBandInk() <= std::max(4 * rows, kTallObjectRows);
            if (draw) renderer.StartParallelBands(params);
        }
        meet.arrive_and_wait();
        if (!draw) return;
        BandedPixels pixels;
        if (!pixels.Create(width, height, rows)) return fail(CodecStatus::NoMemory);
        for (int band; (band = nextBand++) < bands;) {
            if (failed()) return;
            const int top = band * rows, count = std::min(rows, height - top);
            {
                ImageSurface surface = pixels.SurfaceFor(top, count);
                if (!surface.IsValid()) return fail(CodecStatus::NoMemory);
                Painter painter(surface);
                drawer.DrawBand(painter, top, top + count);
                painter.Flush();
            }
            if (anyOrder) {
                const CodecStatus st = writer.WriteRowsAt(top, pixels.BandRow(0), pixels.Stride(), count);
                if (st != CodecStatus::Ok) return fail(st);
                continue;
            }
            std::unique_lock<std::mutex> lock(mutex);
            turn.wait(lock, [&] { return written == band || status != CodecStatus::Ok; });
            if (status != CodecStatus::Ok) return;
            lock.unlock();
            // Alone here: the bands after this one wait for `written`.
            const CodecStatus st = writer.WriteRows(pixels.BandRow(0), pixels.Stride(), count);
            lock.lock();
            if (st != CodecStatus::Ok && status == CodecStatus::Ok) status = st;
            ++written;
            turn.notify_all();
            if (status != CodecStatus::Ok) return;
        }
    };
    std::vector<std::thread> pool;
    try {
        for (int k = 1; k < threads; ++k) pool.emplace_back(work, k);
    } catch (const std::system_error&) {
        // Fewer threads than asked for: the work is shared among those there are, and the
        // meetings wait for those alone.
        for (int k = static_cast<int>(pool.size()) + 1; k < threads; ++k) meet.arrive_and_drop();
    }
    work(0);
    for (std::thread& t : pool) t.join();
    drawn = draw;
    if (draw)
        renderer.EndParallelBands(params);
    else
        renderer.AbandonBands();
    return status;
}

// The page band by band, each band's rows to the row writer as soon as they are drawn.
CodecStatus InBands(PageRenderer& renderer, const PageRenderParams& params, int width, int height,
                    ImageFormat format, const PageImageOptions& options, std::vector<std::uint8_t>& out,
                    PageImageTimes* times) {
    Stopwatch clock{times};
    // Bands of the PNG writer's pieces are compressed whole as soon as they are drawn.
    const int rows = options.bandRows > 0 ? options.bandRows : PngPieceRows(width);
    const int bands = (height + rows - 1) / rows;
    const int threads =
        std::min(options.threads > 0 ? std::min(options.threads, kMaxBandThreads) : BandThreads(bands), bands);
    std::unique_ptr<ImageRowWriter> writer;
    CodecStatus st = MakeImageRowWriter(format, width, height, RowAlpha::Opaque, options.encode,
                                        options.transparentColor, writer);
    if (st != CodecStatus::Ok) return st;
    const auto whole = [&] {
        if (times) *times = {};
        return Whole(renderer, params, width, height, format, options, out, times);
    };
    if (threads > 1 && renderer.MeasuresInParallel(params)) {
        bool drawn = false;
        st = InParallelBands(renderer, params, width, height, rows, threads, *writer, drawn);
        if (st != CodecStatus::Ok) return st;
        if (!drawn) return whole();
        clock.Lap(&PageImageTimes::drawMs);
        st = writer->Finish(out);
        clock.Lap(&PageImageTimes::encodeMs);
        if (times) {
            times->bands = bands;
            times->threads = threads;
        }
        return st;
    }
    renderer.BeginBands(params);
    if (!renderer.BandsDrawExactly() || renderer.TallestBandInk() > std::max(4 * rows, kTallObjectRows)) {
        renderer.AbandonBands();
        return whole();
    }
    BandedPixels pixels;
    if (!pixels.Create(width, height, rows)) return CodecStatus::NoMemory;
    clock.Lap(&PageImageTimes::drawMs);
    for (int top = 0; top < height; top += rows) {
        const int count = std::min(rows, height - top);
        {
            ImageSurface surface = pixels.SurfaceFor(top, count);
            if (!surface.IsValid()) return CodecStatus::NoMemory;
            Painter painter(surface);
            renderer.DrawBand(painter, params, top, top + count);
            painter.Flush();
        }
        clock.Lap(&PageImageTimes::drawMs);
        st = writer->WriteRows(pixels.BandRow(0), pixels.Stride(), count);
        clock.Lap(&PageImageTimes::encodeMs);
        if (st != CodecStatus::Ok) return st;
        if (times) ++times->bands;
    }
    st = writer->Finish(out);
    clock.Lap(&PageImageTimes::encodeMs);
    return st;
}

}  // namespace

CodecStatus EncodePageImage(PageRenderer& renderer, const PageRenderParams& params, int width, int height,
                            ImageFormat format, const PageImageOptions& options, std::vector<std::uint8_t>& out,
                            PageImageTimes* times) {
    if (width <= 0 || height <= 0 || width > ImageSurface::kMaxSide || height > ImageSurface::kMaxSide ||
        static_cast<std::uint64_t>(width) * height > kMaxRasterPixels || format == ImageFormat::Unknown)
        return CodecStatus::BadArgument;
    try {
        std::vector<std::uint8_t> staged;
        // A gradation behind the page is shaded whole each time the background is drawn: such
        // a page is drawn once.
        const bool bands = CanWriteRows(format) && renderer.Document().DocumentHeader.PageBackgroundType == -1;
        const CodecStatus st = bands ? InBands(renderer, params, width, height, format, options, staged, times)
                                     : Whole(renderer, params, width, height, format, options, staged, times);
        if (st == CodecStatus::Ok) out = std::move(staged);
        return st;
    } catch (const std::bad_alloc&) {
        return CodecStatus::NoMemory;
    }
}

CodecStatus WritePageImageFile(PageRenderer& renderer, const PageRenderParams& params, int width, int height,
                               ImageFormat format, const PageImageOptions& options, const std::string& path,
                               PageImageTimes* times) {
    std::vector<std::uint8_t> bytes;
    const CodecStatus st = EncodePageImage(renderer, params, width, height, format, options, bytes, times);
    if (st != CodecStatus::Ok) return st;
    switch (WriteFileSafely(path, bytes)) {
        case SafeWriteStatus::Ok: return CodecStatus::Ok;
        case SafeWriteStatus::DiskFull: return CodecStatus::DiskFull;
        default: return CodecStatus::IoError;
    }
}

}  // namespace tessaro
