// Repeating events on pages published by kalo-host: event lines with a rule (field 8) and
// excluded dates (field 9), which the page shows with the recurrence file it includes; a feed's
// series, for which the widget loads that file itself; and what a series' occurrences give in
// the grid, the list, the print view, the keyboard's months and "add to calendar".
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import ICAL from 'ical.js';
import { browser, openPage, publish, readCalendar, scratchFile, server, setUp, startPhpServer } from './helper.mjs';

setUp();

const RECURRENCE_FILE = 'kalo-calendar-recurrence.min.js';

// A page of the events (event lines), opened on `date`, with the requests it made.
async function openSeries(lines, date, options = {}) {
  const events = scratchFile(`series-${lines.length}-${lines[0].split('|')[0]}.txt`, lines.join('\n') + '\n');
  const page = await openWith(server.add(publish([[`m_arrEvents=@${events}`]])), options);
  await showDay(page, date);
  return page;
}

async function openWith(url, options) {
  return openPage(browser, url, options);
}

// How often the page has loaded the recurrence file.
function recurrenceLoads(page) {
  return page.evaluate((file) => performance.getEntriesByType('resource')
    .filter((entry) => new URL(entry.name).pathname.endsWith('/' + file)).length, RECURRENCE_FILE);
}

function showDay(page, date) {
  return page.evaluate((d) => $('#KaloCalendar1').kaloCalendar('selectDate', d), date);
}

// The days of the shown month that hold events, as numbers.
async function eventDays(page) {
  return Object.keys((await readCalendar(page)).counts).map(Number).sort((a, b) => a - b);
}

// The entries of the chosen day: name, time line and the rule's words.
function entries(page) {
  return page.$$eval('.event-container', (nodes) => nodes.map((node) => [
    node.querySelector('.event-title').textContent,
    node.querySelector('.event-time').textContent,
    (node.querySelector('.event-repeat') || {}).textContent || null
  ]));
}

// The file "add to calendar" downloads for the entry named `name`.
async function download(page, name) {
  const entry = page.locator('.event-item', { hasText: name }).first();
  const [file] = await Promise.all([page.waitForEvent('download'),
    entry.getByRole('button', { name: /^Add to calendar: / }).click()]);
  return fs.readFileSync(await file.path(), 'utf8');
}

describe('a weekly series across the changes of daylight saving time', () => {
  const line = 'Standup|2027-03-02|10:00|2027-03-02|10:30|#3788d8||FREQ=WEEKLY;BYDAY=TU|';
  // The Tuesdays of the months in which New York, Berlin, Sydney and Auckland change their
  // clocks (March, April, September, October, November 2027).
  const tuesdays = {
    '2027-03': [2, 9, 16, 23, 30], '2027-04': [6, 13, 20, 27], '2027-09': [7, 14, 21, 28],
    '2027-10': [5, 12, 19, 26], '2027-11': [2, 9, 16, 23, 30]
  };

  for (const timezoneId of ['America/New_York', 'Europe/Berlin', 'Australia/Sydney', 'Pacific/Auckland']) {
    test(`stays on Tuesdays at 10:00 in ${timezoneId}`, async () => {
      const page = await openSeries([line], '2027-03-02', { timezoneId });
      assert.equal(await page.evaluate(() => Intl.DateTimeFormat().resolvedOptions().timeZone), timezoneId);
      for (const [month, days] of Object.entries(tuesdays)) {
        await showDay(page, `${month}-${String(days[days.length - 1]).padStart(2, '0')}`);
        assert.deepEqual(await eventDays(page), days, month);
        assert.deepEqual(await entries(page), [['Standup', '10:00 – 10:30', 'Every Tuesday']], month);
      }
      assert.deepEqual(page.errors, []);
    });
  }

  test('comes with the recurrence file the page includes, which a page without series does not', async () => {
    const page = await openSeries([line], '2027-03-02');
    assert.equal(await recurrenceLoads(page), 1);
    const site = publish([['m_arrEvents[0]=Once|2027-03-02|10:00']]);
    assert.ok(!fs.readFileSync(path.join(site, 'index.html'), 'utf8').includes(RECURRENCE_FILE));
    assert.equal(await recurrenceLoads(await openWith(server.add(site), {})), 0);
  });
});

describe('a monthly series on the last Friday', () => {
  test('finds the last Friday of every month through a leap year\'s February', async () => {
    const page = await openSeries(['Payday|2027-10-29||||#e67e22||FREQ=MONTHLY;BYDAY=-1FR|'], '2027-10-29');
    const expected = [['2027-10', 29], ['2027-11', 26], ['2027-12', 31], ['2028-01', 28], ['2028-02', 25],
      ['2028-03', 31], ['2028-04', 28]];
    for (const [month, friday] of expected) {
      await showDay(page, `${month}-01`);
      assert.deepEqual(await eventDays(page), [friday], month);
    }
    await showDay(page, '2028-02-25');
    assert.deepEqual(await entries(page), [['Payday', 'All day', 'Every month on the last Friday']]);
    // And not before its first occurrence.
    await showDay(page, '2027-09-01');
    assert.deepEqual(await eventDays(page), []);
    assert.deepEqual(page.errors, []);
  });
});

describe('a series with excluded dates', () => {
  const line = 'Gym|2027-06-01|07:00|2027-06-01|08:00|#27ae60||FREQ=DAILY;COUNT=10|2027-06-03,2027-06-07';

  test('leaves those days out, and so does the file of any of its occurrences', async () => {
    const page = await openSeries([line], '2027-06-08');
    assert.deepEqual(await eventDays(page), [1, 2, 4, 5, 6, 8, 9, 10]);
    assert.deepEqual(await entries(page), [['Gym', '07:00 – 08:00', 'Every day, 10 times']]);
    const ics = await download(page, 'Gym');
    assert.match(ics, /\r\nRRULE:FREQ=DAILY;COUNT=10\r\n/);
    assert.match(ics, /\r\nEXDATE:20270603T070000,20270607T070000\r\n/);
    const event = new ICAL.Event(new ICAL.Component(ICAL.parse(ics)).getFirstSubcomponent('vevent'));
    assert.equal(event.startDate.toString(), '2027-06-01T07:00:00', 'the series starts at its first occurrence');
    const iterator = event.iterator();
    const occurrences = [];
    for (let next = iterator.next(); next; next = iterator.next()) {
      occurrences.push(next.toString().slice(0, 10));
    }
    // ical.js repeats the series as the calendar shows it.
    assert.deepEqual(occurrences, [1, 2, 4, 5, 6, 8, 9, 10].map((d) => `2027-06-${String(d).padStart(2, '0')}`));
    assert.deepEqual(page.errors, []);
  });
});

describe('a two-day event repeating every year over the year\'s end', () => {
  test('shows on the 31st and on the 1st of the next year, and not on the 2nd', async () => {
    const page = await openSeries(['New Year|2026-12-31|20:00|2027-01-01|02:00|#8e44ad||FREQ=YEARLY|'], '2027-12-31');
    for (const year of [2027, 2028, 2031]) {
      await showDay(page, `${year}-12-31`);
      assert.deepEqual(await eventDays(page), [31], `December ${year}`);
      assert.deepEqual(await entries(page),
        [['New Year', `Dec 31 ${year} 20:00 – Jan 1 ${year + 1} 02:00`, 'Every year on December 31']]);
      await showDay(page, `${year + 1}-01-01`);
      assert.deepEqual(await eventDays(page), [1], `January ${year + 1}`);
      assert.deepEqual((await entries(page)).map((entry) => entry[0]), ['New Year']);
    }
    assert.deepEqual(page.errors, []);
  });
});

describe('the file of a series', () => {
  // The occurrences a calendar program finds in the file "add to calendar" downloads for the
  // entry `name` on `day`, with the file's start, rule and excluded dates.
  async function readFile(page, name, day) {
    await showDay(page, day);
    const text = await download(page, name);
    const component = new ICAL.Component(ICAL.parse(text)).getFirstSubcomponent('vevent');
    const exdate = component.getFirstProperty('exdate');
    const event = new ICAL.Event(component);
    const found = [];
    for (let it = event.iterator(), next = it.next(); next && next.year < 2028; next = it.next()) {
      found.push(next.toString());
    }
    return {
      start: event.startDate.toString(),
      rrule: /\r\nRRULE:(.*)\r\n/.exec(text)[1],
      exdate: exdate && [exdate.type, exdate.getValues().map(String)],
      found
    };
  }

  test('of times holds its rule, UNTIL and EXDATE as times, and repeats as the calendar does', async () => {
    const page = await openSeries(['Class|2027-01-05|18:00|2027-01-05|19:30|||FREQ=WEEKLY;BYDAY=TU,TH;UNTIL=20270331|2027-02-16'],
      '2027-02-18');
    const file = await readFile(page, 'Class', '2027-02-18');
    const shown = [];
    for (const month of ['2027-01', '2027-02', '2027-03', '2027-04']) {
      await showDay(page, `${month}-01`);
      shown.push(...(await eventDays(page)).map((d) => `${month}-${String(d).padStart(2, '0')}T18:00:00`));
    }
    assert.deepEqual(file, {
      start: '2027-01-05T18:00:00',
      // the whole last day included, in a time like the start's
      rrule: 'FREQ=WEEKLY;BYDAY=TU,TH;UNTIL=20270331T235959',
      exdate: ['date-time', ['2027-02-16T18:00:00']],
      found: shown
    });
    assert.equal(shown.length, 24);
    assert.deepEqual(page.errors, []);
  });

  test('of days holds EXDATE as dates', async () => {
    const page = await openSeries(['Holiday|2027-01-04||2027-01-05||||FREQ=MONTHLY;INTERVAL=2;COUNT=4|2027-03-04'],
      '2027-05-05');
    assert.deepEqual(await eventDays(page), [4, 5]);
    assert.deepEqual(await readFile(page, 'Holiday', '2027-05-05'), {
      start: '2027-01-04',
      rrule: 'FREQ=MONTHLY;INTERVAL=2;COUNT=4',
      exdate: ['date', ['2027-03-04']],
      found: ['2027-01-04', '2027-05-04', '2027-07-04']
    });
    assert.deepEqual(page.errors, []);
  });
});

describe('the grid, the print view and the keyboard', () => {
  test('mark every occurrence, name it in print and move through the months with it', async () => {
    const lines = ['Choir|2027-05-04|19:00|2027-05-04|21:00|#c0392b||FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH|'];
    for (let i = 0; i < 4; i++) {
      lines.push(`Extra ${i + 1}|2027-05-06|${String(8 + i).padStart(2, '0')}:00`);
    }
    const page = await openSeries(lines, '2027-05-06');
    let shown = await readCalendar(page);
    assert.deepEqual(shown.counts, { 4: 1, 6: 5, 18: 1, 20: 1 });
    const cell = page.locator('td[data-day]').filter({ has: page.locator('.day-number', { hasText: /^6$/ }) });
    assert.equal(await cell.locator('.day-marker').count(), 3);
    assert.equal(await cell.locator('.day-more').getAttribute('data-more'), '+2');
    assert.deepEqual((await entries(page)).map((entry) => entry[0]), ['Extra 1', 'Extra 2', 'Extra 3', 'Extra 4', 'Choir']);
    assert.equal((await entries(page))[4][2], 'Every 2 weeks on Tuesday and Thursday');
    await page.emulateMedia({ media: 'print' });
    assert.equal(await page.locator('td[data-day]').filter({ has: page.locator('.day-number', { hasText: /^18$/ }) })
      .locator('.day-names').evaluate((node) => getComputedStyle(node).display + ' ' + node.textContent), 'block Choir');
    await page.emulateMedia({ media: 'screen' });
    // Page Down moves to the same day of June, where the series goes on.
    await cell.click();
    await page.keyboard.press('PageDown');
    shown = await readCalendar(page);
    assert.equal(shown.title, 'June 2027');
    assert.deepEqual(shown.counts, { 1: 1, 3: 1, 15: 1, 17: 1, 29: 1 });
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Enter');
    shown = await readCalendar(page);
    assert.deepEqual([shown.heading, shown.events], ['June 26', []]);
    assert.deepEqual(page.errors, []);
  });

  test('cut a series of more occurrences in a month than they show, and say so', async () => {
    const page = await openSeries(['Ping|2027-05-01|00:00|||||FREQ=MINUTELY|'], '2027-05-01');
    const labels = await page.$$eval('td[data-day]', (cells) => cells.map((cell) => cell.getAttribute('aria-label'))
      .filter((label) => / events?$/.test(label)));
    assert.deepEqual(labels, ['Saturday, May 1, 2027, 1,000 events']);
    assert.equal(await page.locator('.event-empty').first().textContent(),
      'Only the first 1,000 repeats of “Ping” in this month are shown.');
    await showDay(page, '2027-05-02');
    assert.deepEqual(await page.locator('.event-empty').allTextContents(),
      ['Only the first 1,000 repeats of “Ping” in this month are shown.', 'No events']);
    assert.deepEqual(page.errors, []);
  });
});

describe('a feed\'s series', () => {
  test('makes the widget load the recurrence file beside its own, once, and show every occurrence', async () => {
    const json = scratchFile('series.json', JSON.stringify([
      { id: 1, name: 'Market', date: '2027-08-07 08:00', rrule: 'FREQ=WEEKLY;BYDAY=SA', exdate: ['2027-08-21'] },
      { id: 2, name: 'Market 2', date: '2027-08-01', rrule: 'FREQ=MONTHLY' },
      { id: 3, name: 'Once', date: '2027-08-10' }
    ]));
    const site = publish([['m_nDataSource=4', `m_strURL=${json}`]]);
    assert.ok(!fs.readFileSync(path.join(site, 'index.php'), 'utf8').includes(RECURRENCE_FILE),
      'the page does not include it');
    const php = await startPhpServer(site);
    const page = await openWith(php.url, {});
    await showDay(page, '2027-08-14');
    await page.waitForFunction(() => document.querySelectorAll('td[data-day] .has-events').length === 5);
    assert.deepEqual(await eventDays(page), [1, 7, 10, 14, 28]);
    assert.equal(await recurrenceLoads(page), 1);
    assert.deepEqual(await entries(page), [['Market', '08:00', 'Every Saturday']]);
    assert.deepEqual(page.errors, []);
  });
});
