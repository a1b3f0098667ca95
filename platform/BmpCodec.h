#pragma once
// Our own BMP reader and writer.
//
// Reader: core (12-byte) and info headers of 40, 52, 56, 108 and 124 bytes; 1, 4 and 8 bits
// with colour tables, RLE4 and RLE8, 16 and 32 bits with or without bit fields, 24 bits;
// bottom-up and top-down rows. A 32-bit file without an alpha mask carries alpha only when some
// pixel has a non-zero fourth byte (files whose fourth bytes are all zero are opaque).
//
// Writer: a 14-byte file header and a 40-byte info header, then the colour table (1, 4, 8 bits:
// 2, 16, 256 entries of blue, green, red, 0) or the three masks red, green, blue (bit fields),
// then the rows bottom-up, each padded to a multiple of 4 bytes, or the RLE data. 1 bit is black
// and white by luminance, 4 bits the 16 standard colours, 8 bits an adaptive palette. 32 bits
// keeps each pixel's alpha in the fourth byte.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ImageCodec.h"

namespace tessaro {

CodecStatus ProbeBmp(const std::uint8_t* data, std::size_t size, ImageInfo& info);
CodecStatus DecodeBmp(const std::uint8_t* data, std::size_t size, DecodedImage& out,
                      const DecodeLimits& limits = {});
CodecStatus EncodeBmp(const Raster& raster, int bits, BmpCompression compression,
                      std::vector<std::uint8_t>& out);

// Bytes of one uncompressed row: ((bits x width + 31) / 32) x 4.
std::uint32_t BmpRowBytes(int bits, int width);
// Bytes between the file header and the pixels: 40 + colour table or masks
// (48, 104, 1064 for 1, 4, 8 bits; 52 with bit fields; 40 otherwise).
int BmpInfoBlockLength(int bits, BmpCompression compression);

// The 16 colours of the 4-bit writer (0xFFRRGGBB), in palette order.
const std::vector<std::uint32_t>& StandardPalette16();

}  // namespace tessaro
