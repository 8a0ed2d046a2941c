// CEventListEditor, the General page's editor of the calendar's own event list: one row per
// event line, one column per field, exactly as stored; the page's OK turns the rows back into
// lines.
#pragma once

#include "core/event-line.h"
#include "platform/base/collections.h"
#include "platform/base/cstring.h"

class CSiteStructure;
class QTreeWidget;

/// The columns: one per field of an event line that does not repeat (core/event-line.h) and in
/// their order, then the repeat rule in words (RepeatRuleWords), empty for a single event. A row
/// keeps its line's repeat rule and excluded dates besides.
inline constexpr int kRepeatsColumn = kEventPlainFieldCount;
inline constexpr const char16_t* kEventColumns[kEventPlainFieldCount + 1] = {
    u"Name", u"Start Date", u"Start Time", u"End Date", u"End Time", u"Color", u"URL", u"Repeats"};

/// Fits every column of a report list to the widest of its cells and its header, never
/// narrower than 10 pixels.
void AutoSizeColumns(QTreeWidget* list);

/// The event lines over the report list of a page: the page owns the list and its buttons and
/// calls the editor from their handlers.
class CEventListEditor
{
public:
    /// Makes `list` the editor's: the column headers, whole rows selected, one row per
    /// line of `lines` with its fields as stored (missing ones empty), the columns fitted.
    void Attach(QTreeWidget* list, const CStringArray& lines);
    [[nodiscard]] QTreeWidget* List() const { return m_list; }
    /// Every row as an event line of seven fields, or nine when it repeats, in the list's order.
    [[nodiscard]] CStringArray Lines() const;

    /// Opens the event dialog on a new event in light grey and appends it on OK.
    void Add(CSiteStructure* siteStructure);
    /// Opens the event dialog on the selected row and takes its fields back on OK; nothing
    /// without a selection.
    void EditSelected(CSiteStructure* siteStructure);
    /// Deletes the selected row and leaves none selected; nothing without a selection.
    void DeleteSelected();
    /// Moves the selected row `by` places, keeping it selected; nothing past either end.
    void MoveSelected(int by);

private:
    QTreeWidget* m_list = nullptr;
};
