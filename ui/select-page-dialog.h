// CSelectPageDialog: the project's folders and pages as a tree, from which the user picks
// one page. It remembers the label of the item last expanded in the host's profile.
#pragma once

#include "controls/resizable-dialog.h"
#include "site/site-structure.h"

#include <QIcon>

class QTreeWidget;
class QTreeWidgetItem;

/// The text the event dialog shows while no page is chosen.
inline constexpr const char16_t* kSelectPagePlaceholder = u"Click 'Select' to choose a page";

constexpr unsigned IDD_SELECT_PAGE = 32667;
constexpr int IDC_PAGE_TREE = 1006;

constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_EXPANDED = 0x0020;

class CSelectPageDialog : public CResizableDialog
{
public:
    explicit CSelectPageDialog(QWidget* parent = nullptr);

    /// The icon size for a screen resolution (pixels per inch): 16 at exactly 96, 32 from
    /// 192 up, 24 for every other resolution.
    [[nodiscard]] static int IconSizeFor(int logPixels);

    [[nodiscard]] const LAYOUT_ENTRY* GetLayoutTable() const override;

    /// The first item in pre-order, from the root item, whose label equals `label` without
    /// regard to case; null for an empty label or no match.
    [[nodiscard]] QTreeWidgetItem* FindItemByLabel(const CString& label) const;

    CSiteStructure* m_pSiteStructure = nullptr;
    CString m_strPageName;
    CSiteNode* m_pSelectedNode = nullptr;
    QTreeWidget* m_tree = nullptr;

protected:
    BOOL OnInitDialog() override;
    /// OK, Enter and a double-click: ends with IDOK only for a page.
    void OnOK() override;

private:
    void AddChildItems(CSiteNode* parentNode, QTreeWidgetItem* parentItem);
    void OnDblclkTree();
    void OnItemexpandedTree(QTreeWidgetItem* item, UINT newState);
    void OnSelchangedTree(QTreeWidgetItem* item, UINT newState);

    QTreeWidgetItem* m_pRootItem = nullptr;
    QIcon m_images[3]; // the image list: root, page, folder
};
