/*
 * Counts the bytes a text takes once its line breaks are CR LF and its characters are code page
 * 932, and formats that count for display.
 */
#include "editors/TextDialogModel.h"

#include "app/Utility.h"
#include "platform/ShiftJis.h"

namespace tessaro::editors {
namespace {

// "\r\n" and lone "\n" become "\r\n".
std::string WithCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // Dropped here because the "\n" that follows writes its own "\r"; a lone "\r" is kept.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n') out += '\r';
        out += text[i];
    }
    return out;
}

}  // namespace

std::size_t StoredTextBytes(std::string_view utf8) { return sjis::FromUtf8Lossy(WithCrLf(utf8)).size(); }

std::string TextByteCountLabel(std::size_t bytes) {
    return "(" + AddThousandsSeparators(std::to_string(bytes)) + ")";
}

}  // namespace tessaro::editors
