#pragma once
// The match pass over the document's object texts and the three operations built on it:
// listing the hits of a phrase, replacing a phrase, and applying the pairs of a replacement
// dictionary one after the other.
//
// Texts searched are the ObjectRecord texts of records 0 .. ObjectCount - 1, nodes and arcs
// alike, in array order (table cells and links are not searched). A text hits when the
// phrase, taken through the case rule, occurs in the text with its blanks, full-width blanks,
// CR, LF and TAB taken out and through the same case rule. A replacement, though, changes only
// exact occurrences in the stored text, so a hit that came from the normalisation or the case
// rule alone is counted and left as it is.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/DocumentData.h"

namespace tessaro {

// A pass ends at its 1,000th hit, after acting on it.
inline constexpr int kSearchHitLimit = 1000;

// 0 all pages, 1 the current page.
inline constexpr int kScopeAllPages = 0;
inline constexpr int kScopeCurrentPage = 1;

struct MatchOptions {
    int scope = kScopeAllPages;
    bool matchCase = false;
};

// The texts of one command, normalised once and kept while the command runs its passes (a
// dictionary replace runs one pass per pair). Only a text a replacement changed is
// normalised again.
class DocumentMatcher {
public:
    // `manyPasses`: the prepared texts are kept for further passes; a single pass prepares
    // each text as it comes and keeps nothing.
    DocumentMatcher(DocumentData& doc, MatchOptions options, bool manyPasses = false);

    // One pass with `phraseCp932` (taken through the case rule here). `onHit` gets the object
    // index and returns false to end the pass. Counts the objects with text examined and the
    // hits; ends by itself at kSearchHitLimit hits.
    struct PassCounts {
        int searched = 0;
        int hits = 0;
        bool limitReached = false;
    };
    PassCounts Run(std::string_view phraseCp932, const std::function<bool(int index)>& onHit);

    // Objects in scope with text.
    int ObjectsInScope() const;

    // The stored text of an object changed: its normalised copy is made again.
    void TextChanged(int index);

    DocumentData& Document() { return doc_; }

private:
    bool Holds(std::size_t index, std::string_view phrase, const std::vector<unsigned>& pairBits);

    DocumentData& doc_;
    MatchOptions options_;
    bool keep_;
    std::string scratch_;
    // Per object in array order: in scope with text, and its normalised, case-ruled text.
    std::vector<std::uint8_t> inScope_;
    std::vector<std::string> normalised_;
    // Per object, the pairs of adjacent bytes of that text, hashed into 2,048 bits: a phrase
    // with a pair the text lacks cannot occur in it, which spares most of a pass's searches.
    using BytePairSet = std::array<std::uint64_t, 32>;
    std::vector<BytePairSet> bytePairs_;
};

// ---- the operations ---------------------------------------------------------------------------

struct SearchResult {
    int searched = 0;
    int hits = 0;
    bool limitReached = false;
    std::vector<int> hitObjects;  // object indices, array order
};

// Lists the objects whose text holds the phrase (at most kSearchHitLimit).
SearchResult SearchDocument(DocumentData& doc, std::string_view phraseCp932, MatchOptions options);

struct ReplaceResult {
    int searched = 0;            // objects with text examined (summed over the passes)
    int hits = 0;                // objects hit (summed over the passes)
    std::int64_t replacements = 0;
    bool limitReached = false;   // some pass ended at kSearchHitLimit hits
    int passes = 0;              // passes run (a dictionary replace: pairs applied)
};

// Counts the hits of a phrase without changing anything.
ReplaceResult CountHits(DocumentData& doc, std::string_view phraseCp932, MatchOptions options);

// Replaces every exact occurrence of `fromCp932` by `toCp932` in the texts hit by `fromCp932`.
// A text the replacement empties loses its text altogether.
ReplaceResult ReplaceInDocument(DocumentData& doc, std::string_view fromCp932, std::string_view toCp932,
                                MatchOptions options);

// A before and an after phrase of a replacement dictionary (CP932 bytes).
struct PhrasePair {
    std::string before;
    std::string after;
    friend bool operator==(const PhrasePair&, const PhrasePair&) = default;
};

// Applies the pairs in order, each to the texts as the earlier pairs left them; `reverse`
// replaces each after phrase by its before phrase. Each pair has a hit limit of its own. A
// pair whose phrase to search for is empty is skipped (it would hit every text and replace
// nothing).
ReplaceResult ApplyDictionary(DocumentData& doc, const std::vector<PhrasePair>& pairs, bool reverse,
                              MatchOptions options);

}  // namespace tessaro
