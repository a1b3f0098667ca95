#pragma once
// The text dialog's byte count: the text as the document stores it (code page 932, line breaks
// as CR LF), counted in bytes and shown as "(1,234)".
#include <cstddef>
#include <string>
#include <string_view>

namespace tessaro::editors {

// The bytes `utf8` (as an edit box gives it, line breaks "\n" or "\r\n") takes in the document.
// Characters code page 932 cannot hold count as the one byte they would be replaced by.
std::size_t StoredTextBytes(std::string_view utf8);
// "(" count with thousands separators ")".
std::string TextByteCountLabel(std::size_t bytes);
// (The box's text goes to and from the document through the in-place editor's conversions,
// StoredTextToEditor and EditorTextToStored of view/InPlaceTextEditor.h.)

}  // namespace tessaro::editors
