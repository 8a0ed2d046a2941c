#include "core/extension.h"

#include "platform/draw/gdi.h"

void CMarvaneExtension::Draw(HDC dc, const RECT* rect)
{
    const RECT frame = *rect;
    Draw3dRect(dc, frame, m_clrBorder, m_clrBorder);

    HFONT font = CreateFontIndirect(GetStockFontDescription(DEFAULT_GUI_FONT));
    HFONT oldFont = SelectFont(dc, font);
    const COLORREF oldColor = SetTextColor(dc, m_clrText);
    const int oldMode = SetBkMode(dc, TRANSPARENT);

    DrawText(dc, u"Kalo Calendar", frame, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);

    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColor);
    SelectFont(dc, oldFont);
    DeleteObject(font);
}
