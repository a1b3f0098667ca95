/*
 * Moves text in and out of the fixed char arrays of a table cell and builds the default cell. The
 * setters keep a NUL within each array, while the getters also cope with a full one.
 */
#include "app/TableRecord.h"

#include <cstring>

#include "platform/ShiftJis.h"

namespace tessaro {
namespace {

template <std::size_t N>
std::string FieldString(const std::array<char, N>& field) {
    const void* nul = std::memchr(field.data(), '\0', N);
    const std::size_t len = nul ? static_cast<const char*>(nul) - field.data() : N;
    return std::string(field.data(), len);
}

}  // namespace

std::string TableCell::TextString() const { return FieldString(Text); }

void TableCell::SetText(std::string_view text) {
    // `text` must not point into this cell's own Text, which is wiped before the copy.
    const std::string_view cut = sjis::CutBytes(text, Text.size() - 1);
    // Clearing the whole array matters because operator== also compares the bytes after the NUL.
    Text.fill('\0');
    std::memcpy(Text.data(), cut.data(), cut.size());
}

std::string TableCell::FontNameString() const { return FieldString(FontName); }

void TableCell::SetFontName(std::string_view name) {
    if (name.size() >= FontName.size()) name = kDefaultFontName;
    FontName.fill('\0');
    std::memcpy(FontName.data(), name.data(), name.size());
}

TableCell MakeDefaultTableCell() {
    // Fields not set below, such as the line styles and Text, stay zero.
    TableCell c;
    c.BackColor = 0xFFFFFF;
    c.DiagonalColor = -1;
    c.RightColor = 0;
    c.BottomColor = 0;
    c.DiagonalWidth = 1;
    c.RightWidth = 1;
    c.BottomWidth = 1;
    c.Margins = {5, 5, 5, 5};
    c.AlignH = 1;
    c.AlignV = 1;
    c.LineSpacing = 5;
    c.TextColor = 0;
    c.SetFontName(kDefaultFontName);
    c.FontSize = 12;
    c.Bold = 0;
    return c;
}

}  // namespace tessaro
