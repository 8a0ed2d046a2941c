#include "host/member-listing.h"

#include "host/escape.h"
#include "host/member-values.h"

namespace
{
void AppendLine(std::string& out, std::string_view name, std::string_view value)
{
    out.append(name).append(" = ").append(value).append("\n");
}
} // namespace

std::string FormatMembers(const CalendarRecord& record, const RECT& rect, bool revealPassword)
{
    std::string out;
    out.reserve(4096);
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
            break;
        }
        case FieldKind::TextList:
        {
            // One line per event: written straight into the listing, grown once for most lists.
            const TextList& list = std::get<TextList>(value);
            size_t units = 0;
            for (const CString& line : list)
                units += static_cast<size_t>(line.GetLength());
            out.reserve(out.size() + units + list.size() * (field.name.size() + 12));
            for (size_t j = 0; j < list.size(); ++j)
            {
                out.append(field.name).append("[").append(std::to_string(j)).append("] = ");
                AppendEscaped(out, list[j]);
                out += '\n';
            }
            break;
        }
        case FieldKind::TextMap:
            for (const auto& [key, entry] : std::get<TextMap>(value))
                AppendLine(out, std::string(field.name) + "[" + EscapeText(key) + "]", EscapeText(entry));
            break;
        }
    }
    return out;
}
