/*
 * Acts on real Qt dialogs as a user would, through mouse clicks and key presses, and sets up the
 * surroundings the dialog tests need. The redirected configuration folder and the extra resource
 * module last as long as the objects that install them, so those objects must outlive the dialogs
 * that rely on them. For the properties dialog a script is queued with the dialog services first;
 * opening the dialog then runs it.
 */
#include "tests/support/gui-test-support.h"

#include "core/extension.h"
#include "module/calendar.h"
#include "platform/base/archive.h"
#include "platform/base/file.h"
#include "platform/base/resources.h"
#include "platform/gui/app.h"
#include "platform/gui/property-sheet.h"
#include "ui/general-page.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

CTemporaryConfig::CTemporaryConfig()
{
    // The old value is copied into a string because the setenv below may invalidate the pointer
    // getenv returned.
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    m_hadPrevious = previous != nullptr;
    if (previous)
        m_previous = previous;
    std::random_device random;
    m_folder = std::filesystem::temp_directory_path() / ("kalo-config-" + std::to_string(random()));
    std::filesystem::create_directories(m_folder);
    setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
    AfxGetApp()->m_strRegistryKey = u"Kalo Test Host";
    AfxGetApp()->m_strProfileName = u"kalo-host";
}

CTemporaryConfig::~CTemporaryConfig()
{
    // A variable that was set but empty comes back as empty, and one that was missing is removed
    // again; the flag tells the two apart.
    if (m_hadPrevious)
        setenv("XDG_CONFIG_HOME", m_previous.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

// The entry takes the address of the script's bytes, so the text must outlive this object. The
// module's span points at m_entry, which is why m_entry is declared, and so built, before
// m_module.
CTestDialogResource::CTestDialogResource(unsigned id, std::string_view script)
    : m_entry{u"DIALOG",    nullptr, id, 1033, reinterpret_cast<const unsigned char*>(script.data()),
              script.size()},
      m_module{std::span<const CResourceEntry>(&m_entry, 1)}
{
    AfxAddResourceModule(&m_module);
}

CTestDialogResource::~CTestDialogResource()
{
    AfxRemoveResourceModule(&m_module);
}

void ChooseEntry(QComboBox* combo, int index)
{
    ASSERT_TRUE(combo->isVisible());
    combo->showPopup();
    ProcessEvents();
    QAbstractItemView* view = combo->view();
    const QModelIndex item = view->model()->index(index, 0);
    view->scrollTo(item);
    const QPoint at = view->visualRect(item).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    ProcessEvents();
    // A click that missed the entry shows up here. ASSERT leaves this function only, so the
    // calling test carries on.
    ASSERT_EQ(combo->currentIndex(), index);
}

void TypeText(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void Toggle(QCheckBox* check)
{
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Space);
}

void Click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void ClickItem(QTreeWidget* tree, QTreeWidgetItem* item)
{
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

void DoubleClickItem(QTreeWidget* tree, QTreeWidgetItem* item)
{
    ClickItem(tree, item);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

void ClickTab(CPropertySheet& sheet, int index)
{
    QTabBar* bar = sheet.TabControl()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    ProcessEvents();
}

void WithGeneralPage(CKaloCalendar& calendar, CScriptedServices& services,
                     const std::function<void(CPropertySheet&, CGeneralPage&)>& script)
{
    // Capturing `script` by reference works because Properties is called before this function
    // returns. The casts to references throw std::bad_cast if another kind of dialog or page turns
    // up.
    services.OnModal(
        [&script](QDialog& dialog)
        {
            auto& sheet = dynamic_cast<CPropertySheet&>(dialog);
            script(sheet, dynamic_cast<CGeneralPage&>(*sheet.GetPage(0)));
        });
    calendar.Properties(nullptr);
}
