#pragma once
// Display names of the program's enumerations (property pane lists and captions, search scope,
// object names). The texts are CP932 bytes like all document text; convert with
// sjis::ToUtf8 where a widget needs them.
#include <array>
#include <string_view>

namespace tessaro {

inline constexpr int kLineStyleCount = 40;
inline constexpr int kNodeKindCount = 33;
inline constexpr int kArcKindCount = 24;
inline constexpr int kPropertyPaneTitleCount = 6;
inline constexpr int kPageScopeCount = 2;
inline constexpr int kArcEndKindCount = 4;
inline constexpr int kPositionCount = 9;

// Line styles, index = LineStyle 0..39.
extern const std::array<std::string_view, kLineStyleCount> LineStyleNames;
// Node kinds 1..33, index = NodeKind - 1.
extern const std::array<std::string_view, kNodeKindCount> NodeKindNames;
// Arc kinds, index = ArcKind 0..23.
extern const std::array<std::string_view, kArcKindCount> ArcKindNames;
// Captions of the property pane, index = the property set shown (0 none, 1 view, 2 node,
// 3 arc, 4 arc end, 5 table).
extern const std::array<std::string_view, kPropertyPaneTitleCount> PropertyPaneTitles;
// Search scopes: 0 all pages, 1 current page.
extern const std::array<std::string_view, kPageScopeCount> PageScopeNames;
// Arc end shapes, index = ArcEndKind (0 none, 1 arrow, 2 circle, 3 square).
extern const std::array<std::string_view, kArcEndKindCount> ArcEndKindNames;
// The nine positions, index = LightDirection (row by row from top left; 4 is the centre).
extern const std::array<std::string_view, kPositionCount> PositionNames;

// Safe lookups: an empty view for a value outside the table. NodeKindName takes the kind
// itself (1..33); plus-object kinds (1000 + n) are named by their definition, not here.
std::string_view LineStyleName(int style);
std::string_view NodeKindName(int kind);
std::string_view ArcKindName(int kind);
std::string_view PropertyPaneTitle(int set);
std::string_view PageScopeName(int scope);
std::string_view ArcEndKindName(int kind);
std::string_view PositionName(int position);

}  // namespace tessaro
