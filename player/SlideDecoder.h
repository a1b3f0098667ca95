#pragma once
// The slides of a portable show are JPEG images of the pages at 100 %. The player decodes one
// when it is shown, straight at a reduced size where the screen needs fewer pixels than the
// picture has (libjpeg-turbo scales in its inverse DCT, which costs a fraction of a full
// decode), and into the pixel layout of an RGB24 image surface, so nothing is copied again.
#include <cstdint>
#include <span>

#include "platform/ImageSurface.h"

namespace tessaro::player {

enum class SlideDecodeStatus {
    Ok,
    NotJpeg,   // no JPEG header, or a kind of JPEG we do not show (CMYK)
    Damaged,   // the data break off or contradict themselves
    TooLarge,  // more pixels declared than any slide may have
    NoMemory,
};

// No slide declares more pixels than this (the picture services' cap).
inline constexpr std::uint64_t kMaxSlidePixels = std::uint64_t{1} << 26;

// The picture's size from its header, without decoding it.
SlideDecodeStatus ProbeSlide(std::span<const std::uint8_t> jpeg, int& width, int& height);

// Decodes the picture at the smallest of the sizes 1/8, 2/8, ... 8/8 of its own that is at
// least minWidth x minHeight (its full size when none of the smaller ones is), into `out`
// (RGB24). `out` is only set on success.
SlideDecodeStatus DecodeSlide(std::span<const std::uint8_t> jpeg, int minWidth, int minHeight, ImageSurface& out);

}  // namespace tessaro::player
