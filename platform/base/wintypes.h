// The handle and value types at the module's boundary.
#pragma once

#include <cstdint>

class QWidget;
struct CDrawingSurface;
struct CBitmapObject;

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using BOOL = int;
using COLORREF = DWORD;
using UINT = unsigned int;
using HWND = QWidget*;          // a window is a widget
using HDC = CDrawingSurface*;   // a device context is a drawing surface (platform/gdi.h)
using HBITMAP = CBitmapObject*; // owned by whoever received it; released with DeleteObject
using HINSTANCE = void*;
using HMODULE = void*;

struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr unsigned GetRValue(COLORREF c)
{
    return c & 0xFF;
}
constexpr unsigned GetGValue(COLORREF c)
{
    return (c >> 8) & 0xFF;
}
constexpr unsigned GetBValue(COLORREF c)
{
    return (c >> 16) & 0xFF;
}
