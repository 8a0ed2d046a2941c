/*
 * Carries message boxes, file and colour choices, modal runs and file opening to Qt behind one
 * interface pointer that a caller can swap. A static initialiser registers ShowMessageBox with the
 * base layer, so boxes raised there take the same route as those raised through DialogServices.
 * The pointer starts at the built-in object and returns to it on null, so it is dereferenced
 * without a test. HaveDisplay decides whether the built-in object opens a message box, file dialog
 * or colour dialog, and FilterToQtNameFilters prepares the file dialog's filters.
 */
#include "platform/gui/dialog-services.h"

#include "platform/base/message-box.h"
#include "platform/base/qt-text.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace
{
// The desktop's own dialogs; without a display, message boxes go to standard error and
// every other dialog counts as cancelled.
class CDesktopServices final : public IDialogServices
{
public:
    int MessageBox(HWND owner, const CString& text, const CString& caption, UINT type) override
    {
        // The low four bits of `type` select the buttons and the next four the icon, so each part
        // is masked out before it is compared.
        const UINT buttons = type & 0xF;
        if (!HaveDisplay())
            return MessageBoxOnStandardError(text, type);
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        switch (type & 0xF0)
        {
        case MB_ICONERROR:
            icon = QMessageBox::Critical;
            break;
        case MB_ICONQUESTION:
            icon = QMessageBox::Question;
            break;
        case MB_ICONEXCLAMATION:
            icon = QMessageBox::Warning;
            break;
        case MB_ICONINFORMATION:
            icon = QMessageBox::Information;
            break;
        default:
            break;
        }
        // A button set other than the two tested below gets a lone OK button.
        QMessageBox::StandardButtons standard = QMessageBox::Ok;
        if (buttons == MB_OKCANCEL)
            standard = QMessageBox::Ok | QMessageBox::Cancel;
        else if (buttons == MB_YESNO)
            standard = QMessageBox::Yes | QMessageBox::No;
        QMessageBox box(icon, ToQString(caption), ToQString(text), standard, owner);
        switch (box.exec())
        {
        case QMessageBox::Cancel:
            return IDCANCEL;
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        default:
            return IDOK;
        }
    }

    std::optional<CString> GetOpenFileName(HWND owner, const COpenFileRequest& request) override
    {
        if (!HaveDisplay())
            return std::nullopt;
        QFileDialog dialog(owner);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode((request.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                               : QFileDialog::AnyFile);
        dialog.setNameFilters(ToQString(FilterToQtNameFilters(request.filter)).split(QStringLiteral(";;")));
        dialog.setDefaultSuffix(ToQString(request.defaultExtension));
        // A name with a star, such as "*.csv", is a pattern and no file, so it is not preselected.
        if (!request.fileName.IsEmpty() && request.fileName.Find(u'*') < 0)
            dialog.selectFile(ToQString(request.fileName));
        if ((request.flags & OFN_HIDEREADONLY) == 0)
            dialog.setOption(QFileDialog::ReadOnly, (request.flags & OFN_READONLY) != 0);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return CString(dialog.selectedFiles().front().toStdU16String());
    }

    std::optional<COLORREF> ChooseColor(HWND owner, COLORREF initial, unsigned /*flags*/) override
    {
        if (!HaveDisplay())
            return std::nullopt;
        const QColor start(static_cast<int>(GetRValue(initial)), static_cast<int>(GetGValue(initial)),
                           static_cast<int>(GetBValue(initial)));
        const QColor chosen = QColorDialog::getColor(start, owner);
        // A cancelled colour dialog returns an invalid QColor; without this test it would be read
        // as black.
        if (!chosen.isValid())
            return std::nullopt;
        return RGB(static_cast<unsigned>(chosen.red()), static_cast<unsigned>(chosen.green()),
                   static_cast<unsigned>(chosen.blue()));
    }

    int RunModal(QDialog& dialog) override { return dialog.exec(); }

    bool ShellOpen(const CString& path) override
    {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(path)));
    }
};

CDesktopServices g_desktop;
IDialogServices* g_services = &g_desktop;

int ShowMessageBox(const CString& text, const CString& caption, UINT type)
{
    // The pointer is read on each call, so services installed after the registration get these
    // message boxes too. The handler's signature carries no window, hence the null owner.
    return g_services->MessageBox(nullptr, text, caption, type);
}

// Whatever links the dialog services shows every layer's message boxes through them.
[[maybe_unused]] const bool g_messageBoxesShown = (SetMessageBoxHandler(&ShowMessageBox), true);
} // namespace

IDialogServices& DialogServices()
{
    return *g_services;
}

void SetDialogServices(IDialogServices* services)
{
    // The object is kept by address, so it must stay alive for as long as it is installed.
    g_services = services ? services : &g_desktop;
}

bool HaveDisplay()
{
    // The cast fails for a null instance as well as for an application object without widget
    // support; the platform name is asked for only after it succeeds.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
           QGuiApplication::platformName() != QLatin1String("offscreen") &&
           QGuiApplication::platformName() != QLatin1String("minimal");
}

CString FilterToQtNameFilters(const CString& filter)
{
    // Takes one description and pattern pair per turn: "Text|*.a;*.b|All (*.*)|*.*||" becomes
    // "Text (*.a *.b);;All (*.*)".
    CString result;
    result.Preallocate(filter.GetLength() + 16);
    int start = 0;
    while (start < filter.GetLength())
    {
        const int bar = filter.Find(u'|', start);
        // The second bar of the closing "||" is found right at `start` and ends the list; so does
        // a description with no bar after it.
        if (bar < 0 || bar == start)
            break;
        const CString description = filter.Mid(start, bar - start);
        const int end = filter.Find(u'|', bar + 1);
        CString pattern = filter.Mid(bar + 1, (end < 0 ? filter.GetLength() : end) - bar - 1);
        pattern.Replace(u";", u" ");
        if (!result.IsEmpty())
            result += u";;";
        result += description;
        if (description.Find((u"(" + pattern + u")").view()) < 0)
            result += u" (" + pattern + u")";
        if (end < 0)
            break;
        start = end + 1;
    }
    return result;
}
