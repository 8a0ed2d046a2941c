// iCalendar feeds (the widget's `icsUrl`) in Chromium: feeds in the shapes Google, Outlook and
// Apple write (tests/data/feeds), the events shown checked day by day against libical's own
// expansion of the same file (tests/widget/libical-feed.cpp) for visitors in three time zones;
// descriptions, places, colours and links; feeds that are broken, cut short or huge (on pages of
// the published widget's files with an initialisation of the test's own); and the published
// pages of the two iCalendar sources, a local file and an online feed.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { describe, test } from 'node:test';
import { browser, day, openPage, publish, readCalendar, scratchFile, server, setUp, sourceDir, startPhpServer } from './helper.mjs';

const binaryDir = process.env.KALO_BINARY_DIR || path.join(sourceDir, 'build');
const feeds = path.join(sourceDir, 'tests/data/feeds');
const WIDGET_FILES = ['jquery-1.12.4.min.js', 'kalo-calendar.min.js', 'kalo-calendar.min.css',
  'kalo-calendar-recurrence.min.js'];
let widget; // a published site, which holds the widget's files (a series makes it write the second)
let pages = 0;

setUp(() => {
  widget = publish([['m_arrEvents[0]=Series|2027-01-05|10:00|||||FREQ=WEEKLY|']]);
});

// A page of a calendar with `options` beside the files `files` ({ name: text or bytes }); the
// recurrence file in its header or (`included` false) left to the widget to load.
function feedSite(files, options, { included = true } = {}) {
  const dir = path.dirname(scratchFile(`feed-pages/${++pages}/index.html`, ''));
  WIDGET_FILES.forEach((name) => fs.copyFileSync(path.join(widget, name), path.join(dir, name)));
  Object.entries(files).forEach(([name, data]) => fs.writeFileSync(path.join(dir, name), data));
  fs.writeFileSync(path.join(dir, 'index.html'), `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Feed</title>
<link href="kalo-calendar.min.css" rel="stylesheet">
<script src="jquery-1.12.4.min.js"></script>
<script src="kalo-calendar.min.js"></script>
${included ? '<script src="kalo-calendar-recurrence.min.js"></script>' : ''}
</head><body><div id="KaloCalendar1"></div>
<script>$('#KaloCalendar1').kaloCalendar(${JSON.stringify(options)});</script>
</body></html>
`);
  return server.add(dir);
}

// The console's error lines, kept in the page from its start, so that a test can wait for one.
const recordConsole = () => {
  window.kaloConsole = [];
  const error = console.error;
  console.error = (...args) => {
    window.kaloConsole.push(args.join(' '));
    error.apply(console, args);
  };
};

// The page of `url` on `date`, once the feed was read: its events shown, or (`line`) that line on
// the console.
async function openFeed(url, date, { timezoneId, line } = {}) {
  const page = await openPage(browser, url, { timezoneId, init: recordConsole });
  await page.evaluate((d) => $('#KaloCalendar1').kaloCalendar('selectDate', d), date);
  await page.waitForFunction((text) => (text ? window.kaloConsole.includes(text)
    : document.querySelector('#KaloCalendar1 .has-events')), line, { timeout: 120000 });
  return page;
}

// Each day's entries of months `months` ('YYYY-MM'), as the list shows them: [name, time line].
function shownDays(page, months) {
  return page.evaluate((list) => {
    const out = {};
    for (const month of list) {
      const [year, number] = month.split('-').map(Number);
      const days = new Date(Date.UTC(year, number, 0)).getUTCDate();
      for (let d = 1; d <= days; d++) {
        const key = `${month}-${String(d).padStart(2, '0')}`;
        $('#KaloCalendar1').kaloCalendar('selectDate', key);
        const entries = Array.from(document.querySelectorAll('#KaloCalendar1 .event-container'), (node) =>
          [node.querySelector('.event-title').textContent, node.querySelector('.event-time').textContent]);
        if (entries.length) {
          out[key] = entries.sort();
        }
      }
    }
    return out;
  }, months);
}

// What libical makes of the file in `zone`: each day's entries as the list writes them, a time
// line of the start and end (an all-day event "All day"; one of several days is only checked to
// name its ends' times).
function libicalDays(file, zone, months) {
  const first = months[0].replace('-', '') + '01';
  const [year, month] = months[months.length - 1].split('-').map(Number);
  const last = `${year}${String(month).padStart(2, '0')}${new Date(Date.UTC(year, month, 0)).getUTCDate()}`;
  const output = execFileSync(path.join(binaryDir, 'bin/libical-feed'), [file, zone, first, last], { encoding: 'utf8' });
  const read = (text) => ({
    day: Date.UTC(+text.slice(0, 4), +text.slice(4, 6) - 1, +text.slice(6, 8)) / 864e5,
    time: text.length > 8 ? `${text.slice(9, 11)}:${text.slice(11, 13)}` : null
  });
  const dayText = (day) => new Date(day * 864e5).toISOString().slice(0, 10);
  const out = {};
  for (const line of output.trim().split('\n')) {
    const [startText, endText, name] = line.split('\t');
    const start = read(startText);
    const end = read(endText);
    // the last day: the one before a date's end, or before an end at midnight
    const lastDay = start.time === null || (end.time === '00:00' && end.day > start.day) ? end.day - 1 : end.day;
    for (let day = start.day; day <= Math.max(start.day, lastDay); day++) {
      const key = dayText(day);
      if (!months.includes(key.slice(0, 7))) {
        continue;
      }
      let when;
      if (lastDay > start.day) {
        when = [start.time, end.time === '00:00' ? null : end.time].filter(Boolean);
      } else {
        when = start.time === null ? 'All day' : endText === startText ? start.time : `${start.time} – ${end.time}`;
      }
      (out[key] = out[key] || []).push([name, when]);
    }
  }
  return out;
}

// The widget's days beside libical's: every day with the same names and time lines.
function assertSameDays(shown, expected) {
  assert.deepEqual(Object.keys(shown).sort(), Object.keys(expected).sort(), 'the days with events');
  for (const [day, entries] of Object.entries(expected)) {
    const widget = shown[day];
    const sorted = entries.slice().sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
    assert.deepEqual(widget.map((entry) => entry[0]).sort(), sorted.map((entry) => entry[0]).sort(), day);
    for (const [name, when] of sorted) {
      const lines = widget.filter((entry) => entry[0] === name).map((entry) => entry[1]);
      const fits = Array.isArray(when) ? lines.some((line) => line.includes('–') && when.every((t) => line.includes(t)))
        : lines.includes(when);
      assert.ok(fits, `${day} ${name}: ${JSON.stringify(when)} among ${JSON.stringify(lines)}`);
    }
  }
}

const MONTHS = ['2027-03', '2027-04', '2027-05', '2027-06'];
// Each feed, the zone its times are shown in (its X-WR-TIMEZONE, else that of its events, a
// Windows name in Outlook's), and what the test checks of it.
const FEEDS = [
  { file: 'google.ics', zone: 'Europe/Berlin' },
  { file: 'outlook.ics', zone: 'Europe/Berlin' },
  { file: 'apple.ics', zone: 'America/Los_Angeles' }
];
const VISITORS = ['Europe/Berlin', 'America/Los_Angeles', 'Asia/Tokyo'];

describe('feeds as Google, Outlook and Apple write them', () => {
  for (const { file, zone } of FEEDS) {
    const expected = libicalDays(path.join(feeds, file), zone, MONTHS);
    for (const timezoneId of VISITORS) {
      test(`${file} for a visitor in ${timezoneId}: every day as libical expands it in ${zone}`, async () => {
        const url = feedSite({ 'feed.ics': fs.readFileSync(path.join(feeds, file)) }, { icsUrl: 'feed.ics' });
        const page = await openFeed(url, '2027-03-01', { timezoneId });
        assertSameDays(await shownDays(page, MONTHS), expected);
        // The zone is named once when it is not the visitor's.
        const notes = await page.locator('.calendar-events > .event-empty').allTextContents();
        assert.deepEqual(notes, zone === timezoneId ? [] : [`Times in ${zone}`]);
        assert.deepEqual(page.errors, []);
      });
    }
  }
});

// The entries of the chosen day: the lines under each name, and its description.
function entries(page) {
  return page.$$eval('#KaloCalendar1 .event-item', (items) => items.map((item) => ({
    lines: Array.from(item.querySelectorAll('.event-info > p'), (p) => p.textContent).filter(Boolean),
    description: (item.querySelector('summary') || {}).textContent
  })));
}

// How a description shows: its height, and the height of all its text.
const descriptionHeight = (page) => page.locator('#KaloCalendar1 summary').first()
  .evaluate((node) => [node.clientHeight, node.scrollHeight]);

describe('what an event shows', () => {
  test('its place under its time, and its description in three lines that open, whole in print', async () => {
    const url = feedSite({ 'feed.ics': fs.readFileSync(path.join(feeds, 'google.ics')) }, { icsUrl: 'feed.ics' });
    const page = await openFeed(url, '2027-03-02', { timezoneId: 'Europe/Berlin' });
    assert.deepEqual(await entries(page), [{
      lines: ['Training', '19:00 – 20:30', 'Sporthalle, Hauptstraße 5, Berlin', 'Every Tuesday'],
      description: 'Bring shoes, water and a towel.\nHall B, upstairs.\nThe trainer is Jürgen Weiß; the doors open ' +
        'at a quarter to seven, and close at nine sharp.'
    }]);
    await page.setViewportSize({ width: 900, height: 900 }); // a narrow list, where the text takes lines
    const [folded, whole] = await descriptionHeight(page);
    assert.ok(folded < whole, `folded to ${folded} of ${whole} pixels`);
    const lineHeight = await page.locator('#KaloCalendar1 summary').evaluate((node) => parseFloat(getComputedStyle(node).lineHeight));
    assert.equal(Math.round(folded / lineHeight), 3);
    await page.locator('#KaloCalendar1 summary').click();
    assert.equal(await page.locator('#KaloCalendar1 details').evaluate((node) => node.open), true);
    assert.deepEqual(await descriptionHeight(page), [whole, whole]);
    await page.locator('#KaloCalendar1 summary').click();
    await page.emulateMedia({ media: 'print' });
    const [printed, all] = await descriptionHeight(page);
    assert.equal(printed, all, 'the printed list holds the whole description');
    assert.deepEqual(page.errors, []);
  });

  test('a page\'s own events show their place and description too, without the recurrence file', async () => {
    const url = feedSite({}, {
      calendarEvents: [
        { id: 1, name: 'Reading', date: '2027-03-02 19:00', location: 'Library', description: 'Bring <b>a</b> book' },
        { id: 2, name: 'Plain', date: '2027-03-02', description: 42 }
      ]
    }, { included: false });
    const page = await openPage(browser, url);
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2027-03-02'));
    assert.deepEqual(await entries(page), [
      { lines: ['Plain', 'All day'], description: '42' },
      { lines: ['Reading', '19:00', 'Library'], description: 'Bring <b>a</b> book' }
    ]);
    assert.equal(await page.locator('#KaloCalendar1 b').count(), 0, 'texts go in as text');
    assert.equal(await page.evaluate(() => performance.getEntriesByType('resource')
      .some((entry) => entry.name.includes('recurrence'))), false);
    assert.deepEqual(page.errors, []);
  });

  test('its colour, else the accent, and its link, if the widget allows its scheme', async () => {
    const url = feedSite({ 'feed.ics': fs.readFileSync(path.join(feeds, 'apple.ics')) }, { icsUrl: 'feed.ics' },
      { included: false });
    const page = await openFeed(url, '2027-04-01', { timezoneId: 'America/Los_Angeles' });
    const accent = await page.locator('#KaloCalendar1').evaluate((node) => node.style.getPropertyValue('--kc-accent'));
    const marker = (number) => day(page, number).locator('.day-marker').evaluate((node) => getComputedStyle(node).backgroundColor);
    assert.equal(await marker(2), 'rgb(220, 20, 60)', 'Piano: crimson');
    assert.equal(await marker(8), accent, 'Late flight: not a colour');
    await page.evaluate(() => {
      window.chosen = [];
      $('#KaloCalendar1').on('selectEvent', (e, event) => window.chosen.push(event.url));
    });
    for (const [date, name] of [['2027-04-02', 'Piano'], ['2027-04-05', 'School play']]) {
      await page.evaluate((d) => $('#KaloCalendar1').kaloCalendar('selectDate', d), date);
      await page.locator('.event-container', { hasText: name }).click();
    }
    assert.deepEqual(await page.evaluate(() => window.chosen), ['https://example.org/piano', '']);
    // The widget loaded the recurrence file itself, once.
    assert.equal(await page.evaluate(() => performance.getEntriesByType('resource')
      .filter((entry) => entry.name.endsWith('/kalo-calendar-recurrence.min.js')).length), 1);
    assert.deepEqual(page.errors, []);
  });
});

// A feed of the VEVENTs `events` (each a list of lines).
const feedText = (...events) => ['BEGIN:VCALENDAR', 'VERSION:2.0', 'X-WR-TIMEZONE:UTC',
  ...events.flatMap((lines, i) => ['BEGIN:VEVENT', `UID:e${i}`, ...lines, 'END:VEVENT']), 'END:VCALENDAR', ''].join('\r\n');

describe('feeds that are broken, cut short or huge', () => {
  const google = fs.readFileSync(path.join(feeds, 'google.ics'));
  const name = Buffer.from('SUMMARY:Stra\u00dfenfest');
  const cases = [
    {
      what: 'a login page instead of a calendar',
      files: { 'feed.ics': '<!DOCTYPE html><html><body><form><input name="password"></form></body></html>' },
      line: 'ICS FEED ERROR', days: {}
    },
    { what: 'a feed that is not there', files: {}, line: 'ICS FEED ERROR', days: {} },
    {
      what: 'a feed cut short within a VEVENT',
      files: { 'feed.ics': google.subarray(0, google.indexOf('SUMMARY:Vorstand')) },
      line: 'ICS FEED INCOMPLETE',
      // what comes before the cut: the training (which the moved one of the 23rd replaces) and no
      // meeting of the 5th
      days: { 2: ['Training'], 5: [], 9: ['Training'], 23: [], 24: ['Training (Mittwoch)'] }
    },
    {
      what: 'VEVENTs without DTSTART, with a bad rule, with a date that is none, and a fold within a character',
      files: {
        'feed.ics': Buffer.concat([Buffer.from(feedText(['SUMMARY:No start'],
          ['DTSTART:20270303T100000Z', 'RRULE:FREQ=OFTEN;BYDAY=XX', 'SUMMARY:Bad rule'],
          ['DTSTART:2027-03-04', 'SUMMARY:Bad date']).replace(/END:VCALENDAR\r\n$/, '')),
        Buffer.from('BEGIN:VEVENT\r\nUID:fold\r\nDTSTART;VALUE=DATE:20270306\r\n'), name.subarray(0, 12),
        Buffer.from('\r\n '), name.subarray(12), Buffer.from('\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n')])
      },
      line: 'ICS FEED INCOMPLETE',
      days: { 3: ['Bad rule'], 4: [], 6: ['Straßenfest'], 10: [] }
    },
    {
      what: 'rules without end from 1970',
      files: {
        'feed.ics': feedText(['DTSTART:19700101T080000Z', 'RRULE:FREQ=DAILY', 'SUMMARY:Daily'],
          ['DTSTART:19700101T000000Z', 'RRULE:FREQ=SECONDLY;INTERVAL=7', 'SUMMARY:Ticks'],
          ['DTSTART:19700105T090000Z', 'RRULE:FREQ=WEEKLY;COUNT=4000000', 'SUMMARY:Weekly'])
      },
      // the first of March lists the first of its 1,000 ticks, before the others' times
      days: { 1: ['Ticks'], 2: ['Daily'], 8: ['Daily', 'Weekly'], 31: ['Daily'] },
      note: 'Only the first 1,000 repeats of “Ticks” in this month are shown.'
    }
  ];
  for (const { what, files, line, days, note } of cases) {
    test(`${what}: the calendar shows what it can read, with ${line ? 'one line on the console' : 'no line'}`, async () => {
      const url = feedSite(files, { icsUrl: 'feed.ics' });
      const page = await openFeed(url, '2027-03-01', { line });
      const shown = await shownDays(page, ['2027-03']);
      for (const [number, names] of Object.entries(days)) {
        const key = `2027-03-${String(number).padStart(2, '0')}`;
        assert.deepEqual(Array.from(new Set((shown[key] || []).map((entry) => entry[0]))), names, key);
      }
      if (note) {
        assert.equal(await page.locator('.event-list > .event-empty').first().textContent(), note);
      }
      assert.deepEqual(await page.evaluate(() => window.kaloConsole), line ? [line] : []);
      assert.deepEqual(page.errors.filter((error) => !error.startsWith('Failed to load resource')), line ? [line] : []);
    });
  }

  test('100,000 events in 50 MB: every one shown on its day', async () => {
    const description = 'DESCRIPTION:' + 'A long text of the sort feeds carry\\, '.repeat(12);
    const parts = ['BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-WR-TIMEZONE:UTC\r\n'];
    for (let i = 0; i < 100000; i++) {
      const date = new Date(Date.UTC(2027, 0, 1) + (i % 365) * 864e5).toISOString().slice(0, 10).replace(/-/g, '');
      parts.push(`BEGIN:VEVENT\r\nUID:big${i}\r\nDTSTART:${date}T${String(i % 24).padStart(2, '0')}0000Z\r\n` +
        `SUMMARY:Event ${i}\r\n${description}\r\nEND:VEVENT\r\n`);
    }
    parts.push('END:VCALENDAR\r\n');
    const text = parts.join('');
    assert.ok(text.length > 50e6, `${text.length} bytes`);
    const page = await openFeed(feedSite({ 'feed.ics': text }, { icsUrl: 'feed.ics' }), '2027-03-01');
    // 1 March 2027 is the 60th day of the year: events 59, 59 + 365, ...
    const expected = [];
    for (let i = 59; i < 100000; i += 365) {
      expected.push(i);
    }
    const shown = await readCalendar(page);
    assert.equal(shown.counts[1], expected.length);
    // the list draws its first entries, at their times
    assert.deepEqual(shown.events, expected.map((i) => [i % 24, i]).sort((a, b) => a[0] - b[0] || a[1] - b[1])
      .slice(0, shown.events.length).map(([, i]) => `Event ${i}`));
    assert.ok(shown.events.length >= 20);
    assert.deepEqual(page.errors, []);
  });
});

describe('published pages of the iCalendar sources', () => {
  test('a local file (source 7): the page carries icsUrl and the recurrence file, and shows the file as libical does', async () => {
    const file = scratchFile('published/family.ics', fs.readFileSync(path.join(feeds, 'apple.ics')));
    const site = publish([['m_nDataSource=7', `m_strFileName=${file}`]]);
    const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
    assert.match(html, /icsUrl: '/);
    assert.match(html, /kalo-calendar\.min\.js"><\/script>\s*<script[^>]*kalo-calendar-recurrence\.min\.js/);
    const page = await openFeed(server.add(site), '2027-03-01', { timezoneId: 'Europe/Berlin' });
    assertSameDays(await shownDays(page, MONTHS), libicalDays(file, 'America/Los_Angeles', MONTHS));
    assert.deepEqual(await page.locator('.calendar-events > .event-empty').allTextContents(), ['Times in America/Los_Angeles']);
    assert.deepEqual(page.errors, []);
  });

  test('an online feed (source 6): the page\'s PHP serves the feed it fetched, which the calendar shows', async () => {
    const feedServer = http.createServer((request, response) => {
      response.writeHead(200, { 'content-type': 'text/calendar; charset=utf-8' }).end(fs.readFileSync(path.join(feeds, 'outlook.ics')));
    });
    await new Promise((resolve) => feedServer.listen(0, '127.0.0.1', resolve));
    try {
      const site = publish([['m_nDataSource=6', `m_strURL=http://127.0.0.1:${feedServer.address().port}/calendar.ics`]]);
      // The feed's copy goes to a folder of this run's, not to the system's temporary folder.
      const cache = path.dirname(scratchFile('feed-cache/.keep', ''));
      const php = await startPhpServer(site, ['-d', `sys_temp_dir=${cache}`]);
      const page = await openFeed(php.url, '2027-06-01', { timezoneId: 'America/New_York' });
      const shown = await shownDays(page, ['2027-06']);
      assert.deepEqual(shown, { '2027-06-08': [['Teamrunde', '15:00 – 16:00']] });
      assert.deepEqual(page.errors, []);
      await php.close();
    } finally {
      await new Promise((resolve) => feedServer.close(resolve));
    }
  });
});
