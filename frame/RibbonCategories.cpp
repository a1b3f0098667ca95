/*
 * Checks that the ribbon has categories and finds a category again by the first bytes of its CP932
 * name.
 */
#include "frame/RibbonCategories.h"

#include "platform/Messages.h"
#include "platform/ShiftJis.h"

namespace tessaro::frame {

bool CheckRibbonCategories(int categoryCount) {
    if (categoryCount > 0) return true;
    ShowMessage(30010, nullptr, {}, MB_ICONERROR);
    return false;
}

std::string CategoryPrefix(std::string_view nameUtf8) {
    const auto cp932 = sjis::FromUtf8(nameUtf8);
    if (!cp932) return {};
    return std::string(sjis::CutBytes(*cp932, kCategoryPrefixBytes));
}

int FindCategoryByPrefix(const std::vector<std::string>& namesUtf8, std::string_view savedUtf8) {
    const std::string wanted = CategoryPrefix(savedUtf8);
    // Names that CP932 cannot hold also give an empty prefix, so without this test an empty saved
    // value would match one.
    if (wanted.empty()) return -1;
    for (std::size_t i = 0; i < namesUtf8.size(); ++i) {
        if (CategoryPrefix(namesUtf8[i]) == wanted) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace tessaro::frame
