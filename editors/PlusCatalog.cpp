#include "editors/PlusCatalog.h"

#include "editors/PlusObjectFile.h"
#include "platform/ShiftJis.h"

namespace tessaro {

char CatalogLetter(int category) {
    static constexpr char kLetters[kCatalogCategories] = {'P', 'C', 'A', 'F', 'X'};
    return category >= 0 && category < kCatalogCategories ? kLetters[category] : '?';
}

const char* CatalogMenuText(int category) {
    static constexpr const char* kTexts[kCatalogCategories] = {
        "既定のオブジェクト(一般)(&C)", "既定のオブジェクト(関係)(&R)", "既定のオブジェクト(動物)(&A)",
        "既定のオブジェクト(植物)(&P)", "既定のオブジェクト(特殊)(&X)"};
    return category >= 0 && category < kCatalogCategories ? kTexts[category] : "";
}

int CatalogEntryCount(int category) {
    if (category < 0 || category >= kCatalogCategories) return 0;
    int n = 0;
    while (n < kCatalogMaxEntries && CatalogTables[static_cast<std::size_t>(category)][n][0] != '\0') ++n;
    return n;
}

std::string_view CatalogEntry(int category, int index) {
    if (index < 0 || index >= CatalogEntryCount(category)) return {};
    return CatalogTables[static_cast<std::size_t>(category)][index];
}

std::string CatalogDisplayName(std::string_view entry) {
    const std::size_t comma = entry.find(',');
    if (comma == std::string_view::npos || comma < 3) return {};
    return std::string(entry.substr(3, comma - 3));
}

int AddCatalogEntry(DocumentData& doc, int category, MessageOwner owner, int index) {
    if (doc.PlusObjectsInUse() >= kMaxPlusObjects) {
        ShowMessage(30104, owner, {}, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    const std::string_view entry = CatalogEntry(category, index);
    const std::size_t comma = entry.find(',');
    if (comma == std::string_view::npos || comma < 3) return 0;
    const std::string name = sjis::FromUtf8Lossy(entry.substr(3, comma - 3));
    const std::string_view rest = entry.substr(comma + 1);
    const std::string_view body = rest.size() > 3 ? rest.substr(3) : std::string_view();
    return AddPlusObjectFromText(doc, owner, name, ReadBodyNumber(rest, 0, 3), body);
}

void LoadBuiltInPlusObjects(DocumentData& doc, MessageOwner owner) {
    for (int c = 0; c < kCatalogCategories; ++c) {
        for (int j = 0; j < kCatalogMaxEntries; ++j) {
            if (CatalogEntry(c, j).find(',') == std::string_view::npos) break;
            if (doc.PlusObjectsInUse() >= kMaxPlusObjects) {
                ShowMessage(30104, owner, {}, MB_OK | MB_ICONERROR);
                return;
            }
            if (AddCatalogEntry(doc, c, owner, j) == 0) return;
        }
    }
}

}  // namespace tessaro
