#include "ui/event-list.h"

#include "core/event-line.h"
#include "platform/base/message-box.h"
#include "platform/gui/dialog.h"
#include "ui/event-dialog.h"
#include "ui/general-page.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
constexpr int kMinimumColumnWidth = 10;

// How many texts of a column are measured exactly, the widest by their estimate.
constexpr size_t kExactlyMeasured = 32;

// The advance of each character, measured once.
class CTextWidths
{
public:
    explicit CTextWidths(const QFontMetrics& metrics) : m_metrics(metrics) {}

    int Estimate(const QString& text)
    {
        int width = 0;
        for (const QChar c : text)
        {
            int& advance = m_advances[c.unicode()];
            if (advance < 0)
                advance = c.isSurrogate() ? m_metrics.averageCharWidth() : m_metrics.horizontalAdvance(c);
            width += advance;
        }
        return width;
    }

private:
    const QFontMetrics& m_metrics;
    std::vector<int> m_advances = std::vector<int>(0x10000, -1);
};

CString CellText(const QTreeWidgetItem* row, int column)
{
    return FromQString(row->text(column));
}

QTreeWidgetItem* SelectedRow(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

void SetRowTexts(QTreeWidgetItem* row, const CEventDialog& dialog)
{
    const CString texts[kEventFieldCount] = {
        dialog.m_strEventName, dialog.m_strStartDate,         dialog.m_strStartTime, dialog.m_strEndDate,
        dialog.m_strEndTime,   ColorToHex(dialog.m_clrEvent), dialog.m_strLinkURL,
    };
    for (int column = 0; column < kEventFieldCount; ++column)
        row->setText(column, ToQString(texts[column]));
}
} // namespace

void AutoSizeColumns(QTreeWidget* list)
{
    list->setUpdatesEnabled(false);
    const QFontMetrics metrics(list->font());
    CTextWidths widths(metrics);
    std::vector<std::pair<int, int>> rows; // estimated width, row
    rows.reserve(static_cast<size_t>(list->topLevelItemCount()));
    for (int column = 0; column < list->columnCount(); ++column)
    {
        // Measuring every text exactly (shaped) takes long for thousands of rows; the sum of
        // its characters' advances finds the few widest, which are then measured exactly.
        rows.clear();
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            rows.emplace_back(widths.Estimate(list->topLevelItem(row)->text(column)), row);
        const size_t candidates = std::min(rows.size(), kExactlyMeasured);
        std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(candidates), rows.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
        int widestRow = -1;
        int widestText = -1;
        for (size_t i = 0; i < candidates; ++i)
            if (const int width = metrics.horizontalAdvance(list->topLevelItem(rows[i].second)->text(column));
                width > widestText)
            {
                widestText = width;
                widestRow = rows[i].second;
            }
        // Cells hold plain text of one font: the widest text makes the widest cell, whose size
        // the view gives with its margins.
        const int cells =
            widestRow < 0 ? 0 : list->sizeHintForIndex(list->model()->index(widestRow, column)).width();
        const int header = list->header()->sectionSizeHint(column);
        list->setColumnWidth(column, std::max({cells, header, kMinimumColumnWidth}));
    }
    list->setUpdatesEnabled(true);
}

void CGeneralPage::InitEventList()
{
    QStringList headers;
    for (const char16_t* column : kEventColumns)
        headers.append(ToQString(column));
    m_listEvents->setHeaderLabels(headers);
    m_listEvents->setSelectionBehavior(QAbstractItemView::SelectRows);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(m_arrEvents.GetSize()));
    for (const CString& line : m_arrEvents)
    {
        auto* row = new QTreeWidgetItem();
        for (int column = 0; column < kEventFieldCount; ++column)
            row->setText(column, ToQString(ExtractField(line, column, kEventSeparator)));
        rows.append(row);
    }
    m_listEvents->addTopLevelItems(rows);
    AutoSizeColumns(m_listEvents);
    OnClicked(IDC_ADD_EVENT, [this] { OnAddEvent(); });
    OnClicked(IDC_EDIT_EVENT, [this] { OnEditEvent(); });
    OnClicked(IDC_DELETE_EVENT, [this] { OnDeleteEvent(); });
    OnClicked(IDC_MOVE_EVENT_UP, [this] { OnMoveEventUp(); });
    OnClicked(IDC_MOVE_EVENT_DOWN, [this] { OnMoveEventDown(); });
    connect(m_listEvents, &QTreeWidget::itemDoubleClicked, this, [this] { OnEditEvent(); });
}

void CGeneralPage::RebuildEvents()
{
    m_arrEvents.RemoveAll();
    m_arrEvents.Reserve(m_listEvents->topLevelItemCount());
    for (int row = 0; row < m_listEvents->topLevelItemCount(); ++row)
    {
        const QTreeWidgetItem* item = m_listEvents->topLevelItem(row);
        CString line = CellText(item, kEventName);
        for (int column = kEventName + 1; column < kEventFieldCount; ++column)
        {
            line += kEventSeparator;
            line += CellText(item, column);
        }
        m_arrEvents.Add(std::move(line));
    }
}

void CGeneralPage::OnAddEvent()
{
    CEventDialog dialog;
    dialog.m_pSiteStructure = m_pSiteStructure;
    dialog.m_clrEvent = RGB(0xC0, 0xC0, 0xC0);
    if (dialog.DoModal() != IDOK)
        return;
    auto* row = new QTreeWidgetItem();
    SetRowTexts(row, dialog);
    m_listEvents->addTopLevelItem(row);
}

void CGeneralPage::OnEditEvent()
{
    QTreeWidgetItem* row = SelectedRow(m_listEvents);
    if (!row)
        return;
    CEventDialog dialog;
    dialog.m_pSiteStructure = m_pSiteStructure;
    dialog.m_clrEvent = ParseHexColor(CellText(row, kEventColor));
    dialog.m_strEventName = CellText(row, kEventName);
    dialog.m_strStartDate = CellText(row, kEventStartDate);
    dialog.m_strStartTime = CellText(row, kEventStartTime);
    dialog.m_strEndDate = CellText(row, kEventEndDate);
    dialog.m_strEndTime = CellText(row, kEventEndTime);
    dialog.m_strLinkURL = CellText(row, kEventLink);
    if (dialog.DoModal() != IDOK)
        return;
    SetRowTexts(row, dialog);
}

void CGeneralPage::OnDeleteEvent()
{
    QTreeWidgetItem* row = SelectedRow(m_listEvents);
    if (!row)
        return;
    delete row;
    m_listEvents->clearSelection();
}

void CGeneralPage::MoveSelectedEvent(int by)
{
    QTreeWidgetItem* row = SelectedRow(m_listEvents);
    if (!row)
        return;
    const int from = m_listEvents->indexOfTopLevelItem(row);
    const int to = from + by;
    if (to < 0 || to >= m_listEvents->topLevelItemCount())
        return;
    QTreeWidgetItem* moved = m_listEvents->takeTopLevelItem(from);
    m_listEvents->insertTopLevelItem(to, moved);
    m_listEvents->setCurrentItem(moved);
}

void CGeneralPage::OnMoveEventUp()
{
    MoveSelectedEvent(-1);
}

void CGeneralPage::OnMoveEventDown()
{
    MoveSelectedEvent(+1);
}
