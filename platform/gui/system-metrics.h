// The desktop's metrics, in the shape of the Windows call that reads them; its colours are in
// platform/system-colors.h.
#pragma once

#include "platform/base/wintypes.h"

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;

/// A size of the desktop in pixels: the primary screen, the scroll-bar sizes of the application's
/// style, and the two-pixel three-dimensional edge scaled with the screen's resolution. 0 for
/// indexes not listed above.
[[nodiscard]] int GetSystemMetrics(int index);
