#pragma once

// Excel's grid, which the reader and the writer both keep to. Rows and columns count from 1.
namespace WorkbookLimits {
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;
} // namespace WorkbookLimits
