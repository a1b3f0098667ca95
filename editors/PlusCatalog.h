#pragma once
// The built-in catalogue: 77 ready-made plus objects in five categories (general, relations,
// animals, plants, special), offered by the library's import menu and loaded into every new
// document. An entry is its category letter, a two-digit number, the display name, a comma and
// the plus-object body, e.g. "C03ハート1個,021499998..." (texts are UTF-8 here and become CP932
// when a definition is made of them).
#include <array>
#include <string>
#include <string_view>

#include "app/DocumentData.h"
#include "platform/Messages.h"

namespace tessaro {

inline constexpr int kCatalogCategories = 5;
inline constexpr int kCatalogMaxEntries = 30;

// The entries of each category in order, each list ended by an empty text.
extern const std::array<const char* const*, kCatalogCategories> CatalogTables;

// Letter and import-menu text of a category.
char CatalogLetter(int category);
const char* CatalogMenuText(int category);

// Number of entries of the category before its end marker.
int CatalogEntryCount(int category);
// The entry text, or an empty text past the end.
std::string_view CatalogEntry(int category, int index);
// The display name of an entry: the text between its two digits and its first comma.
std::string CatalogDisplayName(std::string_view entry);

// Appends entry `index` of `category`. At 100 definitions 30104 is shown and nothing added.
// Returns 1 when the entry was appended, 0 otherwise (the end marker, the limit, a refused
// body). The interactive form's refresh of the dialog belongs to the caller.
int AddCatalogEntry(DocumentData& doc, int category, MessageOwner owner, int index);

// A new document's library: every entry of the five categories in order, stopping at the
// first refusal, or at 100 definitions with 30104.
void LoadBuiltInPlusObjects(DocumentData& doc, MessageOwner owner = nullptr);

}  // namespace tessaro
