// Feeds arbitrary bytes to the replacement dictionary reader, then adds, modifies and deletes
// pairs taken from the input. What the reader accepts must come back from a rewrite: the pairs
// it read are read again first, in order, and the lines after the 500th are kept byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ShiftJis.h"
#include "search/ReplaceDictionary.h"
#include "search/SearchText.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckRewrite(const tessaro::DictionaryContent& c) {
    Check(c.pairs.size() <= static_cast<std::size_t>(tessaro::kDictionaryLineLimit));
    const std::string bytes = tessaro::SerializeDictionary(c);
    Check(bytes.size() >= c.tail.size() && bytes.compare(bytes.size() - c.tail.size(), c.tail.size(), c.tail) == 0);
    const tessaro::DictionaryContent again = tessaro::ParseDictionary(bytes);
    Check(again.pairs.size() >= c.pairs.size());
    for (std::size_t i = 0; i < c.pairs.size(); ++i) Check(again.pairs[i] == c.pairs[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tessaro::DictionaryContent c = tessaro::ParseDictionary(bytes);
    CheckRewrite(c);
    if (c.pairs.empty()) return 0;

    // A pair of the input added again is a duplicate (or finds the dictionary full) and changes
    // nothing.
    const tessaro::PhrasePair first = c.pairs.front();
    const auto before = c.pairs;
    Check(tessaro::InsertPair(c, first) == (tessaro::DictionaryHasRoom(c) ? tessaro::PairWriteOutcome::Duplicate
                                                                          : tessaro::PairWriteOutcome::Full));
    Check(c.pairs == before);

    // Modifying the first pair into a new one keeps the count and puts it where the rule says.
    const tessaro::PhrasePair changed{first.before + "\x81\x40" + first.after, first.after};
    // Only a pair that can be one line is ever written (the pair entry refuses the others).
    if (tessaro::UnstorablePairByte(changed) < 0 &&
        tessaro::InsertPair(c, changed, &first) == tessaro::PairWriteOutcome::Written) {
        const std::size_t at = tessaro::PairInsertPosition(c.pairs, changed.before);
        Check(at < c.pairs.size() && c.pairs[at] == changed);
        CheckRewrite(c);
    }
    tessaro::RemovePair(c, changed);
    for (const auto& p : c.pairs) Check(!(p == changed));
    CheckRewrite(c);

    // Phrases of the input searched in each other never match off a character start.
    for (std::size_t i = 0; i + 1 < c.pairs.size() && i < 8; ++i) {
        const std::string& text = c.pairs[i].after;
        const std::size_t at = tessaro::FindPhrase(text, c.pairs[i + 1].before);
        if (at == std::string::npos) continue;
        std::size_t start = 0;
        while (start < at) start = tessaro::sjis::NextChar(text, start);
        Check(start == at);
    }
    return 0;
}
