#pragma once
// Start-up and exit rules about the ribbon's categories. A category is known by the first four
// bytes of its name in CP932 (two double-byte characters): that is what the profile keeps in
// `Last`/`Category` and what the drag insertion compares.
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::frame {

inline constexpr std::size_t kCategoryPrefixBytes = 4;

// False, after message 30010, when the ribbon has no category: the program cannot run without
// its commands.
bool CheckRibbonCategories(int categoryCount);

// The first four CP932 bytes of a category name (UTF-8 in, CP932 out); a name that CP932
// cannot hold gives an empty prefix.
std::string CategoryPrefix(std::string_view nameUtf8);

// The index of the first category whose name's first four CP932 bytes equal the first four
// bytes of `savedUtf8`; -1 when none does or the saved value is empty.
int FindCategoryByPrefix(const std::vector<std::string>& namesUtf8, std::string_view savedUtf8);

}  // namespace tessaro::frame
