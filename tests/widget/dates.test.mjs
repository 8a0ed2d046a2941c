// The widget's day numbers and date texts (widget/src/dates.js), without a browser.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  civilDate, dayNumber, daysInMonth, localDay, parseDateText, sameDayIn, weekday
} from '../../widget/src/dates.js';

// Days since 1970-01-01 and the weekday (0 Sunday) of some civil dates, worked out apart from
// the widget; month is 1 to 12 here.
const DAYS = [
  [1970, 1, 1, 0, 4],
  [1969, 12, 31, -1, 3],
  [2000, 2, 29, 11016, 2],
  [2026, 12, 31, 20818, 4],
  [2027, 1, 5, 20823, 2],
  [2027, 3, 1, 20878, 1],
  [2028, 1, 1, 21184, 6],
  [50, 3, 1, -701206, 2], // a year below 100, which Date.UTC alone takes for 1950
  [1, 1, 1, -719162, 1],
  [9999, 12, 31, 2932896, 5]
];

describe('day numbers', () => {
  test('count days from 1970-01-01 and give the civil date and weekday back', () => {
    for (const [year, month, day, number, dayOfWeek] of DAYS) {
      const name = `${year}-${month}-${day}`;
      assert.equal(dayNumber(year, month - 1, day), number, name);
      assert.deepEqual(civilDate(number), { year_: year, month_: month - 1, day_: day }, name);
      assert.equal(weekday(number), dayOfWeek, name);
    }
  });

  test('run days and months past their end on into the next, as Date does', () => {
    assert.equal(dayNumber(2027, 12, 1), dayNumber(2028, 0, 1));
    assert.equal(dayNumber(2027, 1, 29), dayNumber(2027, 2, 1));
    assert.equal(dayNumber(2027, 0, 0), dayNumber(2026, 11, 31));
    assert.equal(dayNumber(2027, -1, 1), dayNumber(2026, 11, 1));
  });

  test('count as Date.UTC does, also years below 100 and months and days past their ends', () => {
    for (const year of [-401, -1, 0, 4, 99, 100, 1600, 1900, 2000, 2027, 2100, 9999]) {
      for (let month = -25; month <= 25; month += 2) {
        for (const day of [-31, 0, 1, 28, 29, 30, 31, 60]) {
          const utc = new Date(0);
          utc.setUTCFullYear(year, month, day);
          assert.equal(dayNumber(year, month, day), utc.getTime() / 864e5, `${year} ${month} ${day}`);
        }
      }
    }
  });

  test('go back and forth over four centuries either side of 1970, a day a week apart', () => {
    for (let number = -146097; number <= 146097; number += 13) {
      const date = civilDate(number);
      assert.equal(dayNumber(date.year_, date.month_, date.day_), number);
      assert.equal(weekday(number), new Date(number * 864e5).getUTCDay());
    }
  });

  test('know the length of each month, leap years by the Gregorian rule', () => {
    const cases = [
      [2027, 0, 31], [2027, 1, 28], [2028, 1, 29], [1900, 1, 28], [2000, 1, 29], [2100, 1, 28],
      [2027, 3, 30], [2027, 11, 31]
    ];
    for (const [year, month, length] of cases) {
      assert.equal(daysInMonth(year, month), length, `${year}-${month + 1}`);
    }
  });
});

describe('the same day in another month', () => {
  const cases = [
    // [from, months, to]
    ['2027-01-15', 1, '2027-02-15'],
    ['2027-01-31', 1, '2027-02-28'],
    ['2028-01-31', 1, '2028-02-29'],
    ['2028-02-29', 12, '2029-02-28'],
    ['2028-02-29', -48, '2024-02-29'],
    ['2027-03-31', -1, '2027-02-28'],
    ['2027-05-31', 1, '2027-06-30'],
    ['2027-12-15', 1, '2028-01-15'],
    ['2027-01-15', -1, '2026-12-15'],
    ['2027-05-31', -12, '2026-05-31'],
    ['2027-05-31', 0, '2027-05-31']
  ];
  const day = (text) => parseDateText(text).day_;

  for (const [from, months, to] of cases) {
    test(`${from} and ${months} months is ${to}`, () => {
      assert.equal(sameDayIn(day(from), months), day(to));
    });
  }
});

describe('date texts', () => {
  const day = (year, month, date) => dayNumber(year, month - 1, date);
  const jan5 = day(2027, 1, 5);
  // [text, day, seconds, time]; a day of null: no date at all.
  const cases = [
    ['2027-01-05', jan5, null, null],
    ['2027-1-5', jan5, null, null],
    ['  2027-01-05  ', jan5, null, null],
    ['2027-01-05 10:30', jan5, 37800, '10:30'],
    ['2027-01-05T10:30', jan5, 37800, '10:30'],
    ['2027-01-05 10:30:15', jan5, 37815, '10:30'],
    ['2027-01-05 7:05', jan5, 25500, '07:05'],
    ['2027-01-05 00:00', jan5, 0, '00:00'],
    ['2027-01-05 23:59:59', jan5, 86399, '23:59'],
    ['2028-02-29', day(2028, 2, 29), null, null],
    ['0050-03-01', day(50, 3, 1), null, null],
    // a time that is no time leaves the date without one
    ['2027-01-05 24:00', jan5, null, null],
    ['2027-01-05 10:60', jan5, null, null],
    ['2027-01-05 10:00:60', jan5, null, null],
    ['2027-01-05 10:5', jan5, null, null],
    ['2027-01-05 123:00', jan5, null, null],
    ['2027-01-05 noon', jan5, null, null],
    ['2027-01-05 10:00 am', jan5, null, null],
    // no date
    ['2027-13-01', null],
    ['2027-00-10', null],
    ['2027-01-00', null],
    ['2027-01-32', null],
    ['2027-02-29', null],
    ['2100-02-29', null],
    ['2027-04-31', null],
    ['27-01-05', null],
    ['02027-01-05', null],
    ['2027-001-05', null],
    ['2027/01/05', null],
    ['05.01.2027', null],
    ['2027-01-05x', null],
    [' 10:00', null],
    ['', null]
  ];

  for (const [text, number, seconds, time] of cases) {
    test(`'${text}'`, () => {
      assert.deepEqual(parseDateText(text),
        number === null ? null : { day_: number, seconds_: seconds, time_: time });
    });
  }

  test('that are not texts are no dates', () => {
    for (const value of [undefined, null, 20270105, new Date(2027, 0, 5), ['2027-01-05'], { toString: () => '2027-01-05' }]) {
      assert.equal(parseDateText(value), null, String(value));
    }
  });
});

describe('the local day of a Date', () => {
  // The widget's today and selectDate(Date) take the day the visitor's clock shows, in zones far
  // ahead of and behind UTC and on the days the clocks change.
  // Each zone with its offset in January, as getTimezoneOffset gives it, to show it is in force.
  const zones = { UTC: 0, 'Pacific/Kiritimati': -840, 'Pacific/Pago_Pago': 660, 'Europe/Berlin': -60,
    'America/New_York': 300 };
  const times = [[2027, 0, 5, 0, 0], [2027, 0, 5, 23, 59], [2027, 2, 28, 2, 30], [2027, 2, 14, 2, 30],
    [2027, 9, 31, 23, 30], [2027, 10, 7, 1, 30]];

  test('is the calendar day of its local time in every zone', (t) => {
    const saved = process.env.TZ;
    t.after(() => {
      if (saved === undefined) {
        delete process.env.TZ;
      } else {
        process.env.TZ = saved;
      }
    });
    for (const [zone, offset] of Object.entries(zones)) {
      process.env.TZ = zone;
      assert.equal(new Date(2027, 0, 5).getTimezoneOffset(), offset, zone);
      for (const [year, month, date, hours, minutes] of times) {
        const local = new Date(year, month, date, hours, minutes);
        assert.equal(localDay(local), dayNumber(year, month, date), `${zone} ${local}`);
      }
    }
  });
});
