// The desktop's colours, in the shape of the Windows call that reads them. Drawing needs
// them without the widget toolkit, so they stand apart from the metrics.
#pragma once

#include "platform/base/wintypes.h"

constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;

/// A colour of the desktop, taken from the application's palette; black for indexes not listed above.
[[nodiscard]] COLORREF GetSysColor(int index);
