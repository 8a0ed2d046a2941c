/*
 * Keeps control ids in a dynamic property on the widget, where an id never set reads as 0.
 */
#include "platform/window.h"

#include <QVariant>
#include <QWidget>

namespace
{
constexpr const char* kControlIdProperty = "kaloControlId";
}

int GetDlgCtrlID(HWND window)
{
    return window ? window->property(kControlIdProperty).toInt() : 0;
}

void SetDlgCtrlID(HWND window, int id)
{
    if (window)
        window->setProperty(kControlIdProperty, id);
}
