#pragma once
// Object text layouts kept for the zooms, outputs and measuring contexts they were made for.
// An object's work entry has one layout slot per render target, and every output shares the
// second: a thumbnail, an image export at full size and the next thumbnail would each lay the
// page's texts out again, as would the canvas zooming back to where it was. The store keeps
// what each layout came to, so a paint at a scale met before copies it back instead of
// measuring again, whichever target slot made it.
//
// A layout is kept for one version of one object's text (ObjectWork::TextLayoutStamp, renewed
// by every reset of the object's layout) and the rest of its key (TextLayoutKey); nothing else
// can ever match it. The store keeps at most a budget of memory and drops the layouts used
// least recently beyond it. Thread-safe: the texts of a page drawn in bands are laid out on
// several threads at once.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "diagram/ObjectTextLayout.h"
#include "diagram/ObjectWork.h"

namespace tessaro {

class TextLayoutStore {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t{32} << 20;
    // Layouts kept per version of a text (zooms, outputs, contexts).
    static constexpr std::size_t kLayoutsPerText = 6;

    explicit TextLayoutStore(std::size_t budgetBytes = kDefaultBudget) : budget_(budgetBytes) {}

    // Puts a kept layout that serves the key (TextLayoutKey::ServedBy) into the target's slots
    // of `work`; `made` receives the key it was made for. False when none is kept.
    bool Fetch(const TextLayoutKey& key, ObjectWork& work, int target, TextLayoutKey* made = nullptr);
    // Keeps the layout in the target's slots of `work`, made for `key`.
    void Keep(const TextLayoutKey& key, const ObjectWork& work, int target);
    void Clear();
    // Memory the kept layouts take, and how many there are.
    std::size_t Bytes() const;
    std::size_t Count() const;

private:
    struct Entry {
        TextLayoutKey key;
        std::int32_t lines = 0;
        std::int32_t height = 0;
        std::uint8_t shownOnly = 0;
        // Per line: source bytes, drawn bytes, width.
        std::vector<std::uint16_t> data;
        std::uint64_t used = 0;
        std::size_t bytes = 0;
    };
    void Evict();

    mutable std::mutex mutex_;
    std::unordered_map<std::uint64_t, std::vector<Entry>> byStamp_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t tick_ = 0;
};

}  // namespace tessaro
