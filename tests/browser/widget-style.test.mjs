// The published page beyond the widget's own behaviour: the generated stylesheet restyles the
// calendar, malformed events leave the page working, both jQuery lines run it, the default page
// passes an accessibility check, markers stay visible, the page prints, text reads on any fill, and
// the calendar's font comes from the site itself unless the designer chose a font service.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import zlib from 'node:zlib';
import { axeFile, browser, day, jquery3File, openPage, publish, readCalendar, scratchFile, server, setUp } from './helper.mjs';

setUp();

// [selector, pseudo-element or state, property, value] read with getComputedStyle.
async function computed(page, checks) {
  const seen = [];
  for (const [selector, state, property] of checks) {
    const target = page.locator(selector).first();
    if (state === ':hover') {
      await target.hover();
    }
    seen.push(await target.evaluate((node, [pseudo, name]) =>
      getComputedStyle(node, pseudo).getPropertyValue(name), [state === '::after' ? '::after' : null, property]));
  }
  return seen;
}

describe('the generated stylesheet', () => {
  const restyle = [
    'm_clrAccent=#1E88E5', 'm_clrAccentHover=#64B5F6', 'm_clrAccentText=#FFF8E1', 'm_clrText=#263238',
    'm_clrBackground=#FAFAFA', 'm_clrEvents=#ECEFF1', 'm_clrDayHover=#FFE082', 'm_clrBorder=#FF5722',
    'm_nBorderWidth=3', 'm_nBorderRadius=16', 'm_strFontFamily=Georgia', 'm_nFontSize=12',
    'm_nHeaderFontSize=28', 'm_bShadows=0'
  ];
  const C = '#KaloCalendar1';
  const checks = [
    [C, null, 'border-top-width', '3px'],
    [C, null, 'border-left-color', 'rgb(255, 87, 34)'],
    [C, null, 'border-bottom-right-radius', '16px'],
    [C, null, 'overflow', 'hidden'],
    [C, null, 'font-family', 'Georgia'],
    [C, null, 'font-size', '16px'],
    [C, null, 'color', 'rgb(38, 50, 56)'],
    [C, null, 'box-shadow', 'none'],
    [`${C} .calendar-inner`, null, 'background-color', 'rgb(250, 250, 250)'],
    [`${C} .calendar-inner`, null, 'box-shadow', 'none'],
    [`${C} .calendar-events`, null, 'background-color', 'rgb(236, 239, 241)'],
    [`${C} .calendar-table`, null, 'font-size', '16px'],
    [`${C} .calendar-months > li`, null, 'font-size', '16px'],
    [`${C} .event-title`, null, 'font-size', '16px'],
    [`${C} .calendar-year > p`, null, 'font-size', '37px'],
    [`${C} .event-header > p`, null, 'font-size', '37px'],
    [`${C} th[colspan="7"]`, null, 'font-size', '37px'],
    [`${C} .calendar-sidebar`, null, 'background-color', 'rgb(30, 136, 229)'],
    [`${C} .calendar-sidebar`, null, 'color', 'rgb(255, 248, 225)'],
    [`${C} .calendar-sidebar`, null, 'box-shadow', 'none'],
    [`${C} .calendar-header-day`, null, 'color', 'rgb(38, 50, 56)'],
    [`${C} .day`, null, 'color', 'rgb(38, 50, 56)'],
    [`${C} .event-time`, null, 'color', 'rgb(38, 50, 56)'],
    [`${C} .day.calendar-active`, null, 'border-top-color', 'rgba(38, 50, 56, 0.5)'],
    [`${C} #sidebarToggler`, null, 'display', 'flex'],
    [`${C} #sidebarToggler`, null, 'background-color', 'rgb(30, 136, 229)'],
    [`${C} #eventListToggler`, null, 'box-shadow', 'none'],
    [`${C} #eventListToggler`, null, 'color', 'rgb(30, 136, 229)'],
    [`${C} th[colspan="7"]`, null, 'color', 'rgb(30, 136, 229)'],
    [`${C} th[colspan="7"]`, '::after', 'background-color', 'rgba(30, 136, 229, 0.15)'],
    [`${C} .calendar-months > li.active-month`, null, 'background-color', 'rgb(100, 181, 246)'],
    [`${C} .calendar-year .chevron-arrow-left`, null, 'border-right', '4px solid rgb(255, 248, 225)'],
    [`${C} #eventListToggler .chevron-arrow-right`, null, 'border-bottom', '4px solid rgb(255, 248, 225)'],
    [`${C} .bars`, null, 'background-color', 'rgb(255, 248, 225)'],
    [`${C} .bars`, '::after', 'background-color', 'rgb(255, 248, 225)'],
    [`${C} .calendar-months > li:not(.active-month)`, ':hover', 'background-color', 'rgb(100, 181, 246)'],
    [`${C} td[data-day] .day:not(.calendar-active)`, ':hover', 'background-color', 'rgb(255, 224, 130)'],
    [`${C} .event-container`, ':hover', 'background-color', 'rgb(250, 250, 250)']
  ];

  test('applies the colours, fonts, border and shadows that kalo-host set', async () => {
    const page = await openPage(browser, server.add(publish([restyle])));
    await page.emulateMedia({ reducedMotion: 'reduce' }); // no transitions between hover states
    await day(page, 12).click();
    assert.deepEqual(await computed(page, checks), checks.map((check) => check[3]));
  });

  test('draws the default shadows and square corners of a new calendar', async () => {
    const page = await openPage(browser, server.add(publish()));
    assert.deepEqual(await computed(page, [
      [C, null, 'box-shadow'], [C, null, 'overflow'], [C, null, 'border-top-left-radius'],
      [`${C} .calendar-inner`, null, 'box-shadow'], [`${C} .calendar-sidebar`, null, 'box-shadow'],
      [`${C} #sidebarToggler`, null, 'box-shadow'], [C, null, 'font-family'], [C, null, 'font-size']
    ]), [
      'rgb(135, 115, 193) 0px 10px 50px -20px', 'visible', '0px', 'rgba(0, 0, 0, 0.15) 5px 0px 18px -3px',
      'rgb(135, 115, 193) 5px 0px 18px -3px', 'rgb(135, 115, 193) 5px 0px 18px -3px', 'Arial', '19px'
    ]);
  });
});

describe('the Style page\'s today, day and header settings', () => {
  // Today, another day with an event, and a day without one, in the month the page opens on.
  const now = new Date();
  const today = now.getDate();
  const other = today === 15 ? 16 : 15;
  const empty = today === 20 || other === 20 ? 21 : 20;
  const date = (d) => `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-${String(d).padStart(2, '0')}`;
  const events = () => scratchFile(`style-events-${today}.txt`, `Today|${date(today)}\nOther|${date(other)}\n`);
  const number = (d) => `#KaloCalendar1 td[data-day] .day-number:text-is("${d}")`;
  const C = '#KaloCalendar1';
  const checks = () => [
    [number(today), null, 'background-color'], [number(today), null, 'color'],
    [number(other), null, 'color'], [number(empty), null, 'color'],
    [`${C} td[data-day] .day:has(.day-number:text-is("${empty}"))`, null, 'border-top-color'],
    [`${C} .calendar-year > p`, null, 'font-style'], [`${C} .calendar-year > p`, null, 'font-weight'],
    [`${C} .event-header > p`, null, 'font-style'], [`${C} th[colspan="7"]`, null, 'font-weight']
  ];

  test('reach the page when changed', async () => {
    const page = await openPage(browser, server.add(publish([[`m_arrEvents=@${events()}`, 'm_bTodayHighlight=1',
      'm_clrTodayBackground=#1E88E5', 'm_clrTodayText=#FFF8E1', 'm_clrDayEventText=#2E7D32', 'm_clrDayBorder=#FF5722',
      'm_clrText=#263238', 'm_nHeaderFontStyle=3']])));
    // Today's number keeps today's colours although the day has an event.
    assert.deepEqual(await computed(page, checks()), [
      'rgb(30, 136, 229)', 'rgb(255, 248, 225)', 'rgb(46, 125, 50)', 'rgb(38, 50, 56)', 'rgb(255, 87, 34)',
      'italic', '700', 'italic', '700'
    ]);
  });

  test('leave the widget\'s own look at their defaults', async () => {
    const page = await openPage(browser, server.add(publish([[`m_arrEvents=@${events()}`, 'm_bTodayHighlight=1',
      'm_clrText=#263238']])));
    assert.deepEqual(await computed(page, checks()), [
      'rgb(234, 101, 101)', 'rgb(255, 255, 255)', 'rgb(38, 50, 56)', 'rgb(38, 50, 56)', 'rgba(0, 0, 0, 0)',
      'normal', '600', 'normal', '600'
    ]);
  });
});

describe('malformed events', () => {
  const lines = [
    'No date at all',
    '|2030-01-05||||#123456',
    'Bad month|2030-13-01||||#3788d8',
    'Bad day|2030-02-30||||#3788d8',
    'Words|tomorrow||||#3788d8',
    'Bad time|2030-01-05|25:99:00|||#3788d8',
    'Reversed|2030-01-20||2030-01-10||#3788d8',
    '<img src=x onerror="window.injected=1">|2030-01-05||||#3788d8',
    'Mary\'s "party" \\ </script><script>window.injected=2</script>|2030-01-05|09:00|||#3788d8',
    'Café ☕ 🎉 ünïcödé|2030-01-05|08:00|||#3788d8',
    'Bad colour|2030-01-05|10:00|||red;background:url(https://example.com/x)',
    'Endless|2030-01-05||9999-12-31||#3788d8',
    'From year one|0001-01-01||2030-01-05||#3788d8',
    'Good|2030-01-05|11:00|||#00aa00'
  ];

  test('are skipped or shown sensibly, always as text, and the page logs no error', async () => {
    const events = scratchFile('malformed.txt', lines.join('\n') + '\n');
    const page = await openPage(browser, server.add(publish([[`m_arrEvents=@${events}`]])));
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2030-01-05'));
    const shown = await readCalendar(page);
    // Running on from earlier days first, then all-day entries, then by time.
    assert.deepEqual(shown.events, [
      'From year one', '', 'Bad time', '<img src=x onerror="window.injected=1">', 'Endless',
      'Café ☕ 🎉 ünïcödé', 'Mary\'s "party" \\ </script><script>window.injected=2</script>', 'Bad colour', 'Good'
    ]);
    assert.deepEqual(shown.times,
      ['Jan 1 1 – Jan 5 2030', 'All day', 'All day', 'All day', 'Jan 5 2030 – Dec 31 9999', '08:00', '09:00', '10:00', '11:00']);
    const bullets = await page.$$eval('.event-bullet', (nodes) => nodes.map((n) => getComputedStyle(n).backgroundColor));
    assert.deepEqual(bullets.slice(-2), ['rgb(135, 115, 193)', 'rgb(0, 170, 0)'], 'a bad colour falls back');
    assert.equal(await page.locator('#KaloCalendar1 img, #KaloCalendar1 script').count(), 0);
    assert.equal(await page.evaluate(() => window.injected), undefined);

    await day(page, 20).click();
    assert.deepEqual((await readCalendar(page)).events, ['Endless', 'Reversed'], 'an end before the start is left out');
    await day(page, 15).click();
    assert.deepEqual((await readCalendar(page)).events, ['Endless']);
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2031-06-15'));
    assert.deepEqual((await readCalendar(page)).events, ['Endless']);
    assert.deepEqual(page.errors, []);
  });

  test('options that are missing, null or of the wrong kind still give a working calendar', async () => {
    const page = await openPage(browser, server.add(publish()));
    const results = await page.evaluate(() => {
      const cases = [
        undefined, null, 42, {}, { calendarEvents: null }, { calendarEvents: 'events' },
        { calendarEvents: { 0: { date: '2030-01-01' } } },
        { firstDayOfWeek: 'Monday', language: 7, todayHighlight: 'false', sidebarToggler: null },
        { calendarEvents: [null, 1, 'x', [], { date: 5 }, { date: [] }, { date: [null, '2030-01-02'] },
          { name: { toString() { throw new Error('no'); } }, date: '2030-01-01', color: 12 },
          { name: 'Kept', date: ['2030-01-01', 7], id: { nested: true }, extra: [1, 2] }] }
      ];
      return cases.map((options) => {
        const $el = $('<div>').appendTo(document.body).kaloCalendar(options);
        $el.kaloCalendar('selectDate', '2030-01-01');
        return [$el.find('td[data-day]').length, $el.find('.event-title').map((i, n) => n.textContent).get()];
      });
    });
    assert.deepEqual(results.map((r) => r[0]), Array(9).fill(31));
    assert.deepEqual(results.map((r) => r[1]), [[], [], [], [], [], [], [], [], ['', 'Kept']]);
    assert.deepEqual(page.errors, []);
  });
});

describe('the published widget files', () => {
  test('are UTF-8 without a byte-order mark, with LF line ends', () => {
    const site = publish();
    for (const name of ['kalo-calendar.min.js', 'kalo-calendar.min.css']) {
      const bytes = fs.readFileSync(path.join(site, name));
      assert.ok(bytes.length > 1000, name);
      assert.notDeepEqual([...bytes.subarray(0, 3)], [0xEF, 0xBB, 0xBF], name);
      assert.equal(bytes.includes(0x0D), false, name);
      assert.equal(bytes.at(-1), 0x0A, name);
      assert.doesNotThrow(() => new TextDecoder('utf-8', { fatal: true }).decode(bytes), name);
    }
  });

  // Each file compressed on its own at the level web servers use (gzip -6), as a server sends it.
  test('are together at most 10,240 bytes gzip-compressed', () => {
    const site = publish();
    const size = ['kalo-calendar.min.js', 'kalo-calendar.min.css']
      .reduce((sum, name) => sum + zlib.gzipSync(fs.readFileSync(path.join(site, name)), { level: 6 }).length, 0);
    assert.ok(size <= 10240, `${size} bytes`);
  });
});

describe('jQuery', () => {
  for (const version of ['1.12.4', '3']) {
    test(`jQuery ${version} runs the calendar`, async () => {
      const site = publish();
      if (version === '3') {
        fs.copyFileSync(jquery3File, path.join(site, 'jquery-1.12.4.min.js'));
      }
      const page = await openPage(browser, server.add(site));
      assert.ok((await page.evaluate(() => $.fn.jquery)).startsWith(version));
      await page.click('button[data-action="next-year"]');
      await page.click('button[data-action="previous-year"]');
      await day(page, 12).click();
      assert.equal((await readCalendar(page)).events.length, 6);
      await page.evaluate(() => {
        $('#KaloCalendar1').on('selectEvent', (event, chosen) => { window.chosen = chosen.id; });
      });
      await page.locator('.event-container', { hasText: 'Dinner' }).click();
      assert.equal(await page.evaluate(() => window.chosen), 8);
      await page.click('#eventListToggler > button');
      assert.equal(await page.locator('.calendar-events').isVisible(), false);
      await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('destroy'));
      assert.equal(await page.locator('#KaloCalendar1 *').count(), 0);
      assert.deepEqual(page.errors, []);
    });
  }
});

describe('accessibility', () => {
  for (const [name, width] of [['wide', 1200], ['phone', 320]]) {
    test(`axe-core finds no violation on the default page (${name})`, async () => {
      const page = await openPage(browser, server.add(publish()), { width });
      await page.addScriptTag({ path: axeFile });
      const states = [];
      // Every rule on the calendar; the WCAG rules on the whole page (the page-level best
      // practices, a main landmark and a first-level heading, concern the host's page).
      const check = async (state) => {
        const violations = await page.evaluate(async () => [
          ...(await axe.run('#KaloCalendar1')).violations,
          ...(await axe.run(document, {
            runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'] }
          })).violations
        ].map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`));
        states.push([state, violations]);
      };
      await check('on load');
      if (width < 400) {
        await page.click('#sidebarToggler > button');
        await check('months open');
        await page.click('#sidebarToggler > button');
        await page.click('#eventListToggler > button');
      }
      await day(page, 12).click();
      await check('events listed');
      assert.deepEqual(states, states.map(([state]) => [state, []]));
    });
  }
});

describe('markers', () => {
  test('events without a colour take the accent, and a pale marker keeps a visible ring', async () => {
    const events = scratchFile('accent.txt', ['Plain|2030-01-05||||', 'Pale|2030-01-06||||#FFEB3B',
      'Not a colour|2030-01-07||||nonsense'].join('\n') + '\n');
    const page = await openPage(browser, server.add(publish([['m_clrAccent=#2E7D32', `m_arrEvents=@${events}`]])));
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2030-01-05'));
    const look = (number) => day(page, number).locator('.day-marker').evaluate((marker) => {
      const style = getComputedStyle(marker);
      return [style.backgroundColor, style.boxShadow !== 'none' && /1px/.test(style.boxShadow)];
    });
    assert.deepEqual(await look(5), ['rgb(46, 125, 50)', true]);
    assert.deepEqual(await look(6), ['rgb(255, 235, 59)', true]);
    assert.deepEqual(await look(7), ['rgb(46, 125, 50)', true]);
    assert.equal(await page.$eval('.event-bullet', (bullet) => getComputedStyle(bullet).backgroundColor), 'rgb(46, 125, 50)');
  });
});

describe('printing', () => {
  test('prints the month with each day\'s events and the chosen day\'s list, black on white, without controls', async () => {
    const events = scratchFile('print.txt', ['Conference|2030-01-07||2030-01-08||#3788d8', 'Lunch|2030-01-08|12:00|||#ff0000',
      'Dinner|2030-01-08|19:00|||#00aa00', 'Concert|2030-01-20|20:00|||#aa00aa'].join('\n') + '\n');
    const page = await openPage(browser, server.add(publish([[`m_arrEvents=@${events}`]])));
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2030-01-08'));
    const pdf = path.join(path.dirname(events), 'calendar.pdf');
    await page.pdf({ path: pdf, format: 'A4', printBackground: true });
    const text = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
    const at = (word) => text.indexOf(word);
    assert.ok(at('January 2030') >= 0, text);
    for (const name of ['Conference', 'Lunch', 'Dinner', 'Concert']) {
      assert.ok(at(name) >= 0, `${name} is printed`);
    }
    // The grid first, then the chosen day's list with its times.
    assert.ok(at('Concert') < at('January 8') && at('January 8') < at('12:00'), text);
    assert.match(text, /3 events/i);
    // No side bar of months or years.
    for (const hidden of ['February', 'March', 'December', '2029', '2031']) {
      assert.equal(at(hidden), -1, `${hidden} is not printed`);
    }
    await page.emulateMedia({ media: 'print' });
    assert.deepEqual(await page.$eval('#KaloCalendar1', (root) => {
      const style = (selector, name) => getComputedStyle(root.querySelector(selector))[name];
      return [style('th[colspan="7"]', 'color'), style('.event-title', 'color'), style('.calendar-inner', 'backgroundColor'),
        style('.calendar-inner', 'boxShadow'), style('.calendar-sidebar', 'display'), style('#eventListToggler', 'display'),
        style('.event-add', 'display')];
    }), ['rgb(0, 0, 0)', 'rgb(0, 0, 0)', 'rgba(0, 0, 0, 0)', 'none', 'none', 'none', 'none']);
  });
});

describe('contrast', () => {
  const restyles = {
    default: [],
    dark: ['m_clrAccent=#1A1A2E', 'm_clrAccentHover=#2E2E4A', 'm_clrAccentText=#262640', 'm_clrBackground=#121212',
      'm_clrEvents=#1E1E1E', 'm_clrText=#3A3A3A', 'm_clrDayHover=#333333'],
    light: ['m_clrAccent=#FFE082', 'm_clrAccentHover=#FFF3C4', 'm_clrAccentText=#FFFFFF', 'm_clrBackground=#FFFFFF',
      'm_clrEvents=#FFFDF5', 'm_clrText=#BDBDBD', 'm_nFontSize=10']
  };
  const cases = [...Object.entries(restyles).map(([name, settings]) => [name, settings, 1200]),
    ['default', restyles.default, 320]];
  for (const [name, settings, width] of cases) {
    test(`axe-core finds no contrast violation, ${name} colours, ${width} pixels`, async () => {
      const page = await openPage(browser, server.add(publish([[...settings, 'm_bTodayHighlight=1']])), { width });
      if (width < 400) {
        await page.click('#eventListToggler > button');
      }
      await page.addScriptTag({ path: axeFile });
      await day(page, 12).click();
      const violations = await page.evaluate(async () => (await axe.run('#KaloCalendar1', {
        runOnly: { type: 'rule', values: ['color-contrast'] }
      })).violations.flatMap((v) => v.nodes.map((n) => n.target.join(' '))));
      assert.deepEqual(violations, []);
      // The months under the pointer share the shown month's fill, which axe does not hover.
      const month = await page.$eval('.calendar-months > li.active-month > .month-button', (button) => {
        const rgb = (text) => text.match(/[\d.]+/g).slice(0, 3).map(Number);
        const lum = (c) => c.map((v) => (v /= 255) <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4)
          .reduce((sum, v, i) => sum + v * [0.2126, 0.7152, 0.0722][i], 0);
        const [a, b] = [lum(rgb(getComputedStyle(button).color)),
          lum(rgb(getComputedStyle(button.parentNode).backgroundColor))].sort((x, y) => y - x);
        return (a + 0.05) / (b + 0.05);
      });
      assert.ok(month >= 3, `month name on its fill: ${month.toFixed(2)}:1`);
    });
  }

  test('colours that read well are kept as the designer chose them', async () => {
    const page = await openPage(browser, server.add(publish([[]])));
    // Of the defaults only white month names on the lighter hover colour (2.6:1) change.
    assert.deepEqual(await page.$eval('#KaloCalendar1', (root) => [root.className.match(/contrast-\w+/g),
      getComputedStyle(root.querySelector('.calendar-year > p')).color,
      getComputedStyle(root.querySelector('.calendar-months > li:not(.active-month) > .month-button')).color,
      getComputedStyle(root.querySelector('th[colspan="7"]')).color]),
    [['contrast-hover'], 'rgb(255, 255, 255)', 'rgb(255, 255, 255)', 'rgb(135, 115, 193)']);
  });
});

describe('fonts', () => {
  // Every address the page fetched, once its fonts are in; the widget's, jQuery and the fonts.
  async function loaded(site) {
    const page = await openPage(browser, server.add(site));
    const result = await page.evaluate(async () => {
      await document.fonts.ready;
      return {
        faces: Array.from(document.fonts, (f) => `${f.family} ${f.weight} ${f.style} ${f.status}`),
        fetched: performance.getEntriesByType('resource').map((entry) => entry.name)
      };
    });
    assert.deepEqual(page.errors, []);
    return result;
  }

  test('a family this computer has is served by the site itself, and nothing is fetched elsewhere', async () => {
    const { faces, fetched } = await loaded(publish([['m_strFontFamily=DejaVu Sans']], ['--publish-folder', 'ttf|fonts']));
    assert.deepEqual(faces.map((f) => f.replace(/ (loaded|unloaded)$/, '')),
      ['DejaVu Sans 400 normal', 'DejaVu Sans 400 italic', 'DejaVu Sans 700 normal', 'DejaVu Sans 700 italic']);
    assert.ok(faces.includes('DejaVu Sans 400 normal loaded'), faces.join(', '));
    assert.ok(fetched.some((url) => url.endsWith('/fonts/dejavu-sans-400.ttf')), fetched.join('\n'));
    assert.deepEqual(fetched.filter((url) => !url.startsWith('http://127.0.0.1:')), []);
  });

  test('a family the site cannot carry asks no one; the font service is asked only when the designer chose it', async () => {
    const standIn = await loaded(publish([['m_strFontFamily=Open Sans']]));
    assert.deepEqual(standIn.faces, []);
    assert.deepEqual(standIn.fetched.filter((url) => !url.startsWith('http://127.0.0.1:')), []);
    const linked = await loaded(publish([['m_strFontFamily=Open Sans', 'm_strReserved=fontlink=google']]));
    assert.deepEqual(linked.fetched.filter((url) => !url.startsWith('http://127.0.0.1:')),
      ['https://fonts.googleapis.com/css?family=Open+Sans']);
  });
});
