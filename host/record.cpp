#include "host/record.h"

#include "host/host-error.h"

#include "platform/base/archive.h"
#include "platform/base/file.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
constexpr std::array<RecordField, 43> kFields{{
    {"m_nID", FieldKind::Int},
    {"m_nDataSource", FieldKind::Int},
    {"m_strFileName", FieldKind::Text},
    {"m_strSeparator", FieldKind::Text},
    {"m_strMySQLDatabase", FieldKind::Text},
    {"m_strMySQLPassword", FieldKind::Text},
    {"m_strMySQLServer", FieldKind::Text},
    {"m_strMySQLTable", FieldKind::Text},
    {"m_strMySQLUsername", FieldKind::Text},
    {"m_strURL", FieldKind::Text},
    {"m_nFontSize", FieldKind::Int},
    {"m_strFontFamily", FieldKind::Text},
    {"m_strLanguage", FieldKind::Text},
    {"m_clrBorder", FieldKind::Colour},
    {"m_nHeaderFontStyle", FieldKind::Int},
    {"m_nHeaderFontSize", FieldKind::Int},
    {"m_nReserved", FieldKind::Int},
    {"m_nBorderWidth", FieldKind::Int},
    {"m_nBorderRadius", FieldKind::Int},
    {"m_bShadows", FieldKind::Bool},
    {"m_strTable", FieldKind::Text},
    {"m_strReserved", FieldKind::Text},
    {"m_strMySQLFilter", FieldKind::Text},
    {"m_nDisplayMode", FieldKind::Int},
    {"m_bEventListToggler", FieldKind::Bool},
    {"m_bSidebarToggler", FieldKind::Bool},
    {"m_bEventDisplayDefault", FieldKind::Bool},
    {"m_bSidebarDisplayDefault", FieldKind::Bool},
    {"m_bTodayHighlight", FieldKind::Bool},
    {"m_nWeekStart", FieldKind::Int},
    {"m_clrBackground", FieldKind::Colour},
    {"m_clrAccent", FieldKind::Colour},
    {"m_clrAccentText", FieldKind::Colour},
    {"m_clrAccentHover", FieldKind::Colour},
    {"m_clrEvents", FieldKind::Colour},
    {"m_clrDayHover", FieldKind::Colour},
    {"m_clrDayBorder", FieldKind::Colour},
    {"m_clrDayEventText", FieldKind::Colour},
    {"m_clrTodayText", FieldKind::Colour},
    {"m_clrTodayBackground", FieldKind::Colour},
    {"m_clrText", FieldKind::Colour},
    {"m_arrEvents", FieldKind::TextList},
    {"m_mapBreakpoints", FieldKind::TextMap},
}};

constexpr FieldRange kRanges[] = {
    {"m_nDataSource", 0, 7},
    {"m_nWeekStart", 0, 1},
    {"m_nDisplayMode", 0, 1},
    {"m_nHeaderFontStyle", 0, 3},
};

// Where the event lines go: kept in the list when null, else each handed over as it is read, in
// one string, and the list given back empty, so that a long one allocates nothing per line.
using LineSink = std::function<void(const CString&)>;
// The sink of the reads that check the lines alone: ReadField reads past each line without
// copying it, and never calls it.
const LineSink kCheckedOnly = [](const CString&) {};

FieldValue ReadField(CArchive& ar, FieldKind kind, const LineSink* lines)
{
    switch (kind)
    {
    case FieldKind::Int:
    case FieldKind::Bool:
    case FieldKind::Colour:
    {
        DWORD value = 0;
        ar >> value;
        return value;
    }
    case FieldKind::Text:
    {
        CString text;
        ar >> text;
        return text;
    }
    case FieldKind::TextList:
    {
        // Every string takes at least one byte, so a count beyond the bytes left is damage.
        const std::uint64_t count = ar.ReadCount();
        if (count > ar.RemainingBytes())
            throw HostError("the event list claims " + std::to_string(count) +
                            " lines, more than the record holds");
        TextList list;
        if (lines == &kCheckedOnly)
        {
            for (std::uint64_t i = 0; i < count; ++i)
                ar.SkipString();
            return list;
        }
        if (lines)
        {
            CString line;
            for (std::uint64_t i = 0; i < count; ++i)
            {
                ar >> line;
                (*lines)(line);
            }
            return list;
        }
        list.reserve(static_cast<size_t>(count));
        for (std::uint64_t i = 0; i < count; ++i)
        {
            CString line;
            ar >> line;
            list.push_back(std::move(line));
        }
        return list;
    }
    case FieldKind::TextMap:
    {
        const std::uint64_t count = ar.ReadCount();
        if (count > ar.RemainingBytes() / 2)
            throw HostError("the breakpoint map claims " + std::to_string(count) +
                            " entries, more than the record holds");
        TextMap map;
        for (std::uint64_t i = 0; i < count; ++i)
        {
            CString key;
            CString value;
            ar >> key >> value;
            bool replaced = false;
            for (auto& entry : map)
                if (entry.first == key)
                {
                    entry.second = value; // a later pair replaces an earlier one, as loading does
                    replaced = true;
                }
            if (!replaced)
                map.emplace_back(std::move(key), std::move(value));
        }
        return map;
    }
    }
    throw HostError("unknown field kind");
}

struct FieldWriter
{
    CArchive& ar;
    void operator()(std::uint32_t value) const { ar << static_cast<DWORD>(value); }
    void operator()(const CString& text) const { ar << text; }
    void operator()(const TextList& list) const
    {
        ar.WriteCount(list.size());
        ar.WriteStrings(list);
    }
    void operator()(const TextMap& map) const
    {
        ar.WriteCount(map.size());
        for (const auto& [key, value] : map)
            ar << key << value;
    }
};
} // namespace

std::span<const RecordField> RecordFields()
{
    return kFields;
}

int FindRecordField(std::string_view name)
{
    for (size_t i = 0; i < kFields.size(); ++i)
        if (kFields[i].name == name)
            return static_cast<int>(i);
    return -1;
}

std::span<const FieldRange> FieldRanges()
{
    return kRanges;
}

const FieldValue& CalendarRecord::Value(std::string_view name) const
{
    const int index = FindRecordField(name);
    if (index < 0 || static_cast<size_t>(index) >= values.size())
        throw HostError("the record has no field " + std::string(name));
    return values[static_cast<size_t>(index)];
}

FieldValue& CalendarRecord::Value(std::string_view name)
{
    return const_cast<FieldValue&>(static_cast<const CalendarRecord&>(*this).Value(name));
}

namespace
{
// Reads the version, then the first `count` fields, into `record`; throws HostError naming the
// field that ends early.
void ReadFields(CArchive& ar, CalendarRecord& record, size_t count, const LineSink* lines)
{
    std::string reading = "its version";
    try
    {
        ar >> record.version;
        record.values.reserve(count);
        for (size_t i = 0; i < count; ++i)
        {
            reading = kFields[i].name;
            record.values.push_back(ReadField(ar, kFields[i].kind, lines));
        }
    }
    catch (const CArchiveException&)
    {
        throw HostError("the record ends early in " + reading);
    }
}

CalendarRecord ReadRecord(CMemFile& file, const LineSink* lines)
{
    CArchive ar(&file, CArchive::load);
    CalendarRecord record;
    ReadFields(ar, record, kFields.size(), lines);
    if (const std::uint64_t left = ar.RemainingBytes(); left > 0)
        throw HostError("the record has " + std::to_string(left) + " bytes after its last field");
    // A value the dialog never offers would give a page without events or options.
    for (const FieldRange& range : kRanges)
    {
        const auto value = static_cast<std::int32_t>(std::get<std::uint32_t>(record.Value(range.name)));
        if (value < range.low || value > range.high)
            throw HostError("the record's " + std::string(range.name) + " is " + std::to_string(value) +
                            ": expected a number from " + std::to_string(range.low) + " to " +
                            std::to_string(range.high));
    }
    return record;
}
} // namespace

CalendarRecord DecodeRecord(std::span<const unsigned char> bytes)
{
    return DecodeRecord(Bytes(bytes.begin(), bytes.end()));
}

CalendarRecord DecodeRecord(Bytes bytes)
{
    CMemFile file(std::move(bytes));
    return ReadRecord(file, nullptr);
}

CalendarRecord DecodeRecord(Bytes& bytes, const std::function<void(const CString&)>& line)
{
    CMemFile file(std::move(bytes));
    try
    {
        CalendarRecord record = ReadRecord(file, &line);
        bytes = file.Detach();
        return record;
    }
    catch (...)
    {
        bytes = file.Detach();
        throw;
    }
}

CalendarRecord DecodeRecordWithoutLines(Bytes& bytes)
{
    return DecodeRecord(bytes, kCheckedOnly);
}

Bytes CheckedRecord(Bytes bytes)
{
    (void)DecodeRecordWithoutLines(bytes);
    return bytes;
}

Bytes EncodeRecord(const CalendarRecord& record)
{
    if (record.values.size() != kFields.size())
        throw HostError("incomplete record");
    // Room for the longest form of every value, so that writing a long list never grows the
    // memory (which would hold it twice for a moment); what is not written is never touched.
    const auto room = [](const CString& text) { return 18 + 2 * static_cast<size_t>(text.GetLength()); };
    size_t size = 4;
    for (const FieldValue& value : record.values)
    {
        if (const auto* text = std::get_if<CString>(&value))
            size += room(*text);
        else if (const auto* list = std::get_if<TextList>(&value))
            for (const CString& line : *list)
                size += room(line);
        else if (const auto* map = std::get_if<TextMap>(&value))
            for (const auto& [key, entry] : *map)
                size += room(key) + room(entry);
        size += 14; // a number, or the count of a list
    }
    Bytes bytes;
    bytes.reserve(size);
    CMemFile file(std::move(bytes));
    CArchive ar(&file, CArchive::store);
    ar << static_cast<int>(record.version);
    for (const FieldValue& value : record.values)
        std::visit(FieldWriter{ar}, value);
    ar.Flush();
    return file.Detach();
}

void ChangeRecordText(Bytes& record, std::string_view name,
                      const std::function<CString(const CString&)>& change)
{
    const int index = FindRecordField(name);
    if (index < 0 || kFields[static_cast<size_t>(index)].kind != FieldKind::Text)
        throw HostError("the record has no text member " + std::string(name));
    CMemFile file(std::move(record));
    CArchive ar(&file, CArchive::load);
    CalendarRecord before;
    ReadFields(ar, before, static_cast<size_t>(index), &kCheckedOnly);
    const size_t begin = file.GetPosition();
    CString text;
    try
    {
        ar >> text;
    }
    catch (const CArchiveException&)
    {
        throw HostError("the record ends early in " + std::string(name));
    }
    const size_t end = file.GetPosition();
    record = file.Detach();

    CMemFile written;
    CArchive out(&written, CArchive::store);
    out << change(text);
    out.Flush();
    const Bytes replacement = written.Detach();
    // In place: the bytes after the text move only when its length changes.
    const size_t tail = record.size() - end;
    const size_t moved = begin + replacement.size();
    if (moved > end)
        record.resize(moved + tail);
    std::memmove(record.data() + moved, record.data() + end, tail);
    record.resize(moved + tail);
    std::copy(replacement.begin(), replacement.end(), record.begin() + static_cast<std::ptrdiff_t>(begin));
}
