#include "core/event-line.h"
#include "core/extension.h"
#include "output/events-section.h"
#include "output/script.h"
#include "output/server-feed.h"
#include "tests/support/event-dates.h"
#include "tests/support/run-node.h"
#include "tests/support/today.h"

#include <gtest/gtest.h>

#include <climits>

#include <functional>
#include <string>

namespace
{
// The script of a new calendar for the month 2023-08, with LF line ends; URL10 stands for the
// link of the tenth sample event.
constexpr const char kNewObjectScript[] = R"(   var events = [
   {
      id: 1,
      name: 'All Day Event',
      date: '2023-08-01',
      color: '#3788d8',
      type: 'event',
      url: ''
   },
   {
      id: 2,
      name: 'Long Event',
      date: ['2023-08-07', '2023-08-10'],
      color: '#3788d8',
      type: 'event',
      url: ''
   },
   {
      id: 3,
      name: 'Conference',
      date: ['2023-08-11', '2023-08-13'],
      color: '#3788d8',
      type: 'event',
      url: ''
   },
   {
      id: 4,
      name: 'Meeting',
      date: ['2023-08-12 10:30:00', '2023-08-12 12:30:00'],
      color: '#3788d8',
      type: 'event',
      url: ''
   },
   {
      id: 5,
      name: 'Lunch',
      date: '2023-08-12 12:00:00',
      color: '#3788d8',
      type: 'event',
      url: ''
   },
   {
      id: 6,
      name: 'Meeting',
      date: '2023-08-12 14:30:00',
      color: '#3788d8',
      type: 'event',
      url: ''
   },
   {
      id: 7,
      name: 'Happy Hour',
      date: '2023-08-12 17:30:00',
      color: '#3788d8',
      type: 'event',
      url: ''
   },
   {
      id: 8,
      name: 'Dinner',
      date: '2023-08-12 20:00:00',
      color: '#3788d8',
      type: 'event',
      url: ''
   },
   {
      id: 9,
      name: 'Birthday Party',
      date: '2023-08-13 07:00:00',
      color: '#3788d8',
      type: 'event',
      url: ''
   },
   {
      id: 10,
      name: 'Click for Google',
      date: '2023-08-28',
      color: '#3788d8',
      type: 'event',
      url: 'URL10'
   }
   ];
)";

// The options section of a new calendar.
constexpr const char kDefaultOptions[] = R"(   $('#$ID$').kaloCalendar({
      firstDayOfWeek: 0,
      sidebarToggler: true,
      eventListToggler: true,
      sidebarDisplayDefault: true,
      eventDisplayDefault: true,
      todayHighlight: false,
      calendarEvents: events
   });
   $('#$ID$').on('selectEvent', function(event, activeEvent)
   {
      if (activeEvent.url)
      {
         window.location.href = activeEvent.url;
      }
   });
)";

CString WithCrLf(std::string_view text)
{
    std::string out;
    for (const char c : text)
    {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return CString::FromUtf8(out);
}

CString Script(std::function<void(CMarvaneExtension&)> change)
{
    CMarvaneExtension e;
    change(e);
    return DocumentReadyScript(e);
}

void SetEvents(CMarvaneExtension& e, std::initializer_list<const char16_t*> lines)
{
    e.m_arrEvents.RemoveAll();
    for (const char16_t* line : lines)
        e.m_arrEvents.Add(line);
}
} // namespace

TEST(Script, NewObjectListsTheSampleEventsOfTheCurrentMonth)
{
    const CTodayIs today({2030, 11, 30});
    CMarvaneExtension e;
    const CString script = DocumentReadyScript(e);
    const CString url = ExtractField(e.m_arrEvents[9], kEventLink, kEventSeparator);

    CString expected = WithCrLf(kNewObjectScript) + WithCrLf(kDefaultOptions);
    expected.Replace(u"2023-08", u"2030-11");
    expected.Replace(u"URL10", url.view());
    EXPECT_FALSE(url.IsEmpty());
    EXPECT_EQ(script.ToUtf8(), expected.ToUtf8());
}

TEST(Script, EmptyListAndOneLineList)
{
    EXPECT_EQ(Script([](CMarvaneExtension& e) { e.m_arrEvents.RemoveAll(); }),
              WithCrLf("   var events = [\n   ];\n") + WithCrLf(kDefaultOptions));
    EXPECT_EQ(Script([](CMarvaneExtension& e) { SetEvents(e, {u"Solo|2024-02-29|09:00||18:00"}); }),
              WithCrLf("   var events = [\n"
                       "   {\n"
                       "      id: 1,\n"
                       "      name: 'Solo',\n"
                       "      date: ['2024-02-29 09:00', '2024-02-29 18:00'],\n"
                       "      color: '',\n"
                       "      type: 'event',\n"
                       "      url: ''\n"
                       "   }\n"
                       "   ];\n") +
                  WithCrLf(kDefaultOptions));
}

TEST(Script, RepeatingEventsGetTheirRuleAndExcludedDatesAndOthersStayAsTheyWere)
{
    const CString script = Script(
        [](CMarvaneExtension& e)
        {
            SetEvents(e, {u"Training|2027-01-05|18:00||20:00|#3788D8||FREQ=WEEKLY;BYDAY=TU,TH;UNTIL=20271231|"
                          u"2027-04-01, 2027-04-06,",
                          u"Party|2027-01-09||||#111111|", u"Market|2027-01-02||||||FREQ=MONTHLY;BYDAY=1SA|",
                          u"Dates alone|2027-01-05|||||||2027-01-12", u"Nothing after|2027-01-05||||||| , "});
        });
    EXPECT_EQ(script, WithCrLf("   var events = [\n"
                               "   {\n"
                               "      id: 1,\n"
                               "      name: 'Training',\n"
                               "      date: ['2027-01-05 18:00', '2027-01-05 20:00'],\n"
                               "      rrule: 'FREQ=WEEKLY;BYDAY=TU,TH;UNTIL=20271231',\n"
                               "      exdate: ['2027-04-01', '2027-04-06'],\n"
                               "      color: '#3788D8',\n"
                               "      type: 'event',\n"
                               "      url: ''\n"
                               "   },\n"
                               "   {\n"
                               "      id: 2,\n"
                               "      name: 'Party',\n"
                               "      date: '2027-01-09',\n"
                               "      color: '#111111',\n"
                               "      type: 'event',\n"
                               "      url: ''\n"
                               "   },\n"
                               "   {\n"
                               "      id: 3,\n"
                               "      name: 'Market',\n"
                               "      date: '2027-01-02',\n"
                               "      rrule: 'FREQ=MONTHLY;BYDAY=1SA',\n"
                               "      color: '',\n"
                               "      type: 'event',\n"
                               "      url: ''\n"
                               "   },\n"
                               "   {\n"
                               "      id: 4,\n"
                               "      name: 'Dates alone',\n"
                               "      date: '2027-01-05',\n"
                               "      exdate: ['2027-01-12'],\n"
                               "      color: '',\n"
                               "      type: 'event',\n"
                               "      url: ''\n"
                               "   },\n"
                               "   {\n"
                               "      id: 5,\n"
                               "      name: 'Nothing after',\n"
                               "      date: '2027-01-05',\n"
                               "      color: '',\n"
                               "      type: 'event',\n"
                               "      url: ''\n"
                               "   }\n"
                               "   ];\n") +
                          WithCrLf(kDefaultOptions));
}

TEST(Script, AHostileRuleAndExcludedDateStayDataInARealEngine)
{
    CMarvaneExtension e;
    SetEvents(e, {u"Series|2027-01-05||||||FREQ=DAILY';alert(1);'</script>|2027-01-06','x\\,\u2028'"});
    const CString script = DocumentReadyScript(e);
    EXPECT_EQ(script.Find(u"</"), -1) << "nothing may end the script element";
    const std::string output =
        RunNode("const $ = () => ({ kaloCalendar: o => { const event = o.calendarEvents[0];\n"
                "  console.log(JSON.stringify([event.rrule, event.exdate])); },\n"
                "  on: () => {} });\n" +
                script.ToUtf8());
    EXPECT_EQ(output,
              "[\"FREQ=DAILY';alert(1);'</script>\",[\"2027-01-06'\",\"'x\\\\\",\"\xE2\x80\xA8'\"]]\n");
}

TEST(Script, DateText)
{
    const struct
    {
        const char16_t* line;
        char16_t separator;
        const char16_t* date;
    } cases[] = {
        {u"Meeting|2023-08-12|10:30:00|2023-08-12|12:30:00|#3788d8", u'|',
         u"['2023-08-12 10:30:00', '2023-08-12 12:30:00']"},
        {u"Lunch|2023-08-12|12:00:00|||#3788d8", u'|', u"'2023-08-12 12:00:00'"},
        {u"Long Event|2023-08-07||2023-08-10||#3788d8", u'|', u"['2023-08-07', '2023-08-10']"},
        {u"Range|2023-08-07||2023-08-10|17:00", u'|', u"['2023-08-07', '2023-08-10 17:00']"},
        // An end time without an end date ends on the start day.
        {u"End time alone|2023-08-07|||17:00", u'|', u"['2023-08-07', '2023-08-07 17:00']"},
        {u"Standup|2027-01-04|10:00||11:30|#FF0000", u'|', u"['2027-01-04 10:00', '2027-01-04 11:30']"},
        {u"Access row;2025-03-12;10:00;;11:30", u';', u"['2025-03-12 10:00', '2025-03-12 11:30']"},
        {u"No date|||||", u'|', u"''"},
        {u"Name only", u'|', u"''"},
        {u"", u'|', u"''"},
        {u"Semicolons;2023-08-07;08:00;2023-08-09;", u';', u"['2023-08-07 08:00', '2023-08-09']"},
        {u"Quote|it's|o'clock|", u'|', u"'it\\'s o\\'clock'"},
    };
    for (const auto& c : cases)
    {
        CString out(u"<");
        EventFields fields;
        SplitFields(c.line, c.separator, fields);
        AppendEventDate(out, fields);
        EXPECT_EQ(out, CString(u"<") + c.date) << CString(c.line).ToUtf8();
    }
}

// The rows the widget's tests read back from the same file: each line's date as the script writes it.
TEST(Script, EventDatesOfTheSharedTable)
{
    const std::vector<EventDateRow> rows = ReadEventDates();
    EXPECT_GE(rows.size(), 15u);
    for (const EventDateRow& row : rows)
    {
        const CString line = CString::FromUtf8(row.line);
        EventFields fields;
        SplitFields(line.view(), kEventSeparator, fields);
        CString script;
        AppendEventDate(script, fields);
        EXPECT_EQ(script.ToUtf8(), row.script) << "event-dates.tsv line " << row.number << ": " << row.line;
    }
}

// A line of a local CSV file is told when the widget leaves its event out, and only then.
TEST(Script, StartDateProblemWhereTheWidgetLeavesTheEventOut)
{
    for (const EventDateRow& row : ReadEventDates())
    {
        const CString line = CString::FromUtf8(row.line);
        EventFields fields;
        SplitFields(line.view(), kEventSeparator, fields);
        EXPECT_EQ(StartDateProblem(fields).IsEmpty(), row.start != "-")
            << "event-dates.tsv line " << row.number << ": " << row.line;
    }
    const struct
    {
        const char16_t* line;
        const char* problem;
    } cases[] = {
        {u"Dot|05.01.2027", "'05.01.2027' is not a date YYYY-MM-DD"},
        {u"February|2027-02-30|10:00", "'2027-02-30' is not a date YYYY-MM-DD"},
        {u"Nothing||10:00", "no start date"},
        {u"Name only", "no start date"},
        {u"Padded| 2027-01-05 ", ""},
        {u"Time after a T|2027-01-05T10:00", ""},
        {u"Glued|2027-01-05x", "'2027-01-05x' is not a date YYYY-MM-DD"},
        // What follows the date may be anything but a line break, which the widget's pattern does not pass.
        {u"Break|2027-01-05 10\u2028:00", "'2027-01-05 10\u2028:00' is not a date YYYY-MM-DD"},
    };
    for (const auto& c : cases)
    {
        EventFields fields;
        SplitFields(c.line, kEventSeparator, fields);
        EXPECT_EQ(StartDateProblem(fields).ToUtf8(), c.problem) << CString(c.line).ToUtf8();
    }
}

TEST(Script, OptionsFollowTheSettings)
{
    const CString changed = Script(
        [](CMarvaneExtension& e)
        {
            e.m_arrEvents.RemoveAll();
            e.m_nWeekStart = 6; // any day but Sunday starts the week on Monday
            e.m_strLanguage = u"de";
            e.m_bSidebarToggler = 0;
            e.m_bEventListToggler = 0;
            e.m_bSidebarDisplayDefault = 0;
            e.m_bEventDisplayDefault = 0;
            e.m_bTodayHighlight = 2;
        });
    EXPECT_EQ(
        changed,
        WithCrLf("   var events = [\n   ];\n"
                 "   $('#$ID$').kaloCalendar({\n"
                 "      firstDayOfWeek: 1,\n"
                 "         language: 'de',\n"
                 "      sidebarToggler: false,\n"
                 "      eventListToggler: false,\n"
                 "      sidebarDisplayDefault: false,\n"
                 "      eventDisplayDefault: false,\n"
                 "      todayHighlight: true,\n"
                 "      calendarEvents: events\n"
                 "   });\n") +
            CString(WithCrLf(kDefaultOptions)).Mid(WithCrLf(kDefaultOptions).Find(u"   $('#$ID$').on")));

    const struct
    {
        const char16_t* language;
        const char16_t* line;
    } languages[] = {
        {u"en", nullptr},
        {u"EN", u"      firstDayOfWeek: 0,\r\n         language: 'EN',\r\n      sidebarToggler"},
        {u"", u"      firstDayOfWeek: 0,\r\n         language: '',\r\n      sidebarToggler"},
        {u"fr'); alert(1); ('", u"         language: 'fr\\'); alert(1); (\\'',\r\n"},
    };
    for (const auto& c : languages)
    {
        const CString script = Script([&](CMarvaneExtension& e) { e.m_strLanguage = c.language; });
        if (c.line)
            EXPECT_NE(script.Find(c.line), -1) << CString(c.language).ToUtf8();
        else
            EXPECT_EQ(script.Find(u"language"), -1);
    }
}

TEST(Script, DataSourceChoosesTheEventsSection)
{
    // An unknown source (a damaged record) still defines the events the options name.
    const CString optionsOnly = WithCrLf(kDefaultOptions);
    for (const int unknown : {8, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(Script([unknown](CMarvaneExtension& e) { e.m_nDataSource = unknown; }),
                  WithCrLf("   var events = [\n   ];\n") + optionsOnly)
            << unknown;

    const struct
    {
        int source;
        void (*events)(const CMarvaneExtension&, CString&);
    } sections[] = {
        {kSourceCsvLocal, AppendImportedEvents}, {kSourceAccess, AppendImportedEvents},
        {kSourceCsvOnline, AppendServerFeed},    {kSourceMySql, AppendServerFeed},
        {kSourceJson, AppendServerFeed},
    };
    for (const auto& c : sections)
    {
        CMarvaneExtension e;
        e.m_nDataSource = c.source;
        CString expected;
        c.events(e, expected);
        expected += optionsOnly;
        EXPECT_EQ(DocumentReadyScript(e), expected) << "source " << c.source;
    }
}

// The iCalendar sources have no events in the page: the widget fetches them from the file the
// option names, in the folder of its type.
TEST(Script, IcsSourcesNameTheirTextForTheWidget)
{
    const CString options = WithCrLf(kDefaultOptions);
    const int at = options.Find(u"      calendarEvents: events");
    ASSERT_GT(at, 0);
    const struct
    {
        int source;
        const char16_t* folders;
        const char16_t* address;
    } cases[] = {
        {kSourceIcsLocal, u"", u"kalo-calendar-events-12.ics"},
        {kSourceIcsLocal, u"ICS|Calendars", u"calendars/kalo-calendar-events-12.ics"},
        {kSourceIcsOnline, u"ics|calendars", u"kalo-calendar-events-12.php"},
        {kSourceIcsOnline, u"php|feeds", u"feeds/kalo-calendar-events-12.php"},
    };
    for (const auto& c : cases)
    {
        const CString script = Script(
            [&](CMarvaneExtension& e)
            {
                e.m_nDataSource = c.source;
                e.m_nID = 12;
                e.m_strURL = u"https://example.com/private-token/basic.ics";
                if (*c.folders)
                    e.m_arrPublishFolders.Add(c.folders);
            });
        const CString expected = WithCrLf("   var events = [\n   ];\n") + options.Left(at) +
                                 u"      icsUrl: '" + c.address + u"',\r\n" + options.Mid(at);
        EXPECT_EQ(script, expected) << CString(c.address).ToUtf8();
    }
}

TEST(Script, HostileEventsStayDataInARealEngine)
{
    CMarvaneExtension e;
    SetEvents(e, {
                     u"Mary's party|2024-05-01|18:00|||#ff0000|https://example.org/?q='x'",
                     u"</script><script>alert(1)</script>|2024-05-02||2024-05-03||\\|red\"",
                     u"Line\r\nbreak\u2028here|2024-05-04|||||javascript:alert('x')",
                 });
    e.m_strLanguage = u"de\\";
    const CString script = DocumentReadyScript(e);
    EXPECT_EQ(script.Find(u"</"), -1) << "nothing may end the script element";
    EXPECT_NE(script.Find(u"      name: 'Mary\\'s party',\r\n"), -1);

    // Run the script as the page would, with jQuery's part played by a recorder.
    const std::string output =
        RunNode("const seen = {};\n"
                "const window = { location: {} };\n"
                "const $ = () => ({ kaloCalendar: o => { seen.options = o; },\n"
                "                   on: (name, f) => { seen[name] = f; } });\n" +
                script.ToUtf8() +
                "seen.selectEvent({}, seen.options.calendarEvents[0]);\n"
                "process.stdout.write(JSON.stringify(seen.options.language) + '\\n');\n"
                "for (const ev of seen.options.calendarEvents)\n"
                "   process.stdout.write(JSON.stringify(ev) + '\\n');\n"
                "process.stdout.write(window.location.href);\n");
    EXPECT_EQ(output,
              "\"de\\\\\"\n"
              "{\"id\":1,\"name\":\"Mary's party\",\"date\":\"2024-05-01 18:00\",\"color\":\"#ff0000\","
              "\"type\":\"event\",\"url\":\"https://example.org/?q='x'\"}\n"
              "{\"id\":2,\"name\":\"</script><script>alert(1)</script>\",\"date\":[\"2024-05-02\","
              "\"2024-05-03\"],\"color\":\"\\\\\",\"type\":\"event\",\"url\":\"red\\\"\"}\n"
              "{\"id\":3,\"name\":\"Line\\r\\nbreak\u2028here\",\"date\":\"2024-05-04\",\"color\":\"\","
              "\"type\":\"event\",\"url\":\"javascript:alert('x')\"}\n"
              "https://example.org/?q='x'");
}
