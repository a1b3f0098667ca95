// Feeds arbitrary bytes to the plus-object body reader, as the text of a .plus file (the
// count from characters 4..6, the body after them) and with the count taken from the input's
// first byte. Every definition it appends must be one the document can keep: at most 240
// points on the grid, at most 30 blocks, fill indices 0..7, a terminated name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "app/DocumentData.h"
#include "editors/PlusBlocks.h"
#include "editors/PlusObjectFile.h"
#include "platform/Messages.h"

namespace {

// Answers the adjustment question both ways, by the input.
class Answers : public tessaro::MessageSink {
public:
    bool yes = true;
    int Show(tessaro::MessageOwner, const std::string&, const std::string&, unsigned) override {
        return yes ? tessaro::IDYES : tessaro::IDNO;
    }
};

void Check(const tessaro::DocumentData& doc, int before) {
    using namespace tessaro;
    const int count = doc.DocumentHeader.PlusObjectCount;
    if (count < before || count > before + 1) std::abort();
    if (count == before) return;
    const PlusObjectDef& d = doc.PlusObjectDefArray[static_cast<std::size_t>(count - 1)];
    if (d.PointCount < 0 || d.PointCount > kPlusObjectMaxPoints) std::abort();
    for (int i = 0; i < d.PointCount; ++i) {
        const Point p = d.Points[static_cast<std::size_t>(i)];
        if (p.x < 0 || p.x > 999 || p.y < 0 || p.y > 999) std::abort();
    }
    if (CountBlocks(std::span<const Point>(d.Points.data(), static_cast<std::size_t>(d.PointCount))) > kPlusObjectMaxBlocks)
        std::abort();
    for (auto f : d.BlockFill)
        if (f < 0 || f > 7) std::abort();
    if (d.NameString().size() >= d.Name.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessaro;
    static auto doc = std::make_unique<DocumentData>();
    static Answers answers;
    SetMessageSink(&answers);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    answers.yes = size > 0 && (data[0] & 1);

    doc->DocumentHeader.PlusObjectCount = 0;
    if (text.substr(0, 4) == "PLUS") {
        const std::string_view body = text.size() > 7 ? text.substr(7) : std::string_view();
        AddPlusObjectFromText(*doc, nullptr, text.substr(0, 20), ReadBodyNumber(text, 4, 3), body);
        Check(*doc, 0);
    }
    doc->DocumentHeader.PlusObjectCount = 99;
    const int n = size > 0 ? static_cast<int>(data[0]) - 8 : 0;
    AddPlusObjectFromText(*doc, nullptr, "fuzz", n, size > 1 ? text.substr(1) : std::string_view());
    Check(*doc, 99);
    // The library is full: nothing more is taken.
    doc->DocumentHeader.PlusObjectCount = 100;
    if (AddPlusObjectFromText(*doc, nullptr, "full", 3, "000000000000000000") != 0) std::abort();
    return 0;
}
