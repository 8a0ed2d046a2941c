// The events section of the sources read at publish time (local CSV file, MS Access table), and
// how their lines that give no event are told.
#pragma once

#include "output/event-import.h"
#include "platform/base/cstring.h"

#include <functional>

class CMarvaneExtension;

/// Appends the events section: the source's lines read now (output/event-import.h), each an
/// event of the widget's `events` array.
void AppendImportedEvents(const CMarvaneExtension& e, CString& out);

/// The separator of the local CSV file's fields: the first character of m_strSeparator, "," when
/// it is empty.
[[nodiscard]] char16_t CsvSeparator(const CMarvaneExtension& e);

/// Calls `event` with the fields of each event the page carries from the start, in their order:
/// the calendar's own, or those of its local CSV file or Access table, read now, until `event`
/// returns false. A source that cannot be read gives none; a database error is shown in a message
/// box as `errors` says.
void ForEachPageEvent(const CMarvaneExtension& e, DatabaseErrors errors,
                      const std::function<bool(const EventFields&)>& event);

/// Whether one of the events the page carries from the start repeats: one of the calendar's own,
/// or of its local CSV file or Access table, read now. A source that cannot be read has none and
/// is not reported here (a database error shows no message box): the events section reports it.
[[nodiscard]] bool PageEventsRepeat(const CMarvaneExtension& e);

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
    CString m_file;
    CString m_text;
    size_t m_count = 0;
};
