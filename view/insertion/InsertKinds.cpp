/*
 * Translates insert commands into kind numbers, and kind numbers into what is needed to create the
 * object: route, type, shape, starting text and size. Both steps rest on one constant table,
 * except for the plus-object kinds, which are computed from their number range. The command lookup
 * checks its result against the kind lookup, so apart from 0 for edit mode it returns only kinds
 * that can be described.
 */
#include "view/insertion/InsertKinds.h"

#include <array>

#include "app/DocumentData.h"
#include "app/ObjectRecord.h"
#include "view/CommandIds.h"

namespace tessaro {
namespace {

constexpr const char* kNewText = "新しい\r\nテキスト";

// The members stand in the order in which FindInsertKind passes them to InsertKindInfo, and the
// table rows are filled by position, so reordering them means changing all three places.
struct Row {
    int kind;
    InsertRoute route;
    int type;
    int shape;
    const char* text;
    Point half;
};

constexpr Point kDefaultHalf{50, 40};
// Used in the table's type column. Rows routed to Comment or Table hold 0 there, and in the shape
// column as well.
constexpr int N = kObjectTypeNode;
constexpr int A = kObjectTypeArc;

// Kind is the key and has to be unique, because the search stops at the first match. The other
// columns may repeat: kinds 33 and 34 are both node shape 4, and 15 and 16 differ in nothing but
// the number, so a kind cannot be worked out from its shape.
constexpr Row kRows[] = {
    {1, InsertRoute::Image, N, 1, "", kDefaultHalf},
    {2, InsertRoute::Object, N, 2, kNewText, kDefaultHalf},
    {3, InsertRoute::Comment, 0, 0, kNewText, kDefaultHalf},
    {4, InsertRoute::Object, N, 2, kNewText, kDefaultHalf},
    {11, InsertRoute::Object, A, 1, "", kDefaultHalf},
    {12, InsertRoute::Object, A, 1, "", kDefaultHalf},
    {13, InsertRoute::Object, A, 5, "", kDefaultHalf},
    {14, InsertRoute::Object, A, 14, "", kDefaultHalf},
    {15, InsertRoute::Bracket, A, 14, "", {100, 80}},
    {16, InsertRoute::Bracket, A, 14, "", {100, 80}},
    {17, InsertRoute::Bracket, A, 4, "", {100, 80}},
    {18, InsertRoute::Bracket, A, 8, "", {100, 80}},
    {19, InsertRoute::Object, A, 23, "", kDefaultHalf},
    {31, InsertRoute::Object, N, 2, "", kDefaultHalf},
    {32, InsertRoute::Object, N, 3, "", kDefaultHalf},
    {33, InsertRoute::Object, N, 4, "", kDefaultHalf},
    {34, InsertRoute::Object, N, 4, "", kDefaultHalf},
    {35, InsertRoute::Object, N, 5, "", kDefaultHalf},
    {36, InsertRoute::Object, N, 5, "", kDefaultHalf},
    {37, InsertRoute::Object, N, 6, "", kDefaultHalf},
    {38, InsertRoute::Object, N, 21, "", kDefaultHalf},
    {39, InsertRoute::Object, N, 22, "", kDefaultHalf},
    {40, InsertRoute::Object, N, 22, "", kDefaultHalf},
    {41, InsertRoute::Object, N, 22, "", kDefaultHalf},
    {42, InsertRoute::Object, N, 24, "", kDefaultHalf},
    {43, InsertRoute::Object, N, 31, "", kDefaultHalf},
    {51, InsertRoute::Object, N, 19, "", kDefaultHalf},
    {52, InsertRoute::Object, N, 20, "", kDefaultHalf},
    {53, InsertRoute::Object, N, 23, "", kDefaultHalf},
    {54, InsertRoute::Object, N, 25, "", kDefaultHalf},
    {55, InsertRoute::Object, N, 26, "", kDefaultHalf},
    {61, InsertRoute::Object, N, 28, "", kDefaultHalf},
    {62, InsertRoute::Object, N, 29, "", kDefaultHalf},
    {63, InsertRoute::Object, N, 30, "", kDefaultHalf},
    {66, InsertRoute::Table, 0, 0, "", kDefaultHalf},
    {67, InsertRoute::Table, 0, 0, "", kDefaultHalf},
    {68, InsertRoute::Table, 0, 0, "", kDefaultHalf},
    {69, InsertRoute::Table, 0, 0, "", kDefaultHalf},
    {101, InsertRoute::Object, N, 7, "", kDefaultHalf},
    {102, InsertRoute::Object, N, 7, "", kDefaultHalf},
    {103, InsertRoute::Object, N, 9, "", kDefaultHalf},
    {104, InsertRoute::Object, N, 11, "", kDefaultHalf},
    {105, InsertRoute::Object, N, 12, "", kDefaultHalf},
    {106, InsertRoute::Object, N, 13, "", kDefaultHalf},
    {107, InsertRoute::Object, N, 14, "", kDefaultHalf},
    {108, InsertRoute::Object, N, 15, "", kDefaultHalf},
    {109, InsertRoute::Object, N, 16, "", kDefaultHalf},
    {110, InsertRoute::Object, N, 17, "", kDefaultHalf},
    {111, InsertRoute::Object, N, 18, "", kDefaultHalf},
    {112, InsertRoute::Object, N, 10, "", kDefaultHalf},
    {120, InsertRoute::Object, N, 8, "", kDefaultHalf},
    {121, InsertRoute::Object, N, 14, "", kDefaultHalf},
    {122, InsertRoute::Object, N, 16, "", kDefaultHalf},
    {123, InsertRoute::Object, N, 18, "", kDefaultHalf},
    {124, InsertRoute::Object, N, 10, "", kDefaultHalf},
    {130, InsertRoute::Object, N, 11, "", kDefaultHalf},
    {131, InsertRoute::Object, N, 12, "", kDefaultHalf},
    {132, InsertRoute::Object, N, 13, "", kDefaultHalf},
    {133, InsertRoute::Object, N, 15, "", kDefaultHalf},
    {140, InsertRoute::Object, N, 17, "", kDefaultHalf},
    {201, InsertRoute::Object, N, 3, "", kDefaultHalf},
    {202, InsertRoute::Object, N, 3, "", kDefaultHalf},
    {203, InsertRoute::Object, N, 27, "", kDefaultHalf},
    {204, InsertRoute::Object, N, 32, "100Km", {50, 5}},
    {205, InsertRoute::Object, N, 33, "", kDefaultHalf},
    {206, InsertRoute::Object, N, 33, "N", {25, 40}},
    {2000, InsertRoute::PersonIcon, N, 1, "名前", kDefaultHalf},
    {2100, InsertRoute::PersonIcon, N, 1, "名前", kDefaultHalf},
    {2200, InsertRoute::PersonIcon, N, 1, "名前", kDefaultHalf},
};

}  // namespace

// The plus-object range is half open and tested before the table, so a row whose kind fell inside
// it would never be reached. These kinds use their own number as the shape and share one size. Any
// other number without a row, such as 5, gives nullopt.
std::optional<InsertKindInfo> FindInsertKind(int kind) {
    if (kind >= kPlusObjectKindBase && kind < kPlusObjectKindBase + kMaxPlusObjects)
        return InsertKindInfo{kind, InsertRoute::PlusObject, kObjectTypeNode, kind, "", {100, 80}};
    for (const Row& r : kRows) {
        if (r.kind == kind) return InsertKindInfo{r.kind, r.route, r.type, r.shape, r.text, r.half};
    }
    return std::nullopt;
}

std::optional<int> InsertKindOfCommand(int id) {
    int kind = -1;
    // Answered early because 0 has no row and would be turned down by the check at the end.
    // Callers must therefore tell 0, the edit mode, from nullopt, which means the command inserts
    // nothing.
    if (id == kCmdEditMode) return 0;
    // Basic ids count from kCmdEditMode, while the arrow and other ranges subtract 1600: an id of
    // 1704 in one of them becomes kind 104, whose row is node shape 11. Adding a button in these
    // ranges thus takes a row with the matching number. An id outside every case leaves kind at
    // -1, which is refused below.
    if (id >= kCmdInsertBasicFirst && id <= kCmdInsertBasicLast) kind = id - kCmdEditMode;
    else if (id >= kCmdInsertArrowFirst && id <= kCmdInsertArrowLast) kind = id - 1600;
    else if (id >= kCmdInsertOtherFirst && id <= kCmdInsertOtherLast) kind = id - 1600;
    else if (id == kCmdInsertImageIcons) kind = 1;
    else if (id == kCmdPersonUpper) kind = 2000;
    else if (id == kCmdPersonShoulders) kind = 2100;
    else if (id == kCmdPersonHead) kind = 2200;
    // The reserved ids between the buttons have no text and select nothing.
    if (kind < 0 || !FindInsertKind(kind)) return std::nullopt;
    return kind;
}

}  // namespace tessaro
