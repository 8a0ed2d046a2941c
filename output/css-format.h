// Text forms of the font sizes and colours that the stylesheet writes.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

/// Pixel size of a font size in points, without a unit: the size the designer offers next at
/// or above `points` (7 points gives "9.3"); "12" above the largest offered size.
[[nodiscard]] CString FontSizeToPixels(int points);

/// "rgba(r,g,b,a)" with `opacity` (0 to 255, not clamped) written as opacity / 255 with two
/// decimals and always a "." as decimal separator, whatever the locale.
[[nodiscard]] CString ColorToRGBA(COLORREF color, int opacity);
