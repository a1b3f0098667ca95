/*
 * Turns image bytes into 32-bit ARGB rasters and back, reads and writes image files, and converts,
 * flattens and resizes rasters. Decoding goes from the format test on the leading bytes to one
 * decoder, which reads the header, checks the declared size against the limits, allocates the
 * raster and then fills it. PNG, JPEG and TIFF are encoded through row writers that take Start,
 * then rows, then Finish, while GIF and BMP need the whole raster. Libraries that jump or return
 * codes are mapped to CodecStatus, and results are staged, so a failed decode or encode leaves the
 * caller's output as it was.
 */
#include "platform/ImageCodec.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <span>

#include <gif_lib.h>
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include "platform/BmpCodec.h"
#include "platform/ByteOrder.h"
#include "platform/ColorQuantizer.h"
#include "platform/InputFile.h"
#include "platform/SafeFile.h"

namespace tessaro {

// ---------------------------------------------------------------------------------------------
// Rasters and formats

bool MakeRaster(Raster& out, int width, int height, std::uint32_t fill) {
    // The old contents go first, so a refused size or a failed allocation leaves an empty raster
    // behind, not the previous picture. A caller must not pass a raster it still needs.
    out = Raster{};
    if (width <= 0 || height <= 0) return false;
    // The product is taken in 64 bits: 65536 x 65536 is 2^32, which would wrap to 0 in 32 bits and
    // pass the cap below.
    const std::uint64_t n = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (n > kMaxRasterPixels) return false;
    try {
        out.argb.assign(static_cast<std::size_t>(n), fill);
    } catch (const std::bad_alloc&) {
        out.argb.clear();
        return false;
    }
    // The dimensions are set after the pixels exist, so a raster with a size also has its width x
    // height entries. ValidRaster tests that same relation before encoding.
    out.width = width;
    out.height = height;
    return true;
}

// Only ASCII capitals are folded, so the result does not depend on the locale. The five full names
// are matched exactly: "JPEG" gives Jpeg, while a short form such as "jpg" gives Unknown.
ImageFormat ImageFormatFromType(std::string_view type) {
    std::string t(type);
    for (char& c : t)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (t == "jpeg") return ImageFormat::Jpeg;
    if (t == "gif") return ImageFormat::Gif;
    if (t == "bmp") return ImageFormat::Bmp;
    if (t == "png") return ImageFormat::Png;
    if (t == "tiff") return ImageFormat::Tiff;
    return ImageFormat::Unknown;
}

// The inverse of ImageFormatFromType for the five real formats; Unknown gives an empty string and
// not null, so the result can be used as text without a test.
const char* ImageTypeName(ImageFormat format) {
    switch (format) {
        case ImageFormat::Bmp: return "bmp";
        case ImageFormat::Jpeg: return "jpeg";
        case ImageFormat::Gif: return "gif";
        case ImageFormat::Png: return "png";
        case ImageFormat::Tiff: return "tiff";
        case ImageFormat::Unknown: break;
    }
    return "";
}

// The type is judged by the leading bytes alone, so a file with a misleading extension still
// reaches the right decoder. Each test checks the length before it touches the bytes, so an empty
// or very short buffer falls through to Unknown.
ImageFormat DetectImageFormat(const std::uint8_t* d, std::size_t n) {
    if (d == nullptr) return ImageFormat::Unknown;
    static const std::uint8_t kPng[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};
    if (n >= 8 && std::memcmp(d, kPng, 8) == 0) return ImageFormat::Png;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return ImageFormat::Jpeg;
    if (n >= 6 && std::memcmp(d, "GIF8", 4) == 0 && (d[4] == '7' || d[4] == '9') && d[5] == 'a')
        return ImageFormat::Gif;
    if (n >= 2 && d[0] == 'B' && d[1] == 'M') return ImageFormat::Bmp;
    // Both byte orders are accepted, with the version number 42 (classic TIFF) or 43 (BigTIFF)
    // stored in that order: "II" is followed by 42, 0 and "MM" by 0, 42.
    if (n >= 4 && ((d[0] == 'I' && d[1] == 'I' && (d[2] == 42 || d[2] == 43) && d[3] == 0) ||
                   (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && (d[3] == 42 || d[3] == 43))))
        return ImageFormat::Tiff;
    return ImageFormat::Unknown;
}

// The texts are string literals, so the pointer stays valid for the life of the program and must
// not be freed. The return after the switch serves a value outside the enumeration.
const char* CodecStatusText(CodecStatus status) {
    switch (status) {
        case CodecStatus::Ok: return "ok";
        case CodecStatus::Unsupported: return "unsupported image format";
        case CodecStatus::Damaged: return "damaged image data";
        case CodecStatus::TooLarge: return "image too large";
        case CodecStatus::NoMemory: return "out of memory";
        case CodecStatus::IoError: return "file error";
        case CodecStatus::BadArgument: return "bad argument";
        case CodecStatus::DiskFull: return "disk full";
    }
    return "unknown";
}

namespace {

// The gate between a header and the allocation it asks for: the decoders here call it before
// MakeRaster. A zero side counts as damage, and a size above the caller's limit or the program's
// cap as too large. `st` is written only on refusal, so it keeps its earlier value on success.
bool CheckSize(std::uint64_t width, std::uint64_t height, const DecodeLimits& limits,
               CodecStatus& st) {
    if (width == 0 || height == 0) {
        st = CodecStatus::Damaged;
        return false;
    }
    // The order matters: both sides are held to INT_MAX first, so the products that follow stay
    // below 2^62 and cannot wrap, and the later casts to int are exact.
    if (width > INT_MAX || height > INT_MAX || width * height > limits.maxPixels ||
        width * height > kMaxRasterPixels) {
        st = CodecStatus::TooLarge;
        return false;
    }
    return true;
}

// The encoders and resizers compute row addresses from the width, so the pixel count must match
// the dimensions exactly. Raster's fields can be set separately, which is why this is tested at
// the entry of those functions.
bool ValidRaster(const Raster& r) {
    return !r.Empty() && r.argb.size() == static_cast<std::size_t>(r.width) * r.height;
}

// Stops at the first pixel that is not opaque, so the full pass is paid for only by opaque
// rasters, which then save their alpha channel in the file.
bool AllOpaque(const Raster& r) {
    for (const std::uint32_t p : r.argb)
        if ((p >> 24) != 255) return false;
    return true;
}

// Appends bytes to a vector from inside a C library's write callback, where no exception may
// escape; false when the memory cannot be had.
bool AppendNoThrow(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
    try {
        const auto* p = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), p, p + size);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// JPEG (libjpeg-turbo). Errors leave the library through longjmp to a jmp_buf that lives on the
// heap with the decoder state; no C++ object with a destructor is created between setjmp and a
// possible longjmp in the same frame.

struct JpegError {
    // `mgr` has to stay the first member: libjpeg hands back a pointer to it, and JpegErrorExit
    // casts that pointer to the whole JpegError to reach `jump`.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// Replaces the library's own handler, which would end the process. The jump lands in the latest
// setjmp on this object, so each function that calls into libjpeg must set its own before the
// first call that can fail; one left from a function that has returned is no longer valid.
[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
void JpegSilentMessage(j_common_ptr) {}
// Warnings are not shown. A premature end of the data ends the decoding at once: libjpeg would
// otherwise go on through every remaining scan and row with made-up data, spending time on the
// size the file declares rather than on the bytes it has, and the image is refused anyway.
void JpegSilentEmit(j_common_ptr cinfo, int level) {
    // Negative levels are warnings about corrupt data. Apart from the premature end they pass
    // without a trace, so an image with such a warning still decodes as Ok.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) JpegErrorExit(cinfo);
}

// Each scan of a progressive file passes over the whole image, so the scan count multiplies
// the work; real files have ten or so, the most elaborate encoders a few dozen.
constexpr int kMaxJpegScans = 100;
// libjpeg calls the progress monitor repeatedly while it works through the scans, which makes it a
// place to stop a decode from within. The same callback type serves compressors, hence the test
// before the cast.
void JpegProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor) {
        auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (d->input_scan_number > kMaxJpegScans) JpegErrorExit(cinfo);
    }
}

// A file of several scans keeps every coefficient of the image in memory (about 1.5 times the
// pixels' own size) before the first row comes out. Its first DC scan codes every block with
// at least one bit, so a file shorter than an eighth of a byte per block cannot hold such an
// image; refusing it up front keeps a few bytes from claiming that memory. (Arithmetic coding
// can go below one bit a block: those files get a looser bound.)
bool JpegInputCanHoldScans(const jpeg_decompress_struct& c, std::size_t size) {
    if (!jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&c))) return true;
    std::uint64_t blocks = 0;
    // Blocks are summed per component because subsampled chroma has fewer. An 8000 x 8000 file
    // with chroma halved both ways has 1,000,000 + 250,000 + 250,000 blocks, so at 8 blocks a byte
    // anything under 187,500 bytes is refused.
    for (int i = 0; i < c.num_components; ++i)
        blocks += static_cast<std::uint64_t>(c.comp_info[i].width_in_blocks) * c.comp_info[i].height_in_blocks;
    const std::uint64_t blocksPerByte = c.arith_code ? 64 : 8;
    return static_cast<std::uint64_t>(size) >= blocks / blocksPerByte;
}

// jpeg_std_error fills in the whole manager, so the replacements have to come after it. Both the
// decoder and the row writer use this before they create their libjpeg object, since creation
// itself can report an error.
void SetupJpegError(JpegError& err) {
    jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.output_message = JpegSilentMessage;
    err.mgr.emit_message = JpegSilentEmit;
}

// Kept on the heap by its users: a local changed between setjmp and longjmp has no defined value
// afterwards, but `created` and the rest of this object do. Libjpeg also keeps pointers to `err`
// and `progress`, so the object must stay at its address while the decoder lives.
struct JpegDecoder {
    jpeg_decompress_struct cinfo{};
    JpegError err{};
    jpeg_progress_mgr progress{};
    bool created = false;
    std::vector<std::uint8_t> cmykRow;
    ~JpegDecoder() {
        // `created` separates a decoder that libjpeg has set up from one whose creation jumped
        // out. It also makes the early returns of the decode functions release the library's
        // memory without a call of their own.
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

// The first step for a probe, a full decode and a reduced one. Afterwards `cinfo` holds the parsed
// header and still points into `data`, so the caller's bytes must outlive the decoder. A libjpeg
// error on the way comes back as Damaged.
CodecStatus JpegReadHeader(JpegDecoder& d, const std::uint8_t* data, std::size_t size,
                           const DecodeLimits& limits) {
    SetupJpegError(d.err);
    d.cinfo.err = &d.err.mgr;
    if (setjmp(d.err.jump)) return CodecStatus::Damaged;
    jpeg_create_decompress(&d.cinfo);
    d.created = true;
    d.progress.progress_monitor = JpegProgress;
    d.cinfo.progress = &d.progress;
    // Progressive files keep every coefficient of the image; bound that by the pixel cap.
    const std::uint64_t budget = std::min<std::uint64_t>(limits.maxPixels, kMaxRasterPixels) * 16 + (64u << 20);
    // The allowance is 16 bytes a pixel plus 64 MiB, and never more than 1 GiB. A limit of
    // 1,000,000 pixels gives 16,000,000 + 67,108,864 = 83,108,864 bytes.
    d.cinfo.mem->max_memory_to_use = static_cast<long>(std::min<std::uint64_t>(budget, 1u << 30));
    jpeg_mem_src(&d.cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&d.cinfo, TRUE) != JPEG_HEADER_OK) return CodecStatus::Damaged;
    return CodecStatus::Ok;
}

void FillJpegInfo(const jpeg_decompress_struct& c, ImageInfo& info) {
    info.format = ImageFormat::Jpeg;
    info.width = static_cast<int>(c.image_width);
    info.height = static_cast<int>(c.image_height);
    // The depth describes the file and not the raster, which is 32 bits in any case: one component
    // is 8, four are 32 and everything else is reported as 24.
    info.bitsPerPixel = c.num_components == 1 ? 8 : c.num_components == 4 ? 32 : 24;
    info.hasAlpha = false;
}

// Runs after the header: the caller has checked the size and allocated `r`.
CodecStatus JpegReadPixels(JpegDecoder& d, Raster& r) {
    // The jump point set by JpegReadHeader died when that function returned, so it is set again
    // here. No vector is grown in this frame; `cmykRow` is sized by the caller, because a longjmp
    // would skip destructors.
    if (setjmp(d.err.jump)) return CodecStatus::Damaged;
    const bool cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
    // libjpeg converts YCCK to CMYK but not CMYK to RGB, so four-colour files are read as CMYK and
    // converted below. The rest come out as B, G, R, A bytes, which is an ARGB word on a
    // little-endian machine and can go straight into the raster.
    d.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&d.cinfo);
    // The raster was allocated from dimensions worked out earlier. If the library now means to
    // deliver another size, the rows would not fit, so this has to be settled before the first row
    // is written.
    if (d.cinfo.output_width != static_cast<JDIMENSION>(r.width) ||
        d.cinfo.output_height != static_cast<JDIMENSION>(r.height))
        return CodecStatus::Damaged;
    // Files with an Adobe marker store the inks inverted, 255 meaning no ink; the others are
    // turned round below so that one formula serves both.
    const bool inverted = cmyk && d.cinfo.saw_Adobe_marker;
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        // libjpeg advances output_scanline itself as rows are read, so the target row is taken
        // from it before the read and the loop needs no counter of its own.
        const std::size_t y = d.cinfo.output_scanline;
        std::uint32_t* dst = &r.argb[y * r.width];
        if (!cmyk) {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(dst);
            jpeg_read_scanlines(&d.cinfo, &row, 1);
            continue;
        }
        JSAMPROW row = d.cmykRow.data();
        jpeg_read_scanlines(&d.cinfo, &row, 1);
        for (int x = 0; x < r.width; ++x) {
            std::uint32_t c = row[4 * x], m = row[4 * x + 1], yy = row[4 * x + 2], k = row[4 * x + 3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                yy = 255 - yy;
                k = 255 - k;
            }
            // With inverted values each colour is the light its ink leaves times the light black
            // leaves. Stored c = 200 and k = 128 give red 200 * 128 / 255 = 100; a file without
            // the marker holds 55 and 127 for the same colour and arrives here with the same
            // values.
            dst[x] = MakeArgb(255, c * k / 255, m * k / 255, yy * k / 255);
        }
    }
    jpeg_finish_decompress(&d.cinfo);
    return CodecStatus::Ok;
}

CodecStatus DecodeJpeg(const std::uint8_t* data, std::size_t size, DecodedImage& out,
                       const DecodeLimits& limits) {
    auto d = std::make_unique<JpegDecoder>();
    CodecStatus st = JpegReadHeader(*d, data, size, limits);
    if (st != CodecStatus::Ok) return st;
    // The header alone has been read up to here. Size and plausibility are checked first, so a
    // small file cannot make the program allocate the large picture it declares.
    if (!CheckSize(d->cinfo.image_width, d->cinfo.image_height, limits, st)) return st;
    if (!JpegInputCanHoldScans(d->cinfo, size)) return CodecStatus::Damaged;
    FillJpegInfo(d->cinfo, out.info);
    if (!MakeRaster(out.raster, static_cast<int>(d->cinfo.image_width),
                    static_cast<int>(d->cinfo.image_height), 0xFF000000u))
        return CodecStatus::NoMemory;
    d->cmykRow.resize(static_cast<std::size_t>(d->cinfo.image_width) * 4);
    st = JpegReadPixels(*d, out.raster);
    // The alpha byte is forced to 255 after decoding, so opacity does not rest on what the library
    // put into the fourth byte.
    if (st == CodecStatus::Ok)
        for (auto& p : out.raster.argb) p |= 0xFF000000u;
    return st;
}

// The size libjpeg gives at 1/denom of the image (its own rounding), or false on an error.
bool JpegScaledSize(JpegDecoder& d, unsigned denom) {
    if (setjmp(d.err.jump)) return false;
    d.cinfo.scale_num = 1;
    d.cinfo.scale_denom = denom;
    jpeg_calc_output_dimensions(&d.cinfo);
    return true;
}

// A JPEG decoded at 1/2, 1/4 or 1/8 of its size in the DCT itself (most of the work of a
// full decode is skipped), the smallest that still covers minWidth x minHeight.
CodecStatus DecodeJpegReduced(const std::uint8_t* data, std::size_t size, int minWidth,
                              int minHeight, DecodedImage& out, const DecodeLimits& limits) {
    auto d = std::make_unique<JpegDecoder>();
    CodecStatus st = JpegReadHeader(*d, data, size, limits);
    if (st != CodecStatus::Ok) return st;
    // The cap applies to the image as the file declares it, whatever size is decoded.
    if (!CheckSize(d->cinfo.image_width, d->cinfo.image_height, limits, st)) return st;
    // A reduced decode of several scans still keeps every coefficient of the full image.
    if (!JpegInputCanHoldScans(d->cinfo, size)) return CodecStatus::Damaged;
    FillJpegInfo(d->cinfo, out.info);
    const std::uint64_t w = d->cinfo.image_width, h = d->cinfo.image_height;
    // A minimum of zero or less is treated as 1, which also keeps a negative value from becoming a
    // huge unsigned one.
    const std::uint64_t needW = static_cast<std::uint64_t>(std::max(minWidth, 1));
    const std::uint64_t needH = static_cast<std::uint64_t>(std::max(minHeight, 1));
    unsigned denom = 1;
    // The strongest reduction is tried first. For 4000 x 3000 with at least 900 x 600 wanted, 1/8
    // gives 500 and fails, 1/4 gives 1000 x 750 and is taken. The division rounds down while
    // libjpeg rounds up (1001 / 4 is 250 here and 251 there), so the decoded size still covers the
    // minimum. With no match the image is decoded in full.
    for (const unsigned k : {8u, 4u, 2u}) {
        if (w / k >= needW && h / k >= needH) {
            denom = k;
            break;
        }
    }
    if (!JpegScaledSize(*d, denom)) return CodecStatus::Damaged;
    // What is decoded small is resampled again before it is seen: the plain chroma
    // upsampling is as good there and faster.
    if (denom > 1) d->cinfo.do_fancy_upsampling = FALSE;
    const std::uint64_t ow = d->cinfo.output_width, oh = d->cinfo.output_height;
    // A reduced image cannot be empty or larger than the original. The size check above covered
    // the declared dimensions, and this ties the decoded ones to it.
    if (ow == 0 || oh == 0 || ow > w || oh > h) return CodecStatus::Damaged;
    if (!MakeRaster(out.raster, static_cast<int>(ow), static_cast<int>(oh), 0xFF000000u))
        return CodecStatus::NoMemory;
    d->cmykRow.resize(static_cast<std::size_t>(ow) * 4);
    st = JpegReadPixels(*d, out.raster);
    if (st == CodecStatus::Ok) {
        for (auto& p : out.raster.argb) p |= 0xFF000000u;
        // FillJpegInfo recorded the full size; the info returned must agree with the raster, so
        // the decoded size replaces it once decoding has succeeded.
        out.info.width = static_cast<int>(ow);
        out.info.height = static_cast<int>(oh);
    }
    return st;
}

CodecStatus ProbeJpeg(const std::uint8_t* data, std::size_t size, ImageInfo& info) {
    auto d = std::make_unique<JpegDecoder>();
    // The limits here shape nothing but the library's memory allowance; no size is refused, so a
    // picture too large to decode can still be described.
    const CodecStatus st = JpegReadHeader(*d, data, size, DecodeLimits{});
    if (st == CodecStatus::Ok) FillJpegInfo(d->cinfo, info);
    return st;
}

// Scanlines go to libjpeg straight from the caller's rows: B, G, R and a fourth byte it skips.
class JpegRowWriter final : public ImageRowWriter {
public:
    ~JpegRowWriter() override {
        if (created_) jpeg_destroy_compress(&cinfo_);
        std::free(buffer_);
    }

    // The order of the library calls is fixed: jpeg_set_defaults chooses its settings from
    // in_color_space, and it resets the quality and the density, so those two follow it. Any
    // libjpeg error in this writer is reported as NoMemory; that is why MakeImageRowWriter refuses
    // sizes beyond the format's limit beforehand.
    CodecStatus Start(int width, int height, int quality) {
        SetupJpegError(err_);
        cinfo_.err = &err_.mgr;
        if (setjmp(err_.jump)) return Fail(CodecStatus::NoMemory);
        jpeg_create_compress(&cinfo_);
        created_ = true;
        jpeg_mem_dest(&cinfo_, &buffer_, &length_);
        cinfo_.image_width = static_cast<JDIMENSION>(width);
        cinfo_.image_height = static_cast<JDIMENSION>(height);
        cinfo_.input_components = 4;
        cinfo_.in_color_space = JCS_EXT_BGRX;
        jpeg_set_defaults(&cinfo_);
        jpeg_set_quality(&cinfo_, quality, TRUE);
        cinfo_.density_unit = 1;  // dots per inch
        cinfo_.X_density = 96;
        cinfo_.Y_density = 96;
        jpeg_start_compress(&cinfo_, TRUE);
        return CodecStatus::Ok;
    }

    CodecStatus WriteRows(const std::uint8_t* rows, std::size_t stride, int count) override {
        // A failure is kept: after the first one each later call returns the same status and
        // leaves the library alone, whose state after a jump cannot be continued.
        if (status_ != CodecStatus::Ok) return status_;
        // `count` is tested for being negative before it is cast to unsigned, where -1 would turn
        // into a huge number. The subtraction cannot wrap, since next_scanline does not pass
        // image_height.
        if (count < 0 || rows == nullptr || static_cast<JDIMENSION>(count) > cinfo_.image_height - cinfo_.next_scanline)
            return Fail(CodecStatus::BadArgument);
        if (setjmp(err_.jump)) return Fail(CodecStatus::NoMemory);
        // Up to 16 row pointers go to the library per call, and `written_` grows by the number it
        // reports as taken. Forty rows go as 16, 16 and 8.
        for (written_ = 0; written_ < count;) {
            // libjpeg takes non-const rows but only reads them.
            JSAMPROW batch[16];
            const int n = std::min(count - written_, 16);
            for (int k = 0; k < n; ++k)
                batch[k] = const_cast<JSAMPROW>(rows + static_cast<std::size_t>(written_ + k) * stride);
            written_ += static_cast<int>(jpeg_write_scanlines(&cinfo_, batch, static_cast<JDIMENSION>(n)));
        }
        return CodecStatus::Ok;
    }

    CodecStatus Finish(std::vector<std::uint8_t>& out) override {
        if (status_ != CodecStatus::Ok) return status_;
        // The header already states the full height, so finishing with rows missing is refused as
        // a wrong call and not left to the library to report as an error.
        if (cinfo_.next_scanline != cinfo_.image_height) return Fail(CodecStatus::BadArgument);
        if (setjmp(err_.jump)) return Fail(CodecStatus::NoMemory);
        jpeg_finish_compress(&cinfo_);
        out.assign(buffer_, buffer_ + length_);
        return CodecStatus::Ok;
    }

private:
    CodecStatus Fail(CodecStatus st) { return status_ = st; }

    jpeg_compress_struct cinfo_{};
    JpegError err_{};
    bool created_ = false;
    unsigned char* buffer_ = nullptr;
    unsigned long length_ = 0;
    int written_ = 0;  // a member: it must keep its value across a longjmp
    CodecStatus status_ = CodecStatus::Ok;
};

// ---------------------------------------------------------------------------------------------
// PNG (libpng), with the same setjmp discipline.

struct PngMemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

void PngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* src = static_cast<PngMemoryReader*>(png_get_io_ptr(png));
    // `pos` does not exceed `size`, so the subtraction cannot wrap, and comparing against the
    // remainder avoids an overflow that pos + length could have. png_error does not return: it
    // leaves through PngErrorFn to the jump point of the running function.
    if (length > src->size - src->pos) png_error(png, "truncated");
    std::memcpy(out, src->data + src->pos, length);
    src->pos += length;
}
void PngSilentWarning(png_structp, png_const_charp) {}
[[noreturn]] void PngErrorFn(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// `reader` points either into the caller's bytes or into `kept`, and libpng holds a pointer to
// `reader`; all of it must stay in place until the destructor has run. That is why the struct is
// made on the heap and not moved.
struct PngDecoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngMemoryReader reader{};
    std::vector<png_bytep> rows;
    std::vector<std::uint8_t> kept;  // the file without the chunks we skip, when it had any
    ~PngDecoder() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

// The chunks the decoder uses: the image itself and its transparency. Everything else (text,
// colour profiles, time stamps, private chunks) is dropped before libpng sees the file, so
// that no chunk can make it allocate or inflate anything on our behalf.
bool PngChunkUsed(const std::uint8_t* type) {
    static const char* const kUsed[] = {"IHDR", "PLTE", "IDAT", "IEND", "tRNS"};
    for (const char* used : kUsed)
        if (std::memcmp(type, used, 4) == 0) return true;
    return false;
}

// Walks the chunks of a PNG file and checks every length against the bytes that remain before
// anything is read from it; a length the file cannot hold is damage, whatever the chunk. The
// chunks the decoder uses are handed on, from the file itself when nothing is dropped,
// otherwise from a copy in `kept` (never larger than the file). The walk stops after IEND;
// bytes after it are ignored.
CodecStatus PngKeptChunks(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& kept,
                          const std::uint8_t*& out, std::size_t& outSize) {
    constexpr std::size_t kSignature = 8;
    constexpr std::size_t kFrame = 12;  // length, type and CRC around the chunk data
    if (size < kSignature) return CodecStatus::Damaged;
    // The eight signature bytes are stepped over without being compared; libpng checks them later.
    // The CRCs are not checked in this walk either, so a dropped chunk goes without its CRC having
    // been looked at.
    std::size_t pos = kSignature;
    bool dropped = false;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // kept chunks: offset, length
    while (pos < size) {
        // This test comes first so that size - pos - kFrame below cannot wrap. With 40 bytes left,
        // a chunk may carry at most 28 bytes of data.
        if (size - pos < kFrame) return CodecStatus::Damaged;
        const std::uint32_t length = LoadBe32(data + pos);
        if (length > 0x7FFFFFFFu || length > size - pos - kFrame) return CodecStatus::Damaged;
        const std::uint8_t* type = data + pos + 4;
        for (int i = 0; i < 4; ++i) {
            // Clearing bit 5 folds lower case onto upper: 't' (0x74) becomes 'T' (0x54). A digit
            // such as '1' (0x31) becomes 0x11 and is refused.
            const std::uint8_t c = type[i] & 0xDF;  // chunk types are ASCII letters of either case
            if (c < 'A' || c > 'Z') return CodecStatus::Damaged;
        }
        const std::size_t total = kFrame + length;
        if (PngChunkUsed(type))
            spans.emplace_back(pos, total);
        else
            dropped = true;
        pos += total;
        // A file that ends on a chunk boundary without IEND also leaves the loop normally. It
        // fails later, when png_read_end asks for a chunk header and PngRead finds no bytes.
        if (std::memcmp(type, "IEND", 4) == 0) break;
    }
    if (!dropped) {
        out = data;
        outSize = pos;
        return CodecStatus::Ok;
    }
    // The pieces are copied in file order, as PNG requires of its chunks, and with their own
    // lengths and CRCs, so nothing has to be recomputed.
    kept.assign(data, data + kSignature);
    for (const auto& [at, length] : spans) kept.insert(kept.end(), data + at, data + at + length);
    out = kept.data();
    outSize = kept.size();
    return CodecStatus::Ok;
}

// Leaves libpng just before the image data, with `reader` standing at that point, so PngReadPixels
// must be called on the same decoder. ProbeImage uses it alone, since the header info is complete
// here.
CodecStatus PngReadHeader(PngDecoder& d, const std::uint8_t* data, std::size_t size,
                          ImageInfo& info) {
    d.reader = PngMemoryReader{nullptr, 0, 0};
    const CodecStatus walked = PngKeptChunks(data, size, d.kept, d.reader.data, d.reader.size);
    if (walked != CodecStatus::Ok) return walked;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorFn, PngSilentWarning);
    if (!d.png) return CodecStatus::NoMemory;
    d.info = png_create_info_struct(d.png);
    if (!d.info) return CodecStatus::NoMemory;
    // The jump point can be set only once `png` exists, and both create calls report failure by
    // null. No C++ object with a destructor is made after this line.
    if (setjmp(png_jmpbuf(d.png))) return CodecStatus::Damaged;
    png_set_read_fn(d.png, &d.reader, PngRead);
    png_set_benign_errors(d.png, 1);
    // libpng's default limit on width and height is raised to the format's maximum, so that the
    // size decision rests with CheckSize and gives TooLarge and not Damaged.
    png_set_user_limits(d.png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_set_chunk_cache_max(d.png, 256);
    png_set_chunk_malloc_max(d.png, 8u << 20);
    png_read_info(d.png, d.info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, color = 0;
    png_get_IHDR(d.png, d.info, &w, &h, &depth, &color, nullptr, nullptr, nullptr);
    const int channels = png_get_channels(d.png, d.info);
    info.format = ImageFormat::Png;
    info.width = static_cast<int>(std::min<png_uint_32>(w, INT_MAX));
    info.height = static_cast<int>(std::min<png_uint_32>(h, INT_MAX));
    info.bitsPerPixel = depth * channels;
    // A palette or RGB image without an alpha channel can still be transparent through tRNS, which
    // PngReadPixels turns into real alpha. Depth times channels gives 32 for 8-bit RGBA and 4 for
    // a 16-colour palette.
    info.hasAlpha = (color & PNG_COLOR_MASK_ALPHA) != 0 ||
                    png_get_valid(d.png, d.info, PNG_INFO_tRNS) != 0;
    return CodecStatus::Ok;
}

CodecStatus PngReadPixels(PngDecoder& d, Raster& r) {
    // From here every combination of depth and colour type is brought to four bytes B, G, R, A.
    // The requests are only recorded; png_read_update_info puts them into effect, so it has to
    // come after the last one.
    if (setjmp(png_jmpbuf(d.png))) return CodecStatus::Damaged;
    const int color = png_get_color_type(d.png, d.info);
    const int depth = png_get_bit_depth(d.png, d.info);
    if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(d.png);
    if (color == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(d.png);
    if (png_get_valid(d.png, d.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(d.png);
    if (depth == 16) png_set_scale_16(d.png);
    if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(d.png);
    // The filler applies to pixels that have no alpha after the steps above and makes them opaque;
    // an alpha from the file or from tRNS is left as it is.
    png_set_filler(d.png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(d.png);
    png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    // Confirms that the transformations really gave four bytes a pixel. The row pointers below
    // lead straight into the raster, so a longer row would run into the next one and, at the end,
    // past the buffer.
    if (png_get_rowbytes(d.png, d.info) != static_cast<png_size_t>(r.width) * 4)
        return CodecStatus::Damaged;
    // `rows` was sized by DecodePng, outside this frame, so nothing is allocated between setjmp
    // and a possible jump. Whole-image reading is needed for interlaced files, whose passes go
    // over the rows several times.
    for (int y = 0; y < r.height; ++y)
        d.rows[y] = reinterpret_cast<png_bytep>(&r.argb[static_cast<std::size_t>(y) * r.width]);
    png_read_image(d.png, d.rows.data());
    png_read_end(d.png, nullptr);
    return CodecStatus::Ok;
}

CodecStatus DecodePng(const std::uint8_t* data, std::size_t size, DecodedImage& out,
                      const DecodeLimits& limits) {
    auto d = std::make_unique<PngDecoder>();
    CodecStatus st = PngReadHeader(*d, data, size, out.info);
    if (st != CodecStatus::Ok) return st;
    // The dimensions are asked of libpng again, since those in `out.info` are clamped to INT_MAX
    // for reporting and the check must see the true values.
    png_uint_32 w = png_get_image_width(d->png, d->info);
    png_uint_32 h = png_get_image_height(d->png, d->info);
    if (!CheckSize(w, h, limits, st)) return st;
    if (!MakeRaster(out.raster, static_cast<int>(w), static_cast<int>(h))) return CodecStatus::NoMemory;
    d->rows.resize(h);
    return PngReadPixels(*d, out.raster);
}

// Settings of the PNG writer, chosen by measuring rendered pages (a page of 5,000 labelled boxes,
// a gradation, the node gallery) and a photograph: every row filtered "up" and zlib level 2
// write a page about five times faster than level 3 with the adaptive choice among all five
// filters, for files up to an eighth larger; photographs are larger by a few percent. Without
// filtering, photographs would double in size.
constexpr int kPngCompressionLevel = 2;

// The fourth byte of a row's pixels as an encoder with alpha takes it: 255 for opaque rows, the
// pixel's own alpha otherwise, 0 wherever the colour is the transparent colour.
void RowWithAlpha(const std::uint8_t* src, int width, RowAlpha alpha, bool keyed, std::uint32_t key,
                  std::uint8_t* dst) {
    for (int x = 0; x < width; ++x, src += 4, dst += 4) {
        std::uint32_t p;
        // The pixel is copied out and in with memcpy, because a row is a plain byte pointer with
        // no promise of alignment for a 32-bit word.
        std::memcpy(&p, src, 4);
        std::uint32_t a = alpha == RowAlpha::Opaque ? 255u : p >> 24;
        // The comparison leaves out the alpha byte, so a pixel matches by colour alone. With key
        // 0x00FF00, the pixel 0xFF00FF00 becomes 0x0000FF00: transparent, but with its colour
        // kept.
        if (keyed && (p & 0x00FFFFFFu) == key) a = 0;
        p = (p & 0x00FFFFFFu) | (a << 24);
        std::memcpy(dst, &p, 4);
    }
}

// The PNG writer cuts the image into pieces of PngPieceRows rows and deflates each on its own:
// every piece starts a fresh deflate run (its first row filtered "sub", since the row above it
// may not be there yet) and ends with a flush to a byte boundary, so the pieces joined one
// after another are one valid zlib stream, whose Adler-32 is combined from theirs. A piece is
// compressed by whichever thread hands in its last row, so rows drawn on several threads are
// compressed there as well; the file is the same whatever the order and the threads.
class PngRowWriter final : public ImageRowWriter {
public:
    // Called once before any rows. The piece count is rounded up: 100 rows in pieces of 16 make 7,
    // the last of 4 rows. rowBytes_ includes one byte for the filter type in front of the pixels.
    CodecStatus Start(int width, int height, RowAlpha alpha, bool alphaOut, bool keyed, std::uint32_t key) {
        width_ = width;
        height_ = height;
        alpha_ = alpha;
        keyed_ = keyed;
        key_ = key;
        alphaOut_ = alphaOut;
        rowBytes_ = static_cast<std::size_t>(width) * (alphaOut ? 4 : 3) + 1;
        pieceRows_ = PngPieceRows(width);
        pieces_.resize(static_cast<std::size_t>((height + pieceRows_ - 1) / pieceRows_));
        return CodecStatus::Ok;
    }

    // The top-to-bottom way in: it hands out positions from `next_` and leaves the work to
    // WriteRowsAt. `next_` moves on outside the lock, so this call is for one thread at a time;
    // threads that share the work use WriteRowsAt with their own positions.
    CodecStatus WriteRows(const std::uint8_t* rows, std::size_t stride, int count) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (status_ != CodecStatus::Ok) return status_;
            if (count < 0 || rows == nullptr || count > height_ - next_) return FailLocked(CodecStatus::BadArgument);
        }
        const int top = next_;
        next_ += count;
        return WriteRowsAt(top, rows, stride, count);
    }

    bool TakesRowsInAnyOrder() const override { return true; }

    // A band may begin and end anywhere; it is cut at the piece borders. With 16-row pieces, rows
    // 10 to 31 become 6 rows that join piece 0 and then the whole of piece 1. rowsIn counts rows
    // without noting which they were, so callers must hand in each row exactly once.
    CodecStatus WriteRowsAt(int top, const std::uint8_t* rows, std::size_t stride, int count) override {
        if (count == 0) return Status();
        if (rows == nullptr || top < 0 || count < 0 || count > height_ - top) return Fail(CodecStatus::BadArgument);
        for (int done = 0; done < count;) {
            const int y = top + done;
            const std::size_t p = static_cast<std::size_t>(y / pieceRows_);
            const int pieceTop = static_cast<int>(p) * pieceRows_;
            const int n = std::min(count - done, pieceTop + PieceHeight(p) - y);
            const std::uint8_t* src = rows + static_cast<std::size_t>(done) * stride;
            // This path saves both the buffer for the piece and the wait for other rows.
            // EncodeByRows passes the full image in one call and so comes through here for each of
            // its pieces.
            if (y == pieceTop && n == PieceHeight(p)) {
                // A whole piece at once (a band of its rows): filtered and deflated row by
                // row as it is read, without a copy of the piece.
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    if (status_ != CodecStatus::Ok) return status_;
                    Piece& piece = pieces_[p];
                    if (piece.done || piece.rowsIn != 0 || piece.taken) return FailLocked(CodecStatus::BadArgument);
                    // Claimed under the lock and then compressed without it, so other threads can
                    // go on with their pieces. Any further rows for this piece are refused from
                    // now on.
                    piece.taken = true;
                }
                const CodecStatus st = CompressRows(p, src, stride);
                if (st != CodecStatus::Ok) return Fail(st);
                done += n;
                continue;
            }
            std::uint8_t* raw = nullptr;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (status_ != CodecStatus::Ok) return status_;
                Piece& piece = pieces_[p];
                if (piece.done || piece.taken) return FailLocked(CodecStatus::BadArgument);
                // Whichever thread brings the first rows allocates the buffer, under the lock so
                // that two do not both do it. The buffer itself does not move, so the pointer
                // stays good after the lock is released.
                if (!piece.raw && !(piece.raw = NewBytes(rowBytes_ * static_cast<std::size_t>(PieceHeight(p)))))
                    return FailLocked(CodecStatus::NoMemory);
                raw = piece.raw.get();
            }
            // Packing runs without the lock, because threads with different rows write to separate
            // parts of the buffer. The lock taken afterwards to count them also makes these bytes
            // visible to the thread that completes the piece.
            for (int k = 0; k < n; ++k)
                PackRow(rows + static_cast<std::size_t>(done + k) * stride,
                        raw + static_cast<std::size_t>(y - pieceTop + k) * rowBytes_);
            bool complete = false;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                Piece& piece = pieces_[p];
                piece.rowsIn += n;
                if (piece.rowsIn > PieceHeight(p)) return FailLocked(CodecStatus::BadArgument);
                // The count passes the full height once, so exactly one caller sees `complete` and
                // compresses. It must do that after releasing the lock, since Compress and Fail
                // take the same mutex.
                complete = piece.rowsIn == PieceHeight(p);
            }
            if (complete) {
                const CodecStatus st = Compress(p);
                if (st != CodecStatus::Ok) return Fail(st);
            }
            done += n;
        }
        return Status();
    }

    CodecStatus Finish(std::vector<std::uint8_t>& out) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (status_ != CodecStatus::Ok) return status_;
        // The fixed parts in bytes: signature 8, IHDR 12 + 13, pHYs 12 + 9, IEND 12, and 2 + 4 for
        // the zlib header and checksum. Each piece adds its data and 12 bytes of chunk frame.
        std::size_t total = 8 + 25 + 21 + 12 + 6;
        for (const Piece& piece : pieces_) {
            if (!piece.done) return FailLocked(CodecStatus::BadArgument);
            total += piece.deflated.size() + 12;
        }
        std::vector<std::uint8_t> file;
        if (!Reserve(file, total)) return FailLocked(CodecStatus::NoMemory);
        // Resizing and then clearing keeps the capacity, so the appends below stay within memory
        // already obtained, and a shortage shows at one place.
        file.clear();
        static const std::uint8_t kSignature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};
        file.insert(file.end(), kSignature, kSignature + 8);
        std::uint8_t ihdr[13];
        StoreBe32(ihdr, static_cast<std::uint32_t>(width_));
        StoreBe32(ihdr + 4, static_cast<std::uint32_t>(height_));
        ihdr[8] = 8;                   // bits per channel
        ihdr[9] = alphaOut_ ? 6 : 2;   // RGBA : RGB
        ihdr[10] = ihdr[11] = ihdr[12] = 0;  // deflate, adaptive filtering, no interlace
        AppendChunk(file, "IHDR", {ihdr, 13}, {}, 0, 0, {});
        std::uint8_t phys[9];
        // 96 dots per inch over 0.0254 metres per inch is 3779.5, rounded to 3780; PNG can state
        // the density per metre only.
        StoreBe32(phys, 3780);  // 96 dots per inch
        StoreBe32(phys + 4, 3780);
        phys[8] = 1;            // per metre
        AppendChunk(file, "pHYs", {phys, 9}, {}, 0, 0, {});
        // The zlib stream: a header for a 32 KiB window at a fast level, the pieces, the Adler-32
        // of all the filtered rows.
        static const std::uint8_t kZlibHeader[2] = {0x78, 0x5E};
        uLong adler = adler32(0L, Z_NULL, 0);
        for (std::size_t p = 0; p < pieces_.size(); ++p) {
            const Piece& piece = pieces_[p];
            // Combining needs the length of the uncompressed data behind the second checksum,
            // which is why a piece keeps rawBytes. Order counts here, so the pieces are taken from
            // top to bottom however they were finished. Only the value after the last piece goes
            // into the file.
            adler = adler32_combine(adler, piece.adler, static_cast<z_off_t>(piece.rawBytes));
            std::uint8_t trailer[4];
            StoreBe32(trailer, static_cast<std::uint32_t>(adler));
            const bool first = p == 0, last = p + 1 == pieces_.size();
            // Each piece becomes one IDAT chunk. The first carries the zlib header in front and
            // the last the checksum behind; an image of a single piece has both in the same chunk.
            AppendChunk(file, "IDAT", first ? std::span<const std::uint8_t>(kZlibHeader, 2) : std::span<const std::uint8_t>(),
                        piece.deflated, piece.crc, piece.deflated.size(),
                        last ? std::span<const std::uint8_t>(trailer, 4) : std::span<const std::uint8_t>());
        }
        AppendChunk(file, "IEND", {}, {}, 0, 0, {});
        out = std::move(file);
        return CodecStatus::Ok;
    }

private:
    // Scratch bytes left uninitialised: every byte is written before it is read, and pages of
    // a large block that are never written cost nothing.
    using Bytes = std::unique_ptr<std::uint8_t[]>;
    static Bytes NewBytes(std::size_t n) { return Bytes(new (std::nothrow) std::uint8_t[n]); }

    // A piece goes from collecting rows in `raw`, or from `taken` without a buffer, to `done`. The
    // flags and rowsIn are read and changed under mutex_. The checksums and rawBytes are kept so
    // that Finish can join the pieces without reading their data again.
    struct Piece {
        Bytes raw;  // the filter byte and the bytes of each row
        int rowsIn = 0;
        bool taken = false;  // being compressed straight from the caller's rows
        bool done = false;
        std::vector<std::uint8_t> deflated;
        uLong adler = 0;
        uLong crc = 0;  // of the deflated bytes
        std::size_t rawBytes = 0;
    };

    // All pieces have pieceRows_ rows but the last, which gets what remains: with 100 rows in
    // pieces of 16, piece 6 has 100 - 96 = 4.
    int PieceHeight(std::size_t p) const {
        return std::min(pieceRows_, height_ - static_cast<int>(p) * pieceRows_);
    }

    static bool Reserve(std::vector<std::uint8_t>& v, std::size_t bytes) {
        try {
            v.resize(bytes);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    // A row in the file's byte order (R, G, B and, with alpha, A) after its filter byte.
    void PackRow(const std::uint8_t* src, std::uint8_t* d) const {
        // The first byte is left for the filter type, which the two compress methods write.
        ++d;
        if (!alphaOut_) {
            for (int x = 0; x < width_; ++x, src += 4, d += 3) {
                d[0] = src[2];
                d[1] = src[1];
                d[2] = src[0];
            }
            return;
        }
        RowWithAlpha(src, width_, alpha_, keyed_, key_, d);
        for (int x = 0; x < width_; ++x, d += 4) std::swap(d[0], d[2]);  // B, G, R, A to R, G, B, A
    }

    // Filters a whole piece in place (bottom row first, each row minus the one above; the first
    // row minus its left neighbour) and deflates it.
    CodecStatus Compress(std::size_t p) {
        Piece& piece = pieces_[p];  // this thread alone touches a piece from its last row on
        const int rows = PieceHeight(p);
        const std::size_t bpp = alphaOut_ ? 4 : 3;
        std::uint8_t* raw = piece.raw.get();
        // Upwards, because each row needs the unfiltered values of the row above; going down, that
        // row would already hold differences. The first row is handled last, when nothing needs
        // its plain values any more.
        for (int r = rows - 1; r >= 1; --r) {
            std::uint8_t* row = raw + static_cast<std::size_t>(r) * rowBytes_;
            const std::uint8_t* above = row - rowBytes_;
            row[0] = 2;  // up
            for (std::size_t i = 1; i < rowBytes_; ++i) row[i] = static_cast<std::uint8_t>(row[i] - above[i]);
        }
        raw[0] = 1;  // sub
        // From right to left for the same reason. The loop stops before the first pixel, bytes 1
        // to bpp, which has no left neighbour and keeps its values.
        for (std::size_t i = rowBytes_ - 1; i > bpp; --i) raw[i] = static_cast<std::uint8_t>(raw[i] - raw[i - bpp]);
        Deflater deflater;
        CodecStatus st = deflater.Start(p, *this);
        for (int r = 0; r < rows && st == CodecStatus::Ok; ++r)
            st = deflater.Add(raw + static_cast<std::size_t>(r) * rowBytes_, r + 1 == rows);
        if (st != CodecStatus::Ok) return st;
        Bytes filtered;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            filtered.swap(piece.raw);  // given back when this returns
        }
        return deflater.Finish(p, *this);
    }

    // The same for a piece whose rows are all at hand in the caller's pixels: each row packed
    // and filtered into a row of scratch, deflated, then the next.
    CodecStatus CompressRows(std::size_t p, const std::uint8_t* src, std::size_t stride) {
        const int rows = PieceHeight(p);
        const std::size_t bpp = alphaOut_ ? 4 : 3;
        std::vector<std::uint8_t> scratch(3 * rowBytes_);
        // Two row buffers take turns: row 3 is packed into buffer 1 while buffer 0 still holds row
        // 2. The caller's pixels cannot serve as the row above, since they are not in the file's
        // byte order.
        std::uint8_t* packed[2] = {scratch.data(), scratch.data() + rowBytes_};
        std::uint8_t* filtered = scratch.data() + 2 * rowBytes_;
        Deflater deflater;
        CodecStatus st = deflater.Start(p, *this);
        for (int r = 0; r < rows && st == CodecStatus::Ok; ++r) {
            std::uint8_t* row = packed[r % 2];
            const std::uint8_t* above = packed[(r + 1) % 2];
            PackRow(src + static_cast<std::size_t>(r) * stride, row);
            if (r == 0) {
                filtered[0] = 1;  // sub
                for (std::size_t i = 1; i <= bpp; ++i) filtered[i] = row[i];
                for (std::size_t i = bpp + 1; i < rowBytes_; ++i)
                    filtered[i] = static_cast<std::uint8_t>(row[i] - row[i - bpp]);
            } else {
                filtered[0] = 2;  // up
                for (std::size_t i = 1; i < rowBytes_; ++i) filtered[i] = static_cast<std::uint8_t>(row[i] - above[i]);
            }
            st = deflater.Add(filtered, r + 1 == rows);
        }
        if (st != CodecStatus::Ok) return st;
        return deflater.Finish(p, *this);
    }

    // One piece's deflate run, fed a filtered row at a time; the run ends with a flush to a
    // byte boundary (the last piece: the end of the stream).
    class Deflater {
    public:
        ~Deflater() {
            if (open_) deflateEnd(&z_);
        }
        // Start, then Add for each row from the top, then Finish. The negative window size asks
        // for raw deflate data: with a zlib header and checksum per piece, the joined pieces would
        // not form one stream.
        CodecStatus Start(std::size_t p, const PngRowWriter& w) {
            rowBytes_ = w.rowBytes_;
            last_ = p + 1 == w.pieces_.size();
            bytes_ = rowBytes_ * static_cast<std::size_t>(w.PieceHeight(p));
            if (deflateInit2(&z_, kPngCompressionLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
                return CodecStatus::NoMemory;
            open_ = true;
            // Room for the whole run: pages of it never written cost nothing.
            bound_ = deflateBound(&z_, static_cast<uLong>(bytes_)) + 16;
            out_ = NewBytes(bound_);
            if (!out_) return CodecStatus::NoMemory;
            z_.next_out = out_.get();
            z_.avail_out = static_cast<uInt>(bound_);
            adler_ = adler32(0L, Z_NULL, 0);
            return CodecStatus::Ok;
        }
        CodecStatus Add(const std::uint8_t* row, bool lastRow) {
            adler_ = adler32(adler_, row, static_cast<uInt>(rowBytes_));
            z_.next_in = const_cast<std::uint8_t*>(row);
            z_.avail_in = static_cast<uInt>(rowBytes_);
            // Only the last piece may end with Z_FINISH, which marks the final block: a reader
            // stops there. The others are flushed to a whole byte, so the next piece can simply
            // follow.
            const int flush = !lastRow ? Z_NO_FLUSH : (last_ ? Z_FINISH : Z_SYNC_FLUSH);
            const int rc = deflate(&z_, flush);
            const int want = lastRow && last_ ? Z_STREAM_END : Z_OK;
            // The row must be consumed in full, because the caller reuses its buffer for the next
            // one. Z_STREAM_END is expected for the last row of the last piece and Z_OK everywhere
            // else.
            if (rc != want || z_.avail_in != 0) return CodecStatus::Damaged;
            return CodecStatus::Ok;
        }
        CodecStatus Finish(std::size_t p, PngRowWriter& w) {
            const std::size_t produced = bound_ - z_.avail_out;
            // The output is copied into a vector of its exact size, so the large working buffer
            // can go with the Deflater and finished pieces do not hold spare memory until the file
            // is joined.
            std::vector<std::uint8_t> deflated;
            if (!Reserve(deflated, produced)) return CodecStatus::NoMemory;
            std::memcpy(deflated.data(), out_.get(), produced);
            const uLong crc = crc32(crc32(0L, Z_NULL, 0), deflated.data(), static_cast<uInt>(produced));
            // The copy and the CRC are done before the lock is taken, so other threads wait only
            // for the hand-over. The caller must not hold mutex_ here, as it is not recursive.
            std::lock_guard<std::mutex> lock(w.mutex_);
            Piece& piece = w.pieces_[p];
            piece.deflated = std::move(deflated);
            piece.adler = adler_;
            piece.crc = crc;
            piece.rawBytes = bytes_;
            // Set last, with the results in place under the same lock; the writer's Finish takes a
            // piece only when it sees this.
            piece.done = true;
            return CodecStatus::Ok;
        }

    private:
        z_stream z_{};
        bool open_ = false;
        bool last_ = false;
        std::size_t rowBytes_ = 0;
        std::size_t bytes_ = 0;
        std::size_t bound_ = 0;
        Bytes out_;
        uLong adler_ = 0;
    };

    // A chunk of `prefix`, a body whose CRC-32 is known and `suffix`.
    static void AppendChunk(std::vector<std::uint8_t>& file, const char* type, std::span<const std::uint8_t> prefix,
                            std::span<const std::uint8_t> body, uLong bodyCrc, std::size_t bodyBytes,
                            std::span<const std::uint8_t> suffix) {
        std::uint8_t head[8];
        // The length counts the data alone, while the CRC below covers the type and the data but
        // not the length. crc32_combine brings in a body checked earlier without reading it again,
        // which leaves Finish little more than copying.
        StoreBe32(head, static_cast<std::uint32_t>(prefix.size() + bodyBytes + suffix.size()));
        std::memcpy(head + 4, type, 4);
        file.insert(file.end(), head, head + 8);
        // (crc32 of a null buffer is its start value, whatever came before: empty parts are left out.)
        uLong crc = crc32(crc32(0L, Z_NULL, 0), head + 4, 4);
        if (!prefix.empty()) crc = crc32(crc, prefix.data(), static_cast<uInt>(prefix.size()));
        if (bodyBytes > 0) crc = crc32_combine(crc, bodyCrc, static_cast<z_off_t>(bodyBytes));
        if (!suffix.empty()) crc = crc32(crc, suffix.data(), static_cast<uInt>(suffix.size()));
        file.insert(file.end(), prefix.begin(), prefix.end());
        file.insert(file.end(), body.begin(), body.end());
        file.insert(file.end(), suffix.begin(), suffix.end());
        std::uint8_t tail[4];
        StoreBe32(tail, static_cast<std::uint32_t>(crc));
        file.insert(file.end(), tail, tail + 4);
    }

    CodecStatus Status() {
        std::lock_guard<std::mutex> lock(mutex_);
        return status_;
    }
    // For callers that do not hold mutex_; those that do must use FailLocked, since locking twice
    // from one thread would hang.
    CodecStatus Fail(CodecStatus st) {
        std::lock_guard<std::mutex> lock(mutex_);
        return FailLocked(st);
    }
    CodecStatus FailLocked(CodecStatus st) {
        // The first failure is kept, so a thread that fails later as a consequence does not hide
        // the cause. The status returned is therefore the stored one and may differ from `st`.
        if (status_ == CodecStatus::Ok) status_ = st;
        return status_;
    }

    std::mutex mutex_;
    std::vector<Piece> pieces_;
    std::size_t rowBytes_ = 0;
    int pieceRows_ = 1;
    int width_ = 0, height_ = 0;
    int next_ = 0;  // the next row WriteRows takes
    RowAlpha alpha_ = RowAlpha::Opaque;
    bool keyed_ = false, alphaOut_ = false;
    std::uint32_t key_ = 0;
    CodecStatus status_ = CodecStatus::Ok;
};

// ---------------------------------------------------------------------------------------------
// GIF (giflib): error codes, no jumps.

struct GifMemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

// At the end of the data fewer bytes are returned than asked for, down to 0; giflib takes a short
// read as an error, which the callers report as Damaged.
int GifRead(GifFileType* gif, GifByteType* out, int length) {
    auto* src = static_cast<GifMemoryReader*>(gif->UserData);
    if (length <= 0) return 0;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), src->size - src->pos);
    std::memcpy(out, src->data + src->pos, n);
    src->pos += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int err = 0;
        DGifCloseFile(gif, &err);
    }
};

std::uint32_t GifColor(const ColorMapObject* map, int index, std::uint32_t alpha = 255) {
    // An index beyond the palette, or a missing palette, gives black with the requested alpha.
    // Pixel values come from the file, so index 7 with a palette of 4 entries must not reach
    // Colors.
    if (map == nullptr || index < 0 || index >= map->ColorCount) return alpha << 24;
    const GifColorType& c = map->Colors[index];
    return MakeArgb(alpha, c.Red, c.Green, c.Blue);
}

// giflib keeps the address of `reader` until it is closed. Callers declare the reader before the
// handle, so that the handle is destroyed first.
CodecStatus GifOpen(const std::uint8_t* data, std::size_t size, GifMemoryReader& reader,
                    std::unique_ptr<GifFileType, GifCloser>& gif) {
    reader = GifMemoryReader{data, size, 0};
    int err = 0;
    gif.reset(DGifOpen(&reader, GifRead, &err));
    if (!gif) return err == D_GIF_ERR_NOT_ENOUGH_MEM ? CodecStatus::NoMemory : CodecStatus::Damaged;
    return CodecStatus::Ok;
}

CodecStatus ProbeGif(const std::uint8_t* data, std::size_t size, ImageInfo& info) {
    GifMemoryReader reader;
    std::unique_ptr<GifFileType, GifCloser> gif;
    const CodecStatus st = GifOpen(data, size, reader, gif);
    if (st != CodecStatus::Ok) return st;
    info.format = ImageFormat::Gif;
    info.width = gif->SWidth;
    info.height = gif->SHeight;
    info.bitsPerPixel = 8;
    info.hasAlpha = false;  // known only once the control extension has been read
    return CodecStatus::Ok;
}

// Returns the first image of the file placed on the logical screen; later frames of an animation
// are not read. The loop goes over the extensions in front of it and gathers the transparent index
// on the way.
CodecStatus DecodeGif(const std::uint8_t* data, std::size_t size, DecodedImage& out,
                      const DecodeLimits& limits) {
    GifMemoryReader reader;
    std::unique_ptr<GifFileType, GifCloser> gif;
    CodecStatus st = GifOpen(data, size, reader, gif);
    if (st != CodecStatus::Ok) return st;
    int transparent = -1;
    while (true) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) return CodecStatus::Damaged;
        if (type == TERMINATE_RECORD_TYPE) return CodecStatus::Damaged;  // no image at all
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif.get(), &code, &ext) == GIF_ERROR) return CodecStatus::Damaged;
            // ext[0] is the length of the block, bit 0 of ext[1] tells whether a transparent
            // colour is set, and ext[4] is its index. It is read here because the next call
            // replaces the block. A later control block overrides an earlier one.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext != nullptr && ext[0] >= 4)
                transparent = (ext[1] & 1) ? ext[4] : -1;
            // The remaining sub-blocks have to be read up to the null that ends them, or the next
            // record type would be read from the middle of the extension.
            while (ext != nullptr)
                if (DGifGetExtensionNext(gif.get(), &ext) == GIF_ERROR) return CodecStatus::Damaged;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) return CodecStatus::Damaged;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return CodecStatus::Damaged;
        const GifImageDesc& desc = gif->Image;
        const int fw = desc.Width;
        const int fh = desc.Height;
        int cw = gif->SWidth > 0 ? gif->SWidth : fw;
        int ch = gif->SHeight > 0 ? gif->SHeight : fh;
        if (!CheckSize(static_cast<std::uint64_t>(cw), static_cast<std::uint64_t>(ch), limits, st))
            return st;
        if (fw <= 0 || fh <= 0) return CodecStatus::Damaged;
        // The frame is measured separately from the screen: a small screen may hold a far larger
        // frame, whose lines are all decompressed even though most of them fall outside.
        if (static_cast<std::uint64_t>(fw) * fh > limits.maxPixels) return CodecStatus::TooLarge;
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        // Fills the part of the screen the frame does not cover. With transparency that is the
        // transparent colour at alpha 0, otherwise the background from the global palette,
        // whatever palette the frame has.
        const std::uint32_t background =
            transparent >= 0 ? (GifColor(map, transparent) & 0x00FFFFFFu)
                             : GifColor(gif->SColorMap, gif->SBackGroundColor);
        if (!MakeRaster(out.raster, cw, ch, background)) return CodecStatus::NoMemory;
        std::vector<GifPixelType> line(static_cast<std::size_t>(fw));
        // Interlaced frames arrive in four passes.
        static const int kStart[4] = {0, 4, 2, 1};
        // For a frame of 10 rows the passes bring rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7,
        // 9. Together they cover each row once, so no row is left at the fill colour.
        static const int kStep[4] = {8, 8, 4, 2};
        const int passes = desc.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int start = desc.Interlace ? kStart[pass] : 0;
            const int step = desc.Interlace ? kStep[pass] : 1;
            for (int fy = start; fy < fh; fy += step) {
                // The line is read before its position is tested: the compressed lines follow one
                // another, so those above or below the screen must be consumed as well.
                if (DGifGetLine(gif.get(), line.data(), fw) == GIF_ERROR) return CodecStatus::Damaged;
                const int y = desc.Top + fy;
                if (y < 0 || y >= ch) continue;
                std::uint32_t* dst = &out.raster.argb[static_cast<std::size_t>(y) * cw];
                for (int fx = 0; fx < fw; ++fx) {
                    const int x = desc.Left + fx;
                    if (x < 0 || x >= cw) continue;
                    const int index = line[fx];
                    dst[x] = GifColor(map, index, index == transparent ? 0 : 255);
                }
            }
        }
        out.info.format = ImageFormat::Gif;
        out.info.width = cw;
        out.info.height = ch;
        out.info.bitsPerPixel = 8;
        out.info.hasAlpha = transparent >= 0;
        return CodecStatus::Ok;
    }
}

struct GifWriterState {
    std::vector<std::uint8_t>* out;
    bool noMemory;
};

int GifWrite(GifFileType* gif, const GifByteType* data, int length) {
    auto* s = static_cast<GifWriterState*>(gif->UserData);
    if (length <= 0) return 0;
    if (!AppendNoThrow(*s->out, data, static_cast<std::size_t>(length))) {
        // The flag is the only way to tell a lack of memory from other write errors, as giflib
        // learns no more than that fewer bytes were taken.
        s->noMemory = true;
        return 0;
    }
    return length;
}

// Reduces the raster to a palette and writes one image in GIF89a form, the version that has the
// control extension. Sides are limited to 65535, since the format stores them in 16 bits.
CodecStatus GifCompress(const Raster& r, std::vector<std::uint8_t>& out) {
    if (r.width > 0xFFFF || r.height > 0xFFFF) return CodecStatus::BadArgument;
    IndexedImage indexed;
    if (!QuantizeRaster(r, 256, true, indexed)) return CodecStatus::NoMemory;
    // A colour table must have a power of two of entries, at least 2. Five colours need 3 bits and
    // a table of 8, whose three spare entries are filled with black below.
    int bits = 1;
    while ((1u << bits) < indexed.palette.size()) ++bits;
    const int entries = 1 << bits;
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(GifMakeMapObject(entries, nullptr),
                                                                   GifFreeMapObject);
    if (!map) return CodecStatus::NoMemory;
    for (int i = 0; i < entries; ++i) {
        const std::uint32_t c = i < static_cast<int>(indexed.palette.size()) ? indexed.palette[i] : 0;
        map->Colors[i].Red = static_cast<GifByteType>(RedOf(c));
        map->Colors[i].Green = static_cast<GifByteType>(GreenOf(c));
        map->Colors[i].Blue = static_cast<GifByteType>(BlueOf(c));
    }
    GifWriterState state{&out, false};
    int err = 0;
    GifFileType* gif = EGifOpen(&state, GifWrite, &err);
    if (!gif) return CodecStatus::NoMemory;
    EGifSetGifVersion(gif, true);
    // giflib makes its own copy of the table, so `map` still belongs to this function. From here
    // each step runs only if the one before succeeded, yet the close below is reached in either
    // case.
    bool ok = EGifPutScreenDesc(gif, r.width, r.height, 8, 0, map.get()) != GIF_ERROR;
    // The control extension sits right after the global colour table, where the transparency
    // patch of a written file looks for it; it is written for opaque images too (flag clear).
    const GifByteType gce[4] = {
        static_cast<GifByteType>(indexed.transparentIndex >= 0 ? 1 : 0), 0, 0,
        static_cast<GifByteType>(indexed.transparentIndex >= 0 ? indexed.transparentIndex : 0)};
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce) != GIF_ERROR;
    ok = ok && EGifPutImageDesc(gif, 0, 0, r.width, r.height, false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < r.height; ++y)
        ok = EGifPutLine(gif, &indexed.indices[static_cast<std::size_t>(y) * r.width], r.width) !=
             GIF_ERROR;
    // Closing writes the trailer and frees the encoder, so it is called after an earlier failure
    // too, and its own result counts toward success.
    if (EGifCloseFile(gif, &err) == GIF_ERROR) ok = false;
    if (!ok) return state.noMemory ? CodecStatus::NoMemory : CodecStatus::Damaged;
    return CodecStatus::Ok;
}

// ---------------------------------------------------------------------------------------------
// TIFF (libtiff) through an in-memory client; errors and warnings go to a silent handler.

struct TiffMemory {
    const std::uint8_t* rdata = nullptr;  // reading
    std::vector<std::uint8_t>* wdata = nullptr;  // writing
    std::size_t size = 0;
    std::uint64_t pos = 0;
    bool noMemory = false;
};

tmsize_t TiffReadProc(thandle_t h, void* buf, tmsize_t n) {
    auto* m = static_cast<TiffMemory*>(h);
    if (n <= 0 || m->pos >= m->size) return 0;
    const std::size_t k = std::min<std::uint64_t>(static_cast<std::uint64_t>(n), m->size - m->pos);
    // A file being written can be read back as well, as libtiff may do with its own directory, so
    // the vector comes first when there is one.
    const std::uint8_t* src = m->wdata ? m->wdata->data() : m->rdata;
    std::memcpy(buf, src + m->pos, k);
    m->pos += k;
    return static_cast<tmsize_t>(k);
}
tmsize_t TiffWriteProc(thandle_t h, void* buf, tmsize_t n) {
    auto* m = static_cast<TiffMemory*>(h);
    if (!m->wdata || n < 0) return -1;
    const std::uint64_t end = m->pos + static_cast<std::uint64_t>(n);
    if (end > kMaxImageFileBytes) return -1;
    try {
        // A position past the end, reached by an earlier seek, is made real here: resize fills the
        // gap with zeros before the new bytes are copied in.
        if (end > m->wdata->size()) m->wdata->resize(static_cast<std::size_t>(end));
    } catch (const std::bad_alloc&) {
        m->noMemory = true;
        return -1;
    }
    std::memcpy(m->wdata->data() + m->pos, buf, static_cast<std::size_t>(n));
    m->pos = end;
    m->size = m->wdata->size();
    return n;
}
toff_t TiffSeekProc(thandle_t h, toff_t off, int whence) {
    auto* m = static_cast<TiffMemory*>(h);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR) base = m->pos;
    else if (whence == SEEK_END) base = m->size;
    // Offsets are unsigned, so a step back arrives as a huge number and the sum wraps to the right
    // place: at position 100, an offset of -8 gives 92. A step back beyond the start wraps to a
    // value above the bound and is refused.
    const std::uint64_t target = base + off;
    if (target > (std::uint64_t{1} << 40)) return static_cast<toff_t>(-1);
    m->pos = target;
    return target;
}
int TiffCloseProc(thandle_t) { return 0; }
toff_t TiffSizeProc(thandle_t h) { return static_cast<TiffMemory*>(h)->size; }
// Returning 0 says that mapping is not available, so libtiff goes through TiffReadProc for its
// data.
int TiffMapProc(thandle_t, void**, toff_t*) { return 0; }
void TiffUnmapProc(thandle_t, void*, toff_t) {}
// The return value 1 tells libtiff that the message has been dealt with, so its global handlers,
// which print, are not called.
int TiffSilentHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};
struct TiffOptionsFree {
    void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};

// The options are copied by the open call and can be freed on return. A maxAlloc of 0 means no
// limit and is used for writing, where the sizes are the program's own; readers pass TiffAllocCap.
std::unique_ptr<TIFF, TiffCloser> TiffOpen(TiffMemory& mem, const char* mode, tmsize_t maxAlloc) {
    std::unique_ptr<TIFFOpenOptions, TiffOptionsFree> opts(TIFFOpenOptionsAlloc());
    if (!opts) return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(opts.get(), TiffSilentHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(opts.get(), TiffSilentHandler, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts.get(), maxAlloc);
    return std::unique_ptr<TIFF, TiffCloser>(
        TIFFClientOpenExt("memory", mode, &mem, TiffReadProc, TiffWriteProc, TiffSeekProc,
                          TiffCloseProc, TiffSizeProc, TiffMapProc, TiffUnmapProc, opts.get()));
}

tmsize_t TiffAllocCap(const DecodeLimits& limits) {
    // Four bytes a pixel for the largest raster accepted, plus 1 MiB for tables and directories in
    // small files. It bounds a single allocation inside libtiff and not their sum.
    const std::uint64_t cap = std::min<std::uint64_t>(limits.maxPixels, kMaxRasterPixels) * 4 + (1u << 20);
    return static_cast<tmsize_t>(cap);
}

CodecStatus TiffInfo(TIFF* tif, ImageInfo& info) {
    std::uint32_t w = 0, h = 0;
    std::uint16_t bps = 1, spp = 1, extra = 0;
    std::uint16_t* extraTypes = nullptr;
    // Without a width and height there is no image to speak of; the other tags have defaults in
    // the format, one sample of one bit, so the Defaulted getters are used for them.
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h))
        return CodecStatus::Damaged;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extra, &extraTypes);
    info.format = ImageFormat::Tiff;
    info.width = static_cast<int>(std::min<std::uint32_t>(w, INT_MAX));
    info.height = static_cast<int>(std::min<std::uint32_t>(h, INT_MAX));
    info.bitsPerPixel = bps * spp;
    info.hasAlpha = extra > 0;
    return CodecStatus::Ok;
}

CodecStatus ProbeTiff(const std::uint8_t* data, std::size_t size, ImageInfo& info) {
    TiffMemory mem;
    mem.rdata = data;
    mem.size = size;
    auto tif = TiffOpen(mem, "rm", TiffAllocCap({}));
    if (!tif) return CodecStatus::Damaged;
    return TiffInfo(tif.get(), info);
}

// Recovers straight colour from colour multiplied by alpha, rounded to nearest: 64 at alpha 128
// gives (64 * 255 + 64) / 128 = 128. Alpha 0 is passed over to avoid the division, and 255 because
// nothing changes. The cap at 255 is for input whose colour exceeds its alpha.
void Unpremultiply(Raster& r) {
    for (auto& p : r.argb) {
        const std::uint32_t a = AlphaOf(p);
        if (a == 0 || a == 255) continue;
        const auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
        p = MakeArgb(a, un(RedOf(p)), un(GreenOf(p)), un(BlueOf(p)));
    }
}

CodecStatus DecodeTiff(const std::uint8_t* data, std::size_t size, DecodedImage& out,
                       const DecodeLimits& limits) {
    TiffMemory mem;
    mem.rdata = data;
    mem.size = size;
    auto tif = TiffOpen(mem, "rm", TiffAllocCap(limits));
    if (!tif) return CodecStatus::Damaged;
    CodecStatus st = TiffInfo(tif.get(), out.info);
    if (st != CodecStatus::Ok) return st;
    std::uint32_t w = 0, h = 0;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &h);
    if (!CheckSize(w, h, limits, st)) return st;
    std::uint16_t bps = 1, spp = 1, photometric = 0, planar = PLANARCONFIG_CONTIG, extra = 0;
    std::uint16_t* extraTypes = nullptr;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_EXTRASAMPLES, &extra, &extraTypes);
    // A value no test below matches, so a file without this tag takes the general reader, which
    // has its own rules for it.
    if (!TIFFGetField(tif.get(), TIFFTAG_PHOTOMETRIC, &photometric)) photometric = 0xFFFF;
    const bool associated = extra > 0 && extraTypes && extraTypes[0] == EXTRASAMPLE_ASSOCALPHA;
    if (!MakeRaster(out.raster, static_cast<int>(w), static_cast<int>(h), 0xFF000000u))
        return CodecStatus::NoMemory;
    Raster& r = out.raster;

    // Plain 8-bit RGB(A) and grey strips are read row by row, which keeps the colour of fully
    // transparent pixels; everything else goes through libtiff's general RGBA reader.
    const bool rgb = photometric == PHOTOMETRIC_RGB && (spp == 3 || spp == 4);
    const bool grey = (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) &&
                      (spp == 1 || spp == 2);
    const std::uint16_t compression = [&] {
        std::uint16_t c = COMPRESSION_NONE;
        TIFFGetFieldDefaulted(tif.get(), TIFFTAG_COMPRESSION, &c);
        return c;
    }();
    if (bps == 8 && planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(tif.get()) && (rgb || grey) &&
        compression != COMPRESSION_OJPEG && compression != COMPRESSION_JPEG) {
        const tmsize_t lineSize = TIFFScanlineSize(tif.get());
        // The loop below reads w * spp bytes from each line, so a shorter scanline has to be
        // refused before the buffer is used.
        if (lineSize < static_cast<tmsize_t>(w) * spp) return CodecStatus::Damaged;
        std::vector<std::uint8_t> line(static_cast<std::size_t>(lineSize));
        const bool alpha = spp == 4 || spp == 2;
        for (std::uint32_t y = 0; y < h; ++y) {
            if (TIFFReadScanline(tif.get(), line.data(), y, 0) < 0) return CodecStatus::Damaged;
            std::uint32_t* dst = &r.argb[static_cast<std::size_t>(y) * w];
            for (std::uint32_t x = 0; x < w; ++x) {
                const std::uint8_t* s = &line[static_cast<std::size_t>(x) * spp];
                if (rgb) {
                    dst[x] = MakeArgb(alpha ? s[3] : 255, s[0], s[1], s[2]);
                } else {
                    // In this grey form 0 means white, so the value is turned round: 0 becomes
                    // 255.
                    const std::uint8_t v = photometric == PHOTOMETRIC_MINISWHITE ? 255 - s[0] : s[0];
                    dst[x] = MakeArgb(alpha ? s[1] : 255, v, v, v);
                }
            }
        }
        // The raster holds straight alpha, so colours are divided only when the file says they
        // were multiplied. In the general path below the reader itself multiplies, so there the
        // extra sample alone decides.
        if (alpha && associated) Unpremultiply(r);
        return CodecStatus::Ok;
    }
    char message[1024] = {0};
    if (!TIFFRGBAImageOK(tif.get(), message)) return CodecStatus::Unsupported;
    // The last argument asks libtiff not to stop at the first read error.
    if (!TIFFReadRGBAImageOriented(tif.get(), w, h, r.argb.data(), ORIENTATION_TOPLEFT, 0))
        return CodecStatus::Damaged;
    // The RGBA reader yields R in the lowest byte and premultiplies alpha.
    for (auto& p : r.argb)
        p = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    if (extra > 0) Unpremultiply(r);
    return CodecStatus::Ok;
}

class TiffRowWriter final : public ImageRowWriter {
public:
    CodecStatus Start(int width, int height, RowAlpha alpha, bool alphaOut, bool keyed, std::uint32_t key) {
        width_ = width;
        height_ = height;
        alpha_ = alpha;
        alphaOut_ = alphaOut;
        keyed_ = keyed;
        key_ = key;
        // libtiff will hold &mem_, which in turn points to bytes_, so the writer must stay at its
        // address from here on; it is handed round by unique_ptr.
        mem_.wdata = &bytes_;
        tif_ = TiffOpen(mem_, "w", 0);
        if (!tif_) return Fail(mem_.noMemory ? CodecStatus::NoMemory : CodecStatus::Damaged);
        const std::uint16_t spp = alphaOut ? 4 : 3;
        TIFF* t = tif_.get();
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, spp);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        TIFFSetField(t, TIFFTAG_XRESOLUTION, 96.0f);
        TIFFSetField(t, TIFFTAG_YRESOLUTION, 96.0f);
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        if (alphaOut) {
            const std::uint16_t types[1] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, types);
        }
        // The default strip height is worked out from the width, the sample count and the sample
        // size, so this comes after those tags.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
        line_.resize(static_cast<std::size_t>(width) * spp);
        // A row needs the extra pass when its alpha byte must be changed, by the key colour or by
        // an opaque source written with alpha. Otherwise the buffer stays empty, and WriteRows
        // takes that as the sign to read the caller's row directly.
        if (keyed || (alphaOut && alpha == RowAlpha::Opaque)) withAlpha_.resize(static_cast<std::size_t>(width) * 4);
        return CodecStatus::Ok;
    }

    CodecStatus WriteRows(const std::uint8_t* rows, std::size_t stride, int count) override {
        if (status_ != CodecStatus::Ok) return status_;
        if (count < 0 || rows == nullptr || count > height_ - next_) return Fail(CodecStatus::BadArgument);
        const int spp = alphaOut_ ? 4 : 3;
        // `next_` advances with each row written, so a failure midway leaves it at the row that
        // failed. Rows must arrive from top to bottom, because libtiff compresses a strip in
        // sequence.
        for (int k = 0; k < count; ++k, ++next_) {
            const std::uint8_t* src = rows + static_cast<std::size_t>(k) * stride;
            if (!withAlpha_.empty()) {
                RowWithAlpha(src, width_, alpha_, keyed_, key_, withAlpha_.data());
                src = withAlpha_.data();
            }
            // B, G, R, A in memory to the file's R, G, B (, A).
            std::uint8_t* d = line_.data();
            for (int x = 0; x < width_; ++x, src += 4, d += spp) {
                d[0] = src[2];
                d[1] = src[1];
                d[2] = src[0];
                if (alphaOut_) d[3] = src[3];
            }
            if (TIFFWriteScanline(tif_.get(), line_.data(), static_cast<std::uint32_t>(next_), 0) < 0)
                return Fail(mem_.noMemory ? CodecStatus::NoMemory : CodecStatus::Damaged);
        }
        return CodecStatus::Ok;
    }

    CodecStatus Finish(std::vector<std::uint8_t>& out) override {
        if (status_ != CodecStatus::Ok) return status_;
        if (next_ != height_) return Fail(CodecStatus::BadArgument);
        // Flushed explicitly because TIFFClose returns nothing and a failure in it would be lost.
        // The handle is then closed before the bytes are moved out, while its pointers are still
        // good.
        if (!TIFFFlush(tif_.get())) return Fail(mem_.noMemory ? CodecStatus::NoMemory : CodecStatus::Damaged);
        tif_.reset();
        out = std::move(bytes_);
        return CodecStatus::Ok;
    }

private:
    CodecStatus Fail(CodecStatus st) { return status_ = st; }

    // The order of these members matters: they are destroyed from the bottom up, so a writer
    // dropped halfway closes `tif_`, which may still write, while `mem_` and `bytes_` exist.
    std::vector<std::uint8_t> bytes_;
    TiffMemory mem_;
    std::unique_ptr<TIFF, TiffCloser> tif_;
    std::vector<std::uint8_t> line_, withAlpha_;
    int width_ = 0, height_ = 0, next_ = 0;
    RowAlpha alpha_ = RowAlpha::Opaque;
    bool alphaOut_ = false, keyed_ = false;
    std::uint32_t key_ = 0;
    CodecStatus status_ = CodecStatus::Ok;
};

// The place where a failed allocation in a decoder or encoder becomes a status. Objects on the way
// are destroyed by the unwinding, which closes the library handles. Other exceptions pass through.
template <typename F>
CodecStatus Guarded(F&& f) {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return CodecStatus::NoMemory;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Public entry points

CodecStatus ProbeImage(const std::uint8_t* data, std::size_t size, ImageInfo& info) {
    return Guarded([&] {
        ImageInfo staged;
        CodecStatus st = CodecStatus::Unsupported;
        switch (DetectImageFormat(data, size)) {
            case ImageFormat::Bmp: st = ProbeBmp(data, size, staged); break;
            case ImageFormat::Jpeg: st = ProbeJpeg(data, size, staged); break;
            case ImageFormat::Gif: st = ProbeGif(data, size, staged); break;
            case ImageFormat::Png: {
                auto d = std::make_unique<PngDecoder>();
                st = PngReadHeader(*d, data, size, staged);
                break;
            }
            case ImageFormat::Tiff: st = ProbeTiff(data, size, staged); break;
            case ImageFormat::Unknown: break;
        }
        // Decoders check the size through CheckSize, but a probe does not, so an empty size is
        // caught here for all formats at once.
        if (st == CodecStatus::Ok && (staged.width <= 0 || staged.height <= 0))
            st = CodecStatus::Damaged;
        if (st == CodecStatus::Ok) info = staged;
        return st;
    });
}

CodecStatus DecodeImage(const std::uint8_t* data, std::size_t size, DecodedImage& out,
                        const DecodeLimits& limits) {
    // The decoders write into `staged` as they go, including half-filled rasters. Moving it out at
    // the end gives the caller either a complete image or its old contents.
    return Guarded([&] {
        DecodedImage staged;
        CodecStatus st = CodecStatus::Unsupported;
        switch (DetectImageFormat(data, size)) {
            case ImageFormat::Bmp: st = DecodeBmp(data, size, staged, limits); break;
            case ImageFormat::Jpeg: st = DecodeJpeg(data, size, staged, limits); break;
            case ImageFormat::Gif: st = DecodeGif(data, size, staged, limits); break;
            case ImageFormat::Png: st = DecodePng(data, size, staged, limits); break;
            case ImageFormat::Tiff: st = DecodeTiff(data, size, staged, limits); break;
            case ImageFormat::Unknown: break;
        }
        if (st == CodecStatus::Ok) out = std::move(staged);
        return st;
    });
}

CodecStatus DecodeImageReduced(const std::uint8_t* data, std::size_t size, int minWidth,
                               int minHeight, DecodedImage& out, const DecodeLimits& limits) {
    // Formats other than JPEG come back at full size, and a JPEG may be larger than asked for, so
    // the caller still has to scale the result to the size it needs.
    if (DetectImageFormat(data, size) != ImageFormat::Jpeg)
        return DecodeImage(data, size, out, limits);
    return Guarded([&] {
        DecodedImage staged;
        const CodecStatus st = DecodeJpegReduced(data, size, minWidth, minHeight, staged, limits);
        if (st == CodecStatus::Ok) out = std::move(staged);
        return st;
    });
}

// Depends on the width alone, so a caller can cut its drawing into bands of this height beforehand
// and have each one compressed directly. Four bytes a pixel are counted, as in the source rows.
// The lower bound of 16 rows applies to very wide images, whose pieces are then larger than
// kPngPieceBytes.
int PngPieceRows(int width) {
    const std::size_t rowBytes = static_cast<std::size_t>(std::max(width, 1)) * 4;
    return static_cast<int>(std::clamp<std::size_t>(kPngPieceBytes / rowBytes, 16, kPngPieceBytes));
}

// Has to agree with the switch in MakeImageRowWriter. GIF is absent because its palette is chosen
// from the whole raster before the first row is written.
bool CanWriteRows(ImageFormat format) {
    return format == ImageFormat::Png || format == ImageFormat::Jpeg || format == ImageFormat::Tiff;
}

CodecStatus MakeImageRowWriter(ImageFormat format, int width, int height, RowAlpha alpha,
                               const EncodeOptions& options, std::int32_t transparentColor,
                               std::unique_ptr<ImageRowWriter>& out) {
    if (width <= 0 || height <= 0 || static_cast<std::uint64_t>(width) * height > kMaxRasterPixels)
        return CodecStatus::BadArgument;
    const bool keyed = transparentColor != -1;
    // Masked to 24 bits, the form RowWithAlpha compares with. It is computed in any case but used
    // only when `keyed` is set.
    const std::uint32_t key = ArgbFromColorRef(transparentColor, 0) & 0x00FFFFFFu;
    // The file gets an alpha channel if the rows have alpha, the caller asks for one, or a key
    // colour needs it to be shown. JPEG has none, so its branch ignores this and the key.
    const bool alphaOut = alpha == RowAlpha::Straight || options.alphaChannel || keyed;
    return Guarded([&] {
        CodecStatus st = CodecStatus::BadArgument;
        std::unique_ptr<ImageRowWriter> writer;
        switch (format) {
            case ImageFormat::Jpeg: {
                // libjpeg's own limit on a side. Left to the library, it would jump out of Start
                // and be reported as a lack of memory.
                if (width > 65500 || height > 65500) return CodecStatus::BadArgument;
                auto w = std::make_unique<JpegRowWriter>();
                st = w->Start(width, height, std::clamp(options.jpegQuality, 1, 100));
                writer = std::move(w);
                break;
            }
            case ImageFormat::Png: {
                auto w = std::make_unique<PngRowWriter>();
                st = w->Start(width, height, alpha, alphaOut, keyed, key);
                writer = std::move(w);
                break;
            }
            case ImageFormat::Tiff: {
                auto w = std::make_unique<TiffRowWriter>();
                st = w->Start(width, height, alpha, alphaOut, keyed, key);
                writer = std::move(w);
                break;
            }
            default: break;
        }
        if (st == CodecStatus::Ok) out = std::move(writer);
        return st;
    });
}

namespace {

// A whole raster through its format's row writer.
CodecStatus EncodeByRows(const Raster& raster, ImageFormat format, const EncodeOptions& options,
                         std::vector<std::uint8_t>& out) {
    if (!ValidRaster(raster)) return CodecStatus::BadArgument;
    // JPEG drops the alpha anyway: no need to look for it.
    const RowAlpha alpha = format != ImageFormat::Jpeg && !AllOpaque(raster) ? RowAlpha::Straight : RowAlpha::Opaque;
    std::unique_ptr<ImageRowWriter> writer;
    CodecStatus st = MakeImageRowWriter(format, raster.width, raster.height, alpha, options, -1, writer);
    if (st != CodecStatus::Ok) return st;
    return Guarded([&] {
        // The raster's words are handed over as bytes in B, G, R, A order, with rows that follow
        // without a gap. Finish is called only when the rows were accepted, and `out` is replaced
        // only when the file is complete.
        CodecStatus s = writer->WriteRows(reinterpret_cast<const std::uint8_t*>(raster.argb.data()),
                                          static_cast<std::size_t>(raster.width) * 4, raster.height);
        if (s != CodecStatus::Ok) return s;
        std::vector<std::uint8_t> staged;
        s = writer->Finish(staged);
        if (s == CodecStatus::Ok) out = std::move(staged);
        return s;
    });
}

}  // namespace

CodecStatus EncodeJpeg(const Raster& raster, int quality, std::vector<std::uint8_t>& out) {
    EncodeOptions options;
    options.jpegQuality = quality;
    return EncodeByRows(raster, ImageFormat::Jpeg, options, out);
}

CodecStatus EncodePng(const Raster& raster, std::vector<std::uint8_t>& out, bool alphaChannel) {
    EncodeOptions options;
    options.alphaChannel = alphaChannel;
    return EncodeByRows(raster, ImageFormat::Png, options, out);
}

CodecStatus EncodeGif(const Raster& raster, std::vector<std::uint8_t>& out) {
    if (!ValidRaster(raster)) return CodecStatus::BadArgument;
    // giflib's callback appends to `staged` while the image is being written, so a failure halfway
    // leaves part of a file there and not in `out`.
    return Guarded([&] {
        std::vector<std::uint8_t> staged;
        const CodecStatus st = GifCompress(raster, staged);
        if (st == CodecStatus::Ok) out = std::move(staged);
        return st;
    });
}

CodecStatus EncodeTiff(const Raster& raster, std::vector<std::uint8_t>& out, bool alphaChannel) {
    EncodeOptions options;
    options.alphaChannel = alphaChannel;
    return EncodeByRows(raster, ImageFormat::Tiff, options, out);
}

// Each format takes only the options that apply to it: quality for JPEG, the alpha channel for PNG
// and TIFF, depth and compression for BMP. GIF takes none.
CodecStatus EncodeImage(const Raster& raster, ImageFormat format, std::vector<std::uint8_t>& out,
                        const EncodeOptions& options) {
    switch (format) {
        case ImageFormat::Jpeg: return EncodeJpeg(raster, options.jpegQuality, out);
        case ImageFormat::Png: return EncodePng(raster, out, options.alphaChannel);
        case ImageFormat::Gif: return EncodeGif(raster, out);
        case ImageFormat::Tiff: return EncodeTiff(raster, out, options.alphaChannel);
        case ImageFormat::Bmp: return EncodeBmp(raster, options.bmpBits, options.bmpCompression, out);
        case ImageFormat::Unknown: break;
    }
    return CodecStatus::BadArgument;
}

// ---------------------------------------------------------------------------------------------
// Files

CodecStatus ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out,
                          std::size_t maxBytes) {
    // Size and memory failures keep their own status, because they tell the user something
    // different from a file that cannot be read.
    switch (ReadInputFile(path, out, maxBytes, LinkPolicy::Follow)) {
        case InputFileStatus::Ok: return CodecStatus::Ok;
        case InputFileStatus::TooLarge: return CodecStatus::TooLarge;
        case InputFileStatus::NoMemory: return CodecStatus::NoMemory;
        default: return CodecStatus::IoError;
    }
}

CodecStatus DecodeImageFile(const std::string& path, DecodedImage& out, const DecodeLimits& limits) {
    std::vector<std::uint8_t> bytes;
    const CodecStatus st = ReadFileBytes(path, bytes);
    if (st != CodecStatus::Ok) return st;
    return DecodeImage(bytes.data(), bytes.size(), out, limits);
}

CodecStatus EncodeImageFile(const Raster& raster, ImageFormat format, const std::string& path,
                            const EncodeOptions& options) {
    // The image is encoded in memory first, so an encoding failure comes before the file at `path`
    // is touched.
    std::vector<std::uint8_t> bytes;
    const CodecStatus st = EncodeImage(raster, format, bytes, options);
    if (st != CodecStatus::Ok) return st;
    switch (WriteFileSafely(path, bytes)) {
        case SafeWriteStatus::Ok: return CodecStatus::Ok;
        case SafeWriteStatus::DiskFull: return CodecStatus::DiskFull;
        default: return CodecStatus::IoError;
    }
}

// ---------------------------------------------------------------------------------------------
// Pixel conversions

bool RasterFromCairoData(Raster& out, const std::uint8_t* data, int width, int height, int stride,
                         bool hasAlpha) {
    // The pointer carries no length, so the caller vouches for stride * height bytes. An empty
    // width or height gets past this line and is refused by MakeRaster.
    if (data == nullptr || stride < width * 4) return false;
    Raster r;
    if (!MakeRaster(r, width, height)) return false;
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        std::uint32_t* dst = &r.argb[static_cast<std::size_t>(y) * width];
        if (!hasAlpha) {
            // In Cairo's format without alpha the top byte is unused and may hold anything, so it
            // is set to opaque.
            for (int x = 0; x < width; ++x) dst[x] = src[x] | 0xFF000000u;
            continue;
        }
        std::memcpy(dst, src, static_cast<std::size_t>(width) * 4);
    }
    // Cairo stores colours multiplied by alpha, the raster stores them straight. The division is
    // done on the local copy, and `out` is replaced when it is complete.
    if (hasAlpha) Unpremultiply(r);
    out = std::move(r);
    return true;
}

bool PixelImageFromRaster(PixelImage& out, const Raster& raster) {
    if (!ValidRaster(raster)) return false;
    try {
        PixelImage img;
        img.width = raster.width;
        img.height = raster.height;
        img.stride = raster.width * 4;
        img.pixels.resize(static_cast<std::size_t>(img.stride) * img.height);
        auto* dst = reinterpret_cast<std::uint32_t*>(img.pixels.data());
        for (std::size_t i = 0; i < raster.argb.size(); ++i) {
            const std::uint32_t p = raster.argb[i];
            const std::uint32_t a = AlphaOf(p);
            if (a == 255) {
                dst[i] = p;
            } else {
                // Rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100. The way
                // back through Unpremultiply gives 199, so a round trip may shift translucent
                // colours slightly, and at alpha 0 the colour is lost.
                const auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
                dst[i] = MakeArgb(a, pm(RedOf(p)), pm(GreenOf(p)), pm(BlueOf(p)));
            }
        }
        out = std::move(img);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool RasterFromPixelImage(Raster& out, const PixelImage& image) {
    // RasterFromCairoData sees a bare pointer, so the test that the buffer really holds stride *
    // height bytes has to be made here, where its size is known.
    if (image.width <= 0 || image.height <= 0 || image.stride < image.width * 4 ||
        image.pixels.size() < static_cast<std::size_t>(image.stride) * image.height)
        return false;
    return RasterFromCairoData(out, image.pixels.data(), image.width, image.height, image.stride, true);
}

// Makes the raster opaque in place. The background's own alpha is not looked at.
void FlattenOnto(Raster& raster, std::uint32_t background) {
    const std::uint32_t br = RedOf(background), bg = GreenOf(background), bb = BlueOf(background);
    for (auto& p : raster.argb) {
        const std::uint32_t a = AlphaOf(p);
        if (a == 255) continue;
        // Weighted by alpha and rounded to nearest: black at alpha 128 on white gives (0 + 255 *
        // 127 + 127) / 255 = 127. At alpha 0 the result is exactly the background.
        const auto mix = [a](std::uint32_t c, std::uint32_t b) { return (c * a + b * (255 - a) + 127) / 255; };
        p = MakeArgb(255, mix(RedOf(p), br), mix(GreenOf(p), bg), mix(BlueOf(p), bb));
    }
}

bool ResizeRaster(const Raster& in, int width, int height, bool nearest, Raster& out) {
    if (!ValidRaster(in)) return false;
    Raster r;
    if (!MakeRaster(r, width, height)) return false;
    if (nearest) {
        for (int y = 0; y < height; ++y) {
            // The product is taken in 64 bits, as two large sides would overflow an int. Rounding
            // down keeps the index inside the source: 2 rows enlarged to 5 use 0, 0, 0, 1, 1.
            const int sy = static_cast<int>(static_cast<std::int64_t>(y) * in.height / height);
            for (int x = 0; x < width; ++x) {
                const int sx = static_cast<int>(static_cast<std::int64_t>(x) * in.width / width);
                r.At(x, y) = in.At(sx, sy);
            }
        }
        out = std::move(r);
        return true;
    }
    // Each target pixel averages the source area it covers (box filter) when shrinking, and
    // interpolates between the nearest source pixels when enlarging; weights are in premultiplied
    // space so transparent pixels do not bleed their colour.
    const double sx = static_cast<double>(in.width) / width;
    const double sy = static_cast<double>(in.height) / height;
    // Adds the weighted sums of one source rectangle to `acc`, which the caller has to zero, and
    // returns the sum of the weights. Reducing 5 pixels to 2 gives the first target the range 0 to
    // 2.5: pixels 0 and 1 in full and half of pixel 2.
    const auto sample = [&](double fx0, double fx1, double fy0, double fy1, double acc[4]) {
        double total = 0;
        // The tiny amount taken off the end keeps a rectangle that ends exactly on a pixel border
        // from taking in the next pixel; the cap handles rounding at the far edge.
        const int x0 = static_cast<int>(fx0), x1 = std::min(in.width - 1, static_cast<int>(fx1 - 1e-9));
        const int y0 = static_cast<int>(fy0), y1 = std::min(in.height - 1, static_cast<int>(fy1 - 1e-9));
        for (int y = y0; y <= y1; ++y) {
            const double wy = std::min<double>(y + 1, fy1) - std::max<double>(y, fy0);
            if (wy <= 0) continue;
            for (int x = x0; x <= x1; ++x) {
                const double wx = std::min<double>(x + 1, fx1) - std::max<double>(x, fx0);
                if (wx <= 0) continue;
                const double wgt = wx * wy;
                const std::uint32_t p = in.At(x, y);
                const double a = AlphaOf(p) / 255.0;
                acc[0] += wgt * AlphaOf(p);
                acc[1] += wgt * RedOf(p) * a;
                acc[2] += wgt * GreenOf(p) * a;
                acc[3] += wgt * BlueOf(p) * a;
                total += wgt;
            }
        }
        return total;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double acc[4] = {0, 0, 0, 0};
            double total;
            // The box filter needs both directions to shrink or stay equal. If one of them is
            // enlarged, both are interpolated.
            if (sx >= 1.0 && sy >= 1.0) {
                total = sample(x * sx, (x + 1) * sx, y * sy, (y + 1) * sy, acc);
            } else {
                // Bilinear: a unit footprint centred on the mapped position.
                const double cx = std::clamp((x + 0.5) * sx - 0.5, 0.0, in.width - 1.0);
                const double cy = std::clamp((y + 0.5) * sy - 0.5, 0.0, in.height - 1.0);
                total = 0;
                const int ix = static_cast<int>(cx), iy = static_cast<int>(cy);
                const double tx = cx - ix, ty = cy - iy;
                // Bit 0 of `k` chooses the right column and bit 1 the lower row, and the four
                // weights add up to 1. At the right or lower edge the neighbour is the edge pixel
                // itself, so no read goes outside.
                for (int k = 0; k < 4; ++k) {
                    const int px = std::min(in.width - 1, ix + (k & 1));
                    const int py = std::min(in.height - 1, iy + (k >> 1));
                    const double wgt = ((k & 1) ? tx : 1 - tx) * ((k >> 1) ? ty : 1 - ty);
                    const std::uint32_t p = in.At(px, py);
                    const double a = AlphaOf(p) / 255.0;
                    acc[0] += wgt * AlphaOf(p);
                    acc[1] += wgt * RedOf(p) * a;
                    acc[2] += wgt * GreenOf(p) * a;
                    acc[3] += wgt * BlueOf(p) * a;
                    total += wgt;
                }
            }
            if (total <= 0) continue;
            // The mean alpha, from 0 to 255. `channel` divides the mean of colour times alpha by
            // it to get straight colour again. An opaque red and a transparent green pixel in
            // equal parts give alpha 127.5 and red 127.5 / 0.5 = 255, so the result is pure red at
            // half strength, with no green in it.
            const double a = acc[0] / total;
            const auto channel = [&](double v) {
                // With no alpha in the area there is no colour to recover, and the division would
                // be by zero; such a pixel becomes transparent black.
                if (a <= 0) return std::uint32_t{0};
                return static_cast<std::uint32_t>(std::clamp(v / total / (a / 255.0) + 0.5, 0.0, 255.0));
            };
            r.At(x, y) = MakeArgb(static_cast<std::uint32_t>(std::clamp(a + 0.5, 0.0, 255.0)),
                                  channel(acc[1]), channel(acc[2]), channel(acc[3]));
        }
    }
    // Moved at the end, so `in` and `out` may be the same raster: the source is read to its last
    // pixel before it is replaced.
    out = std::move(r);
    return true;
}

}  // namespace tessaro
