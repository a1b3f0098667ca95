#pragma once
// The group builders of the property sets. DefaultPropertySetBuilders (PropertyModel.h) puts
// them together; each adds its group for the pane's current index, or nothing.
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

// Node-kind rows of the object group: the fill colour.
void AddNodeFillRows(PropertyBuildContext& ctx, std::vector<PropertyRow>& rows);

}  // namespace tessaro
