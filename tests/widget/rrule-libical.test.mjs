// The widget's expansion of recurrence rules (widget/src/rrule.js) beside libical's, for rules
// made by a seeded generator (every frequency, INTERVAL, COUNT or UNTIL, BYDAY with and without
// places, BYMONTHDAY with negatives, BYMONTH, BYSETPOS, WKST) over the same windows. libical runs
// in tests/widget/libical-expand.cpp, which the build puts in its bin folder.
//
// The rules keep clear of what the libical of Debian 12 (3.0.16) gets wrong, as libical's own
// later test data shows (the facts in rrule.test.mjs hold for the widget there): it never
// matches a negative BYMONTHDAY in rules of a day or less, and searches second by second for it
// without end; it orders BYDAY by WKST only when WKST comes after BYDAY in the rule (so WKST is
// written last); it refuses BYSETPOS beyond the number of month days or placed weekdays, and
// placed weekdays beside BYMONTHDAY in yearly rules; and it counts a day named twice by a
// positive and a negative BYMONTHDAY twice for BYSETPOS. The start is one of the rule's own
// occurrences, as RFC 5545 asks, so that libical's searches stay short.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import { civilDate, dayNumber, daysInMonth, weekday } from '../../widget/src/dates.js';
import { expandRule, parseRule } from '../../widget/src/rrule.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const binaryDir = process.env.KALO_BINARY_DIR || path.resolve(here, '../../build');
const program = path.join(binaryDir, 'bin/libical-expand');
const CASES = 400;

const WEEKDAYS = ['SU', 'MO', 'TU', 'WE', 'TH', 'FR', 'SA'];
// Days a window runs from the start, by frequency.
const SPAN = { SECONDLY: 1, MINUTELY: 2, HOURLY: 10, DAILY: 200, WEEKLY: 500, MONTHLY: 2000, YEARLY: 6000 };
const FREQUENCIES = ['SECONDLY', 'MINUTELY', 'HOURLY', 'DAILY', 'DAILY', 'WEEKLY', 'WEEKLY',
  'MONTHLY', 'MONTHLY', 'MONTHLY', 'YEARLY', 'YEARLY'];

const pad = (n, width = 2) => String(n).padStart(width, '0');
const dateText = (day) => {
  const date = civilDate(day);
  return pad(date.year_, 4) + pad(date.month_ + 1) + pad(date.day_);
};

// The cases: { rule, day, seconds (null: all day), last }, the same on every run.
function generate() {
  let seed = 20270105;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const pick = (list) => list[Math.floor(random() * list.length)];
  const between = (low, high) => low + Math.floor(random() * (high - low + 1));
  // Up to `most` different values of `list`, `first` among them.
  const some = (list, most, first) => {
    const chosen = new Set([first]);
    for (const count = between(1, most); chosen.size < count;) {
      chosen.add(pick(list));
    }
    return [...chosen];
  };
  const cases = [];
  while (cases.length < CASES) {
    const freq = pick(FREQUENCIES);
    const subDaily = ['SECONDLY', 'MINUTELY', 'HOURLY'].includes(freq);
    const day = dayNumber(between(1995, 2030), between(0, 11), between(1, 31 - between(0, 3)));
    const date = civilDate(day);
    const length = daysInMonth(date.year_, date.month_);
    const seconds = !subDaily && random() < 0.2 ? null : between(0, 22) * 3600 + between(0, 3) * 900;
    const parts = ['FREQ=' + freq];
    if (random() < 0.5) {
      parts.push('INTERVAL=' + between(2, 4));
    }
    const end = random();
    if (subDaily || end < 0.35) {
      parts.push('COUNT=' + between(1, subDaily ? 30 : 40));
    } else if (end < 0.7) {
      parts.push('UNTIL=' + dateText(day + between(0, SPAN[freq])) + (seconds === null ? '' : 'T235959'));
    }
    const wide = freq === 'MONTHLY' || freq === 'YEARLY';
    let days = false; // whether a part names days
    let setSize = Infinity; // how many days they name at most, for BYSETPOS
    let places = false;
    if (random() < 0.55) {
      days = true;
      if (wide && random() < 0.6) {
        places = true;
        const place = random() < 0.5 ? Math.floor((date.day_ - 1) / 7) + 1 : -(Math.floor((length - date.day_) / 7) + 1);
        const list = some(WEEKDAYS.map((d) => pick([1, 2, 3, 4, -1, -2]) + d), 3, place + WEEKDAYS[weekday(day)]);
        setSize = list.length;
        parts.push('BYDAY=' + list.join(','));
      } else {
        parts.push('BYDAY=' + some(WEEKDAYS, 4, WEEKDAYS[weekday(day)]).join(','));
      }
    }
    let mixedSigns = false;
    if (freq !== 'WEEKLY' && !(places && freq === 'YEARLY') && random() < 0.35) {
      days = true;
      const negative = wide && random() < 0.5;
      const list = some([1, 2, 5, 10, 15, 20, 28, 29, 30, 31].concat(wide ? [-1, -2, -5, -10, -31] : []), 3,
        negative ? date.day_ - length - 1 : date.day_);
      mixedSigns = list.some((d) => d < 0) && list.some((d) => d > 0);
      setSize = Math.min(setSize, list.length);
      parts.push('BYMONTHDAY=' + list.join(','));
    }
    if (random() < 0.3 || (freq === 'YEARLY' && random() < 0.5)) {
      parts.push('BYMONTH=' + some([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], 4, date.month_ + 1).join(','));
    }
    if (wide && days && !mixedSigns && !(places && setSize < Infinity && parts.some((p) => p.startsWith('BYMONTHDAY'))) &&
        random() < 0.3) {
      const positions = [1, 2, 3, -1, -2, -3].filter((p) => Math.abs(p) <= setSize);
      parts.push('BYSETPOS=' + some(positions, 2, pick(positions)).join(','));
    }
    if (random() < 0.3) {
      parts.push('WKST=' + pick(WEEKDAYS));
    }
    cases.push({ rule: parts.join(';'), day, seconds, last: day + SPAN[freq] });
  }
  return cases;
}

const startText = (c) => dateText(c.day) +
  (c.seconds === null ? '' : 'T' + pad(Math.floor(c.seconds / 3600)) + pad(Math.floor(c.seconds / 60) % 60) + '00');

function ours(c) {
  const rule = parseRule(c.rule, c.day, c.seconds);
  if (!rule) {
    return 'refused';
  }
  return expandRule(rule, c.day, c.last, 5000).times_.map((time) => {
    const text = new Date(time * 1000).toISOString().replace(/[-:]|\.000Z/g, '');
    return c.seconds === null ? text.slice(0, 8) : text;
  }).join(',');
}

test(`${CASES} generated rules expand as libical expands them`, () => {
  const cases = generate();
  const input = cases.map((c) => [c.rule, startText(c), dateText(c.day), dateText(c.last)].join('\t') + '\n').join('');
  const run = spawnSync(program, { input, encoding: 'utf8', timeout: 120000, maxBuffer: 64 << 20 });
  assert.equal(run.error, undefined, `${program} ran`);
  assert.equal(run.status, 0, run.stderr);
  const theirs = run.stdout.split('\n');
  const differing = cases.map((c, i) => ({ rule: c.rule, start: startText(c), ours: ours(c), libical: theirs[i] }))
    .filter((c) => c.ours !== c.libical);
  assert.deepEqual(differing, []);
  // The cases cover what they set out to, with occurrences to compare.
  const rules = cases.map((c) => c.rule).join('\n');
  for (const part of ['FREQ=SECONDLY', 'FREQ=MINUTELY', 'FREQ=HOURLY', 'FREQ=DAILY', 'FREQ=WEEKLY', 'FREQ=MONTHLY',
    'FREQ=YEARLY', 'INTERVAL=', 'COUNT=', 'UNTIL=', 'BYSETPOS=', 'WKST=', 'BYMONTH=']) {
    assert.ok(rules.includes(part), part);
  }
  assert.match(rules, /BYDAY=[^;\n]*-?\d[A-Z]{2}/, 'placed weekdays');
  assert.match(rules, /BYMONTHDAY=[^;\n]*-\d/, 'negative month days');
  assert.ok(theirs.slice(0, CASES).filter((line) => line.includes(',')).length > CASES / 2, 'most give several occurrences');
});
