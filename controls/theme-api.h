// The entry points of the theme library, as the visual-style wrapper looks them up by name and as
// the library defines them. The library draws with the application's Qt style.
#pragma once

#include "platform/base/wintypes.h"

using HTHEME = void*;
using HRESULT = LONG;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_HANDLE = static_cast<HRESULT>(0x80070006);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

/// Parts and states of the theme class "COMBOBOX".
constexpr int CP_DROPDOWNBUTTON = 1;
constexpr int CBXS_NORMAL = 1;
constexpr int CBXS_HOT = 2;
constexpr int CBXS_PRESSED = 3;
constexpr int CBXS_DISABLED = 4;

/// The library's file name; the wrapper looks for it among the loaded objects, then beside the module.
constexpr const char* kThemeLibraryName = "uxtheme.so";

using OpenThemeDataFn = HTHEME (*)(HWND window, const char16_t* classList);
using CloseThemeDataFn = HRESULT (*)(HTHEME theme);
using DrawThemeBackgroundFn = HRESULT (*)(HTHEME theme, HDC dc, int partId, int stateId, const RECT* rect,
                                          const RECT* clipRect);
using IsAppThemedFn = BOOL (*)();
/// Not one of the four: how many themes the library has open, so that callers can prove they close what
/// they open.
using ThemeHandleCountFn = int (*)();
