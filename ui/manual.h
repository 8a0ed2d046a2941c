// The calendar's manual, a PDF file beside the module.
#pragma once

#include "platform/base/cstring.h"

/// The manual beside a module file: its name with ".mvx64", then ".mvx", then ".umvx"
/// replaced by ".pdf" (every occurrence, case-sensitive, in the whole path).
[[nodiscard]] CString ManualPathFor(const CString& moduleFileName);

/// Opens the manual beside this module with the desktop's handler; the result is not looked at.
void ShowManual();
