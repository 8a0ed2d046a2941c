// The theme library: the four visual-style entry points, drawing with the application's Qt style.
// Built as its own shared object and found by the visual-style wrapper at run time.
#include "controls/theme-api.h"
#include "platform/draw/drawing-surface.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <set>

#define KALO_THEME_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
/// One open theme: the class it draws and the window whose style it uses (none: the application's).
struct CTheme
{
    QPointer<QWidget> window;
    QMetaObject::Connection windowGone;
};

std::set<CTheme*>& OpenThemes()
{
    static std::set<CTheme*> themes;
    return themes;
}

void Release(CTheme* theme)
{
    QObject::disconnect(theme->windowGone);
    OpenThemes().erase(theme);
    delete theme;
}

/// Whether the class list (names separated by ";") names a class this library draws.
bool DrawsClass(const char16_t* classList)
{
    if (!classList)
        return false;
    const QStringList names = QString::fromUtf16(classList).split(QLatin1Char(';'));
    return std::any_of(names.begin(), names.end(),
                       [](const QString& name) {
                           return name.trimmed().compare(QLatin1String("COMBOBOX"), Qt::CaseInsensitive) == 0;
                       });
}

CTheme* Find(HTHEME handle)
{
    auto* theme = static_cast<CTheme*>(handle);
    return OpenThemes().count(theme) ? theme : nullptr;
}
} // namespace

KALO_THEME_EXPORT BOOL IsAppThemed()
{
    // Drawing with a widget style needs a widget application.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) ? TRUE : FALSE;
}

KALO_THEME_EXPORT HTHEME OpenThemeData(HWND window, const char16_t* classList)
{
    if (!IsAppThemed() || !DrawsClass(classList))
        return nullptr;
    auto* theme = new CTheme; // released by CloseThemeData, or with its window
    theme->window = window;
    if (window)
        theme->windowGone = QObject::connect(window, &QObject::destroyed, [theme] { Release(theme); });
    OpenThemes().insert(theme);
    return theme;
}

KALO_THEME_EXPORT HRESULT CloseThemeData(HTHEME handle)
{
    CTheme* theme = Find(handle);
    if (!theme)
        return E_HANDLE;
    Release(theme);
    return S_OK;
}

KALO_THEME_EXPORT HRESULT DrawThemeBackground(HTHEME handle, HDC dc, int partId, int stateId,
                                              const RECT* rect, const RECT* clipRect)
{
    CTheme* theme = Find(handle);
    if (!theme)
        return E_HANDLE;
    if (!dc || !dc->painter || !rect || partId != CP_DROPDOWNBUTTON || stateId < CBXS_NORMAL ||
        stateId > CBXS_DISABLED)
        return E_INVALIDARG;
    QWidget* widget = theme->window.data();
    QStyle* style = widget ? widget->style() : QApplication::style();
    QPainter& painter = *dc->painter;
    painter.save();
    if (clipRect)
        painter.setClipRect(QRect(clipRect->left, clipRect->top, clipRect->right - clipRect->left,
                                  clipRect->bottom - clipRect->top),
                            Qt::IntersectClip);

    // The drop-down button: a push-button bevel with the style's down arrow.
    QStyleOptionButton button;
    button.palette = widget ? widget->palette() : QApplication::palette();
    button.rect = QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    button.state = QStyle::State_None;
    if (stateId != CBXS_DISABLED)
        button.state |= QStyle::State_Enabled;
    if (stateId == CBXS_PRESSED)
        button.state |= QStyle::State_Sunken | QStyle::State_On;
    else
        button.state |= QStyle::State_Raised;
    if (stateId == CBXS_HOT)
        button.state |= QStyle::State_MouseOver;
    style->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, nullptr);

    QStyleOption arrow = button;
    const int inset = std::max(2, button.rect.width() / 4);
    arrow.rect = button.rect.adjusted(inset, inset, -inset, -inset);
    if (stateId == CBXS_PRESSED)
        arrow.rect.translate(style->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &button),
                             style->pixelMetric(QStyle::PM_ButtonShiftVertical, &button));
    style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, nullptr);
    painter.restore();
    return S_OK;
}

KALO_THEME_EXPORT int ThemeHandleCount()
{
    return static_cast<int>(OpenThemes().size());
}
