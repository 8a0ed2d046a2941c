// The `member = value` listing of `show`.
#pragma once

#include "host/record.h"

#include "platform/base/wintypes.h"

#include <string>

/// Every stored member, one `member = value` line each (LF-ended): the object's rectangle,
/// then the record's fields in record order, list and map entries one per line.
/// The MySQL password shows as "********" unless `revealPassword` is set. Texts are written
/// escaped as `set` reads them (EscapeText). When m_nFontSize, which the page's default
/// breakpoint uses, differs from m_mapBreakpoints[-1], which only --breakpoint -1 uses, a last
/// line starting with # says which size the page gets.
[[nodiscard]] std::string FormatMembers(const CalendarRecord& record, const RECT& rect, bool revealPassword);

/// FormatMembers made while a record is read by DecodeRecord with a line sink: each event line
/// is listed as it comes, the other members once the record is read, so that a long list is
/// written without being kept.
class MemberListing
{
public:
    /// Sets `room` bytes aside for the lines, such as the size of the record they are read
    /// from: two bytes a character there, about one in the listing.
    explicit MemberListing(size_t room = 0);
    /// Lists the next event line.
    void AddEventLine(const CString& line);
    /// The listing of `record` with the event lines added in place of its own.
    [[nodiscard]] std::string Finish(const CalendarRecord& record, const RECT& rect, bool revealPassword);

private:
    std::string m_lines;
    size_t m_count = 0;
};
