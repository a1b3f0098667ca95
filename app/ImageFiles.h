#pragma once
// Image files in and out of the document: loading a file as the picture of an image node with
// its transparent colour found and repaired, writing a bitmap as an image file (plain or with a
// transparent colour), re-encoding a picture at a new size, saving the clipboard's bitmap, and
// tinting a bitmap per colour channel.
//
// Pictures are kept in the forms these routines produce: an opaque image as a JPEG of quality
// 100, a picture with a transparent colour as a 32-bit BMP (the fourth byte of every pixel is 0
// exactly where the pixel shows the transparent colour), a picture reduced to 256 colours as a
// GIF. Colour values are 0x00BBGGRR, -1 for none. Paths are file-system paths (UTF-8); the
// callers convert document text at that boundary.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ImageCodec.h"
#include "platform/ImageSurface.h"
#include "platform/Messages.h"
#include "platform/Picture.h"

namespace tessaro {

// "jpg"/"jpeg" -> "jpeg", "gif", "bmp", "png", "tif"/"tiff" -> "tiff", from the text after the
// last "." of the path's file name, in any case; anything else (or no dot) -> "".
std::string ImageTypeFromExtension(std::string_view path);

// ---- Transparent colours read from the files themselves ----------------------------------------

// A 32-bit BMP file's transparent colour: the colour of the first pixel, in file order, whose
// fourth byte is 0 or 237, provided the file uses its fourth bytes at all (some are not 0);
// otherwise -1. Shows message 30011 with the failing step first ("ファイルオープンエラー\n",
// "メモリ確保エラー\n", "データ読込みエラー\n", "形式判別エラー\n") and returns false.
bool FindBmpTransparentColor(const std::string& path, std::int32_t& color,
                             MessageOwner owner = nullptr);

// Where a PNG file's key colour comes from. Every offset is checked against the data.
enum class PngKeyStatus {
    Ok,          // `color` set (-1 when the file has none)
    NotPng,      // shorter than the signature or not starting with it
    NoHeader,    // no "IHDR" chunk name, or it is cut short
    Damaged,     // a "tRNS" or "bKGD" that points past the data or past the palette
};
// The key colour of a PNG: grey with alpha -> the "bKGD" grey (white without one); RGB with
// alpha -> the "bKGD" colour (white without one); palette -> the palette entry of the first
// "tRNS" alpha below 255 (-1 when all are 255 or there is no "tRNS"); other types -> -1.
PngKeyStatus ReadPngTransparentColor(const std::uint8_t* data, std::size_t size,
                                     std::int32_t& color);
// The "bKGD" colours of colour types 6 and 4: true with the colour from the low bytes of the
// 16-bit samples, or white when the chunk is missing; false when the chunk is cut short.
bool GetBkgdColorRgb(const std::uint8_t* data, std::size_t size, std::int32_t& color);
bool GetBkgdColorGray(const std::uint8_t* data, std::size_t size, std::int32_t& color);

// ---- Loading --------------------------------------------------------------------------------

// Loads an image file of the given type ("jpeg", "gif", "bmp", "png", "tiff") as the picture of
// an image node. `width` and `height` receive its size in pixels; `transparentColor` comes in
// as the node's colour and leaves as the picture's (-1 none). `screenBits` is the colour depth
// the picture is prepared for (16-bit screens merge near colours into the key). Null when the
// file cannot be loaded; `status` (optional) then says why. Only a BMP shows a message of its
// own (30011); callers report the rest.
PicturePtr LoadImageAsPicture(const std::string& path, std::string_view type, int* width,
                              int* height, std::int32_t* transparentColor, int screenBits = 32,
                              CodecStatus* status = nullptr);

// ---- Writing --------------------------------------------------------------------------------

// Writes `bitmap` placed at the top left of a width x height image (parts outside it
// transparent black), flipped vertically when `flip` is set, as an image file of `type` with
// the JPEG quality given (1..100). PNG, TIFF and BMP keep an alpha channel when some pixel
// needs one (BMP then has 32 bits, else 24). The file is written whole or not at all. Message
// 30001 when the memory for the image cannot be had; false without a message for an unknown
// type or a file that cannot be written (`status` then says why: DiskFull for a full disk).
bool SaveBitmapToImageFile(const Raster& bitmap, int width, int height, const std::string& path,
                           std::string_view type, int quality, bool flip, CodecStatus* status = nullptr);
bool SaveBitmapToImageFile(const ImageSurface& bitmap, int width, int height,
                           const std::string& path, std::string_view type, int quality, bool flip,
                           CodecStatus* status = nullptr);

// As above, with alpha 0 wherever a pixel's colour equals `transparentColor` exactly and 255
// elsewhere, at quality 100; PNG, TIFF and BMP (32 bits) always carry the alpha channel, GIF
// marks those pixels with its transparent index. Every failure: message 30001 and false, except
// a full disk: message 30950 (the path first).
bool SaveBitmapToTransparentImageFile(const Raster& bitmap, int width, int height,
                                      std::int32_t transparentColor, const std::string& path,
                                      std::string_view type);
bool SaveBitmapToTransparentImageFile(const ImageSurface& bitmap, int width, int height,
                                      std::int32_t transparentColor, const std::string& path,
                                      std::string_view type);

// Saves the clipboard's bitmap as an image file at quality 100. `clipboardHasBitmap` says
// whether the clipboard offers a bitmap at all (false: result false, no message); `bitmap` is
// what could be taken from it (null: message 30027 with "クリップボードからの取得エラー\n").
// A failed write shows 30027 with "セーブエラー\n".
bool SaveClipboardImageToFile(bool clipboardHasBitmap, const Raster* bitmap,
                              const std::string& path, std::string_view type,
                              MessageOwner owner = nullptr);

// A new picture of `picture` resampled to width x height and stored as a BMP (`toBmp`, nearest
// neighbour so a transparent colour keeps its exact pixels) or a JPEG of quality 100
// (bilinear). Null after message 30001 on failure; the old picture is never touched, the
// caller swaps the new one in.
PicturePtr ReencodePicture(int width, int height, const PicturePtr& picture, bool toBmp);

// Tints every pixel that is not pure white: each channel c with a tint value v (0..255) that is
// not 0 becomes 255 x (c / 255) ^ (0.6 ^ (v / 100)), truncated; larger values lighten more.
// Alpha is left as it is.
void ApplyChannelGamma(Raster& bitmap, int red, int green, int blue);
// The same on an image surface (opaque pixels; partly transparent ones are tinted on their
// straight colour).
void ApplyChannelGamma(ImageSurface& bitmap, int red, int green, int blue);

}  // namespace tessaro
