// The events section of the sources read at publish time (local CSV file, MS Access table).
#pragma once

#include "platform/base/cstring.h"

class CMarvaneExtension;

/// Appends the events section: the source's lines read now (output/event-import.h), each an
/// event of the widget's `events` array.
void AppendImportedEvents(const CMarvaneExtension& e, CString& out);

/// The separator of the local CSV file's fields: the first character of m_strSeparator, "," when
/// it is empty.
[[nodiscard]] char16_t CsvSeparator(const CMarvaneExtension& e);

/// Whether an event of the local CSV file of `e`, read now, repeats; false when it cannot be read.
[[nodiscard]] bool CsvEventsRepeat(const CMarvaneExtension& e);
