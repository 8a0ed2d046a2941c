// The default calendar of a new project, published by kalo-host: what it shows and how a visitor
// moves through it with the pointer and the keyboard, and the plug-in's method API.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { browser, day, monthNames, openPage, pageToday, publish, readCalendar, server, setUp } from './helper.mjs';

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
    for (let i = 0; i < 17 + listedToday.length; i++) {
      await page.keyboard.press('Tab');
      order.push(await focused());
    }
    assert.deepEqual(order, ['Previous year', 'Next year', ...monthNames, 'Months',
      'day ' + today.day, ...listedToday.map((name) => 'event ' + name), 'Events'],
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
