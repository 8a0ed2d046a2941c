// Readers of the local event sources: CSV files and MS Access tables, read at publish time.
#pragma once

#include "core/event-line.h"
#include "platform/base/collections.h"
#include "platform/base/wintypes.h"

#include <functional>
#include <string>
#include <string_view>

/// Appends the lines of the CSV file at `path` to `lines`: split at line feeds (at carriage
/// returns in a file that has no line feed), every carriage return removed, trimmed, blank
/// lines skipped. UTF-16 in either byte order with its byte-order mark, UTF-8 with one, the
/// locale's character set otherwise, except that where that is UTF-8 a file that is not valid
/// UTF-8 is read as Windows-1252; the mark itself is dropped. FALSE, with no lines,
/// when the file is missing, unreadable or locked by another program.
BOOL ReadCsvLines(const CString& path, CStringArray& lines);

/// The decoding and splitting of ReadCsvLines, for a file's bytes already read.
void AppendCsvLines(std::string_view bytes, CStringArray& lines);

/// Calls `line` with each line of a CSV file's bytes as ReadCsvLines adds them and its line's
/// number in the file (from 1, blank lines counted), decoded a piece at a time: the text is
/// never held whole, and the view lasts for the call.
void ForEachCsvLine(std::string_view bytes, const std::function<void(std::u16string_view, size_t)>& line);

/// ForEachCsvLine for the CSV file at `path`, after `measured`, unless empty, with the file's
/// size in bytes and its number of line feeds or of carriage returns, whichever is larger. The
/// file is read twice, a part at a time into one buffer, locked against other programs all the
/// while: first for its size and encoding, then for its lines, so it is never held whole. FALSE
/// when the file is missing, unreadable or locked (nothing is called then), or when a read fails
/// after `measured` (the lines before it stay given).
BOOL ForEachCsvFileLine(const CString& path,
                        const std::function<void(size_t bytes, size_t lineEnds)>& measured,
                        const std::function<void(std::u16string_view, size_t)>& line);

/// Whether a line of the CSV file at `path`, as ForEachCsvFileLine gives them, may hold `count`
/// separators or more: false only when none does. The file is read once, and where its encoding
/// allows (UTF-8, Windows-1252, with an ASCII separator) looked at as bytes, not decoded; true
/// otherwise, and when a read fails. False when the file is missing, unreadable or locked.
[[nodiscard]] bool CsvLinesMayHold(const CString& path, char16_t separator, size_t count);

/// The event fields of one line of a CSV file separated by `separator`: the first seven as
/// SplitFields gives them; the rest of the line is the repeat rule and the excluded dates, split
/// so that the rule's own ";" and "," do not cut it whatever the separator. The excluded dates
/// are the columns at the end that hold nothing but dates (digits-digits-digits, separated by
/// commas) or nothing, joined on commas into `scratch`, which holds them until it is next handed
/// in; the rule is the columns before them as the line has them. "FREQ=WEEKLY;BYDAY=TU,TH;2027-01-05"
/// is that rule and that date with either separator.
void SplitCsvEventFields(std::u16string_view line, char16_t separator, EventFields& fields,
                         std::u16string& scratch);

/// Whether the event of a line of a CSV file separated by `separator` repeats: the rule
/// SplitCsvEventFields gives it is not empty. A line of fewer than seven separators, which holds
/// no rule, is only counted, not split.
[[nodiscard]] bool CsvEventRepeats(std::u16string_view line, char16_t separator);

/// The separator of the texts ReadAccessRows gives.
constexpr char16_t kAccessSeparator = u';';

/// Whether a database error is shown to the user.
enum class DatabaseErrors
{
    Shown,
    Unshown,
};

/// Appends one text per row of `table` in the MS Access database at `path`: the columns
/// from the second on joined on ";" by AppendJoinedField (core/event-line.h), so that a ";" of a
/// value stays in its field when SplitJoinedFields reads the text, and the empty columns at
/// the end left out (NULL reads as empty). A database error is shown in a message box unless
/// `errors` says otherwise; the rows read before it stay. TRUE when the reading ran to its end.
BOOL ReadAccessRows(const CString& path, const CString& table, CStringArray& lines,
                    DatabaseErrors errors = DatabaseErrors::Shown);

/// The character a byte of Windows-1252 stands for; the five bytes the code page leaves
/// undefined stand for the C1 controls, as Windows reads them.
[[nodiscard]] char16_t Windows1252ToUnicode(unsigned char byte);

/// Whether a browser would run script when opening `url` (javascript:, vbscript:, data:),
/// reading it as browsers do: spaces and control characters anywhere do not count.
[[nodiscard]] bool IsScriptUrl(std::u16string_view url);
