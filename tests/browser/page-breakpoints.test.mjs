// The breakpoints of a project on its published page: below each breakpoint's width the
// calendar takes that breakpoint's font size, widest first, in the browser's own cascade.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { browser, openPage, publish, server, setUp } from './helper.mjs';

setUp();

const fontSize = (page, id) => page.$eval('#' + id, (node) => getComputedStyle(node).fontSize);

// 14 points (the default) are 19 pixels, 12 points 16 and 18 points 24.
const breakpoints = ['m_mapBreakpoints[1024]=12', 'm_mapBreakpoints[600]=18'];

test('the font size follows the viewport width through the breakpoints', async () => {
  // The second calendar has no breakpoints of its own and keeps its size everywhere.
  const url = server.add(publish([breakpoints, []]));
  const page = await openPage(browser, url, { width: 1200, height: 900 });
  try {
    for (const [width, first, second] of [[1200, '19px', '19px'], [1025, '19px', '19px'], [1024, '16px', '19px'],
      [800, '16px', '19px'], [600, '24px', '19px'], [400, '24px', '19px'], [1100, '19px', '19px']]) {
      await page.setViewportSize({ width, height: 900 });
      assert.deepEqual([await fontSize(page, 'KaloCalendar1'), await fontSize(page, 'KaloCalendar2')],
        [first, second], `at ${width} pixels`);
    }
    assert.deepEqual(page.errors, []);
  } finally {
    await page.context().close();
  }
});

test('a page published for one breakpoint has that size at every width', async () => {
  const url = server.add(publish([breakpoints], ['--breakpoint', '1024']));
  for (const width of [1200, 500]) {
    const page = await openPage(browser, url, { width, height: 900 });
    try {
      assert.equal(await fontSize(page, 'KaloCalendar1'), '16px', `at ${width} pixels`);
    } finally {
      await page.context().close();
    }
  }
});

test('the headers keep their proportion to the body in every breakpoint, and their size at the widest', async () => {
  // 22 points (29 pixels) beside 14 (19 pixels): beside 12 points 18 (24 pixels), beside 18
  // points 28 (37 pixels).
  const url = server.add(publish([breakpoints]));
  const page = await openPage(browser, url, { width: 1200, height: 900 });
  try {
    for (const [width, body, header] of [[1200, '19px', '29px'], [800, '16px', '24px'], [400, '24px', '37px']]) {
      await page.setViewportSize({ width, height: 900 });
      assert.deepEqual(await page.$eval('#KaloCalendar1', (root) => [getComputedStyle(root).fontSize,
        ...['.calendar-year > p', '.event-header > p', 'th[colspan="7"]'].map((selector) =>
          getComputedStyle(root.querySelector(selector)).fontSize)]), [body, header, header, header], `at ${width} pixels`);
    }
  } finally {
    await page.context().close();
  }
});
