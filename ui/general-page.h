// CGeneralPage: the first page of the calendar's properties. Its upper group chooses where
// the events come from and shows only the fields that source needs; its lower group holds
// the widget's options.
#pragma once

#include "platform/base/collections.h"
#include "platform/gui/property-sheet.h"
#include "site/site-structure.h"
#include "ui/event-list.h"

class CMarvaneExtension;
class QComboBox;

constexpr unsigned IDD_GENERAL_PAGE = 32741;

constexpr int IDC_DATA_SOURCE = 1000;
constexpr int IDC_FILENAME_LABEL = 1001; // "Filename:" or "URL:"
constexpr int IDC_FILENAME = 1002;
constexpr int IDC_URL = 1003;
constexpr int IDC_BROWSE = 1004;
constexpr int IDC_SEPARATOR_LABEL = 1005;
constexpr int IDC_SEPARATOR = 1006;
constexpr int IDC_TABLE_LABEL = 1007;
constexpr int IDC_TABLE = 1008;
constexpr int IDC_MYSQL_SERVER_LABEL = 1010;
constexpr int IDC_MYSQL_DATABASE_LABEL = 1011;
constexpr int IDC_MYSQL_USERNAME_LABEL = 1012;
constexpr int IDC_MYSQL_PASSWORD_LABEL = 1013;
constexpr int IDC_MYSQL_TABLE_LABEL = 1014;
constexpr int IDC_MYSQL_FILTER_LABEL = 1015;
constexpr int IDC_MYSQL_SERVER = 1020;
constexpr int IDC_MYSQL_DATABASE = 1021;
constexpr int IDC_MYSQL_USERNAME = 1022;
constexpr int IDC_MYSQL_PASSWORD = 1023;
constexpr int IDC_MYSQL_TABLE = 1024;
constexpr int IDC_MYSQL_FILTER = 1025;
constexpr int IDC_EVENTS = 1030;
constexpr int IDC_ADD_EVENT = 1031;
constexpr int IDC_EDIT_EVENT = 1032;
constexpr int IDC_DELETE_EVENT = 1033;
constexpr int IDC_MOVE_EVENT_UP = 1034;
constexpr int IDC_MOVE_EVENT_DOWN = 1035;
constexpr int IDC_LANGUAGE = 1040;
constexpr int IDC_DISPLAY_MODE = 1041;
constexpr int IDC_WEEK_START = 1042;
constexpr int IDC_TODAY_HIGHLIGHT = 1043;
constexpr int IDC_EVENT_DISPLAY_DEFAULT = 1044;
constexpr int IDC_SIDEBAR_DISPLAY_DEFAULT = 1045;
constexpr int IDC_EVENT_LIST_TOGGLER = 1046;
constexpr int IDC_SIDEBAR_TOGGLER = 1047;

class CGeneralPage : public CPropertyPage
{
public:
    CGeneralPage();

    /// Takes the settings the page edits from `e`, before the sheet opens.
    void Load(const CMarvaneExtension& e);
    /// Gives them back to `e`, after the sheet's OK.
    void Store(CMarvaneExtension& e) const;

    /// Shows the controls of the current source and hides the others; the shared label reads
    /// "URL:" for the online files and the iCalendar feed, "Filename:" otherwise.
    void UpdateSourceControls();
    /// Refills "Table:" with the tables of the database named by m_strFileName and selects
    /// the one m_strTable begins (see TableToSelect); a database that cannot be read is
    /// reported in a warning box, with the list as far as it was read.
    void FillTableCombo();
    /// Takes the selected table's name into m_strTable; nothing when none is selected.
    void OnTableChanged();

    BOOL OnNotify(NMHDR* pNMHDR, LRESULT* pResult) override;

    CString m_strTable;
    CSiteStructure* m_pSiteStructure = nullptr;
    CStringArray m_arrEvents;
    CEventListEditor m_eventList;
    QComboBox* m_comboTable = nullptr;
    int m_nDataSource = -1;
    CString m_strFileName;
    CString m_strMySQLDatabase;
    CString m_strMySQLPassword;
    CString m_strMySQLServer;
    CString m_strMySQLTable;
    CString m_strMySQLUsername;
    CString m_strURL;
    CString m_strSeparator;
    CString m_strMySQLFilter;
    int m_nWeekStart = -1;
    BOOL m_bEventListToggler = FALSE;
    int m_nDisplayMode = -1;
    BOOL m_bSidebarToggler = FALSE;
    CString m_strLanguage;
    BOOL m_bEventDisplayDefault = FALSE;
    BOOL m_bSidebarDisplayDefault = FALSE;
    BOOL m_bTodayHighlight = FALSE;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Rebuilds m_arrEvents from the event list, whatever the source.
    void OnOK() override;

private:
    void OnDataSourceChanged();
    void OnBrowse();

    // The event list's buttons, each one call of its editor.
    void OnAddEvent();
    /// "Edit..." and a double-click: the selected event in the event dialog.
    void OnEditEvent();
    void OnDeleteEvent();
    void OnMoveEventUp();
    void OnMoveEventDown();
};
