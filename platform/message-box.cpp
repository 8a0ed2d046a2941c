#include "platform/message-box.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

int AfxMessageBox(const CString& text, UINT type)
{
    const bool haveDisplay = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
                             QGuiApplication::platformName() != QLatin1String("offscreen");
    if (!haveDisplay)
    {
        std::fprintf(stderr, "%s\n", text.ToUtf8().c_str());
        return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
    }
    const QString message = QString::fromUtf16(text.GetString(), text.GetLength());
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (type & 0xF0)
    {
    case MB_ICONERROR: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONEXCLAMATION: icon = QMessageBox::Warning; break;
    case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    default: break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if ((type & 0xF) == MB_OKCANCEL)
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
    else if ((type & 0xF) == MB_YESNO)
        buttons = QMessageBox::Yes | QMessageBox::No;
    QMessageBox box(icon, QStringLiteral("Kalo Calendar"), message, buttons);
    switch (box.exec())
    {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDOK;
    }
}
