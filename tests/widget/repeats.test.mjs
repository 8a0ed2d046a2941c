// A calendar's series and their occurrences (widget/src/repeats.js), without a browser: the days
// and times of a month's occurrences, the first occurrence, excluded dates, occurrences running
// into a month, the cut-off note, the months kept, and the lines of a series' iCalendar file.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { dayNumber } from '../../widget/src/dates.js';
import { cleanEvent } from '../../widget/src/events.js';
import { LANGUAGES, languageOf } from '../../widget/src/languages.js';
import { MONTH_LIMIT, Repeats } from '../../widget/src/repeats.js';

const dayText = (number) => new Date(number * 864e5).toISOString().slice(0, 10);

// A calendar's series of the event objects, as the calendar takes them in.
function repeatsOf(...sources) {
  const repeats = new Repeats(languageOf('en', LANGUAGES));
  sources.forEach((source, i) => repeats.add_(cleanEvent(source, i)));
  return repeats;
}

// The occurrences of a month, by day: { 'YYYY-MM-DD': ['name start-end', ...] }.
function month(repeats, year, monthIndex) {
  const out = {};
  const first = dayNumber(year, monthIndex, 1);
  for (let day = first; day < dayNumber(year, monthIndex + 1, 1); day++) {
    const list = repeats.on_(day);
    if (list.length) {
      out[dayText(day)] = list.map((o) => `${o.name_} ${dayText(o.start_)}${o.startTime_ ? ' ' + o.startTime_ : ''}` +
        (o.end_ !== o.start_ || o.endTime_ ? `–${dayText(o.end_)}${o.endTime_ ? ' ' + o.endTime_ : ''}` : ''));
    }
  }
  return out;
}

describe('a month\'s occurrences', () => {
  test('follow the rule from the first one, with its times and length', () => {
    const repeats = repeatsOf({ name: 'Yoga', date: ['2027-02-08 18:00', '2027-02-08 19:00'], rrule: 'FREQ=WEEKLY;INTERVAL=2' });
    assert.deepEqual(month(repeats, 2027, 1), {
      '2027-02-08': ['Yoga 2027-02-08 18:00–2027-02-08 19:00'],
      '2027-02-22': ['Yoga 2027-02-22 18:00–2027-02-22 19:00']
    });
    assert.deepEqual(month(repeats, 2027, 0), {}, 'none before the first');
  });

  test('count the first occurrence even where the rule does not give it', () => {
    const repeats = repeatsOf({ name: 'Kick-off', date: '2027-03-01', rrule: 'FREQ=WEEKLY;BYDAY=WE;COUNT=2' });
    assert.deepEqual(Object.keys(month(repeats, 2027, 2)), ['2027-03-01', '2027-03-03', '2027-03-10']);
  });

  test('leave out the excluded dates, written as a list or as one text, the first one too', () => {
    for (const exdate of [['2027-03-01', '2027-03-03'], '2027-03-01,2027-03-03', [' 2027-03-01', 'not a date', 7, '2027-03-03']]) {
      const repeats = repeatsOf({ name: 'Run', date: '2027-03-01 07:00', rrule: 'FREQ=DAILY;COUNT=4', exdate });
      assert.deepEqual(Object.keys(month(repeats, 2027, 2)), ['2027-03-02', '2027-03-04'], JSON.stringify(exdate));
    }
  });

  test('of several days show on each, also from the month before and into the next', () => {
    const repeats = repeatsOf({ name: 'Fair', date: ['2027-01-30', '2027-02-02'], rrule: 'FREQ=MONTHLY' });
    assert.deepEqual(month(repeats, 2027, 1), {
      '2027-02-01': ['Fair 2027-01-30–2027-02-02'],
      '2027-02-02': ['Fair 2027-01-30–2027-02-02']
    });
    // February has no 30th: the next is in March, and runs into April.
    assert.deepEqual(Object.keys(month(repeats, 2027, 2)), ['2027-03-30', '2027-03-31']);
    assert.deepEqual(Object.keys(month(repeats, 2027, 3)), ['2027-04-01', '2027-04-02', '2027-04-30']);
  });

  test('of a rule of hours have times of their own, ends after midnight included', () => {
    const repeats = repeatsOf({ name: 'Watch', date: ['2027-05-01 22:00', '2027-05-02 00:30'], rrule: 'FREQ=HOURLY;INTERVAL=2;COUNT=3' });
    assert.deepEqual(month(repeats, 2027, 4), {
      '2027-05-01': ['Watch 2027-05-01 22:00–2027-05-02 00:30'],
      '2027-05-02': ['Watch 2027-05-01 22:00–2027-05-02 00:30', 'Watch 2027-05-02 00:00–2027-05-02 02:30',
        'Watch 2027-05-02 02:00–2027-05-02 04:30']
    });
  });

  test('of a rule that cannot be expanded are the first one alone', () => {
    const repeats = repeatsOf({ name: 'Odd', date: '2027-05-04', rrule: 'FREQ=WEEKLY;BYMONTHDAY=4' },
      { name: 'Not text', date: '2027-05-05', rrule: { freq: 'DAILY' } });
    assert.deepEqual(Object.keys(month(repeats, 2027, 4)), ['2027-05-04', '2027-05-05']);
    const series = repeats.on_(dayNumber(2027, 4, 4))[0].series_;
    assert.deepEqual([series.words_, series.file_.rules_], ['', []]);
  });
});

describe('a series with more occurrences in a month than shown', () => {
  test('shows the first of them and notes it on every day of that month', () => {
    const repeats = repeatsOf({ name: 'Tick', date: '2027-06-01 00:00', rrule: 'FREQ=MINUTELY' },
      { name: 'Daily', date: '2027-06-01', rrule: 'FREQ=DAILY' });
    let shown = 0;
    for (let day = dayNumber(2027, 5, 1); day <= dayNumber(2027, 5, 30); day++) {
      shown += repeats.on_(day).filter((o) => o.name_ === 'Tick').length;
      assert.equal(repeats.note_(day), 'Only the first 1,000 repeats of “Tick” in this month are shown.');
    }
    assert.equal(shown, MONTH_LIMIT);
    assert.equal(repeats.note_(dayNumber(2027, 4, 31)), '', 'none before its first occurrence');
  });
});

describe('the months', () => {
  test('are worked out once each, the last shown kept, and anew when a series comes', () => {
    const repeats = repeatsOf({ name: 'Weekly', date: '2027-01-04', rrule: 'FREQ=WEEKLY' });
    const june = dayNumber(2027, 5, 7);
    const first = repeats.on_(june);
    assert.equal(repeats.on_(june), first, 'the same list again');
    for (let m = 0; m < 40; m++) {
      repeats.on_(dayNumber(2028, m, 1));
    }
    assert.notEqual(repeats.on_(june), first, 'a month shown long ago is worked out again');
    assert.deepEqual(repeats.on_(june).map((o) => o.start_), first.map((o) => o.start_));
    repeats.add_(cleanEvent({ name: 'Also', date: '2027-06-07', rrule: 'FREQ=YEARLY' }, 1));
    assert.deepEqual(repeats.on_(june).map((o) => o.name_), ['Weekly', 'Also']);
  });
});

describe('an occurrence', () => {
  const repeats = repeatsOf({ id: 7, name: 'Class', date: ['2027-01-05 18:00', '2027-01-05 19:30'], url: 'https://example.com/',
    rrule: 'freq=weekly;byday=TU,TH;until=20270331', exdate: ['2027-02-16', '2027-02-17'] },
  { name: 'Holiday', date: ['2027-01-04', '2027-01-05'], rrule: 'FREQ=MONTHLY;INTERVAL=2;UNTIL=20270704T120000Z', exdate: '2027-03-04' });
  const occurrence = repeats.on_(dayNumber(2027, 1, 18))[0];

  test('reads as its series\' event, with the rule\'s words', () => {
    assert.deepEqual([occurrence.name_, occurrence.source_.id, occurrence.start_, occurrence.startTime_, occurrence.endTime_],
      ['Class', 7, dayNumber(2027, 1, 18), '18:00', '19:30']);
    assert.equal(occurrence.series_.words_, 'Every week on Tuesday and Thursday, until March 31, 2027');
  });

  test('names its series\' file for "add to calendar": the first occurrence, RRULE with UNTIL and EXDATE as the start writes them', () => {
    const file = occurrence.series_.file_;
    assert.deepEqual([file.name_, file.start_, file.startSeconds_], ['Class', dayNumber(2027, 0, 5), 18 * 3600]);
    assert.deepEqual(file.rules_, ['RRULE:FREQ=WEEKLY;BYDAY=TU,TH;UNTIL=20270331T235959', 'EXDATE:20270216T180000']);
    const holiday = repeats.on_(dayNumber(2027, 0, 4))[0].series_.file_;
    assert.deepEqual(holiday.rules_, ['RRULE:FREQ=MONTHLY;INTERVAL=2;UNTIL=20270704', 'EXDATE;VALUE=DATE:20270304']);
  });
});
