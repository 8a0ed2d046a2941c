// The calendar's settings as kalo-host sets them, seen on the published page: week start, today's
// mark, the toggles and what is open on load, the languages, several calendars on one page, and
// the layout from a phone to a wide screen.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { browser, day, monthNames, openPage, pageToday, publish, readCalendar, server, setUp } from './helper.mjs';

setUp();

function openPublished(calendars, viewport) {
  return openPage(browser, server.add(publish(calendars)), viewport);
}

const panels = (page, id = 'KaloCalendar1') => page.evaluate((id) => {
  const root = document.getElementById(id);
  const visible = (node) => Boolean(node) && node.checkVisibility({ visibilityProperty: true }) &&
    node.getBoundingClientRect().width > 0;
  const expanded = (selector) => {
    const button = root.querySelector(selector + ' > button');
    return button ? button.getAttribute('aria-expanded') : null;
  };
  return {
    sidebar: visible(root.querySelector('.calendar-sidebar > .month-list')),
    events: visible(root.querySelector('.calendar-events')),
    sidebarToggler: expanded('#sidebarToggler'),
    eventListToggler: expanded('#eventListToggler')
  };
}, id);

describe('settings', () => {
  test('week start Monday puts Monday first and shifts the days', async () => {
    const page = await openPublished([['m_nWeekStart=1']]);
    const today = await pageToday(page);
    assert.deepEqual((await readCalendar(page)).weekdays, ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun']);
    const column = await day(page, 1).evaluate((cell) => cell.cellIndex);
    assert.equal(column, (new Date(today.year, today.month, 1).getDay() + 6) % 7);
  });

  test('today is marked only when asked, and only today', async () => {
    const plain = await openPublished([[]]);
    assert.deepEqual((await readCalendar(plain)).today, []);
    const marked = await openPublished([['m_bTodayHighlight=1']]);
    const today = await pageToday(marked);
    assert.deepEqual((await readCalendar(marked)).today, [String(today.day)]);
    await marked.click('button[data-action="next-year"]');
    assert.deepEqual((await readCalendar(marked)).today, []);
  });

  test('toggles fold and open their panels; the display defaults decide what is open on load', async () => {
    const page = await openPublished([[]]);
    assert.deepEqual(await panels(page),
      { sidebar: true, events: true, sidebarToggler: 'true', eventListToggler: 'true' });
    const width = () => page.$eval('.calendar-inner', (node) => node.getBoundingClientRect().width);
    const wide = await width();
    await page.click('#sidebarToggler > button');
    await page.click('#eventListToggler > button');
    assert.deepEqual(await panels(page),
      { sidebar: false, events: false, sidebarToggler: 'false', eventListToggler: 'false' });
    assert.ok(await width() > wide + 300, 'the month panel takes the room');
    await page.click('#sidebarToggler > button');
    assert.deepEqual(await panels(page),
      { sidebar: true, events: false, sidebarToggler: 'true', eventListToggler: 'false' });

    const closed = await openPublished([['m_bSidebarDisplayDefault=0', 'm_bEventDisplayDefault=0']]);
    assert.deepEqual(await panels(closed),
      { sidebar: false, events: false, sidebarToggler: 'false', eventListToggler: 'false' });
    await closed.click('#eventListToggler > button');
    assert.deepEqual(await panels(closed),
      { sidebar: false, events: true, sidebarToggler: 'false', eventListToggler: 'true' });

    const fixed = await openPublished([['m_bSidebarToggler=0', 'm_bEventListToggler=0']]);
    assert.deepEqual(await panels(fixed),
      { sidebar: true, events: true, sidebarToggler: null, eventListToggler: null });
    assert.equal(await fixed.locator('#sidebarToggler, #eventListToggler').count(), 0);
  });
});

describe('languages', () => {
  // Next year's January, day 1: no sample event there.
  const cases = [
    { language: 'en', title: 'January', weekday: 'Sun', heading: 'January 1', empty: 'No events', previous: 'Previous year' },
    { language: 'es', title: 'Enero', weekday: 'Dom', heading: '1 de enero', empty: 'No hay eventos', previous: 'Año anterior' },
    { language: 'de', title: 'Januar', weekday: 'So', heading: '1. Januar', empty: 'Keine Termine', previous: 'Vorheriges Jahr' },
    { language: 'pt', title: 'Janeiro', weekday: 'Dom', heading: '1 de janeiro', empty: 'Sem eventos', previous: 'Ano anterior' },
    { language: 'fr', title: 'Janvier', weekday: 'Dim.', heading: '1 janvier', empty: 'Aucun événement', previous: 'Année précédente' },
    { language: 'nl', title: 'Januari', weekday: 'Zo', heading: '1 januari', empty: 'Geen evenementen', previous: 'Vorig jaar' },
    // Other tags: the primary language's table, the browser's names, or English.
    { language: 'pt-BR', title: 'Janeiro', weekday: 'Dom', heading: '1 de janeiro', empty: 'Sem eventos', previous: 'Ano anterior' },
    { language: 'it', title: 'Gennaio', weekday: 'Dom', heading: '1 gennaio', empty: 'No events', previous: 'Previous year' },
    { language: 'EN', title: 'January', weekday: 'Sun', heading: 'January 1', empty: 'No events', previous: 'Previous year' },
    { language: 'x-nonsense!', title: 'January', weekday: 'Sun', heading: 'January 1', empty: 'No events', previous: 'Previous year' }
  ];
  for (const c of cases) {
    test(`language ${c.language}`, async () => {
      const page = await openPublished([[`m_strLanguage=${c.language}`]]);
      const year = (await pageToday(page)).year + 1;
      await page.click('button[data-action="next-year"]');
      await page.click('.month-button[data-month="0"]');
      await day(page, 1).click();
      const shown = await readCalendar(page);
      assert.deepEqual(
        [shown.title, shown.weekdays[0], shown.heading, shown.empty[0], shown.activeMonth[0]],
        [`${c.title} ${year}`, c.weekday, c.heading, c.empty, c.title]);
      assert.equal(await page.getAttribute('button[data-action="previous-year"]', 'aria-label'), c.previous);
      assert.deepEqual(page.errors, []);
    });
  }
});

describe('two calendars on one page', () => {
  test('keep their own settings, state, look and events', async () => {
    const page = await openPublished([
      [],
      ['m_strLanguage=de', 'm_nWeekStart=1', 'm_clrAccent=#2E7D32', 'm_bTodayHighlight=1',
        'm_bEventListToggler=0', 'm_arrEvents[0]=Zweiter Kalender|2030-05-05||||#ff0000']
    ]);
    const today = await pageToday(page);
    const [one, two] = [await readCalendar(page, 'KaloCalendar1'), await readCalendar(page, 'KaloCalendar2')];
    assert.equal(one.weekdays[0], 'Sun');
    assert.equal(two.weekdays[0], 'Mo');
    assert.equal(one.title, `${monthNames[today.month]} ${today.year}`);
    assert.notEqual(two.title, one.title);
    assert.deepEqual([one.today, two.today], [[], [String(today.day)]]);
    const accent = (id) => page.$eval(`#${id} .calendar-sidebar`, (n) => getComputedStyle(n).backgroundColor);
    assert.deepEqual([await accent('KaloCalendar1'), await accent('KaloCalendar2')],
      ['rgb(135, 115, 193)', 'rgb(46, 125, 50)']);
    assert.equal(await page.locator('#KaloCalendar1 #eventListToggler').count(), 1);
    assert.equal(await page.locator('#KaloCalendar2 #eventListToggler').count(), 0);

    await page.click('#KaloCalendar2 button[data-action="next-year"]');
    assert.equal((await readCalendar(page, 'KaloCalendar1')).year, String(today.year));
    assert.equal((await readCalendar(page, 'KaloCalendar2')).year, String(today.year + 1));

    await page.evaluate(() => {
      window.chosen = [];
      $('#KaloCalendar1, #KaloCalendar2').on('selectEvent', function (event, chosen) {
        window.chosen.push(this.id + ' ' + chosen.name);
      });
      $('#KaloCalendar2').kaloCalendar('selectDate', '2030-05-05');
    });
    await page.click('#KaloCalendar2 .event-container');
    await day(page, 1, 'KaloCalendar1').click();
    await page.click('#KaloCalendar1 .event-container');
    assert.deepEqual(await page.evaluate(() => window.chosen),
      ['KaloCalendar2 Zweiter Kalender', 'KaloCalendar1 All Day Event']);
    assert.deepEqual(page.errors, []);
  });
});

describe('layout', () => {
  test('on a 320-pixel phone the panels fold behind their toggles and nothing overflows', async () => {
    const page = await openPublished([[]], { width: 320, height: 700 });
    const overflow = () => page.evaluate(() => document.documentElement.scrollWidth - innerWidth);
    assert.equal(await page.$eval('#KaloCalendar1', (n) => n.classList.contains('calendar-narrow')), true);
    assert.deepEqual(await panels(page),
      { sidebar: false, events: false, sidebarToggler: 'false', eventListToggler: 'false' });
    assert.equal(await overflow(), 0);

    await page.click('#sidebarToggler > button');
    assert.equal((await panels(page)).sidebar, true);
    await page.click('.month-button[data-month="0"]');
    assert.equal((await panels(page)).sidebar, false, 'choosing a month closes the drawer');
    assert.match((await readCalendar(page)).title, /^January /);

    await page.click('#eventListToggler > button');
    await day(page, 3).click();
    assert.deepEqual(await panels(page),
      { sidebar: false, events: true, sidebarToggler: 'false', eventListToggler: 'true' });
    assert.equal(await overflow(), 0);
    // Every day cell fits, with room for its number.
    const cells = await page.$$eval('td[data-day] .day', (nodes) => nodes.map((n) => n.getBoundingClientRect().width));
    assert.ok(Math.min(...cells) >= 30, `day cells ${Math.min(...cells)} px wide`);
  });

  test('without toggles a narrow calendar keeps its panels open', async () => {
    const page = await openPublished([['m_bSidebarToggler=0', 'm_bEventListToggler=0']], { width: 360, height: 900 });
    assert.deepEqual(await panels(page),
      { sidebar: true, events: true, sidebarToggler: null, eventListToggler: null });
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth - innerWidth), 0);
  });

  test('each calendar follows its own width, also when it changes', async () => {
    const page = await openPublished([[], []], { width: 1300, height: 900 });
    const narrow = () => page.$$eval('.kalo-calendar', (nodes) => nodes.map((n) => n.classList.contains('calendar-narrow')));
    assert.deepEqual(await narrow(), [false, false]);
    await page.evaluate(() => { document.getElementById('KaloCalendar1_container').style.width = '400px'; });
    await page.waitForFunction(() => document.getElementById('KaloCalendar1').classList.contains('calendar-narrow'));
    assert.deepEqual(await narrow(), [true, false]);
    assert.equal((await panels(page, 'KaloCalendar1')).events, false);
    assert.equal((await panels(page, 'KaloCalendar2')).events, true);
    await page.evaluate(() => { document.getElementById('KaloCalendar1_container').style.width = ''; });
    await page.waitForFunction(() => !document.getElementById('KaloCalendar1').classList.contains('calendar-narrow'));
    assert.deepEqual(await panels(page, 'KaloCalendar1'),
      { sidebar: true, events: true, sidebarToggler: 'true', eventListToggler: 'true' });
  });
});
