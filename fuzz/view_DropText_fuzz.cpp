// Texts other programs drop on the canvas: a uri-list, a link, plain text. Every input must end
// in a result; no parse may read outside the text, and every path taken from a list must be
// absolute and free of NUL bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "view/clipboard/DropText.h"
#include "view/clipboard/Drops.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> files, urls;
    tessaro::ParseUriList(text, files, urls);
    for (const std::string& f : files)
        if (f.empty() || f[0] != '/' || f.find('\0') != std::string::npos) std::abort();
    std::string address = text;
    const std::string type = tessaro::ImageTypeOfUrl(address);
    if (!type.empty() && address.size() > text.size()) std::abort();
    (void)tessaro::PercentDecode(text);
    (void)tessaro::Utf8ToShiftJis(text);
    (void)tessaro::LooksLikeUtf8(text);
    return 0;
}
