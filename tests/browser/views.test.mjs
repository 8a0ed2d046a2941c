// The views file on pages of the widget's files with calendars of our own making: the Subscribe
// menu's links (their targets are not fetched), its keys and its copy; the upcoming list, its
// days, entries, "More", the toggle and languages; the view an 'auto' calendar starts with at each
// width; the print view; and axe-core on both views with the menu open.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { describe, test } from 'node:test';
import { axeFile, browser, openPage, scratchFile, server, setUp, viewsPage } from './helper.mjs';

setUp();

const NOW = new Date('2027-01-10T10:00:00'); // a Sunday
const FEED = 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//views//EN\r\nEND:VCALENDAR\r\n';

const EVENTS = [
  { id: 1, name: 'Past', date: '2027-01-03' },
  { id: 2, name: 'Exhibition', date: ['2027-01-05', '2027-01-20'], color: '#2e7d32' },
  { id: 3, name: 'Choir', date: ['2026-09-01 19:00', '2026-09-01 21:00'], rrule: 'FREQ=WEEKLY;BYDAY=TU', location: 'Town hall' },
  { id: 4, name: 'Concert', date: '2027-01-12 18:00', color: '#aa00aa' },
  { id: 5, name: 'Café evening', date: ['2027-01-15 20:00', '2027-01-15 23:00'], location: 'Café Über' }
];

// A page of one calendar with `options` (and the events), `width` its container's CSS width.
async function open(options, { width = '100%', viewport = 1200, title, lang } = {}) {
  const site = viewsPage([{ options: { calendarEvents: EVENTS, ...options }, width }],
    { title, lang, files: { 'club calendar.ics': FEED } });
  const base = server.add(site);
  const page = await openPage(browser, base + 'views.html', { width: viewport, now: NOW });
  page.base = base.replace(/\/$/, '');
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
  test('links the feed, made absolute from the page, for each program', async () => {
    const page = await open({ subscribe: 'club calendar.ics' }, { title: 'Club & Café' });
    const feed = `${page.base}/club%20calendar.ics`;
    const webcal = feed.replace(/^http:/, 'webcal:');
    const links = await page.$$eval('#KaloCalendar1 .views-menu [role="menuitem"]', (items) =>
      items.map((item) => [item.textContent, item.getAttribute('href'), item.getAttribute('target')]));
    assert.deepEqual(links, [
      ['Apple Calendar, Outlook', webcal, null],
      ['Google Calendar', 'https://calendar.google.com/calendar/render?cid=' + encodeURIComponent(webcal), '_blank'],
      ['Outlook.com', 'https://outlook.live.com/calendar/0/addfromweb?url=' + encodeURIComponent(feed) +
        '&name=Club%20%26%20Caf%C3%A9', '_blank'],
      ['Download', feed, null],
      ['Copy link', null, null]
    ]);
    // Download gives the feed itself.
    await page.click('.views-subscribe');
    const [file] = await Promise.all([page.waitForEvent('download'), page.click('text=Download')]);
    assert.equal(fs.readFileSync(await file.path(), 'utf8'), FEED);
    assert.equal(file.suggestedFilename(), 'club calendar.ics');
    // Copy link puts the address on the clipboard and says so.
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.click('.views-subscribe');
    await page.click('text=Copy link');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), feed);
    assert.equal(await page.textContent('.views-status'), 'Link copied');
    assert.equal(await page.getAttribute('.views-menu', 'hidden'), '');
    // No program's page was asked for.
    assert.deepEqual(page.errors, []);
  });

  test('opens, moves and shuts with the keys, and gives the focus back', async () => {
    const page = await open({ subscribe: 'club calendar.ics' });
    const state = () => page.evaluate(() => ({
      open: document.querySelector('.views-subscribe').getAttribute('aria-expanded'),
      hidden: document.querySelector('.views-menu').hidden,
      focus: document.activeElement.textContent
    }));
    await page.focus('.views-subscribe');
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
      }
    }
    // A click elsewhere shuts it.
    await page.mouse.click(5, 600);
    assert.equal((await state()).open, 'false');
    assert.deepEqual(page.errors, []);
  });

  test('is left out for a feed a calendar program could not subscribe to', async () => {
    for (const subscribe of ['javascript:alert(1)', 'data:text/calendar,x', '']) {
      const page = await open({ subscribe });
      assert.equal(await page.locator('#KaloCalendar1 .calendar-views').count(), 0, subscribe);
      await page.context().close();
    }
  });
});

describe('the upcoming list', () => {
  test('lists the next events from today under their days, each a button named with its day', async () => {
    const page = await open({ view: 'upcoming', upcoming: 4 });
    assert.deepEqual(await view(page), { list: true, grid: 'presentation', title: 'Upcoming events', toggle: 'Month' });
    assert.deepEqual(await readList(page), {
      days: [
        ['Sunday, January 10', ['Exhibition , Sunday, January 10, 2027 Jan 5 – Jan 20']],
        ['Tuesday, January 12', ['Concert , Tuesday, January 12, 2027 18:00',
          'Choir , Tuesday, January 12, 2027 19:00 – 21:00 Town hall']],
        ['Friday, January 15', ['Café evening , Friday, January 15, 2027 20:00 – 23:00 Café Über']]
      ],
      more: true
    });
    // The month's grid and panels are out of sight.
    assert.deepEqual(await page.$$eval('#KaloCalendar1 .calendar-sidebar, #KaloCalendar1 .calendar-events, ' +
      '#KaloCalendar1 tbody', (nodes) => nodes.map((n) => n.checkVisibility())), [false, false, false]);
    // "More" shows the next four, the focus on the first of them.
    await page.click('.views-more');
    const more = await readList(page);
    assert.deepEqual(more.days.slice(3).map(([day]) => day),
      ['Tuesday, January 19', 'Tuesday, January 26', 'Tuesday, February 2', 'Tuesday, February 9']);
    assert.equal(await page.evaluate(() => document.activeElement.textContent),
      'Choir, Tuesday, January 19, 202719:00 – 21:00Town hall');
    // An entry is chosen like one of a day's list.
    await page.evaluate(() => $('#KaloCalendar1').on('selectEvent', (e, chosen) => { window.chosen = chosen.id; }));
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => window.chosen), 3);
    await page.click('.views-list >> text=Concert');
    assert.equal(await page.evaluate(() => window.chosen), 4);
    assert.deepEqual(page.errors, []);
  });

  test('switches with the month by the toggle, and takes new events in', async () => {
    const page = await open({ view: 'upcoming', upcoming: 2 });
    await page.click('.views-toggle');
    assert.deepEqual(await view(page), { list: false, grid: 'grid', title: 'January 2027', toggle: 'Upcoming events' });
    assert.equal(await page.isVisible('#KaloCalendar1 tbody td[data-day]'), true);
    await page.click('.views-toggle');
    assert.equal((await view(page)).list, true);
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('addEvents', { id: 9, name: 'Added', date: '2027-01-11' }));
    assert.deepEqual((await readList(page)).days.map(([day, names]) => [day, names.length]),
      [['Sunday, January 10', 1], ['Monday, January 11', 1]]);
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('destroy'));
    assert.equal(await page.locator('#KaloCalendar1 *').count(), 0);
    assert.deepEqual(page.errors, []);
  });

  test('writes in the calendar\'s language', async () => {
    const page = await open({ view: 'upcoming', upcoming: 2, language: 'de', subscribe: 'club calendar.ics' }, { lang: 'de' });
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
    const page = await open({ view: 'upcoming', upcoming: 3, subscribe: 'club calendar.ics' });
    const pdf = scratchFile('views.pdf', '');
    await page.pdf({ path: pdf, format: 'A4' });
    const text = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
    for (const shown of ['Upcoming events', 'SUNDAY, JANUARY 10', 'Exhibition', 'Concert', 'Choir', 'Town hall']) {
      assert.ok(text.includes(shown), `${shown} is printed`);
    }
    // Neither the month's grid and panels nor the buttons.
    for (const hidden of ['MON', 'WED', 'February', 'Subscribe', 'Month', 'More', 'Café evening']) {
      assert.ok(!text.includes(hidden), `${hidden} is not printed`);
    }
  });
});

describe('the view a calendar starts with', () => {
  // options, container width, viewport width; whether it starts with the list.
  const cases = [
    [{ view: 'auto' }, '200px', 1200, true],
    // A 320-pixel phone leaves the calendar 302 pixels (the page's margins, the border).
    [{ view: 'auto' }, '100%', 320, false],
    [{ view: 'auto' }, '100%', 300, true],
    [{ view: 'auto' }, '299px', 1200, true],
    [{ view: 'auto' }, '302px', 1200, false], // 300 pixels inside its border
    [{ view: 'auto' }, '100%', 1200, false],
    [{ view: 'upcoming' }, '100%', 1200, true],
    [{ view: 'month' }, '200px', 1200, false],
    [{ upcoming: 5 }, '200px', 1200, false]
  ];
  for (const [options, width, viewport, list] of cases) {
    test(`${JSON.stringify(options)} in ${width} of ${viewport} pixels: ${list ? 'the list' : 'the month'}`, async () => {
      const page = await open(options, { width, viewport });
      assert.equal((await view(page)).list, list);
      assert.equal(await page.locator('.views-toggle').count(), 1);
      await page.context().close();
    });
  }

  test('without the options the calendar is today\'s month, with nothing of the views', async () => {
    const page = await open({});
    assert.deepEqual(await view(page), { list: false, grid: 'grid', title: 'January 2027', toggle: null });
    assert.equal(await page.locator('#KaloCalendar1 .calendar-views, #KaloCalendar1 .views-list').count(), 0);
    assert.equal(await page.$$eval('style', (styles) => styles.filter((style) => style.textContent.includes('.views-')).length),
      0, 'no styles put in');
  });

  test('an auto calendar without a width at first decides once it has one', async () => {
    const page = await open({ view: 'auto' }, { width: '0px' });
    assert.equal((await view(page)).list, false);
    await page.evaluate(() => { document.getElementById('KaloCalendar1').parentNode.style.width = '250px'; });
    await page.waitForFunction(() => document.getElementById('KaloCalendar1').classList.contains('view-upcoming'));
    // Once decided, it stays as the visitor leaves it.
    await page.click('.views-toggle');
    await page.evaluate(() => { document.getElementById('KaloCalendar1').parentNode.style.width = '200px'; });
    await page.evaluate(() => new Promise(requestAnimationFrame));
    assert.equal((await view(page)).list, false);
  });
});

describe('accessibility', () => {
  for (const [name, width, viewport] of [['wide', '100%', 1200], ['phone', '100%', 320], ['side column', '200px', 1200]]) {
    test(`axe-core finds no violation in either view, the menu open (${name})`, async () => {
      const page = await open({ view: 'upcoming', subscribe: 'club calendar.ics', upcoming: 3 }, { width, viewport });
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
