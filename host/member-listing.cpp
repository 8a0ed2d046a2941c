#include "host/member-listing.h"

#include "host/escape.h"
#include "host/member-values.h"

#include "core/event-line.h"
#include "core/further-settings.h"

#include <cstdint>

namespace
{
void AppendLine(std::string& out, std::string_view name, std::string_view value)
{
    out.append(name).append(" = ").append(value).append("\n");
}

// The page's default stylesheet takes m_nFontSize; the map's entry for -1 is read only when
// breakpoint -1 is selected (LoadBreakpointData), and the dialog's OK writes it anew. When the
// two differ, a note says which size the page gets.
void AppendFontSizeNote(std::string& out, const CalendarRecord& record)
{
    const auto fontSize = static_cast<std::int32_t>(std::get<std::uint32_t>(record.Value("m_nFontSize")));
    for (const auto& [width, value] : std::get<TextMap>(record.Value("m_mapBreakpoints")))
    {
        const std::string size = ExtractField(value, 0, u'|').ToUtf8();
        if (width == u"-1" && size != std::to_string(fontSize))
            out += "# the page uses m_nFontSize " + std::to_string(fontSize) +
                   " for the default breakpoint; m_mapBreakpoints[-1] " + size +
                   " is used only with --breakpoint -1 (publish, output, edit)\n";
    }
}
// Each further setting by its own key, as stored (its default when it is not), after the text
// that holds them.
void AppendFurtherSettings(std::string& out, const CString& settings)
{
    for (const CFurtherSettingInfo& setting : FurtherSettings())
        AppendLine(
            out, CString(setting.key).ToUtf8(),
            EscapeText(FurtherSetting(settings, setting.key).value_or(FurtherSettingDefault(setting))));
}
} // namespace

std::string FormatMembers(const CalendarRecord& record, const RECT& rect, bool revealPassword)
{
    const TextList& list = std::get<TextList>(record.Value("m_arrEvents"));
    size_t units = 0;
    for (const CString& line : list)
        units += static_cast<size_t>(line.GetLength());
    MemberListing listing(units + list.size() * 24);
    for (const CString& line : list)
        listing.AddEventLine(line);
    return listing.Finish(record, rect, revealPassword);
}

MemberListing::MemberListing(size_t room)
{
    m_lines.reserve(room);
}

void MemberListing::AddEventLine(const CString& line)
{
    m_lines.append("m_arrEvents[").append(std::to_string(m_count++)).append("] = ");
    AppendEscaped(m_lines, line);
    m_lines += '\n';
}

std::string MemberListing::Finish(const CalendarRecord& record, const RECT& rect, bool revealPassword)
{
    std::string out;
    AppendLine(out, "m_rect", FormatRect(rect));
    const auto fields = RecordFields();
    for (size_t i = 0; i < fields.size(); ++i)
    {
        const RecordField& field = fields[i];
        const FieldValue& value = record.values[i];
        switch (field.kind)
        {
        case FieldKind::Int:
        case FieldKind::Bool:
            AppendLine(out, field.name,
                       std::to_string(static_cast<std::int32_t>(std::get<std::uint32_t>(value))));
            break;
        case FieldKind::Colour:
            AppendLine(out, field.name, FormatColour(std::get<std::uint32_t>(value)));
            break;
        case FieldKind::Text:
        {
            const CString& text = std::get<CString>(value);
            // The database password is a secret: a listing says only whether one is set.
            AppendLine(out, field.name,
                       field.name == kSecretMember && !revealPassword && !text.IsEmpty() ? "********"
                                                                                         : EscapeText(text));
            if (field.name == "m_strReserved")
                AppendFurtherSettings(out, text);
            break;
        }
        case FieldKind::TextList:
            // The lines go after what comes before them where they are, not copied.
            m_lines.insert(0, out);
            out = std::move(m_lines);
            m_lines.clear();
            m_count = 0;
            break;
        case FieldKind::TextMap:
            for (const auto& [key, entry] : std::get<TextMap>(value))
                AppendLine(out, std::string(field.name) + "[" + EscapeText(key) + "]", EscapeText(entry));
            break;
        }
    }
    AppendFontSizeNote(out, record);
    return out;
}
