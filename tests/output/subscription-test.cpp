#include "output/subscription.h"

#include "core/event-line.h"
#include "core/extension.h"
#include "core/further-settings.h"
#include "output/markup.h"
#include "output/script.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// The lines of one event's VEVENT between its DTSTAMP and its SUMMARY: its times and series.
std::string EventTimes(const std::u16string& line)
{
    EventFields fields;
    SplitFields(line, kEventSeparator, fields);
    std::string out;
    CCalendarFileWriter writer(out, u"c", "20270101T000000Z", "P1D", 1);
    writer.Add(fields);
    const size_t from = out.find("\r\n", out.find("DTSTAMP:"));
    const size_t to = out.find("SUMMARY:");
    return from == std::string::npos || to == std::string::npos ? std::string("(none)")
                                                                : out.substr(from + 2, to - from - 2);
}

// The text of a calendar of these event lines.
std::string FileOf(const std::vector<std::u16string>& lines, int calendar = 1)
{
    std::string out;
    CCalendarFileWriter writer(out, u"Club", "20270101T000000Z", "P1D", calendar);
    EventFields fields;
    for (const std::u16string& line : lines)
    {
        SplitFields(line, kEventSeparator, fields);
        writer.Add(fields);
    }
    writer.Finish();
    return out;
}

// The UID of each event by its SUMMARY.
std::map<std::string, std::string> Uids(const std::string& file)
{
    std::map<std::string, std::string> uids;
    for (size_t at = file.find("UID:"); at != std::string::npos; at = file.find("UID:", at + 1))
    {
        const std::string uid = file.substr(at + 4, file.find("\r\n", at) - at - 4);
        const size_t summary = file.find("SUMMARY:", at) + 8;
        uids[file.substr(summary, file.find("\r\n", summary) - summary)] = uid;
    }
    return uids;
}
} // namespace

TEST(CalendarFile, WritesEachEventAtTheTimesTheWidgetShowsItAt)
{
    const struct
    {
        const char16_t* line;
        const char* times;
    } cases[] = {
        {u"a|2027-01-05", "DTSTART;VALUE=DATE:20270105\r\nDTEND;VALUE=DATE:20270106\r\n"},
        {u"days|2027-01-05||2027-01-07", "DTSTART;VALUE=DATE:20270105\r\nDTEND;VALUE=DATE:20270108\r\n"},
        {u"timed|2027-01-05|10:30", "DTSTART:20270105T103000\r\n"},
        {u"range|2027-01-05|10:30|2027-01-05|12:00:15",
         "DTSTART:20270105T103000\r\nDTEND:20270105T120015\r\n"},
        // An end time alone ends on the start day; an end day without a time ends with that day.
        {u"end time|2027-01-05|09:00||11:00", "DTSTART:20270105T090000\r\nDTEND:20270105T110000\r\n"},
        {u"to a day|2027-01-05|22:00|2027-01-06", "DTSTART:20270105T220000\r\nDTEND:20270107T000000\r\n"},
        // A start without a time but an end with one starts at midnight.
        {u"till|2027-01-05|||18:00", "DTSTART:20270105T000000\r\nDTEND:20270105T180000\r\n"},
        // An end before the start is none, as in the widget.
        {u"back|2027-01-05|10:00|2027-01-04", "DTSTART:20270105T100000\r\n"},
        {u"earlier|2027-01-05|10:00||09:00", "DTSTART:20270105T100000\r\n"},
        // What follows a date but is no time leaves the event all day.
        {u"noon|2027-01-05|noon", "DTSTART;VALUE=DATE:20270105\r\nDTEND;VALUE=DATE:20270106\r\n"},
        {u"no day|2027-02-30", "(none)"},
        {u"empty|", "(none)"},
        // Series: the rule as the widget reads it, UNTIL of the start's kind, EXDATE at its time.
        {u"weekly|2027-01-05|18:00|||||freq=weekly;byday=TU,TH|2027-01-07, 2027-01-12,nope",
         "DTSTART:20270105T180000\r\nRRULE:FREQ=WEEKLY;BYDAY=TU,TH\r\n"
         "EXDATE:20270107T180000,20270112T180000\r\n"},
        {u"yearly|2027-03-01||||||RRULE:FREQ=YEARLY;UNTIL=20300301T120000Z|2028-03-01",
         "DTSTART;VALUE=DATE:20270301\r\nDTEND;VALUE=DATE:20270302\r\nRRULE:FREQ=YEARLY;UNTIL=20300301\r\n"
         "EXDATE;VALUE=DATE:20280301\r\n"},
        {u"until a day|2027-01-05|10:00|||||FREQ=DAILY;UNTIL=20270110",
         "DTSTART:20270105T100000\r\nRRULE:FREQ=DAILY;UNTIL=20270110T235959\r\n"},
        {u"until zoned|2027-01-05|10:00|||||FREQ=DAILY;UNTIL=20270110T100000Z",
         "DTSTART:20270105T100000\r\nRRULE:FREQ=DAILY;UNTIL=20270110T100000\r\n"},
        // A rule the widget does not read shows the event once; excluded dates alone repeat nothing.
        {u"no rule|2027-01-05||||||FREQ=FORTNIGHTLY",
         "DTSTART;VALUE=DATE:20270105\r\nDTEND;VALUE=DATE:20270106\r\n"},
        {u"no freq|2027-01-05||||||COUNT=3", "DTSTART;VALUE=DATE:20270105\r\nDTEND;VALUE=DATE:20270106\r\n"},
        {u"odd part|2027-01-05||||||FREQ=DAILY;COLOR=RED",
         "DTSTART;VALUE=DATE:20270105\r\nDTEND;VALUE=DATE:20270106\r\n"},
        {u"injected|2027-01-05||||||FREQ=DAILY\r\nX:1",
         "DTSTART;VALUE=DATE:20270105\r\nDTEND;VALUE=DATE:20270106\r\n"},
        {u"exdates|2027-01-05|||||||2027-01-06",
         "DTSTART;VALUE=DATE:20270105\r\nDTEND;VALUE=DATE:20270106\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventTimes(c.line), c.times) << CString(c.line).ToUtf8();
}

TEST(CalendarFile, EscapesTextsAndFoldsLinesAtSeventyFiveOctetsBetweenCharacters)
{
    const std::u16string name =
        u"Quiz; night, with \\ and\nbreak \u00E9t\u00E9 \U0001F389 " + std::u16string(60, u'\u00E9');
    const std::string file = FileOf({name + u"|2027-01-05||||#123456|https://example.com/a?b=1;c",
                                     u"relative|2027-01-06||||#1|./march.html"});
    // Every line at most 75 octets, none ending inside a character, and unfolded the text comes back.
    std::string unfolded;
    for (size_t start = 0; start < file.size();)
    {
        const size_t end = file.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = file.substr(start, end - start);
        EXPECT_LE(line.size(), 75u) << line;
        EXPECT_TRUE(end + 2 == file.size() || (static_cast<unsigned char>(file[end + 2]) & 0xC0) != 0x80)
            << line;
        unfolded += line[0] == ' ' ? line.substr(1) : (unfolded.empty() ? "" : "\n") + line;
        start = end + 2;
    }
    EXPECT_NE(
        unfolded.find("\nSUMMARY:Quiz\\; night\\, with \\\\ and\\nbreak \xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\x89 " +
                      CString(std::u16string(60, u'\u00E9')).ToUtf8() + "\n"),
        std::string::npos)
        << unfolded;
    EXPECT_NE(unfolded.find("\nURL:https://example.com/a?b=1;c\n"), std::string::npos);
    EXPECT_EQ(unfolded.find("march"), std::string::npos)
        << "a link relative to the page means nothing elsewhere";
    EXPECT_TRUE(file.starts_with("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kalo Calendar//EN\r\n"));
    EXPECT_NE(file.find("\r\nX-WR-CALNAME:Club\r\nNAME:Club\r\nREFRESH-INTERVAL;VALUE=DURATION:P1D\r\n"
                        "X-PUBLISHED-TTL:P1D\r\n"),
              std::string::npos);
    EXPECT_TRUE(file.ends_with("END:VEVENT\r\nEND:VCALENDAR\r\n"));
}

TEST(CalendarFile, AnEventKeepsItsUidWhereverItStandsAndOnlyAChangedOneGetsANewOne)
{
    const std::vector<std::u16string> lines = {u"A|2027-01-05", u"B|2027-01-06|10:00",
                                               u"C|2027-01-07||||||FREQ=DAILY"};
    const std::map<std::string, std::string> first = Uids(FileOf(lines));
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(Uids(FileOf(lines)), first);

    // Another event before them, and the order turned round: every UID stays.
    std::map<std::string, std::string> moved =
        Uids(FileOf({u"New|2027-02-01", lines[2], lines[1], lines[0]}));
    moved.erase("New");
    EXPECT_EQ(moved, first);

    // One field of one event changed: that event's UID alone changes.
    const std::map<std::string, std::string> changed =
        Uids(FileOf({lines[0], u"B|2027-01-06|11:00", lines[2]}));
    EXPECT_EQ(changed.at("A"), first.at("A"));
    EXPECT_EQ(changed.at("C"), first.at("C"));
    EXPECT_NE(changed.at("B"), first.at("B"));

    // Another calendar's events have other UIDs; two events alike are told apart.
    EXPECT_NE(Uids(FileOf(lines, 2)).at("A"), first.at("A"));
    const std::string twice = FileOf({lines[0], lines[0]});
    const size_t uid = twice.find("UID:");
    const std::string id = twice.substr(uid + 4, twice.find("\r\n", uid) - uid - 4);
    EXPECT_NE(twice.find("UID:" + id + "-2\r\n"), std::string::npos) << twice;
}

TEST(CalendarFile, TheFurtherSettingsNameTheFileAndGiveThePageItsOptions)
{
    CMarvaneExtension e;
    e.SetDefaults();
    e.m_nID = 3;
    e.m_nDataSource = kSourceNone;
    const CString plain = DocumentReadyScript(e);
    const CString plainHeader = HeaderHtml(e);
    EXPECT_FALSE(OffersSubscription(e));
    EXPECT_EQ(SubscriptionFileName(e), u"KaloCalendar3.ics");
    e.SetUniqueName(u"Kalo Calendar/2");
    EXPECT_EQ(SubscriptionFileName(e), u"KaloCalendar2.ics");

    const struct
    {
        const char16_t* settings;
        const char16_t* options; // what the script gains before calendarEvents
        bool views;
    } cases[] = {
        {u"", u"", false},
        {u"fontlink=google&other=1&start=month&upcoming=20", u"", false},
        {u"subscribe=1", u"      subscribe: 'KaloCalendar2.ics',\r\n", true},
        {u"start=upcoming&upcoming=5", u"      view: 'upcoming',\r\n      upcoming: 5,\r\n", true},
        {u"subscribe=1&start=auto", u"      subscribe: 'KaloCalendar2.ics',\r\n      view: 'auto',\r\n",
         true},
        {u"start=list&upcoming=500", u"", false},
    };
    for (const auto& c : cases)
    {
        e.m_strReserved = c.settings;
        CString expected = plain;
        expected.Replace(std::u16string_view(u"      calendarEvents: events"),
                         (CString(c.options) + u"      calendarEvents: events").view());
        EXPECT_EQ(DocumentReadyScript(e), expected) << CString(c.settings).ToUtf8();
        EXPECT_EQ(HeaderHtml(e).Find(u"kalo-calendar-views.min.js") >= 0, c.views)
            << CString(c.settings).ToUtf8();
        if (!c.views)
            EXPECT_EQ(HeaderHtml(e), plainHeader);
    }
    e.m_nDataSource = kSourceMySql;
    EXPECT_EQ(SubscriptionFileName(e), u"KaloCalendar2.ics.php");
    // An iCalendar feed's subscribers get the page's cached copy of it through the page's own script.
    e.m_nDataSource = kSourceIcsOnline;
    e.m_strURL = u"https://calendar.example.com/private/secret-token/basic.ics";
    e.m_strReserved = u"subscribe=1";
    EXPECT_EQ(SubscriptionFileName(e), u"kalo-calendar-events-3.php");
    EXPECT_GE(DocumentReadyScript(e).Find(u"      subscribe: 'kalo-calendar-events-3.php',\r\n"), 0);
    EXPECT_LT(DocumentReadyScript(e).Find(u"secret-token"), 0);
    e.m_strReserved = u"calname=Caf%C3%A9";
    EXPECT_EQ(SubscriptionName(e), u"Caf\u00E9");
}

TEST(CalendarFile, TakesAnotherCalendarsComponentsAndPropertiesButThoseItWritesItself)
{
    const auto taken = [](std::string_view text)
    {
        std::string out;
        CCalendarFileWriter writer(out, u"Ours", "20270101T000000Z", "P1D", 1);
        const size_t head = out.size();
        writer.AddCalendarText(text);
        return out.substr(head);
    };
    EXPECT_EQ(
        taken(
            "\xEF\xBB\xBF"
            "\nbegin:vcalendar\nVERSION:2.0\nPRODID:-//Other//EN\nX-WR-CALNAME:Theirs,\n folded\n"
            "Name;LANGUAGE=en:Theirs\nX-WR-TIMEZONE:Europe/Berlin\nBEGIN:VEVENT\nUID:1\n"
            "DTSTART:20270105T100000\nSUMMARY:A long\n  summary\nNAME:kept inside an event\nEND:VEVENT\n"
            "REFRESH-INTERVAL;VALUE=DURATION:PT5M\nX-PUBLISHED-TTL:PT5M\nMETHOD:REQUEST\nCALSCALE:GREGORIAN\n"
            "END:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:after the end\nEND:VEVENT\n"),
        "X-WR-TIMEZONE:Europe/Berlin\r\nBEGIN:VEVENT\r\nUID:1\r\nDTSTART:20270105T100000\r\nSUMMARY:A "
        "long\r\n"
        "  summary\r\nNAME:kept inside an event\r\nEND:VEVENT\r\n");
    EXPECT_EQ(taken("BEGIN:VEVENT\r\nEND:VEVENT\r\n"), "") << "no calendar";
    EXPECT_EQ(
        taken("BEGIN:VCALENDAR\nBEGIN:VEVENT\nBEGIN:VCALENDAR\nEND:VCALENDAR\nEND:VEVENT\n"
              "BEGIN:VCALENDAR\nBEGIN:VEVENT\nEND:VEVENT\n fold\nEND:VCALENDAR\nX-KEPT:1\nEND:VCALENDAR\n"),
        "BEGIN:VEVENT\r\nEND:VEVENT\r\nX-KEPT:1\r\n")
        << "a calendar inside the calendar would end it early";
    EXPECT_EQ(
        taken(
            "BEGIN:VCALENDAR\nBEGIN:VEVENT\nEND:VCALENDAR\nEND:VEVENT\nEND:VTODO\nX-KEPT:1\nEND:VCALENDAR\n"),
        "BEGIN:VEVENT\r\nEND:VEVENT\r\nX-KEPT:1\r\n")
        << "an end of what was not begun";
    EXPECT_EQ(taken(""), "");
}
