#include "host/change-report.h"

#include "host/escape.h"
#include "host/member-values.h"

#include "core/further-settings.h"

#include <functional>
#include <vector>

namespace
{
// A value for the line of changes: escaped, long texts shortened.
std::string Brief(const CString& text)
{
    constexpr int kLongest = 40;
    if (text.IsEmpty())
        return "(empty)";
    return text.GetLength() > kLongest ? EscapeText(text.Left(kLongest)) + "..." : EscapeText(text);
}

// Whether two event lines hold the same event: missing fields at the end read as empty, so
// lines that differ only in empty fields at their ends are one event written two ways.
bool SameEvent(const CString& a, const CString& b)
{
    const auto fields = [](const CString& line)
    {
        std::u16string_view view = line.view();
        while (view.ends_with(u'|'))
            view.remove_suffix(1);
        return view;
    };
    return fields(a) == fields(b);
}

// The further settings that changed, each by its key; false when none did, the text's other
// pairs alone.
bool AddFurtherChanges(const CString& from, const CString& to,
                       const std::function<void(std::string, const std::string&, const std::string&)>& change)
{
    bool changed = false;
    for (const CFurtherSettingInfo& setting : FurtherSettings())
    {
        const CString a = FurtherSetting(from, setting.key).value_or(FurtherSettingDefault(setting));
        const CString b = FurtherSetting(to, setting.key).value_or(FurtherSettingDefault(setting));
        if (a != b)
        {
            change(CString(setting.key).ToUtf8(), Brief(a), Brief(b));
            changed = true;
        }
    }
    return changed;
}

const CString* Find(const TextMap& map, const CString& key)
{
    for (const auto& [k, v] : map)
        if (k == key)
            return &v;
    return nullptr;
}
} // namespace

std::string DescribeChanges(const CalendarRecord& before, const RECT& beforeRect, const CalendarRecord& after,
                            const RECT& afterRect)
{
    std::vector<std::string> changes;
    size_t rewritten = 0; // event lines written anew, each the same event
    const auto change = [&](std::string name, const std::string& from, const std::string& to)
    { changes.push_back(std::move(name) + " " + from + " -> " + to); };
    if (FormatRect(beforeRect) != FormatRect(afterRect))
        change("m_rect", FormatRect(beforeRect), FormatRect(afterRect));
    const auto fields = RecordFields();
    for (size_t i = 0; i < fields.size(); ++i)
    {
        const std::string name(fields[i].name);
        const FieldValue& from = before.values[i];
        const FieldValue& to = after.values[i];
        if (from == to)
            continue;
        switch (fields[i].kind)
        {
        case FieldKind::Int:
        case FieldKind::Bool:
            change(name, std::to_string(static_cast<std::int32_t>(std::get<std::uint32_t>(from))),
                   std::to_string(static_cast<std::int32_t>(std::get<std::uint32_t>(to))));
            break;
        case FieldKind::Colour:
            change(name, FormatColour(std::get<std::uint32_t>(from)),
                   FormatColour(std::get<std::uint32_t>(to)));
            break;
        case FieldKind::Text:
            if (name == kSecretMember)
                changes.push_back(name + (std::get<CString>(to).IsEmpty() ? " removed" : " changed"));
            else if (name == "m_strReserved" &&
                     AddFurtherChanges(std::get<CString>(from), std::get<CString>(to), change))
                break;
            else
                change(name, Brief(std::get<CString>(from)), Brief(std::get<CString>(to)));
            break;
        case FieldKind::TextList:
        {
            const TextList& a = std::get<TextList>(from);
            const TextList& b = std::get<TextList>(to);
            if (a.size() != b.size())
                change(name, std::to_string(a.size()),
                       std::to_string(b.size()) + (b.size() == 1 ? " event" : " events"));
            else
                for (size_t j = 0; j < a.size(); ++j)
                    if (SameEvent(a[j], b[j]))
                        rewritten += a[j] != b[j] ? 1 : 0;
                    else
                        change(name + "[" + std::to_string(j) + "]", Brief(a[j]), Brief(b[j]));
            break;
        }
        case FieldKind::TextMap:
        {
            const TextMap& a = std::get<TextMap>(from);
            const TextMap& b = std::get<TextMap>(to);
            const auto entry = [&](const CString& key)
            {
                const CString* old = Find(a, key);
                const CString* now = Find(b, key);
                if (!old || !now || *old != *now)
                    change(name + "[" + EscapeText(key) + "]", old ? Brief(*old) : "(none)",
                           now ? Brief(*now) : "(none)");
            };
            for (const auto& [key, value] : a)
                entry(key);
            for (const auto& [key, value] : b)
                if (!Find(a, key))
                    entry(key);
            break;
        }
        }
    }
    std::string line;
    for (const std::string& c : changes)
        line += (line.empty() ? "" : ", ") + c;
    if (line.empty())
        line = "nothing changed";
    if (rewritten == 1)
        line += "; 1 event line rewritten, the same event (only empty fields at its end differ)";
    else if (rewritten > 1)
        line += "; " + std::to_string(rewritten) +
                " event lines rewritten, the same events (only empty fields at their ends differ)";
    return line;
}
