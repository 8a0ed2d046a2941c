#include "host/publish-page.h"

#include "host/host-error.h"
#include "host/stderr-capture.h"
#include "host/text.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace
{
// Families every browser has; any other family a calendar lists (IncludeFonts) is linked from
// Google Fonts, as the designer does. The calendars list such a family only when their designer
// chose that font service.
constexpr std::u16string_view kWebSafeFonts[] = {
    u"Arial",  u"Arial Black",    u"Comic Sans MS", u"Courier New",     u"Georgia",      u"Helvetica",
    u"Impact", u"Lucida Console", u"Tahoma",        u"Times New Roman", u"Trebuchet MS", u"Verdana",
    u"serif",  u"sans-serif",     u"monospace",     u"cursive",         u"fantasy",      u"system-ui",
};

// The head line that marks a page as this program's, so a later publish may replace or remove
// it; a page without it was written by someone else and is never removed.
constexpr std::string_view kGeneratorLine = "<meta name=\"generator\" content=\"kalo-host\">";

// The UTF-8 of a text an object returned, "$ID$" replaced by the element's identifier.
std::string Placed(const CString& text, const CString& element)
{
    std::string placed;
    AppendUtf8(placed, text.view(), u"$ID$", element.ToUtf8());
    return placed;
}

// The same text of every calendar, one after the other.
void AppendEach(PageFile& page, const std::vector<PublishedCalendar>& calendars,
                CString (IExtensionObject::*text)())
{
    for (const PublishedCalendar& c : calendars)
        page.AppendLines((c.object.get()->*text)(), c.element);
}

std::string FontLink(const CString& family)
{
    for (std::u16string_view safe : kWebSafeFonts)
        if (family.CompareNoCase(safe) == 0)
            return std::string();
    std::string link = "<link href=\"https://fonts.googleapis.com/css?family=";
    for (const char c : family.ToUtf8())
    {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
            link += c;
        else if (c == ' ')
            link += '+';
        else
        {
            constexpr char kHex[] = "0123456789ABCDEF";
            link += '%';
            link += kHex[u >> 4];
            link += kHex[u & 15];
        }
    }
    link += "\" rel=\"stylesheet\" type=\"text/css\">\r\n";
    return link;
}

// The language of the first calendar names the page's language when it is a plain code.
std::string PageLanguage(const CalendarRecord& record)
{
    const std::string language = std::get<CString>(record.Value("m_strLanguage")).ToUtf8();
    if (language.empty() || language.size() > 16)
        return "en";
    for (const char c : language)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'))
            return "en";
    return language;
}

void AppendHead(PageFile& page, const std::vector<PublishedCalendar>& calendars,
                const std::vector<std::string>& scripts, const std::vector<std::string>& headLines)
{
    page += "<!DOCTYPE html>\r\n<html lang=\"" + PageLanguage(calendars[0].record) +
            "\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n" +
            std::string(kGeneratorLine) + "\r\n<title>Kalo Calendar</title>\r\n";
    CStringArray fonts;
    for (const PublishedCalendar& c : calendars)
        c.object->IncludeFonts(fonts);
    for (const CString& family : fonts)
        page += FontLink(family);
    for (const std::string& script : scripts)
        page += "<script type=\"text/javascript\" src=\"" + script + "\"></script>\r\n";
    for (const std::string& line : headLines)
        page += line + "\r\n";
}

// A stylesheet's lines indented for a block, each ending in CR LF.
std::string Indented(const std::string& css)
{
    std::string lines;
    for (size_t start = 0; start < css.size();)
    {
        const size_t end = std::min(css.find('\n', start), css.size());
        const std::string_view line = std::string_view(css).substr(start, end - start);
        if (!line.empty() && line != "\r")
            lines += "   ";
        lines.append(line);
        if (!line.ends_with('\r'))
            lines += '\r';
        lines += '\n';
        start = end + 1;
    }
    return lines;
}

// The stylesheets of the calendar's other breakpoints, each inside a block for page widths up to
// its own.
std::string BreakpointBlocks(const PublishedCalendar& c)
{
    std::string blocks;
    for (const auto& [width, css] : c.breakpointCss)
    {
        blocks += "@media (max-width: " + std::to_string(width) + "px)\r\n{\r\n";
        blocks += Indented(Placed(css, c.element));
        blocks += "}\r\n";
    }
    return blocks;
}

// The rule of the element that holds the calendar: the page's width in full display mode, else
// the width the designer gave it.
std::string ContainerRule(const PublishedCalendar& c)
{
    const std::string width =
        c.object->GetDisplayMode() != 0
            ? std::string("100%")
            : std::to_string(std::max<std::int64_t>(std::int64_t{c.rect.right} - c.rect.left, 0)) + "px";
    return "#" + c.element.ToUtf8() + "_container\r\n{\r\n   width: " + width +
           ";\r\n   max-width: 100%;\r\n   margin: 0 0 20px 0;\r\n}\r\n";
}

void AppendStyle(PageFile& page, const std::vector<PublishedCalendar>& calendars,
                 const OutputOptions& options)
{
    page += "<style type=\"text/css\">\r\n";
    for (const PublishedCalendar& c : calendars)
    {
        page += ContainerRule(c);
        page.AppendLines(c.object->GetCSS(), c.element);
        page.AppendLines(c.object->GetBreakPointCSS(0, 0, options.CurrentBreakpoint(), 0), c.element);
        // A page published for one breakpoint has none; otherwise the page follows the
        // designer's breakpoints by its width.
        page += BreakpointBlocks(c);
    }
    page += "</style>\r\n";
}

void AppendContainers(PageFile& page, const std::vector<PublishedCalendar>& calendars)
{
    for (const PublishedCalendar& c : calendars)
    {
        page += "<div id=\"" + c.element.ToUtf8() + "_container\">\r\n";
        page.AppendLines(c.object->GetHtml(u""), c.element);
        page += "</div>\r\n";
    }
}

void AppendReadyScript(PageFile& page, const std::vector<PublishedCalendar>& calendars,
                       std::vector<std::string>& warnings)
{
    page += "<script type=\"text/javascript\">\r\n$(document).ready(function()\r\n{\r\n";
    for (size_t i = 0; i < calendars.size(); ++i)
    {
        const PublishedCalendar& c = calendars[i];
        // Local sources are read now, by the module and the database driver.
        StderrCapture capture;
        const CString script = c.object->GetDocumentReadyScript();
        AddCalendarWarnings(warnings, i, capture.Finish());
        page.AppendLines(script, c.element);
    }
    page += "});\r\n</script>\r\n";
}
} // namespace

PageFile::PageFile(CFileReplacement& file, std::string path)
    : m_file(file), m_path(std::move(path)),
      m_out(
          [this](std::string_view bytes)
          {
              if (const FileResult written = m_file.Write(bytes.data(), bytes.size()); !written)
                  throw HostError("cannot write " + m_path + ": " + written.Reason() +
                                  "; nothing was published");
          })
{
}

PageFile& PageFile::operator+=(std::string_view bytes)
{
    m_out += bytes;
    return *this;
}

void PageFile::AppendLines(const CString& text, const CString& element)
{
    m_out.Append(text.view(), element.ToUtf8());
    if (!text.IsEmpty() && text[text.GetLength() - 1] != u'\n')
        *this += "\r\n";
}

void PageFile::Flush()
{
    m_out.Flush();
}

std::vector<std::string> HeadLines(const std::vector<PublishedCalendar>& calendars,
                                   std::vector<std::string>& warnings)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < calendars.size(); ++i)
    {
        const PublishedCalendar& c = calendars[i];
        // A local source is read for whether one of its events repeats.
        StderrCapture capture;
        const std::string header = Placed(c.object->GetHeaderHtml(), c.element);
        AddCalendarWarnings(warnings, i, capture.Finish());
        size_t start = 0;
        while (start < header.size())
        {
            size_t end = header.find('\n', start);
            if (end == std::string::npos)
                end = header.size();
            std::string line = header.substr(start, end - start);
            if (line.ends_with('\r'))
                line.pop_back();
            if (!line.empty() && std::find(lines.begin(), lines.end(), line) == lines.end())
                lines.push_back(line);
            start = end + 1;
        }
    }
    return lines;
}

void ComposePage(PageFile& page, const std::vector<PublishedCalendar>& calendars,
                 const std::vector<std::string>& scripts, const std::vector<std::string>& headLines,
                 const OutputOptions& options, std::vector<std::string>& warnings)
{
    AppendEach(page, calendars, &IExtensionObject::GetStartofPageHTML);
    AppendHead(page, calendars, scripts, headLines);
    AppendStyle(page, calendars, options);
    page += "</head>\r\n<body>\r\n";
    AppendEach(page, calendars, &IExtensionObject::GetBeginOfBodyHTML);
    AppendContainers(page, calendars);
    AppendReadyScript(page, calendars, warnings);
    AppendEach(page, calendars, &IExtensionObject::GetEndOfBodyHTML);
    page += "</body>\r\n</html>\r\n";
}

bool WrittenByThisHost(const std::filesystem::path& page)
{
    std::string bytes;
    return ReadWholeFile(page.string(), bytes) && bytes.find(kGeneratorLine) != std::string::npos;
}
