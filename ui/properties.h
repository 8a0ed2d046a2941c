// The calendar's properties: the sheet with the General, Style and More pages.
#pragma once

#include "platform/base/wintypes.h"

class CMarvaneExtension;

/// Shows the properties sheet over `parent`; OK takes every page's values into `e`, Cancel
/// none. Does nothing without a widget application to show it on.
void ShowProperties(CMarvaneExtension& e, HWND parent);
