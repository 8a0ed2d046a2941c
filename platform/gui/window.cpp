/*
 * Gives Qt widgets the ids, styles and window text of Windows controls. Ids and styles live in
 * dynamic properties on the widget itself, so they disappear with it and need no table here.
 * GetDlgItem finds a control by the id SetDlgCtrlID stored, while the text functions pick the Qt
 * accessor by widget class.
 */
#include "platform/gui/window.h"

#include "platform/base/qt-text.h"
#include "platform/gui/dialog-template.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

namespace
{
constexpr const char* kControlIdProperty = "kaloControlId";
const char* const kStyleProperty = "kaloStyle";
} // namespace

int GetDlgCtrlID(HWND window)
{
    return window ? window->property(kControlIdProperty).toInt() : 0;
}

void SetDlgCtrlID(HWND window, int id)
{
    if (window)
        window->setProperty(kControlIdProperty, id);
}

DWORD GetWindowStyle(const QWidget* control)
{
    return control ? control->property(kStyleProperty).toUInt() : 0;
}

void SetWindowStyle(QWidget* control, DWORD style)
{
    // Unlike the reader above, this needs a non-null control.
    control->setProperty(kStyleProperty, style);
}

QWidget* GetDlgItem(const QWidget* parent, int id)
{
    // Static controls share IDC_STATIC, so it identifies none of them.
    if (!parent || id == IDC_STATIC)
        return nullptr;
    // Only direct children are searched and the first match wins; id 0 matches a child that was
    // never given one.
    for (QObject* child : parent->children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && GetDlgCtrlID(widget) == id)
            return widget;
    return nullptr;
}

CString GetWindowText(const QWidget* control)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return FromQString(edit->text());
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return FromQString(combo->currentText());
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return FromQString(button->text());
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return FromQString(label->text());
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return FromQString(group->title());
    // A null control fails each cast above and ends here with an empty text.
    return control ? FromQString(control->windowTitle()) : CString();
}

void SetWindowText(QWidget* control, const CString& text)
{
    const QString value = ToQString(text);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(value);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
    {
        // A list-only combo box keeps its selection: the text is dropped, and its window title is
        // not touched either.
        if (combo->isEditable())
            combo->setEditText(value);
    }
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(value);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(value);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(value);
    else if (control)
        control->setWindowTitle(value);
}
