#pragma once
// How many bytes a page section (DocumentStream.h: what the page clipboard file carries) takes,
// from its counts and lengths alone, without decoding a record. A page clipboard file holds one
// section and nothing after it: a file whose section ends before the file does is not one.
#include <cstdint>
#include <optional>
#include <span>

namespace tessaro {

// Where the page section at the front of `bytes` ends; nothing when its counts and lengths
// lead past the end of `bytes`.
std::optional<std::uint64_t> PageSectionExtent(std::span<const std::uint8_t> bytes);

}  // namespace tessaro
