/*
 * Keeps a calendar's events as rows of a tree widget and turns them back into stored lines. Attach
 * splits each line into fields, Lines joins them again in row order, and in between the rows
 * themselves are the only store. Visible fields are cell texts, the rest item data, and RowField
 * and SetRowField hide that difference from the other code. Adding and editing pass the fields
 * through CEventDialog and change a row only after OK. Attach must come first, since the other
 * methods use the list it remembers.
 */
#include "ui/event-list.h"

#include "core/event-line.h"
#include "core/recurrence-words.h"
#include "platform/base/message-box.h"
#include "platform/gui/dialog.h"
#include "ui/event-dialog.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <array>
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
    // Keeps a reference, so the metrics must outlive this object.
    explicit CTextWidths(const QFontMetrics& metrics) : m_metrics(metrics) {}

    // Adds up single advances without shaping, so kerning and ligatures are ignored. That is good
    // enough to rank texts, not to set a width.
    int Estimate(const QString& text)
    {
        int width = 0;
        for (const QChar c : text)
        {
            int& advance = m_advances[c.unicode()];
            // -1 marks a character not measured yet. Half of a surrogate pair has no width of its
            // own, so each half counts as an average character.
            if (advance < 0)
                advance = c.isSurrogate() ? m_metrics.averageCharWidth() : m_metrics.horizontalAdvance(c);
            width += advance;
        }
        return width;
    }

private:
    const QFontMetrics& m_metrics;
    // One slot for each UTF-16 value, so a lookup is a plain index without a range check.
    std::vector<int> m_advances = std::vector<int>(0x10000, -1);
};

// The fields past the columns (the repeat rule and the excluded dates) are kept as data of the
// row's first cell, so that editing the other fields leaves them as they were.
constexpr int kHiddenFieldRole = Qt::UserRole;

CString RowField(const QTreeWidgetItem* row, int field)
{
    // The first hidden field, the rule, is stored at kHiddenFieldRole + 0 and the excluded dates
    // at + 1. SetRowField has to use the same mapping.
    return FromQString(field < kEventPlainFieldCount
                           ? row->text(field)
                           : row->data(0, kHiddenFieldRole + field - kEventPlainFieldCount).toString());
}

void SetRowField(QTreeWidgetItem* row, int field, const CString& text)
{
    if (field < kEventPlainFieldCount)
        row->setText(field, ToQString(text));
    else
        row->setData(0, kHiddenFieldRole + field - kEventPlainFieldCount, ToQString(text));
}

// The Repeats cell: the row's rule in words.
void ShowRepeatWords(QTreeWidgetItem* row)
{
    // The words depend on both the rule and the start date, so this must run after both are set
    // and again when either changes.
    row->setText(kRepeatsColumn, ToQString(RepeatRuleWords(RowField(row, kEventRule).view(),
                                                           RowField(row, kEventStartDate).view())));
}

QTreeWidgetItem* SelectedRow(const QTreeWidget* list)
{
    // Null means that no row is selected, and the callers then do nothing.
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

void SetRowTexts(QTreeWidgetItem* row, const CEventDialog& dialog)
{
    // The position in this array is the field number, so the order must match the fields of the
    // stored line.
    const CString texts[kEventFieldCount] = {
        dialog.m_strEventName, dialog.m_strStartDate, dialog.m_strStartTime,
        dialog.m_strEndDate,   dialog.m_strEndTime,   ColorToHex(dialog.m_clrEvent),
        dialog.m_strLinkURL,   dialog.m_strRule,      dialog.m_strExcludedDates,
    };
    // Empty texts are written too; otherwise a rule removed in the dialog would survive in the
    // row.
    for (int field = 0; field < kEventFieldCount; ++field)
        SetRowField(row, field, texts[field]);
    ShowRepeatWords(row);
}
} // namespace

void AutoSizeColumns(QTreeWidget* list)
{
    list->setUpdatesEnabled(false);
    const QFontMetrics metrics(list->font());
    // Shared by all columns, so a character is measured once for the whole list.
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
        // With 5000 rows, 32 texts are measured exactly; with 10 rows, all 10 are. The partial
        // sort orders just these front entries.
        const size_t candidates = std::min(rows.size(), kExactlyMeasured);
        std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(candidates), rows.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
        // Starting below 0 lets even an empty text win, so the row stays -1 only when the list has
        // no rows.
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
        // Without rows the cells count as 0 and the header decides. Cells of 48 under a header of
        // 60 give 60.
        list->setColumnWidth(column, std::max({cells, header, kMinimumColumnWidth}));
    }
    list->setUpdatesEnabled(true);
}

void CEventListEditor::Attach(QTreeWidget* list, const CStringArray& lines)
{
    m_list = list;
    QStringList headers;
    for (const char16_t* column : kEventColumns)
        headers.append(ToQString(column));
    m_list->setHeaderLabels(headers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The rows are built without a parent and handed over in one call, which spares the view an
    // update for each row; the list then owns them.
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(lines.GetSize()));
    for (const CString& line : lines)
    {
        auto* row = new QTreeWidgetItem();
        EventFields fields;
        SplitFields(line.view(), kEventSeparator, fields);
        // An empty hidden field need not be stored, since reading a role that was never set gives
        // an empty text as well.
        for (int field = 0; field < kEventFieldCount; ++field)
            if (field < kEventPlainFieldCount || !fields[static_cast<size_t>(field)].empty())
                SetRowField(row, field, CString(fields[static_cast<size_t>(field)]));
        ShowRepeatWords(row);
        rows.append(row);
    }
    m_list->addTopLevelItems(rows);
    AutoSizeColumns(m_list);
}

CStringArray CEventListEditor::Lines() const
{
    CStringArray lines;
    lines.Reserve(m_list->topLevelItemCount());
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
    {
        const QTreeWidgetItem* item = m_list->topLevelItem(row);
        // Owns the strings that the views in fields point to, so it must live until the line is
        // joined.
        std::array<CString, kEventFieldCount> texts;
        EventFields fields;
        for (int field = 0; field < kEventFieldCount; ++field)
        {
            texts[static_cast<size_t>(field)] = RowField(item, field);
            fields[static_cast<size_t>(field)] = texts[static_cast<size_t>(field)].view();
        }
        lines.Add(JoinEventFields(fields));
    }
    return lines;
}

void CEventListEditor::Add(CSiteStructure* siteStructure)
{
    CEventDialog dialog;
    dialog.m_pSiteStructure = siteStructure;
    // A new event starts out light gray; the other fields keep the dialog's defaults.
    dialog.m_clrEvent = RGB(0xC0, 0xC0, 0xC0);
    if (dialog.DoModal() != IDOK)
        return;
    auto* row = new QTreeWidgetItem();
    SetRowTexts(row, dialog);
    m_list->addTopLevelItem(row);
}

void CEventListEditor::EditSelected(CSiteStructure* siteStructure)
{
    QTreeWidgetItem* row = SelectedRow(m_list);
    if (!row)
        return;
    CEventDialog dialog;
    dialog.m_pSiteStructure = siteStructure;
    // Each stored field must be loaded here, because SetRowTexts writes them all back: one left
    // out would be wiped by OK.
    dialog.m_clrEvent = ParseHexColor(RowField(row, kEventColor));
    dialog.m_strEventName = RowField(row, kEventName);
    dialog.m_strStartDate = RowField(row, kEventStartDate);
    dialog.m_strStartTime = RowField(row, kEventStartTime);
    dialog.m_strEndDate = RowField(row, kEventEndDate);
    dialog.m_strEndTime = RowField(row, kEventEndTime);
    dialog.m_strLinkURL = RowField(row, kEventLink);
    dialog.m_strRule = RowField(row, kEventRule);
    dialog.m_strExcludedDates = RowField(row, kEventExcludedDates);
    if (dialog.DoModal() != IDOK)
        return;
    SetRowTexts(row, dialog);
}

void CEventListEditor::DeleteSelected()
{
    QTreeWidgetItem* row = SelectedRow(m_list);
    if (!row)
        return;
    // Deleting the item also takes it out of the tree.
    delete row;
    // Qt may move the selection to a neighbor, so it is cleared; a second call then deletes
    // nothing until the user selects a row.
    m_list->clearSelection();
}

void CEventListEditor::MoveSelected(int by)
{
    QTreeWidgetItem* row = SelectedRow(m_list);
    if (!row)
        return;
    const int from = m_list->indexOfTopLevelItem(row);
    const int to = from + by;
    // Checked before the row is taken out, as a taken row belongs to nobody until it is inserted
    // again.
    if (to < 0 || to >= m_list->topLevelItemCount())
        return;
    // The target index holds in both directions, although taking the row shifts those after it:
    // moving A in A, B, C by 1 leaves B, C, and inserting at 1 gives B, A, C.
    QTreeWidgetItem* moved = m_list->takeTopLevelItem(from);
    m_list->insertTopLevelItem(to, moved);
    // Taking the row out drops its selection, so it is made current again and can be moved
    // repeatedly.
    m_list->setCurrentItem(moved);
}
