#pragma once
// Small pieces every row builder repeats: the row kinds with their usual set-up, the range
// texts of the descriptions, clamping of committed values and the CP932 / UTF-8 crossing.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "properties/PropertyModel.h"
#include "properties/PropertyRow.h"

namespace tessaro::rows {

// CP932 of the records and name tables -> UTF-8 of the rows, and back (nothing for text the
// records cannot hold).
std::string Utf8(std::string_view cp932);

// "(%d～%dピクセル)" and the like: the format filled with the two bounds.
std::string RangeText(std::string_view format, int min, int max);
inline std::string PixelRange(int min, int max) { return RangeText("(%d～%dピクセル)", min, max); }

// The committed number kept within min..max (saturating, whatever was typed).
inline int Clamp(std::int64_t v, int min, int max) {
    return static_cast<int>(std::clamp<std::int64_t>(v, min, max));
}
// A check item stores -1 for on and 0 for off.
inline std::int32_t CheckValue(const PropertyInput& in) { return in.number != 0 ? -1 : 0; }
// The committed colour (-1 the automatic choice) as a record stores it.
inline std::int32_t ColorValue(const PropertyInput& in) { return static_cast<std::int32_t>(in.number); }
// The option chosen in an image choice, 0 when none is, kept within 0..max.
inline int ChoiceIndex(const PropertyInput& in, int max) { return std::clamp(in.index, 0, max); }

// The option names of a name table (CP932) in UTF-8.
template <class Table>
std::vector<std::string> Options(const Table& names) {
    std::vector<std::string> out;
    out.reserve(names.size());
    for (std::string_view n : names) out.push_back(Utf8(n));
    return out;
}

PropertyRow ReadOnly(std::string name, std::string label, std::string text, std::string description = {});
PropertyRow Number(std::string name, std::string label, std::int64_t value, int min, int max, std::string description,
                   RowApply apply);
PropertyRow Check(std::string name, std::string label, std::int32_t value, std::string description, RowApply apply);
// `automaticLabel` empty: no automatic (-1) choice.
PropertyRow Color(std::string name, std::string label, std::int32_t value, std::string automaticLabel,
                  std::string description, RowApply apply);
PropertyRow TextChoice(std::string name, std::string label, std::string value, std::vector<std::string> options,
                       std::string description, RowApply apply);
PropertyRow ImageChoice(std::string name, std::string label, int index, std::vector<std::string> options,
                        PropertyImageList images, std::string description, RowApply apply);

}  // namespace tessaro::rows
