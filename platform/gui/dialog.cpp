/*
 * Builds Qt dialogs from templates and runs them in the manner of the classic dialog class. The
 * constructor loads the template, derives font and dialog units from it and sets up the window;
 * the controls come later, in Create, which runs once and then calls OnInitDialog to fill lists
 * and fields. DoModal calls Create and hands the dialog to the installed dialog services. OK
 * stores the fields through UpdateData and closes only if that succeeds, while Cancel, Escape and
 * the close button end in OnCancel without storing.
 */
#include "platform/gui/dialog.h"

#include "platform/base/message-box.h"
#include "platform/base/qt-text.h"
#include "platform/gui/combo-box.h"
#include "platform/gui/data-exchange.h"
#include "platform/gui/dialog-services.h"
#include "platform/gui/spin-button.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

namespace
{
// The system's MulDiv: a × b / c rounded to the nearest integer.
int MulDiv(int a, int b, int c)
{
    // The product is widened so that it cannot overflow an int. Half the divisor is added away
    // from zero: 10 × 7 / 4 is 72 / 4 = 18, and -10 gives -18. `c` must be positive; callers pass
    // 4, 8 or 72.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

// Faces that the classic dialog fonts stand for, best first.
QString SubstituteFace(const QString& face)
{
    static const QStringList classic = {QStringLiteral("MS Sans Serif"), QStringLiteral("MS Shell Dlg"),
                                        QStringLiteral("MS Shell Dlg 2"),
                                        QStringLiteral("Microsoft Sans Serif")};
    // The classic names are replaced even where a font of that name is installed; any other face
    // is kept if the system has it.
    if (!classic.contains(face, Qt::CaseInsensitive) && QFontDatabase::hasFamily(face))
        return face;
    for (const QString& candidate :
         {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")})
        if (QFontDatabase::hasFamily(candidate))
            return candidate;
    // Reached when none of the candidates is installed.
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

int ScreenLogPixelsY()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // 96 stands in when there is no screen; adding 0.5 rounds the resolution to the nearest
    // integer.
    return screen ? static_cast<int>(screen->logicalDotsPerInchY() + 0.5) : 96;
}

// A group box as the system draws one: an etched frame whose top line runs through the middle
// of the title, so the controls inside keep the room the template gives them.
class CGroupBox final : public QGroupBox
{
public:
    CGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent)
    {
        // A frame takes no focus itself, and CreateControls leaves controls with this policy
        // alone.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const int top = metrics.height() / 2;
        // The two pixels kept free at the right and bottom leave room for the light copy, which is
        // drawn one pixel further down and right.
        const QRect frame = rect().adjusted(0, top, -2, -2);
        const QColor shadow = palette().color(QPalette::Mid);
        const QColor light = palette().color(QPalette::Light);
        const int titleLeft = metrics.averageCharWidth() + 2;
        // The width includes a margin around the title. Without a title it is 0, and the two
        // pieces of the top line meet.
        const int titleWidth = title().isEmpty() ? 0 : metrics.horizontalAdvance(title()) + 6;
        // Light goes first, so that the shadow lies on top where the two frames cross; together
        // they look engraved.
        for (const auto& [colour, offset] : {std::pair{light, 1}, std::pair{shadow, 0}})
        {
            painter.setPen(colour);
            const QRect r = frame.translated(offset, offset);
            painter.drawLine(r.left(), r.top(), r.left() + titleLeft - 1, r.top());
            painter.drawLine(r.left() + titleLeft + titleWidth, r.top(), r.right(), r.top());
            painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
            painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
        }
        if (titleWidth > 0)
        {
            painter.setPen(palette().color(isEnabled() ? QPalette::WindowText : QPalette::PlaceholderText));
            painter.drawText(QRect(titleLeft, 0, titleWidth, metrics.height()),
                             Qt::AlignCenter | Qt::TextShowMnemonic, title());
        }
    }
};

// A static text. Its mnemonic moves the focus as the system's does: to the first tab stop
// after it in the template that is shown and enabled at that moment. The controls are looked
// up by id then, since a dialog may have replaced them by its own since.
class CStaticText final : public QLabel
{
public:
    CStaticText(const QString& text, QWidget* parent) : QLabel(text, parent)
    {
        // A buddy makes the label draw "&" as a mnemonic, also when its text is given later.
        setBuddy(this);
    }

    // Filled by CreateControls once all controls exist. Ids are kept rather than pointers, which
    // would dangle if a dialog replaced a control.
    std::vector<int> m_following; // ids of the tab stops after it, in template order

protected:
    bool event(QEvent* e) override
    {
        // The mnemonic arrives as a Shortcut event. It counts as handled even if no control can
        // take the focus, so QLabel never gives the focus to its buddy, which is the label itself.
        if (e->type() != QEvent::Shortcut)
            return QLabel::event(e);
        for (const int id : m_following)
            if (QWidget* control = GetDlgItem(parentWidget(), id);
                control && control->isVisible() && control->isEnabled())
            {
                control->setFocus(Qt::ShortcutFocusReason);
                break;
            }
        return true;
    }
};

QWidget* MakeControl(const CDialogItemTemplate& item, QWidget* parent)
{
    // The widget belongs to `parent` through Qt's ownership. Only what depends on the class is set
    // here; id, geometry, focus policy and visibility are left to CreateControls.
    const QString text = ToQString(item.text);
    const DWORD style = item.style;
    switch (item.controlClass)
    {
    case CControlClass::Static:
    {
        auto* label = new CStaticText(text, parent);
        Qt::Alignment align = Qt::AlignTop;
        // The low two bits hold one alignment value, not separate flags, so they are compared as a
        // whole.
        align |= (style & 0x3) == SS_RIGHT    ? Qt::AlignRight
                 : (style & 0x3) == SS_CENTER ? Qt::AlignHCenter
                                              : Qt::AlignLeft;
        label->setAlignment(align);
        return label;
    }
    case CControlClass::Button:
        // The button type is a number in the low four bits: BS_AUTOCHECKBOX (3) contains the bit
        // of BS_CHECKBOX (2), so testing single bits would mix them up. Types without a case of
        // their own, such as BS_OWNERDRAW, become push buttons.
        switch (style & BS_TYPEMASK)
        {
        case BS_GROUPBOX:
            return new CGroupBox(text, parent);
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
            return new QCheckBox(text, parent);
        default:
        {
            auto* button = new QPushButton(text, parent);
            button->setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
            return button;
        }
        }
    case CControlClass::Edit:
    {
        auto* edit = new QLineEdit(text, parent);
        edit->setFrame((style & WS_BORDER) != 0);
        if (style & ES_PASSWORD)
            edit->setEchoMode(QLineEdit::Password);
        edit->setReadOnly((style & ES_READONLY) != 0);
        return edit;
    }
    case CControlClass::ComboBox:
    {
        auto* combo = new QComboBox(parent);
        // CBS_DROPDOWN is 2 and CBS_DROPDOWNLIST is 3, so both bits must match before the field is
        // made read-only. NoInsert keeps typed text from being added to the list on Enter.
        if ((style & 0x3) != CBS_DROPDOWNLIST)
        {
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
        }
        // The template's height is that of the dropped list: about one entry per 8 units.
        combo->setMaxVisibleItems(std::clamp(item.rect.cy / 8, 5, 30));
        // With the policy below, this keeps the size hint independent of the entries, however long
        // they are.
        combo->setMinimumContentsLength(1);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return combo;
    }
    case CControlClass::ListView:
    {
        // A tree widget with branches and expanding switched off serves as a flat list with
        // columns.
        auto* list = new QTreeWidget(parent);
        list->setRootIsDecorated(false);
        list->setItemsExpandable(false);
        list->setUniformRowHeights(true);
        list->setAllColumnsShowFocus(true);
        list->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                       : QAbstractItemView::ExtendedSelection);
        list->header()->setSectionsClickable((style & LVS_NOSORTHEADER) == 0);
        list->header()->setStretchLastSection(false);
        list->setColumnCount(0); // columns are the dialog's to add
        return list;
    }
    case CControlClass::TreeView:
    {
        auto* tree = new QTreeWidget(parent);
        tree->setHeaderHidden(true);
        tree->setRootIsDecorated((style & TVS_LINESATROOT) != 0);
        tree->setSelectionMode(QAbstractItemView::SingleSelection);
        tree->setUniformRowHeights(true);
        return tree;
    }
    case CControlClass::UpDown:
        return new CSpinButtonCtrl(style, parent);
    case CControlClass::ScrollBar:
        if (style & (SBS_SIZEGRIP | SBS_SIZEBOX))
            return new QSizeGrip(parent);
        return new QScrollBar(Qt::Horizontal, parent);
    }
    // Each class above returns, so a new CControlClass value needs its own case: CreateControls
    // uses the result without a null test.
    return nullptr;
}
} // namespace

int CDialogUnits::MapX(int x) const
{
    // A horizontal unit is a quarter of the average character width: with baseX 6, x = 7 gives 42
    // / 4 = 10.5, rounded to 11.
    return MulDiv(x, baseX, 4);
}

int CDialogUnits::MapY(int y) const
{
    // A vertical unit is an eighth of the character height: with baseY 13, y = 14 gives 182 / 8 =
    // 22.75, rounded to 23.
    return MulDiv(y, baseY, 8);
}

QRect CDialogUnits::Map(const CDialogRect& rect) const
{
    // Both edges are mapped and then subtracted, so controls that touch in the template also touch
    // in pixels. With baseX 6, x = 7 and cx = 7 run from 11 to 21, a width of 10, where mapping cx
    // alone would give 11.
    const int left = MapX(rect.x);
    const int top = MapY(rect.y);
    return {left, top, MapX(rect.x + rect.cx) - left, MapY(rect.y + rect.cy) - top};
}

QFont DialogFont(const CDialogTemplate& dialogTemplate)
{
    // For 8 points at 96 dots per inch the size is 8 × 96 / 72 = 10.67, so 11 pixels; the lower
    // bound of 1 keeps setPixelSize from getting a size it rejects.
    QFont font(SubstituteFace(ToQString(dialogTemplate.fontName)));
    // As the system sizes a dialog font: the point size at the screen's resolution, in pixels.
    font.setPixelSize(std::max(1, MulDiv(dialogTemplate.fontPointSize, ScreenLogPixelsY(), 72)));
    return font;
}

CDialogUnits DialogUnitsFor(const QFont& font)
{
    const QFontMetrics metrics(font);
    // Averages over 52 letters. Dividing by 26 gives twice the average, and adding 1 before
    // halving rounds it: 338 pixels give 13, then 14 / 2 = 7.
    const int alphabet =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    CDialogUnits units;
    units.baseX = std::max(1, (alphabet / 26 + 1) / 2);
    units.baseY = std::max(1, metrics.height());
    return units;
}

int ScreenLogPixelsX()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(screen->logicalDotsPerInchX() + 0.5) : 96;
}

CDialog::CDialog(unsigned templateId, QWidget* parent)
    : QDialog(parent), m_template(LoadDialogTemplate(templateId)), m_font(DialogFont(m_template)),
      m_units(DialogUnitsFor(m_font))
{
    // No controls are made yet: a virtual call from a constructor would not reach a derived
    // class's override, so the initialisation waits for Create. A missing or malformed template
    // has already thrown by now.
    setFont(m_font);
    setWindowTitle(ToQString(m_template.caption));
    // CustomizeWindowHint turns off the default title bar buttons, so only those requested below
    // appear.
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (m_template.style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // WS_MAXIMIZEBOX has the same value as WS_TABSTOP, 0x00010000; the bit is taken as a maximise
    // box only for a popup window.
    if ((m_template.style & WS_MAXIMIZEBOX) && (m_template.style & WS_POPUP))
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    SetWindowStyle(this, m_template.style);
    resize(TemplateSize());
    // Without a sizing frame the user must not resize the window, so minimum and maximum are both
    // fixed at the template's size.
    if ((m_template.style & WS_THICKFRAME) == 0)
        setFixedSize(TemplateSize());
}

CDialog::~CDialog() = default;

QSize CDialog::TemplateSize() const
{
    // Qt's widget size excludes the window frame, so this is the area for the controls. The
    // template's origin plays no part in it.
    return {m_units.MapX(m_template.rect.cx), m_units.MapY(m_template.rect.cy)};
}

int CDialog::DoModal()
{
    // The controls must exist and be filled before the dialog is shown. The result is the one the
    // services report, normally the value given to EndDialog.
    Create();
    return DialogServices().RunModal(*this);
}

void CDialog::Create()
{
    // Makes later calls harmless: after an explicit Create, or in a second DoModal, the existing
    // controls are kept and OnInitDialog does not run again.
    if (m_bCreated)
        return;
    m_bCreated = true;
    CreateControls();
    // TRUE leaves the focus to the system, which gives it to the first tab stop shown.
    if (!OnInitDialog())
        return;
    // The current window style is tested rather than the template's, as OnInitDialog may have
    // changed it. isHidden is used because isVisible is still false for every child while the
    // dialog itself is not shown.
    for (const CDialogItemTemplate& item : m_template.items)
        if (QWidget* control = GetDlgItem(item.id);
            control && (GetWindowStyle(control) & WS_TABSTOP) && !control->isHidden() && control->isEnabled())
        {
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void CDialog::CreateControls()
{
    // Kept parallel to the template's items: made[i] belongs to items[i], which the last loop
    // relies on.
    std::vector<QWidget*> made;
    made.reserve(m_template.items.size());
    QWidget* previous = nullptr;
    for (const CDialogItemTemplate& item : m_template.items)
    {
        QWidget* control = MakeControl(item, this);
        SetDlgCtrlID(control, item.id);
        SetWindowStyle(control, item.style);
        QRect r = m_units.Map(item.rect);
        if (item.controlClass == CControlClass::ComboBox)
        {
            // The template's height is that of the dropped list; the field has the system's height.
            r.setHeight(control->sizeHint().height());
        }
        control->setGeometry(r);
        // The buddy is the control directly before this one in the template; the cast gives null
        // if that is no line edit.
        if (item.controlClass == CControlClass::UpDown && (item.style & UDS_AUTOBUDDY))
            static_cast<CSpinButtonCtrl*>(control)->SetBuddy(qobject_cast<QLineEdit*>(previous));
        // Takes the control out of the tab order but lets a click still focus it. Labels and group
        // boxes, which take no focus, are left as they are.
        if ((item.style & WS_TABSTOP) == 0 && control->focusPolicy() != Qt::NoFocus)
            control->setFocusPolicy(Qt::ClickFocus);
        control->setEnabled((item.style & WS_DISABLED) == 0);
        // A visible child appears along with the dialog; a hidden one stays hidden until it is
        // shown explicitly.
        control->setVisible((item.style & WS_VISIBLE) != 0);
        if (item.controlClass == CControlClass::Button)
        {
            // Only OK and Cancel are connected here; other buttons get their handlers through
            // OnClicked.
            const int id = item.id;
            if (id == IDOK || id == IDCANCEL)
                connect(static_cast<QAbstractButton*>(control), &QAbstractButton::clicked, this,
                        [this, id] { id == IDOK ? OnOK() : OnCancel(); });
        }
        made.push_back(control);
        previous = control;
    }
    // A second pass, because a label's targets come after it and all ids must be known. IDC_STATIC
    // is left out since it names no single control. If edit 1001 and combo 1002 follow a label and
    // 1001 is disabled, the mnemonic focuses 1002.
    for (size_t i = 0; i < made.size(); ++i)
        if (auto* label = dynamic_cast<CStaticText*>(made[i]))
            for (size_t j = i + 1; j < made.size(); ++j)
                if ((m_template.items[j].style & WS_TABSTOP) && m_template.items[j].id != IDC_STATIC)
                    label->m_following.push_back(m_template.items[j].id);
}

void CDialog::FillInitialStrings()
{
    // The control is looked up by id again, and entries are skipped without an error if it is no
    // longer a QComboBox.
    for (const CDialogItemTemplate& item : m_template.items)
        if (!item.initialStrings.empty())
            if (auto* combo = GetDlgItemAs<QComboBox>(item.id))
                for (const CString& text : item.initialStrings)
                    ComboAddString(combo, text);
}

QWidget* CDialog::GetDlgItem(int id) const
{
    // The leading :: is required, as the member's name hides the free function.
    return ::GetDlgItem(this, id);
}

BOOL CDialog::OnInitDialog()
{
    // The lists are filled before the fields are exchanged, so that a value put into a combo box
    // can match an entry already there. An override that does not call this has to do both steps
    // itself.
    FillInitialStrings();
    UpdateData(FALSE);
    return TRUE;
}

// Empty by default, so UpdateData succeeds for a dialog that has no fields to exchange.
void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    // TRUE reads the controls into the dialog's fields and FALSE writes the fields to the
    // controls. A CUserException abandons the rest of the exchange and gives FALSE, without
    // undoing what was exchanged before it; other exceptions pass through to the caller.
    CDataExchange dx(this, bSaveAndValidate);
    try
    {
        DoDataExchange(&dx);
    }
    catch (const CUserException&)
    {
        return FALSE;
    }
    return TRUE;
}

void CDialog::EndDialog(int result)
{
    // Uses done() and not reject(), which is overridden below to call OnCancel and would come back
    // here without end.
    done(result);
}

void CDialog::OnOK()
{
    // If the exchange fails the dialog stays open, so the user can correct the input.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::reject()
{
    // Qt calls this for Escape and for the close button, so both take the same route as the Cancel
    // button.
    OnCancel();
}

void CDialog::OnClicked(int id, std::function<void()> handler)
{
    // Has an effect only once the controls exist, so it belongs in OnInitDialog or later; an id
    // without a button is ignored. Each call adds a connection, so a second handler runs besides
    // the first.
    if (auto* button = GetDlgItemAs<QAbstractButton>(id))
        connect(button, &QAbstractButton::clicked, this, [handler = std::move(handler)] { handler(); });
}

void CDialog::OnSelChange(int id, std::function<void()> handler)
{
    // `activated` is sent only when the user picks an entry, so setting the selection from code
    // does not run the handler. Picking the current entry again does.
    if (auto* combo = GetDlgItemAs<QComboBox>(id))
        connect(combo, &QComboBox::activated, this, [handler = std::move(handler)] { handler(); });
}
