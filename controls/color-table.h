// The colour popup's palette: the 140 named colours of the web, in the popup's cell order.
#pragma once

#include "platform/base/wintypes.h"

#include <array>

struct CNamedColor
{
    COLORREF value;
    const char16_t* name;
};

/// The palette, in cell order (row by row, left to right).
extern const std::array<CNamedColor, 140> g_namedColors;
