#pragma once
// Services around the program's temporary folder and around pictures: storing a picture's
// bytes in a stream and reading them back, loading a picture file, measuring a picture and
// scanning the colours it shows on white.
//
// Pictures are immutable and shared (PicturePtr). Operations that make a new picture return it
// and leave the old one alone; the caller swaps it into the record once it exists, so a failure
// never leaves an image node without its picture.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ImageCodec.h"
#include "platform/Picture.h"

namespace tessaro {

// The resolution a picture's pixel size is measured at. Pictures are kept in pixels, so a size
// in pixels is the picture's own at this resolution.
inline constexpr int kPictureDpi = 96;

// ---- Temporary folder -------------------------------------------------------------------------

// The program's private temporary folder of this process, or `subfolder` inside it (created
// when missing; a plain name). When the folder cannot be had: message 30002 (error icon) and
// an empty string.
std::string GetAppTempFolder(const std::string& subfolder = {});

// A new, empty, uniquely named file "TQN......" in that folder; empty on failure (no message).
std::string MakeTempFileName();

// A new, empty, uniquely named file "<prefix>XXXXXX<suffix>" in that folder, e.g. ("tmp",
// ".bmp"); empty on failure (no message). These replace the fixed names a single-user program
// could afford ("tmp.bmp", "temp.jpeg", ...): no other process can predict or replace them.
std::string MakeTempFileWithSuffix(std::string_view prefix, std::string_view suffix);

// ---- Pictures in streams ----------------------------------------------------------------------

// Writes the picture's stored bytes, preceded by their count as 4 bytes big-endian when
// `withLength` is set. False (nothing written) for no picture or a picture without bytes, and
// when the file takes fewer bytes than given.
bool WritePictureToFile(std::FILE* file, bool withLength, const PicturePtr& picture);
// The same, appended to a byte vector.
bool AppendPictureBytes(std::vector<std::uint8_t>& out, bool withLength, const PicturePtr& picture);

// A picture of a copy of the bytes; null when they are not an image we read.
PicturePtr PictureFromBytes(const std::uint8_t* data, std::size_t size);

// Reads a whole image file as a picture (its bytes kept as they are) and reports its size in
// pixels (0 x 0 on failure). Null when the file cannot be read or is not an image. No message.
PicturePtr LoadPictureFile(const std::string& path, int* width = nullptr, int* height = nullptr);

struct PictureSize {
    int width = 0;
    int height = 0;
};
// The picture's size in pixels; 0 x 0 for no picture.
PictureSize GetPictureSizePixels(const PicturePtr& picture);
// The number of bytes the picture stores (what WritePictureToFile writes without the length);
// 0 for no picture.
std::size_t GetPictureDataSize(const PicturePtr& picture);

// A picture made of a raster, stored as a 32-bit BMP whose fourth bytes are the raster's alpha
// (they mark where the transparent colour is; the picture is drawn opaque, see
// Picture::Pixels). Null when the raster is empty or the memory cannot be had.
PicturePtr PictureFromBitmap(const Raster& bitmap);

// The picture drawn onto opaque white, the way the colour scans see it: a bitmap (BMP) with its
// colours as stored (its fourth bytes only mark the pixels of its transparent colour, which
// must stay visible to the scans), any other format composited over white. False for no
// picture or one that cannot be decoded.
bool RenderPictureOnWhite(const PicturePtr& picture, Raster& out);

// Scans the picture drawn on white row by row, left to right, and appends to `colors`
// (0x00BBGGRR values) every colour not yet in it. When the list reaches 256 colours the scan
// stops and `overflow` is set. `size` receives the pixel size. False when the picture cannot
// be drawn (nothing changes then).
bool CollectPictureColors(const PicturePtr& picture, std::vector<std::int32_t>& colors,
                          bool& overflow, PictureSize* size = nullptr);

// When the picture shows `color` exactly it stays; otherwise it becomes the colour of the
// first pixel, in scan order, with the smallest sum of the absolute differences of red, green
// and blue. False when the picture cannot be drawn (the colour then stays).
bool FindNearestPictureColor(const PicturePtr& picture, std::int32_t& color);

}  // namespace tessaro
