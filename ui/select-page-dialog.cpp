#include "ui/select-page-dialog.h"

#include "platform/base/message-box.h"
#include "platform/base/qt-text.h"
#include "platform/gui/app.h"
#include "platform/gui/icons.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>

#include <utility>
#include <vector>

namespace
{
constexpr unsigned kRootIcon = 31155;
constexpr unsigned kPageIcon = 31154;
constexpr unsigned kFolderIcon = 131;
constexpr int kRootImage = 0;
constexpr int kPageImage = 1;
constexpr int kFolderImage = 2;

constexpr const char16_t* kSection = u"Settings";
constexpr const char16_t* kLastExpanded = u"LastExpanded";

constexpr LAYOUT_ENTRY kLayout[] = {
    {IDC_PAGE_TREE, LAYOUT_STRETCH_RIGHT | LAYOUT_STRETCH_BOTTOM},
    {IDOK, LAYOUT_MOVE_RIGHT | LAYOUT_MOVE_DOWN},
    {IDCANCEL, LAYOUT_MOVE_RIGHT | LAYOUT_MOVE_DOWN},
    {-1, 0},
};

bool IsNamed(const CSiteNode& node, const char16_t* name)
{
    return CString(node.m_strName).CompareNoCase(name) == 0;
}

CSiteNode* NodeOf(const QTreeWidgetItem* item)
{
    return item ? static_cast<CSiteNode*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

UINT StateOf(const QTreeWidgetItem* item)
{
    return (item->isSelected() ? TVIS_SELECTED : 0u) | (item->isExpanded() ? TVIS_EXPANDED : 0u);
}
} // namespace

CSelectPageDialog::CSelectPageDialog(QWidget* parent) : CResizableDialog(IDD_SELECT_PAGE, parent) {}

int CSelectPageDialog::IconSizeFor(int logPixels)
{
    if (logPixels == 96)
        return 16;
    return logPixels < 192 ? 24 : 32;
}

const LAYOUT_ENTRY* CSelectPageDialog::GetLayoutTable() const
{
    return kLayout;
}

BOOL CSelectPageDialog::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    InitLayout(TRUE, TRUE, WS_CLIPCHILDREN | WS_THICKFRAME);
    m_tree = GetDlgItemAs<QTreeWidget>(IDC_PAGE_TREE);

    const int iconSize = IconSizeFor(ScreenLogPixelsX());
    const unsigned ids[] = {kRootIcon, kPageIcon, kFolderIcon};
    for (int i = 0; i < 3; ++i)
        m_images[i] = QIcon(QPixmap::fromImage(LoadIconImage(ids[i], iconSize)));
    m_tree->setIconSize(QSize(iconSize, iconSize));

    m_pRootItem = new QTreeWidgetItem(m_tree, QStringList(QStringLiteral("Web Site")));
    m_pRootItem->setIcon(0, m_images[kRootImage]);
    m_pRootItem->setData(0, Qt::UserRole, QVariant::fromValue<void*>(nullptr));
    if (m_pSiteStructure)
        AddChildItems(&m_pSiteStructure->m_root, m_pRootItem);
    m_pRootItem->setExpanded(true);

    // The tree reports the user's selection and expansion; expanding by code reports nothing.
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this,
            [this]
            {
                const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
                if (!selected.isEmpty())
                    OnSelchangedTree(selected.front(), StateOf(selected.front()));
            });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { OnDblclkTree(); });

    if (!m_strPageName.IsEmpty() && m_strPageName != kSelectPagePlaceholder)
    {
        if (QTreeWidgetItem* item = FindItemByLabel(m_strPageName))
            m_tree->setCurrentItem(item);
    }
    else
    {
        const CString remembered = AfxGetApp()->GetProfileString(kSection, kLastExpanded, u"");
        if (QTreeWidgetItem* item = FindItemByLabel(remembered))
        {
            m_tree->scrollToItem(item);
            item->setExpanded(true);
        }
    }
    connect(m_tree, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { OnItemexpandedTree(item, StateOf(item)); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { OnItemexpandedTree(item, StateOf(item)); });
    return TRUE;
}

void CSelectPageDialog::AddChildItems(CSiteNode* parentNode, QTreeWidgetItem* parentItem)
{
    // Depth first with an explicit stack: a site structure may nest deeper than the call stack
    // could follow. Each node keeps its own child cursor, so a walk resumes where it was.
    struct CFrame
    {
        CSiteNode* node;
        QTreeWidgetItem* item;
        CSiteNode* next;
    };
    std::vector<CFrame> stack{{parentNode, parentItem, m_pSiteStructure->GetFirstChild(parentNode)}};
    while (!stack.empty())
    {
        CFrame& frame = stack.back();
        CSiteNode* child = frame.next;
        if (!child)
        {
            stack.pop_back();
            continue;
        }
        frame.next = m_pSiteStructure->GetNextChild(frame.node);
        const bool folder = IsNamed(*child, u"folder");
        if (!folder && !IsNamed(*child, u"page"))
            continue;
        auto* item = new QTreeWidgetItem(frame.item, QStringList(ToQString(child->GetAttribute(u"name"))));
        item->setIcon(0, m_images[folder ? kFolderImage : kPageImage]);
        item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(child));
        stack.push_back({child, item, m_pSiteStructure->GetFirstChild(child)});
    }
}

QTreeWidgetItem* CSelectPageDialog::FindItemByLabel(const CString& label) const
{
    if (label.IsEmpty() || !m_pRootItem)
        return nullptr;
    QTreeWidgetItem* item = m_pRootItem;
    while (item)
    {
        if (FromQString(item->text(0)).CompareNoCase(label.view()) == 0)
            return item;
        if (item->childCount() > 0)
        {
            item = item->child(0);
            continue;
        }
        // Next sibling, else the next sibling of the nearest ancestor that has one.
        while (item)
        {
            QTreeWidgetItem* parent = item->parent();
            const int index = parent ? parent->indexOfChild(item) : m_tree->indexOfTopLevelItem(item);
            const int siblings = parent ? parent->childCount() : m_tree->topLevelItemCount();
            if (index + 1 < siblings)
            {
                item = parent ? parent->child(index + 1) : m_tree->topLevelItem(index + 1);
                break;
            }
            item = parent;
        }
    }
    return nullptr;
}

void CSelectPageDialog::OnOK()
{
    QTreeWidgetItem* selected = m_tree->currentItem();
    if (!selected || selected == m_pRootItem)
        return;
    m_pSelectedNode = NodeOf(selected);
    if (m_pSelectedNode && !IsNamed(*m_pSelectedNode, u"folder"))
        EndDialog(IDOK);
}

void CSelectPageDialog::OnDblclkTree()
{
    OnOK();
}

void CSelectPageDialog::OnSelchangedTree(QTreeWidgetItem* item, UINT newState)
{
    const CSiteNode* node = NodeOf(item);
    if ((newState & TVIS_SELECTED) && node)
        if (QWidget* ok = GetDlgItem(IDOK))
            ok->setEnabled(!IsNamed(*node, u"folder"));
}

void CSelectPageDialog::OnItemexpandedTree(QTreeWidgetItem* item, UINT newState)
{
    if (item && newState == TVIS_EXPANDED && item != m_pRootItem)
        AfxGetApp()->WriteProfileString(kSection, kLastExpanded, FromQString(item->text(0)));
}
