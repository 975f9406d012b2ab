#pragma once

// The waveform viewer's row geometry, shared by its table, its plot rows and the exported image:
// plot row i lies beside table row i only while all three use these.
namespace ViewerGeometry {
// One channel's row, in the table and in the plot.
constexpr int RowHeight = 80;
// The table's header, and the space above the first plot row that matches it.
constexpr int HeaderHeight = 30;
// Below the last plot row.
constexpr int BottomMargin = 10;
// Left and right of the plot rows and the time strip, room for the value labels.
constexpr int SideMargin = 60;
}
