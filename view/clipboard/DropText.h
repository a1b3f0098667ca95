#pragma once
// Texts and addresses that arrive from other programs (drops, the desktop clipboard): image
// addresses recognised by their ending or found inside another address, percent-decoding, and
// the conversion of the desktop's UTF-8 into the CP932 the document keeps.
#include <string>
#include <string_view>

namespace tessaro {

// Decodes %XX escapes (upper- or lower-case hex digits) into bytes. When the decoded bytes
// are UTF-8 holding characters beyond ASCII they are converted to CP932 (Utf8ToShiftJis);
// other bytes are kept as they are (an address written in CP932). A "%" without two hex
// digits after it makes the whole result empty.
std::string PercentDecode(std::string_view text);

// The image type an address names by its ending (compared upper-cased): ".JPEG"/".JPG" ->
// "JPEG", ".TIFF"/".TIF" -> "TIFF", ".GIF", ".BMP", ".PNG". Otherwise the address is searched
// for an image address embedded in it (FindEmbeddedImageUrl with "JPEG", "JPG", "GIF", "BMP",
// "PNG", "TIFF", "TIF" in this order); the first found replaces `address`. Empty when none.
// A PDF is not an image: ".PDF" names no type.
std::string ImageTypeOfUrl(std::string& address);

// The last "http://" or "https://" address (any case) that runs up to and including the first
// "." + type of the address; percent-encoded candidates are decoded once and searched again.
// Empty when there is none.
std::string FindEmbeddedImageUrl(std::string_view address, std::string_view type);

// True when the text holds a well-formed UTF-8 multi-byte sequence.
bool LooksLikeUtf8(std::string_view text);

// UTF-8 -> CP932: a leading byte-order mark is dropped, a character CP932 cannot hold and a
// malformed sequence each become a space.
std::string Utf8ToShiftJis(std::string_view utf8);

// True when the bytes start with "<": a web page delivered in place of the image asked for.
bool IsMarkup(std::string_view bytes);

}  // namespace tessaro
