// The iCalendar feed's script as a visitor's browser reaches it: a page published by kalo-host
// served through php -S, the feed by a small HTTP server of this test on loopback. The script's
// answers, its cache under the server's temporary folder and its error log are checked; the
// feed's address appears in nothing the web server serves.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { publish, startPhpServer } from '../browser/helper.mjs';

const calendar = (name, extra = '') =>
  `BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kalo tests//EN\r\n${extra}BEGIN:VEVENT\r\nUID:${name}\r\n` +
  `DTSTART:20270105T100000Z\r\nSUMMARY:${name}\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n`;

// The feed server: each path answers as `routes` says at the time of the request, and every
// request is recorded with its conditional headers.
const routes = new Map();
const requests = [];
const sockets = new Set();
let feedServer;
let origin;

function route(name, answer) {
  routes.set('/' + name, answer);
  return `${origin}/${name}`;
}

// A feed whose text can change; it carries an ETag and answers a request that names it with 304.
function changingFeed(name, text) {
  const feed = { text, version: 1 };
  feed.url = route(name, (request, response) => {
    const etag = `"v${feed.version}"`;
    if (request.headers['if-none-match'] === etag) {
      response.writeHead(304, { ETag: etag }).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': 'text/calendar', ETag: etag }).end(feed.text);
  });
  feed.change = (newText) => {
    feed.text = newText;
    feed.version++;
  };
  return feed;
}

const served = (path) => requests.filter((r) => r.path === path);
// Connections that spoke no HTTP to the feed server: a TLS handshake, for one.
let notHttp = 0;

let temp;
let site;
let php;
let errorLog;
const scripts = [];
const secrets = [];

// The calendars of the page, one per feed address, published once all are known.
function addCalendar(url) {
  scripts.push(`kalo-calendar-events-${scripts.length + 1}.php`);
  secrets.push(url);
  return scripts.length - 1;
}

const cacheOf = (url) => path.join(temp, `kalo-calendar-${crypto.createHash('sha256').update(url).digest('hex')}.ics`);

// Makes the cached copy of `url` as old as `seconds`, as if that time had passed since the feed
// was last asked.
function age(url, seconds) {
  const then = Date.now() / 1000 - seconds;
  fs.utimesSync(cacheOf(url), then, then);
}

async function visit(index) {
  const answer = await fetch(php.url + scripts[index], { signal: AbortSignal.timeout(60000) });
  return { status: answer.status, type: answer.headers.get('content-type'), text: await answer.text() };
}

function logSince(start) {
  return fs.existsSync(errorLog) ? fs.readFileSync(errorLog, 'utf8').slice(start) : '';
}
const logSize = () => (fs.existsSync(errorLog) ? fs.statSync(errorLog).size : 0);

let feeds;

before(async () => {
  feedServer = http.createServer((request, response) => {
    const { pathname } = new URL(request.url, 'http://127.0.0.1');
    requests.push({ path: pathname, etag: request.headers['if-none-match'] });
    const answer = routes.get(pathname);
    if (answer) {
      answer(request, response);
    } else {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not here');
    }
  });
  feedServer.on('clientError', (error, socket) => {
    notHttp++;
    socket.destroy();
  });
  feedServer.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => feedServer.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${feedServer.address().port}`;

  // A private feed's address carries its token, as Google's secret address does.
  const token = 'private-' + crypto.randomBytes(12).toString('hex');
  feeds = {
    etag: changingFeed(`${token}/basic.ics`, calendar('First')),
    hourly: changingFeed('hourly.ics', calendar('Hourly', 'REFRESH-INTERVAL;VALUE=DURATION:PT1H\r\n')),
    broken: changingFeed('broken.ics', calendar('Kept')),
    down: changingFeed('down.ics', calendar('Before')),
    slow: changingFeed('slow.ics', calendar('Patient')),
    big: changingFeed('big.ics', calendar('Small')),
    concurrent: changingFeed('concurrent.ics', calendar('Old')),
  };
  route('moved.ics', (request, response) => response.writeHead(302, { Location: '/hourly.ics' }).end());
  route('loop.ics', (request, response) => response.writeHead(301, { Location: `${origin}/loop.ics` }).end());
  route('to-file.ics', (request, response) => response.writeHead(302, { Location: 'file:///etc/passwd' }).end());
  route('login.html', (request, response) =>
    response.writeHead(200, { 'Content-Type': 'text/html' }).end('<html><body>Sign in</body></html>'));
  for (const feed of Object.values(feeds)) {
    feed.index = addCalendar(feed.url);
  }
  feeds.moved = { url: `${origin}/moved.ics` };
  feeds.loop = { url: `${origin}/loop.ics` };
  feeds.toFile = { url: `${origin}/to-file.ics` };
  feeds.missing = { url: `${origin}/missing.ics` };
  feeds.login = { url: `${origin}/login.html` };
  // A webcal address is fetched over https: the plain server of this test sees a TLS handshake.
  feeds.webcal = { url: `webcal://127.0.0.1:${feedServer.address().port}/webcal.ics` };
  for (const name of ['moved', 'loop', 'toFile', 'missing', 'login', 'webcal']) {
    feeds[name].index = addCalendar(feeds[name].url);
  }
  site = publish(secrets.map((url) => ['m_nDataSource=6', `m_strURL=${url}`]));
  temp = fs.mkdtempSync(path.join(os.tmpdir(), 'kalo-ics-cache-'));
  errorLog = path.join(temp, 'php-errors.log');
  php = await startPhpServer(site, ['-d', `sys_temp_dir=${temp}`, '-d', `error_log=${errorLog}`,
    '-d', 'log_errors=1']);
});

after(async () => {
  await php?.close();
  for (const socket of sockets) {
    socket.destroy();
  }
  await new Promise((resolve) => feedServer.close(resolve));
  fs.rmSync(temp, { recursive: true, force: true });
});

describe('the feed script', () => {
  test('keeps a copy for the refresh time, then revalidates it with its ETag', async () => {
    const feed = feeds.etag;
    const path = new URL(feed.url).pathname;
    const answer = await visit(feed.index);
    assert.equal(answer.status, 200);
    assert.equal(answer.type, 'text/calendar; charset=utf-8');
    assert.equal(answer.text, calendar('First'));
    assert.deepEqual(served(path).map((r) => r.etag), [undefined]);

    // Within the 15 minutes the copy is served as it is.
    age(feed.url, 14 * 60);
    assert.equal((await visit(feed.index)).text, calendar('First'));
    assert.equal(served(path).length, 1);

    // Then the feed is asked whether it changed; it did not.
    age(feed.url, 16 * 60);
    assert.equal((await visit(feed.index)).text, calendar('First'));
    assert.deepEqual(served(path).map((r) => r.etag), [undefined, '"v1"']);
    assert.ok(Date.now() / 1000 - fs.statSync(cacheOf(feed.url)).mtimeMs / 1000 < 60, 'the copy counts as new again');
    assert.equal((await visit(feed.index)).text, calendar('First'));
    assert.equal(served(path).length, 2);

    // The feed changes between two visits: the next refresh brings the new text.
    feed.change(calendar('Second'));
    age(feed.url, 16 * 60);
    assert.equal((await visit(feed.index)).text, calendar('Second'));
    assert.deepEqual(served(path).map((r) => r.etag), [undefined, '"v1"', '"v1"']);
  });

  test('reuses a copy for the REFRESH-INTERVAL the feed gives', async () => {
    const feed = feeds.hourly;
    const path = new URL(feed.url).pathname;
    const first = served(path).length;
    assert.equal((await visit(feed.index)).status, 200);
    age(feed.url, 50 * 60);
    await visit(feed.index);
    assert.equal(served(path).length, first + 1, 'asked once within the hour');
    age(feed.url, 61 * 60);
    await visit(feed.index);
    assert.equal(served(path).length, first + 2);
  });

  test('follows a few redirects to http addresses only', async () => {
    const start = logSize();
    const moved = await visit(feeds.moved.index);
    assert.equal(moved.status, 200);
    assert.equal(moved.text, feeds.hourly.text);
    for (const [name, reason] of [['loop', 'redirects more than 5 times'],
      ['toFile', 'redirects to an address that is no http or https one']]) {
      const answer = await visit(feeds[name].index);
      assert.equal(answer.status, 503, name);
      assert.equal(answer.text, '', name);
      assert.match(logSince(start), new RegExp(`${scripts[feeds[name].index]}: the feed ${reason}; the calendar shows no events`));
    }
    assert.equal(served('/loop.ics').length, 6, 'the first request and five redirects');
  });

  // With a good copy the visitor gets it; without, an empty answer. The reason is logged.
  const failures = [
    {
      name: 'an HTML page instead of a feed', feed: 'broken', reason: 'gave no iCalendar text from BEGIN:VCALENDAR to END:VCALENDAR',
      breakIt: (feed) => feed.change('<!DOCTYPE html><html><body>Please sign in</body></html>')
    },
    {
      name: 'a feed cut short', feed: 'broken', reason: 'gave no iCalendar text from BEGIN:VCALENDAR to END:VCALENDAR',
      breakIt: (feed) => feed.change(calendar('Cut').slice(0, 80))
    },
    {
      name: 'a feed that is gone', feed: 'down', reason: 'answered with the status 404',
      breakIt: (feed) => routes.delete(new URL(feed.url).pathname)
    },
    {
      name: 'a feed larger than 20 MB', feed: 'big', reason: 'is larger than 20 MB',
      breakIt: (feed) => feed.change(calendar('Large', `X-FILL:${'x'.repeat(21 * 1024 * 1024)}\r\n`))
    },
    {
      name: 'a feed that does not answer in time', feed: 'slow', reason: 'could not be fetched',
      breakIt: (feed) => routes.set(new URL(feed.url).pathname, (request, response) => {
        const timer = setTimeout(() => response.writeHead(200).end(calendar('Late')), 12000);
        response.on('close', () => clearTimeout(timer));
      })
    },
  ];
  for (const c of failures) {
    test(`serves the last good copy: ${c.name}`, async () => {
      const feed = feeds[c.feed];
      const good = await visit(feed.index);
      assert.equal(good.status, 200);
      const start = logSize();
      c.breakIt(feed);
      age(feed.url, 16 * 60);
      const answer = await visit(feed.index);
      assert.equal(answer.status, 200);
      assert.equal(answer.text, good.text);
      const log = logSince(start);
      assert.match(log, new RegExp(`${scripts[feed.index]}: the feed ${c.reason}.*; the last good copy is served`));
      assert.ok(!log.includes(feed.url) && !log.includes(origin), log);
      // The copy is kept for another refresh time, so that visitors do not wait for the feed.
      const asked = served(new URL(feed.url).pathname).length;
      await visit(feed.index);
      assert.equal(served(new URL(feed.url).pathname).length, asked);
    });
  }

  test('fetches a webcal address over https', async () => {
    const before = notHttp;
    const answer = await visit(feeds.webcal.index);
    assert.equal(answer.status, 503);
    assert.equal(served('/webcal.ics').length, 0, 'no plain http request');
    assert.ok(notHttp > before, 'a TLS handshake reached the server');
  });

  test('answers 503 without a body when there is no copy', async () => {
    for (const name of ['missing', 'login']) {
      const answer = await visit(feeds[name].index);
      assert.equal(answer.status, 503, name);
      assert.equal(answer.text, '', name);
      assert.ok(!fs.existsSync(cacheOf(feeds[name].url)), name);
    }
  });

  test('never lets a visit read a copy half-written', async () => {
    const feed = feeds.concurrent;
    const texts = [1, 2, 3, 4].map((n) => calendar('Version ' + n, `X-FILL:${String(n).repeat(3 * 1024 * 1024)}\r\n`));
    feed.change(texts[0]);
    assert.equal((await visit(feed.index)).text, texts[0]);
    for (const text of texts.slice(1)) {
      feed.change(text);
      age(feed.url, 16 * 60);
      const answers = await Promise.all(Array.from({ length: 12 }, () => visit(feed.index)));
      for (const answer of answers) {
        assert.equal(answer.status, 200);
        assert.ok(texts.includes(answer.text), `a whole copy (${answer.text.length} characters)`);
      }
      assert.equal((await visit(feed.index)).text, text);
    }
    assert.deepEqual(fs.readdirSync(temp).filter((name) => !name.endsWith('.ics') && !name.endsWith('.lock') &&
      name !== 'php-errors.log'), [], 'no temporary is left in the cache folder');
  });

  test('the feed addresses are in nothing a visitor can fetch', async () => {
    const published = fs.readdirSync(site, { recursive: true })
      .filter((name) => fs.statSync(path.join(site, name)).isFile());
    assert.ok(published.includes('index.php') && published.includes(scripts[0]), published.join(' '));
    const tokens = secrets.map((url) => new URL(url).pathname.split('/')[1]).filter((p) => p.startsWith('private-'));
    assert.equal(tokens.length, 1);
    for (const name of [...published, '']) {
      const answer = await fetch(php.url + name, { signal: AbortSignal.timeout(60000) });
      const text = await answer.text();
      for (const secret of [...secrets, ...tokens, origin]) {
        assert.ok(!text.includes(secret), `${name || 'the page'} holds ${secret}`);
      }
    }
    // The page names each script; only the scripts hold the addresses, in the code PHP runs.
    const page = await (await fetch(php.url)).text();
    assert.match(page, /icsUrl: 'kalo-calendar-events-1\.php'/);
    assert.ok(fs.readFileSync(path.join(site, scripts[0]), 'utf8').includes(secrets[0]));
  });
});
