// Data exchange of a colour picker button with a dialog's COLORREF member.
#pragma once

#include "platform/gui/data-exchange.h"

/// The picker bound to `nIDC` (by DDX_Control earlier in the same pass) and `value`: saving
/// takes its colour, otherwise it is given `value`.
void DDX_ColorPicker(CDataExchange* pDX, int nIDC, COLORREF& value);
