// Drawing at the module's boundary: the few GDI calls the module makes, on handles whose
// insides only the drawing code sees (platform/drawing-surface.h), so that any layer can
// draw without seeing the toolkit underneath.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

struct CFontObject;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_END_ELLIPSIS = 0x8000;

constexpr int DEFAULT_GUI_FONT = 17;

struct LOGFONT
{
    LONG lfHeight = 0; // negative: character height in pixels
    LONG lfWeight = 400;
    BYTE lfItalic = 0;
    char16_t lfFaceName[32] = {};
};

/// A font handle made by CreateFontIndirect; released with DeleteObject.
using HFONT = CFontObject*;

/// The description of a stock font (only DEFAULT_GUI_FONT is known).
[[nodiscard]] LOGFONT GetStockFontDescription(int stockObject);
[[nodiscard]] HFONT CreateFontIndirect(const LOGFONT& description);
/// Selects a font into the surface and returns the one it replaces.
HFONT SelectFont(HDC dc, HFONT font);
COLORREF SetTextColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
COLORREF SetBkColor(HDC dc, COLORREF color);
/// A frame one pixel wide inside the rectangle: top and left in one colour, bottom and right in the other.
void Draw3dRect(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight);
/// Draws text into the rectangle with the DT_ flags above; returns the text height.
int DrawText(HDC dc, const CString& text, const RECT& rect, UINT format);
/// Fills the rectangle with a solid colour.
void FillSolidRect(HDC dc, const RECT& rect, COLORREF color);
/// A frame one pixel wide inside the rectangle, in one colour (the brush of GDI's FrameRect).
void FrameRect(HDC dc, const RECT& rect, COLORREF color);
/// The dotted focus frame, drawn by inverting the pixels it covers.
void DrawFocusRect(HDC dc, const RECT& rect);

constexpr UINT DFC_SCROLL = 3;
constexpr UINT DFCS_SCROLLDOWN = 0x0001;
constexpr UINT DFCS_INACTIVE = 0x0100;
constexpr UINT DFCS_PUSHED = 0x0200;

/// The classic (unthemed) frame controls; only the scroll bar's down arrow (DFC_SCROLL with
/// DFCS_SCROLLDOWN) is known: a raised button face with a black arrow, flat and shifted when pushed,
/// an embossed grey arrow when inactive. FALSE for any other control.
BOOL DrawFrameControl(HDC dc, const RECT& rect, UINT type, UINT state);
void DeleteObject(HFONT font);
void DeleteObject(HBITMAP bitmap);

/// Loads a bitmap resource (a device-independent bitmap) by number through the resource chain;
/// null when it is not there.
[[nodiscard]] HBITMAP LoadBitmapResource(unsigned id);
