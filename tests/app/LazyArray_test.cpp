// The document's record arrays cost nothing until records are used, read as default records
// everywhere, and give their storage back when reset.
#include "app/LazyArray.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/DocumentData.h"

namespace tessaro {
namespace {

// Pages of [p, p + bytes) the process has in memory.
std::size_t ResidentPages(const void* p, std::size_t bytes) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(p) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(p) + bytes + page - 1) / page * page;
    std::vector<unsigned char> in((end - begin) / page);
    if (mincore(reinterpret_cast<void*>(begin), end - begin, in.data()) != 0) return SIZE_MAX;
    std::size_t n = 0;
    for (unsigned char c : in) n += c & 1;
    return n;
}

// A large page, in pages: what one touch of a large array may make.
constexpr std::size_t kLargePagePages = 512;

template <typename A>
std::size_t ResidentPagesOf(const A& array) {
    return ResidentPages(array.first(0).data(), sizeof(typename A::value_type) * A::size());
}

// A record of the size and kind of the renderer's work records: plain numbers, zero by default.
struct Work {
    int selected = 0;
    std::array<Point, 600> outline{};
    friend bool operator==(const Work&, const Work&) = default;
};

TEST(LazyArray, ANewDocumentTouchesNoStorage) {
    auto doc = std::make_unique<DocumentData>();
    doc->ResetToNewDocument();
    EXPECT_EQ(ResidentPagesOf(doc->ObjectArray), 0u);
    EXPECT_EQ(ResidentPagesOf(doc->TableArray), 0u);
    EXPECT_EQ(ResidentPagesOf(doc->PlusObjectDefArray), 0u);

    // Every slot reads as the default record, the last ones included, without making the
    // slots in between (large arrays may get their memory a large page at a time).
    EXPECT_EQ(doc->ObjectArray[kScratchObjectSlot], ObjectRecord{});
    EXPECT_EQ(doc->TableArray[kMaxTables], TableRecord{});
    EXPECT_EQ(doc->PlusObjectDefArray[7], PlusObjectDef{});
    const std::size_t capacityPages = sizeof(ObjectRecord) * kObjectArraySize / 4096;
    EXPECT_LT(ResidentPagesOf(doc->ObjectArray), 2 * kLargePagePages + 32);

    // A document of 100 objects makes about 100 records' worth.
    for (int i = 0; i < 100; ++i) {
        doc->ObjectArray[i].ObjectId = i + 1;
        doc->ObjectArray[i].Text = "object " + std::to_string(i);
    }
    EXPECT_LT(ResidentPagesOf(doc->ObjectArray), 2 * kLargePagePages + 32);
    EXPECT_LT(2 * kLargePagePages + 32, capacityPages);
}

TEST(LazyArray, ZeroBytesStandForTheDefaultOnlyWhereTheyAre) {
    EXPECT_TRUE((LazyArray<Work, 3>::ZeroIsDefault()));
    EXPECT_TRUE((LazyArray<TableRecord, 3>::ZeroIsDefault()));
    EXPECT_TRUE((LazyArray<PlusObjectDef, 3>::ZeroIsDefault()));
    EXPECT_FALSE((LazyArray<ObjectRecord, 3>::ZeroIsDefault()));
    // A plain record whose default is not zero is made like any other.
    struct Marked {
        int a = -1;
        double b = 2.5;
    };
    LazyArray<Marked, 1000> marked;
    EXPECT_FALSE(marked.ZeroIsDefault());
    EXPECT_EQ(marked[999].a, -1);
    EXPECT_EQ(marked[0].b, 2.5);
    EXPECT_EQ(marked.first(40)[39].a, -1);
}

TEST(LazyArray, ResetGivesBackWhatWasUsedAndLeavesDefaults) {
    LazyArray<ObjectRecord, kObjectArraySize> records;
    LazyArray<Work, kObjectArraySize> work;
    std::weak_ptr<const Picture> watch;
    {
        const PicturePtr picture = Picture::FromEncoded({1, 2, 3});
        watch = picture;
        for (int i = 0; i < 2000; ++i) {
            records[i].ObjectId = i + 1;
            records[i].Text = std::string(100, 'x');
            work[i].selected = 1;
            work[i].outline.fill(Point{-1, -1});
        }
        records[1500].Picture = picture;
        records[kScratchObjectSlot].Link = "link:3";
    }
    ASSERT_GT(ResidentPagesOf(records), 200u);
    ASSERT_GT(ResidentPagesOf(work), 2000u);

    // Records past 1000 go back to their defaults; those before stay.
    records.ResetFrom(1000);
    work.ResetFrom(1000);
    EXPECT_LT(ResidentPagesOf(work), 1000 * sizeof(Work) / 4096 + 4);
    EXPECT_LT(ResidentPagesOf(records), 1000 * sizeof(ObjectRecord) / 4096 + kLargePagePages);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(records[999].ObjectId, 1000);
    EXPECT_EQ(records[999].Text, std::string(100, 'x'));
    EXPECT_EQ(records[1000], ObjectRecord{});
    EXPECT_EQ(records[1999], ObjectRecord{});
    EXPECT_EQ(records[kScratchObjectSlot], ObjectRecord{});
    EXPECT_EQ(work[999].selected, 1);
    EXPECT_EQ(work[1000], Work{});
    EXPECT_EQ(work[1999], Work{});

    records.Reset();
    work.Reset();
    EXPECT_EQ(ResidentPagesOf(records), 0u);
    EXPECT_EQ(ResidentPagesOf(work), 0u);
    EXPECT_EQ(records[0], ObjectRecord{});
    EXPECT_EQ(work[0], Work{});
}

TEST(LazyArray, SpansAndMovesSeeTheSameRecords) {
    LazyArray<ObjectRecord, 500> a;
    a[3].Text = "three";
    const std::span<ObjectRecord> first = a.first(10);
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(first[3].Text, "three");
    EXPECT_EQ(first[9], ObjectRecord{});
    EXPECT_EQ(a.first(100000).size(), 500u);  // clamped to the capacity

    LazyArray<ObjectRecord, 500> b = std::move(a);
    EXPECT_EQ(b[3].Text, "three");
    EXPECT_EQ(&b[3], &first[3]);
    LazyArray<ObjectRecord, 500> c;
    c[499].Link = "keep";
    c = std::move(b);
    EXPECT_EQ(c[3].Text, "three");
    EXPECT_EQ(c[499], ObjectRecord{});

    // Full iteration makes every record.
    int withText = 0;
    for (const ObjectRecord& r : c) withText += r.HasText();
    EXPECT_EQ(withText, 1);
}

}  // namespace
}  // namespace tessaro
