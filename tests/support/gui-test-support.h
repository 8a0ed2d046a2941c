// What the dialog tests share beside the scripted dialog services: a private configuration
// folder for the per-user registry, the user's actions on controls, test dialog templates, and
// the properties dialog run over the module's calendar object.
#pragma once

#include "platform/base/message-box.h"
#include "platform/base/resources.h"
#include "platform/gui/dialog.h"
#include "tests/support/record.h"
#include "tests/support/scripted-services.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

class QWidget;

/// Points XDG_CONFIG_HOME at a fresh folder for its lifetime and names the host application.
class CTemporaryConfig
{
public:
    CTemporaryConfig();
    ~CTemporaryConfig();
    CTemporaryConfig(const CTemporaryConfig&) = delete;
    CTemporaryConfig& operator=(const CTemporaryConfig&) = delete;
    [[nodiscard]] const std::filesystem::path& Folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    std::string m_previous;
    bool m_hadPrevious;
};

/// The widget with that control id in `dialog`, cast; fails the test when missing.
template <class T> T* Control(QWidget* dialog, int id)
{
    QWidget* widget = GetDlgItem(dialog, id);
    EXPECT_NE(widget, nullptr) << "no control " << id;
    T* control = qobject_cast<T*>(widget);
    EXPECT_NE(control, nullptr) << "control " << id << " is a "
                                << (widget ? widget->metaObject()->className() : "-");
    return control;
}

/// A dialog template of the test's own, in the resource chain for its lifetime.
class CTestDialogResource
{
public:
    CTestDialogResource(unsigned id, std::string_view script);
    ~CTestDialogResource();
    CTestDialogResource(const CTestDialogResource&) = delete;
    CTestDialogResource& operator=(const CTestDialogResource&) = delete;

private:
    CResourceEntry m_entry;
    CResourceModule m_module;
};

class QComboBox;
class QLineEdit;
class QCheckBox;
class QAbstractButton;
class CPropertySheet;
class CMarvaneExtension;

/// Chooses entry `index` of a drop-down list as the user does: opens the list, clicks the entry.
void ChooseEntry(QComboBox* combo, int index);
/// Replaces an edit's text by typing, as the user does.
void TypeText(QLineEdit* edit, const QString& text);
/// Toggles a check box with the space bar.
void Toggle(QCheckBox* check);
void Click(QAbstractButton* button);
class QTreeWidget;
class QTreeWidgetItem;
/// Clicks an item of a tree or report list in its middle.
void ClickItem(QTreeWidget* tree, QTreeWidgetItem* item);
/// A double click: the first click, then the second that makes it a double one.
void DoubleClickItem(QTreeWidget* tree, QTreeWidgetItem* item);
/// Brings tab `index` of a property sheet to the front by clicking it.
void ClickTab(CPropertySheet& sheet, int index);
class CGeneralPage;
class CKaloCalendar;
/// Runs the properties of `calendar` (the module's object: a bare one has no dialog) with `script` driving
/// the sheet and its General page.
void WithGeneralPage(CKaloCalendar& calendar, CScriptedServices& services,
                     const std::function<void(CPropertySheet&, CGeneralPage&)>& script);
