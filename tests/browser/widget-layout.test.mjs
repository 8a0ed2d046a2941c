// The published calendar as a designer looks at it, from a side column to a wide screen and in a
// light and a dark theme: markers stay under their numbers, nothing sticks out of the calendar,
// icons sit centred and read at 3:1 on their fills, the rows of a month keep one height and the
// calendar one height for every month, day cells keep the size of a touch target, and the wide
// and middle widths use their room. Everything is measured from the page's boxes and colours.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { browser, day, openPage, publish, server, setUp } from './helper.mjs';

setUp();

const widths = [160, 200, 320, 375, 768, 1280, 2560];
const themes = {
  default: [],
  light: ['m_clrAccent=#FFE680', 'm_clrAccentHover=#FFF3B0', 'm_clrAccentText=#FFFFFF'],
  dark: ['m_clrBackground=#1E1E1E', 'm_clrEvents=#262626', 'm_clrText=#5A5A5A', 'm_clrAccent=#BB86FC']
};
// Months of every shape, in the year the sample events are in: the current one (the sample
// events, six on the 12th), February 2026 (four full weeks) and August 2026 (six weeks).
const now = new Date();
const thisMonth = `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-12`;
const months = [thisMonth, '2026-02-01', '2026-08-01'];

const sites = {};
const site = (theme) => (sites[theme] ??= server.add(publish([themes[theme]])));

// Boxes of a calendar at one width, per month shown: the month panel's, its rows', its day cells',
// and each marker row with the number and day above it; then the toggles and their icons.
async function measure(page) {
  return page.evaluate((shown) => {
    const root = document.getElementById('KaloCalendar1');
    const box = (node) => node.getBoundingClientRect().toJSON();
    const all = (selector) => Array.from(root.querySelectorAll(selector));
    const perMonth = shown.map((date) => {
      $(root).kaloCalendar('selectDate', date);
      return {
        date,
        height: box(root.querySelector('.calendar-inner')).height,
        rows: all('tbody tr').map((row) => box(row).height),
        cells: all('td[data-day]').map(box),
        // Each day's markers (and count) as one box, with the day's number and the day's inside.
        markers: all('.day-markers').map((markers) => {
          const parts = Array.from(markers.children, box);
          const day = markers.parentNode;
          const edge = parseFloat(getComputedStyle(day).borderTopWidth);
          return {
            top: Math.min(...parts.map((b) => b.top)), bottom: Math.max(...parts.map((b) => b.bottom)),
            left: Math.min(...parts.map((b) => b.left)), right: Math.max(...parts.map((b) => b.right)),
            number: box(day.firstChild).bottom,
            day: { left: box(day).left + edge, right: box(day).right - edge, bottom: box(day).bottom - edge }
          };
        })
      };
    });
    $(root).kaloCalendar('selectDate', shown[0]);
    const toggles = all('[data-action="toggle"]').map((button) => ({
      id: button.parentNode.id, button: box(button), icon: box(button.firstChild)
    }));
    const steps = all('.month-step').map(box);
    const arrow = root.querySelector('.month-step > span');
    const arrowStyle = getComputedStyle(arrow);
    return {
      calendar: box(root), narrow: root.classList.contains('calendar-narrow'), perMonth, toggles, steps,
      // How much of the month arrow's square its strokes take.
      arrowStroke: parseFloat(arrowStyle.borderRightWidth) / arrow.offsetWidth,
      panel: box(root.querySelector('.calendar-inner')),
      list: box(root.querySelector('.calendar-events')),
      dayBox: box(root.querySelector('td[data-day] .day')),
      column: box(root.querySelector('td[data-day]')),
      marker: box(root.querySelector('.day-marker')),
      numberSize: parseFloat(getComputedStyle(root.querySelector('.day-number')).fontSize)
    };
  }, months);
}

const measured = {};
async function at(width) {
  if (!measured[width]) {
    const page = await openPage(browser, site('default'), { width, height: 900 });
    try {
      // The list open, also where it starts folded.
      await page.evaluate(() => {
        const root = $('#KaloCalendar1');
        root.find('#eventListToggler > [aria-expanded="false"]').click();
      });
      measured[width] = await measure(page);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.context().close();
    }
  }
  return measured[width];
}

const near = (a, b, slack = 0.5) => Math.abs(a - b) <= slack;

describe('at every width', () => {
  test('markers lie below the day number and inside the day\'s border, on days with many events too', async () => {
    const wrong = [];
    for (const width of widths) {
      for (const { date, markers } of (await at(width)).perMonth) {
        markers.forEach((m, i) => {
          if (m.top < m.number - 0.5 || m.bottom > m.day.bottom + 0.5 || m.left < m.day.left - 0.5 || m.right > m.day.right + 0.5) {
            wrong.push(`${width} px, ${date}, markers ${i}: ${m.left.toFixed(1)}-${m.right.toFixed(1)} x ${m.top.toFixed(1)}-${m.bottom.toFixed(1)},` +
              ` under a number ending at ${m.number.toFixed(1)}, in a day of ${JSON.stringify(m.day)}`);
          }
        });
      }
    }
    assert.deepEqual(wrong, []);
  });

  test('every row of a month is equally tall, and the month panel keeps its height from month to month', async () => {
    const seen = [];
    for (const width of widths) {
      const { perMonth } = await at(width);
      seen.push([width, perMonth.map(({ rows }) => Math.max(...rows) - Math.min(...rows) <= 0.5),
        near(Math.max(...perMonth.map((m) => m.height)), Math.min(...perMonth.map((m) => m.height)))]);
    }
    assert.deepEqual(seen, widths.map((width) => [width, months.map(() => true), true]));
  });

  test('day cells are at least 44 pixels where seven such columns fit, and never below 24', async () => {
    const small = [];
    for (const width of widths) {
      const { calendar, perMonth } = await at(width);
      // What seven columns of the calendar's inside can be at most.
      const room = (calendar.width - 2) / 7;
      const least = Math.min(44, Math.max(24, Math.floor(room)));
      perMonth[0].cells.forEach((cell, i) => {
        if (cell.width < Math.min(least, room) - 0.5 || cell.height < least - 0.5) {
          small.push(`${width} px, day ${i + 1}: ${cell.width.toFixed(1)} x ${cell.height.toFixed(1)}`);
        }
      });
    }
    assert.deepEqual(small, []);
  });

  test('the toggles lie inside the calendar and beside the month arrows, with their icons centred in them', async () => {
    const wrong = [];
    const overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
    for (const width of widths) {
      const { calendar, toggles, steps } = await at(width);
      for (const { id, button, icon } of toggles) {
        if (button.left < calendar.left - 0.5 || button.right > calendar.right + 0.5) {
          wrong.push(`${width} px, ${id}: ${button.left}-${button.right} in ${calendar.left}-${calendar.right}`);
        }
        if (steps.some((step) => overlap(step, button))) {
          wrong.push(`${width} px, ${id} covers a month arrow`);
        }
        const off = [icon.left + icon.width / 2 - button.left - button.width / 2,
          icon.top + icon.height / 2 - button.top - button.height / 2];
        if (off.some((d) => Math.abs(d) > button.width * 0.12)) {
          wrong.push(`${width} px, ${id}: icon off centre by ${off.map((d) => d.toFixed(1)).join(', ')}`);
        }
      }
    }
    assert.deepEqual(wrong, []);
  });

  test('the month arrows are drawn as at a wide width, as strokes rather than filled shapes', async () => {
    const wide = (await at(1280)).arrowStroke;
    for (const width of widths) {
      const { arrowStroke } = await at(width);
      // Borders are drawn in whole pixels: a tenth either way.
      assert.ok(Math.abs(arrowStroke - wide) <= 0.1, `${width} px: strokes ${arrowStroke.toFixed(2)} of the arrow, ${wide.toFixed(2)} wide`);
    }
  });
});

describe('middle and wide screens', () => {
  test('a tablet of 768 pixels lays the panels side by side, with cells of a touch target', async () => {
    const { narrow, panel, list, column } = await at(768);
    assert.equal(narrow, false);
    assert.ok(near(list.top, panel.top) && list.left >= panel.right - 0.5, 'the list beside the month');
    assert.ok(column.width >= 44, `${column.width} pixels`);
  });

  test('the list, the days and their markers grow with the calendar, to a share of it', async () => {
    const [wide, widest] = [await at(1280), await at(2560)];
    const share = (m) => m.list.width / m.calendar.width;
    assert.ok(widest.list.width > wide.list.width * 1.5, `list ${wide.list.width} and ${widest.list.width} pixels`);
    assert.ok(share(widest) <= 0.35, `list ${(100 * share(widest)).toFixed(0)}% of the calendar`);
    for (const m of [wide, widest]) {
      assert.ok(m.dayBox.width >= 0.4 * m.column.width, `day ${m.dayBox.width} of a column of ${m.column.width} pixels`);
    }
    assert.ok(widest.numberSize >= 1.25 * wide.numberSize, `numbers of ${wide.numberSize} and ${widest.numberSize} pixels`);
    assert.ok(widest.marker.width >= 1.25 * wide.marker.width, `markers of ${wide.marker.width} and ${widest.marker.width} pixels`);
  });
});

// WCAG's contrast ratio of two colours as getComputedStyle gives them.
function ratio(a, b) {
  const luminance = (text) => text.match(/[\d.]+/g).slice(0, 3).map((v) => {
    const c = v / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  }).reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
  const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
}

describe('icons and marks read at 3:1 on what they are drawn on', () => {
  // The colour of each icon, button or mark, and the fill under it: the first opaque background
  // of its ancestors.
  const read = (page) => page.evaluate(() => {
    const root = document.getElementById('KaloCalendar1');
    const fill = (node) => {
      for (let n = node; n; n = n.parentElement) {
        const colour = getComputedStyle(n).backgroundColor;
        if (!/^rgba\(.*, 0\)$/.test(colour)) {
          return colour;
        }
      }
      return 'rgb(255, 255, 255)';
    };
    const style = (selector, pseudo) => getComputedStyle(root.querySelector(selector), pseudo);
    const on = (selector, colour) => [selector, colour, fill(root.querySelector(selector).parentElement)];
    // A ring of the chosen day: its border or an inset shadow, with its width.
    const chosen = style('.day.calendar-active');
    const rings = [[chosen.borderTopColor, parseFloat(chosen.borderTopWidth)],
      ...Array.from(chosen.boxShadow.matchAll(/(rgba?\([^)]*\)) 0px 0px 0px (\d+)px inset/g), (m) => [m[1], Number(m[2])])];
    return {
      icons: [
        on('#sidebarToggler .bars', style('#sidebarToggler .bars').backgroundColor),
        on('#sidebarToggler .bars', style('#sidebarToggler .bars', '::before').backgroundColor),
        on('#eventListToggler .icon-button > span', style('#eventListToggler .icon-button > span').borderBottomColor),
        on('.calendar-year .icon-button > span', style('.calendar-year .icon-button > span').borderBottomColor),
        on('.month-step > span', style('.month-step > span').borderBottomColor),
        on('.event-add', style('.event-add', '::after').color)
      ],
      rings: rings.filter(([, width]) => width >= 2).map(([colour]) => colour),
      panel: fill(root.querySelector('.calendar-day')),
      // The shown month in the side bar: the mark's width and colour on the month's fill.
      month: (() => {
        const button = root.querySelector('.active-month > .month-button');
        const shadow = getComputedStyle(button).boxShadow.match(/(rgba?\([^)]*\)) 0px 0px 0px (\d+)px inset/);
        return shadow && [shadow[1], Number(shadow[2]), fill(button)];
      })()
    };
  });

  for (const theme of Object.keys(themes)) {
    for (const width of [200, 375, 1280]) {
      test(`${theme} colours, ${width} pixels`, async () => {
        const page = await openPage(browser, site(theme), { width, height: 900 });
        try {
          await day(page, 12).click();
          const seen = await read(page);
          const low = seen.icons.filter(([, colour, fill]) => ratio(colour, fill) < 3)
            .map(([selector, colour, fill]) => `${selector}: ${colour} on ${fill}, ${ratio(colour, fill).toFixed(2)}:1`);
          assert.deepEqual(low, []);
          assert.ok(seen.rings.some((colour) => ratio(colour, seen.panel) >= 3),
            `the chosen day's rings ${seen.rings.join(', ')} on ${seen.panel}`);
          // Not a thin line like a text cursor, but a ring that reads on the month's fill.
          assert.ok(seen.month && seen.month[1] >= 2 && ratio(seen.month[0], seen.month[2]) >= 3, `the shown month: ${seen.month}`);
        } finally {
          await page.context().close();
        }
      });
    }
  }
});

describe('on a touch screen', () => {
  test('a tapped day and a tapped entry keep no fill of the pointer, which a mouse still gets, nor the browser\'s tap box', async () => {
    const url = site('default');
    const fills = async (touch) => {
      const page = await openPage(browser, url, { width: 375, height: 900, touch });
      try {
        const target = day(page, 13);
        await (touch ? target.tap() : target.click());
        const dayFill = await target.locator('.day').evaluate((node) => getComputedStyle(node).backgroundColor);
        const entry = page.locator('.event-container').first();
        await (touch ? entry.tap() : entry.hover());
        const tapBoxes = await page.evaluate(() => [...document.querySelectorAll('#KaloCalendar1 td.calendar-day, #KaloCalendar1 button, #KaloCalendar1 .event-container')]
          .map((node) => getComputedStyle(node).webkitTapHighlightColor));
        assert.ok(tapBoxes.length > 40 && tapBoxes.every((colour) => colour === 'rgba(0, 0, 0, 0)'), `tap boxes: ${[...new Set(tapBoxes)]}`);
        return [dayFill, await entry.evaluate((node) => getComputedStyle(node).boxShadow)];
      } finally {
        await page.context().close();
      }
    };
    assert.deepEqual(await fills(true), ['rgba(0, 0, 0, 0)', 'none']);
    const [dayFill, entryShadow] = await fills(false);
    assert.equal(dayFill, 'rgb(218, 218, 218)');
    assert.notEqual(entryShadow, 'none');
  });
});
