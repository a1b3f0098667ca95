// The document file reader over arbitrary bytes: the cabinet's header, its directory, the
// blocks inflated as the stream inside is read and checked, as an open reads them. Every input
// must end in a result, never a crash, a hang or memory beyond the member cap; whatever opens
// must save again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "app/DocumentFile.h"
#include "app/DocumentStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The arrays are large; one document serves every input, as one serves the whole program.
    static auto doc = std::make_unique<tessaro::DocumentData>();
    tessaro::DocumentFileOptions options;
    options.MaxStreamBytes = 1u << 24;  // a lower cap keeps every run inside the fuzzer's memory
    int last = -1;
    options.Progress = [&](int percent) {
        if (percent <= last || percent > 100) std::abort();  // progress only rises
        last = percent;
    };
    const tessaro::OpenDocumentResult r =
        tessaro::OpenDocumentBytes(std::span<const std::uint8_t>(data, size), "fuzz.tqn", *doc, nullptr, options);
    if (!r.ok) return 0;
    std::vector<std::uint8_t> stream;
    if (!tessaro::WriteDocumentData(*doc, stream)) std::abort();
    return 0;
}
