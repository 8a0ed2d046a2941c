// The subscription script that kalo-host publish writes beside the page of a calendar with an
// online source (a CSV file fetched over http, a JSON file, a MySQL table of the fixture's
// MariaDB server), run by php -S: it answers with an iCalendar file that ical.js and libical read
// without a fault, whose events fall on the days the page's widget shows, with the same UIDs each
// time; an unchanged calendar's tag gives 304, and a source that fails gives 503, not an empty
// calendar that would empty the subscribers' copies.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { kaloHost, scratchFile, startPhpServer } from '../browser/helper.mjs';
import { icalDays, libicalDays, pageEvents, uidsOf, widgetDays } from './calendar-days.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const binaryDir = process.env.KALO_BINARY_DIR || path.resolve(here, '../../build');
const FIRST = '2025-01-01';
const LAST = '2026-12-31';

const servers = [];
after(() => Promise.all(servers.map((s) => s.close())));

async function serve(root, options = []) {
  const server = await startPhpServer(root, options);
  servers.push(server);
  return server;
}

let sites = 0;
// A calendar of `settings` that offers a subscription, published and served through PHP.
async function published(settings, phpOptions = []) {
  const dir = path.dirname(scratchFile(`php${++sites}/.keep`, ''));
  const project = path.join(dir, 'calendar.kalo');
  kaloHost('new', project);
  kaloHost('set', project, ...settings, 'subscribe=1', 'calname=Online; club');
  const site = path.join(dir, 'site');
  kaloHost('publish', project, site);
  return { site, server: await serve(site, phpOptions) };
}

// The script's answer, checked and read three ways against the page's own days.
async function expectMatchingCalendar({ site, server }) {
  const address = server.url + 'KaloCalendar1.ics.php';
  const answer = await fetch(address);
  assert.equal(answer.status, 200);
  assert.equal(answer.headers.get('content-type'), 'text/calendar; charset=utf-8');
  assert.equal(answer.headers.get('cache-control'), 'max-age=3600');
  const text = await answer.text();
  assert.match(text, /^BEGIN:VCALENDAR\r\n[^]*\r\nX-WR-CALNAME:Online\\; club\r\nNAME:Online\\; club\r\n/);
  assert.match(text, /\r\nREFRESH-INTERVAL;VALUE=DURATION:PT1H\r\n/);

  const page = await (await fetch(server.url)).text();
  assert.match(page, /subscribe: 'KaloCalendar1\.ics\.php',/);
  const shown = widgetDays(pageEvents(page), FIRST, LAST);
  assert.ok(shown.length > 0, 'the page shows events');
  assert.deepEqual(icalDays(text, FIRST, LAST), shown, 'ical.js');
  const file = path.join(site, '..', 'answer.ics');
  fs.writeFileSync(file, text);
  const libical = libicalDays(file, FIRST, LAST);
  assert.deepEqual(libical.errors, []);
  assert.deepEqual(libical.days, shown, 'libical');

  // Asked again: the same UIDs, and the tag of an unchanged calendar answers 304.
  const again = await fetch(address, { headers: { 'If-None-Match': answer.headers.get('etag') } });
  assert.equal(again.status, 304);
  assert.deepEqual(uidsOf(await (await fetch(address)).text()), uidsOf(text));
  return text;
}

describe('the subscription script of an online source', () => {
  test('a CSV file fetched over http', async () => {
    const feed = path.dirname(scratchFile('feed/events.csv', [
      'Opening;2025-03-04;;;;#3788d8;https://example.com/open',
      'Talk, with Q&A;2025-03-05;18:30;2025-03-05;20:00;#123456;./talk.html',
      'Fair;2025-03-08;;2025-03-09;;;',
      'Overnight;2025-03-10;22:00;2025-03-11;02:00;;',
      'No day;2025-02-30;;;;;'
    ].join('\n') + '\n'));
    const feedServer = await serve(feed);
    await expectMatchingCalendar(await published(['m_nDataSource=1', `m_strURL=${feedServer.url}events.csv`]));
  });

  test('a JSON file with series', async () => {
    const json = scratchFile('feed/events.json', JSON.stringify([
      { id: 1, name: 'Meeting', date: ['2025-03-12 10:30', '2025-03-12 12:30'], color: '#FF0000', type: 'event' },
      { id: 2, name: 'Yoga', date: ['2025-03-04 18:00', '2025-03-04 19:00'], rrule: 'FREQ=WEEKLY;BYDAY=TU,TH;UNTIL=20250430',
        exdate: ['2025-03-06', '2025-03-18'], type: 'event' },
      { id: 3, name: 'Birthday', date: '2025-06-01', rrule: 'FREQ=YEARLY', exdate: '2026-06-01', type: 'event' },
      { id: 4, name: 'Not a rule', date: '2025-05-01', rrule: 'FREQ=SOMETIMES', type: 'event' },
      { id: 5, name: 'A long name \u00E9\u00E8\u00EA ' + '\u{1F389}'.repeat(30), date: '2025-05-02 20:00', type: 'event' }
    ]));
    const text = await expectMatchingCalendar(await published(['m_nDataSource=4', `m_strURL=${json}`]));
    assert.match(text, /\r\nRRULE:FREQ=WEEKLY;BYDAY=TU,TH;UNTIL=20250430T235959\r\nEXDATE:20250306T180000,20250318T180000\r\n/);
  });

  test('a MySQL table', async () => {
    const state = fs.readFileSync(path.join(binaryDir, 'tests/support/mariadb.state'), 'utf8').trim();
    const served = await published(['m_nDataSource=2', 'm_strMySQLServer=localhost', 'm_strMySQLUsername=kalo',
      'm_strMySQLPassword=p\'w"d$x\\y', 'm_strMySQLDatabase=kalo', 'm_strMySQLTable=events'],
    ['-d', `mysqli.default_socket=${state}/mysqld.sock`]);
    const text = await expectMatchingCalendar(served);
    assert.ok(!text.includes('p\'w"d$x\\y'), 'the password stays on the server');
    assert.match(text, /\r\nSUMMARY:<\/script><script>document.title="owned"<\/script>\r\n/);
  });

  test('a source that fails answers 503', async () => {
    const { server } = await published(['m_nDataSource=4', `m_strURL=${path.join(path.dirname(scratchFile('gone/.keep', '')), 'none.json')}`]);
    const answer = await fetch(server.url + 'KaloCalendar1.ics.php');
    assert.equal(answer.status, 503);
    assert.equal(await answer.text(), '');
  });
});
