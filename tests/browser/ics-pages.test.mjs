// Published pages of the iCalendar sources in Chromium: a local .ics file published beside the
// page (index.html), and a feed served by this test's loopback server, read by the page's script
// on the web server (index.php through php -S). Both show the feed's events beside nothing else,
// in the visitor's zone as the feed says; a feed that is down leaves the calendar without them.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { browser, openPage, publish, readCalendar, scratchFile, server, setUp, sourceDir, startPhpServer }
  from './helper.mjs';

setUp();

const example = fs.readFileSync(path.join(sourceDir, 'examples/events.ics'), 'utf8');
let feedServer;
let feedUrl;
let feedUp = true;
const temp = fs.mkdtempSync(path.join(os.tmpdir(), 'kalo-ics-pages-'));

before(async () => {
  feedServer = http.createServer((request, response) => {
    if (!feedUp) {
      response.writeHead(500).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': 'text/calendar' }).end(example);
  });
  await new Promise((resolve) => feedServer.listen(0, '127.0.0.1', resolve));
  feedUrl = `http://127.0.0.1:${feedServer.address().port}/private-5e1f0c/basic.ics`;
});

after(async () => {
  feedServer.closeAllConnections();
  await new Promise((resolve) => feedServer.close(resolve));
  fs.rmSync(temp, { recursive: true, force: true });
});

// January 2026 of examples/events.ics, seen from Berlin: the training on Tuesdays and Thursdays
// (the 15th moved to 19:00), the board meeting on the last Friday, the fair over three days.
async function expectClubEvents(page) {
  await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2026-01-27'));
  await page.waitForFunction(() => document.querySelectorAll('#KaloCalendar1 .has-events').length > 0);
  const shown = await readCalendar(page);
  assert.equal(shown.title, 'January 2026');
  assert.deepEqual(shown.counts, {
    6: 1, 8: 1, 13: 1, 15: 1, 20: 1, 22: 1, 26: 1, 27: 2, 28: 1, 29: 1, 30: 1
  });
  assert.deepEqual(shown.events.sort(), ['Trade fair', 'Training']);
  await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2026-01-15'));
  const moved = await readCalendar(page);
  assert.deepEqual(moved.events, ['Training (late start)']);
  assert.match(moved.times[0], /^19:00/);
}

describe('pages of the iCalendar sources', () => {
  test('a local .ics file, published beside the page', async () => {
    const ics = scratchFile('club.ics', example);
    const site = publish([['m_nDataSource=7', `m_strFileName=${ics}`]]);
    assert.equal(fs.readFileSync(path.join(site, 'kalo-calendar-events-1.ics'), 'utf8'), example);
    const page = await openPage(browser, server.add(site), { timezoneId: 'Europe/Berlin' });
    await expectClubEvents(page);
    assert.deepEqual(page.errors, []);
  });

  test('a feed read on the web server, then served from its copy while the feed is down', async () => {
    const site = publish([['m_nDataSource=6', `m_strURL=${feedUrl}`]]);
    const php = await startPhpServer(site, ['-d', `sys_temp_dir=${temp}`, '-d', `error_log=${path.join(temp, 'log')}`]);
    let page = await openPage(browser, php.url, { timezoneId: 'Europe/Berlin' });
    await expectClubEvents(page);
    assert.deepEqual(page.errors, []);
    feedUp = false;
    for (const name of fs.readdirSync(temp).filter((n) => n.endsWith('.ics'))) {
      const old = Date.now() / 1000 - 3 * 3600;
      fs.utimesSync(path.join(temp, name), old, old);
    }
    page = await openPage(browser, php.url, { timezoneId: 'Europe/Berlin' });
    await expectClubEvents(page);
    assert.match(fs.readFileSync(path.join(temp, 'log'), 'utf8'), /the last good copy is served/);
    await php.close();
  });

  test('a feed that was never read: the calendar without events, one line in the console', async () => {
    feedUp = false;
    const site = publish([['m_nDataSource=6', `m_strURL=${feedUrl.replace('basic', 'other')}`]]);
    const php = await startPhpServer(site, ['-d', `sys_temp_dir=${temp}`, '-d', `error_log=${path.join(temp, 'log')}`]);
    const page = await openPage(browser, php.url, { timezoneId: 'Europe/Berlin' });
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2026-01-27'));
    // The widget's line comes once its fetch has failed.
    for (let tries = 0; tries < 200 && page.errors.length === 0; ++tries) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    const shown = await readCalendar(page);
    assert.deepEqual(shown.counts, {});
    assert.ok(page.errors.length >= 1 && page.errors.every((e) => !e.includes('127.0.0.1:' + new URL(feedUrl).port)),
      page.errors.join('\n'));
    await php.close();
  });
});
