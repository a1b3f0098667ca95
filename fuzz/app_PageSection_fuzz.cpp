// Feeds arbitrary bytes to the reader of one page's records (the page clipboard file) and to the
// measure of how far such a section reaches. Whatever the reader accepts must go into a document
// and come out again unchanged: a page the reader lets in is one the editor can paste, keep and
// copy again; and the measure must find that it lies inside the input, and that a section as
// the editor writes it fills its file exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "app/DocumentStream.h"
#include "app/PageSectionExtent.h"

namespace {

// The section's records as the only page of `doc`.
void Place(tessaro::PageSection& section, tessaro::DocumentData& doc) {
    doc.ResetToNewDocument();
    for (std::size_t i = 0; i < section.objects.size(); ++i) {
        section.objects[i].Page = 0;
        doc.ObjectArray[i] = std::move(section.objects[i]);
    }
    doc.DocumentHeader.ObjectCount = static_cast<int>(section.objects.size());
    for (std::size_t i = 0; i < section.tables.size(); ++i) {
        section.tables[i].Page = 0;
        doc.TableArray[i] = std::move(section.tables[i]);
    }
    doc.DocumentHeader.TableCount = static_cast<int>(section.tables.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto doc = std::make_unique<tessaro::DocumentData>();
    tessaro::PageSection section;
    const std::optional<std::uint64_t> extent = tessaro::PageSectionExtent(std::span<const std::uint8_t>(data, size));
    if (extent && *extent > size) std::abort();
    if (!tessaro::ReadPageSection(std::span<const std::uint8_t>(data, size), section, {})) return 0;
    if (!extent) std::abort();
    if (section.objects.size() > static_cast<std::size_t>(tessaro::kMaxObjects) ||
        section.tables.size() > static_cast<std::size_t>(tessaro::kMaxTables))
        std::abort();

    Place(section, *doc);
    std::vector<std::uint8_t> first;
    tessaro::VectorStreamSink firstSink(first);
    if (!tessaro::WritePageSection(*doc, 0, firstSink)) std::abort();
    if (tessaro::PageSectionExtent(first) != first.size()) std::abort();
    tessaro::PageSection again;
    if (!tessaro::ReadPageSection(first, again, {})) std::abort();
    Place(again, *doc);
    std::vector<std::uint8_t> second;
    tessaro::VectorStreamSink secondSink(second);
    if (!tessaro::WritePageSection(*doc, 0, secondSink)) std::abort();
    if (first != second) std::abort();
    return 0;
}
