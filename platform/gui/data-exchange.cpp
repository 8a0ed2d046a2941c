/*
 * Moves values between dialog controls and members, in the direction m_bSaveAndValidate gives for
 * the whole pass. Each DDX_ function first prepares its control, which records where the focus
 * goes if the value is refused. Fail then ends the pass with an exception, so later exchanges do
 * not run, while members already saved keep their new values. SubclassDlgItem stands apart: it
 * swaps a dialog item for a widget that takes over its place and state.
 */
#include "platform/gui/data-exchange.h"

#include "platform/base/message-box.h"
#include "platform/gui/combo-box.h"
#include "platform/gui/dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <limits>
#include <string>

CDataExchange::CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

QWidget* CDataExchange::PrepareCtrl(int nIDC)
{
    QWidget* control = m_pDlgWnd->GetDlgItem(nIDC);
    if (!control)
        throw std::logic_error("data exchange with a control the dialog does not have: " +
                               std::to_string(nIDC));
    m_pLastControl = control;
    // Clearing the flag here keeps an earlier edit's setting from carrying over to the next
    // control.
    m_bEditLastControl = false;
    return control;
}

QWidget* CDataExchange::PrepareEditCtrl(int nIDC)
{
    QWidget* control = PrepareCtrl(nIDC);
    // This must follow PrepareCtrl, which clears the flag.
    m_bEditLastControl = true;
    return control;
}

void CDataExchange::Fail()
{
    if (m_pLastControl)
    {
        m_pLastControl->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(m_pLastControl); edit && m_bEditLastControl)
            edit->selectAll();
    }
    throw CUserException();
}

bool ParseDialogInt(const CString& text, int& value)
{
    const std::u16string_view s = text.view();
    size_t i = 0;
    auto blank = [&](size_t at) { return at < s.size() && (s[at] == u' ' || s[at] == u'\t'); };
    while (blank(i))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    // The start of the digits is kept so that a text with none, such as "-" or blanks alone, can
    // be told from a zero.
    const size_t digits = i;
    long long magnitude = 0;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9')
    {
        magnitude = magnitude * 10 + (s[i] - u'0');
        // One more than the largest int is let through, because -2147483648 needs that magnitude.
        // Testing after each digit also keeps a long text from overflowing the wider type.
        if (magnitude > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return false;
        ++i;
    }
    if (i == digits)
        return false;
    while (blank(i))
        ++i;
    if (i != s.size())
        return false;
    const long long signedValue = negative ? -magnitude : magnitude;
    // Here 2147483648 without a minus sign is turned down.
    if (signedValue > std::numeric_limits<int>::max())
        return false;
    // The value is written only at the end, so a refused text leaves the caller's number as it
    // was.
    value = static_cast<int>(signedValue);
    return true;
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    QWidget* control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = GetWindowText(control);
    else
        SetWindowText(control, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    QWidget* control = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate)
    {
        SetWindowText(control, CString::FromUtf8(std::to_string(value)));
        return;
    }
    if (!ParseDialogInt(GetWindowText(control), value))
    {
        // The message comes before Fail, since Fail throws; the focus then moves to the edit once
        // the message has been shown.
        AfxMessageBox(kParseIntMessage, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    auto* combo = qobject_cast<QComboBox*>(pDX->PrepareCtrl(nIDC));
    if (!combo)
        throw std::logic_error("index exchange with a control that is no combo box");
    if (pDX->m_bSaveAndValidate)
        index = combo->currentIndex();
    else
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    auto* combo = qobject_cast<QComboBox*>(pDX->PrepareCtrl(nIDC));
    if (!combo)
        throw std::logic_error("text exchange with a control that is no combo box");
    if (pDX->m_bSaveAndValidate)
    {
        // A list without a selection gives an empty text; an editable box gives whatever was
        // typed, selected or not.
        value = combo->isEditable() || combo->currentIndex() >= 0 ? GetWindowText(combo) : CString();
        return;
    }
    // The search starts at the first entry and matches beginnings, so "Ar" picks "Arial". An empty
    // value matches the first entry, if there is one.
    if (ComboSelectString(combo, -1, value) == CB_ERR)
    {
        combo->setCurrentIndex(-1);
        SetWindowText(combo, value); // an editable box shows the text; a list ignores it
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    auto* check = qobject_cast<QCheckBox*>(pDX->PrepareCtrl(nIDC));
    if (!check)
        throw std::logic_error("check exchange with a control that is no check box");
    if (pDX->m_bSaveAndValidate)
    {
        value = check->checkState() == Qt::Checked ? 1 : check->checkState() == Qt::PartiallyChecked ? 2 : 0;
        return;
    }
    // A box that has only two states shows a value of 2 as checked.
    if (value == 2 && check->isTristate())
        check->setCheckState(Qt::PartiallyChecked);
    else
        check->setCheckState(value != 0 ? Qt::Checked : Qt::Unchecked);
}

void SubclassDlgItem(QWidget* control, QWidget* item)
{
    QWidget* parent = item->parentWidget();
    // The neighbour in the focus chain is read before the new control joins the dialog, as joining
    // changes the chain.
    QWidget* before = item->previousInFocusChain();
    // The parent comes first, because geometry is relative to it and stacking below the item needs
    // both to be siblings.
    control->setParent(parent);
    control->setGeometry(item->geometry());
    SetDlgCtrlID(control, GetDlgCtrlID(item));
    SetWindowStyle(control, GetWindowStyle(item));
    control->setEnabled(item->isEnabled());
    control->setFocusPolicy(item->focusPolicy());
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        if (const auto* old = qobject_cast<const QAbstractButton*>(item))
            button->setText(old->text());
    if (auto* combo = qobject_cast<QComboBox*>(control))
        if (const auto* old = qobject_cast<const QComboBox*>(item))
        {
            combo->setEditable(old->isEditable());
            combo->setMaxVisibleItems(old->maxVisibleItems());
            combo->setMinimumContentsLength(old->minimumContentsLength());
            combo->setSizeAdjustPolicy(old->sizeAdjustPolicy());
            for (int i = 0; i < old->count(); ++i)
                combo->addItem(old->itemText(i), old->itemData(i));
            // The selection is copied after the entries: the index needs them to exist, and adding
            // the first one changes it.
            combo->setCurrentIndex(old->currentIndex());
        }
    control->stackUnder(item);
    if (before && before != item)
        QWidget::setTabOrder(before, control);
    // Visibility is asked relative to the parent, so an item of a dialog not yet shown does not
    // count as hidden. The call is needed because setParent hides a widget.
    control->setVisible(item->isVisibleTo(parent));
    // The item goes last, since the steps above read from it; pointers to it are invalid from here
    // on.
    delete item;
}
