// A combo box listing the font families installed on the system.
#pragma once

#include <QComboBox>
#include <QStringList>

/// Lists the installed scalable (outline) font families, leaving out symbol fonts and families whose
/// name begins with "@". Each entry it adds carries a description of its font (a QFont as item data); entries
/// that were there before it filled carry none.
class CFontComboBox : public QComboBox
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CFontComboBox(QWidget* parent = nullptr);

    /// Run when the combo box is bound to its dialog item: fills the list.
    void PreSubclassWindow();
    /// Adds the installed families after the entries already there; in sorted position when the box
    /// sorts (the combo box sort style). Returns how many were added.
    int FillFontList();

    /// The combo box sort style: entries go in sorted order, without regard to case.
    void SetSorted(bool sorted) { m_bSorted = sorted; }
    [[nodiscard]] bool IsSorted() const { return m_bSorted; }

    /// The fixed owner-draw style: every entry 14 pixels high, drawn in its own font at 9 points (an
    /// entry without a description in the box's font), highlighted in the system colours when selected.
    void SetOwnerDrawFixed(bool ownerDraw);
    [[nodiscard]] bool IsOwnerDrawFixed() const { return m_bOwnerDraw; }

    /// The families the list is filled with, in the font system's enumeration order, each once.
    [[nodiscard]] static QStringList InstalledFontFamilies();

private:
    bool m_bSorted = false;
    bool m_bOwnerDraw = false;
};
