/*
 * Wraps a colour notification in a short-lived event and delivers it before returning; a null
 * target gets nothing and yields false.
 */
#include "controls/color-messages.h"

#include <QCoreApplication>

CColorMessage::CColorMessage(UINT message, COLORREF color, int param)
    : QEvent(static_cast<QEvent::Type>(message)), m_color(color), m_param(param)
{
}

bool SendColorMessage(QObject* target, UINT message, COLORREF color, int param)
{
    if (!target)
        return false;
    CColorMessage event(message, color, param);
    return QCoreApplication::sendEvent(target, &event);
}
