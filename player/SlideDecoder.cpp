#include "player/SlideDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

namespace tessaro::player {
namespace {

// Errors leave libjpeg through longjmp to a jmp_buf kept on the heap with the decoder; no
// object with a destructor lives between setjmp and a longjmp in the same frame.
struct Decoder {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr mgr{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    bool truncated = false;
    bool created = false;
    ~Decoder() {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

Decoder& Of(j_common_ptr cinfo) { return *static_cast<Decoder*>(cinfo->client_data); }

[[noreturn]] void ErrorExit(j_common_ptr cinfo) { std::longjmp(Of(cinfo).jump, 1); }
void NoOutput(j_common_ptr) {}
// Warnings are not shown; data that end before the picture does are remembered, since libjpeg
// would fill the missing rows with grey and report success.
void EmitMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) Of(cinfo).truncated = true;
}
// Progressive files may ask for any number of scans over the whole picture; real ones have a
// few dozen.
constexpr int kMaxScans = 500;
void Progress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
        ErrorExit(cinfo);
}

// The surface's byte order B, G, R, X as libjpeg names it on this machine.
constexpr J_COLOR_SPACE kSurfaceColorSpace =
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    JCS_EXT_XRGB;
#else
    JCS_EXT_BGRX;
#endif

SlideDecodeStatus ReadHeader(Decoder& d, std::span<const std::uint8_t> jpeg) {
    if (jpeg.size() < 4 || jpeg.size() > 0xFFFFFFFFu) return SlideDecodeStatus::NotJpeg;
    d.cinfo.err = jpeg_std_error(&d.mgr);
    d.mgr.error_exit = ErrorExit;
    d.mgr.output_message = NoOutput;
    d.mgr.emit_message = EmitMessage;
    d.cinfo.client_data = &d;
    if (setjmp(d.jump)) return SlideDecodeStatus::NotJpeg;
    jpeg_create_decompress(&d.cinfo);
    d.created = true;
    d.progress.progress_monitor = Progress;
    d.cinfo.progress = &d.progress;
    // A progressive file keeps every coefficient of the picture in memory: bounded by the cap.
    d.cinfo.mem->max_memory_to_use = static_cast<long>(kMaxSlidePixels * 8 + (64u << 20));
    jpeg_mem_src(&d.cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    if (jpeg_read_header(&d.cinfo, TRUE) != JPEG_HEADER_OK) return SlideDecodeStatus::NotJpeg;
    if (d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK)
        return SlideDecodeStatus::NotJpeg;
    const std::uint64_t pixels = std::uint64_t{d.cinfo.image_width} * d.cinfo.image_height;
    if (pixels == 0) return SlideDecodeStatus::Damaged;
    if (pixels > kMaxSlidePixels) return SlideDecodeStatus::TooLarge;
    return SlideDecodeStatus::Ok;
}

// Picks the scale M/8 and returns the output size (after jpeg_calc_output_dimensions).
SlideDecodeStatus ChooseScale(Decoder& d, int minWidth, int minHeight) {
    if (setjmp(d.jump)) return SlideDecodeStatus::Damaged;
    d.cinfo.out_color_space = kSurfaceColorSpace;
    d.cinfo.scale_denom = 8;
    for (unsigned m = 1; m <= 8; ++m) {
        d.cinfo.scale_num = m;
        jpeg_calc_output_dimensions(&d.cinfo);
        if (static_cast<long long>(d.cinfo.output_width) >= minWidth &&
            static_cast<long long>(d.cinfo.output_height) >= minHeight)
            break;
    }
    // Smaller scales skip the smooth chroma upsampling, which the final resize makes up for.
    if (d.cinfo.scale_num < 8) d.cinfo.do_fancy_upsampling = FALSE;
    return SlideDecodeStatus::Ok;
}

SlideDecodeStatus ReadPixels(Decoder& d, ImageSurface* out) {
    if (setjmp(d.jump)) return SlideDecodeStatus::Damaged;
    jpeg_start_decompress(&d.cinfo);
    if (d.cinfo.output_width != static_cast<JDIMENSION>(out->Width()) ||
        d.cinfo.output_height != static_cast<JDIMENSION>(out->Height()) || d.cinfo.output_components != 4)
        return SlideDecodeStatus::Damaged;
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = out->Row(static_cast<int>(d.cinfo.output_scanline));
        if (jpeg_read_scanlines(&d.cinfo, &row, 1) != 1) return SlideDecodeStatus::Damaged;
    }
    jpeg_finish_decompress(&d.cinfo);
    return d.truncated ? SlideDecodeStatus::Damaged : SlideDecodeStatus::Ok;
}

}  // namespace

SlideDecodeStatus ProbeSlide(std::span<const std::uint8_t> jpeg, int& width, int& height) {
    auto d = std::make_unique<Decoder>();
    const SlideDecodeStatus st = ReadHeader(*d, jpeg);
    if (st != SlideDecodeStatus::Ok) return st;
    width = static_cast<int>(d->cinfo.image_width);
    height = static_cast<int>(d->cinfo.image_height);
    return SlideDecodeStatus::Ok;
}

SlideDecodeStatus DecodeSlide(std::span<const std::uint8_t> jpeg, int minWidth, int minHeight, ImageSurface& out) {
    auto d = std::make_unique<Decoder>();
    SlideDecodeStatus st = ReadHeader(*d, jpeg);
    if (st != SlideDecodeStatus::Ok) return st;
    st = ChooseScale(*d, minWidth, minHeight);
    if (st != SlideDecodeStatus::Ok) return st;
    const JDIMENSION w = d->cinfo.output_width, h = d->cinfo.output_height;
    if (w == 0 || h == 0) return SlideDecodeStatus::Damaged;
    if (w > static_cast<JDIMENSION>(ImageSurface::kMaxSide) || h > static_cast<JDIMENSION>(ImageSurface::kMaxSide))
        return SlideDecodeStatus::TooLarge;
    ImageSurface surface = ImageSurface::Create(static_cast<int>(w), static_cast<int>(h), PixelFormat::Rgb24);
    if (!surface.IsValid()) return SlideDecodeStatus::NoMemory;
    st = ReadPixels(*d, &surface);
    if (st != SlideDecodeStatus::Ok) return st;
    surface.MarkDirty();
    out = std::move(surface);
    return SlideDecodeStatus::Ok;
}

}  // namespace tessaro::player
