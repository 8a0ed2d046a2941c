// The events section of the sources read at publish time (local CSV file, MS Access table), and
// how their lines that give no event are told.
#pragma once

#include "platform/base/cstring.h"

class CMarvaneExtension;

/// Appends the events section: the source's lines read now (output/event-import.h), each an
/// event of the widget's `events` array.
void AppendImportedEvents(const CMarvaneExtension& e, CString& out);

/// Whether an event of the local CSV file of `e`, read now, repeats; false when it cannot be read.
[[nodiscard]] bool CsvEventsRepeat(const CMarvaneExtension& e);

/// The lines of a local file that give no event, told in one message box: the first few each
/// with its number and reason ("FILE line N: REASON: the calendar does not show it"), the others
/// counted.
class CNoEventLines
{
public:
    explicit CNoEventLines(const CString& file) : m_file(file) {}

    void Add(size_t number, const CString& problem);
    /// Shows the box, when a line was added.
    void Tell();

private:
    static constexpr size_t kListed = 10;
    const CString& m_file;
    CString m_text;
    size_t m_count = 0;
};
