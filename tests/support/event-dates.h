// The rows of tests/data/event-dates.tsv: event lines, the date the initialisation script writes
// for each, and what the widget makes of it. The output and harness tests check their side of it,
// the widget's tests theirs.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

struct EventDateRow
{
    int number = 0; // the row's line in the file
    std::string line;
    std::string script;
    std::string start; // "-" when the widget drops the event
    std::string end;
    bool disagree = false; // marked: kalo-host's check says otherwise than the widget
};

/// Every row of the file; a header or row that is not as the file's comment says fails the test.
inline std::vector<EventDateRow> ReadEventDates()
{
    constexpr std::string_view kDisagree = "# host and widget disagree:";
    std::ifstream in(std::string(KALO_SOURCE_DIR) + "/tests/data/event-dates.tsv", std::ios::binary);
    std::vector<EventDateRow> rows;
    std::string text;
    bool header = true;
    bool disagree = false;
    for (int number = 1; std::getline(in, text); ++number)
    {
        if (text.starts_with('#'))
        {
            disagree = disagree || text.starts_with(kDisagree);
            continue;
        }
        if (header)
        {
            EXPECT_EQ(text, "line\tscript\tstart\tend") << "the header";
            header = false;
            continue;
        }
        std::vector<std::string> columns;
        for (size_t begin = 0;;)
        {
            const size_t tab = text.find('\t', begin);
            columns.push_back(text.substr(begin, tab == std::string::npos ? tab : tab - begin));
            if (tab == std::string::npos)
                break;
            begin = tab + 1;
        }
        if (columns.size() != 4)
        {
            ADD_FAILURE() << "event-dates.tsv line " << number << " has " << columns.size()
                          << " columns, not 4";
            continue;
        }
        rows.push_back({number, columns[0], columns[1], columns[2], columns[3], disagree});
        disagree = false;
    }
    EXPECT_FALSE(header) << "tests/data/event-dates.tsv cannot be read or is empty";
    return rows;
}
