// iCalendar feeds (the widget's `icsUrl`) in Chromium: feeds in the shapes Google, Outlook and
// Apple write (tests/data/feeds), the events shown checked day by day against libical's own
// expansion of the same file (tests/widget/libical-feed.cpp) for visitors in three time zones;
// descriptions, places, colours and links; and feeds that are broken, cut short or huge.
// The pages are the published widget's files with an initialisation of the test's own.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { browser, openPage, publish, readCalendar, scratchFile, server, setUp, sourceDir } from './helper.mjs';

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

// The page of `url` on `date`, once the feed was read: its events shown, or its console line.
async function openFeed(url, date, { timezoneId, waitFor = 'events' } = {}) {
  const page = await openPage(browser, url, { timezoneId });
  await page.evaluate((d) => $('#KaloCalendar1').kaloCalendar('selectDate', d), date);
  if (waitFor === 'events') {
    await page.waitForFunction(() => document.querySelector('#KaloCalendar1 .has-events'));
  } else {
    await page.waitForFunction((line) => window.kaloConsole && window.kaloConsole.includes(line), waitFor);
  }
  return page;
}

// The console's error lines, in the page, so that a test can wait for one.
const recordConsole = () => {
  window.kaloConsole = [];
  const error = console.error;
  console.error = (...args) => {
    window.kaloConsole.push(args.join(' '));
    error.apply(console, args);
  };
};

async function openFeedRecorded(url, date, options = {}) {
  const page = await openPage(browser, url, { timezoneId: options.timezoneId, init: recordConsole });
  await page.evaluate((d) => $('#KaloCalendar1').kaloCalendar('selectDate', d), date);
  await page.waitForFunction((line) => window.kaloConsole.length || (line === 'events' &&
    document.querySelector('#KaloCalendar1 .has-events')), options.waitFor || 'events');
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
