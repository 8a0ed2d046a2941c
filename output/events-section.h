// The events section of the sources read at publish time (local CSV file, MS Access table).
#pragma once

#include "platform/base/cstring.h"

class CMarvaneExtension;

/// Appends the events section: the source's lines read now (output/event-import.h), each an
/// event of the widget's `events` array.
void AppendImportedEvents(const CMarvaneExtension& e, CString& out);

/// Whether an event of the local CSV file of `e`, read now, repeats; false when it cannot be read.
[[nodiscard]] bool CsvEventsRepeat(const CMarvaneExtension& e);
