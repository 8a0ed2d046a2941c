// CMarvaneExtension: one calendar object as the host sees it.
#pragma once

#include "platform/base/collections.h"
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "site/site-structure.h"

#include <optional>

#define KALO_EXPORT __attribute__((visibility("default")))

class CArchive;

class KALO_EXPORT CMarvaneExtension
{
public:
    CMarvaneExtension();

    // The host calls these by slot: their order is part of the interface. The page texts,
    // CopyFiles and Properties belong to the layers above core; the module's object
    // (module/calendar.h) gives them, a bare object has none.
    virtual ~CMarvaneExtension();                                                 // 0
    virtual int GetVersion();                                                     // 1
    virtual void Draw(HDC dc, const RECT* rect);                                  // 2
    virtual void Properties(HWND parent);                                         // 3
    virtual CString GetHtml(const char16_t* unused);                              // 4
    virtual CString GetHeaderHtml();                                              // 5
    virtual int CopyFiles(const char16_t* publishFolder, const char16_t* unused); // 6
    virtual void Move(const RECT& rect);                                          // 7
    virtual void Serialize(CArchive& ar);                                         // 8
    virtual int UseDIV();                                                         // 9
    virtual void GetMinimumSize(int& width, int& height);                         // 10
    virtual CString GetBkColor();                                                 // 11
    virtual CString GetBkImage();                                                 // 12
    virtual CString GetUniqueName();                                              // 13
    virtual void SetUniqueName(const char16_t* name);                             // 14
    virtual void SetSiteStructure(const char16_t* text);                          // 15
    virtual void SetID(int id);                                                   // 16
    virtual int IncludePngFix();                                                  // 17
    virtual int GetURLCount();                                                    // 18
    virtual CString GetURL(int index);                                            // 19
    virtual void SetURL(int index, const char16_t* url);                          // 20
    virtual CString GetStartofPageHTML();                                         // 21
    virtual int GetAssetCount();                                                  // 22
    virtual CString GetAssetFileName(int index);                                  // 23
    virtual void SetAssetFileName(int index, const char16_t* fileName);           // 24
    virtual CString GetDocumentReadyScript();                                     // 25
    virtual void IncludeResource(CStringArray& list);                             // 26
    virtual CString GetTheme();                                                   // 27
    virtual void SetPublishFolders(CStringArray& folders);                        // 28
    virtual void SetRootFolder(const char16_t* folder);                           // 29
    virtual void SetSharedFolder(const char16_t* folder);                         // 30
    virtual void SetStyleSheet(const char16_t* styleSheet);                       // 31
    virtual CString GetBeginOfBodyHTML();                                         // 32
    virtual CString GetEndOfBodyHTML();                                           // 33
    virtual CString GetCSS();                                                     // 34
    virtual void IncludeFonts(CStringArray& list);                                // 35
    virtual int GetDisplayMode();                                                 // 36
    virtual void LoadBreakpointData(int breakpoint, int unused);                  // 37
    virtual CString GetBreakPointCSS(int, int, int breakpoint, int);              // 38

    void SetDefaults();
    void StoreBreakpointData();
    CString PrepareImagesFolder(const CString& folder, const CString& fileName);
    CString GetPublishSubFolder(const CString& fileName);
    /// The folder GetPublishSubFolder gives, leaving the entries as they are stored.
    [[nodiscard]] CString PublishSubFolder(const CString& fileName) const;

    CMarvaneExtension(const CMarvaneExtension&) = delete;
    CMarvaneExtension& operator=(const CMarvaneExtension&) = delete;

    // Settings, in declaration order.
    RECT m_rect{}; // zero until the host calls Move, so reading it early is defined
    int m_nID = 0;
    CString m_strFontFamily;
    int m_nFontSize = 0;
    int m_nHeaderFontSize = 0;
    int m_nHeaderFontStyle = 0;
    COLORREF m_clrAccentText = 0;
    COLORREF m_clrAccentHover = 0;
    COLORREF m_clrEvents = 0;
    CString m_strLanguage;
    BOOL m_bShadows = 0;
    COLORREF m_clrBorder = 0;
    int m_nReserved = 0;
    int m_nBorderWidth = 0;
    int m_nBorderRadius = 0;
    int m_nDataSource = 0;
    CString m_strFileName;
    int m_nWeekStart = 0;
    BOOL m_bEventListToggler = 0;
    BOOL m_bSidebarToggler = 0;
    BOOL m_bEventDisplayDefault = 0;
    BOOL m_bSidebarDisplayDefault = 0;
    BOOL m_bTodayHighlight = 0;
    CString m_strSeparator;
    CString m_strMySQLDatabase;
    CString m_strMySQLPassword;
    CString m_strMySQLServer;
    CString m_strMySQLTable;
    CString m_strMySQLUsername;
    CString m_strURL;
    CString m_strTable;
    CString m_strReserved;
    CString m_strMySQLFilter;
    int m_nDisplayMode = 0;
    COLORREF m_clrBackground = 0;
    COLORREF m_clrAccent = 0;
    COLORREF m_clrText = 0;
    COLORREF m_clrDayHover = 0;
    COLORREF m_clrDayBorder = 0;
    COLORREF m_clrDayEventText = 0;
    COLORREF m_clrTodayText = 0;
    COLORREF m_clrTodayBackground = 0;
    CStringArray m_arrEvents;
    CStringArray m_arrPublishFolders;

    // Font size per breakpoint.
    int m_nBreakpoint = -1;
    CMapStringToString m_mapBreakpoints{10};

    // The host's description of the project's pages.
    CSiteStructure m_siteStructure;

    // The element identifier the host gives the object on the page (SetUniqueName), which names
    // the files published for it alone; never stored, and GetUniqueName still gives nothing.
    CString m_strUniqueName;

    // Whether one of the events the page carries repeats, as the page's header found it while it
    // was published; the files beside the page, copied last, take it rather than read a local
    // source once more, and forget it. Never stored.
    std::optional<bool> m_pageEventsRepeat;
};

/// Data-source numbers, as the "Data source:" combo box orders them.
enum KaloDataSource : int
{
    kSourceCsvLocal = 0,
    kSourceCsvOnline = 1,
    kSourceMySql = 2,
    kSourceAccess = 3,
    kSourceJson = 4,
    kSourceNone = 5,
    kSourceIcsOnline = 6, // an iCalendar feed, read by the page's PHP on the web server
    kSourceIcsLocal = 7,  // an .ics file, published beside the page
};

/// Whether the CSV separator setting can be handed to PHP's CSV reader, which takes one byte:
/// empty (the default applies) or starting with a character below U+0080.
[[nodiscard]] bool IsSingleByteSeparator(const CString& separator);

/// Defaults of the Style page's members that the stylesheet writes only when they are changed,
/// so that a new calendar's stylesheet keeps its twenty rules.
inline constexpr int kDefaultHeaderFontStyle = 0; // "normal"
inline constexpr COLORREF kDefaultDayBorder = 0xEBEBEB;
inline constexpr COLORREF kDefaultDayEventText = 0xFFFFFF;
inline constexpr COLORREF kDefaultTodayText = 0xFFFFFF;
inline constexpr COLORREF kDefaultTodayBackground = 0x6565EA;
