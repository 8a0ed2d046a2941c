#include "core/extension.h"

#include "core/event-line.h"
#include "core/number-text.h"
#include "core/today.h"
#include "platform/base/file.h"

namespace
{
// The tenth sample event links to an external site.
constexpr const char16_t* kSampleEvents[] = {
    u"All Day Event|2023-08-01||||#3788d8",
    u"Long Event|2023-08-07||2023-08-10||#3788d8",
    u"Conference|2023-08-11||2023-08-13||#3788d8",
    u"Meeting|2023-08-12|10:30:00|2023-08-12|12:30:00|#3788d8",
    u"Lunch|2023-08-12|12:00:00|||#3788d8",
    u"Meeting|2023-08-12|14:30:00|||#3788d8",
    u"Happy Hour|2023-08-12|17:30:00|||#3788d8",
    u"Dinner|2023-08-12|20:00:00|||#3788d8",
    u"Birthday Party|2023-08-13|07:00:00|||#3788d8",
    u"Click for Google|2023-08-28||||#3788d8|https://www.google.com/",
};

// The extension of the final path component, from its last "." on, dot included.
std::u16string_view PathExtension(std::u16string_view fileName)
{
    const size_t slash = fileName.find_last_of(u'/');
    const std::u16string_view component =
        slash == std::u16string_view::npos ? fileName : fileName.substr(slash + 1);
    const size_t dot = component.find_last_of(u'.');
    return dot == std::u16string_view::npos ? std::u16string_view() : component.substr(dot);
}

CString CurrentYearMonth()
{
    const CDay today = Today();
    return YearMonthText(today.year, today.month);
}
} // namespace

CMarvaneExtension::CMarvaneExtension()
{
    m_nBreakpoint = -1;
    SetDefaults();
}

CMarvaneExtension::~CMarvaneExtension() = default;

void CMarvaneExtension::SetDefaults()
{
    m_nID = 0;
    m_nFontSize = 14;
    m_strFontFamily = u"Arial";
    m_nHeaderFontSize = 22;
    m_nHeaderFontStyle = kDefaultHeaderFontStyle;
    m_clrBorder = 0xEBEBEB;
    m_nReserved = 0;
    m_nBorderWidth = 1;
    m_nBorderRadius = 0;
    m_nDataSource = kSourceNone;
    m_strSeparator = u";";
    m_bEventListToggler = 1;
    m_bSidebarToggler = 1;
    m_bEventDisplayDefault = 1;
    m_bSidebarDisplayDefault = 1;
    m_bTodayHighlight = 0;
    m_nWeekStart = 0;
    m_strLanguage = u"en";
    m_bShadows = 1;
    m_nDisplayMode = 1;
    m_clrAccentText = 0xFFFFFF;
    m_clrAccentHover = 0xE092A6;
    m_clrEvents = 0xFBFBFB;
    m_clrBackground = 0xFFFFFF;
    m_clrAccent = 0xC17387;
    m_clrText = 0x5A5A5A;
    m_clrDayHover = 0xDADADA;
    m_clrDayBorder = kDefaultDayBorder;
    m_clrDayEventText = kDefaultDayEventText;
    m_clrTodayText = kDefaultTodayText;
    m_clrTodayBackground = kDefaultTodayBackground;

    for (const char16_t* line : kSampleEvents)
        m_arrEvents.Add(line);
    const CString yearMonth = CurrentYearMonth();
    for (INT_PTR i = 0; i < m_arrEvents.GetSize(); ++i)
        m_arrEvents.ElementAt(i).Replace(u"2023-08", yearMonth.view());

    StoreBreakpointData();
}

void CMarvaneExtension::StoreBreakpointData()
{
    m_mapBreakpoints.SetAt(IntToString(m_nBreakpoint), IntToString(m_nFontSize));
}

void CMarvaneExtension::LoadBreakpointData(int breakpoint, int /*unused*/)
{
    m_nBreakpoint = breakpoint;
    CString value;
    if (m_mapBreakpoints.Lookup(IntToString(breakpoint), value))
        m_nFontSize = StringToInt(ExtractField(value, 0, u'|'));
}

CString CMarvaneExtension::GetBreakPointCSS(int, int, int, int)
{
    return CString();
}

int CMarvaneExtension::GetVersion()
{
    return 10;
}

void CMarvaneExtension::Move(const RECT& rect)
{
    m_rect = rect;
}
int CMarvaneExtension::UseDIV()
{
    return 1;
}

void CMarvaneExtension::GetMinimumSize(int& width, int& height)
{
    width = 100;
    height = 100;
}

CString CMarvaneExtension::GetBkColor()
{
    return CString();
}
CString CMarvaneExtension::GetBkImage()
{
    return CString();
}
CString CMarvaneExtension::GetUniqueName()
{
    return CString();
}
void CMarvaneExtension::SetUniqueName(const char16_t* name)
{
    m_strUniqueName = name;
}
void CMarvaneExtension::SetSiteStructure(const char16_t* text)
{
    m_siteStructure.Parse(text);
}
void CMarvaneExtension::SetID(int id)
{
    m_nID = id;
}
int CMarvaneExtension::IncludePngFix()
{
    return 0;
}
int CMarvaneExtension::GetURLCount()
{
    return 0;
}
CString CMarvaneExtension::GetURL(int)
{
    return CString();
}
void CMarvaneExtension::SetURL(int, const char16_t*) {}
CString CMarvaneExtension::GetStartofPageHTML()
{
    return CString();
}
int CMarvaneExtension::GetAssetCount()
{
    return m_nDataSource == kSourceCsvLocal ? 1 : 0;
}
CString CMarvaneExtension::GetAssetFileName(int)
{
    return m_strFileName;
}
void CMarvaneExtension::SetAssetFileName(int, const char16_t* fileName)
{
    m_strFileName = CString(fileName);
}
CString CMarvaneExtension::GetTheme()
{
    return CString();
}

void CMarvaneExtension::SetPublishFolders(CStringArray& folders)
{
    m_arrPublishFolders.Copy(folders); // also right when the host hands our own array back
}

void CMarvaneExtension::SetRootFolder(const char16_t*) {}
void CMarvaneExtension::SetSharedFolder(const char16_t*) {}
void CMarvaneExtension::SetStyleSheet(const char16_t*) {}
CString CMarvaneExtension::GetBeginOfBodyHTML()
{
    return CString();
}
CString CMarvaneExtension::GetEndOfBodyHTML()
{
    return CString();
}
int CMarvaneExtension::GetDisplayMode()
{
    return m_nDisplayMode;
}

CString CMarvaneExtension::GetPublishSubFolder(const CString& fileName)
{
    if (PathExtension(fileName.view()).empty())
        return CString();
    // Every entry is stored back lower-cased.
    for (INT_PTR i = 0; i < m_arrPublishFolders.GetSize(); ++i)
        m_arrPublishFolders.ElementAt(i).MakeLower();
    return PublishSubFolder(fileName);
}

CString CMarvaneExtension::PublishSubFolder(const CString& fileName) const
{
    CString extension(PathExtension(fileName.view()));
    if (extension.IsEmpty())
        return CString();
    extension.MakeLower();
    extension.Remove(u'.');

    // A later match replaces an earlier one.
    CString folder;
    for (INT_PTR i = 0; i < m_arrPublishFolders.GetSize(); ++i)
    {
        CString entry = m_arrPublishFolders[i];
        entry.MakeLower();
        if (ExtractField(entry, 0, u'|') == extension)
            folder = ExtractField(entry, 1, u'|');
    }
    return folder;
}

CString CMarvaneExtension::PrepareImagesFolder(const CString& folder, const CString& fileName)
{
    CString subFolder = GetPublishSubFolder(fileName);
    CreateFolderPath(folder + subFolder);
    if (!subFolder.IsEmpty())
        subFolder += u'/';
    return subFolder;
}

// The page texts, the publishing and the properties dialog are the layers above core's: the
// module's calendar object (module/calendar.h) gives them. A bare object, as the lower layers'
// tests make, has none.
void CMarvaneExtension::Properties(HWND) {}
CString CMarvaneExtension::GetHtml(const char16_t*)
{
    return CString();
}
CString CMarvaneExtension::GetHeaderHtml()
{
    return CString();
}
int CMarvaneExtension::CopyFiles(const char16_t*, const char16_t*)
{
    return 0;
}
CString CMarvaneExtension::GetDocumentReadyScript()
{
    return CString();
}
void CMarvaneExtension::IncludeResource(CStringArray&) {}
CString CMarvaneExtension::GetCSS()
{
    return CString();
}
void CMarvaneExtension::IncludeFonts(CStringArray&) {}

bool IsSingleByteSeparator(const CString& separator)
{
    return separator.IsEmpty() || separator[0] < 0x80;
}
