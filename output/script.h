// The initialisation script's pieces that every events section shares.
#pragma once

#include "platform/cstring.h"

class CMarvaneExtension;

/// Appends the date text of one event from fields 1 to 4 (start date, start time, end date,
/// end time) of `line` split on `separator`: a string, or a start and end pair when the end
/// date or the end time is set (an end time alone ends on the start date). The texts are
/// escaped as JavaScript strings.
void AppendEventDate(CString& out, const CString& line, char16_t separator);

/// Events section for the sources read at publish time (local CSV file, MS Access table).
void AppendImportedEvents(const CMarvaneExtension& e, CString& out);

/// Events section for the online sources (CSV file, MySQL table, JSON file): PHP run on the
/// web server that defines `events`.
void AppendServerFeed(const CMarvaneExtension& e, CString& out);
