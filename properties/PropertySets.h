#pragma once
// The group builders of the property sets. DefaultPropertySetBuilders (PropertyModel.h) puts
// them together; each adds its group for the pane's current index, or nothing.
#include <string>
#include <string_view>
#include <vector>

#include "properties/PropertyModel.h"

namespace tessaro {

// "ビュー": the current page, the page size, the page background and frame colours.
void AddViewProperties(PropertyBuildContext& ctx, std::vector<PropertyGroup>& out);
// "オブジェクト": the kind rows of a node or of an arc, then the rows every object has
// (PropertySetBuilders::nodeKindRows, arcKindRows, commonObjectRows).
void AddObjectProperties(PropertyBuildContext& ctx, std::vector<PropertyGroup>& out);
// "アーク終端": the end of the arc named by FocusedPart (0 start, 9 end); nothing otherwise.
void AddArcEndProperties(PropertyBuildContext& ctx, std::vector<PropertyGroup>& out);

// "テキストと配置", "文字" and "テキスト矩形" of the pane's object.
void AddTextLayoutProperties(PropertyBuildContext& ctx, std::vector<PropertyGroup>& out);
void AddFontProperties(PropertyBuildContext& ctx, std::vector<PropertyGroup>& out);
void AddTextRectProperties(PropertyBuildContext& ctx, std::vector<PropertyGroup>& out);

// "表" (the table's outer frame) and "セル" (the selected cells of that table; nothing
// without a range in it).
void AddTableProperties(PropertyBuildContext& ctx, std::vector<PropertyGroup>& out);
void AddCellProperties(PropertyBuildContext& ctx, std::vector<PropertyGroup>& out);

// Rows of the object group: the kind rows of a node (kind, shape parameters, size, fill,
// shading, shadow) or of an arc (kind and the parameters of the wave and bead kinds, those
// the kind does not use hidden), then the line, text, lock and hyperlink rows every object has.
void AddNodeKindRows(PropertyBuildContext& ctx, std::vector<PropertyRow>& rows);
void AddArcKindRows(PropertyBuildContext& ctx, std::vector<PropertyRow>& rows);
void AddCommonObjectRows(PropertyBuildContext& ctx, std::vector<PropertyRow>& rows);
// The node's fill colour row (part of the node kind rows).
void AddNodeFillRows(PropertyBuildContext& ctx, std::vector<PropertyRow>& rows);
// Stores the committed colour as the fill colour of the pane's object and its selection; a
// colour chosen for an unfilled object is meant to be seen, so its fill turns solid.
RowResult ApplyFillColor(RowEdit& e, const PropertyInput& in);

// The object text as the pane shows it: without carriage returns, and past 800 bytes cut on a
// character boundary with "..." after it (CP932 in, UTF-8 out).
std::string ObjectTextPreview(std::string_view cp932);

}  // namespace tessaro
