#pragma once
// A fixed-capacity array of records that costs nothing until its records are used.
//
// The document keeps its records in arrays of fixed capacity (10,001 objects, 101 tables, ...)
// addressed by index, and every record slot always exists: an untouched slot reads as the
// default record. Allocating and initialising the whole capacity up front would cost tens of
// megabytes of memory touched before the first object exists, so the storage is address space
// reserved from the system and made real as it is used:
// - records whose default value is all zero bytes (plain numbers, points, fixed character
//   fields) need no initialising at all: a page of the reserved space reads as zeros until it
//   is first written;
// - other records (those owning texts or pictures) are constructed in small blocks when a slot
//   of the block is first reached, through any accessor.
// The records are contiguous, so spans over them work as over a vector; `first(n)` hands out
// the records [0, n) and makes only those. Resetting gives the used storage back to the system.
//
// Single-threaded, as the document is: even the const accessors may construct records.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define TESSARO_LAZY_ARRAY_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARO_LAZY_ARRAY_LSAN 1
#endif
#endif
#ifdef TESSARO_LAZY_ARRAY_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace tessaro {

template <typename T, std::size_t N>
class LazyArray {
    static_assert(N > 0);
    // Records made at a time when they need constructing: small enough that the scratch slot at
    // the end of the object array costs a few records, large enough to keep the check cheap.
    static constexpr std::size_t kBlock = 32;
    static constexpr std::size_t kBlocks = (N + kBlock - 1) / kBlock;
    static constexpr std::size_t kLargePageThreshold = std::size_t{4} << 20;

public:
    using value_type = T;
    using size_type = std::size_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = T*;
    using const_iterator = const T*;

    // Reserves the address space; throws std::bad_alloc when the system has none to give.
    LazyArray() : bytes_(ReservedBytes()) {
        void* p = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        records_ = static_cast<T*>(p);
        // A large array is filled densely once it is used (a document of thousands of objects):
        // large pages make its first use far cheaper where the system offers them.
        if (bytes_ >= kLargePageThreshold) ::madvise(p, bytes_, MADV_HUGEPAGE);
#ifdef TESSARO_LAZY_ARRAY_LSAN
        // The leak checker does not look into mapped memory by itself; the records own texts.
        __lsan_register_root_region(p, bytes_);
#endif
        if (ZeroIsDefault()) {
            built_.set();
            prefix_ = kBlocks;
        }
    }
    // For code written against a vector sized to the capacity: the array always holds N records.
    explicit LazyArray(std::size_t count) : LazyArray() { assert(count <= N); }

    ~LazyArray() { Release(); }

    LazyArray(LazyArray&& other) noexcept
        : records_(std::exchange(other.records_, nullptr)), bytes_(other.bytes_), built_(other.built_),
          prefix_(std::exchange(other.prefix_, 0)) {
        other.built_.reset();
    }
    LazyArray& operator=(LazyArray&& other) noexcept {
        if (this != &other) {
            Release();
            records_ = std::exchange(other.records_, nullptr);
            bytes_ = other.bytes_;
            built_ = other.built_;
            prefix_ = std::exchange(other.prefix_, 0);
            other.built_.reset();
        }
        return *this;
    }
    LazyArray(const LazyArray&) = delete;
    LazyArray& operator=(const LazyArray&) = delete;

    static constexpr std::size_t size() noexcept { return N; }
    static constexpr bool empty() noexcept { return false; }

    T& operator[](std::size_t i) {
        assert(i < N);
        Ensure(i / kBlock);
        return records_[i];
    }
    const T& operator[](std::size_t i) const {
        assert(i < N);
        Ensure(i / kBlock);
        return records_[i];
    }

    // The records [0, n) (n is clamped to the capacity); only these are made.
    std::span<T> first(std::size_t n) {
        n = n < N ? n : N;
        EnsureRange(n);
        return {records_, n};
    }
    std::span<const T> first(std::size_t n) const {
        n = n < N ? n : N;
        EnsureRange(n);
        return {records_, n};
    }

    // Every record: all N are made (prefer `first` where a count is known).
    T* data() {
        EnsureRange(N);
        return records_;
    }
    const T* data() const {
        EnsureRange(N);
        return records_;
    }
    T* begin() { return data(); }
    T* end() { return records_ + N; }
    const T* begin() const { return data(); }
    const T* end() const { return records_ + N; }

    // Records [from, N) back to the default record; what they owned is released and their
    // storage goes back to the system (a slot read later is a default record again).
    void ResetFrom(std::size_t from) {
        if (records_ == nullptr || from >= N) return;
        if (ZeroIsDefault()) {
            ZeroFrom(from * sizeof(T));
            return;
        }
        // Blocks wholly past `from` go; the one `from` falls in is reset record by record.
        const std::size_t firstGone = (from + kBlock - 1) / kBlock;
        for (std::size_t b = from / kBlock; b < kBlocks; ++b) {
            if (!built_.test(b)) continue;
            const std::size_t lo = b * kBlock, hi = lo + kBlock < N ? lo + kBlock : N;
            if (b >= firstGone) {
                std::destroy(records_ + lo, records_ + hi);
                built_.reset(b);
                prefix_ = std::min(prefix_, b);
            } else {
                for (std::size_t i = from; i < hi; ++i) {
                    std::destroy_at(records_ + i);
                    std::construct_at(records_ + i);
                }
            }
        }
        GiveBackFrom(std::min(firstGone * kBlock, N) * sizeof(T));
    }
    void Reset() { ResetFrom(0); }

    // Calls f(index, record) for every record that has been made and may differ from the
    // default; for records whose default is zero bytes that is every record.
    template <typename F>
    void ForEachMade(F&& f) {
        for (std::size_t b = 0; b < kBlocks; ++b) {
            if (!built_.test(b)) continue;
            const std::size_t lo = b * kBlock, hi = lo + kBlock < N ? lo + kBlock : N;
            for (std::size_t i = lo; i < hi; ++i) f(i, records_[i]);
        }
    }

    // True for records whose default value is all zero bytes: they are never constructed.
    static bool ZeroIsDefault() {
        if constexpr (!std::is_trivially_copyable_v<T> || !std::is_trivially_destructible_v<T>) {
            return false;
        } else {
            static const bool zero = [] {
                // A default record made over zeroed bytes leaves them all zero exactly when its
                // default value is zero bytes (padding is never written).
                const std::unique_ptr<unsigned char[]> bytes(new unsigned char[sizeof(T)]());
                ::new (static_cast<void*>(bytes.get())) T{};
                for (std::size_t i = 0; i < sizeof(T); ++i)
                    if (bytes[i] != 0) return false;
                return true;
            }();
            return zero;
        }
    }

private:
    static std::size_t PageSize() {
        static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        return page;
    }
    static std::size_t ReservedBytes() {
        const std::size_t page = PageSize();
        return (N * sizeof(T) + page - 1) / page * page;
    }

    void Ensure(std::size_t block) const {
        if (!built_.test(block)) [[unlikely]]
            Build(block);
    }
    void EnsureRange(std::size_t n) const {
        if (n <= prefix_ * kBlock || ZeroIsDefault()) return;
        for (std::size_t b = prefix_; b * kBlock < n; ++b) Ensure(b);
    }
    void Build(std::size_t block) const {
        const std::size_t lo = block * kBlock, hi = lo + kBlock < N ? lo + kBlock : N;
        for (std::size_t i = lo; i < hi; ++i) std::construct_at(records_ + i);
        built_.set(block);
        while (prefix_ < kBlocks && built_.test(prefix_)) ++prefix_;
    }

    // Gives back every whole page from byte `lo` on; they read as zeros afterwards.
    void GiveBackFrom(std::size_t lo) {
        const std::size_t first = (lo + PageSize() - 1) / PageSize() * PageSize();
        if (first < bytes_) ::madvise(reinterpret_cast<char*>(records_) + first, bytes_ - first, MADV_DONTNEED);
    }
    // Makes every byte from `lo` on zero: the whole pages are given back, the part of a page in
    // front of them cleared.
    void ZeroFrom(std::size_t lo) {
        const std::size_t page = PageSize();
        const std::size_t head = (lo + page - 1) / page * page;
        char* base = reinterpret_cast<char*>(records_);
        if (head > lo) std::memset(base + lo, 0, head - lo);
        if (head < bytes_) ::madvise(base + head, bytes_ - head, MADV_DONTNEED);
    }

    void Release() {
        if (records_ == nullptr) return;
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (std::size_t b = 0; b < kBlocks; ++b) {
                if (!built_.test(b)) continue;
                const std::size_t lo = b * kBlock, hi = lo + kBlock < N ? lo + kBlock : N;
                std::destroy(records_ + lo, records_ + hi);
            }
        }
#ifdef TESSARO_LAZY_ARRAY_LSAN
        __lsan_unregister_root_region(records_, bytes_);
#endif
        ::munmap(records_, bytes_);
        records_ = nullptr;
    }

    T* records_ = nullptr;
    std::size_t bytes_ = 0;
    mutable std::bitset<kBlocks> built_;
    mutable std::size_t prefix_ = 0;  // blocks 0 .. prefix_ - 1 are all made
};

}  // namespace tessaro
