// A CSV event file of the usual mix, the same for the publishing benchmark and the byte check.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

/// Writes `lines` events of about 60 bytes each, their fields separated by `separator`, with
/// CR LF line ends: one-day events, timed meetings, ranges, some with colours and links, a few
/// non-ASCII names. With "|" they are the lines of a calendar's own list.
inline void WriteCsvEventFile(const std::string& path, long lines, char separator = ';')
{
    static const char* const kNames[] = {"Team meeting",      "Lunch with clients", "Café Müller reading",
                                         "Annual conference", "Birthday party",     "Yoga in the park"};
    std::ofstream out(path, std::ios::binary);
    char line[160];
    for (long i = 0; i < lines; ++i)
    {
        const int day = static_cast<int>(i % 28) + 1;
        const char* name = kNames[i % 6];
        int n = 0;
        switch (i % 4)
        {
        case 0:
            n = std::snprintf(line, sizeof line, "%s %ld;2025-03-%02d\r\n", name, i, day);
            break;
        case 1:
            n = std::snprintf(line, sizeof line, "%s %ld;2025-03-%02d;10:30;2025-03-%02d;12:00;#3788d8\r\n",
                              name, i, day, day);
            break;
        case 2:
            n = std::snprintf(line, sizeof line,
                              "%s %ld;2025-03-%02d;;2025-04-%02d;;#FF0000;https://ex.org/%ld\r\n", name, i,
                              day, day, i);
            break;
        default:
            n = std::snprintf(line, sizeof line, "%s %ld;2025-03-%02d;19:00;;;;./e%ld.html\r\n", name, i, day,
                              i);
        }
        for (int at = 0; at < n; ++at)
            if (line[at] == ';')
                line[at] = separator;
        out.write(line, n);
    }
}
