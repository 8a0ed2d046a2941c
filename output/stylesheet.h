// The calendar's stylesheet, written from its style settings.
#pragma once

#include "platform/base/cstring.h"

class CMarvaneExtension;

/// The stylesheet rules of the calendar's element, CR LF line ends.
[[nodiscard]] CString CalendarStylesheet(const CMarvaneExtension& e);
