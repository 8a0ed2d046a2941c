// CHistoryComboBox: the address history in the per-user registry store, its order, trimming,
// case, the 16-entry limit, the stored forms it reads and writes, and two programs saving at once.
#include "controls/history-combo.h"

#include "platform/base/qt-text.h"
#include "platform/gui/app.h"
#include "tests/support/gui-test-support.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr const char16_t* kSection = u"URL_History";
// The two middle parts are the registry key and profile names that history-writer sets on its
// application object; with other names the programs would use different keys.
constexpr const char16_t* kKeyPath = u"Software\\Kalo Test Host\\kalo-host\\URL_History";

// The index follows the section name without padding: index 3 gives "URL_History3".
CString ValueName(int index)
{
    return CString(kSection) + CString::FromUtf8(std::to_string(index));
}

// Values written and read past the control, as another program would.
class HistoryStore
{
public:
    // Creates the key if it is missing, so a test can write values before any control has saved.
    HistoryStore()
    {
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key,
                                  nullptr),
                  ERROR_SUCCESS);
    }
    ~HistoryStore() { RegCloseKey(m_key); }
    // The destructor closes the handle, so a copy would close it a second time.
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    void Write(int index, const CString& text)
    {
        // The registry takes a size in bytes including the null: "a1|" has 3 characters and gives
        // (3 + 1) * 2 = 8.
        const auto bytes = static_cast<DWORD>((text.GetLength() + 1) * 2);
        ASSERT_EQ(RegSetValueExW(m_key, ValueName(index), 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(text.GetString()), bytes),
                  ERROR_SUCCESS);
    }
    /// The value's text, checked to be a text value ending with exactly one null; nothing when missing.
    std::optional<CString> Read(int index)
    {
        DWORD type = REG_NONE;
        DWORD size = 0;
        // With no data pointer this query yields only the type and the size in bytes, which sizes
        // the buffer for the second query.
        if (RegQueryValueExW(m_key, ValueName(index), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            return std::nullopt;
        EXPECT_EQ(type, REG_SZ);
        // Filled with '#' rather than zeros, so a null found at the end must have come from the
        // store.
        std::u16string data(size / 2, u'#');
        EXPECT_EQ(RegQueryValueExW(m_key, ValueName(index), nullptr, &type,
                                   reinterpret_cast<BYTE*>(data.data()), &size),
                  ERROR_SUCCESS);
        EXPECT_TRUE(!data.empty() && data.back() == u'\0') << "value " << index << " without its null";
        if (!data.empty())
            data.pop_back();
        return CString(data);
    }
    /// Every value from 0 up to the first missing one.
    std::vector<CString> ReadAll()
    {
        std::vector<CString> values;
        for (int i = 0;; ++i)
        {
            // Values beyond a gap are not returned, so comparing with this list also checks that
            // the numbering is unbroken up to its end.
            std::optional<CString> value = Read(i);
            if (!value)
                return values;
            values.push_back(*value);
        }
    }

private:
    HKEY m_key = nullptr;
};

// Gives the texts as the box shows them, which can differ from the stored values: with second
// fields in use, the bar and what follows it are not part of the text.
std::vector<CString> Entries(const CHistoryComboBox& combo)
{
    std::vector<CString> entries;
    for (int i = 0; i < combo.count(); ++i)
        entries.push_back(FromQString(combo.itemText(i)));
    return entries;
}

// Opens the history as the event dialog does, with `text` in the box, and adds it.
int AddAsTheDialogDoes(const QString& text)
{
    // A new box on each call, so what it knows of earlier additions comes from the store alone.
    // The text is set before loading to show that LoadHistory leaves it in place.
    CHistoryComboBox combo;
    combo.setEditText(text);
    combo.LoadHistory(kSection);
    EXPECT_EQ(combo.currentText(), text) << "loading keeps the box's text";
    return combo.AddToHistory();
}

// The order of the members matters: m_config is constructed first, so m_store opens its key with
// the temporary configuration in place, and the key is closed before that configuration goes away.
class HistoryCombo : public testing::Test
{
protected:
    CTemporaryConfig m_config;
    HistoryStore m_store;
};
} // namespace

TEST_F(HistoryCombo, AnEmptyStoreGivesAnEmptyListAndOkStoresTheAddressWithItsBar)
{
    CHistoryComboBox combo;
    combo.LoadHistory(kSection);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.m_strSection, kSection);
    combo.setEditText(QStringLiteral("https://example.org/events"));
    // AddToHistory returns the index of the entry in the list, here 0 for the first one.
    EXPECT_EQ(combo.AddToHistory(), 0);
    EXPECT_EQ(m_store.ReadAll(), std::vector<CString>{u"https://example.org/events|"});
    EXPECT_EQ(Entries(combo), std::vector<CString>{u"https://example.org/events"});
    // An empty second field is present but empty, which differs from the std::nullopt given when
    // second fields are switched off.
    EXPECT_EQ(combo.SecondField(0), CString());
    EXPECT_EQ(combo.currentText(), QStringLiteral("https://example.org/events"));
}

TEST_F(HistoryCombo, WhatIsAddedAndWhatIsNot)
{
    m_store.Write(0, u"https://example.org/|");
    m_store.Write(1, u"https://example.com/b|");
    const struct
    {
        const char* typed;
        int index;
        std::vector<CString> after;
    } cases[] = {
        {"  https://new.example/x \t",
         2,
         {u"https://example.org/|", u"https://example.com/b|", u"https://new.example/x|"}},
        {"HTTPS://EXAMPLE.ORG/", 0, {u"https://example.org/|", u"https://example.com/b|"}},
        {"./events/march.html", -1, {u"https://example.org/|", u"https://example.com/b|"}},
        {"https://example.org/./x", -1, {u"https://example.org/|", u"https://example.com/b|"}},
        {"http://", -1, {u"https://example.org/|", u"https://example.com/b|"}},
        {"  http://  ", -1, {u"https://example.org/|", u"https://example.com/b|"}},
        {"HTTP://", 2, {u"https://example.org/|", u"https://example.com/b|", u"HTTP://|"}},
        {"", -1, {u"https://example.org/|", u"https://example.com/b|"}},
        {"   ", -1, {u"https://example.org/|", u"https://example.com/b|"}},
    };
    for (const auto& c : cases)
    {
        // Each case gets its own configuration and store, so an address added by one case is not
        // already known to the next. The configuration has to come first, as in the fixture.
        CTemporaryConfig config;
        HistoryStore store;
        store.Write(0, u"https://example.org/|");
        store.Write(1, u"https://example.com/b|");
        EXPECT_EQ(AddAsTheDialogDoes(QString::fromUtf8(c.typed)), c.index) << c.typed;
        EXPECT_EQ(store.ReadAll(), c.after) << c.typed;
    }
}

TEST_F(HistoryCombo, SixteenEntriesShiftByOneToTakeANewAddress)
{
    for (int i = 0; i < 16; ++i)
        m_store.Write(i, CString::FromUtf8("https://example.org/" + std::to_string(i) + "|"));
    EXPECT_EQ(AddAsTheDialogDoes(QStringLiteral("https://example.org/new")), 15);
    const std::vector<CString> values = m_store.ReadAll();
    ASSERT_EQ(values.size(), 16u);
    // The oldest address, number 0, has dropped out and the others moved down by one: index 0 now
    // holds number 1, index 14 holds number 15, and the new address takes index 15.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(values[static_cast<size_t>(i)],
                  CString::FromUtf8("https://example.org/" + std::to_string(i + 1) + "|"));
    EXPECT_EQ(values[15], u"https://example.org/new|");

    // An address listed already keeps its place, even at the limit.
    EXPECT_EQ(AddAsTheDialogDoes(QStringLiteral("https://EXAMPLE.org/5")), 4);
    // Number 5 sits at index 4 after the shift above. Finding it again changes neither the order
    // nor the lower-case spelling in the store.
    EXPECT_EQ(m_store.ReadAll(), values);
}

TEST_F(HistoryCombo, LoadingIsNotBoundedAndAddingThenDropsOnlyTheOldest)
{
    for (int i = 0; i < 20; ++i)
        m_store.Write(i, CString::FromUtf8("a" + std::to_string(i) + "|"));
    CHistoryComboBox combo;
    combo.LoadHistory(kSection);
    // The limit of sixteen applies when adding, not when loading.
    EXPECT_EQ(combo.count(), 20);
    combo.setEditText(QStringLiteral("b"));
    // One entry leaves and one is appended, so the count stays at 20 and the new entry has index
    // 19. An overlong list is not cut down to sixteen.
    EXPECT_EQ(combo.AddToHistory(), 19);
    const std::vector<CString> values = m_store.ReadAll();
    ASSERT_EQ(values.size(), 20u);
    EXPECT_EQ(values[0], u"a1|");
    EXPECT_EQ(values[19], u"b|");
}

TEST_F(HistoryCombo, StoredFormsAsTheyAreReadAndWrittenBack)
{
    const struct
    {
        std::vector<CString> stored; // empty texts stand for a missing value
        // What the box shows after loading, before anything is added.
        std::vector<CString> listed;
        // The store after one more address is added. Saving rewrites the loaded entries as well,
        // which is how a missing bar appears and a second bar with its text disappears. In the gap
        // case the new address fills index 1, so the untouched value at index 2 can be reached
        // again.
        std::vector<CString> afterSave;
    } cases[] = {
        // A gap at index 1 ends the list.
        {{u"https://a.example/|", u"", u"https://c.example/|"},
         {u"https://a.example/"},
         {u"https://a.example/|", u"https://new.example/|", u"https://c.example/|"}},
        // Without a bar the value is listed whole and written back with one.
        {{u"https://a.example/"},
         {u"https://a.example/"},
         {u"https://a.example/|", u"https://new.example/|"}},
        // Of two bars only what comes before the second survives.
        {{u"https://a.example/|note|more"},
         {u"https://a.example/"},
         {u"https://a.example/|note", u"https://new.example/|"}},
        // An empty value ends the list like a missing one.
        {{u"https://a.example/|", u"\u0000"},
         {u"https://a.example/"},
         {u"https://a.example/|", u"https://new.example/|"}},
    };
    for (const auto& c : cases)
    {
        CTemporaryConfig config;
        HistoryStore store;
        // A skipped index is left unwritten, which produces the gap; the later values keep their
        // own numbers.
        for (size_t i = 0; i < c.stored.size(); ++i)
            if (!c.stored[i].IsEmpty())
                store.Write(static_cast<int>(i), c.stored[i] == u"\u0000" ? CString() : c.stored[i]);
        CHistoryComboBox combo;
        combo.LoadHistory(kSection);
        EXPECT_EQ(Entries(combo), c.listed) << c.stored[0].ToUtf8();
        combo.setEditText(QStringLiteral("https://new.example/"));
        combo.AddToHistory();
        EXPECT_EQ(store.ReadAll(), c.afterSave) << c.stored[0].ToUtf8();
    }
}

TEST_F(HistoryCombo, AValueLongerThanTheReadBufferCountsAsMissing)
{
    // 258 letters, the bar and the null make exactly 260, the longest value that is still read.
    // One letter more makes 261 and the read fails.
    const CString fits(u'x', 258);    // with its bar and null: 260 characters
    const CString tooLong(u'y', 259); // 261
    m_store.Write(0, fits + u"|");
    m_store.Write(1, tooLong + u"|");
    m_store.Write(2, u"after|");
    CHistoryComboBox combo;
    combo.LoadHistory(kSection);
    // The value at index 1 cannot be read and ends the list, so "after" at index 2 is not listed
    // although ReadEntry can read it directly.
    EXPECT_EQ(Entries(combo), std::vector<CString>{fits});
    CString text;
    EXPECT_TRUE(combo.ReadEntry(0, text));
    EXPECT_EQ(text, fits + u"|");
    EXPECT_FALSE(combo.ReadEntry(1, text));
    // The variable still held the first value, so this shows that a failed read clears its output.
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(combo.ReadEntry(2, text));
}

TEST_F(HistoryCombo, WithoutTheHostsNamesNothingIsLoadedAndAddingStillWorksInTheList)
{
    m_store.Write(0, u"https://a.example/|");
    // Cleared after the fixture has opened its own key, so m_store can still read and write while
    // the control has no place to load from or save to.
    AfxGetApp()->m_strRegistryKey.Empty();
    CHistoryComboBox combo;
    combo.LoadHistory(kSection);
    EXPECT_EQ(combo.count(), 0);
    // The section is left empty when loading finds no registry key name, and the later addition
    // then changes only the list.
    EXPECT_TRUE(combo.m_strSection.IsEmpty());
    combo.setEditText(QStringLiteral("https://b.example/"));
    EXPECT_EQ(combo.AddToHistory(), 0);
    EXPECT_EQ(Entries(combo), std::vector<CString>{u"https://b.example/"});
    EXPECT_EQ(m_store.ReadAll(), std::vector<CString>{u"https://a.example/|"}) << "writing failed silently";
}

TEST_F(HistoryCombo, WithoutSecondFieldsAKnownAddressIsNotSavedAgain)
{
    m_store.Write(0, u"https://a.example/|x");
    CHistoryComboBox combo;
    // Set before loading, because it decides how values are taken apart: when it is FALSE the bar
    // and the text after it stay in the entry.
    combo.m_bItemData = FALSE;
    combo.LoadHistory(kSection);
    EXPECT_EQ(Entries(combo), std::vector<CString>{u"https://a.example/|x"});
    EXPECT_EQ(combo.SecondField(0), std::nullopt);
    // Changed behind the control's back, so a save would show: it would put the loaded text back
    // over this value.
    m_store.Write(0, u"changed meanwhile");
    combo.setEditText(QStringLiteral("HTTPS://A.EXAMPLE/|X"));
    // The whole text is compared without regard to case, including what follows the bar, so this
    // matches entry 0 and no save takes place.
    EXPECT_EQ(combo.AddToHistory(), 0);
    EXPECT_EQ(m_store.ReadAll(), std::vector<CString>{u"changed meanwhile"});
    combo.setEditText(QStringLiteral("https://b.example/"));
    EXPECT_EQ(combo.AddToHistory(), 1);
    // A new address saves the complete list from the box. This overwrites the value changed
    // meanwhile, and no bar is appended to the new entry.
    EXPECT_EQ(m_store.ReadAll(), (std::vector<CString>{u"https://a.example/|x", u"https://b.example/"}));
}

// Two programs, each opening the history and adding an address of its own a hundred times while
// the other does the same: every load reads whole values, and the list never gets shorter.
TEST_F(HistoryCombo, TwoProgramsAddingAtOnceLeaveAStoreThatReadsBack)
{
    constexpr int kRounds = 100;
    // Held by pointer because a QProcess can be neither copied nor moved. Both are started before
    // either is waited for, so that their rounds can overlap.
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const char* prefix : {"a", "b"})
    {
        auto writer = std::make_unique<QProcess>();
        // Error output goes straight to the test's own; standard output is kept back, since the
        // writer prints its reason there and the exit code check below quotes it.
        writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer->start(QStringLiteral(KALO_HISTORY_WRITER),
                      {QString::fromLatin1(prefix), QString::number(kRounds)});
        writers.push_back(std::move(writer));
    }
    for (const auto& writer : writers)
    {
        ASSERT_TRUE(writer->waitForStarted());
        // Ends itself after its rounds; a writer still running at the limit is stopped.
        if (!writer->waitForFinished(120000))
        {
            // Waiting again after the kill lets the process end before its QProcess is destroyed.
            writer->kill();
            writer->waitForFinished();
            FAIL() << "a writer did not finish";
        }
        EXPECT_EQ(writer->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(writer->exitCode(), 0) << writer->readAllStandardOutput().toStdString();
    }
    const std::vector<CString> values = m_store.ReadAll();
    // The two writers make 200 additions between them, far more than the limit, so the list has to
    // be full at the end.
    ASSERT_EQ(values.size(), 16u);
    for (const CString& value : values)
    {
        const std::string text = value.ToUtf8();
        // The shortest valid value is like "a-1|", four characters, hence the size above 3. Which
        // writer's entries remain depends on timing, so either prefix is accepted.
        EXPECT_TRUE(text.size() > 3 && (text[0] == 'a' || text[0] == 'b') && text[1] == '-' &&
                    text.back() == '|')
            << text;
    }
    EXPECT_FALSE(m_store.Read(16)) << "never more than sixteen";
    CHistoryComboBox combo;
    combo.LoadHistory(kSection);
    EXPECT_EQ(combo.count(), 16);
}
