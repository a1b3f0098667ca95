// Feeds arbitrary bytes to the document stream reader. Whatever it accepts must survive being
// written and read again unchanged: a document the reader lets in is one the program can keep.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "app/DocumentStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The arrays are large; one document serves every input, as one serves the whole program.
    static auto doc = std::make_unique<tessaro::DocumentData>();
    static auto again = std::make_unique<tessaro::DocumentData>();

    if (!tessaro::ReadDocumentData(std::span<const std::uint8_t>(data, size), *doc)) return 0;

    std::vector<std::uint8_t> first;
    if (!tessaro::WriteDocumentData(*doc, first)) std::abort();
    if (!tessaro::ReadDocumentData(first, *again)) std::abort();
    std::vector<std::uint8_t> second;
    if (!tessaro::WriteDocumentData(*again, second)) std::abort();
    if (first != second) std::abort();
    return 0;
}
