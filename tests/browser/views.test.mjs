// The views on pages published by kalo-host with the further settings: the Subscribe menu's links
// to the calendar's file (their targets are not fetched), its download, copy and keys; the
// upcoming list, its days, entries, "More", the toggle and languages; the view an 'auto' calendar
// starts with at each width; the print view; and axe-core on both views with the menu open.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { axeFile, browser, openPage, publish, scratchFile, server, setUp } from './helper.mjs';

setUp();

const NOW = new Date('2027-01-10T10:00:00'); // a Sunday

// Event lines: name|date|time|end date|end time|colour|link|rule|excluded dates.
const EVENTS = scratchFile('views-events.txt', [
  'Past|2027-01-03||||',
  'Exhibition|2027-01-05||2027-01-20||#2e7d32',
  'Choir|2026-09-01|19:00|2026-09-01|21:00|#3788d8||FREQ=WEEKLY;BYDAY=TU|2027-02-02',
  'Concert|2027-01-12|18:00|||#aa00aa',
  'Café evening|2027-01-15|20:00|2027-01-15|23:00|'
].join('\n') + '\n');

// The published page of one calendar with the further `settings` and the events, its container
// `width` wide (CSS), in a window `viewport` pixels wide; page.site is the published folder.
async function open(settings, { width, viewport = 1200 } = {}) {
  const site = publish([[`m_arrEvents=@${EVENTS}`, ...settings]]);
  const base = server.add(site);
  // The container's width is set before the calendar is built, as the page's own style would.
  const init = width && `document.addEventListener('DOMContentLoaded', () => document.head.append(Object.assign(
    document.createElement('style'), { textContent: '#KaloCalendar1_container { width: ${width} !important; }' })));`;
  const page = await openPage(browser, base + 'index.html', { width: viewport, now: NOW, init });
  page.base = base.replace(/\/$/, '');
  page.site = site;
  return page;
}

// The list as a screen reader has it: [heading, [entry names...]] per day (the headings' level
// and the entries' list checked on the way), and whether a "More" button (named `more`) follows.
async function readList(page, more = 'More') {
  const days = [];
  let hasMore = false;
  const tree = await page.locator('#KaloCalendar1 .views-list').ariaSnapshot();
  for (const line of tree.split('\n')) {
    const [, role, name] = /^\s*- (heading|button|list|listitem)(?: "(.*?)")?/.exec(line) || [];
    if (role === 'heading') {
      assert.match(line, /\[level=3\]/);
      days.push([name, []]);
    } else if (role === 'button' && name === more) {
      hasMore = true;
    } else if (role === 'button') {
      assert.ok(days.length && tree.includes(`- listitem:\n${line}`), `${name} is an item of its day's list`);
      days.at(-1)[1].push(name);
    }
  }
  return { days, more: hasMore };
}

const view = (page) => page.$eval('#KaloCalendar1', (root) => ({
  list: root.classList.contains('view-upcoming'),
  grid: root.querySelector('.calendar-table').getAttribute('role'),
  title: root.querySelector('.calendar-title-text').textContent,
  toggle: (root.querySelector('.views-toggle') || {}).textContent || null
}));

describe('the Subscribe menu', () => {
  test('links the calendar\'s file, made absolute from the page\'s address, for each program', async () => {
    // The page in a folder whose name the address encodes.
    const published = await open(['subscribe=1']);
    const parent = path.dirname(published.site);
    fs.cpSync(published.site, path.join(parent, 'Club Café'), { recursive: true });
    await published.context().close();
    const base = server.add(parent);
    const page = await openPage(browser, base + 'Club%20Caf%C3%A9/index.html', { now: NOW });
    const feed = `${base}Club%20Caf%C3%A9/KaloCalendar1.ics`;
    const webcal = feed.replace(/^http:/, 'webcal:');
    const links = await page.$$eval('#KaloCalendar1 .views-menu [role="menuitem"]', (items) =>
      items.map((item) => [item.textContent, item.getAttribute('href'), item.getAttribute('target')]));
    assert.deepEqual(links, [
      ['Apple Calendar, Outlook', webcal, null],
      ['Google Calendar', 'https://calendar.google.com/calendar/render?cid=' + encodeURIComponent(webcal), '_blank'],
      ['Outlook.com', 'https://outlook.live.com/calendar/0/addfromweb?url=' + encodeURIComponent(feed) +
        '&name=Kalo%20Calendar', '_blank'],
      ['Download', feed, null],
      ['Copy link', null, null]
    ]);
    // Download gives the calendar's file as publish wrote it.
    await page.click('.views-subscribe');
    const [file] = await Promise.all([page.waitForEvent('download'), page.click('.views-menu >> text=Download')]);
    assert.equal(fs.readFileSync(await file.path(), 'utf8'),
      fs.readFileSync(path.join(parent, 'Club Café', 'KaloCalendar1.ics'), 'utf8'));
    assert.equal(file.suggestedFilename(), 'KaloCalendar1.ics');
    // Copy link puts the address on the clipboard and says so.
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.click('.views-subscribe');
    await page.click('.views-menu >> text=Copy link');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), feed);
    assert.equal(await page.textContent('.views-status'), 'Link copied');
    assert.equal(await page.getAttribute('.views-menu', 'hidden'), '');
    assert.deepEqual(page.errors, []);
  });

  test('opens, moves and shuts with the keys, and gives the focus back', async () => {
    const page = await open(['subscribe=1']);
    const state = () => page.evaluate(() => ({
      open: document.querySelector('.views-subscribe').getAttribute('aria-expanded'),
      hidden: document.querySelector('.views-menu').hidden,
      focus: document.activeElement.textContent
    }));
    await page.focus('.views-subscribe');
    // key, whether the menu is open then, the focused item (null: elsewhere)
    const steps = [
      ['Enter', 'true', 'Apple Calendar, Outlook'],
      ['ArrowDown', 'true', 'Google Calendar'],
      ['End', 'true', 'Copy link'],
      ['ArrowDown', 'true', 'Apple Calendar, Outlook'],
      ['ArrowUp', 'true', 'Copy link'],
      ['Home', 'true', 'Apple Calendar, Outlook'],
      ['Escape', 'false', 'Subscribe'],
      ['ArrowUp', 'true', 'Copy link'],
      ['Tab', 'false', null],
      ['Shift+Tab', 'false', 'Subscribe'],
      [' ', 'true', 'Apple Calendar, Outlook']
    ];
    for (const [key, open, focus] of steps) {
      await page.keyboard.press(key);
      const now = await state();
      assert.equal(now.open, open, key);
      assert.equal(now.hidden, open === 'false', key);
      if (focus) {
        assert.equal(now.focus, focus, key);
      } else {
        assert.notEqual(now.focus, 'Subscribe', key);
      }
    }
    // A click elsewhere shuts it.
    await page.mouse.click(5, 600);
    assert.equal((await state()).open, 'false');
    assert.deepEqual(page.errors, []);
  });

  test('is left out for a feed a calendar program could not subscribe to', async () => {
    const page = await open(['subscribe=1']);
    const counts = await page.evaluate(() => ['javascript:alert(1)', 'data:text/calendar,x', ' ', 42].map((subscribe) => {
      $('#KaloCalendar1').kaloCalendar({ subscribe });
      return document.querySelectorAll('#KaloCalendar1 .calendar-views').length;
    }));
    assert.deepEqual(counts, [0, 0, 0, 0]);
  });
});

describe('the upcoming list', () => {
  test('lists the next events from today under their days, each a button named with its day', async () => {
    const page = await open(['start=upcoming', 'upcoming=4']);
    assert.deepEqual(await view(page), { list: true, grid: 'presentation', title: 'Upcoming events', toggle: 'Month' });
    assert.deepEqual(await readList(page), {
      days: [
        ['Sunday, January 10', ['Exhibition , Sunday, January 10, 2027 Jan 5 – Jan 20']],
        ['Tuesday, January 12', ['Concert , Tuesday, January 12, 2027 18:00', 'Choir , Tuesday, January 12, 2027 19:00 – 21:00']],
        ['Friday, January 15', ['Café evening , Friday, January 15, 2027 20:00 – 23:00']]
      ],
      more: true
    });
    // The month's grid and panels are out of sight.
    assert.deepEqual(await page.$$eval('#KaloCalendar1 .calendar-sidebar, #KaloCalendar1 .calendar-events, ' +
      '#KaloCalendar1 tbody', (nodes) => nodes.map((n) => n.checkVisibility())), [false, false, false]);
    // "More" shows the next four, the series' without its excluded day, the focus on the first.
    await page.click('.views-more');
    assert.deepEqual((await readList(page)).days.slice(3).map(([day]) => day),
      ['Tuesday, January 19', 'Tuesday, January 26', 'Tuesday, February 9', 'Tuesday, February 16']);
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Choir, Tuesday, January 19, 202719:00 – 21:00');
    // An entry is chosen like one of a day's list.
    await page.evaluate(() => $('#KaloCalendar1').on('selectEvent', (e, chosen) => { window.chosen = chosen.name; }));
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => window.chosen), 'Choir');
    await page.click('.views-list >> text=Concert');
    assert.equal(await page.evaluate(() => window.chosen), 'Concert');
    assert.deepEqual(page.errors, []);
  });

  test('switches with the month by the toggle, and takes new events in with their places', async () => {
    const page = await open(['start=upcoming', 'upcoming=2']);
    await page.click('.views-toggle');
    assert.deepEqual(await view(page), { list: false, grid: 'grid', title: 'January 2027', toggle: 'Upcoming events' });
    assert.equal(await page.isVisible('#KaloCalendar1 tbody td[data-day]'), true);
    await page.click('.views-toggle');
    assert.equal((await view(page)).list, true);
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('addEvents',
      { id: 9, name: 'Talk', date: '2027-01-11 18:30', location: 'Library' }));
    assert.deepEqual((await readList(page)).days, [['Sunday, January 10', ['Exhibition , Sunday, January 10, 2027 Jan 5 – Jan 20']],
      ['Monday, January 11', ['Talk , Monday, January 11, 2027 18:30 Library']]]);
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('destroy'));
    assert.equal(await page.locator('#KaloCalendar1 *').count(), 0);
    assert.deepEqual(page.errors, []);
  });

  test('writes in the calendar\'s language', async () => {
    const page = await open(['start=upcoming', 'upcoming=2', 'subscribe=1', 'm_strLanguage=de']);
    assert.deepEqual(await view(page), { list: true, grid: 'presentation', title: 'Nächste Termine', toggle: 'Monat' });
    assert.equal(await page.textContent('.views-subscribe'), 'Abonnieren');
    assert.deepEqual(await readList(page, 'Mehr'), {
      days: [['Sonntag, 10. Januar', ['Exhibition , Sonntag, 10. Januar 2027 5. Jan – 20. Jan']],
        ['Dienstag, 12. Januar', ['Concert , Dienstag, 12. Januar 2027 18:00']]],
      more: true
    });
    assert.deepEqual(await page.$$eval('.views-menu [role="menuitem"]', (items) => items.slice(3).map((i) => i.textContent)),
      ['Herunterladen', 'Link kopieren']);
  });

  test('prints the list', async () => {
    const page = await open(['start=upcoming', 'upcoming=3', 'subscribe=1']);
    const pdf = scratchFile('views.pdf', '');
    await page.pdf({ path: pdf, format: 'A4' });
    const text = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
    for (const shown of ['Upcoming events', 'SUNDAY, JANUARY 10', 'Exhibition', 'Concert', 'Choir', '19:00 – 21:00']) {
      assert.ok(text.includes(shown), `${shown} is printed`);
    }
    // Neither the month's grid and panels nor the buttons.
    for (const hidden of ['MON', 'WED', 'February', 'Subscribe', 'Month', 'More', 'Café evening']) {
      assert.ok(!text.includes(hidden), `${hidden} is not printed`);
    }
  });
});

describe('in the languages of the languages file', () => {
  // The calendar is drawn in English first and again once the languages file has come: with the
  // views' texts of its language, its views there once, and the words under a repeating event
  // in its language; a language the file does not hold either stays English throughout.
  const cases = [
    { language: 'ja', title: '今後の予定', toggle: '月', subscribe: '購読', more: 'さらに表示',
      items: ['ダウンロード', 'リンクをコピー'], day: '1月10日日曜日', month: '2027年1月', repeat: '毎週火曜日' },
    { language: 'he', title: 'אירועים קרובים', toggle: 'חודש', subscribe: 'הרשמה', more: 'עוד',
      items: ['הורדה', 'העתקת קישור'], day: 'יום ראשון, 10 בינואר', month: 'ינואר 2027', repeat: 'כל יום שלישי' },
    { language: 'sw', title: 'Upcoming events', toggle: 'Month', subscribe: 'Subscribe', more: 'More',
      items: ['Download', 'Copy link'], day: 'Sunday, January 10', month: 'January 2027', repeat: 'Every Tuesday' }
  ];
  for (const c of cases) {
    test(c.language, async () => {
      const page = await open(['start=upcoming', 'upcoming=2', 'subscribe=1', `m_strLanguage=${c.language}`]);
      await page.waitForFunction(() => $.fn.kaloCalendar.moreLanguages);
      assert.deepEqual(await view(page), { list: true, grid: 'presentation', title: c.title, toggle: c.toggle });
      assert.equal(await page.textContent('.views-subscribe'), c.subscribe);
      assert.deepEqual(await page.$$eval('.views-menu [role="menuitem"]', (items) => items.slice(3).map((i) => i.textContent)),
        c.items);
      const list = await readList(page, c.more);
      assert.deepEqual([list.days[0][0], list.more], [c.day, true]);
      assert.equal(await page.locator('#KaloCalendar1 .calendar-views, #KaloCalendar1 .views-list').count(), 2);
      // "More", the toggle and the menu work in the calendar drawn again.
      await page.click('.views-more');
      assert.equal((await readList(page, c.more)).days.flatMap(([, entries]) => entries).length, 4);
      await page.click('.views-subscribe');
      assert.equal(await page.isVisible('.views-menu'), true);
      await page.keyboard.press('Escape');
      await page.click('.views-toggle');
      assert.deepEqual(await view(page), { list: false, grid: 'grid', title: c.month, toggle: c.title });
      await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2027-01-12'));
      assert.deepEqual(await page.$$eval('#KaloCalendar1 .event-repeat', (nodes) => nodes.map((n) => n.textContent)), [c.repeat]);
      assert.deepEqual(page.errors, []);
    });
  }

  // Every line of the list ends at its box's right edge: the days' headings, the entries' names
  // (without the day read out after them), times and places. ("More" is centred either way.)
  test('right to left (ar), every line of the upcoming list is aligned right', async () => {
    const page = await open(['start=upcoming', 'upcoming=3', 'm_strLanguage=ar']);
    await page.waitForFunction(() => $.fn.kaloCalendar.moreLanguages);
    const found = await page.evaluate(() => {
      const lines = document.querySelectorAll('#KaloCalendar1 .views-day, #KaloCalendar1 .views-list .event-info > p');
      return Array.from(lines).map((line) => {
        const range = document.createRange();
        range.selectNodeContents(line);
        if (line.classList.contains('event-title')) {
          range.setEndBefore(line.querySelector('.views-unseen'));
        }
        const text = range.getBoundingClientRect();
        const box = line.getBoundingClientRect();
        const style = getComputedStyle(line);
        return { line: line.textContent, left: Math.round(text.left - box.left - parseFloat(style.paddingLeft)),
          right: Math.round(box.right - parseFloat(style.paddingRight) - text.right) };
      });
    });
    // two days' headings, three entries' names and times
    assert.equal(found.length, 8, JSON.stringify(found));
    for (const { line, left, right } of found) {
      assert.ok(right <= 1 && left > right, `${line}: ${left} px left, ${right} px right`);
    }
    assert.equal((await view(page)).title, 'الأحداث القادمة');
  });
});

describe('the view a calendar starts with', () => {
  // settings, container width, window width; whether it starts with the list.
  const cases = [
    [['start=auto'], '200px', 1200, true],
    [['start=auto'], '479px', 1200, true],
    [['start=auto'], '482px', 1200, false], // 480 pixels inside its border
    // Phones held upright: a 320-pixel one leaves the calendar 302 pixels (the page's margins,
    // the border), a 430-pixel one 412.
    [['start=auto'], null, 320, true],
    [['start=auto'], null, 430, true],
    [['start=auto'], null, 768, false],
    [['start=auto'], null, 1200, false],
    [['start=upcoming'], null, 1200, true],
    // A number of events of its own offers the list beside the month it starts with.
    [['subscribe=1', 'upcoming=5'], '200px', 1200, false]
  ];
  for (const [settings, width, viewport, list] of cases) {
    test(`${settings.join(' ')}, ${width || 'the whole width'} of ${viewport} pixels: ${list ? 'the list' : 'the month'}`, async () => {
      const page = await open(settings, { width, viewport });
      assert.equal((await view(page)).list, list);
      assert.equal(await page.locator('.views-toggle').count(), 1);
      await page.context().close();
    });
  }

  test('without the settings the page has nothing of the views', async () => {
    const page = await open([]);
    assert.deepEqual(await view(page), { list: false, grid: 'grid', title: 'January 2027', toggle: null });
    assert.deepEqual(await page.$$eval('script[src]', (scripts) => scripts.map((script) => script.getAttribute('src'))),
      ['jquery-1.12.4.min.js', 'kalo-calendar.min.js', 'kalo-calendar-recurrence.min.js']);
    assert.equal(await page.locator('#KaloCalendar1 .calendar-views, #KaloCalendar1 .views-list').count(), 0);
  });

  test('an auto calendar without a width at first decides once it has one, and then stays', async () => {
    const page = await open(['start=auto'], { width: '0px' });
    assert.equal((await view(page)).list, false);
    const resize = (width) => page.evaluate((w) => {
      document.getElementById('KaloCalendar1_container').style.setProperty('width', w, 'important');
      return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    }, width);
    await resize('250px');
    assert.equal((await view(page)).list, true);
    await page.click('.views-toggle');
    await resize('200px');
    assert.equal((await view(page)).list, false);
  });
});

describe('accessibility', () => {
  for (const [name, width, viewport] of [['wide', null, 1200], ['phone', null, 320], ['side column', '200px', 1200]]) {
    test(`axe-core finds no violation in either view, the menu open (${name})`, async () => {
      const page = await open(['start=upcoming', 'subscribe=1', 'upcoming=3'], { width, viewport });
      await page.addScriptTag({ path: axeFile });
      const states = [];
      const check = async (state) => {
        const violations = await page.evaluate(async () => (await axe.run('#KaloCalendar1')).violations
          .map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`));
        states.push([state, violations]);
      };
      await check('list');
      await page.click('.views-subscribe');
      await check('list, menu open');
      await page.keyboard.press('Escape');
      await page.click('.views-toggle');
      await check('month');
      await page.click('.views-subscribe');
      await check('month, menu open');
      assert.deepEqual(states, states.map(([state]) => [state, []]));
    });
  }
});
