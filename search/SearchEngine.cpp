/*
 * Decides which object texts hold a phrase and, for replacements, rewrites the stored texts. An
 * operation builds a DocumentMatcher, which marks the objects in scope, and calls Run; Run asks
 * Holds about each marked text and hands hits to a callback that lists, counts or replaces.
 * Matching works on prepared copies while replacing works on the stored text, so a callback that
 * alters a text must call TextChanged before the next pass.
 */
#include "search/SearchEngine.h"

#include "search/SearchText.h"

namespace tessaro {

namespace {

// The multiplication wraps at 32 bits and the top 11 are kept, giving 0..2047. "ab" is 0x6162 and
// gives 1202: word 18, bit 50 of a BytePairSet. Different pairs may share a bit, which costs only
// a needless search.
inline unsigned BytePairBit(unsigned char a, unsigned char b) {
    return (((static_cast<std::uint32_t>(a) << 8) | b) * 2654435761u) >> 21;  // 11 bits
}

}  // namespace

DocumentMatcher::DocumentMatcher(DocumentData& doc, MatchOptions options, bool manyPasses)
    : doc_(doc), options_(options), keep_(manyPasses) {
    const int n = doc_.ObjectsInUse();
    // Sized before the loop below because TextChanged ignores an index past its end. The size also
    // fixes the range of all later passes.
    inScope_.assign(static_cast<std::size_t>(n), 0);
    if (keep_) {
        normalised_.resize(static_cast<std::size_t>(n));
        bytePairs_.resize(static_cast<std::size_t>(n));
    }
    for (int i = 0; i < n; ++i) TextChanged(i);
}

void DocumentMatcher::TextChanged(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= inScope_.size()) return;
    const auto i = static_cast<std::size_t>(index);
    const ObjectRecord& r = doc_.ObjectArray[i];
    const bool inScope = r.HasText() &&
                         (options_.scope != kScopeCurrentPage || r.Page == doc_.DocumentHeader.CurrentPage);
    inScope_[i] = inScope ? 1 : 0;
    // Without kept copies only the scope flag needs refreshing; Holds prepares the text when it
    // gets there.
    if (!keep_) return;
    std::string& t = normalised_[i];
    if (!inScope) {
        t.clear();
        return;
    }
    PrepareSearchText(r.Text, options_.matchCase, t);
    BytePairSet& set = bytePairs_[i];
    // The set is rebuilt from nothing, or pairs of the earlier text would stay and weaken the
    // filter.
    set.fill(0);
    const auto* b = reinterpret_cast<const unsigned char*>(t.data());
    // Written as k + 1 < size because size - 1 would wrap round for an empty text.
    for (std::size_t k = 0; k + 1 < t.size(); ++k) {
        const unsigned bit = BytePairBit(b[k], b[k + 1]);
        set[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    }
}

int DocumentMatcher::ObjectsInScope() const {
    int n = 0;
    for (const auto in : inScope_) n += in;
    return n;
}

bool DocumentMatcher::Holds(std::size_t index, std::string_view phrase, const std::vector<unsigned>& pairBits) {
    if (!keep_) {
        PrepareSearchText(doc_.ObjectArray[index].Text, options_.matchCase, scratch_);
        return FindPhrase(scratch_, phrase) != std::string_view::npos;
    }
    const BytePairSet& set = bytePairs_[index];
    // A missing bit proves the phrase absent; all bits present proves nothing, so FindPhrase still
    // decides. A phrase under two bytes has no pairs and goes straight to it.
    for (const unsigned bit : pairBits)
        if (!(set[bit >> 6] & (std::uint64_t{1} << (bit & 63)))) return false;
    return FindPhrase(normalised_[index], phrase) != std::string_view::npos;
}

DocumentMatcher::PassCounts DocumentMatcher::Run(std::string_view phraseCp932,
                                                 const std::function<bool(int)>& onHit) {
    PassCounts counts;
    // An empty phrase yields no pairs and is found at position 0, so it hits each text in scope.
    const std::string phrase = ApplyCaseRule(phraseCp932, options_.matchCase);
    // The byte pairs of the phrase (a few of them are enough to turn most texts away).
    std::vector<unsigned> pairBits;
    for (std::size_t k = 0; k + 1 < phrase.size() && pairBits.size() < 8; ++k)
        pairBits.push_back(BytePairBit(static_cast<unsigned char>(phrase[k]), static_cast<unsigned char>(phrase[k + 1])));
    const int n = static_cast<int>(inScope_.size());
    for (int i = 0; i < n; ++i) {
        const auto idx = static_cast<std::size_t>(i);
        if (!inScope_[idx]) continue;
        ++counts.searched;
        if (!Holds(idx, phrase, pairBits)) continue;
    ++counts.hits;
        const bool go_on = onHit(i);
        // Tested after onHit, so the 1,000th hit is still acted on. The flag is set even if no
        // further text would have hit.
        if (counts.hits >= kSearchHitLimit) {
            counts.limitReached = true;
            break;
        }
        if (!go_on) break;
    }
    return counts;
}

SearchResult SearchDocument(DocumentData& doc, std::string_view phraseCp932, MatchOptions options) {
    SearchResult result;
    DocumentMatcher matcher(doc, options);
    const auto counts = matcher.Run(phraseCp932, [&](int i) {
        result.hitObjects.push_back(i);
        return true;
    });
    result.searched = counts.searched;
    result.hits = counts.hits;
    result.limitReached = counts.limitReached;
    return result;
}

// Hits are objects, not occurrences: a text holding the phrase three times adds one, and
// replacements stays 0.
ReplaceResult CountHits(DocumentData& doc, std::string_view phraseCp932, MatchOptions options) {
    DocumentMatcher matcher(doc, options);
    const auto counts = matcher.Run(phraseCp932, [](int) { return true; });
    ReplaceResult r;
    r.searched = counts.searched;
    r.hits = counts.hits;
    r.limitReached = counts.limitReached;
    r.passes = 1;
    return r;
}

namespace {

// One replacing pass of `matcher`, added to `total`.
void ReplacePass(DocumentMatcher& matcher, std::string_view from, std::string_view to, ReplaceResult& total) {
    DocumentData& doc = matcher.Document();
    std::string work;
    const auto counts = matcher.Run(from, [&](int i) {
        ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(i)];
        work = r.Text;
        // Works on a copy of the stored text and may find nothing: "a b" is a hit for "ab" through
        // its prepared form, yet n is 0 and the record stays untouched.
        const std::size_t n = ReplaceAllOccurrences(work, from, to);
        if (n > 0) {
            total.replacements += static_cast<std::int64_t>(n);
            // An emptied text becomes no text rather than staying as it was.
            r.Text = std::move(work);
            if (r.Text.empty()) r.Text.shrink_to_fit();
            // Run has already passed index i, so refreshing it here is harmless to the current
            // pass and lets the next pair see the new text.
            matcher.TextChanged(i);
        }
        return true;
    });
    total.searched += counts.searched;
    total.hits += counts.hits;
    total.limitReached = total.limitReached || counts.limitReached;
    ++total.passes;
}

}  // namespace

ReplaceResult ReplaceInDocument(DocumentData& doc, std::string_view fromCp932, std::string_view toCp932,
                                MatchOptions options) {
    ReplaceResult total;
    DocumentMatcher matcher(doc, options);
    ReplacePass(matcher, fromCp932, toCp932, total);
    return total;
}

ReplaceResult ApplyDictionary(DocumentData& doc, const std::vector<PhrasePair>& pairs, bool reverse,
                              MatchOptions options) {
    ReplaceResult total;
    // One matcher serves all pairs, so unchanged texts are prepared once.
    DocumentMatcher matcher(doc, options, /*manyPasses=*/true);
    // With pairs a→b and b→c, "a" ends as "c". Reverse swaps the sides but keeps the order, so "c"
    // then ends as "b".
    for (const PhrasePair& p : pairs) {
        const std::string& from = reverse ? p.after : p.before;
        const std::string& to = reverse ? p.before : p.after;
        if (from.empty()) continue;
        ReplacePass(matcher, from, to, total);
    }
    return total;
}

}  // namespace tessaro
