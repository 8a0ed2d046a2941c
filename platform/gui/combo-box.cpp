/*
 * Gives Qt combo boxes the add, find and select behaviour of the system's control. Entries are
 * compared without regard to case, and the sorted insert relies on the entries already being in
 * that order.
 */
#include "platform/gui/combo-box.h"

#include "platform/base/qt-text.h"
#include "platform/gui/dialog-template.h"
#include "platform/gui/window.h"

#include <QComboBox>

CString ComboItemText(const QComboBox* combo, int index)
{
    return FromQString(combo->itemText(index));
}

int ComboAddString(QComboBox* combo, const CString& text)
{
    int index = combo->count();
    if (GetWindowStyle(combo) & CBS_SORT)
    {
        // Binary search for the place after every entry that does not sort after `text`.
        int low = 0;
        int high = combo->count();
        while (low < high)
        {
            const int middle = (low + high) / 2;
            // Equal entries send the search to the right, so a new duplicate lands after the old
            // ones. Adding "b" to a, B, c tries B, then c, and inserts at 2.
            if (ComboItemText(combo, middle).CompareNoCase(text.view()) <= 0)
                low = middle + 1;
            else
                high = middle;
        }
        index = low;
    }
    // A list starts without a selection, and adding an entry never selects one.
    const bool noSelection = combo->currentIndex() < 0;
    combo->insertItem(index, ToQString(text));
    // Qt selects the first entry put into an empty box by itself; this undoes it.
    if (noSelection)
        combo->setCurrentIndex(-1);
    return index;
}

int ComboSelectString(QComboBox* combo, int startAfter, const CString& prefix)
{
    const int count = combo->count();
    for (int step = 1; step <= count; ++step)
    {
        // With 3 entries and startAfter 1 the order is 2, 0, 1, so the starting entry is tried
        // last. An empty list never reaches the division.
        const int index = ((startAfter < 0 ? -1 : startAfter) + step) % count;
        const CString entry = ComboItemText(combo, index);
        if (entry.Left(prefix.GetLength()).CompareNoCase(prefix.view()) == 0)
        {
            combo->setCurrentIndex(index);
            return index;
        }
    }
    return CB_ERR;
}

int ComboFindStringExact(const QComboBox* combo, const CString& text)
{
    for (int i = 0; i < combo->count(); ++i)
        if (ComboItemText(combo, i).CompareNoCase(text.view()) == 0)
            return i;
    return CB_ERR;
}
