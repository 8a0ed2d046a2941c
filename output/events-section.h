// The events section of the sources read at publish time (local CSV file, MS Access table).
#pragma once

#include "platform/base/cstring.h"

class CMarvaneExtension;

/// Appends the events section: the source's lines read now (output/event-import.h), each an
/// event of the widget's `events` array.
void AppendImportedEvents(const CMarvaneExtension& e, CString& out);

/// Whether one of the events the page carries from the start repeats: one of the calendar's own,
/// or of its local CSV file or Access table, read now. A source that cannot be read has none and
/// is not reported here (a database error shows no message box): the events section reports it.
[[nodiscard]] bool PageEventsRepeat(const CMarvaneExtension& e);
