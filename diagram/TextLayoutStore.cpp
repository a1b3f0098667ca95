/*
 * Files finished text layouts under the stamp of their text and copies them back into an object's
 * work slots on request. Keep packs a slot into an entry and Fetch unpacks one; both give the
 * entry a fresh use number from a shared tick, which Evict reads to choose what goes. The public
 * methods take the mutex themselves, while Evict runs under the lock Keep already holds. The byte
 * total must follow each insertion, replacement and removal, because it decides when eviction
 * starts.
 */
#include "diagram/TextLayoutStore.h"

#include <algorithm>

namespace tessaro {

namespace {

// What an entry costs besides its line data: the entry, its place in the vector and the map.
constexpr std::size_t kEntryOverhead = sizeof(std::uint64_t) * 16 + 96;

}  // namespace

bool TextLayoutStore::Fetch(const TextLayoutKey& key, ObjectWork& work, int target, TextLayoutKey* made) {
    if (key.stamp == 0) return false;
    std::lock_guard lock(mutex_);
    const auto it = byStamp_.find(key.stamp);
    if (it == byStamp_.end()) return false;
    // The exact layout first, then a whole one for a shown-only request.
    const Entry* found = nullptr;
    // Keep replaces an entry whose key is equal, so at most one can match here.
    for (const Entry& e : it->second)
        if (e.key == key) found = &e;
    if (found == nullptr)
        for (const Entry& e : it->second)
            if (key.ServedBy(e.key)) found = &e;
    if (found == nullptr) return false;
    // A hit counts as a use, so a layout fetched often outlives one merely stored.
    const_cast<Entry*>(found)->used = ++tick_;

    const std::size_t t = static_cast<std::size_t>(ClampTarget(target));
    auto& source = work.LineSourceLength[t];
    auto& drawn = work.LineLength[t];
    auto& widths = work.LineWidth[t];
    // The slot may still hold a longer layout, and entries omit trailing zero lines, so the arrays
    // are cleared first. For five lines whose last two are all zero, nine numbers were kept: three
    // lines are copied, the rest read zero, and the line count is still five.
    source.fill(0);
    drawn.fill(0);
    widths.fill(0);
    const std::size_t n = found->data.size() / 3;
    for (std::size_t k = 0; k < n && k < source.size(); ++k) {
        source[k] = found->data[3 * k];
        drawn[k] = found->data[3 * k + 1];
        widths[k] = found->data[3 * k + 2];
    }
    work.TextLayoutValid[t] = found->lines;
    work.TextLineHeight[t] = found->height;
    work.TextLayoutShownOnly[t] = found->shownOnly;
    if (made != nullptr) *made = found->key;
    return true;
}

void TextLayoutStore::Keep(const TextLayoutKey& key, const ObjectWork& work, int target) {
    if (key.stamp == 0) return;
    const std::size_t t = static_cast<std::size_t>(ClampTarget(target));
    // The entry is built before locking, so other threads do not wait for the copying.
    Entry e;
    e.key = key;
    e.lines = work.TextLayoutValid[t];
    e.height = work.TextLineHeight[t];
    e.shownOnly = work.TextLayoutShownOnly[t];
    // Lines after the last one holding anything read as zeros: they are not kept.
    std::size_t n = static_cast<std::size_t>(std::clamp(e.lines, 0, kMaxTextLines));
    while (n > 0 && work.LineSourceLength[t][n - 1] == 0 && work.LineLength[t][n - 1] == 0 &&
           work.LineWidth[t][n - 1] == 0)
        --n;
    e.data.reserve(3 * n);
    for (std::size_t k = 0; k < n; ++k) {
        e.data.push_back(work.LineSourceLength[t][k]);
        e.data.push_back(work.LineLength[t][k]);
        e.data.push_back(work.LineWidth[t][k]);
    }
    e.bytes = kEntryOverhead + e.data.capacity() * sizeof(std::uint16_t);

    std::lock_guard lock(mutex_);
    e.used = ++tick_;
    std::vector<Entry>& kept = byStamp_[key.stamp];
    for (Entry& old : kept) {
        if (old.key == key) {
            bytes_ -= old.bytes;
            bytes_ += e.bytes;
            old = std::move(e);
            if (bytes_ > budget_) Evict();
            return;
        }
    }
    if (kept.size() >= kLayoutsPerText) {
        // A seventh layout of one text pushes out the least recently used of its six, even when
        // the budget has room.
        const auto oldest = std::min_element(kept.begin(), kept.end(),
                                             [](const Entry& a, const Entry& b) { return a.used < b.used; });
        bytes_ -= oldest->bytes;
        kept.erase(oldest);
    }
    bytes_ += e.bytes;
    kept.push_back(std::move(e));
    if (bytes_ > budget_) Evict();
}

// The caller holds the mutex, which is not recursive. The entry just added may go too, so
// references into the map are not usable afterwards.
void TextLayoutStore::Evict() {
    // Down to three quarters of the budget, the least recently used first: evicting is then
    // rare however the budget is filled.
    std::vector<std::pair<std::uint64_t, std::size_t>> ages;  // last use, bytes
    for (const auto& [stamp, kept] : byStamp_)
        for (const Entry& e : kept) ages.emplace_back(e.used, e.bytes);
    std::sort(ages.begin(), ages.end());
    const std::size_t target = budget_ / 4 * 3;
    std::size_t left = bytes_;
    // Use numbers start at 1 and are never shared, so the second pass removes exactly the entries
    // subtracted below.
    std::uint64_t cut = 0;
    for (const auto& [used, bytes] : ages) {
        if (left <= target) break;
        left -= bytes;
        cut = used;
    }
    for (auto it = byStamp_.begin(); it != byStamp_.end();) {
        std::vector<Entry>& kept = it->second;
        for (auto e = kept.begin(); e != kept.end();) {
            if (e->used <= cut) {
                bytes_ -= e->bytes;
                e = kept.erase(e);
            } else {
                ++e;
            }
        }
        // Emptied lists go as well, or stamps without layouts would pile up in the map.
        it = kept.empty() ? byStamp_.erase(it) : std::next(it);
    }
}

void TextLayoutStore::Clear() {
    std::lock_guard lock(mutex_);
    byStamp_.clear();
    bytes_ = 0;
}

std::size_t TextLayoutStore::Bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

std::size_t TextLayoutStore::Count() const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& [stamp, kept] : byStamp_) n += kept.size();
    return n;
}

}  // namespace tessaro
