// What the dialog tests share: a widget application on the offscreen platform with the
// module's resources registered, dialog services that answer every modal dialog from the
// test's script, and a private configuration folder for the per-user registry.
#pragma once

#include "platform/dialog-services.h"
#include "platform/dialog.h"
#include "platform/message-box.h"
#include "platform/resources.h"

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

/// Texts in test messages as UTF-8.
inline void PrintTo(const CString& text, std::ostream* out)
{
    *out << '"' << text.ToUtf8() << '"';
}

/// Installed for its lifetime; every modal run, message box, file and colour dialog and shell
/// request of the code under test comes here.
class CScriptedServices final : public IDialogServices
{
public:
    CScriptedServices();
    ~CScriptedServices() override;
    CScriptedServices(const CScriptedServices&) = delete;
    CScriptedServices& operator=(const CScriptedServices&) = delete;

    /// Drives the next modal dialog: it is shown, then `script` runs and is expected to end it.
    void OnModal(std::function<void(QDialog&)> script) { m_modal.push_back(std::move(script)); }
    /// The answer of the next open-file dialog (nothing: the user cancels).
    void AnswerOpenFile(std::optional<CString> path) { m_openFile.push_back(std::move(path)); }

    struct CMessage
    {
        CString text;
        UINT type;
    };
    std::vector<CMessage> messages;
    std::vector<COpenFileRequest> openFileRequests;
    std::vector<CString> shellOpened;
    /// Whether a modal dialog was still open when its script ended.
    bool leftOpen = false;

    int MessageBox(HWND owner, const CString& text, const CString& caption, UINT type) override;
    std::optional<CString> GetOpenFileName(HWND owner, const COpenFileRequest& request) override;
    std::optional<COLORREF> ChooseColor(HWND owner, COLORREF initial, unsigned flags) override;
    int RunModal(QDialog& dialog) override;
    bool ShellOpen(const CString& path) override;

private:
    std::deque<std::function<void(QDialog&)>> m_modal;
    std::deque<std::optional<CString>> m_openFile;
};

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

/// Lets pending events (layout, show, resize) run.
void ProcessEvents();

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
/// The extension's archive record: every stored setting, the events and breakpoints included.
[[nodiscard]] std::vector<unsigned char> Record(CMarvaneExtension& extension);
