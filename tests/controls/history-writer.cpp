// A second program for the history test: history-writer PREFIX ROUNDS opens the address history
// ROUNDS times as the event dialog does and adds PREFIX-1, PREFIX-2, ... Each load must read
// only whole entries of the writers' form and never fewer entries than the load before; the
// exit status is 1, with the reason on standard output, when one does not.
#include "controls/history-combo.h"
#include "platform/gui/app.h"

#include <QApplication>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const std::string prefix = argv[1];
    const int rounds = std::stoi(argv[2]);
    AfxGetApp()->m_strRegistryKey = u"Kalo Test Host";
    AfxGetApp()->m_strProfileName = u"kalo-host";
    int previous = 0;
    for (int round = 1; round <= rounds; ++round)
    {
        CHistoryComboBox combo;
        combo.LoadHistory(u"URL_History");
        if (combo.count() < previous)
        {
            std::printf("%s round %d: %d entries after %d\n", prefix.c_str(), round, combo.count(), previous);
            return 1;
        }
        previous = combo.count();
        for (int i = 0; i < combo.count(); ++i)
        {
            const std::string text = combo.itemText(i).toStdString();
            const std::optional<CString> second = combo.SecondField(i);
            const bool whole = text.size() > 2 && (text[0] == 'a' || text[0] == 'b') && text[1] == '-' &&
                               text.find_first_not_of("0123456789", 2) == std::string::npos && second &&
                               second->IsEmpty();
            if (!whole)
            {
                std::printf("%s round %d: entry %d reads '%s'\n", prefix.c_str(), round, i, text.c_str());
                return 1;
            }
        }
        combo.setEditText(QString::fromStdString(prefix + "-" + std::to_string(round)));
        if (combo.AddToHistory() < 0)
            return 1;
    }
    return 0;
}
