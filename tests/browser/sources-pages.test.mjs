// Pages published by kalo-host from each data source, in Chromium: a local CSV file and an
// Access table read at publish time (index.html), and the online CSV file, JSON file and MySQL
// table read by the page's PHP on each request (index.php served by php -S). Feed rows carrying
// markup and script links show as text and run nothing.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { browser, kaloHost, openPage, publish, readCalendar, scratchFile, server, setUp, sourceDir, startPhpServer }
  from '../browser/helper.mjs';

const binaryDir = process.env.KALO_BINARY_DIR || path.join(sourceDir, 'build');
const hostile = '</script><script>document.title=\'owned\'</script>';

setUp();

async function servedByPhp(site, phpOptions = []) {
  assert.ok(fs.existsSync(path.join(site, 'index.php')), 'an online source is published as index.php');
  assert.ok(!fs.existsSync(path.join(site, 'index.html')));
  return (await startPhpServer(site, phpOptions)).url;
}

// Opens the page on the day given in each calendar named, with the page's dialogs counted: a
// script link would run.
async function openOn(url, date, ids = ['KaloCalendar1']) {
  const page = await openPage(browser, url);
  page.dialogs = 0;
  page.on('dialog', (dialog) => {
    page.dialogs++;
    dialog.dismiss();
  });
  await page.evaluate(([d, all]) => all.forEach((id) => $('#' + id).kaloCalendar('selectDate', d)), [date, ids]);
  return page;
}

// Chooses the event; a script link would change the title or open a dialog, a real link leaves.
async function choose(page, name) {
  await page.locator('.event-container', { hasText: name }).click();
  await page.waitForTimeout(200);
}

async function expectNothingRan(page, errors = []) {
  assert.notEqual(await page.title(), 'owned');
  assert.notEqual(await page.title(), 'clicked');
  assert.equal(await page.evaluate(() => document.querySelectorAll('script:not([src])').length), 1,
    'the feed added no script element');
  assert.equal(page.dialogs, 0);
  assert.deepEqual(page.errors, errors);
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
    // "Smith; Jones & Co" keeps its ";" and its own date.
    assert.deepEqual(shown.counts, { 5: 1, 11: 1, 12: 2, 13: 1, 14: 1, 15: 1, 16: 1 });
    // Markup in a name is text; the row's javascript: link was dropped.
    assert.deepEqual(shown.events, ['O\'Brien\'s <b>night</b>']);
    await choose(page, 'O\'Brien');
    await expectNothingRan(page);
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2025-03-15'));
    assert.deepEqual((await readCalendar(page)).events, ['Smith; Jones & Co']);
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2025-03-14'));
    shown = await readCalendar(page);
    assert.deepEqual([shown.events, shown.times], [['Café Müller – Lesung'], ['19:00']]);
    // An ordinary link still opens.
    fs.writeFileSync(path.join(site, 'readings.html'), '<title>readings</title>');
    await Promise.all([page.waitForURL(/\/readings\.html$/), choose(page, 'Café')]);
    assert.equal(await page.title(), 'readings');
  });

  test('an Access table whose events repeat', async () => {
    const mdb = path.join(sourceDir, 'tests/data/access/series.mdb');
    const page = await openOn(server.add(publish([['m_nDataSource=3', `m_strFileName=${mdb}`, 'm_strTable=Events']])),
      '2025-03-11');
    // Yoga every Tuesday but the excluded 18th, the board on the last Friday, the single open house.
    let shown = await readCalendar(page);
    assert.equal(shown.title, 'March 2025');
    assert.deepEqual(shown.counts, { 4: 1, 11: 1, 20: 1, 25: 1, 28: 1 });
    assert.deepEqual([shown.events, shown.times], [['Yoga'], ['18:00 – 19:30']]);
    // The second excluded date, after a comma and a space, is left out too.
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2025-04-29'));
    shown = await readCalendar(page);
    assert.deepEqual(shown.counts, { 1: 1, 8: 1, 22: 1, 25: 1, 29: 1 });
    assert.deepEqual(shown.events, ['Yoga']);
    // The founding day comes back every 15 June since 2020.
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2025-06-15'));
    shown = await readCalendar(page);
    assert.deepEqual(shown.counts, { 3: 1, 10: 1, 15: 1, 17: 1, 24: 1, 27: 1 });
    assert.deepEqual(shown.events, ['Founding day']);
    assert.deepEqual(page.errors, []);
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
    const state = fs.readFileSync(path.join(binaryDir, 'tests/support/mariadb.state'), 'utf8').trim();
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

// A MySQL password and a JSON file's folder may hold "$ID$", which the host replaces with the
// element's identifier in every text it places: published, they must stay as written.
const mariadbSocket = () =>
  fs.readFileSync(path.join(binaryDir, 'tests/support/mariadb.state'), 'utf8').trim() + '/mysqld.sock';

describe('values holding the host\'s marker, and end times without an end date', () => {
  test('an internal list and a local CSV file', async () => {
    const events = scratchFile('marker-events.txt',
      'Price $ID$ here|2025-03-12\nStandup|2025-03-12|10:00||11:30|#FF0000\n');
    const csv = scratchFile('marker.csv', 'CSV $ID$ row;2025-03-12\r\nReview;2025-03-12;14:00;;15:00\r\n');
    const ids = ['KaloCalendar1', 'KaloCalendar2'];
    const page = await openOn(server.add(publish([[`m_arrEvents=@${events}`],
      ['m_nDataSource=0', `m_strFileName=${csv}`]])), '2025-03-12', ids);
    const [list, file] = [await readCalendar(page, ids[0]), await readCalendar(page, ids[1])];
    assert.deepEqual([list.events, list.times], [['Price $ID$ here', 'Standup'], ['All day', '10:00 – 11:30']]);
    assert.deepEqual([file.events, file.times], [['CSV $ID$ row', 'Review'], ['All day', '14:00 – 15:00']]);
    assert.deepEqual(page.errors, []);
  });

  test('a JSON file in a folder named $ID$ and a MySQL password holding it', async () => {
    const json = scratchFile('$ID$/events.json', JSON.stringify([{ id: 1, name: 'Found', date: '2025-03-20' }]));
    const site = publish([['m_nDataSource=4', `m_strURL=${json}`],
      ['m_nDataSource=2', 'm_strMySQLServer=localhost', 'm_strMySQLUsername=marker', 'm_strMySQLPassword=a$ID$b',
        'm_strMySQLDatabase=kalo', 'm_strMySQLTable=extra']]);
    const url = await servedByPhp(site, ['-d', `mysqli.default_socket=${mariadbSocket()}`]);
    const ids = ['KaloCalendar1', 'KaloCalendar2'];
    const page = await openOn(url, '2025-03-20', ids);
    const [fromJson, fromMySql] = [await readCalendar(page, ids[0]), await readCalendar(page, ids[1])];
    assert.deepEqual(fromJson.events, ['Found']);
    // Also a character beyond the Basic Multilingual Plane, and an end time on the start day.
    assert.deepEqual([fromMySql.events, fromMySql.times], [['Birthday 😀'], ['10:00 – 11:30']]);
    assert.deepEqual(page.errors, []);
  });
});

describe('hostile and damaged online feeds', () => {
  const clicked = 'javascript:document.title=\'clicked\'';
  // A display of every notice, as a site in development shows them inside the page.
  const showErrors = ['-d', 'display_errors=1', '-d', 'error_reporting=-1', '-d', 'html_errors=0'];

  test('JSON: links in arrays or a prototype, a number JSON cannot hold, a byte-order mark', async () => {
    const hostileJson = scratchFile('hostile.json', Buffer.concat([Buffer.from([0xEF, 0xBB, 0xBF]), Buffer.from(
      `[{"id":1,"name":"Array link","date":"2025-03-12","url":[${JSON.stringify(clicked)}]},` +
      `{"id":2,"name":"Nested link","date":"2025-03-12","url":[[${JSON.stringify(clicked)}]]},` +
      `{"id":3,"name":"Inherited link","date":"2025-03-12","__proto__":{"url":${JSON.stringify(clicked)}}},` +
      '{"id":4,"name":"Caf'), Buffer.from([0xE9]), Buffer.from('","date":"2025-03-13"}]')]));
    const hugeJson = scratchFile('huge.json', '[{"id":1,"name":"Huge","date":"2025-03-12","size":1e400}]');
    const list = scratchFile('still-here.txt', 'Still here|2025-03-12\n');
    const site = publish([['m_nDataSource=4', `m_strURL=${hostileJson}`], ['m_nDataSource=4', `m_strURL=${hugeJson}`],
      [`m_arrEvents=@${list}`]]);
    const ids = ['KaloCalendar1', 'KaloCalendar2', 'KaloCalendar3'];
    const page = await openOn(await servedByPhp(site, showErrors), '2025-03-12', ids);
    // The event that could not be encoded is left out, with a line in the console; the page and
    // its other calendars stand.
    const shown = await Promise.all(ids.map((id) => readCalendar(page, id)));
    assert.deepEqual(shown.map((c) => c.events), [['Array link', 'Nested link', 'Inherited link'], [], ['Still here']]);
    for (const name of ['Array link', 'Nested link', 'Inherited link']) {
      await choose(page, name);
      await expectNothingRan(page, ['JSON FILE ERROR']);
    }
    await page.evaluate(() => $('#KaloCalendar1').kaloCalendar('selectDate', '2025-03-13'));
    assert.deepEqual((await readCalendar(page)).events, ['Caf\uFFFD']);
  });

  test('CSV: byte-order mark, quoted fields, backslashes, blank rows, a folder, a stored separator of two bytes', async () => {
    const feed = scratchFile('damaged/events.csv', '\uFEFF"Smith; Jones";2025-03-12\r\n   \r\n \t \r\n' +
      '"C:\\temp\\";2025-03-12;09:00;;;#123456\r\nStandup;2025-03-12;10:00;;11:30\r\n');
    // The separator "§" cannot be set any more; a project of before holds it in its record.
    const dir = path.dirname(feed);
    const project = path.join(dir, 'old.kalo');
    kaloHost('new', project);
    kaloHost('set', project, 'm_nDataSource=1', `m_strURL=${feed}`);
    kaloHost('add', project);
    kaloHost('set', project, 'm_nDataSource=1', `m_strURL=${dir}`, '--calendar', '2');
    const record = path.join(dir, 'calendar.bin');
    kaloHost('record', 'export', project, record);
    const bytes = fs.readFileSync(record);
    const semicolon = bytes.indexOf(Buffer.from([0xFF, 0xFE, 0xFF, 0x01, 0x3B, 0x00]));
    assert.ok(semicolon > 0);
    bytes[semicolon + 4] = 0xA7;
    fs.writeFileSync(record, bytes);
    const imported = path.join(dir, 'imported.kalo');
    kaloHost('record', 'import', record, imported);
    kaloHost('add', imported);
    kaloHost('set', imported, 'm_nDataSource=1', `m_strURL=${dir}`, '--calendar', '2');
    assert.match(kaloHost('show', imported), /^m_strSeparator = §$/m);
    const site = path.join(dir, 'site');
    kaloHost('publish', imported, site);
    const ids = ['KaloCalendar1', 'KaloCalendar2'];
    const page = await openOn(await servedByPhp(site, showErrors), '2025-03-12', ids);
    const [shown, folder] = [await readCalendar(page, ids[0]), await readCalendar(page, ids[1])];
    assert.deepEqual([shown.events, shown.times], [['Smith; Jones', 'C:\\temp\\', 'Standup'], ['All day', '09:00', '10:00 – 11:30']]);
    assert.deepEqual(folder.events, []);
    await expectNothingRan(page, ['CSV FILE ERROR']);
  });

  test('MySQL: a failed query is told in the console without the server\'s text', async () => {
    const site = publish([['m_nDataSource=2', 'm_strMySQLServer=localhost', 'm_strMySQLUsername=kalo',
      'm_strMySQLPassword=p\'w"d$x\\y', 'm_strMySQLDatabase=kalo', 'm_strMySQLTable=no_such_table']]);
    const url = await servedByPhp(site, ['-d', `mysqli.default_socket=${mariadbSocket()}`, ...showErrors]);
    const html = await (await fetch(url)).text();
    assert.ok(!html.includes('no_such_table') && !html.includes('exist'), 'the database\'s structure stays unnamed');
    const page = await openOn(url, '2025-03-12');
    assert.deepEqual((await readCalendar(page)).events, []);
    await expectNothingRan(page, ['SQL QUERY ERROR']);
  });

  test('a wrong password, a server that is not there and a missing file are a line each in the console', async () => {
    const dir = path.dirname(scratchFile('failing/keep.txt', ''));
    const site = publish([
      ['m_nDataSource=2', 'm_strMySQLServer=localhost', 'm_strMySQLUsername=kalo', 'm_strMySQLPassword=wrong-secret',
        'm_strMySQLDatabase=kalo', 'm_strMySQLTable=events'],
      ['m_nDataSource=2', 'm_strMySQLServer=127.0.0.1:1', 'm_strMySQLUsername=nobody', 'm_strMySQLTable=events'],
      ['m_nDataSource=4', `m_strURL=${dir}/missing.json`],
      [`m_arrEvents=@${scratchFile('failing/list.txt', 'Still here|2025-03-12\n')}`]]);
    const url = await servedByPhp(site, ['-d', `mysqli.default_socket=${mariadbSocket()}`, ...showErrors]);
    const html = await (await fetch(url)).text();
    for (const secret of ['wrong-secret', 'Access denied', 'nobody', 'missing.json', 'Warning']) {
      assert.ok(!html.slice(html.indexOf('var events')).includes(secret), `the page does not name ${secret}`);
    }
    const ids = ['KaloCalendar1', 'KaloCalendar2', 'KaloCalendar3', 'KaloCalendar4'];
    const page = await openOn(url, '2025-03-12', ids);
    const shown = await Promise.all(ids.map((id) => readCalendar(page, id)));
    assert.deepEqual(shown.map((c) => c.events), [[], [], [], ['Still here']]);
    await expectNothingRan(page, ['SQL CONNECTION ERROR', 'SQL CONNECTION ERROR', 'JSON FILE ERROR']);
  });
});
