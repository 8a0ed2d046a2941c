// Shared pieces of the browser tests: projects made and published with kalo-host, the published
// folder served from loopback, and Debian's Chromium driven headless by playwright-core.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = process.env.KALO_SOURCE_DIR || path.resolve(here, '../..');
const binaryDir = process.env.KALO_BINARY_DIR || path.join(sourceDir, 'build');
const host = process.env.KALO_HOST || path.join(binaryDir, 'bin/kalo-host');

export const jquery3File = path.join(sourceDir, 'node_modules/jquery3/dist/jquery.min.js');
export const axeFile = path.join(sourceDir, 'node_modules/axe-core/axe.min.js');

export const monthNames = ['January', 'February', 'March', 'April', 'May', 'June', 'July',
  'August', 'September', 'October', 'November', 'December'];

export function kaloHost(...args) {
  return execFileSync(host, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'kalo-browser-'));
process.on('exit', () => fs.rmSync(scratch, { recursive: true, force: true }));
let projects = 0;

// A project with one calendar per entry of `calendars` (each a list of MEMBER=VALUE settings),
// published into a fresh folder; returns that folder.
export function publish(calendars = [[]], publishOptions = []) {
  const dir = path.join(scratch, 'p' + ++projects);
  fs.mkdirSync(dir);
  const project = path.join(dir, 'calendar.kalo');
  kaloHost('new', project);
  calendars.forEach((settings, i) => {
    if (i > 0) {
      kaloHost('add', project);
    }
    if (settings.length) {
      kaloHost('set', project, ...settings, '--calendar', String(i + 1));
    }
  });
  const out = path.join(dir, 'site');
  kaloHost('publish', project, out, ...publishOptions);
  return out;
}

// A file in the scratch folder, for settings such as m_arrEvents=@FILE.
export function scratchFile(name, text) {
  const file = path.join(scratch, name);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, text);
  return file;
}

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css' };

// Serves folders from loopback: http://127.0.0.1:PORT/N/ is the N-th folder given to `add`.
export async function startServer() {
  const roots = [];
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const [, index, ...rest] = decodeURIComponent(url.pathname).split('/');
    const root = roots[Number(index)];
    const file = root && path.join(root, rest.join('/') || 'index.html');
    if (!file || !file.startsWith(root + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${server.address().port}`;
  return {
    add(root) {
      roots.push(path.resolve(root));
      return `${base}/${roots.length - 1}/`;
    },
    close: () => new Promise((resolve) => server.close(resolve))
  };
}

export function launch() {
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  return chromium.launch({ executablePath: '/usr/bin/chromium', args });
}

// The browser and the loopback server of a test file, set by `setUp`.
export let browser;
export let server;
const phpServers = [];

// The set-up of every browser test file: one Chromium and one loopback server for the file's
// tests, stopped after them together with the PHP servers the tests started. `then` runs once
// both are up (the runner may run a file's other before hooks at the same time).
export function setUp(then = () => {}) {
  before(async () => {
    browser = await launch();
    server = await startServer();
    await then();
  });
  after(async () => {
    await Promise.all([browser && browser.close(), server && server.close(),
      ...phpServers.splice(0).map((php) => php.close())]);
  });
}

// A page of its own context, with the page's errors collected. Requests that leave loopback are
// answered with a small page, so that a followed event link is seen without reaching the network.
// `touch` makes a phone's touch screen; `init` runs in the page before its own scripts;
// `timezoneId` is the page's time zone (the machine's by default); `now` (a Date) the page's
// clock, which then stands still.
export async function openPage(browser, url, { width = 1200, height = 900, touch = false, init, timezoneId, now } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, hasTouch: touch, acceptDownloads: true, timezoneId });
  if (now) {
    await context.clock.setFixedTime(now);
  }
  const page = await context.newPage();
  if (init) {
    await page.addInitScript(init);
  }
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') {
      errors.push(message.text());
    }
  });
  await context.route((target) => target.hostname !== '127.0.0.1', (route) =>
    route.fulfill({ status: 200, contentType: 'text/html', body: '<title>elsewhere</title>' }));
  await page.goto(url);
  // Built: the list view hides the grid's days.
  await page.waitForSelector('.kalo-calendar .calendar-table tbody td', { state: 'attached' });
  page.errors = errors;
  return page;
}

// The calendar's state as a visitor sees it.
export function readCalendar(page, id = 'KaloCalendar1') {
  return page.$eval('#' + id, (root) => {
    const texts = (selector) => Array.from(root.querySelectorAll(selector), (n) => n.textContent);
    return {
      year: root.querySelector('.calendar-year > p').textContent,
      title: root.querySelector('th[colspan="7"]').textContent,
      activeMonth: texts('.calendar-months > li.active-month'),
      weekdays: texts('tr.calendar-header .calendar-header-day'),
      heading: root.querySelector('.event-header > p').textContent,
      events: texts('.event-container .event-title'),
      times: texts('.event-container .event-time'),
      empty: texts('.event-list .event-empty'),
      active: texts('.day.calendar-active .day-number'),
      today: texts('.day.calendar-today .day-number'),
      // day number -> number of events, for the days that have any
      counts: Object.fromEntries(Array.from(root.querySelectorAll('td[data-day]'))
        .filter((cell) => cell.firstChild.classList.contains('has-events'))
        .map((cell) => [cell.textContent.match(/^\d+/)[0],
          Number(cell.getAttribute('aria-label').match(/, (\d+) \S+$/)[1])]))
    };
  });
}

// The browser's own idea of today (the page's clock), so that tests follow the page.
export function pageToday(page) {
  return page.evaluate(() => {
    const now = new Date();
    return { year: now.getFullYear(), month: now.getMonth(), day: now.getDate() };
  });
}

export function day(page, number, id = 'KaloCalendar1') {
  return page.locator(`#${id} td[data-day]`).filter({
    has: page.locator('.day-number', { hasText: new RegExp(`^${number}$`) })
  });
}

// Serves `root` through PHP's built-in server on a free loopback port, as a published index.php
// must be served; `phpOptions` are extra -d settings. Several workers, so that a page may fetch
// from the same server. The server runs in a process group of its own, which close() ends as a
// whole: the workers are the server's children and outlive a signal to the server alone. A server
// still running when the test file ends is closed with the file's browser.
export async function startPhpServer(root, phpOptions = []) {
  const port = await new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const { port: free } = probe.address();
      probe.close(() => resolve(free));
    });
  });
  const server = spawn('php', [...phpOptions, '-S', `127.0.0.1:${port}`, '-t', root],
    { stdio: 'ignore', detached: true, env: { ...process.env, PHP_CLI_SERVER_WORKERS: '4' } });
  const exited = new Promise((resolve) => server.once('exit', resolve));
  const php = {
    url: `http://127.0.0.1:${port}/`,
    pid: server.pid,
    close: async () => {
      const index = phpServers.indexOf(php);
      if (index >= 0) {
        phpServers.splice(index, 1);
      }
      signalGroup(server.pid, 'SIGTERM');
      await exited;
      // The workers may still be on their way out; a member that will not go is killed.
      for (let tries = 0; groupAlive(server.pid); ++tries) {
        if (tries === 100) {
          signalGroup(server.pid, 'SIGKILL');
        }
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
    }
  };
  phpServers.push(php);
  for (let tries = 0; ; ++tries) {
    const up = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true); });
      socket.on('error', () => resolve(false));
    });
    if (up) {
      break;
    }
    if (tries > 100) {
      await php.close();
      throw new Error('php -S did not start');
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return php;
}

function signalGroup(group, signal) {
  try {
    process.kill(-group, signal);
  } catch {
    // the group is gone already
  }
}

// Whether a process of the group is still running. Zombies do not count: the workers' parent is
// gone, and reaping them is left to the system.
export function groupAlive(group) {
  return fs.readdirSync('/proc').some((entry) => {
    if (!/^\d+$/.test(entry)) {
      return false;
    }
    try {
      // pid (comm) state ppid pgrp ...; comm may hold spaces and parentheses.
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const [state, , pgrp] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      return Number(pgrp) === group && state !== 'Z';
    } catch {
      return false; // ended while being read
    }
  });
}
