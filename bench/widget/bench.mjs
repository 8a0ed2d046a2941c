// Browser benchmark of the kalo-calendar widget beside FullCalendar (month grid view), the way a
// visitor meets them: the first month in a fresh page with 1,000, 10,000 and 50,000 events (the
// headline), the same at 50,000 with the CPU slowed four times, and switches into months that
// hold events; the minified, gzip-compressed sizes of the files a page loads; then a day of
// 10,000 events, 1,000 repeating events beside 10,000 single ones, and a 5 MB iCalendar feed's
// first month and month switches.
//
//   node bench/widget/bench.mjs [BUILD_DIR]      (after the build; BUILD_DIR defaults to build)
//
// A time is the synchronous work of the call plus the layout it causes, so both calendars are
// measured to the same point: the month laid out. First months are taken in rounds, each round a
// fresh page per side, the sides in turns (the one first that was second the round before); a
// ratio is the median of the rounds' ratios, printed with the lowest and the highest.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const build = path.resolve(process.argv[2] || path.join(source, 'build'));
const modules = path.join(source, 'node_modules');
const ours = {
  js: path.join(build, 'widget/kalo-calendar.min.js'),
  css: path.join(build, 'widget/kalo-calendar.min.css'),
  recurrence: path.join(build, 'widget/kalo-calendar-recurrence.min.js'),
  languages: path.join(build, 'widget/kalo-calendar-languages.min.js'),
  add: path.join(build, 'widget/kalo-calendar-add.min.js')
};
const fullCalendarBundle = path.join(modules, 'fullcalendar/index.global.min.js');
const sizes = [1000, 10000, 50000];
const ROUNDS = 7;
const SWITCHES = 10;
const FRAME = 1000 / 60;
const SLOW_CPU = 4;

const gzipSize = (level, ...files) =>
  files.reduce((sum, f) => sum + zlib.gzipSync(fs.readFileSync(f), { level }).length, 0);

// FullCalendar as a page that shows only the month grid would ship it: core and day grid alone.
function fullCalendarMonthOnly() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kalo-bench-'));
  const entry = path.join(dir, 'entry.js');
  fs.writeFileSync(entry, "export { Calendar } from '@fullcalendar/core';\nexport { default as dayGrid } from '@fullcalendar/daygrid';\n");
  const out = path.join(dir, 'fc-daygrid.min.js');
  execFileSync(path.join(modules, '.bin/esbuild'), [entry, '--bundle', '--minify', '--format=iife',
    '--global-name=FC', '--log-level=warning', `--outfile=${out}`], { cwd: source, env: { ...process.env, NODE_PATH: modules } });
  return out;
}

// The same events for both: a year of days around this month, a tenth of them over two to
// four days, most with a time, in a few colours.
function makeEvents(count) {
  const now = new Date();
  const first = new Date(now.getFullYear(), now.getMonth() - 6, 1);
  const colours = ['#3788d8', '#e67e22', '#27ae60', '#8e44ad', '#c0392b'];
  const pad = (n) => String(n).padStart(2, '0');
  const text = (d) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
  let seed = 12345;
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  const events = [];
  for (let i = 0; i < count; i++) {
    const start = new Date(first.getFullYear(), first.getMonth(), first.getDate() + Math.floor(random() * 365));
    const hour = 7 + Math.floor(random() * 12);
    const time = random() < 0.8 ? ` ${pad(hour)}:${random() < 0.5 ? '00' : '30'}` : '';
    const event = { id: i + 1, name: `Event ${i + 1}`, color: colours[i % colours.length], type: 'event' };
    if (random() < 0.1) {
      const end = new Date(start.getFullYear(), start.getMonth(), start.getDate() + 1 + Math.floor(random() * 3));
      event.date = [text(start) + time, text(end) + time];
    } else {
      event.date = text(start) + time;
    }
    events.push(event);
  }
  return events;
}

// FullCalendar's own event form: ISO start and an exclusive end for ranges.
function fullCalendarEvents(events) {
  return events.map((e) => {
    const [start, end] = Array.isArray(e.date) ? e.date : [e.date];
    const iso = (t) => t.replace(' ', 'T');
    const out = { id: String(e.id), title: e.name, start: iso(start), color: e.color };
    if (end) {
      out.end = iso(end);
    }
    return out;
  });
}

const monthOnly = fullCalendarMonthOnly();
const launch = () => chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []
});
const browser = await launch();
const conditions = `Chromium ${browser.version()}, FullCalendar ${JSON.parse(fs.readFileSync(path.join(modules, 'fullcalendar/package.json'))).version} ` +
  `(day grid month, dayMaxEvents), ${os.cpus().length} CPUs`;
const load = () => `load average ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}`;

// A fresh page (a context of its own) with jQuery and one calendar's files (ours with the
// recurrence file when asked), its events put in `window.events` (FullCalendar's in its own
// form), the CPU slowed `slow` times.
async function freshPage(which, events, { slow = 1, recurrence = false } = {}) {
  const context = await browser.newContext({ viewport: { width: 1200, height: 900 } });
  const page = await context.newPage();
  await page.setContent('<!DOCTYPE html><html><head><meta charset="utf-8"></head><body><div id="host" style="width: 1100px"></div></body></html>');
  await page.addScriptTag({ path: path.join(modules, 'jquery/dist/jquery.min.js') });
  if (which === 'ours') {
    await page.addStyleTag({ path: ours.css });
    await page.addScriptTag({ path: ours.js });
    if (recurrence) {
      await page.addScriptTag({ path: ours.recurrence });
    }
  } else {
    await page.addScriptTag({ path: monthOnly });
  }
  await page.evaluate((list) => { window.events = list; }, which === 'ours' ? events : fullCalendarEvents(events));
  if (slow > 1) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: slow });
  }
  page.close = () => context.close();
  return page;
}

// The first month of a calendar in a fresh page, in milliseconds; the page stays open for
// `then` (month switches) when given.
async function firstMonth(which, events, options = {}, then) {
  const page = await freshPage(which, events, options);
  try {
    const time = await page.evaluate((which) => {
      const el = document.getElementById('host');
      const t0 = performance.now();
      if (which === 'ours') {
        $(el).kaloCalendar({ calendarEvents: window.events });
      } else {
        window.calendar = new FC.Calendar(el, { plugins: [FC.dayGrid], initialView: 'dayGridMonth', events: window.events, dayMaxEvents: true });
        window.calendar.render();
      }
      void document.body.offsetHeight;
      const t = performance.now() - t0;
      if (which !== 'ours' && !el.querySelector('.fc-daygrid-day')) {
        throw new Error('FullCalendar did not render synchronously');
      }
      return t;
    }, which);
    return then ? { time, then: await then(page) } : { time };
  } finally {
    await page.close();
  }
}

// Month switches from this month into the next and back, all months that hold events, each
// some time after the last as a visitor's: the times in milliseconds.
async function monthSwitches(page, which) {
  const times = [];
  for (let i = 0; i < SWITCHES; i++) {
    await page.waitForTimeout(100);
    times.push(await page.evaluate(({ which, forward }) => {
      const el = document.getElementById('host');
      const before = which === 'ours' ? el.querySelector('.calendar-title-text').textContent
        : el.querySelector('.fc-toolbar-title').textContent;
      const t0 = performance.now();
      if (which === 'ours') {
        el.querySelector(`button[data-action="${forward ? 'next' : 'previous'}-month"]`).click();
      } else if (forward) {
        window.calendar.next();
      } else {
        window.calendar.prev();
      }
      void document.body.offsetHeight;
      const t = performance.now() - t0;
      const after = which === 'ours' ? el.querySelector('.calendar-title-text').textContent
        : el.querySelector('.fc-toolbar-title').textContent;
      if (after === before) {
        throw new Error(`${which} did not switch month synchronously`);
      }
      return t;
    }, { which, forward: i < SWITCHES / 2 }));
  }
  return times;
}

const middle = (list) => list.slice().sort((a, b) => a - b)[Math.floor(list.length / 2)];
const range = (list, digits = 2) => `${Math.min(...list).toFixed(digits)} to ${Math.max(...list).toFixed(digits)}`;
const ms = (t) => `${t.toFixed(2).padStart(8)} ms`;

// Both sides in rounds of fresh pages: the medians of each side's times and of the rounds' ratios
// (FullCalendar's time over ours). A side that fails (runs out of memory, crashes its page) is
// reported in its row.
async function rounds(count, options = {}) {
  const events = makeEvents(count);
  const times = { ours: [], fullCalendar: [] };
  const ratios = [];
  const sides = options.oursOnly ? ['ours'] : ['ours', 'fullCalendar'];
  for (let round = 0; round < ROUNDS; round++) {
    const got = {};
    for (const which of round % 2 ? sides.slice().reverse() : sides) {
      got[which] = (await firstMonth(which, events, options)).time;
      times[which].push(got[which]);
    }
    if (!options.oursOnly) {
      ratios.push(got.fullCalendar / got.ours);
    }
  }
  return { times, ratios };
}

console.log(`${conditions}; ${ROUNDS} rounds, a fresh page a side and round; ${load()}`);
console.log('\nfirst month in a fresh page (goal: FullCalendar at least 20 times slower at 10,000 and 50,000)');
console.log('events        ours     FullCalendar   FullCalendar / ours (median of rounds, lowest to highest)');
for (const count of sizes) {
  try {
    const { times, ratios } = await rounds(count);
    console.log(`${String(count).padStart(6)} ${ms(middle(times.ours))} ${ms(middle(times.fullCalendar))}   ` +
      `${middle(ratios).toFixed(1).padStart(6)} (${range(ratios, 1)})`);
  } catch (error) {
    console.log(`${String(count).padStart(6)}   failed: ${String(error.message || error).split('\n')[0]}`);
  }
}
{
  const { times } = await rounds(50000, { slow: SLOW_CPU, oursOnly: true });
  console.log(`\nfirst month of 50,000 events with the CPU slowed ${SLOW_CPU} times (CDP Emulation.setCPUThrottlingRate): ` +
    `median ${middle(times.ours).toFixed(1)} ms (${range(times.ours, 1)}), goal at most 1,000 ms`);
}

// Switches into months that hold events: about 830 each of 10,000 events over a year.
{
  const events = makeEvents(10000);
  console.log(`\nswitch into a month of about ${Math.round(10000 / 12)} events (10,000 over a year), ${SWITCHES} switches a page, 100 ms apart; ${load()}`);
  for (const [which, slow] of [['ours', 1], ['fullCalendar', 1], ['ours', SLOW_CPU]]) {
    const { then: times } = await firstMonth(which, events, { slow }, (page) => monthSwitches(page, which));
    console.log(`  ${which === 'ours' ? 'ours        ' : 'FullCalendar'} CPU ${slow === 1 ? 'as it is  ' : `slowed ${slow}x`}: median ${ms(middle(times))}, ` +
      `highest ${ms(Math.max(...times))}; median / one 60 Hz frame (16.67 ms) ${(middle(times) / FRAME).toFixed(3)}`);
  }
}

// Choosing a day that holds 10,000 events, against one 60 Hz frame: the list draws the entries
// in view and the count, and room for the others.
async function chooseCrowdedDay() {
  const page = await freshPage('ours', []);
  try {
    return await page.evaluate((runs) => {
      const events = Array.from({ length: 10000 }, (_, i) =>
        ({ id: i + 1, name: `Event ${i + 1}`, date: `2030-01-15 ${String(8 + (i % 12)).padStart(2, '0')}:00` }));
      const el = document.getElementById('host');
      $(el).kaloCalendar({ calendarEvents: events });
      const times = [];
      for (let run = 0; run < runs; run++) {
        $(el).kaloCalendar('selectDate', '2030-01-14');
        const cell = el.querySelector('td[aria-label*=", 10,000 "]');
        const t0 = performance.now();
        cell.click();
        void document.body.offsetHeight;
        times.push(performance.now() - t0);
      }
      return times.sort((a, b) => a - b)[Math.floor(runs / 2)];
    }, 15);
  } finally {
    await page.close();
  }
}
const crowded = await chooseCrowdedDay();
console.log(`\nchoose a day of 10,000 events: ours ${crowded.toFixed(2)} ms, ratio to one 60 Hz frame (16.67 ms) ${(crowded / (1000 / 60)).toFixed(3)}`);

// ---- Repeating events ----
// 1,000 series beside the 10,000 events: daily, weekly and monthly, without end, starting in
// the year around this month like the events.
const SERIES = 1000;
const SERIES_ROUNDS = 9;
function makeSeries(count) {
  const now = new Date();
  const pad = (n) => String(n).padStart(2, '0');
  const rules = ['FREQ=DAILY', 'FREQ=WEEKLY', 'FREQ=MONTHLY'];
  return Array.from({ length: count }, (_, i) => {
    const start = new Date(now.getFullYear(), now.getMonth() - 6, 1 + ((i * 37) % 365));
    return {
      id: `series-${i + 1}`, name: `Series ${i + 1}`, color: '#8e44ad', rrule: rules[i % rules.length],
      date: `${start.getFullYear()}-${pad(start.getMonth() + 1)}-${pad(start.getDate())} ${pad(7 + (i % 12))}:00`
    };
  });
}

// Month switches to months not shown before, by the month and by the year ahead, in a page of
// `events`: the times of each kind. A visitor's switches come some time apart, in which the page
// is idle (the recurrence file then works out the months the buttons and keys reach next); with
// `pause` false they come one right after the other.
async function switches(events, recurrence, pause) {
  const page = await freshPage('ours', events, { recurrence });
  try {
    await page.evaluate(() => $('#host').kaloCalendar({ calendarEvents: window.events }));
    const times = { month: [], year: [] };
    for (const [kind, action] of [['month', 'next-month'], ['year', 'next-year']]) {
      for (let i = 0; i < 12; i++) {
        if (pause) {
          await page.waitForTimeout(250);
        }
        times[kind].push(await page.evaluate((a) => {
          const button = document.querySelector(`#host button[data-action="${a}"]`);
          const t0 = performance.now();
          button.click();
          void document.body.offsetHeight;
          return performance.now() - t0;
        }, action));
      }
    }
    return times;
  } finally {
    await page.close();
  }
}

// Choosing a day of 1,000 occurrences (1,000 daily series), against one frame.
async function chooseSeriesDay() {
  const page = await freshPage('ours', [], { recurrence: true });
  try {
    return await page.evaluate((count) => {
      const series = Array.from({ length: count }, (_, i) => ({
        id: i + 1, name: `Daily ${i + 1}`, date: `2030-01-01 ${String(6 + (i % 14)).padStart(2, '0')}:00`, rrule: 'FREQ=DAILY'
      }));
      const el = document.getElementById('host');
      $(el).kaloCalendar({ calendarEvents: series });
      $(el).kaloCalendar('selectDate', '2030-01-14');
      const times = [];
      for (let day = 15; day < 30; day++) {
        const cell = Array.from(el.querySelectorAll('td[data-day]')).find((td) => td.textContent.startsWith(String(day)));
        const t0 = performance.now();
        cell.click();
        void document.body.offsetHeight;
        times.push(performance.now() - t0);
        if (!cell.getAttribute('aria-label').endsWith(`, ${count.toLocaleString()} events`)) {
          throw new Error('the day does not hold every occurrence');
        }
      }
      return times;
    }, SERIES);
  } finally {
    await page.close();
  }
}

{
  const single = makeEvents(10000);
  const withSeries = single.concat(makeSeries(SERIES));
  // Fresh pages, the two sides in turns, the one first that was second the round before.
  const ratios = [];
  const times = { plain: [], series: [] };
  for (let round = 0; round < SERIES_ROUNDS; round++) {
    const sides = round % 2 ? ['series', 'plain'] : ['plain', 'series'];
    const got = {};
    for (const side of sides) {
      const series = side === 'series';
      got[side] = (await firstMonth('ours', series ? withSeries : single, { recurrence: series })).time;
      times[side].push(got[side]);
    }
    ratios.push(got.series / got.plain);
  }
  const paused = await switches(withSeries, true, true);
  const unpaused = await switches(withSeries, true, false);
  const plain = await switches(single, false, true);
  const day = await chooseSeriesDay();
  console.log(`
repeating events: ${SERIES.toLocaleString('en')} series (daily, weekly, monthly, without end) beside ` +
    `10,000 events; ${SERIES_ROUNDS} rounds, a fresh page a side and round, the sides in turns`);
  console.log(`  first month: with the series ${middle(times.series).toFixed(2)} ms, without ${middle(times.plain).toFixed(2)} ms; ` +
    `ratio (median of the rounds' ratios) ${middle(ratios).toFixed(3)} (${range(ratios)}), goal at most 2`);
  for (const [kind, words] of [['month', 'a new month'], ['year', 'a new month a year ahead']]) {
    console.log(`  switch to ${words}, 250 ms after the last: median ${middle(paused[kind]).toFixed(2)} ms, ` +
      `highest ${Math.max(...paused[kind]).toFixed(2)} ms; ratio to one 60 Hz frame ${(middle(paused[kind]) / FRAME).toFixed(3)} ` +
      `(without the series ${middle(plain[kind]).toFixed(2)} ms; right after the last ${middle(unpaused[kind]).toFixed(2)} ms)`);
  }
  console.log(`  choose a day of ${SERIES.toLocaleString('en')} occurrences: median ${middle(day).toFixed(2)} ms; ` +
    `ratio to one 60 Hz frame ${(middle(day) / FRAME).toFixed(3)}`);
}
await browser.close();

// ---- An iCalendar feed ----
// A 5 MB feed as Google writes one (X-WR-TIMEZONE, TZIDs, UTC times, descriptions and places):
// 8,000 VEVENTs, 300 of them series (weekly, daily and monthly, some with EXDATE), the others in
// the year around this month. The page (the widget's files and the feed, served from loopback)
// is the published one's: the recurrence file in its header, `icsUrl` to the feed.
const FEED_EVENTS = 8000;
const FEED_SERIES = 300;
function makeFeed() {
  const now = new Date();
  const pad = (n) => String(n).padStart(2, '0');
  const stamp = (d, h, m) => `${d.getFullYear()}${pad(d.getMonth() + 1)}${pad(d.getDate())}T${pad(h)}${pad(m)}00`;
  const lines = ['BEGIN:VCALENDAR', 'PRODID:-//Google Inc//Google Calendar 70.9054//EN', 'VERSION:2.0',
    'CALSCALE:GREGORIAN', 'METHOD:PUBLISH', 'X-WR-CALNAME:Bench', 'X-WR-TIMEZONE:Europe/Berlin',
    'BEGIN:VTIMEZONE', 'TZID:Europe/Berlin', 'BEGIN:DAYLIGHT', 'TZOFFSETFROM:+0100', 'TZOFFSETTO:+0200',
    'DTSTART:19700329T020000', 'RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU', 'END:DAYLIGHT', 'BEGIN:STANDARD',
    'TZOFFSETFROM:+0200', 'TZOFFSETTO:+0100', 'DTSTART:19701025T030000', 'RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU',
    'END:STANDARD', 'END:VTIMEZONE'];
  const description = 'DESCRIPTION:' + 'Agenda\\, notes and the address of the room\\; see the link.\\n'.repeat(7);
  const rules = ['FREQ=WEEKLY;BYDAY=MO,WE', 'FREQ=DAILY;INTERVAL=2', 'FREQ=MONTHLY;BYDAY=1TU', 'FREQ=WEEKLY;INTERVAL=2'];
  for (let i = 0; i < FEED_EVENTS; i++) {
    const day = new Date(now.getFullYear(), now.getMonth() - 6, 1 + ((i * 37) % 365));
    const hour = 7 + (i % 12);
    const start = i % 3 ? `DTSTART;TZID=Europe/Berlin:${stamp(day, hour, 0)}` : `DTSTART:${stamp(day, hour - 1, 30)}Z`;
    const end = i % 3 ? `DTEND;TZID=Europe/Berlin:${stamp(day, hour + 1, 0)}` : `DTEND:${stamp(day, hour, 30)}Z`;
    lines.push('BEGIN:VEVENT', start, end, `DTSTAMP:${stamp(now, 9, 0)}Z`, `UID:bench-${i}@example.org`,
      `SUMMARY:Event ${i + 1}`, description, `LOCATION:Room ${i % 40}\\, Main Building`, 'STATUS:CONFIRMED');
    if (i < FEED_SERIES) {
      lines.push(`RRULE:${rules[i % rules.length]}`);
      if (i % 5 === 0) {
        const skipped = new Date(day.getFullYear(), day.getMonth(), day.getDate() + 14);
        lines.push(`EXDATE;TZID=Europe/Berlin:${stamp(skipped, hour, 0)}`);
      }
    }
    lines.push('END:VEVENT');
  }
  lines.push('END:VCALENDAR');
  return lines.join('\r\n') + '\r\n';
}

// The published page of the feed in a context of its own (a visitor in New York, so that every
// time is moved to the calendar's zone): the time from the calendar's start until its first
// month shows the feed's events and is laid out; then month switches, 250 ms apart, each against
// one frame.
async function feedPage(browser, feed) {
  const context = await browser.newContext({ viewport: { width: 1200, height: 900 }, timezoneId: 'America/New_York' });
  const files = {
    '/jquery.js': [fs.readFileSync(path.join(modules, 'jquery/dist/jquery.min.js')), 'text/javascript'],
    '/kalo-calendar.min.js': [fs.readFileSync(ours.js), 'text/javascript'],
    '/kalo-calendar-recurrence.min.js': [fs.readFileSync(ours.recurrence), 'text/javascript'],
    '/kalo-calendar.min.css': [fs.readFileSync(ours.css), 'text/css'],
    '/feed.ics': [feed, 'text/calendar'],
    '/': ['<!DOCTYPE html><html><head><meta charset="utf-8"><link href="kalo-calendar.min.css" rel="stylesheet">' +
      '<script src="jquery.js"></script><script src="kalo-calendar.min.js"></script>' +
      '<script src="kalo-calendar-recurrence.min.js"></script></head><body><div id="host" style="width:1100px"></div></body></html>',
    'text/html']
  };
  const server = http.createServer((request, response) => {
    const [body, contentType] = files[new URL(request.url, 'http://127.0.0.1').pathname] || ['', 'text/plain'];
    response.writeHead(body ? 200 : 404, { 'content-type': contentType }).end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const page = await context.newPage();
  try {
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    const first = await page.evaluate(() => new Promise((resolve) => {
      const el = document.getElementById('host');
      const t0 = performance.now();
      const observer = new MutationObserver(() => {
        if (el.querySelector('.has-events')) {
          observer.disconnect();
          void document.body.offsetHeight;
          resolve({ ms: performance.now() - t0, days: el.querySelectorAll('.has-events').length });
        }
      });
      observer.observe(el, { childList: true, subtree: true });
      $(el).kaloCalendar({ icsUrl: 'feed.ics' });
    }));
    const times = [];
    for (let i = 0; i < 12; i++) {
      await page.waitForTimeout(250);
      times.push(await page.evaluate((action) => {
        const button = document.querySelector(`#host button[data-action="${action}"]`);
        const t0 = performance.now();
        button.click();
        void document.body.offsetHeight;
        return performance.now() - t0;
      }, i < 6 ? 'next-month' : 'previous-month'));
    }
    return { first, switches: times };
  } finally {
    await context.close();
    await new Promise((resolve) => server.close(resolve));
  }
}

{
  const feed = makeFeed();
  const browser = await launch();
  try {
    const runs = [];
    for (let run = 0; run < 5; run++) {
      runs.push(await feedPage(browser, feed));
    }
    const firsts = runs.map((run) => run.first.ms);
    const all = runs.flatMap((run) => run.switches);
    console.log(`
iCalendar feed: ${(feed.length / 1e6).toFixed(1)} MB, ${FEED_EVENTS.toLocaleString('en')} VEVENTs of which ` +
      `${FEED_SERIES} series, X-WR-TIMEZONE Europe/Berlin, a visitor in New York; Chromium ${browser.version()}, ` +
      `load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} on ${os.cpus().length} CPUs; 5 fresh pages`);
    console.log(`  first month with the feed's events (fetch, read, lay out): median ${middle(firsts).toFixed(1)} ms ` +
      `(${Math.min(...firsts).toFixed(1)} to ${Math.max(...firsts).toFixed(1)}), goal at most 500 ms; ` +
      `${runs[0].first.days} days with events`);
    console.log(`  switch month, 250 ms after the last: median ${middle(all).toFixed(2)} ms, highest ` +
      `${Math.max(...all).toFixed(2)} ms; ratio of the median to one 60 Hz frame ${(middle(all) / FRAME).toFixed(3)}`);
  } finally {
    await browser.close().catch(() => {});
  }
}

// Sizes as a web server sends them (gzip -6) and at gzip's best (-9).
const sized = (level) => {
  const oursSize = gzipSize(level, ours.js, ours.css);
  return `ours ${oursSize} bytes (script ${gzipSize(level, ours.js)}, stylesheet ${gzipSize(level, ours.css)}); ` +
    `FullCalendar's bundle (index.global.min.js) ${gzipSize(level, fullCalendarBundle)}, its core and day grid alone ` +
    `${gzipSize(level, monthOnly)}; the recurrence file ${gzipSize(level, ours.recurrence)} and the languages file ` +
    `${gzipSize(level, ours.languages)} more for pages that need them, the add file ${gzipSize(level, ours.add)} ` +
    'on the first "Add to calendar"';
};
console.log(`\nminified + gzip -6: ${sized(6)}`);
console.log(`minified + gzip -9: ${sized(9)}`);
fs.rmSync(path.dirname(monthOnly), { recursive: true, force: true });
