// iCalendar feeds as the calendar's events (widget/src/feed.js and zones.js), without a browser:
// the bytes unfolded before they are decoded, what is no calendar or is cut short, VEVENTs that
// cannot be read, the calendar's zone, times moved to it across daylight saving time, days of
// all-day events, series with their UNTIL, EXDATE, RDATE and replaced occurrences, and the
// texts of each event. The series' occurrences themselves are the engine's (repeats.test.mjs).
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { decodeFeed, readFeed, splitFeed } from '../../widget/src/feed.js';
import { instantOf, wallAt, zoneName } from '../../widget/src/zones.js';

const feed = (...lines) => ['BEGIN:VCALENDAR', 'VERSION:2.0', ...lines, 'END:VCALENDAR'].join('\r\n') + '\r\n';
const vevent = (uid, ...lines) => ['BEGIN:VEVENT', `UID:${uid}`, ...lines, 'END:VEVENT'];
// The events of a feed for a visitor in `visitor`, without the properties the feed did not give.
// What readFeed gives, with the events of both rounds.
async function read(text, visitor, window) {
  const events = [];
  const result = await readFeed(text, visitor, (list) => events.push(...list), window);
  return result && { ...result, events_: events };
}
const eventsOf = async (text, visitor = 'Asia/Tokyo') => JSON.parse(JSON.stringify((await read(text, visitor)).events_));
const wall = (text) => Date.parse(text + 'Z') / 1000;
const wallText = (seconds) => new Date(seconds * 1000).toISOString().slice(0, 19);

describe('the bytes of a feed', async () => {
  test('are unfolded before they are decoded, so that a character split by a fold is whole', async () => {
    const line = Buffer.from('SUMMARY:Stra\u00dfenfest in K\u00f6ln \u{1F389}');
    const cases = [
      [Buffer.concat([line.subarray(0, 13), Buffer.from('\r\n '), line.subarray(13)]), 'a two-byte character'],
      [Buffer.concat([line.subarray(0, 28), Buffer.from('\n\t'), line.subarray(28, 30), Buffer.from('\r\n '), line.subarray(30)]),
        'a four-byte character over two folds, one with LF and a tab'],
      [Buffer.concat([Buffer.from([0xEF, 0xBB, 0xBF]), line]), 'a byte-order mark']
    ];
    for (const [bytes, what] of cases) {
      assert.equal(decodeFeed(new Uint8Array(bytes)), line.toString(), what);
    }
    // A line break that is not followed by a blank stays.
    assert.equal(decodeFeed(new Uint8Array(Buffer.from('A:1\r\nB:2\r\n'))), 'A:1\r\nB:2\r\n');
  });

  test('that are no calendar are none, and one cut short keeps its whole VEVENTs', async () => {
    assert.equal(splitFeed('<!DOCTYPE html><html><body><form>Sign in</form></body></html>'), null);
    assert.equal(splitFeed(''), null);
    const cut = feed(...vevent('a', 'DTSTART:20270301T100000Z', 'SUMMARY:Whole')).replace(/END:VCALENDAR\r\n$/, '') +
      'BEGIN:VEVENT\r\nUID:b\r\nDTSTART:2027';
    const parts = splitFeed(cut);
    assert.equal(parts.whole_, false);
    assert.equal(parts.blocks_.length, 1);
    const result = await read(cut, 'UTC');
    assert.deepEqual([result.events_.map((event) => event.name), result.left_], [['Whole'], 1]);
    assert.equal((await read(feed(...vevent('a', 'DTSTART:20270301T100000Z')), 'UTC')).left_, 0);
  });

  test('leave out a VEVENT without DTSTART or that ical.js cannot read, and show one with a bad rule once', async () => {
    const result = await read(feed(
      ...vevent('no-start', 'SUMMARY:No start'),
      ...vevent('bad-date', 'DTSTART:2027-03-01', 'SUMMARY:Bad date'),
      ...vevent('bad-rule', 'DTSTART:20270301T100000Z', 'RRULE:FREQ=FORTNIGHTLY;BYDAY=XX', 'SUMMARY:Bad rule'),
      ...vevent('good', 'DTSTART:20270302T100000Z', 'SUMMARY:Good')), 'UTC');
    assert.deepEqual(result.events_.map((event) => [event.name, event.date, event.rrule]),
      [['Bad rule', '2027-03-01 10:00:00', undefined], ['Good', '2027-03-02 10:00:00', undefined]]);
    assert.equal(result.left_, 2);
  });
});

describe('time zones', async () => {
  test('names: IANA, Windows names as Outlook writes them, prefixed, and unknown', async () => {
    const cases = [
      ['Europe/Berlin', 'Europe/Berlin'], ['W. Europe Standard Time', 'Europe/Berlin'],
      ['Eastern Standard Time', 'America/New_York'], ['AUS Eastern Standard Time', 'Australia/Sydney'],
      ['India Standard Time', 'Asia/Calcutta'], ['/mozilla.org/20050126_1/America/Los_Angeles', 'America/Los_Angeles'],
      ['"Europe/Paris"', 'Europe/Paris'], ['UTC', 'UTC'], ['Mars/Olympus_Mons', ''], ['(UTC+01:00) Somewhere', '']
    ];
    for (const [tzid, name] of cases) {
      // Intl's own spelling of the zone (Asia/Calcutta or Asia/Kolkata) is the one kept.
      const expected = name && new Intl.DateTimeFormat('en', { timeZone: name }).resolvedOptions().timeZone;
      assert.equal(zoneName(tzid), expected, tzid);
    }
  });

  test('wall-clock times of a zone as instants and back, across the changes of its clocks', async () => {
    const cases = [
      // zone, wall-clock time, the instant (UTC)
      ['Europe/Berlin', '2027-03-28T01:59:00', '2027-03-28T00:59:00'],
      ['Europe/Berlin', '2027-03-28T03:00:00', '2027-03-28T01:00:00'],
      // skipped by the clocks: read with the offset before the change
      ['Europe/Berlin', '2027-03-28T02:30:00', '2027-03-28T01:30:00'],
      // passed twice: the first
      ['Europe/Berlin', '2027-10-31T02:30:00', '2027-10-31T00:30:00'],
      ['America/New_York', '2027-03-14T12:00:00', '2027-03-14T16:00:00'],
      ['Australia/Lord_Howe', '2027-04-04T01:45:00', '2027-04-03T14:45:00'],
      ['Asia/Kathmandu', '2027-01-01T00:00:00', '2026-12-31T18:15:00']
    ];
    for (const [zone, time, instant] of cases) {
      assert.equal(wallText(instantOf(wall(time), zone)), instant, `${zone} ${time}`);
    }
    assert.equal(wallText(wallAt(wall('2027-03-28T01:30:00'), 'Europe/Berlin')), '2027-03-28T03:30:00');
  });

  test('the calendar\'s zone: X-WR-TIMEZONE, else its events\', else the visitor\'s; floating times and dates stay', async () => {
    const events = [...vevent('utc', 'DTSTART:20270301T230000Z', 'SUMMARY:UTC'),
      ...vevent('ny', 'DTSTART;TZID=America/New_York:20270301T090000', 'SUMMARY:New York'),
      ...vevent('float', 'DTSTART:20270301T090000', 'SUMMARY:Floating'),
      ...vevent('day', 'DTSTART;VALUE=DATE:20270301', 'SUMMARY:Day')];
    const cases = [
      [['X-WR-TIMEZONE:Europe/Berlin'], 'Europe/Berlin', ['2027-03-02 00:00:00', '2027-03-01 15:00:00']],
      [[], 'America/New_York', ['2027-03-01 18:00:00', '2027-03-01 09:00:00']],
      [['X-WR-TIMEZONE:Not/A_Zone'], 'America/New_York', ['2027-03-01 18:00:00', '2027-03-01 09:00:00']]
    ];
    for (const [header, zone, [utc, newYork]] of cases) {
      const result = await read(feed(...header, ...events), 'Asia/Tokyo');
      assert.equal(result.zone_, zone, header.join());
      assert.deepEqual(result.events_.map((event) => event.date), [utc, newYork, '2027-03-01 09:00:00', '2027-03-01']);
    }
    const visitor = await read(feed(...vevent('float', 'DTSTART:20270301T090000'), ...vevent('utc', 'DTSTART:20270301T230000Z')), 'Asia/Tokyo');
    assert.deepEqual([visitor.zone_, visitor.events_[1].date], ['Asia/Tokyo', '2027-03-02 08:00:00']);
  });
});

describe('events', async () => {
  test('days and times: exclusive ends of dates, DURATION, an end at midnight, an end before the start', async () => {
    const cases = [
      [['DTSTART;VALUE=DATE:20270310', 'DTEND;VALUE=DATE:20270311'], '2027-03-10'],
      [['DTSTART;VALUE=DATE:20270319', 'DTEND;VALUE=DATE:20270322'], ['2027-03-19', '2027-03-21']],
      [['DTSTART;VALUE=DATE:20270319'], '2027-03-19'],
      [['DTSTART;VALUE=DATE:20270319', 'DURATION:P2D'], ['2027-03-19', '2027-03-20']],
      [['DTSTART:20270301T100000Z', 'DURATION:PT1H30M'], ['2027-03-01 10:00:00', '2027-03-01 11:30:00']],
      [['DTSTART:20270301T220000Z', 'DTEND:20270302T000000Z'], ['2027-03-01 22:00:00', '2027-03-01']],
      [['DTSTART:20270301T220000Z', 'DTEND:20270303T060000Z'], ['2027-03-01 22:00:00', '2027-03-03 06:00:00']],
      [['DTSTART:20270301T220000Z', 'DTEND:20270301T080000Z'], '2027-03-01 22:00:00'],
      [['DTSTART:20270301T220000Z'], '2027-03-01 22:00:00']
    ];
    for (const [lines, date] of cases) {
      assert.deepEqual((await eventsOf(feed(...vevent('e', ...lines)), 'UTC'))[0].date, date, lines.join(' '));
    }
  });

  test('texts: the name, the escaped description and place, the colour and link as given; cancelled ones left out', async () => {
    const [event, ...others] = await eventsOf(feed(
      ...vevent('u1', 'DTSTART:20270301T100000Z', 'SUMMARY:Caf\u00e9\\, Kuchen', 'DESCRIPTION:One\\, two\\;\\nthree',
        'LOCATION:Hall\\, 2', 'COLOR:crimson', 'URL;VALUE=URI:https://example.org/a'),
      ...vevent('u2', 'DTSTART:20270301T100000Z', 'STATUS:CANCELLED', 'SUMMARY:Gone')), 'UTC');
    assert.deepEqual(event, {
      id: 'u1', name: 'Caf\u00e9, Kuchen', color: 'crimson', url: 'https://example.org/a',
      description: 'One, two;\nthree', location: 'Hall, 2', date: '2027-03-01 10:00:00'
    });
    assert.deepEqual(others, []);
  });

  test('a series: its rule, UNTIL in UTC read in its zone, EXDATE and replaced occurrences as days, RDATE', async () => {
    const { events_: events } = await read(feed('X-WR-TIMEZONE:Europe/Berlin',
      ...vevent('s', 'DTSTART;TZID=Europe/Berlin:20270301T233000', 'DTEND;TZID=Europe/Berlin:20270302T003000',
        'RRULE:FREQ=DAILY;UNTIL=20270310T223000Z', 'EXDATE;TZID=Europe/Berlin:20270303T233000,20270304T233000',
        'EXDATE:20270305T223000Z', 'RDATE;TZID=Europe/Berlin:20270320T120000', 'RDATE;VALUE=DATE:20270304', 'SUMMARY:Late'),
      ...vevent('s', 'RECURRENCE-ID;TZID=Europe/Berlin:20270306T233000', 'DTSTART;TZID=Europe/Berlin:20270306T200000',
        'DTEND;TZID=Europe/Berlin:20270306T210000', 'SUMMARY:Earlier'),
      ...vevent('s', 'RECURRENCE-ID:20270307T223000Z', 'DTSTART;TZID=Europe/Berlin:20270307T233000', 'STATUS:CANCELLED')),
    'UTC');
    assert.deepEqual(events.map((event) => [event.name, event.date, event.rrule, event.exdate]), [
      ['Late', ['2027-03-01 23:30:00', '2027-03-02 00:30:00'], 'FREQ=DAILY;UNTIL=20270310T233000',
        ['2027-03-03', '2027-03-04', '2027-03-05', '2027-03-06', '2027-03-07']],
      ['Late', ['2027-03-20 12:00:00', '2027-03-20 13:00:00'], undefined, undefined],
      ['Earlier', ['2027-03-06 20:00:00', '2027-03-06 21:00:00'], undefined, undefined]
    ]);
    assert.equal(events[0].shift_, undefined, 'in the calendar\'s zone, no times to move');
  });

  test('a series in another zone than the calendar\'s keeps its clock there, moved to the calendar\'s', async () => {
    const { events_: [series] } = await read(feed('X-WR-TIMEZONE:Europe/Berlin',
      ...vevent('ny', 'DTSTART;TZID=America/New_York:20270301T090000', 'RRULE:FREQ=WEEKLY', 'SUMMARY:Call')), 'UTC');
    assert.equal(series.date, '2027-03-01 09:00:00');
    // New York changes its clocks on 14 March, Berlin on 28 March.
    const moved = ['2027-03-08T09:00:00', '2027-03-15T09:00:00', '2027-03-29T09:00:00'].map((time) => wallText(series.shift_(wall(time))));
    assert.deepEqual(moved, ['2027-03-08T15:00:00', '2027-03-15T14:00:00', '2027-03-29T15:00:00']);
  });
});

test('the first round holds the events that may show in the window, the second the others', async () => {
  const rounds = [];
  await readFeed(feed(
    ...vevent('far', 'DTSTART:20271201T100000Z', 'SUMMARY:Far'),
    ...vevent('near', 'DTSTART;TZID=Europe/Berlin:20270315T100000', 'SUMMARY:Near'),
    ...vevent('series', 'DTSTART:20200101T100000Z', 'RRULE:FREQ=YEARLY', 'SUMMARY:Series'),
    ...vevent('series', 'RECURRENCE-ID:20211201T100000Z', 'DTSTART:20211202T100000Z', 'SUMMARY:Moved'),
    ...vevent('dates', 'DTSTART;VALUE=DATE:20200101', 'RDATE;VALUE=DATE:20270310', 'SUMMARY:Dates'),
    ...vevent('early', 'DTSTART;VALUE=DATE:20270101', 'SUMMARY:Early')),
  'UTC', (events) => rounds.push(events.map((event) => event.name)), { from: '20270201', to: '20270430' });
  assert.deepEqual(rounds, [['Near', 'Series', 'Moved', 'Dates', 'Dates'], ['Far', 'Early']]);
});
