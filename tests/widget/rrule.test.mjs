// The expansion of recurrence rules (widget/src/rrule.js), without a browser: the examples of
// RFC 5545 and the facts of libical's test data, windows far from the start, rules that never end
// or never match, and the rules the widget does not expand.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { describe, test } from 'node:test';
import { dayNumber } from '../../widget/src/dates.js';
import { expandRule, parseRule } from '../../widget/src/rrule.js';

const DAY = 86400;

// YYYYMMDD or YYYYMMDDTHHMMSS (a trailing Z read as wall-clock time): { day, seconds }.
function moment(text) {
  const m = /^(\d{4})(\d\d)(\d\d)(?:T(\d\d)(\d\d)(\d\d)Z?)?$/.exec(text);
  assert.ok(m, text);
  return { day: dayNumber(+m[1], m[2] - 1, +m[3]), seconds: m[4] === undefined ? null : m[4] * 3600 + m[5] * 60 + +m[6] };
}

// A time as the tables write it.
function timeText(time, allDay) {
  const text = new Date(time * 1000).toISOString().replace(/[-:]|\.000Z/g, '');
  return allDay ? text.slice(0, 8) : text;
}

// The rule's occurrences from its start to day `last`, written as the tables write them.
function occurrences(rule, start, last, limit = 100000) {
  const { day, seconds } = moment(start);
  const parsed = parseRule(rule, day, seconds);
  assert.ok(parsed, `${rule} is read`);
  return expandRule(parsed, day, last, limit).times_.map((time) => timeText(time, seconds === null));
}

function readTable(name, columns) {
  const text = fs.readFileSync(new URL(`../data/${name}`, import.meta.url), 'utf8');
  const [header, ...rows] = text.split('\n').filter((line) => line && !line.startsWith('#'));
  assert.deepEqual(header.split('\t'), columns);
  return rows.map((row) => Object.fromEntries(row.split('\t').map((value, i) => [columns[i], value])));
}

describe('the examples of RFC 5545, section 3.8.5.3', () => {
  const rows = readTable('recurrence-rfc5545.tsv', ['title', 'rule', 'start', 'occurrences', 'complete']);

  test('are a table of the RFC\'s rules', () => {
    assert.equal(rows.length, 42);
  });

  for (const { title, rule, start, occurrences: listed, complete } of rows) {
    test(`${title}: ${rule}`, () => {
      const expected = listed.split(',');
      const last = moment(expected[expected.length - 1]).day;
      // A complete list is all there is, also years later; a rule that goes on gives the list
      // up to its last occurrence.
      assert.deepEqual(occurrences(rule, start, complete === 'yes' ? last + 20 * 366 : last), expected);
    });
  }
});

describe('the facts of libical\'s test data', () => {
  const rows = readTable('recurrence-libical.tsv', ['source', 'rule', 'start', 'occurrences', 'note']);

  test('hold but for the rows noted', () => {
    const compared = rows.filter((row) => !row.note);
    assert.deepEqual([rows.length, compared.length], [152, 138]);
  });

  for (const { source, rule, start, occurrences: listed, note } of rows) {
    const { day, seconds } = moment(start);
    if (note.startsWith('refused')) {
      test(`${source}: ${rule} is refused (${note.slice(9)})`, () => {
        assert.equal(parseRule(rule, day, seconds), null);
      });
    } else if (!note) {
      test(`${source}: ${rule} from ${start}`, () => {
        const expected = listed.split(',').map((time) => time.replace(/Z$/, ''));
        const last = moment(expected[expected.length - 1]).day;
        assert.deepEqual(occurrences(rule, start, last + 1500), expected);
      });
    }
  }
});

describe('a window', () => {
  // Rules of every frequency and most parts, without COUNT (which counts from the start).
  const rules = [
    ['FREQ=SECONDLY;INTERVAL=7', '20270103T101010'],
    ['FREQ=MINUTELY;INTERVAL=13;BYHOUR=9,17', '20270103T090500'],
    ['FREQ=HOURLY;INTERVAL=5;BYMINUTE=0,30;BYDAY=MO,FR', '20270104T081500'],
    ['FREQ=DAILY;INTERVAL=3;BYMONTHDAY=1,-1,15', '20270101T120000'],
    ['FREQ=DAILY;BYMONTH=2;BYMONTHDAY=29', '20240229'],
    ['FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,SU;WKST=SU', '20270105T100000'],
    ['FREQ=WEEKLY;INTERVAL=3;BYHOUR=8,20', '20270106T080000'],
    ['FREQ=MONTHLY;INTERVAL=5;BYMONTHDAY=31', '20270131'],
    ['FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1,1', '20270101T090000'],
    ['FREQ=MONTHLY;INTERVAL=2;BYDAY=-1FR,2TU;BYMONTH=1,3,5,7', '20270112T180000'],
    ['FREQ=YEARLY;BYWEEKNO=1,53;BYDAY=TH', '20270107'],
    ['FREQ=YEARLY;INTERVAL=4;BYMONTH=2;BYMONTHDAY=29', '20240229T070000'],
    ['FREQ=YEARLY;BYYEARDAY=-1,100', '20271231']
  ];

  for (const [rule, start] of rules) {
    test(`far from the start gives the same as the expansion from the start: ${rule}`, () => {
      const { day, seconds } = moment(start);
      const parsed = parseRule(rule, day, seconds);
      const spans = { SECONDLY: [[1, 1], [2, 3]], MINUTELY: [[40, 41], [400, 402]] }[parsed.freq_] ||
        [[400, 431], [3000, 3060], [20000, 20031]];
      for (const [from, to] of spans) {
        const whole = expandRule(parsed, day, day + to, 1e7);
        assert.ok(!whole.capped_, 'the whole expansion is not cut off');
        const inWindow = whole.times_.filter((time) => time >= (day + from) * DAY);
        assert.deepEqual(expandRule(parsed, day + from, day + to, 1e7).times_, inWindow, `days ${from} to ${to}`);
      }
    });
  }
});

describe('a hostile rule in a shown month', () => {
  // [rule, start, month shown, occurrences, cut off, at most steps]: a rule without end or with
  // a huge COUNT, every second or minute, from long ago, or one that never or seldom matches,
  // ends with at most the month's limit of occurrences and a bounded number of periods looked at.
  // A COUNT counts from the start, so a rule of seconds or minutes with one stops at the steps'
  // limit and says so; one of days reaches 2030 from 1970.
  const cases = [
    ['FREQ=SECONDLY', '20270101T000000', '2027-03', 1000, true, 1001],
    ['FREQ=SECONDLY;INTERVAL=3600', '19700101T000000', '2030-06', 720, false, 721],
    ['FREQ=SECONDLY;COUNT=1000000000', '20270101T000000', '2027-03', 0, true, 200001],
    ['FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=31', '20270101T000000', '2027-02', 0, false, 29],
    ['FREQ=MINUTELY', '19700101T000000', '2030-06', 1000, true, 1001],
    ['FREQ=MINUTELY;COUNT=1000000000', '19700101T000000', '2030-06', 0, true, 200001],
    ['FREQ=HOURLY;BYHOUR=3;BYMINUTE=0', '19700101T030000', '2030-06', 30, false, 721],
    ['FREQ=DAILY;COUNT=1000000000', '19700101T090000', '2030-06', 30, false, 22097],
    ['FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30', '20270101', '2027-02', 0, false, 29],
    ['FREQ=DAILY;UNTIL=19000101', '20270101', '2027-01', 0, false, 1],
    ['FREQ=DAILY;INTERVAL=1000000000', '20270101', '2027-01', 1, false, 2],
    ['FREQ=WEEKLY;BYDAY=MO,TH', '19700101T090000', '2030-06', 8, false, 6],
    ['FREQ=WEEKLY;UNTIL=19691231T235959', '19700101T090000', '1970-01', 0, false, 1],
    ['FREQ=MONTHLY;BYDAY=6MO', '20270101', '2027-01', 0, false, 2],
    ['FREQ=MONTHLY;BYMONTHDAY=31;BYMONTH=4,6,9,11', '19700101', '2030-04', 0, false, 2],
    ['FREQ=MONTHLY;BYDAY=MO;BYSETPOS=6', '19700101', '2030-06', 0, false, 2],
    ['FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30', '19700101', '2030-02', 0, false, 2],
    ['FREQ=YEARLY;COUNT=1000000000;BYMONTH=2;BYMONTHDAY=30', '19700101', '2030-02', 0, false, 62],
    ['FREQ=YEARLY;BYMONTHDAY=-1;BYMONTH=2', '19700101', '2030-02', 1, false, 2],
    // 2027 has 52 weeks, 2026 (from Thursday) 53: its Monday of week 53 is 28 December.
    ['FREQ=YEARLY;BYWEEKNO=53;BYDAY=MO', '19700101', '2027-12', 0, false, 3],
    ['FREQ=YEARLY;BYWEEKNO=53;BYDAY=MO', '19700101', '2026-12', 1, false, 3],
    ['FREQ=YEARLY;BYWEEKNO=-53;BYDAY=TH', '19700101', '2028-01', 0, false, 3]
  ];
  const LIMIT = 1000;

  for (const [text, start, shown, count, capped, steps] of cases) {
    test(`${text} from ${start}, shown in ${shown}`, () => {
      const { day, seconds } = moment(start);
      const [year, monthNumber] = shown.split('-').map(Number);
      const first = dayNumber(year, monthNumber - 1, 1);
      const last = dayNumber(year, monthNumber, 1) - 1;
      const out = expandRule(parseRule(text, day, seconds), first, last, LIMIT);
      assert.deepEqual([out.times_.length, out.capped_], [count, capped]);
      assert.ok(out.steps_ <= steps, `${out.steps_} steps`);
      assert.ok(out.times_.every((time, i) => time >= first * DAY && time < (last + 1) * DAY &&
        (i === 0 || time > out.times_[i - 1])), 'in the month, in order');
    });
  }
});

describe('the first occurrence\'s parts', () => {
  test('give an all-day event dates, whatever the rule says of hours', () => {
    assert.deepEqual(occurrences('FREQ=DAILY;BYHOUR=9,17;COUNT=3', '20270301', dayNumber(2027, 3, 1)),
      ['20270301', '20270302', '20270303']);
  });

  test('give a date of UNTIL the whole day, at any time of the event', () => {
    assert.deepEqual(occurrences('FREQ=DAILY;UNTIL=20270303', '20270301T233000', dayNumber(2027, 3, 1)),
      ['20270301T233000', '20270302T233000', '20270303T233000']);
  });

  test('leave the order of the parts free: WKST before BYDAY reads as after it', () => {
    const last = dayNumber(2027, 5, 1);
    assert.deepEqual(occurrences('FREQ=WEEKLY;INTERVAL=2;WKST=SA;BYDAY=WE,TH,MO', '20270512', last),
      occurrences('FREQ=WEEKLY;INTERVAL=2;BYDAY=WE,TH,MO;WKST=SA', '20270512', last));
  });

  test('but not the start: a start the rule does not give is not among its occurrences', () => {
    assert.deepEqual(occurrences('FREQ=WEEKLY;BYDAY=TU;COUNT=2', '20270104T100000', dayNumber(2027, 1, 1)),
      ['20270105T100000', '20270112T100000']);
  });
});

describe('rules the widget does not expand', () => {
  // [rule, why]
  const cases = [
    ['', 'no rule'],
    ['garbage', 'no FREQ'],
    ['FREQ=FORTNIGHTLY', 'no frequency of RFC 5545'],
    ['FREQ=DAILY;BYDAY=XX', 'no weekday'],
    ['FREQ=MONTHLY;BYMONTHDAY=32', 'a month day out of range'],
    ['FREQ=WEEKLY;BYDAY=1MO', 'a place of a weekday in a week'],
    ['FREQ=WEEKLY;BYMONTHDAY=1', 'month days in a week'],
    ['FREQ=MONTHLY;BYYEARDAY=1', 'year days in a month'],
    ['FREQ=DAILY;BYWEEKNO=1', 'week numbers but in a year'],
    ['RSCALE=HEBREW;FREQ=YEARLY', 'another calendar scale'],
    ['RSCALE=GREGORIAN;FREQ=MONTHLY;SKIP=FORWARD', 'SKIP']
  ];
  for (const [rule, why] of cases) {
    test(`${JSON.stringify(rule)}: ${why}`, () => {
      assert.equal(parseRule(rule, dayNumber(2027, 0, 1), 0), null);
    });
  }

  test('nor what is no text', () => {
    assert.equal(parseRule(undefined, 0, null), null);
    assert.equal(parseRule(['FREQ=DAILY'], 0, null), null);
  });

  test('but it reads the RRULE: prefix, lower case and RSCALE=GREGORIAN', () => {
    for (const rule of ['RRULE:FREQ=DAILY;COUNT=2', 'freq=daily;count=2', 'RSCALE=GREGORIAN;FREQ=DAILY;COUNT=2']) {
      assert.deepEqual(occurrences(rule, '20270101', dayNumber(2027, 0, 31)), ['20270101', '20270102'], rule);
    }
  });
});
