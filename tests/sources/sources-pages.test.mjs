// Pages published by kalo-host from each data source, in Chromium: a local CSV file and an
// Access table read at publish time (index.html), and the online CSV file, JSON file and MySQL
// table read by the page's PHP on each request (index.php served by php -S). Feed rows carrying
// markup and script links show as text and run nothing.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { browser, openPage, publish, readCalendar, scratchFile, server, setUp, sourceDir, startPhpServer }
  from '../browser/helper.mjs';

const binaryDir = process.env.KALO_BINARY_DIR || path.join(sourceDir, 'build');
const hostile = '</script><script>document.title=\'owned\'</script>';

setUp();

async function servedByPhp(site, phpOptions = []) {
  assert.ok(fs.existsSync(path.join(site, 'index.php')), 'an online source is published as index.php');
  assert.ok(!fs.existsSync(path.join(site, 'index.html')));
  return (await startPhpServer(site, phpOptions)).url;
}

// Opens the page on the day given, with the page's dialogs counted: a script link would run.
async function openOn(url, date) {
  const page = await openPage(browser, url);
  page.dialogs = 0;
  page.on('dialog', (dialog) => {
    page.dialogs++;
    dialog.dismiss();
  });
  await page.evaluate((d) => $('#KaloCalendar1').kaloCalendar('selectDate', d), date);
  return page;
}

// Chooses the event; a script link would change the title or open a dialog, a real link leaves.
async function choose(page, name) {
  await page.locator('.event-container', { hasText: name }).click();
  await page.waitForTimeout(200);
}

async function expectNothingRan(page) {
  assert.notEqual(await page.title(), 'owned');
  assert.notEqual(await page.title(), 'clicked');
  assert.equal(await page.evaluate(() => document.querySelectorAll('script:not([src])').length), 1,
    'the feed added no script element');
  assert.equal(page.dialogs, 0);
  assert.deepEqual(page.errors, []);
}

const csvLines = [
  'Conference;2025-03-11;;2025-03-13;;#3788d8',
  'Meeting;2025-03-12;10:30;2025-03-12;12:30;#FF0000;./meeting.html',
  `${hostile};2025-03-12;18:00;;;;javascript:document.title='clicked'`,
  'Café Müller – Lesung;2025-03-14;19:00'
];

async function expectCsvEvents(page) {
  let shown = await readCalendar(page);
  assert.equal(shown.title, 'March 2025');
  assert.deepEqual(shown.counts, { 11: 1, 12: 3, 13: 1, 14: 1 });
  assert.deepEqual(shown.events, ['Conference', 'Meeting', hostile]);
  assert.deepEqual(shown.times, ['Mar 11 – Mar 13', '10:30 – 12:30', '18:00']);
  await choose(page, hostile);
  await expectNothingRan(page);
  await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2025-03-14'));
  shown = await readCalendar(page);
  assert.deepEqual(shown.events, ['Café Müller – Lesung']);
}

describe('sources read at publish time', () => {
  test('a local CSV file', async () => {
    const csv = scratchFile('local.csv', csvLines.join('\r\n') + '\r\n');
    const page = await openOn(server.add(publish([['m_nDataSource=0', `m_strFileName=${csv}`]])), '2025-03-12');
    await expectCsvEvents(page);
  });

  test('an Access table', async () => {
    const mdb = path.join(sourceDir, 'tests/data/access/events.mdb');
    const site = publish([['m_nDataSource=3', `m_strFileName=${mdb}`, 'm_strTable=Events']]);
    const page = await openOn(server.add(site), '2025-03-16');
    let shown = await readCalendar(page);
    // The row fields are joined with ";", so "Smith; Jones & Co" shifts its date out of place and
    // the widget has no day to show that row on.
    assert.deepEqual(shown.counts, { 5: 1, 11: 1, 12: 2, 13: 1, 14: 1, 16: 1 });
    // Markup in a name is text; the row's javascript: link was dropped.
    assert.deepEqual(shown.events, ['O\'Brien\'s <b>night</b>']);
    await choose(page, 'O\'Brien');
    await expectNothingRan(page);
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2025-03-14'));
    shown = await readCalendar(page);
    assert.deepEqual([shown.events, shown.times], [['Café Müller – Lesung'], ['19:00']]);
    // An ordinary link still opens.
    fs.writeFileSync(path.join(site, 'readings.html'), '<title>readings</title>');
    await Promise.all([page.waitForURL(/\/readings\.html$/), choose(page, 'Café')]);
    assert.equal(await page.title(), 'readings');
  });
});

describe('sources read by the page on the web server', () => {
  test('an online CSV file fetched over http', async () => {
    // The feed lives on another server, as a site's file elsewhere would.
    const feed = path.dirname(scratchFile('feed/events.csv', csvLines.join('\n') + '\n'));
    const feedServer = await startPhpServer(feed);
    const url = await servedByPhp(publish([['m_nDataSource=1', `m_strURL=${feedServer.url}events.csv`]]));
    await expectCsvEvents(await openOn(url, '2025-03-12'));
  });

  test('a JSON file', async () => {
    const json = scratchFile('events.json', JSON.stringify([
      { id: 1, name: 'Meeting', date: ['2025-03-12 10:30', '2025-03-12 12:30'], color: '#FF0000', type: 'event' },
      { id: 2, name: hostile, date: '2025-03-12 18:00', url: 'javascript:document.title=\'clicked\'', type: 'event' }
    ]));
    const url = await servedByPhp(publish([['m_nDataSource=4', `m_strURL=${json}`]]));
    const page = await openOn(url, '2025-03-12');
    const shown = await readCalendar(page);
    assert.deepEqual(shown.counts, { 12: 2 });
    assert.deepEqual(shown.events, ['Meeting', hostile]);
    await choose(page, hostile);
    await expectNothingRan(page);
  });

  test('a MySQL table', async () => {
    const state = fs.readFileSync(path.join(binaryDir, 'tests/sources/mariadb.state'), 'utf8').trim();
    const site = publish([['m_nDataSource=2', 'm_strMySQLServer=localhost', 'm_strMySQLUsername=kalo',
      'm_strMySQLPassword=p\'w"d$x\\y', 'm_strMySQLDatabase=kalo', 'm_strMySQLTable=events']]);
    const url = await servedByPhp(site, ['-d', `mysqli.default_socket=${state}/mysqld.sock`]);
    assert.ok(!(await (await fetch(url)).text()).includes('p\'w"d$x\\y'), 'the password stays on the server');
    const page = await openOn(url, '2025-03-17');
    let shown = await readCalendar(page);
    assert.deepEqual(shown.counts, { 5: 1, 12: 1, 14: 1, 16: 1, 17: 1, 18: 1 });
    assert.deepEqual(shown.events, ['</script><script>document.title="owned"</script>']);
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2025-03-16'));
    shown = await readCalendar(page);
    assert.deepEqual(shown.events, ['O\'Brien\'s "night" & more']);
    await choose(page, 'O\'Brien');
    await expectNothingRan(page);
  });
});
