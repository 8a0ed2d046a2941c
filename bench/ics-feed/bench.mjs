// The iCalendar feed's script answering from its cache, beside php -S serving the cached file as
// it is, both through the same php -S. The feed (8,000 events, 300 of them series, about 5 MB) is
// served by a loopback server of this program; one visit fills the cache, and the copy stays
// fresh for the rest of the run. The answers are taken in rounds: each round fetches both, in
// an order of its own, `requests` times each, one after the other; the ratio is the median of the
// per-round ratios of their times, printed with the lowest and the highest.
//
//   node bench/ics-feed/bench.mjs [BUILD] [--rounds=N] [--requests=N]     (15 rounds of 20)
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { performance } from 'node:perf_hooks';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const given = args.find((a) => a.startsWith(`--${name}=`));
  return given ? Number(given.slice(name.length + 3)) : fallback;
};
const build = args.find((a) => !a.startsWith('--'));
if (build) {
  process.env.KALO_BINARY_DIR = path.resolve(build);
}
const rounds = option('rounds', 15);
const requests = option('requests', 20);
const { publish, startPhpServer } = await import('../../tests/browser/helper.mjs');

// A feed in the shape Google writes: a time zone, then events, some of them weekly series.
function feedText(events, series) {
  const lines = ['BEGIN:VCALENDAR', 'VERSION:2.0', 'PRODID:-//Kalo bench//EN', 'X-WR-TIMEZONE:Europe/Berlin'];
  for (let i = 0; i < events; ++i) {
    const day = new Date(Date.UTC(2026, 0, 1) + (i % 730) * 86400000).toISOString().slice(0, 10).replace(/-/g, '');
    lines.push('BEGIN:VEVENT', `UID:event-${i}@bench.example.com`, 'DTSTAMP:20260101T000000Z',
      `DTSTART;TZID=Europe/Berlin:${day}T1${i % 10}0000`, `DTEND;TZID=Europe/Berlin:${day}T1${i % 10}3000`,
      `SUMMARY:Event ${i} of the club`, `LOCATION:Hall ${i % 7}\\, Lindenstraße ${i % 90}`,
      `DESCRIPTION:${'Bring shoes\\, a towel and something to drink.\\n'.repeat(8)}`);
    if (i < series) {
      lines.push('RRULE:FREQ=WEEKLY;BYDAY=TU,TH;COUNT=40');
    }
    lines.push('END:VEVENT');
  }
  lines.push('END:VCALENDAR', '');
  return lines.join('\r\n');
}

const feed = feedText(8000, 300);
const feedServer = http.createServer((request, response) =>
  response.writeHead(200, { 'Content-Type': 'text/calendar' }).end(feed));
await new Promise((resolve) => feedServer.listen(0, '127.0.0.1', resolve));
const address = `http://127.0.0.1:${feedServer.address().port}/private-bench/basic.ics`;

const temp = fs.mkdtempSync(path.join(os.tmpdir(), 'kalo-bench-ics-'));
const site = publish([['m_nDataSource=6', `m_strURL=${address}`]]);
const php = await startPhpServer(site, ['-d', `sys_temp_dir=${temp}`]);
const script = php.url + 'kalo-calendar-events-1.php';
const copied = php.url + 'cached-copy.ics';
let status = 0;
try {
  const first = await (await fetch(script)).text();
  if (first !== feed) {
    throw new Error('the script did not answer with the feed');
  }
  const cache = path.join(temp, `kalo-calendar-${crypto.createHash('sha256').update(address).digest('hex')}.ics`);
  fs.copyFileSync(cache, path.join(site, 'cached-copy.ics'));

  async function timed(url) {
    const start = performance.now();
    for (let i = 0; i < requests; ++i) {
      const answer = await fetch(url);
      await answer.arrayBuffer();
      if (answer.status !== 200) {
        throw new Error(`${url} answered ${answer.status}`);
      }
    }
    return performance.now() - start;
  }
  const ratios = [];
  const times = { script: [], file: [] };
  await timed(copied);
  for (let round = 0; round < rounds; ++round) {
    const order = Math.random() < 0.5 ? ['script', 'file'] : ['file', 'script'];
    const took = {};
    for (const which of order) {
      took[which] = await timed(which === 'script' ? script : copied);
      times[which].push(took[which] / requests);
    }
    ratios.push(took.script / took.file);
  }
  const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  };
  const load = () => os.loadavg().map((l) => l.toFixed(2)).join(' ');
  const mb = (fs.statSync(cache).size / 1e6).toFixed(1);
  console.log(`script from the cache: ${median(times.script).toFixed(2)} ms an answer; ` +
    `the cached file served as it is: ${median(times.file).toFixed(2)} ms (medians)`);
  const conditions = `${rounds} rounds of ${requests} requests each, a ${mb} MB copy, php -S with 4 workers, ` +
    `${os.cpus().length} processors, load average ${load()}`;
  console.log(`ratio feed script from its cache / php -S serving the cached file [${conditions}]: ` +
    `${median(ratios).toFixed(3)} (rounds from ${Math.min(...ratios).toFixed(3)} to ${Math.max(...ratios).toFixed(3)})`);
} catch (error) {
  console.error(`bench ics-feed: ${error.message}`);
  status = 1;
} finally {
  await php.close();
  await new Promise((resolve) => feedServer.close(resolve));
  fs.rmSync(temp, { recursive: true, force: true });
}
process.exit(status);
