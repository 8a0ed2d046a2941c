// The harness's own reader and writer of a calendar's archive record: the field layout the
// module's Serialize writes, so members can be shown and changed by name.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/file.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

enum class FieldKind
{
    Int,
    Bool,
    Colour,
    Text,
    TextList,
    TextMap,
};

struct RecordField
{
    std::string_view name;
    FieldKind kind;
};

/// The stored fields after the version, in record order.
[[nodiscard]] std::span<const RecordField> RecordFields();
/// Index into RecordFields(), or -1.
[[nodiscard]] int FindRecordField(std::string_view name);

/// The values an enumerated member may hold (those the properties dialog offers).
struct FieldRange
{
    std::string_view name;
    int low;
    int high;
};
[[nodiscard]] std::span<const FieldRange> FieldRanges();

using TextList = std::vector<CString>;
using TextMap = std::vector<std::pair<CString, CString>>; // in stored order, keys unique
/// Numbers (int, BOOL, COLORREF) keep their four bytes as stored.
using FieldValue = std::variant<std::uint32_t, CString, TextList, TextMap>;

struct CalendarRecord
{
    std::int32_t version = 100;
    std::vector<FieldValue> values; // one per RecordFields() entry

    [[nodiscard]] const FieldValue& Value(std::string_view name) const;
    [[nodiscard]] FieldValue& Value(std::string_view name);
};

/// A record's bytes, in the memory an archive's file reads and writes in place (a growth leaves
/// them unset until written), so records move into and out of files without a copy.
using Bytes = CMemFile::Buffer;

/// Reads a whole record; throws HostError saying what is wrong when the bytes are not exactly
/// one record (ends early, a damaged count, bytes left over) or an enumerated member is out of
/// its range.
[[nodiscard]] CalendarRecord DecodeRecord(std::span<const unsigned char> bytes);
/// DecodeRecord of bytes the caller gives up, read where they are.
[[nodiscard]] CalendarRecord DecodeRecord(Bytes bytes);
/// DecodeRecord that hands each event line to `line` as it is read (in one string, which the
/// next line replaces) rather than keeping it: the record comes back with no event lines, and a
/// long list is read without a string of its own for every line. The bytes are read where they
/// are and left as they were, also when it throws.
[[nodiscard]] CalendarRecord DecodeRecord(Bytes& bytes, const std::function<void(const CString&)>& line);
/// DecodeRecord of every member but the event lines, whose list comes back empty; the bytes are
/// read where they are, as with a line sink.
[[nodiscard]] CalendarRecord DecodeRecordWithoutLines(Bytes& bytes);
/// The same bytes back when DecodeRecord would read them, checked as it checks them but without
/// keeping the event lines; throws HostError as DecodeRecord does.
[[nodiscard]] Bytes CheckedRecord(Bytes bytes);
[[nodiscard]] Bytes EncodeRecord(const CalendarRecord& record);

/// Replaces the text member `name` of a record by what `change` makes of its stored value, every
/// other byte kept; only the fields before it are read. Throws HostError when `name` is no text
/// member or the record ends before the text does (`record` is then left empty).
void ChangeRecordText(Bytes& record, std::string_view name,
                      const std::function<CString(const CString&)>& change);
