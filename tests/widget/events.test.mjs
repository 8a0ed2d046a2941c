// How the widget takes events in (widget/src/events.js): their dates, links, names and order, and
// the time line of the list, without a browser.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { describe, test } from 'node:test';
import vm from 'node:vm';
import { cleanEvent, eventText, formatWhen, isSafeLink, sortDay } from '../../widget/src/events.js';
import { LANGUAGES, languageOf } from '../../widget/src/languages.js';
import { translations } from '../../widget/src/translations.js';

// YYYY-MM-DD of a day number, worked out apart from the widget's own dates.
const dayText = (number) => new Date(number * 864e5).toISOString().slice(0, 10);

// The rows of tests/data/event-dates.tsv: { line, script, start, end }.
function readEventDates() {
  const text = fs.readFileSync(new URL('../data/event-dates.tsv', import.meta.url), 'utf8');
  const [header, ...rows] = text.split('\n').filter((line) => line && !line.startsWith('#'));
  const columns = header.split('\t');
  assert.deepEqual(columns, ['line', 'script', 'start', 'end']);
  return rows.map((row) => {
    const fields = row.split('\t');
    assert.equal(fields.length, columns.length, row);
    return Object.fromEntries(columns.map((name, i) => [name, fields[i]]));
  });
}

describe('the dates a page gets from the calendar\'s event lines', () => {
  const rows = readEventDates();

  test('come in a table of real cases, shown and left out', () => {
    assert.ok(rows.length >= 15, `${rows.length} rows`);
    assert.ok(rows.some((row) => row.start === '-') && rows.some((row) => row.end !== ''));
  });

  for (const { line, script, start, end } of rows) {
    test(`${line} -> ${script}`, () => {
      // The value is JavaScript, as the page's script writes it: read it as JavaScript.
      const date = vm.runInNewContext(`(${script})`);
      assert.ok(typeof date === 'string' || (Array.isArray(date) && date.length === 2), script);
      const event = cleanEvent({ id: 1, name: line.split('|')[0], date }, 0);
      if (start === '-') {
        assert.equal(event, null);
        return;
      }
      const when = (day, time) => dayText(day) + (time ? ' ' + time : '');
      assert.equal(when(event.start_, event.startTime_), start);
      assert.equal(event.end_ === event.start_ && event.endTime_ === null ? '' : when(event.end_, event.endTime_), end);
    });
  }
});

describe('an event', () => {
  test('without an object or a start date is left out', () => {
    for (const source of [null, undefined, '2027-01-05', 20270105, {}, { date: null }, { date: [] },
      { date: [null, '2027-01-06'] }, { date: new Date(2027, 0, 5) }, [{ date: '2027-01-05' }]]) {
      assert.equal(cleanEvent(source, 0), null, JSON.stringify(source));
    }
  });

  test('with a start only, or an array of one date, lasts its day', () => {
    for (const date of ['2027-01-05 10:00', ['2027-01-05 10:00'], ['2027-01-05 10:00', undefined]]) {
      const event = cleanEvent({ date }, 3);
      assert.equal(dayText(event.start_), '2027-01-05');
      assert.deepEqual([event.end_, event.startSeconds_, event.endSeconds_, event.seq_],
        [event.start_, 36000, null, 3]);
    }
  });

  test('keeps its seconds for the calendar file and its order', () => {
    const event = cleanEvent({ date: ['2027-01-05 08:15:30', '2027-01-05 09:45:59'] }, 0);
    assert.deepEqual([event.startSeconds_, event.endSeconds_, event.startTime_, event.endTime_],
      [29730, 35159, '08:15', '09:45']);
  });

  test('writes its name and colour as text', () => {
    const cases = [['Meeting', 'Meeting'], [42, '42'], [0, '0'], [undefined, ''], [null, ''], [true, ''],
      [{ toString: () => '<b>x</b>' }, ''], [['a'], '']];
    for (const [value, text] of cases) {
      assert.equal(eventText(value), text, String(value));
      const event = cleanEvent({ date: '2027-01-05', name: value, color: value }, 0);
      assert.deepEqual([event.name_, event.color_], [text, text]);
    }
  });
});

describe('links', () => {
  // [url, whether the page may follow it]
  const cases = [
    [undefined, true], [null, true], ['', true], [7, true],
    ['https://example.com/a', true], ['HTTP://example.com/', true], ['mailto:a@example.com', true],
    ['tel:+4930123', true], ['page.html', true], ['/events?day=2027-01-05', true], ['//example.com/', true],
    ['#top', true], ['page.html?at=10:30', true],
    ['javascript:alert(1)', false], ['JavaScript:alert(1)', false], ['  javascript:alert(1)', false],
    ['\x01\x1fjavascript:alert(1)', false], ['java\tscript:alert(1)', false], ['java\nscr\ript:alert(1)', false],
    ['data:text/html,<script>alert(1)</script>', false], ['vbscript:msgbox(1)', false], ['file:///etc/passwd', false],
    ['ftp://example.com/', false], [{ toString: () => 'javascript:alert(1)' }, false], [['https://example.com/'], false],
    [true, false]
  ];

  test('of schemes that could run script are not followed', () => {
    for (const [url, safe] of cases) {
      assert.equal(isSafeLink(url), safe, JSON.stringify(url));
    }
  });

  test('that could run script are emptied in a copy; the page\'s own object stays as it was', () => {
    const source = { id: 9, name: 'Trap', date: '2027-01-05', url: 'javascript:alert(1)', color: undefined };
    const event = cleanEvent(source, 0);
    assert.notEqual(event.source_, source);
    // A copy as jQuery's $.extend makes it: undefined values left out.
    assert.deepEqual(event.source_, { id: 9, name: 'Trap', date: '2027-01-05', url: '' });
    assert.equal(source.url, 'javascript:alert(1)');
    const safe = { date: '2027-01-05', url: 'https://example.com/' };
    assert.equal(cleanEvent(safe, 0).source_, safe);
  });
});

describe('a day\'s list', () => {
  test('runs from earlier days first, then all-day events, then by start time, else as given', () => {
    const day = (text) => cleanEvent({ date: text }, 0).start_;
    const events = [
      ['late', '2027-01-05 18:00'], ['all day', '2027-01-05'], ['early', '2027-01-05 08:00'],
      ['from yesterday', ['2027-01-04 20:00', '2027-01-05 02:00']], ['also early', '2027-01-05 08:00'],
      ['another all day', ['2027-01-05', '2027-01-05']], ['midnight', '2027-01-05 00:00'],
      ['from last week', ['2026-12-29', '2027-01-06']]
    ].map(([name, date], seq) => cleanEvent({ name, date }, seq));
    assert.deepEqual(sortDay(events, day('2027-01-05')).map((e) => e.name_),
      ['from yesterday', 'from last week', 'all day', 'another all day', 'midnight', 'early', 'also early', 'late']);
  });
});

describe('the time line of an entry', () => {
  // [language, date, line]
  const cases = [
    ['en', '2027-01-05', 'All day'],
    ['en', '2027-01-05 10:00', '10:00'],
    ['en', ['2027-01-05 10:00', '2027-01-05 12:30'], '10:00 – 12:30'],
    ['en', ['2027-01-05', '2027-01-05 17:00'], 'All day'],
    ['en', ['2027-05-01', '2027-05-04'], 'May 1 – May 4'],
    ['en', ['2027-05-01 09:00', '2027-05-03 17:00'], 'May 1 09:00 – May 3 17:00'],
    ['en', ['2026-12-31 22:00', '2027-01-01 02:00'], 'Dec 31 2026 22:00 – Jan 1 2027 02:00'],
    ['de', '2027-01-05', 'Ganztägig'],
    ['de', ['2027-05-01', '2027-05-04'], '1. Mai – 4. Mai'],
    ['fr', ['2027-05-01', '2027-05-04 18:00'], '1 mai – 4 mai 18:00'],
    ['ru', ['2027-05-01', '2027-05-04'], '1 мая – 4 мая'],
    ['ja', ['2026-12-31', '2027-01-01'], '2026年12月31日 – 2027年1月1日']
  ];

  for (const [language, date, line] of cases) {
    test(`of ${JSON.stringify(date)} in ${language} is '${line}'`, () => {
      const { texts_, dates_ } = languageOf(language, Object.assign({}, LANGUAGES, translations()));
      assert.equal(formatWhen(texts_, dates_, cleanEvent({ date }, 0)), line);
    });
  }
});
