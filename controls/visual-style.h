// Themed drawing without a link-time dependency on the theme library.
#pragma once

#include "controls/theme-api.h"
#include "platform/base/cstring.h"

#include <QPointer>
#include <QWidget>

#include <string>

/// Finds the theme library at run time and calls it through pointers, so that controls draw
/// themed parts when it is there and fall back to classic drawing when it is not.
/// At most one theme is open per wrapper; it stays cached until another is needed.
class CThemeWrapper
{
public:
    /// Takes the theme library when it is already loaded in the process, otherwise loads it from the
    /// theme library folder. Never fails: missing pieces leave null entry points.
    CThemeWrapper();
    /// Closes the open theme and releases the library if this wrapper loaded it.
    ~CThemeWrapper();
    CThemeWrapper(const CThemeWrapper&) = delete;
    CThemeWrapper& operator=(const CThemeWrapper&) = delete;

    /// The library's IsAppThemed answer; false without the library or that entry point.
    [[nodiscard]] bool IsThemed() const;
    /// The theme for the window and class list ("COMBOBOX"); an empty class list means the window's
    /// class name. Reuses the cached theme when the cached class list begins with the requested one
    /// (without regard to case) and the window is the same and still exists. Null on failure.
    HTHEME OpenTheme(HWND window, const char16_t* classList);
    /// Draws a part's background with the open theme; 1 when the drawing entry point is missing.
    HRESULT DrawBackground(HDC dc, int partId, int stateId, const RECT& rect, const RECT* clipRect);
    /// With `keep` set, or with no theme open: nothing, returns 0. Otherwise closes the open theme
    /// (only while its window still exists) and empties the cache.
    HRESULT CloseTheme(bool keep);

    /// Whether this wrapper loaded the library itself (it was not loaded before).
    [[nodiscard]] bool LoadedLibrary() const { return m_bLoadedLibrary; }

private:
    void* m_hModule = nullptr;
    bool m_bLoadedLibrary = false;
    OpenThemeDataFn m_pfnOpenThemeData = nullptr;
    CloseThemeDataFn m_pfnCloseThemeData = nullptr;
    DrawThemeBackgroundFn m_pfnDrawThemeBackground = nullptr;
    IsAppThemedFn m_pfnIsAppThemed = nullptr;
    HTHEME m_hTheme = nullptr;
    CString m_strClassList;
    QPointer<QWidget> m_pThemeWindow; // null again once the window is destroyed
    bool m_bHasThemeWindow = false;   // a theme was opened for a window (as opposed to none)
};

/// The folder the wrapper loads the theme library from: the folder of the module that holds this code,
/// unless changed. Changing it affects wrappers constructed afterwards.
[[nodiscard]] std::string ThemeLibraryFolder();
void SetThemeLibraryFolder(std::string folder);
