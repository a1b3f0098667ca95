/*
 * Builds PropertyRow values from record values: each builder sets the row's kind and the fields
 * that kind needs, moving its arguments in. Utf8 is the crossing for CP932 text, so names, labels
 * and options given to the builders should already be UTF-8. Nothing here keeps state or runs a
 * callback; apply is only stored for a later commit, and a read-only row gets none.
 */
#include "properties/RowHelpers.h"

#include <cstdio>

#include "platform/ShiftJis.h"

namespace tessaro::rows {

std::string Utf8(std::string_view cp932) { return sjis::ToUtf8(cp932); }

// The format needs exactly two int conversions, minimum first: "(%d～%dピクセル)" with 0 and 100 gives
// "(0～100ピクセル)".
std::string RangeText(std::string_view format, int min, int max) {
    std::string f(format);
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, f.c_str(), min, max);
    return buffer;
}

PropertyRow ReadOnly(std::string name, std::string label, std::string text, std::string description) {
    PropertyRow r;
    r.name = std::move(name);
    r.label = std::move(label);
    r.kind = PropertyKind::ReadOnlyText;
    r.text = std::move(text);
    r.description = std::move(description);
    return r;
}

// The value is not held to min..max here; the bounds only describe the offered range. Limiting a
// committed number is the job of apply, which may use other bounds.
PropertyRow Number(std::string name, std::string label, std::int64_t value, int min, int max, std::string description,
                   RowApply apply) {
    PropertyRow r;
    r.name = std::move(name);
    r.label = std::move(label);
    r.kind = PropertyKind::Number;
    r.number = value;
    r.min = min;
    r.max = max;
    r.description = std::move(description);
    r.apply = std::move(apply);
    return r;
}

PropertyRow Check(std::string name, std::string label, std::int32_t value, std::string description, RowApply apply) {
    PropertyRow r;
    r.name = std::move(name);
    r.label = std::move(label);
    r.kind = PropertyKind::Check;
    // Records hold -1 for on, so every non-zero value is shown as 1; CheckValue turns it back into
    // -1 on commit.
    r.number = value != 0 ? 1 : 0;
    r.description = std::move(description);
    r.apply = std::move(apply);
    return r;
}

PropertyRow Color(std::string name, std::string label, std::int32_t value, std::string automaticLabel,
                  std::string description, RowApply apply) {
    PropertyRow r;
    r.name = std::move(name);
    r.label = std::move(label);
    r.kind = PropertyKind::Color;
    r.number = value;
    r.automaticLabel = std::move(automaticLabel);
    r.description = std::move(description);
    r.apply = std::move(apply);
    return r;
}

PropertyRow TextChoice(std::string name, std::string label, std::string value, std::vector<std::string> options,
                       std::string description, RowApply apply) {
    PropertyRow r;
    r.name = std::move(name);
    r.label = std::move(label);
    r.kind = PropertyKind::TextChoice;
    r.text = std::move(value);
    r.options = std::move(options);
    // Exact comparison finds the position: "右" in 左, 中央, 右 gives 2. A value not in the list keeps
    // its text and leaves the index at its default.
    for (std::size_t i = 0; i < r.options.size(); ++i)
        if (r.options[i] == r.text) r.index = static_cast<int>(i);
    r.description = std::move(description);
    r.apply = std::move(apply);
    return r;
}

PropertyRow ImageChoice(std::string name, std::string label, int index, std::vector<std::string> options,
                        PropertyImageList images, std::string description, RowApply apply) {
    PropertyRow r;
    r.name = std::move(name);
    r.label = std::move(label);
    r.kind = PropertyKind::ImageChoice;
    r.options = std::move(options);
    // The empty list is handled apart because std::clamp needs its lower bound not above the
    // upper, here 0 and -1. Otherwise index 7 of three options becomes 2.
    r.index = r.options.empty() ? -1 : std::clamp(index, 0, static_cast<int>(r.options.size()) - 1);
    if (r.index >= 0) r.text = r.options[static_cast<std::size_t>(r.index)];
    r.images = images;
    r.description = std::move(description);
    r.apply = std::move(apply);
    return r;
}

}  // namespace tessaro::rows
