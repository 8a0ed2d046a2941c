/*
 * Keeps an editable combo box's list in step with numbered registry values. LoadHistory opens the
 * section's key, remembers the section name as the prefix of the value names, and appends values
 * from index 0 until one reads as empty. AddToHistory updates the list in memory and then has
 * SaveHistory rewrite a value for each entry. Reading and writing rely on the key and prefix that
 * LoadHistory sets, so it has to run first. List position doubles as value number, which holds for
 * loaded entries when the list was empty before loading.
 */
#include "controls/history-combo.h"

#include "platform/base/qt-text.h"
#include "platform/gui/app.h"
#include "platform/gui/dialog.h"

#include <array>
#include <string>

namespace
{
constexpr int kReadBufferChars = 260;
constexpr int kSecondFieldRole = Qt::UserRole;

// Entries come and go under the edit field without changing what it shows or selecting one,
// as with the system's combo box.
template <class Change> void KeepingEditText(QComboBox& combo, Change change)
{
    // Taken before the change, because QComboBox selects an entry by itself when items go into an
    // empty list, and that overwrites the edit field.
    const QString shown = combo.currentText();
    change();
    combo.setCurrentIndex(-1);
    // Deselecting clears the edit field too, so the text goes back last.
    combo.setEditText(shown);
}
} // namespace

CHistoryComboBox::CHistoryComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // Otherwise Enter would make Qt insert the typed text itself, bypassing the trimming,
    // duplicate check and limit in AddToHistory.
    setInsertPolicy(QComboBox::NoInsert);
}

CString CHistoryComboBox::ValueName(int index) const
{
    return m_strSection + CString::FromUtf8(std::to_string(index));
}

void CHistoryComboBox::LoadHistory(const char16_t* section)
{
    const CWinApp* app = AfxGetApp();
    const CString path =
        u"Software\\" + app->m_strRegistryKey + u'\\' + app->m_strProfileName + u'\\' + CString(section);
    // A failed Create keeps the key held before; returning ahead of the assignment below keeps key
    // and name prefix a matching pair.
    if (m_key.Create(HKEY_CURRENT_USER, path, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr) != ERROR_SUCCESS)
        return;
    m_strSection = section;
    KeepingEditText(*this,
                    [this]
                    {
                        CString text;
                        for (int index = 0; ReadEntry(index, text); ++index)
                        {
                            if (!m_bItemData)
                            {
                                AppendEntry(text, std::nullopt);
                                continue;
                            }
                            // The visible text, "|", the second field; anything after a second "|" is
                            // dropped.
                            const int bar = text.Find(u'|');
                            if (bar < 0)
                            {
                                // An empty second field, not a missing one: SaveHistory will write
                                // this entry back with a trailing "|".
                                AppendEntry(text, CString());
                                continue;
                            }
                            // For "a|b|c", bar is 1 and end is 3, so Mid(2, 1) gives "b"; for
                            // "a|b", end is negative and Mid(2) takes the rest.
                            const int end = text.Find(u'|', bar + 1);
                            AppendEntry(text.Left(bar),
                                        end < 0 ? text.Mid(bar + 1) : text.Mid(bar + 1, end - bar - 1));
                        }
                    });
}

BOOL CHistoryComboBox::ReadEntry(int index, CString& text) const
{
    text.Empty();
    std::array<char16_t, kReadBufferChars> buffer{};
    // In: the capacity, 260 * 2 = 520 bytes. Out: the size of the data read.
    DWORD bytes = sizeof buffer;
    if (m_key.QueryValue(buffer.data(), ValueName(index), &bytes) == ERROR_SUCCESS)
    {
        // Up to the first null within what was read: data written without one stays in bounds.
        const std::u16string_view read(buffer.data(), bytes / sizeof(char16_t));
        text = CString(read.substr(0, read.find(u'\0')));
    }
    return !text.IsEmpty();
}

BOOL CHistoryComboBox::WriteEntry(int index, const CString& text)
{
    return m_key.SetStringValue(text, ValueName(index)) == ERROR_SUCCESS;
}

std::optional<CString> CHistoryComboBox::SecondField(int index) const
{
    const QVariant second = itemData(index, kSecondFieldRole);
    if (!second.isValid())
        return std::nullopt;
    return FromQString(second.toString());
}

void CHistoryComboBox::AppendEntry(const CString& text, const std::optional<CString>& secondField)
{
    // An invalid QVariant marks "no second field", which SecondField tells apart from an empty
    // string.
    addItem(ToQString(text), secondField ? QVariant(ToQString(*secondField)) : QVariant());
}

void CHistoryComboBox::SaveHistory()
{
    for (int index = 0; index < count(); ++index)
    {
        CString text = FromQString(itemText(index));
        if (const std::optional<CString> second = m_bItemData ? SecondField(index) : std::nullopt)
        {
            text += u'|';
            text += *second;
        }
        WriteEntry(index, text);
    }
}

int CHistoryComboBox::AddToHistory()
{
    CString candidate = GetWindowText(this);
    candidate.Trim();
    if (candidate.IsEmpty() || candidate.Find(u"./") >= 0 || candidate == u"http://")
        return -1;
    int index = -1;
    for (int i = 0; i < count() && index < 0; ++i)
        if (FromQString(itemText(i)).CompareNoCase(candidate.view()) == 0)
            index = i;
    if (index < 0)
    {
        KeepingEditText(*this,
                        [&]
                        {
                            // Entry 0 is the oldest. Removing it shifts the others down by one, so
                            // their value numbers change and the whole list must be saved again.
                            if (count() >= m_nMaxEntries)
                                removeItem(0);
                            AppendEntry(candidate,
                                        m_bItemData ? std::optional<CString>(CString()) : std::nullopt);
                        });
        index = count() - 1;
    }
    else if (!m_bItemData)
        return index;
    // Also reached for a text already listed when entries carry second fields, so the fields the
    // items now hold are written out.
    SaveHistory();
    return index;
}
