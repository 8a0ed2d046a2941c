// The calendar's settings as kalo-host sets them, seen on the published page: week start, today's
// mark, the toggles and what is open on load, the languages (those of the languages file too,
// right to left among them), several calendars on one page, and the layout from a 100-pixel side
// column and a phone to a wide screen.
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
    // Other tags: the primary language's table (of the languages file for Italian), or English.
    { language: 'pt-BR', title: 'Janeiro', weekday: 'Dom', heading: '1 de janeiro', empty: 'Sem eventos', previous: 'Ano anterior' },
    { language: 'it', title: 'Gennaio', weekday: 'Dom', heading: '1 gennaio', empty: 'Nessun evento', previous: 'Anno precedente' },
    { language: 'sw', title: 'January', weekday: 'Sun', heading: 'January 1', empty: 'No events', previous: 'Previous year' },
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

describe('languages of the languages file', () => {
  // Their texts with the browser's names and dates (on the Gregorian calendar and in the grid's
  // digits), counts in the language's plural forms and digits; and a language without texts,
  // which is English throughout, also once the file has come. Saturday 9 January 2027 holds an
  // all-day event and a timed one; the 10th none.
  const events = ['m_arrEvents[0]=Fest|2027-01-09||||#ff0000', 'm_arrEvents[1]=Treffen|2027-01-09|10:00|||'];
  const cases = [
    { language: 'ja', title: '2027年1月', weekday: '土曜日', heading: '1月9日', count: '2件の予定', allDay: '終日',
      empty: '予定はありません', previous: '前年', add: 'カレンダーに追加: Fest', dir: null },
    { language: 'fa', title: 'ژانویهٔ 2027', weekday: 'شنبه', heading: '9 ژانویه', count: '۲ رویداد', allDay: 'تمام روز',
      empty: 'رویدادی نیست', previous: 'سال قبل', add: 'افزودن به تقویم: Fest', dir: 'rtl' },
    { language: 'he', title: 'ינואר 2027', weekday: 'יום שבת', heading: '9 בינואר', count: 'שני אירועים', allDay: 'כל היום',
      empty: 'אין אירועים', previous: 'השנה הקודמת', add: 'הוספה ללוח השנה: Fest', dir: 'rtl' },
    { language: 'sw', title: 'January 2027', weekday: 'Saturday', heading: 'January 9', count: '2 events', allDay: 'All day',
      empty: 'No events', previous: 'Previous year', add: 'Add to calendar: Fest', dir: null }
  ];
  const show = (page, date) => page.evaluate((d) => $('#KaloCalendar1').kaloCalendar('selectDate', d), date);
  for (const c of cases) {
    test(`language ${c.language}`, async () => {
      const page = await openPublished([[`m_strLanguage=${c.language}`, ...events]]);
      await page.waitForFunction(() => $.fn.kaloCalendar.moreLanguages);
      await show(page, '2027-01-09');
      const text = (selector) => page.$eval('#KaloCalendar1 ' + selector, (n) => n.textContent);
      const label = (selector) => page.getAttribute('#KaloCalendar1 ' + selector, 'aria-label');
      assert.deepEqual(
        [await text('.calendar-title-text'), await text('.event-weekday'), await text('.event-header > p'),
          await text('.event-count'), await text('.event-time'),
          await label('button[data-action="previous-year"]'), await label('.event-add'),
          await page.getAttribute('#KaloCalendar1', 'dir')],
        [c.title, c.weekday, c.heading, c.count, c.allDay, c.previous, c.add, c.dir]);
      assert.ok((await label('td[aria-selected="true"]')).endsWith(', ' + c.count));
      await show(page, '2027-01-10');
      assert.equal(await text('.event-empty'), c.empty);
      assert.deepEqual(page.errors, []);
    });
  }

  // Every line of the list ends at the list's right edge: the heading's, the entries' and that
  // of an empty day.
  for (const language of ['he', 'fa']) {
    test(`right to left (${language}), every line of the list is aligned right`, async () => {
      const page = await openPublished([[`m_strLanguage=${language}`, ...events]]);
      await page.waitForFunction(() => $.fn.kaloCalendar.moreLanguages);
      const gaps = (date) => page.evaluate((d) => {
        $('#KaloCalendar1').kaloCalendar('selectDate', d);
        const lines = document.querySelectorAll('#KaloCalendar1 .event-header > *, #KaloCalendar1 .event-info > p, #KaloCalendar1 .event-empty');
        return Array.from(lines).filter((line) => line.textContent).map((line) => {
          const range = document.createRange();
          range.selectNodeContents(line);
          const text = range.getBoundingClientRect();
          const box = line.getBoundingClientRect();
          const style = getComputedStyle(line);
          return { line: line.textContent, left: Math.round(text.left - box.left - parseFloat(style.paddingLeft)),
            right: Math.round(box.right - parseFloat(style.paddingRight) - text.right) };
        });
      }, date);
      for (const date of ['2027-01-09', '2027-01-10']) {
        const found = await gaps(date);
        assert.equal(found.length, date.endsWith('09') ? 7 : 3, JSON.stringify(found));
        for (const { line, left, right } of found) {
          assert.ok(right <= 1 && left > right, `${line}: ${left} px left, ${right} px right`);
        }
      }
    });
  }

  test('a right-to-left language mirrors the side bar, the grid and the list, and the arrow keys', async () => {
    const page = await openPublished([['m_strLanguage=he']]);
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2027-01-13'));
    const places = await page.evaluate(() => {
      const left = (selector) => document.querySelector('#KaloCalendar1 ' + selector).getBoundingClientRect().left;
      const headers = Array.from(document.querySelectorAll('#KaloCalendar1 .calendar-header-day'),
        (cell) => cell.getBoundingClientRect().left);
      return {
        sidebarRightOfGrid: left('.calendar-sidebar') > left('.calendar-inner'),
        listLeftOfGrid: left('.calendar-events') < left('.calendar-inner'),
        firstWeekdayRightmost: headers[0] === Math.max(...headers)
      };
    });
    assert.deepEqual(places, { sidebarRightOfGrid: true, listLeftOfGrid: true, firstWeekdayRightmost: true });
    await day(page, 13).focus();
    await page.keyboard.press('ArrowLeft');
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')).then((l) => /14/.test(l)), true,
      'the left arrow goes on to the next day');
    assert.deepEqual(page.errors, []);
  });
});

describe('phones and side columns', () => {
  const openPhone = (settings, width, height = 700) => openPage(browser, server.add(publish([settings])),
    { width, height, touch: true });
  const listInView = (page) => page.$eval('#KaloCalendar1 .calendar-events', (list) => {
    const box = list.getBoundingClientRect();
    return list.checkVisibility() && box.height > 0 && box.top < innerHeight && box.bottom > 0;
  });

  test('tapping a day with events on a phone opens its list and brings it into view; an empty day does not', async () => {
    const page = await openPhone([], 320, 480);
    const { month } = await pageToday(page);
    assert.equal(await listInView(page), false);
    await day(page, 2).tap();
    assert.equal((await panels(page)).events, false, 'an empty day leaves the list folded');
    await day(page, 12).tap();
    assert.deepEqual([(await panels(page)).events, await listInView(page)], [true, true]);
    assert.equal((await readCalendar(page)).heading, `${monthNames[month]} 12`);
  });

  test('the open month drawer keeps the focus, and Escape gives it back to its toggle', async () => {
    const page = await openPhone([], 375);
    await page.click('#sidebarToggler > button');
    const inDrawer = () => page.evaluate(() => Boolean(document.activeElement.closest('#KaloCalendar1 .calendar-sidebar')));
    const seen = [];
    for (let i = 0; i < 20; i++) {
      await page.keyboard.press('Tab');
      seen.push(await inDrawer());
    }
    for (let i = 0; i < 3; i++) {
      await page.keyboard.press('Shift+Tab');
      seen.push(await inDrawer());
    }
    assert.deepEqual(seen, Array(23).fill(true));
    await page.keyboard.press('Escape');
    assert.equal((await panels(page)).sidebar, false);
    assert.equal(await page.evaluate(() => document.activeElement === document.querySelector('#sidebarToggler > button')), true);
  });

  test('the open drawer is as tall as its months and leaves the title readable', async () => {
    const page = await openPhone([], 375);
    await page.click('#sidebarToggler > button');
    const layout = await page.evaluate(() => {
      const box = (selector) => document.querySelector('#KaloCalendar1 ' + selector).getBoundingClientRect();
      const drawer = box('.calendar-sidebar');
      const title = box('.calendar-title-text');
      const toggle = box('#sidebarToggler');
      return {
        drawerShare: drawer.height / box('.calendar-inner').height,
        drawerBelowTitle: drawer.top >= title.bottom - 0.5,
        toggleClearOfTitle: toggle.right <= title.left || toggle.bottom <= title.top
      };
    });
    assert.ok(layout.drawerShare < 0.8, `the drawer is ${layout.drawerShare} of the month's height`);
    assert.deepEqual([layout.drawerBelowTitle, layout.toggleClearOfTitle], [true, true]);
  });

  // Weekday names that fit, one line of title clear of the toggles, and nothing overlapping.
  const sideColumn = (page) => page.evaluate(() => {
    const root = document.getElementById('KaloCalendar1');
    const box = (node) => node.getBoundingClientRect();
    const overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
    const title = root.querySelector('.calendar-title-text');
    const titleBox = box(title);
    const numbers = Array.from(root.querySelectorAll('.day-number'), box);
    const headers = Array.from(root.querySelectorAll('.calendar-header-day'));
    return {
      weekdays: headers.map((cell) => cell.textContent),
      weekdaysFit: headers.every((cell) => cell.scrollWidth <= cell.clientWidth),
      titleOneLine: title.getClientRects().length === 1 && titleBox.height < 2 * parseFloat(getComputedStyle(title).fontSize),
      titleClear: Array.from(root.querySelectorAll('#sidebarToggler, #eventListToggler, .month-step'), box)
        .every((b) => !overlap(b, titleBox)),
      numbersApart: numbers.every((a, i) => numbers.every((b, j) => i === j || !overlap(a, b))),
      inside: Array.from(root.querySelectorAll('.day-number, .calendar-header-day, .month-step'), box)
        .every((b) => b.left >= box(root).left - 0.5 && b.right <= box(root).right + 0.5)
    };
  });

  for (const width of [200, 160]) {
    test(`a calendar ${width} pixels wide stays tidy, with short weekday names`, async () => {
      const page = await openPhone([], 600);
      await page.evaluate((w) => { document.getElementById('KaloCalendar1_container').style.width = w + 'px'; }, width);
      await page.waitForFunction(() => document.getElementById('KaloCalendar1').classList.contains('calendar-tiny'));
      const shown = await sideColumn(page);
      assert.ok(shown.weekdays.every((name) => name.length <= 2), shown.weekdays.join(' '));
      assert.deepEqual(shown, { ...shown, weekdaysFit: true, titleOneLine: true, titleClear: true, numbersApart: true, inside: true });
    });
  }

  test('at 100 pixels nothing overlaps', async () => {
    const page = await openPhone([], 600);
    await page.evaluate(() => { document.getElementById('KaloCalendar1_container').style.width = '100px'; });
    await page.waitForFunction(() => document.getElementById('KaloCalendar1').classList.contains('calendar-tiny'));
    const shown = await sideColumn(page);
    assert.deepEqual([shown.titleClear, shown.numbersApart, shown.inside], [true, true, true]);
  });

  test('touch targets at 320 pixels are at least 44 pixels, and nothing moves on load', async () => {
    const page = await openPage(browser, server.add(publish([[]])), {
      width: 320, height: 700, touch: true,
      init: () => {
        window.transitions = [];
        document.addEventListener('transitionrun', (e) => window.transitions.push(e.target.className), true);
      }
    });
    const targets = (scope) => page.evaluate((selector) => Array.from(document.querySelectorAll(selector))
      .filter((node) => node.checkVisibility({ visibilityProperty: true }))
      .map((node) => {
        const box = node.getBoundingClientRect();
        return { name: node.getAttribute('aria-label') || node.textContent, width: box.width, height: box.height };
      }), scope);
    await page.waitForTimeout(400);
    assert.deepEqual(await page.evaluate(() => window.transitions), [], 'no transition runs on load');
    await day(page, 12).tap();
    await page.click('#sidebarToggler > button');
    const buttons = await targets('#KaloCalendar1 button, #KaloCalendar1 .event-container');
    const small = buttons.filter((b) => b.width < 44 || b.height < 44);
    assert.deepEqual(small, []);
    await page.click('#sidebarToggler > button');
    // Day cells are as wide as their column allows, and 44 pixels tall.
    const cells = await targets('#KaloCalendar1 td[data-day]');
    assert.deepEqual(cells.filter((c) => c.height < 44), []);
  });
});

describe('the grid\'s size', () => {
  test('every month has six rows of one height, so switching months does not move the page', async () => {
    const page = await openPublished([[]]);
    const heights = [];
    // February 2026 spans four weeks, December 2026 five and August 2026 six.
    for (const date of ['2026-02-10', '2026-12-10', '2026-08-10']) {
      await page.evaluate((d) => $('#KaloCalendar1').kaloCalendar('selectDate', d), date);
      heights.push(await page.$eval('#KaloCalendar1', (root) => [root.querySelectorAll('tbody tr').length,
        root.querySelector('.calendar-table').getBoundingClientRect().height, root.getBoundingClientRect().height]));
    }
    assert.deepEqual(heights.map((h) => h[0]), [6, 6, 6]);
    assert.deepEqual(heights.map((h) => h[1]), Array(3).fill(heights[0][1]));
    assert.deepEqual(heights.map((h) => h[2]), Array(3).fill(heights[0][2]));
  });

  test('on a wide screen day cells and markers grow with the room, and the list takes the grid\'s height', async () => {
    const sizes = {};
    for (const width of [1200, 1920]) {
      const page = await openPublished([[]], { width, height: 1100 });
      await day(page, 12).click();
      sizes[width] = await page.$eval('#KaloCalendar1', (root) => ({
        cell: root.querySelector('td[data-day] .day').getBoundingClientRect().width,
        marker: root.querySelector('.day-marker').getBoundingClientRect().width,
        list: root.querySelector('.event-list').getBoundingClientRect().height,
        grid: root.querySelector('.calendar-table').getBoundingClientRect().height
      }));
    }
    assert.ok(sizes[1920].cell > 1.3 * sizes[1200].cell, JSON.stringify(sizes));
    assert.ok(sizes[1920].marker > sizes[1200].marker, JSON.stringify(sizes));
    assert.ok(sizes[1920].cell < 200, 'to a sensible maximum');
    assert.ok(sizes[1920].list >= 0.8 * sizes[1920].grid, JSON.stringify(sizes));
  });
});
