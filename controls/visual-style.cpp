/*
 * Loads the theme library at run time and forwards theme calls through looked-up function
 * pointers. The constructor resolves the entry points; each may stay null and is checked before it
 * is called. OpenTheme caches one theme together with its class list and window, DrawBackground
 * draws with it, and CloseTheme drops it. The folder setting is shared by all wrappers and read
 * when a wrapper finds the library not yet loaded.
 */
#include "controls/visual-style.h"

#include "platform/base/resources.h"

#include <dlfcn.h>

#include <algorithm>

namespace
{
std::string& ThemeFolderSetting()
{
    // Worked out on first use: "/opt/app/module.so" gives "/opt/app", and a name without a slash
    // gives the current directory.
    static std::string folder = []
    {
        const std::string module = ThisModuleFileName();
        const size_t slash = module.rfind('/');
        return slash == std::string::npos ? std::string(".") : module.substr(0, slash);
    }();
    return folder;
}

template <typename Fn> Fn LookUp(void* module, const char* name)
{
    return reinterpret_cast<Fn>(dlsym(module, name));
}

// The working buffer of the class list holds up to 259 characters.
constexpr size_t kClassListLimit = 259;

bool BeginsWithNoCase(const CString& text, const CString& prefix)
{
    return text.GetLength() >= prefix.GetLength() &&
           text.Left(prefix.GetLength()).CompareNoCase(prefix.view()) == 0;
}
} // namespace

std::string ThemeLibraryFolder()
{
    return ThemeFolderSetting();
}

void SetThemeLibraryFolder(std::string folder)
{
    ThemeFolderSetting() = std::move(folder);
}

CThemeWrapper::CThemeWrapper()
{
    // Already loaded by someone else: take a reference only, so it stays theirs to unload.
    m_hModule = dlopen(kThemeLibraryName, RTLD_NOW | RTLD_NOLOAD);
    if (!m_hModule)
    {
        const std::string path = ThemeLibraryFolder() + "/" + kThemeLibraryName;
        m_hModule = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        m_bLoadedLibrary = m_hModule != nullptr;
    }
    if (!m_hModule)
        return;
    m_pfnOpenThemeData = LookUp<OpenThemeDataFn>(m_hModule, "OpenThemeData");
    m_pfnCloseThemeData = LookUp<CloseThemeDataFn>(m_hModule, "CloseThemeData");
    m_pfnDrawThemeBackground = LookUp<DrawThemeBackgroundFn>(m_hModule, "DrawThemeBackground");
    m_pfnIsAppThemed = LookUp<IsAppThemedFn>(m_hModule, "IsAppThemed");
}

CThemeWrapper::~CThemeWrapper()
{
    // Must come before dlclose, since it calls into the library.
    CloseTheme(false);
    // Every reference taken is given back once; only a library this wrapper loaded is unloaded by it.
    if (m_hModule)
        dlclose(m_hModule);
}

bool CThemeWrapper::IsThemed() const
{
    return m_pfnIsAppThemed && m_pfnIsAppThemed() != FALSE;
}

HTHEME CThemeWrapper::OpenTheme(HWND window, const char16_t* classList)
{
    if (!m_pfnOpenThemeData)
        return nullptr;
    CString working(classList ? classList : u"");
    if (working.IsEmpty() && window)
        working = CString(QString::fromLatin1(window->metaObject()->className()).toStdU16String());
    // Cut before the comparison below, because the cached class list is stored in its cut form.
    if (working.GetLength() > static_cast<int>(kClassListLimit))
        working = working.Left(static_cast<int>(kClassListLimit));

    // A null QPointer can mean "opened without a window" or "window destroyed"; the flag tells
    // them apart. Without it, a request with no window would match a theme whose window is gone.
    const bool windowAlive = !m_bHasThemeWindow || !m_pThemeWindow.isNull();
    // A cached "COMBOBOX;EDIT" serves a request for "combobox", but a cached "COMBOBOX" does not
    // serve "COMBOBOX;EDIT".
    if (m_hTheme && BeginsWithNoCase(m_strClassList, working) && windowAlive &&
        m_pThemeWindow.data() == window)
        return m_hTheme;

    // The old theme goes first, so a failed open leaves the cache empty.
    CloseTheme(false);
    HTHEME theme = m_pfnOpenThemeData(window, working.GetString());
    if (theme)
    {
        m_hTheme = theme;
        m_strClassList = working;
        m_pThemeWindow = window;
        m_bHasThemeWindow = window != nullptr;
    }
    return theme;
}

HRESULT CThemeWrapper::DrawBackground(HDC dc, int partId, int stateId, const RECT& rect, const RECT* clipRect)
{
    if (!m_pfnDrawThemeBackground)
        return 1;
    // With no theme open the handle is null, and the library answers E_HANDLE.
    return m_pfnDrawThemeBackground(m_hTheme, dc, partId, stateId, &rect, clipRect);
}

HRESULT CThemeWrapper::CloseTheme(bool keep)
{
    if (keep || !m_hTheme)
        return 0;
    HRESULT result = 0;
    // A theme whose window is gone was released with it; calling the library for it is not safe.
    const bool windowAlive = !m_bHasThemeWindow || !m_pThemeWindow.isNull();
    if (m_pfnCloseThemeData && windowAlive)
        result = m_pfnCloseThemeData(m_hTheme);
    // Forgotten even when closing fails, so the same handle is not closed twice.
    m_hTheme = nullptr;
    m_strClassList.Empty();
    m_pThemeWindow = nullptr;
    m_bHasThemeWindow = false;
    return result;
}
