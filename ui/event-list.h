// The General page's editor of the calendar's own event list: one row per event line, one
// column per field, exactly as stored; the page's OK turns the rows back into lines.
#pragma once

#include "core/event-line.h"

class QTreeWidget;

/// The columns, one per field of an event line (core/event-line.h) and in their order.
inline constexpr const char16_t* kEventColumns[kEventFieldCount] = {
    u"Name", u"Start Date", u"Start Time", u"End Date", u"End Time", u"Color", u"URL"};

/// Fits every column of a report list to the widest of its cells and its header, never
/// narrower than 10 pixels.
void AutoSizeColumns(QTreeWidget* list);
