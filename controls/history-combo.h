// CHistoryComboBox: a combo box with an edit field whose drop-down list is a short, persistent
// history in the host application's per-user settings, "Software\<registry key>\<profile>\<section>",
// one text value per entry named <section>0, <section>1, ... (0 the oldest). The list ends at the
// first missing or empty value.
#pragma once

#include "controls/settings-key.h"
#include "platform/base/cstring.h"

#include <QComboBox>

#include <optional>

class CHistoryComboBox : public QComboBox
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CHistoryComboBox(QWidget* parent = nullptr);

    /// Opens the section and appends its entries to the list; nothing is loaded, and nothing
    /// said, when the section cannot be opened. Not bounded by m_nMaxEntries.
    void LoadHistory(const char16_t* section);
    /// Adds the box's text, trimmed, and saves the whole history; the entry's index, or −1 for
    /// an empty text, a page address (containing "./") or the bare "http://". A text already
    /// listed (compared without regard to case) keeps its place. With m_nMaxEntries entries
    /// the oldest is dropped first.
    int AddToHistory();
    /// Writes every entry, with "|" and its second field when it has one; values beyond the
    /// last entry are left as they are.
    void SaveHistory();
    /// The stored text of entry `index`, read through a buffer of 260 characters: a value that
    /// is missing, does not fit or cannot be read gives an empty text. TRUE when not empty.
    BOOL ReadEntry(int index, CString& text) const;
    BOOL WriteEntry(int index, const CString& text);

    /// The second field of entry `index`; nothing when the entry has none.
    [[nodiscard]] std::optional<CString> SecondField(int index) const;

    CString m_strSection;
    CSettingsKey m_key;
    BOOL m_bItemData = TRUE;
    int m_nMaxEntries = 16;

private:
    [[nodiscard]] CString ValueName(int index) const;
    void AppendEntry(const CString& text, const std::optional<CString>& secondField);
};
