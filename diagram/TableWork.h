#pragma once
// What the canvas drew of a table: its selection flag, the column and row boundaries and the
// eight handle points. Never saved; entry t of the work array belongs to table record t, and
// whoever moves, inserts, deletes or copies table records does the same to their entries.
//
// Only a paint of the canvas writes the geometry (outputs such as thumbnails leave it alone),
// so the hit tests always see what the user sees.
#include <array>
#include <cstdint>
#include <vector>

#include "app/Geometry.h"

namespace tessaro {

inline constexpr int kTableBoundaryCount = 21;  // 20 columns or rows have 21 boundaries
inline constexpr int kTableHandleCount = 8;

struct TableWork {
    std::int32_t Selected = 0;  // non-zero while the table is selected
    // Device pixels of the zoomed page (no scroll offset): boundaries 0..columns and 0..rows.
    std::array<int, kTableBoundaryCount> ColumnX{};
    std::array<int, kTableBoundaryCount> RowY{};
    // 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, 4 top, 5 right, 6 bottom, 7 left.
    std::array<Point, kTableHandleCount> Handles{};

    friend bool operator==(const TableWork&, const TableWork&) = default;
};

// Parallel to the table array and of the same capacity.
using TableWorkArray = std::vector<TableWork>;

}  // namespace tessaro
