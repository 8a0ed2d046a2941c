// The iCalendar file of "add to calendar" (widget/src/ics.js), without a browser.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import ICAL from 'ical.js';
import { dayNumber } from '../../widget/src/dates.js';
import { cleanEvent } from '../../widget/src/events.js';
import { icsFile, icsLine, icsText, icsTime } from '../../widget/src/ics.js';

describe('text values', () => {
  // [text, as written]
  const cases = [
    ['Meeting', 'Meeting'],
    ['a,b', 'a\\,b'],
    ['a;b', 'a\\;b'],
    ['a\\b', 'a\\\\b'],
    ['a\\,b', 'a\\\\\\,b'], // the backslash and then the comma, each escaped once
    ['a\nb', 'a\\nb'],
    ['a\r\nb', 'a\\nb'],
    ['a\rb', 'a\\nb'],
    ['a\n\nb', 'a\\n\\nb'],
    ['a\n\r\nb', 'a\\n\\nb'],
    ['"Quotes": colons', '"Quotes": colons'], // need no escape in a text value
    ['Ünïcödé ✓', 'Ünïcödé ✓']
  ];

  for (const [text, written] of cases) {
    test(JSON.stringify(text), () => {
      assert.equal(icsText(text), written);
    });
  }
});

describe('content lines', () => {
  const a = (n) => 'a'.repeat(n);
  // [line, as written]: folded before the character that would pass 75 octets of UTF-8, the
  // continuation's leading space counting as one.
  const cases = [
    ['', '\r\n'],
    [a(75), a(75) + '\r\n'],
    [a(76), a(75) + '\r\n a\r\n'],
    [a(75 + 74), a(75) + '\r\n ' + a(74) + '\r\n'],
    [a(75 + 75), a(75) + '\r\n ' + a(74) + '\r\n a\r\n'],
    [a(73) + 'é', a(73) + 'é\r\n'], // é is two octets: 75
    [a(74) + 'é', a(74) + '\r\n é\r\n'],
    [a(72) + '€', a(72) + '€\r\n'], // € is three
    [a(73) + '€', a(73) + '\r\n €\r\n'],
    [a(71) + '😀', a(71) + '😀\r\n'], // four, and two UTF-16 units that must stay together
    [a(72) + '😀', a(72) + '\r\n 😀\r\n'],
    ['ü'.repeat(40), 'ü'.repeat(37) + '\r\n ' + 'ü'.repeat(3) + '\r\n']
  ];

  for (const [line, written] of cases) {
    test(`of ${Buffer.byteLength(line)} octets: ${JSON.stringify(line.slice(-3))} at the end`, () => {
      assert.equal(icsLine(line), written);
    });
  }

  test('are at most 75 octets each and unfold to the line, for any mix of character sizes', () => {
    const characters = ['a', 'é', '€', '😀', ',', ' '];
    for (let length = 60; length < 400; length += 7) {
      const line = Array.from({ length }, (_, i) => characters[(i * i + length) % characters.length]).join('');
      const written = icsLine(line);
      const physical = written.slice(0, -2).split('\r\n');
      assert.ok(physical.every((part) => Buffer.byteLength(part) <= 75 && part.isWellFormed()), line);
      assert.ok(physical.slice(1).every((part) => part.startsWith(' ')));
      assert.equal(written.slice(0, -2).replaceAll('\r\n ', ''), line);
    }
  });
});

describe('times', () => {
  const may12 = dayNumber(2030, 4, 12);
  // [day, seconds, as written]
  const cases = [
    [0, 0, '19700101T000000'],
    [dayNumber(2026, 11, 22), 37800, '20261222T103000'],
    [may12, 86399, '20300512T235959'],
    [dayNumber(50, 2, 1), 0, '00500301T000000'],
    // a Date's time in days, as the stamp takes it: the milliseconds dropped
    [Date.UTC(2030, 4, 12, 8, 9, 10, 789) / 864e5, 0, '20300512T080910']
  ];

  for (const [day, seconds, written] of cases) {
    test(written, () => {
      assert.equal(icsTime(day, seconds), written);
    });
  }
});

describe('the file of an event', () => {
  const now = new Date(Date.UTC(2027, 0, 2, 3, 4, 5, 600));
  const resolve = (url) => new URL(url, 'https://example.com/site/').href;
  const file = (source, seq = 0) => icsFile(cleanEvent(source, seq), now, 'example.com', resolve);
  const lines = (...list) => list.map((line) => line + '\r\n').join('');
  const may1 = dayNumber(2027, 4, 1);
  // What every file has around the event's own lines.
  const around = (uid, ...event) => lines('BEGIN:VCALENDAR', 'VERSION:2.0', 'PRODID:-//Kalo Calendar//EN',
    'BEGIN:VEVENT', 'UID:' + uid, 'DTSTAMP:20270102T030405Z', ...event, 'END:VEVENT', 'END:VCALENDAR');

  // [what, date, lines of the dates]
  const dates = [
    ['one day', '2027-05-01', 'DTSTART;VALUE=DATE:20270501', 'DTEND;VALUE=DATE:20270502'],
    ['days, the end the day after the last', ['2027-05-01', '2027-05-04'],
      'DTSTART;VALUE=DATE:20270501', 'DTEND;VALUE=DATE:20270505'],
    ['one day, its end equal to its start', ['2027-05-01', '2027-05-01'],
      'DTSTART;VALUE=DATE:20270501', 'DTEND;VALUE=DATE:20270502'],
    ['the last day of a year', '2027-12-31', 'DTSTART;VALUE=DATE:20271231', 'DTEND;VALUE=DATE:20280101'],
    ['an end before the start', ['2027-05-04', '2027-05-01'],
      'DTSTART;VALUE=DATE:20270504', 'DTEND;VALUE=DATE:20270505'],
    ['a start time alone', '2027-05-01 10:30', 'DTSTART:20270501T103000'],
    ['start and end times', ['2027-05-01 10:30:15', '2027-05-01 12:00'],
      'DTSTART:20270501T103015', 'DTEND:20270501T120000'],
    ['a start time and a later end day', ['2027-05-01 09:00', '2027-05-02'],
      'DTSTART:20270501T090000', 'DTEND:20270503T000000'],
    ['an end time alone', ['2027-05-01', '2027-05-01 17:00'], 'DTSTART:20270501T000000', 'DTEND:20270501T170000'],
    ['days with times', ['2026-12-31 22:00', '2027-01-01 02:00'], 'DTSTART:20261231T220000', 'DTEND:20270101T020000']
  ];

  for (const [what, date, ...written] of dates) {
    test(`of ${what}`, () => {
      const source = { id: 7, name: 'Meeting', date };
      const start = cleanEvent(source, 0).start_;
      assert.equal(file(source), around(`7-${start}@example.com`, ...written, 'SUMMARY:Meeting'));
    });
  }

  test('names it by its id, or by its place among the events without one', () => {
    const allDay = ['DTSTART;VALUE=DATE:20270501', 'DTEND;VALUE=DATE:20270502', 'SUMMARY:'];
    const cases = [
      [{ id: 'a,b;c' }, `a\\,b\\;c-${may1}@example.com`],
      [{ id: 0 }, `0-${may1}@example.com`],
      [{}, `5-${may1}@example.com`],
      [{ id: '' }, `5-${may1}@example.com`],
      [{ id: { key: 1 } }, `5-${may1}@example.com`]
    ];
    for (const [fields, uid] of cases) {
      assert.equal(file({ ...fields, date: '2027-05-01' }, 5), around(uid, ...allDay), JSON.stringify(fields));
    }
  });

  test('carries its link as the page resolves it, unless it could run script', () => {
    const cases = [
      ['holiday.html', 'URL:https://example.com/site/holiday.html'],
      ['https://example.org/a,b;c', 'URL:https://example.org/a,b;c'], // a URI, not escaped as text
      [12, 'URL:https://example.com/site/12'],
      ['javascript:alert(1)', null],
      ['', null],
      [undefined, null]
    ];
    for (const [url, written] of cases) {
      const event = ['DTSTART;VALUE=DATE:20270501', 'DTEND;VALUE=DATE:20270502', 'SUMMARY:Fair'];
      assert.equal(file({ id: 1, name: 'Fair', date: '2027-05-01', url }),
        around(`1-${may1}@example.com`, ...event, ...(written ? [written] : [])), String(url));
    }
  });

  test('writes its name escaped and folded, a character of two octets at octet 75 on the next line', () => {
    const name = 'Meeting; Room 1, "North"\nBring a\\b and the Schönheitssalon-Eröffnungsplan für 2027';
    assert.equal(file({ id: 1, name, date: '2027-05-01' }), around(`1-${may1}@example.com`,
      'DTSTART;VALUE=DATE:20270501', 'DTEND;VALUE=DATE:20270502',
      'SUMMARY:Meeting\\; Room 1\\, "North"\\nBring a\\\\b and the Schönheitssalon-Er\r\n öffnungsplan für 2027'));
  });

  test('gives a calendar library the name, dates and link back', () => {
    const names = ['a,b', 'a;b', 'a\\b', 'a\\nb', 'line\nbreak', '  blanks  ', 'Ünïcödé ✓ 😀'.repeat(8), ',;\\\n'.repeat(30)];
    for (const name of names) {
      const text = file({ id: 'x;1', name, date: ['2027-05-01 10:30', '2027-05-02 11:45'], url: 'a b.html' });
      const event = new ICAL.Component(ICAL.parse(text)).getFirstSubcomponent('vevent');
      const value = (property) => event.getFirstPropertyValue(property).toString();
      assert.deepEqual(
        [value('summary'), value('uid'), value('dtstart'), value('dtend'), value('url')],
        [name, `x;1-${may1}@example.com`, '2027-05-01T10:30:00', '2027-05-02T11:45:00',
          'https://example.com/site/a%20b.html'], JSON.stringify(name));
    }
  });
});
