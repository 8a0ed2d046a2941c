// The default calendar of a new project, published by kalo-host: what it shows and how a visitor
// moves through it with the pointer and the keyboard, and the plug-in's method API; event links,
// days of many events and the iCalendar download.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { describe, test } from 'node:test';
import { browser, day, monthNames, openPage, pageToday, publish, readCalendar, scratchFile, server, setUp }
  from './helper.mjs';

let url;

setUp(() => {
  url = server.add(publish());
});

describe('a new calendar', () => {
  test('opens on this month with today chosen and marks the days of its ten sample events', async () => {
    const page = await openPage(browser, url);
    const today = await pageToday(page);
    const shown = await readCalendar(page);
    assert.equal(shown.title, `${monthNames[today.month]} ${today.year}`);
    assert.equal(shown.year, String(today.year));
    assert.deepEqual(shown.activeMonth, [monthNames[today.month]]);
    assert.deepEqual(shown.weekdays, ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat']);
    assert.deepEqual(shown.active, [String(today.day)]);
    assert.equal(shown.heading, `${monthNames[today.month]} ${today.day}`);
    // Day 12 holds five events and the three-day conference; 13 the conference and a party.
    assert.deepEqual(shown.counts, {
      1: 1, 7: 1, 8: 1, 9: 1, 10: 1, 11: 1, 12: 6, 13: 2, 28: 1
    });
    assert.equal(await page.locator('td[data-day] .day-marker').count(), 3 + 2 + 7);
    assert.equal(shown.today.length, 0, 'today is not highlighted unless asked');
    assert.deepEqual(page.errors, []);
  });

  test('lists the chosen day\'s events in time order, with their times or range', async () => {
    const page = await openPage(browser, url);
    const { month } = await pageToday(page);
    const short = monthNames[month].slice(0, 3);
    await day(page, 12).click();
    let shown = await readCalendar(page);
    assert.deepEqual(shown.active, ['12']);
    assert.equal(shown.heading, `${monthNames[month]} 12`);
    assert.deepEqual(shown.events, ['Conference', 'Meeting', 'Lunch', 'Meeting', 'Happy Hour', 'Dinner']);
    assert.deepEqual(shown.times, [`${short} 11 – ${short} 13`, '10:30 – 12:30', '12:00', '14:30', '17:30', '20:00']);
    assert.equal(await page.locator('.event-container .event-bullet').first()
      .evaluate((node) => getComputedStyle(node).backgroundColor), 'rgb(55, 136, 216)');

    await day(page, 1).click();
    shown = await readCalendar(page);
    assert.deepEqual([shown.events, shown.times], [['All Day Event'], ['All day']]);

    await day(page, 2).click();
    shown = await readCalendar(page);
    assert.deepEqual([shown.events, shown.empty], [[], ['No events']]);
  });

  test('shows a range event on every day it covers and on no other', async () => {
    const page = await openPage(browser, url);
    const listed = {};
    for (const number of [6, 7, 8, 9, 10, 11]) {
      await day(page, number).click();
      listed[number] = (await readCalendar(page)).events.includes('Long Event');
    }
    assert.deepEqual(listed, { 6: false, 7: true, 8: true, 9: true, 10: true, 11: false });
  });

  test('navigates by year and by month', async () => {
    const page = await openPage(browser, url);
    const today = await pageToday(page);
    await page.click('button[data-action="next-year"]');
    await page.click('button[data-action="next-year"]');
    let shown = await readCalendar(page);
    assert.equal(shown.year, String(today.year + 2));
    assert.equal(shown.title, `${monthNames[today.month]} ${today.year + 2}`);
    assert.deepEqual(shown.counts, {}, 'the sample events are in this year only');

    await page.click('button[data-action="previous-year"]');
    await page.locator('.calendar-months .month-button', { hasText: 'February' }).click();
    shown = await readCalendar(page);
    assert.equal(shown.title, `February ${today.year + 1}`);
    assert.deepEqual(shown.activeMonth, ['February']);
    // February has 28 or 29 days; the chosen day moves into it.
    assert.deepEqual(shown.active, [String(Math.min(today.day, new Date(today.year + 1, 2, 0).getDate()))]);
    const firstColumn = await page.$eval('tbody tr:first-child', (row) =>
      Array.from(row.children).findIndex((cell) => cell.textContent === '1'));
    assert.equal(firstColumn, new Date(today.year + 1, 1, 1).getDay());

    await page.click('button[data-action="previous-year"]');
    await page.locator('.calendar-months .month-button', { hasText: monthNames[today.month] }).click();
    assert.equal(Object.keys((await readCalendar(page)).counts).length, 9);
  });

  test('follows the link of a chosen event and stays for an event without one', async () => {
    const page = await openPage(browser, url);
    const start = page.url();
    await page.evaluate(() => {
      $('#KaloCalendar1').on('selectEvent', (event, chosen) => { window.chosen = chosen.name; });
    });
    await day(page, 12).click();
    await page.locator('.event-container', { hasText: 'Lunch' }).click();
    assert.equal(await page.evaluate(() => window.chosen), 'Lunch');
    assert.equal(page.url(), start);

    await day(page, 28).click();
    await Promise.all([
      page.waitForURL('https://www.google.com/'),
      page.locator('.event-container', { hasText: 'Click for Google' }).click()
    ]);
    assert.equal(await page.title(), 'elsewhere');
  });
});

describe('the keyboard', () => {
  test('reaches every control, moves between days with the arrows and chooses with Enter or Space', async () => {
    const page = await openPage(browser, url);
    const today = await pageToday(page);
    const focused = () => page.evaluate(() => {
      const node = document.activeElement;
      if (node.classList.contains('event-container')) {
        return 'event ' + node.querySelector('.event-title').textContent;
      }
      return node.dataset.day ? 'day ' + node.textContent.match(/^\d+/)[0]
        : node.getAttribute('aria-label') || node.textContent;
    });
    const listedToday = (await readCalendar(page)).events;
    const order = [];
    for (let i = 0; i < 19 + 2 * listedToday.length; i++) {
      await page.keyboard.press('Tab');
      order.push(await focused());
    }
    assert.deepEqual(order, ['Previous year', 'Next year', ...monthNames, 'Months', 'Previous month',
      'Next month', 'day ' + today.day, ...listedToday.flatMap((name) => ['event ' + name, 'Add to calendar: ' + name]),
      'Events'],
    'the grid is one stop, on the chosen day, followed by the chosen day\'s events');

    // Home and End go to the ends of the week.
    const column = () => page.evaluate(() => document.activeElement.cellIndex);
    await day(page, 15).focus();
    await page.keyboard.press('Home');
    assert.equal(await column(), 0);
    await page.keyboard.press('End');
    assert.equal(await column(), 6);

    // Move to day 12 of this month and choose it with Enter.
    const target = new Date(today.year, today.month, 12);
    await day(page, today.day).focus();
    let current = today.day;
    while (current !== 12) {
      await page.keyboard.press(current < 12 ? 'ArrowRight' : 'ArrowLeft');
      current += current < 12 ? 1 : -1;
    }
    assert.equal(await focused(), 'day 12');
    await page.keyboard.press('ArrowDown');
    assert.equal(await focused(), 'day 19');
    await page.keyboard.press('ArrowUp');
    assert.equal((await readCalendar(page)).active.join(), String(today.day), 'moving does not choose');
    await page.keyboard.press('Enter');
    assert.equal((await readCalendar(page)).heading, `${monthNames[target.getMonth()]} 12`);

    // Enter on a focused entry chooses the event.
    await page.evaluate(() => {
      $('#KaloCalendar1').on('selectEvent', (event, chosen) => { window.chosen = chosen.name; });
    });
    await page.locator('.event-container', { hasText: 'Dinner' }).focus();
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => window.chosen), 'Dinner');

    // Space chooses a day; the arrows cross into the next month.
    await day(page, 28).focus();
    await page.keyboard.press('Space');
    assert.deepEqual((await readCalendar(page)).events, ['Click for Google']);
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    const next = new Date(today.year, today.month + 1, 1);
    assert.equal((await readCalendar(page)).title, `${monthNames[next.getMonth()]} ${next.getFullYear()}`);
    assert.equal(await focused(), 'day ' + (28 + 14 - new Date(today.year, today.month + 1, 0).getDate()));
    await page.keyboard.press('PageUp');
    assert.equal((await readCalendar(page)).title, `${monthNames[today.month]} ${today.year}`);
    assert.deepEqual(page.errors, []);
  });
});

describe('the method API', () => {
  test('chooses a date, adds and removes events, and destroy unbinds exactly its own handlers', async () => {
    const page = await openPage(browser, url);
    const result = await page.evaluate(() => {
      const $cal = $('#KaloCalendar1');
      const steps = {};
      const list = () => $cal.find('.event-title').map((i, n) => n.textContent).get();
      $cal.kaloCalendar('selectDate', '2031-07-04');
      steps.selected = [$cal.find('th[colspan="7"]').text(), $cal.find('.event-header > p').text()];
      $cal.kaloCalendar('addEvents', [
        { id: 'a', name: 'Parade', date: '2031-07-04 10:00', color: '#ff0000' },
        { id: 'b', name: 'Fireworks', date: ['2031-07-03 21:00', '2031-07-04 23:00'] }
      ]);
      $cal.kaloCalendar('addEvents', { id: 'c', name: 'Picnic', date: '2031-07-04 12:30' });
      steps.added = list();
      $cal.kaloCalendar('removeEvents', ['a', 'c']);
      steps.removed = list();
      $cal.kaloCalendar('selectDate', new Date(2031, 6, 3));
      steps.byDate = list();
      $cal.kaloCalendar('selectDate', 'not a date');
      steps.ignored = $cal.find('.event-header > p').text();

      const before = Object.keys($._data($cal[0], 'events'));
      $cal.kaloCalendar('destroy');
      steps.after = {
        events: Object.keys($._data($cal[0], 'events') || {}),
        children: $cal.children().length,
        classes: $cal.attr('class') || '',
        data: $cal.data('kaloCalendar') === undefined
      };
      steps.before = before;
      $cal.kaloCalendar({ language: 'de' });
      steps.rebuilt = $cal.find('.calendar-header-day').first().text();
      try {
        $cal.kaloCalendar('noSuchMethod');
      } catch (error) {
        steps.unknown = error.message;
      }
      return steps;
    });
    assert.deepEqual(result.selected, ['July 2031', 'July 4']);
    assert.deepEqual(result.added, ['Fireworks', 'Parade', 'Picnic']);
    assert.deepEqual(result.removed, ['Fireworks']);
    assert.deepEqual(result.byDate, ['Fireworks']);
    assert.equal(result.ignored, 'July 3');
    assert.deepEqual(result.before.sort(), ['click', 'keydown', 'selectEvent']);
    assert.deepEqual(result.after, { events: ['selectEvent'], children: 0, classes: '', data: true });
    assert.equal(result.rebuilt, 'So');
    assert.equal(result.unknown, "kaloCalendar: no method 'noSuchMethod'");
    assert.deepEqual(page.errors, []);
  });
});

describe('event links', () => {
  // Each link as stored, and what the page's handler is given for it: schemes other than http,
  // https, mailto and tel could run script (also in another case, after blanks or with a tab
  // inside the word, which the browser ignores), so they are emptied.
  const links = [
    ['javascript:alert(3)', ''],
    ['JaVaScRiPt:alert(3)', ''],
    ['   javascript:alert(3)', ''],
    ['java\tscript:alert(3)', ''],
    ['vbscript:msgbox(3)', ''],
    ['data:text/html,hello', ''],
    ['https://example.com/a?b=1', 'https://example.com/a?b=1'],
    ['HTTP://example.com/b', 'HTTP://example.com/b'],
    ['mailto:someone@example.com', 'mailto:someone@example.com'],
    ['tel:+15551234', 'tel:+15551234'],
    ['other.html', 'other.html'],
    ['/folder/page.html#part', '/folder/page.html#part'],
    ['', '']
  ];
  const lines = links.map(([link], i) => `Link ${i}|2030-01-05|${String(10 + i).padStart(2, '0')}:00|||#3788d8|${link}`);

  async function openLinks() {
    const events = scratchFile('links.txt', lines.join('\n') + '\n');
    const page = await openPage(browser, server.add(publish([[`m_arrEvents=@${events}`]])));
    page.dialogs = 0;
    page.on('dialog', (dialog) => {
      page.dialogs++;
      dialog.dismiss();
    });
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2030-01-05'));
    return page;
  }

  test('the page\'s handler is never given a link that could run script', async () => {
    const page = await openLinks();
    // The published handler set aside, the objects handed out are collected.
    const handed = await page.evaluate(() => {
      const $cal = $('#KaloCalendar1').off('selectEvent');
      const urls = [];
      $cal.on('selectEvent', (event, chosen) => urls.push(chosen.url));
      $cal.find('.event-container').each((i, entry) => entry.click());
      return urls;
    });
    assert.deepEqual(handed, links.map(([, expected]) => expected));
  });

  test('choosing an event with a script link, by pointer or Enter, runs nothing and stays', async () => {
    const page = await openLinks();
    const start = page.url();
    await page.locator('.event-container', { hasText: 'Link 0' }).click();
    await page.locator('.event-container', { hasText: 'Link 3' }).focus();
    await page.keyboard.press('Enter');
    await page.waitForTimeout(200);
    assert.equal(page.dialogs, 0);
    assert.equal(page.url(), start);
    await Promise.all([page.waitForURL('https://example.com/a?b=1'),
      page.locator('.event-container', { hasText: 'Link 6' }).click()]);
    assert.deepEqual(page.errors, []);
  });
});

describe('moving by month and year', () => {
  const dayOf = (text) => Date.UTC(...text.split('-').map((n, i) => Number(n) - (i === 1 ? 1 : 0))) / 864e5;
  // From a day, a key, to the day it focuses: the same day of the month or year, else its last.
  const cases = [
    ['2027-01-31', 'PageDown', '2027-02-28'],
    ['2027-03-31', 'PageUp', '2027-02-28'],
    ['2028-01-31', 'PageDown', '2028-02-29'],
    ['2027-05-31', 'PageDown', '2027-06-30'],
    ['2027-12-15', 'PageDown', '2028-01-15'],
    ['2027-01-15', 'PageUp', '2026-12-15'],
    ['2028-02-29', 'Shift+PageDown', '2029-02-28'],
    ['2028-02-29', 'Shift+PageUp', '2027-02-28'],
    ['2027-06-10', 'Shift+PageUp', '2026-06-10'],
    ['2027-06-10', 'Shift+PageDown', '2028-06-10']
  ];

  test('Page Up and Page Down keep the day of the month, clamped to the month\'s last; with Shift by year', async () => {
    const page = await openPage(browser, url);
    const landed = [];
    for (const [from, key] of cases) {
      await page.evaluate((d) => $('#KaloCalendar1').kaloCalendar('selectDate', d), from);
      await page.locator(`td[data-day="${dayOf(from)}"]`).focus();
      await page.keyboard.press(key);
      landed.push(await page.evaluate(() => Number(document.activeElement.dataset.day)));
    }
    assert.deepEqual(landed, cases.map(([, , to]) => dayOf(to)));
  });

  test('the previous and next month buttons beside the title step one month, by pointer or keyboard', async () => {
    const page = await openPage(browser, url);
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2026-12-31'));
    const next = page.getByRole('button', { name: 'Next month' });
    const previous = page.getByRole('button', { name: 'Previous month' });
    await next.click();
    let shown = await readCalendar(page);
    assert.deepEqual([shown.title, shown.year, shown.active], ['January 2027', '2027', ['31']]);
    await next.click();
    shown = await readCalendar(page);
    assert.deepEqual([shown.title, shown.active], ['February 2027', ['28']]);
    await previous.focus();
    await page.keyboard.press('Enter');
    await page.keyboard.press('Space');
    shown = await readCalendar(page);
    assert.deepEqual([shown.title, shown.year, shown.active], ['December 2026', '2026', ['28']]);
    assert.equal(await next.evaluate((button) => button.tagName + button.type), 'BUTTONbutton');
  });
});

describe('many events', () => {
  // Events on 2030-01-05, named in their list order.
  function eventsOnOneDay(count) {
    const lines = Array.from({ length: count }, (_, i) => {
      const minutes = i % 1440;
      return `Event ${i + 1}|2030-01-05|${String(Math.floor(minutes / 60)).padStart(2, '0')}:${String(minutes % 60).padStart(2, '0')}:${String(Math.floor(i / 1440)).padStart(2, '0')}|||#3788d8`;
    });
    return scratchFile(`one-day-${count}.txt`, lines.join('\n') + '\n');
  }

  // The entries drawn and their places in the list, and where the list's scroll bar is.
  const drawn = (page) => page.$eval('.event-list', (list) => {
    const items = Array.from(list.querySelectorAll('.event-item'));
    const box = list.getBoundingClientRect();
    const shown = items.filter((item) => {
      const r = item.getBoundingClientRect();
      return r.bottom > box.top && r.top < box.bottom;
    });
    return {
      count: items.length,
      setSize: new Set(items.map((item) => item.getAttribute('aria-setsize'))).size === 1 && items[0].getAttribute('aria-setsize'),
      shown: shown.map((item) => Number(item.getAttribute('aria-posinset'))),
      titles: shown.map((item) => item.querySelector('.event-title').textContent),
      scrollHeight: list.scrollHeight,
      entryHeight: items[0].getBoundingClientRect().height
    };
  });

  test('a day of 10,000 events: the scroll bar stands for the whole list, whose end is one drag away', async () => {
    const page = await openPage(browser, server.add(publish([[`m_arrEvents=@${eventsOnOneDay(10000)}`]])));
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2030-01-04'));
    await day(page, 5).click();
    assert.equal(await page.textContent('.event-header .event-count'), '10,000 events');
    const first = await drawn(page);
    assert.ok(first.count <= 50, `${first.count} entries drawn at first`);
    assert.equal(first.setSize, '10000');
    assert.deepEqual(first.shown.slice(0, 2), [1, 2]);
    // every entry has its room: the list is about 10,000 entries tall
    const ratio = first.scrollHeight / (10000 * first.entryHeight);
    assert.ok(ratio > 0.95 && ratio < 1.1, `list ${first.scrollHeight} px for entries of ${first.entryHeight} px`);
    for (const [where, from, to] of [[1, 9990, 10000], [0.5, 4900, 5100]]) {
      await page.$eval('.event-list', (list, at) => { list.scrollTop = at * list.scrollHeight; }, where);
      await page.waitForFunction((low) => {
        const items = document.querySelectorAll('.event-list .event-item');
        return items.length && Number(items[items.length - 1].getAttribute('aria-posinset')) >= low;
      }, from);
      const shown = await drawn(page);
      assert.ok(shown.count <= 50, `${shown.count} entries drawn`);
      assert.ok(shown.shown.length > 0 && shown.shown.every((n) => n >= from - 20 && n <= to), JSON.stringify(shown.shown));
      if (where === 1) {
        assert.equal(shown.shown[shown.shown.length - 1], 10000);
      }
    }
    assert.deepEqual(page.errors, []);
  });

  // Entries drawn already stay as the list scrolls on: an opened description is not closed, and
  // the focus is not lost.
  test('an opened description and the focus stay while the list draws the entries before them', async () => {
    const page = await openPage(browser, server.add(publish([[`m_arrEvents=@${eventsOnOneDay(1)}`]])));
    await page.evaluate(() => {
      $('#KaloCalendar1').kaloCalendar('addEvents', Array.from({ length: 200 }, (_, i) =>
        ({ name: `Talk ${i + 1}`, date: '2030-01-06 10:00', description: `About talk ${i + 1}` })));
      $('#KaloCalendar1').kaloCalendar('selectDate', '2030-01-06');
    });
    const entry = page.locator('.event-list .event-item[aria-posinset="8"]');
    await entry.locator('summary').click();
    await entry.locator('.event-container').focus();
    const firstDrawn = () => page.$eval('.event-list .event-item', (item) => item.getAttribute('aria-posinset'));
    assert.equal(await firstDrawn(), '1');
    // twelve entries down: the list draws from the sixth on
    await page.$eval('.event-list', (list) => { list.scrollTop = 12 * list.querySelector('.event-item').offsetHeight; });
    await page.waitForFunction(() => document.querySelector('.event-list .event-item').getAttribute('aria-posinset') !== '1');
    assert.equal(await firstDrawn(), '6');
    assert.deepEqual(await entry.evaluate((item) => [item.querySelector('details').open,
      item.querySelector('.event-container') === document.activeElement]), [true, true]);
    assert.deepEqual(page.errors, []);
  });

  test('tabbing through a long list reaches every entry, forward and back, and the focus stays', async () => {
    const page = await openPage(browser, server.add(publish([[`m_arrEvents=@${eventsOnOneDay(130)}`]])));
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2030-01-05'));
    assert.equal(await page.textContent('.event-header .event-count'), '130 events');
    const focused = () => page.evaluate(() => [document.activeElement.className,
      document.activeElement.closest('.event-item')?.querySelector('.event-title').textContent]);
    await page.locator('.event-list .event-container').first().focus();
    for (let i = 1; i < 130; i++) {
      await page.keyboard.press('Tab'); // to the entry's "+"
      await page.keyboard.press('Tab'); // to the next entry
    }
    assert.deepEqual(await focused(), ['event-container', 'Event 130']);
    assert.ok((await drawn(page)).titles.includes('Event 130'), 'the focused entry is in view');
    for (let i = 1; i < 130; i++) {
      await page.keyboard.press('Shift+Tab');
      await page.keyboard.press('Shift+Tab');
    }
    assert.deepEqual(await focused(), ['event-container', 'Event 1']);
    assert.deepEqual(page.errors, []);
  });

  test('a day cell shows three markers and the count of the others', async () => {
    // Days 1 to 4 of January 2030 with 1, 3, 4 and 11 events.
    const counts = { 1: 1, 2: 3, 3: 4, 4: 11 };
    const lines = Object.entries(counts).flatMap(([d, n]) =>
      Array.from({ length: n }, (_, i) => `E${d}.${i}|2030-01-0${d}||||#3788d8`));
    const events = scratchFile('markers.txt', lines.join('\n') + '\n');
    const page = await openPage(browser, server.add(publish([[`m_arrEvents=@${events}`]])));
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2030-01-10'));
    const shown = [];
    for (const d of Object.keys(counts)) {
      shown.push(await day(page, d).evaluate((cell) => {
        const more = cell.querySelector('.day-more');
        const style = more && getComputedStyle(more, '::after');
        return [cell.querySelectorAll('.day-marker').length, more ? style.content : null,
          more ? style.color === getComputedStyle(cell.querySelector('.day')).color : null,
          more ? parseFloat(style.fontSize) >= 9 : null];
      }));
    }
    assert.deepEqual(shown, [[1, null, null, null], [3, null, null, null], [3, '"+1"', true, true], [3, '"+8"', true, true]]);
    assert.match(await day(page, 4).getAttribute('aria-label'), /, 11 events$/);
  });
});

describe('add to calendar', () => {
  const lines = [
    'Meeting; Room 1, "North"|2030-05-12|10:30|2030-05-12|12:00|#ff0000|https://example.com/meeting',
    'Holiday|2030-05-12||2030-05-14||#00aa00|holiday.html',
    'Lunch|2030-05-12|12:15|||#0000ff|javascript:alert(1)',
    'Fair|2030-05-12|09:00|2030-05-13||#0000ff',
    'Ünïcödé Schönheitssalon-Eröffnung mit Überraschungsgästen und Gewinnspiel im Frühjahr/Sommer|2030-05-12||||'
  ];

  test('each entry downloads an iCalendar file that a calendar library reads back', async () => {
    const { default: ICAL } = await import('ical.js');
    const events = scratchFile('ics.txt', lines.join('\n') + '\n');
    const page = await openPage(browser, server.add(publish([[`m_arrEvents=@${events}`]])));
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2030-05-12'));
    const base = new URL(page.url());
    // The file that writes them comes with the first click, once.
    const addScripts = () => page.$$eval('script[src]', (nodes) => nodes.filter((node) => /-add\.min\.js$/.test(node.src)).length);
    assert.equal(await addScripts(), 0);
    const files = {};
    for (const name of ['Meeting', 'Holiday', 'Lunch', 'Fair', 'Ünïcödé']) {
      const entry = page.locator('.event-item', { hasText: name });
      const [download] = await Promise.all([page.waitForEvent('download'),
        entry.getByRole('button', { name: /^Add to calendar: / }).click()]);
      files[name] = { file: download.suggestedFilename(), text: fs.readFileSync(await download.path(), 'utf8') };
    }
    const read = (text) => {
      const calendar = new ICAL.Component(ICAL.parse(text));
      const event = calendar.getFirstSubcomponent('vevent');
      const value = (name) => {
        const property = event.getFirstProperty(name);
        return property ? property.getFirstValue().toString() : null;
      };
      return {
        events: calendar.getAllSubcomponents('vevent').length,
        version: calendar.getFirstPropertyValue('version'),
        uid: Boolean(value('uid')),
        stamp: /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/.test(value('dtstamp')),
        start: value('dtstart'),
        end: value('dtend'),
        summary: value('summary'),
        url: value('url')
      };
    };
    const common = { events: 1, version: '2.0', uid: true, stamp: true };
    assert.deepEqual(read(files.Meeting.text), { ...common, start: '2030-05-12T10:30:00', end: '2030-05-12T12:00:00',
      summary: 'Meeting; Room 1, "North"', url: 'https://example.com/meeting' });
    assert.deepEqual(read(files.Holiday.text), { ...common, start: '2030-05-12', end: '2030-05-15',
      summary: 'Holiday', url: new URL('holiday.html', base).href });
    assert.deepEqual(read(files.Lunch.text), { ...common, start: '2030-05-12T12:15:00', end: null,
      summary: 'Lunch', url: null });
    assert.deepEqual(read(files.Fair.text), { ...common, start: '2030-05-12T09:00:00', end: '2030-05-14T00:00:00',
      summary: 'Fair', url: null });
    const long = files['Ünïcödé'];
    assert.equal(read(long.text).summary, lines[4].split('|')[0]);
    assert.deepEqual(Object.values(files).map((f) => f.file),
      ['Meeting; Room 1, North.ics', 'Holiday.ics', 'Lunch.ics', 'Fair.ics', lines[4].split('|')[0].replace('/', ' ').slice(0, 80) + '.ics']);
    // Lines end with CR LF and are folded to at most 75 octets.
    for (const { text } of Object.values(files)) {
      assert.ok(text.endsWith('\r\n') && !/[^\r]\n/.test(text));
      assert.ok(text.split('\r\n').every((line) => Buffer.byteLength(line) <= 75));
    }
    assert.ok(long.text.includes('\r\n '), 'the long summary is folded');
    assert.equal(await page.evaluate(() => window.location.href), base.href, 'downloading chose no event');
    assert.equal(await addScripts(), 1);
    assert.deepEqual(page.errors, []);
  });

  test('entries asked for while the file that writes them is on its way are all saved', async () => {
    const events = scratchFile('ics-two.txt', lines.slice(0, 2).join('\n') + '\n');
    const page = await openPage(browser, server.add(publish([[`m_arrEvents=@${events}`]])));
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2030-05-12'));
    let held;
    const asked = new Promise((resolve) => {
      page.route(/-add\.min\.js$/, (route) => resolve(held = route));
    });
    const names = [];
    page.on('download', (download) => names.push(download.suggestedFilename()));
    for (const name of ['Meeting', 'Holiday', 'Meeting']) {
      await page.locator('.event-item', { hasText: name }).getByRole('button', { name: /^Add to calendar: / }).click();
    }
    await asked;
    assert.deepEqual(names, []);
    const third = page.waitForEvent('download', { predicate: () => names.length === 3 });
    await held.continue();
    await third;
    assert.deepEqual(names.sort(), ['Holiday.ics', 'Meeting; Room 1, North.ics', 'Meeting; Room 1, North.ics']);
    assert.deepEqual(page.errors, []);
  });
});
