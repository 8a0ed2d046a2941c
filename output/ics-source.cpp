#include "output/ics-source.h"

#include "core/extension.h"
#include "core/number-text.h"
#include "output/escape.h"
#include "output/events-section.h"
#include "platform/base/file-system.h"
#include "platform/base/file.h"

#include <libical/ical.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{
using namespace std::string_view_literals;

// The part of the file read at once, and the largest event checked: a bigger one is copied
// unchecked, so that the memory stays bounded whatever the file holds.
constexpr unsigned kReadSize = 1u << 18;
constexpr size_t kLargestCheckedEvent = 1u << 20;

CString SourceFileName(const CMarvaneExtension& e)
{
    CString name(u"kalo-calendar-events-");
    AppendInt(name, e.m_nID);
    name += e.m_nDataSource == kSourceIcsOnline ? u".php"sv : u".ics"sv;
    return name;
}

bool StartsWithNoCase(std::string_view text, std::string_view start)
{
    if (text.size() < start.size())
        return false;
    for (size_t i = 0; i < start.size(); ++i)
    {
        const char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
        if (c != start[i])
            return false;
    }
    return true;
}

struct ComponentFree
{
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

struct IteratorFree
{
    void operator()(icalrecur_iterator* iterator) const { icalrecur_iterator_free(iterator); }
};

// The event's name for a message: its SUMMARY in quotes, or nothing.
CString EventName(icalcomponent* event)
{
    const char* summary = icalcomponent_get_summary(event);
    if (!summary || !*summary)
        return CString(u"the event"sv);
    CString name(u"the event '"sv);
    name += CString::FromUtf8(summary);
    name += u'\'';
    return name;
}

// The values of the event's properties called `name` (unfolded), as the file writes them.
std::vector<std::string> RawValues(const std::string& text, std::string_view name)
{
    std::vector<std::string> values;
    std::string unfolded;
    unfolded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\r')
            continue;
        if (text[i] == '\n' && i + 1 < text.size() && (text[i + 1] == ' ' || text[i + 1] == '\t'))
        {
            ++i;
            continue;
        }
        unfolded += text[i];
    }
    size_t start = 0;
    while (start < unfolded.size())
    {
        size_t end = unfolded.find('\n', start);
        if (end == std::string::npos)
            end = unfolded.size();
        const std::string_view line = std::string_view(unfolded).substr(start, end - start);
        if (StartsWithNoCase(line, name) && line.size() > name.size() &&
            (line[name.size()] == ':' || line[name.size()] == ';'))
        {
            const size_t colon = line.find(':');
            if (colon != std::string_view::npos)
                values.emplace_back(line.substr(colon + 1));
        }
        start = end + 1;
    }
    return values;
}

// What keeps the widget from showing the event libical reads from `text`, or empty.
CString EventProblem(const std::string& text)
{
    const Component event(icalparser_parse_string(text.c_str()));
    if (!event || icalcomponent_isa(event.get()) != ICAL_VEVENT_COMPONENT)
        return CString(u"libical reads no event"sv);
    icalproperty* start = icalcomponent_get_first_property(event.get(), ICAL_DTSTART_PROPERTY);
    if (!start)
    {
        CString problem = EventName(event.get());
        problem += u" has no DTSTART that libical reads"sv;
        return problem;
    }
    for (const std::string& rule : RawValues(text, "RRULE"))
    {
        icalerror_clear_errno();
        const icalrecurrencetype recurrence = icalrecurrencetype_from_string(rule.c_str());
        const bool read = recurrence.freq != ICAL_NO_RECURRENCE && icalerrno == ICAL_NO_ERROR &&
                          std::unique_ptr<icalrecur_iterator, IteratorFree>(
                              icalrecur_iterator_new(recurrence, icalproperty_get_dtstart(start))) != nullptr;
        icalerror_clear_errno();
        if (!read)
        {
            CString problem = EventName(event.get());
            problem += u" repeats by '"sv;
            problem += CString::FromUtf8(rule);
            problem += u"', which is no rule libical reads"sv;
            return problem;
        }
    }
    return CString();
}

// The target file in the sub-folder of its type, created when missing.
CString TargetPath(CMarvaneExtension& e, const CString& publishFolder)
{
    CString folder(publishFolder);
    folder.TrimRight(u'/');
    folder += u'/';
    const CString name = SourceFileName(e);
    return folder + e.PrepareImagesFolder(folder, name) + name;
}

int CopyCheckedFile(CMarvaneExtension& e, const CString& target)
{
    CFile in;
    if (!in.Open(e.m_strFileName, CFile::modeRead | CFile::shareDenyWrite))
        return 1;
    CFileReplacement out;
    if (!out.Begin(ToNativePath(target)))
        return 0;
    CIcsChecker checker(e.m_strFileName);
    std::vector<char> buffer(kReadSize);
    std::string partial; // the start of a line that a part cut
    try
    {
        for (;;)
        {
            const unsigned read = in.Read(buffer.data(), kReadSize);
            if (read == 0)
                break;
            if (!out.Write(buffer.data(), read))
                return 0;
            std::string_view part(buffer.data(), read);
            for (size_t end = part.find('\n'); end != std::string_view::npos; end = part.find('\n'))
            {
                if (partial.empty())
                    checker.Line(part.substr(0, end));
                else
                {
                    partial.append(part.substr(0, end));
                    checker.Line(partial);
                    partial.clear();
                }
                part.remove_prefix(end + 1);
            }
            // A line longer than any event that is checked need not be kept whole.
            if (partial.size() < kLargestCheckedEvent)
                partial.append(part.substr(0, kLargestCheckedEvent - partial.size()));
        }
    }
    catch (const CFileException&)
    {
        return 1; // a file that cannot be read to its end is published as far as it was
    }
    if (!partial.empty())
        checker.Line(partial);
    checker.Finish();
    return out.Finish() && out.Commit() ? 1 : 0;
}
} // namespace

void CIcsChecker::Line(std::string_view line)
{
    ++m_number;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (m_number == 1 && line.starts_with("\xEF\xBB\xBF"sv))
        line.remove_prefix(3);
    if (m_refused)
        return;
    if (!m_begun)
    {
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            return;
        if (!StartsWithNoCase(line, "BEGIN:VCALENDAR"))
        {
            m_problems.Add(m_number,
                           u"the file does not begin with BEGIN:VCALENDAR, so it is no iCalendar text");
            m_refused = true;
            return;
        }
        m_begun = true;
        return;
    }
    const bool folded = !line.empty() && (line[0] == ' ' || line[0] == '\t');
    if (m_depth == 0)
    {
        if (!folded && StartsWithNoCase(line, "BEGIN:VEVENT"))
        {
            m_depth = 1;
            m_eventLine = m_number;
            m_event.clear();
            m_checked = true;
            Keep(line);
        }
        else if (!folded && StartsWithNoCase(line, "END:VCALENDAR"))
            m_ended = true;
        return;
    }
    Keep(line);
    if (folded)
        return;
    if (StartsWithNoCase(line, "BEGIN:"))
        ++m_depth;
    else if (StartsWithNoCase(line, "END:") && --m_depth == 0)
    {
        if (m_checked)
            if (const CString problem = EventProblem(m_event); !problem.IsEmpty())
                m_problems.Add(m_eventLine, problem);
        m_event.clear();
    }
}

void CIcsChecker::Finish()
{
    if (!m_refused)
    {
        if (!m_begun)
            m_problems.Add(m_number == 0 ? 1 : m_number, u"the file is empty, so it is no iCalendar text");
        else if (m_depth > 0)
            m_problems.Add(m_eventLine, u"the event begun here is cut short at the end of the file");
        else if (!m_ended)
            m_problems.Add(m_number, u"the file ends without END:VCALENDAR: it is cut short");
    }
    m_problems.Tell();
}

void CIcsChecker::Keep(std::string_view line)
{
    if (!m_checked)
        return;
    if (m_event.size() + line.size() > kLargestCheckedEvent)
    {
        m_checked = false;
        std::string().swap(m_event);
        return;
    }
    m_event += line;
    m_event += "\r\n";
}

bool IsIcsSource(const CMarvaneExtension& e)
{
    return e.m_nDataSource == kSourceIcsOnline || e.m_nDataSource == kSourceIcsLocal;
}

CString IcsPageAddress(const CMarvaneExtension& e)
{
    if (!IsIcsSource(e))
        return CString();
    const CString name = SourceFileName(e);
    CString address = e.PublishSubFolder(name);
    if (!address.IsEmpty())
        address += u'/';
    return address + name;
}

CString IcsFeedScript(const CMarvaneExtension& e, const CResourceModule& module)
{
    const CResourceEntry* code = FindResourceIn(module, u"PHP", u"KALO-CALENDAR-FEED.PHP");
    if (!code)
        return CString();
    CString script(u"<?php\n$feed = '"sv);
    AppendPhpString(script, e.m_strURL);
    script += u"';\n"sv;
    script += CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(code->data), code->size));
    return script;
}

int CopyIcsSource(CMarvaneExtension& e, const CString& publishFolder, const CResourceModule& module)
{
    if (e.m_nDataSource == kSourceIcsLocal)
        return CopyCheckedFile(e, TargetPath(e, publishFolder));
    if (e.m_nDataSource != kSourceIcsOnline)
        return 1;
    const std::string script = IcsFeedScript(e, module).ToUtf8();
    return WriteFileAtomically(ToNativePath(TargetPath(e, publishFolder)), script.data(), script.size()) ? 1
                                                                                                         : 0;
}
