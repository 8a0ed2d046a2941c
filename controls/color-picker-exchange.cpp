/*
 * Copies a colour between a dialog value and its picker, in the direction m_bSaveAndValidate
 * gives; any other control type throws.
 */
#include "controls/color-picker-exchange.h"

#include "controls/color-picker.h"

void DDX_ColorPicker(CDataExchange* pDX, int nIDC, COLORREF& value)
{
    auto* picker = qobject_cast<CColorPicker*>(pDX->PrepareCtrl(nIDC));
    if (!picker)
        throw std::logic_error("colour exchange with a control that is no colour picker");
    if (pDX->m_bSaveAndValidate)
        value = picker->GetColor();
    else
        picker->SetColor(value);
}
