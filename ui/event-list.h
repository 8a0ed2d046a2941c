// The General page's editor of the calendar's own event list: one row per event line, one
// column per field, exactly as stored; the page's OK turns the rows back into lines.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class QTreeWidget;

/// The seven columns, in the order of the fields of an event line.
inline constexpr const char16_t* kEventColumns[] = {u"Name",     u"Start Date", u"Start Time", u"End Date",
                                                    u"End Time", u"Color",      u"URL"};
inline constexpr int kEventFieldCount = 7;

/// The colour written in a "Color" cell: the number after its first "#" read as the C
/// library's wcstol reads base 16 (white space and a sign first, an optional 0x, up to the
/// first character that is no hexadecimal digit, 0 when there is none, clamped to 32 bits),
/// as red (bits 16-23), green and blue. −1 (every bit set) when the text has no "#".
[[nodiscard]] COLORREF ParseHexColor(const CString& text);

/// Fits every column of a report list to the widest of its cells and its header, never
/// narrower than 10 pixels.
void AutoSizeColumns(QTreeWidget* list);
