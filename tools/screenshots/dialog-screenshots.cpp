// Writes pictures of the properties dialog's two pages, the event dialog and the page chooser,
// as a user sees them, for the documentation: dialog-screenshots OUTPUT_FOLDER
#include "tests/support/gui-test-support.h"

#include "core/extension.h"
#include "module/calendar.h"
#include "platform/gui/icons.h"
#include "platform/gui/property-sheet.h"
#include "resources/resource-table.h"
#include "ui/event-dialog.h"
#include "ui/general-page.h"
#include "ui/select-page-dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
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
    u"<page name=\"Concerts\" url=\"./events/concerts.html\"/>"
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
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);
    // The Access database is named as a designer would see it, relative to the project.
    QDir::setCurrent(QStringLiteral(KALO_SOURCE_DIR));
    CTemporaryConfig config;
    bool ok = true;
    {
        CScriptedServices services;
        CKaloCalendar calendar;
        // The More page of a calendar that offers a subscription and fits its view to its width.
        calendar.m_strReserved = u"subscribe=1&calname=Club%20events&start=auto";
        // Shown only with the iCalendar feed: a private address as Google gives it.
        calendar.m_strURL =
            u"https://calendar.google.com/calendar/ical/club%40example.com/private-3f9a27c1/basic.ics";
        services.OnModal(
            [&](QDialog& dialog)
            {
                auto& sheet = dynamic_cast<CPropertySheet&>(dialog);
                ok = Save(sheet, folder + QStringLiteral("/general-page.png")) && ok;
                ClickTab(sheet, 1);
                ok = Save(sheet, folder + QStringLiteral("/style-page.png")) && ok;
                ClickTab(sheet, 2);
                ok = Save(sheet, folder + QStringLiteral("/more-page.png")) && ok;
                ClickTab(sheet, 0);
                ChooseEntry(Control<QComboBox>(sheet.GetPage(0), 1000), kSourceMySql);
                ok = Save(sheet, folder + QStringLiteral("/general-page-mysql.png")) && ok;
                ChooseEntry(Control<QComboBox>(sheet.GetPage(0), 1000), kSourceIcsOnline);
                ok = Save(sheet, folder + QStringLiteral("/general-page-ics-online.png")) && ok;
                Click(sheet.CancelButton());
            });
        calendar.Properties(nullptr);
    }
    // The event list of a club's repeating events, scrolled to its Repeats column.
    {
        CScriptedServices services;
        CKaloCalendar calendar;
        calendar.m_arrEvents.RemoveAll();
        for (const char16_t* line :
             {u"Training|2027-01-05|18:00||20:00|#3788D8||FREQ=WEEKLY;BYDAY=TU,TH;UNTIL=20271231|",
              u"Farmers' market|2027-01-02|08:00||13:00|#43A047||FREQ=MONTHLY;BYDAY=1SA|",
              u"Summer party|2027-07-03||||#E53935|", u"Office closed|2027-12-24||||#E53935||FREQ=YEARLY|",
              u"Evening course|2027-01-11|19:00||21:00|||FREQ=WEEKLY;COUNT=10|2027-02-15",
              u"Board meeting|2027-01-29|19:00|||||FREQ=MONTHLY;BYDAY=-1FR|",
              u"Stocktaking|2027-03-31||||||FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1|"})
            calendar.m_arrEvents.Add(line);
        services.OnModal(
            [&](QDialog& dialog)
            {
                auto& sheet = dynamic_cast<CPropertySheet&>(dialog);
                QTreeWidget* list = dynamic_cast<CGeneralPage&>(*sheet.GetPage(0)).m_eventList.List();
                list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
                ok = Save(sheet, folder + QStringLiteral("/event-list-repeats.png")) && ok;
                Click(sheet.CancelButton());
            });
        calendar.Properties(nullptr);
    }
    {
        CScriptedServices services;
        CKaloCalendar calendar;
        calendar.m_nDataSource = kSourceAccess;
        calendar.m_strFileName = u"tests/data/access/events.mdb";
        calendar.m_strTable = u"Holidays";
        services.OnModal(
            [&](QDialog& dialog)
            {
                // The Table: list dropped down, drawn under the box as the system drops it.
                auto* table = Control<QComboBox>(dynamic_cast<CPropertySheet&>(dialog).GetPage(0), 1008);
                table->showPopup();
                ProcessEvents();
                QWidget* popup = table->view()->window();
                QPixmap picture = dialog.grab();
                QPainter painter(&picture);
                painter.drawPixmap(table->mapTo(&dialog, QPoint(0, table->height())), popup->grab());
                painter.end();
                table->hidePopup();
                const QString path = folder + QStringLiteral("/general-page-access.png");
                ok = picture.save(path, "PNG") && ok;
                std::printf("wrote %s\n", path.toLocal8Bit().constData());
                Click(dynamic_cast<CPropertySheet&>(dialog).CancelButton());
            });
        calendar.Properties(nullptr);
    }
    // The event dialog in its two states, with two addresses in the history.
    CSiteStructure site;
    site.Parse(kSite);
    for (const char16_t* address : {u"https://example.org/tickets", u"https://example.org/summer-fair"})
    {
        CScriptedServices services;
        CEventDialog dialog;
        dialog.m_strLinkURL = address;
        services.OnModal([&](QDialog&) { Click(Control<QPushButton>(&dialog, IDOK)); });
        dialog.DoModal();
    }
    const struct
    {
        const char16_t* url;
        const char16_t* rule;
        const char16_t* excludedDates;
        const char* file;
    } states[] = {{u"https://example.org/summer-fair", u"", u"", "/event-dialog-external.png"},
                  {u"./events/concerts.html", u"", u"", "/event-dialog-page.png"},
                  {u"https://example.org/summer-fair", u"FREQ=WEEKLY;INTERVAL=2;BYDAY=SA,SU;UNTIL=20250831",
                   u"2025-08-02", "/event-dialog-repeat.png"}};
    for (const auto& state : states)
    {
        CScriptedServices services;
        CEventDialog dialog;
        dialog.m_pSiteStructure = &site;
        dialog.m_strEventName = u"Summer Fair";
        dialog.m_strStartDate = u"2025-07-12";
        dialog.m_strStartTime = u"10:00";
        dialog.m_clrEvent = RGB(0x37, 0x88, 0xD8);
        dialog.m_strLinkURL = state.url;
        dialog.m_strRule = state.rule;
        dialog.m_strExcludedDates = state.excludedDates;
        services.OnModal(
            [&](QDialog&)
            {
                ok = Save(dialog, folder + QString::fromLatin1(state.file)) && ok;
                Click(Control<QPushButton>(&dialog, IDCANCEL));
            });
        dialog.DoModal();
    }
    {
        CScriptedServices services;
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
