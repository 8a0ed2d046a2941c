// Writes pictures of the properties dialog's two pages and of the page chooser, as a user
// sees them, for the documentation: dialog-screenshots OUTPUT_FOLDER
#include "tests/support/gui-test-support.h"

#include "core/extension.h"
#include "module/calendar.h"
#include "platform/icons.h"
#include "platform/property-sheet.h"
#include "resources/resource-table.h"
#include "ui/select-page-dialog.h"

#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <cstdio>

namespace
{
bool Save(QWidget& window, const QString& path)
{
    ProcessEvents();
    const bool ok = window.grab().save(path, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "cannot write", path.toLocal8Bit().constData());
    return ok;
}

const char16_t* const kSite =
    u"<site>"
    u"<page name=\"Home\" url=\"index.html\"/>"
    u"<folder name=\"Events\">"
    u"<page name=\"Concerts\" url=\"events/concerts.html\"/>"
    u"<page name=\"Workshops\" url=\"events/workshops.html\"/>"
    u"<folder name=\"Archive\"><page name=\"2024\" url=\"events/2024.html\"/></folder>"
    u"</folder>"
    u"<folder name=\"About us\">"
    u"<page name=\"Team\" url=\"about/team.html\"/>"
    u"<page name=\"Contact\" url=\"about/contact.html\"/>"
    u"</folder>"
    u"<page name=\"Gallery\" url=\"gallery.html\"/>"
    u"</site>";
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    AfxAddResourceModule(&KaloResourceModule());
    if (argc != 2)
    {
        std::fputs("usage: dialog-screenshots OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    CTemporaryConfig config;
    bool ok = true;
    {
        CScriptedServices services;
        CKaloCalendar calendar;
        services.OnModal(
            [&](QDialog& dialog)
            {
                auto& sheet = dynamic_cast<CPropertySheet&>(dialog);
                ok = Save(sheet, folder + QStringLiteral("/general-page.png")) && ok;
                ClickTab(sheet, 1);
                ok = Save(sheet, folder + QStringLiteral("/style-page.png")) && ok;
                ClickTab(sheet, 0);
                ChooseEntry(Control<QComboBox>(sheet.GetPage(0), 1000), kSourceMySql);
                ok = Save(sheet, folder + QStringLiteral("/general-page-mysql.png")) && ok;
                Click(sheet.CancelButton());
            });
        calendar.Properties(nullptr);
    }
    {
        CScriptedServices services;
        CSiteStructure site;
        site.Parse(kSite);
        CSelectPageDialog dialog;
        dialog.m_pSiteStructure = &site;
        dialog.m_strPageName = u"Workshops";
        services.OnModal(
            [&](QDialog&)
            {
                dialog.m_tree->expandAll();
                ok = Save(dialog, folder + QStringLiteral("/select-page.png")) && ok;
                dialog.EndDialog(IDCANCEL);
            });
        dialog.DoModal();
    }
    // The page chooser's icons at their three sizes, each pixel shown 6 times larger.
    {
        constexpr int kScale = 6;
        QImage sheet(3 * 40 * kScale, 3 * 40 * kScale, QImage::Format_ARGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        const unsigned ids[] = {31155, 31154, 131};
        const int sizes[] = {16, 24, 32};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
            {
                const QImage icon = LoadIconImage(ids[row], sizes[column]);
                painter.drawImage(QRect(column * 40 * kScale + 4 * kScale, row * 40 * kScale + 4 * kScale,
                                        icon.width() * kScale, icon.height() * kScale),
                                  icon);
            }
        painter.end();
        const QString path = folder + QStringLiteral("/page-chooser-icons.png");
        ok = sheet.save(path, "PNG") && ok;
        std::printf("wrote %s\n", path.toLocal8Bit().constData());
    }
    return ok ? 0 : 1;
}
